# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets, shared by fuzz/CMakeLists.txt (libFuzzer builds with clang)
# and tests/hardening/CMakeLists.txt (replays of the seeds and past findings in
# the normal build). For each target: its sources, the libraries it links, and
# the shipped files that seed it besides fuzz/corpus/<target>/.

set(NUMORA_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
set(NUMORA_FUZZ_TARGETS evaluate number message_file profile help_library)

set(NUMORA_FUZZ_evaluate_SOURCES evaluate_fuzz.cpp expression_check.cpp)
set(NUMORA_FUZZ_evaluate_LIBS numora_l10n numora_core numora_os)

set(NUMORA_FUZZ_number_SOURCES number_fuzz.cpp)
set(NUMORA_FUZZ_number_LIBS numora_l10n numora_core numora_os)

set(NUMORA_FUZZ_message_file_SOURCES message_file_fuzz.cpp catalogue_check.cpp)
set(NUMORA_FUZZ_message_file_LIBS numora_l10n numora_core numora_os)
file(GLOB NUMORA_FUZZ_message_file_SEEDS ${CMAKE_SOURCE_DIR}/lang/*/numora.msg)

set(NUMORA_FUZZ_profile_SOURCES profile_fuzz.cpp)
set(NUMORA_FUZZ_profile_LIBS numora_prf)

# The reader is a pure file of the window layer: built in here without Qt.
find_package(md4c CONFIG REQUIRED)
set(NUMORA_FUZZ_help_library_SOURCES help_library_fuzz.cpp ../platform/pm/help_library.cpp
                                     ../platform/pm/help_html.cpp)
set(NUMORA_FUZZ_help_library_LIBS numora_os md4c::md4c)
file(GLOB NUMORA_FUZZ_help_library_SEEDS ${CMAKE_SOURCE_DIR}/lang/*/numora.hlp)

# Adds the executable <exe> built from target <t>'s sources and <extra> files.
function(numora_fuzz_executable exe t)
  set(sources)
  foreach(s IN LISTS NUMORA_FUZZ_${t}_SOURCES ARGN)
    get_filename_component(full ${s} ABSOLUTE BASE_DIR ${NUMORA_FUZZ_DIR})
    list(APPEND sources ${full})
  endforeach()
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${NUMORA_FUZZ_${t}_LIBS})
endfunction()
