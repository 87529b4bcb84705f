# SPDX-License-Identifier: GPL-3.0-or-later
# What a distribution expects beyond the programs and the desktop files: the
# man pages and the bash completion.
include(GNUInstallDirs)

# The release these files describe, as the AppStream metadata names it.
set(NUMORA_RELEASE_DATE 2024-06-01)
set(numora_dist_dir ${CMAKE_BINARY_DIR}/dist)

# The man pages: a copy for this build's prefix now (the tests read it), and
# the installed copy written again for the prefix of the install.
set(NUMORA_MAN_SOURCE_DIR ${CMAKE_SOURCE_DIR}/docs/man)
set(NUMORA_LANG_SOURCE_DIR ${CMAKE_SOURCE_DIR}/lang)
set(NUMORA_MAN_OUTPUT_DIR ${numora_dist_dir})
set(NUMORA_MAN_PREFIX ${CMAKE_INSTALL_PREFIX})
set(NUMORA_VERSION ${PROJECT_VERSION})
include(${CMAKE_SOURCE_DIR}/cmake/ManPages.cmake)
set(NUMORA_MAN_PAGES ${numora_dist_dir}/numora.1 ${numora_dist_dir}/numora-cli.1)
install(CODE "
  set(NUMORA_MAN_SOURCE_DIR \"${CMAKE_SOURCE_DIR}/docs/man\")
  set(NUMORA_LANG_SOURCE_DIR \"${CMAKE_SOURCE_DIR}/lang\")
  set(NUMORA_MAN_OUTPUT_DIR \"${numora_dist_dir}/install\")
  set(NUMORA_MAN_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(NUMORA_VERSION ${PROJECT_VERSION})
  set(NUMORA_RELEASE_DATE ${NUMORA_RELEASE_DATE})
  include(\"${CMAKE_SOURCE_DIR}/cmake/ManPages.cmake\")
  file(INSTALL \"${numora_dist_dir}/install/numora.1.gz\" \"${numora_dist_dir}/install/numora-cli.1.gz\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
")

install(FILES ${CMAKE_SOURCE_DIR}/data/completion/numora-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The Debian packages are built from debian/ (scripts/package), which also
# places the licence and the changelog.

if(NUMORA_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/packaging ${CMAKE_BINARY_DIR}/tests/packaging)
endif()
