# SPDX-License-Identifier: GPL-3.0-or-later
# The layers: each folder's library and the folders it may use, written once.
#
# Everything else follows from this table. numora_folder_library() makes a
# folder's library and links what the folder may use; at the end of the
# configuration the table and every link between the folders' targets (what
# the CMake files really link) are written to layers.txt in the build tree.
# scripts/check-layers (ctest FoldersIncludeOnlyDownTheLayers) reads that file:
# every #include between folders, every link and the table of
# docs/architecture.md must agree with the table below, and no folder may
# reach itself.
#
# numora_layer(<folder> <library> [<what it may use>...]): the folder's library
# is numora_<library> (numora::<library>); a use is a folder, or one header of
# a folder (the folder may include that header only, and links the library
# that numora_layer_header names for it).

set_property(GLOBAL PROPERTY NUMORA_LAYERS "")

function(numora_layer folder library)
  set_property(GLOBAL APPEND PROPERTY NUMORA_LAYERS ${folder})
  set_property(GLOBAL PROPERTY NUMORA_LAYER_LIBRARY_${folder} ${library})
  set_property(GLOBAL PROPERTY NUMORA_LAYER_USES_${folder} "${ARGN}")
endfunction()

# A header that other folders may use on its own, and the library (of its
# folder) that hands it out.
function(numora_layer_header header library)
  set_property(GLOBAL APPEND PROPERTY NUMORA_LAYER_HEADERS ${header})
  set_property(GLOBAL PROPERTY NUMORA_LAYER_HEADER_LIBRARY_${header} ${library})
endfunction()

#            folder        library  may use
numora_layer(engine        engine)
numora_layer(numfmt        numfmt   engine)
numora_layer(platform/os   os       engine/case_map.h)
numora_layer(l10n          l10n     engine numfmt platform/os platform/pm/layer_text_table.h)
numora_layer(platform/prf  prf      platform/os)
numora_layer(platform/pm   pm       platform/os engine/case_map.h)
numora_layer(shell         shell    platform/pm)
numora_layer(ui            ui       engine numfmt l10n platform/os platform/prf platform/pm shell)
numora_layer(app           app      engine numfmt l10n platform/os platform/prf platform/pm shell ui)
numora_layer(cli           cli      engine numfmt l10n platform/os)
numora_layer(search        search   engine numfmt l10n platform/os)

numora_layer_header(platform/pm/layer_text_table.h pm_text_table)
numora_layer_header(engine/case_map.h engine_case_map)

# numora_folder_library(<folder> STATIC|INTERFACE [sources...]): the folder's
# library, named by the table, linked to what the folder may use (PUBLIC, or
# INTERFACE for a library without sources); its users get the source root, so
# that headers are included by their path from the top.
function(numora_folder_library folder kind)
  get_property(library GLOBAL PROPERTY NUMORA_LAYER_LIBRARY_${folder})
  if(NOT library)
    message(FATAL_ERROR "${folder} has no row in cmake/Layers.cmake")
  endif()
  get_property(uses GLOBAL PROPERTY NUMORA_LAYER_USES_${folder})
  add_library(numora_${library} ${kind} ${ARGN})
  add_library(numora::${library} ALIAS numora_${library})
  set(scope PUBLIC)
  if(kind STREQUAL "INTERFACE")
    set(scope INTERFACE)
  endif()
  target_include_directories(numora_${library} ${scope} ${PROJECT_SOURCE_DIR})
  foreach(use IN LISTS uses)
    get_property(used GLOBAL PROPERTY NUMORA_LAYER_LIBRARY_${use})
    if(NOT used)
      get_property(used GLOBAL PROPERTY NUMORA_LAYER_HEADER_LIBRARY_${use})
    endif()
    target_link_libraries(numora_${library} ${scope} numora::${used})
  endforeach()
endfunction()

# layers.txt: the table, then one line per link from a target of a folder to
# a target of the project ("link FOLDER TARGET FOLDER TARGET"), as configured.
function(numora_write_layers)
  set(out "# Written by cmake/Layers.cmake; read by scripts/check-layers.\n")
  get_property(folders GLOBAL PROPERTY NUMORA_LAYERS)
  foreach(folder IN LISTS folders)
    get_property(library GLOBAL PROPERTY NUMORA_LAYER_LIBRARY_${folder})
    get_property(uses GLOBAL PROPERTY NUMORA_LAYER_USES_${folder})
    list(JOIN uses " " uses)
    string(APPEND out "layer ${folder} numora_${library} ${uses}\n")
  endforeach()
  get_property(headers GLOBAL PROPERTY NUMORA_LAYER_HEADERS)
  foreach(header IN LISTS headers)
    get_property(library GLOBAL PROPERTY NUMORA_LAYER_HEADER_LIBRARY_${header})
    string(APPEND out "header ${header} numora_${library}\n")
  endforeach()
  foreach(folder IN LISTS folders)
    get_property(library GLOBAL PROPERTY NUMORA_LAYER_LIBRARY_${folder})
    if(NOT TARGET numora_${library})
      continue() # not configured (the window's folders without NUMORA_GUI)
    endif()
    get_target_property(dir numora_${library} SOURCE_DIR)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      set(all ${links} ${interface})
      list(REMOVE_DUPLICATES all)
      foreach(link IN LISTS all)
        if(NOT TARGET ${link})
          continue() # a system library, or NOTFOUND
        endif()
        get_target_property(real ${link} ALIASED_TARGET)
        if(NOT real)
          set(real ${link})
        endif()
        get_target_property(imported ${real} IMPORTED)
        if(imported)
          continue() # Qt, md4c and the like
        endif()
        get_target_property(linkedDir ${real} SOURCE_DIR)
        file(RELATIVE_PATH linkedFolder ${PROJECT_SOURCE_DIR} ${linkedDir})
        string(APPEND out "link ${folder} ${target} ${linkedFolder} ${real}\n")
      endforeach()
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${out}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL numora_write_layers)
