# SPDX-License-Identifier: GPL-3.0-or-later
# The include check (cmake/check_layers.cmake) on a small tree of its own:
# it names every include that leaves its layer's reach, in each spelling,
# names none of the includes that stay within it, and passes the tree once
# the bad files are gone. The tree is made under WORK and removed after.
# Run with -DPROJECT_DIR=<source root> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.25)

# app uses render and net, which both use game; render and net lie beside
# each other, and game uses nothing.
set(table "app: render net" "render: game" "net: game" "game:")

# Files that only include what their layer may use: their own folder, the
# layers below, by every spelling, and system headers, among them one whose
# path begins like a layer's folder.
set(clean_files
  "game/board.h|#pragma once"
  "game/rules/step.h|#include \"../board.h\""
  "game/clean.cpp|#include \"board.h\"\n#include \"game/board.h\"\n#include <game/rules/step.h>\n#include \"rules/step.h\"\n#include <vector>\n#include <GL/gl.h>\n#include <net/if.h>  // the system's, not the net layer's"
  "render/frame.h|#include \"game/board.h\""
  "render/frame.cpp|#  include \"../game/board.h\"\n#include <game/board.h>\n#include \"frame.h\""
  "net/connection.h|# include \"../../src/game/board.h\""
  "app/app.h|#include <render/frame.h>"
  "app/main.cpp|#include \"render/frame.h\"\n#include \"net/connection.h\"\n#include \"game/board.h\"\n  #  include \"app.h\"")

# One include per file that leaves the layer's reach: the file, then its
# include line.
set(bad_files
  "game/plain.cpp|#include \"render/frame.h\""
  "game/spaced.cpp|#  include \"render/frame.h\""
  "game/indented.h|  #include \"net/connection.h\""
  "game/tabbed.cpp|\t#\tinclude \"render/frame.h\""
  "game/angled.cpp|#include <render/frame.h>"
  "game/tight.cpp|#include<net/connection.h>"
  "game/relative.cpp|#  include \"../net/connection.h\""
  "game/through_src.cpp|#include \"../../src/net/connection.h\""
  "game/rules/nested.h|#include \"../../app/app.h\""
  "game/dotted.cpp|#include \"game/../render/frame.h\""
  "game/missing.cpp|#include \"../render/not_written_yet.h\""
  "render/sideways.cpp|#include \"net/connection.h\""
  "net/upward.h|#include <app/app.h>")

string(RANDOM LENGTH 8 tag)
set(root "${WORK}/layer_check_${tag}")
set(src "${root}/src")
foreach(entry IN LISTS clean_files bad_files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  file(WRITE "${src}/${name}" "${text}\n")
endforeach()

# The rows as the build hands them to the check.
include(${PROJECT_DIR}/cmake/layers.cmake)
valdoran_read_layer_table(${table})

function(run_check result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DSRC=${src}" "-DLAYERS=${VALDORAN_LAYER_ROWS}"
            -P ${PROJECT_DIR}/cmake/check_layers.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

set(errors "")
run_check(code out)
if(code EQUAL 0)
  list(APPEND errors "the check passed a tree with bad includes")
endif()
foreach(entry IN LISTS bad_files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  string(STRIP "${text}" text)
  string(FIND "${out}" "${name}: ${text} reaches" at)
  if(at EQUAL -1)
    list(APPEND errors "not named: ${name}: ${text}")
  endif()
endforeach()
foreach(entry IN LISTS clean_files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  string(FIND "${out}" "${name}:" at)
  if(NOT at EQUAL -1)
    list(APPEND errors "named though it stays within its layer: ${name}")
  endif()
endforeach()
set(first_output "${out}")

foreach(entry IN LISTS bad_files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  file(REMOVE "${src}/${name}")
endforeach()
run_check(code out)
if(NOT code EQUAL 0)
  list(APPEND errors "the check refused the clean tree:\n${out}")
endif()

# A table that would let a cycle in, or that cannot be read, is refused:
# the rows, then what the refusal says.
foreach(case
    "app: game|game: app|game.*app.*not listed below"
    "app: net|app:|app.*two rows"
    "app: nowhere|app names nowhere, which has no row"
    "app = game|cannot read the row")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DSRC=${src}" "-DLAYERS=${parts}"
            -P ${PROJECT_DIR}/cmake/check_layers.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  if(code EQUAL 0 OR NOT out MATCHES "${expected}")
    list(APPEND errors "the table ${parts} was not refused with \"${expected}\": ${out}")
  endif()
endforeach()

file(REMOVE_RECURSE "${root}")
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "${text}\nThe check said, on the tree with bad includes:\n${first_output}")
endif()
