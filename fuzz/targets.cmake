# The fuzz targets, shared by fuzz/CMakeLists.txt (libFuzzer builds with clang)
# and tests/hardening/CMakeLists.txt (replays of the seeds and past findings in
# the normal build). For each target: its sources besides the entry's own
# file, the libraries it links, the files it needs before it can be built, and
# the shipped files that seed it besides fuzz/corpus/<target>/.

set(NUMORA_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
set(NUMORA_FUZZ_TARGETS evaluate number message_file profile help_library)

set(NUMORA_FUZZ_evaluate_SOURCES evaluate_fuzz.cpp expression_check.cpp)
set(NUMORA_FUZZ_evaluate_LIBS numora_l10n numora_core numora_os)
set(NUMORA_FUZZ_evaluate_NEEDS engine/evaluator.cpp numfmt/result_format.cpp l10n/CMakeLists.txt)

set(NUMORA_FUZZ_number_SOURCES number_fuzz.cpp)
set(NUMORA_FUZZ_number_LIBS numora_l10n numora_core numora_os)
set(NUMORA_FUZZ_number_NEEDS engine/evaluator.cpp l10n/CMakeLists.txt)

set(NUMORA_FUZZ_message_file_SOURCES message_file_fuzz.cpp catalogue_check.cpp)
set(NUMORA_FUZZ_message_file_LIBS numora_l10n numora_core numora_os)
set(NUMORA_FUZZ_message_file_NEEDS engine/evaluator.cpp numfmt/result_format.cpp l10n/CMakeLists.txt)
file(GLOB NUMORA_FUZZ_message_file_SEEDS ${CMAKE_SOURCE_DIR}/lang/*/numora.msg)

set(NUMORA_FUZZ_profile_SOURCES profile_fuzz.cpp)
set(NUMORA_FUZZ_profile_LIBS numora_prf)
set(NUMORA_FUZZ_profile_NEEDS platform/prf/CMakeLists.txt)

# The reader is a pure file of the window layer: built in here without Qt.
set(NUMORA_FUZZ_help_library_SOURCES help_library_fuzz.cpp ../platform/pm/help_library.cpp)
set(NUMORA_FUZZ_help_library_LIBS numora_os)
set(NUMORA_FUZZ_help_library_NEEDS platform/pm/help_library.cpp)
file(GLOB NUMORA_FUZZ_help_library_SEEDS ${CMAKE_SOURCE_DIR}/lang/*/numora.hlp)

# Sets <out> to the targets whose needs are all there.
function(numora_fuzz_available out)
  set(ready)
  foreach(t IN LISTS NUMORA_FUZZ_TARGETS)
    set(ok TRUE)
    foreach(need IN LISTS NUMORA_FUZZ_${t}_NEEDS)
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${need})
        set(ok FALSE)
        message(STATUS "fuzz target ${t} waits for ${need}")
      endif()
    endforeach()
    if(ok)
      list(APPEND ready ${t})
    endif()
  endforeach()
  set(${out} ${ready} PARENT_SCOPE)
endfunction()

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
