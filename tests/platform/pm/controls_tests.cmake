# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the controls, message boxes, clipboard, help manager and pointers;
# included by tests/platform/pm/CMakeLists.txt. They run on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(pm_controls_tests
  ${CMAKE_CURRENT_LIST_DIR}/controls_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combobox_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/focus_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_texts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accessible_test.cpp)
target_link_libraries(pm_controls_tests PRIVATE numora::pm numora::test_support Qt6::Widgets Qt6::Test GTest::gtest)
gtest_discover_tests(pm_controls_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
                     DISCOVERY_TIMEOUT 30)

add_executable(pm_help_library_tests ${CMAKE_CURRENT_LIST_DIR}/help_library_test.cpp)
target_link_libraries(pm_help_library_tests PRIVATE numora::pm_help_library GTest::gtest_main)
target_compile_definitions(pm_help_library_tests PRIVATE NUMORA_LANG_SOURCE_DIR="${CMAKE_SOURCE_DIR}/lang")
gtest_discover_tests(pm_help_library_tests)

# Under Xvfb: another X client (xclip) reads what the layer put on the clipboard.
add_executable(pm_clipboard_x11_probe ${CMAKE_CURRENT_LIST_DIR}/clipboard_x11_probe.cpp)
target_link_libraries(pm_clipboard_x11_probe PRIVATE numora::pm Qt6::Core)
add_executable(pm_clipboard_x11_tests ${CMAKE_CURRENT_LIST_DIR}/clipboard_x11_test.cpp)
target_compile_definitions(pm_clipboard_x11_tests
                           PRIVATE NUMORA_X11_PROBE="$<TARGET_FILE:pm_clipboard_x11_probe>"
                                   NUMORA_ON_XVFB="${CMAKE_SOURCE_DIR}/tests/support/on_xvfb.sh")
add_dependencies(pm_clipboard_x11_tests pm_clipboard_x11_probe)
target_link_libraries(pm_clipboard_x11_tests PRIVATE numora::test_support GTest::gtest_main)
gtest_discover_tests(pm_clipboard_x11_tests)
