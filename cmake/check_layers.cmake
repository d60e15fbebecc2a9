# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses an include of src/ that reaches a layer outside the including
# file's reach (cmake/layers.cmake): a file of one layer may include the
# headers of its own folder and of the layers its layer may use, nothing
# above it and nothing beside it.
#
# Every spelling counts: spaces or tabs before and after the '#', quotes or
# angle brackets, and paths relative to the including file ("../net/x.h",
# "../../src/net/x.h"). An include is resolved as the compiler resolves it
# with src/ on the include path: a quoted path first against the including
# file's folder, then against src/; an angle-bracket path against src/ alone,
# so that <GL/gl.h> or <net/if.h> are the system's headers, not a layer's.
# The folder of src/ the path lands in is the layer it reaches.
#
# Run with -DSRC=<src folder> "-DLAYERS=<rows>", the rows of the layer table
# as valdoran_read_layer_table() writes them (VALDORAN_LAYER_ROWS).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

if(NOT SRC OR NOT LAYERS)
  message(FATAL_ERROR "Run with -DSRC=<src folder> \"-DLAYERS=<layer table rows>\"")
endif()
valdoran_read_layer_table(${LAYERS})
cmake_path(SET SRC NORMALIZE "${SRC}/")

# The layer folder a path lands in, or "" when it lies outside every layer.
function(layer_of path out)
  cmake_path(SET path NORMALIZE "${path}")
  file(RELATIVE_PATH relative "${SRC}" "${path}")
  set(${out} "" PARENT_SCOPE)
  # A path outside src/ begins with "..", which is no layer.
  if(relative MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST VALDORAN_LAYERS)
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()

set(include_line "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
set(failures "")
foreach(layer IN LISTS VALDORAN_LAYERS)
  set(layer_folder "${SRC}${layer}")
  file(GLOB_RECURSE files "${layer_folder}/*.h" "${layer_folder}/*.hpp" "${layer_folder}/*.inl"
                          "${layer_folder}/*.cpp" "${layer_folder}/*.cc")
  set(reach ${VALDORAN_LAYER_REACH_${layer}})
  if(reach)
    list(JOIN reach ", " allowed)
    set(allowed "it may use ${allowed}")
  else()
    set(allowed "it may use no other layer")
  endif()
  foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "${include_line}")
    foreach(line IN LISTS lines)
      # A line the list split at a ';' of a trailing comment leaves a piece
      # that is no include.
      if(NOT line MATCHES "${include_line}")
        continue()
      endif()
      set(quoted OFF)
      if(CMAKE_MATCH_1 STREQUAL "\"")
        set(quoted ON)
      endif()
      set(path ${CMAKE_MATCH_2})
      if(quoted AND EXISTS "${folder}/${path}")
        set(target "${folder}/${path}")
      elseif(EXISTS "${SRC}${path}")
        set(target "${SRC}${path}")
      elseif(quoted AND path MATCHES "^\\.\\.?/")
        # A relative path to a header that is missing still names a layer.
        set(target "${folder}/${path}")
      elseif(quoted)
        set(target "${SRC}${path}")
      else()
        continue()
      endif()
      layer_of("${target}" reached)
      if(reached AND NOT reached STREQUAL layer AND NOT reached IN_LIST reach)
        file(RELATIVE_PATH name "${SRC}" "${file}")
        string(STRIP "${line}" shown)
        list(APPEND failures "${name}: ${shown} reaches ${reached}/, which ${layer} may not use (${allowed})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes that reach a layer outside the including layer's reach:\n  ${text}")
endif()
