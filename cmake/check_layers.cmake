# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses an include of src/ that runs upward: a file of one folder may
# include headers of its own folder and of the folders below it only.
# Run with -DSRC=<src folder> "-DLAYERS=platform;common;..." (lowest first).
cmake_minimum_required(VERSION 3.25)

set(failures "")
list(LENGTH LAYERS count)
foreach(layer ${LAYERS})
  list(FIND LAYERS ${layer} rank)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
      list(FIND LAYERS ${target} targetRank)
      if(targetRank GREATER rank)
        file(RELATIVE_PATH name ${SRC} ${file})
        list(APPEND failures "${name}: ${line} (${layer} is below ${target})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes that run upward:\n  ${text}")
endif()
