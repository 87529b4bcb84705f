# SPDX-License-Identifier: GPL-3.0-or-later
# Writes numora.1 and numora-cli.1, with the version and the paths under one
# install prefix, and their gzip -9n copies (no name, no time stamp: the same
# bytes every time, as Debian wants them).
# Runs at configure time (the copies the tests read) and at install time,
# when CMAKE_INSTALL_PREFIX is the prefix the files really go to, which for
# the Debian package is /usr.
# In: NUMORA_MAN_SOURCE_DIR, NUMORA_LANG_SOURCE_DIR, NUMORA_MAN_OUTPUT_DIR,
#     NUMORA_MAN_PREFIX, NUMORA_VERSION, NUMORA_RELEASE_DATE.

set(PROJECT_VERSION ${NUMORA_VERSION})
set(NUMORA_MAN_DATE ${NUMORA_RELEASE_DATE})
set(NUMORA_LIBDIR ${NUMORA_MAN_PREFIX}/lib/numora)
set(NUMORA_BINDIR ${NUMORA_MAN_PREFIX}/bin)
set(NUMORA_DATADIR ${NUMORA_MAN_PREFIX}/share)
# The language folders that come with the program: "de, en and ru".
file(GLOB catalogues RELATIVE ${NUMORA_LANG_SOURCE_DIR} ${NUMORA_LANG_SOURCE_DIR}/*/numora.msg)
set(codes)
foreach(catalogue IN LISTS catalogues)
  get_filename_component(code ${catalogue} DIRECTORY)
  list(APPEND codes ${code})
endforeach()
list(SORT codes)
list(POP_BACK codes last)
list(JOIN codes ", " NUMORA_LANGUAGES)
if(NUMORA_LANGUAGES)
  string(APPEND NUMORA_LANGUAGES " and ${last}")
else()
  set(NUMORA_LANGUAGES ${last})
endif()

foreach(page IN ITEMS numora.1 numora-cli.1)
  configure_file(${NUMORA_MAN_SOURCE_DIR}/${page}.in ${NUMORA_MAN_OUTPUT_DIR}/${page} @ONLY)
  execute_process(COMMAND gzip -9n -c ${NUMORA_MAN_OUTPUT_DIR}/${page}
                  OUTPUT_FILE ${NUMORA_MAN_OUTPUT_DIR}/${page}.gz
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${page}")
  endif()
endforeach()
