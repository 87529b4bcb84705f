# SPDX-License-Identifier: GPL-3.0-or-later
# What a distribution expects beyond the programs and the desktop files: man
# pages, the bash completion, the licence and changelog, and the Debian package
# that `cpack -G DEB` builds from the install (scripts/package does it all).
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

# The Debian changelog: a native package's is changelog.gz.
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog.in ${numora_dist_dir}/changelog @ONLY)
execute_process(COMMAND gzip -9n -c ${numora_dist_dir}/changelog
                OUTPUT_FILE ${numora_dist_dir}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

install(FILES ${CMAKE_SOURCE_DIR}/data/completion/numora-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${numora_dist_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/numora)

# ---- The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numora)
set(CPACK_PACKAGE_VENDOR "The Numora developers")
set(CPACK_PACKAGE_CONTACT "The Numora developers <numora@numora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "live expression calculator for programmers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # numora_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://numora.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Found at run time, not at link time: the default monospace font, the
# platform plugin for a Wayland session (X11 comes with the Qt libraries), and
# the translations of Qt's own dialogs and context menus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-wayland, qt6-translations-l10n")
# The body of the description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Numora is a small calculator window that evaluates an expression while you
type it. Six result rows show the value at once: decimal and exponential
with 18 significant digits, and hexadecimal, binary, octal and
hours:minutes:seconds time. All arithmetic is done in 80-bit extended
precision. A button beside each row copies it.

numora-cli brings the same engine to terminals and scripts, with a live
mode that updates the six rows while you type.")
include(CPack)

if(NUMORA_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/packaging ${CMAKE_BINARY_DIR}/tests/packaging)
endif()
