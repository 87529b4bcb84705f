# SPDX-License-Identifier: GPL-3.0-or-later
# Push buttons, combination boxes, message boxes, clipboard, help manager and
# pointer resources: added to numora_pm by platform/pm/CMakeLists.txt.
target_sources(numora_pm PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combobox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_html.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer.cpp)
# The program icon (pointer resource 1), compiled into the executable.
qt_add_resources(numora_icon_resources ${CMAKE_CURRENT_LIST_DIR}/numora_icons.qrc)
target_sources(numora_pm PRIVATE ${numora_icon_resources})
target_link_libraries(numora_pm PUBLIC numora_os)
# The Markdown parser behind the help window (Debian's libmd4c-dev).
find_package(md4c CONFIG REQUIRED)
target_link_libraries(numora_pm PRIVATE md4c::md4c)
