# SPDX-License-Identifier: GPL-3.0-or-later
# What a distribution expects beyond the programs: the licence check of the
# sources, and their tests.

if(NUMORA_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/packaging ${CMAKE_BINARY_DIR}/tests/packaging)
endif()
