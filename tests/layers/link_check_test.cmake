# SPDX-License-Identifier: GPL-3.0-or-later
# The link check (valdoran_link_layers, cmake/layers.cmake) on a small
# project of its own: a call upward and a call sideways each fail the check
# of the calling layer, naming the function called; the layers that call
# only within their reach pass, and so does the whole project once the bad
# calls are gone. The project is made under WORK and removed after.
# Run with -DPROJECT_DIR=<source root> -DWORK=<scratch folder>
# -DGENERATOR=<CMake generator> -DCXX=<C++ compiler>.
cmake_minimum_required(VERSION 3.25)

string(RANDOM LENGTH 8 tag)
set(root "${WORK}/link_check_${tag}")
file(WRITE "${root}/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(LayerLinkFixture LANGUAGES CXX)
include(${PROJECT_DIR}/cmake/layers.cmake)
# top uses left and right, which lie beside each other and use base.
valdoran_read_layer_table(\"top: left right\" \"left: base\" \"right: base\" \"base:\")
foreach(layer \${VALDORAN_LAYERS})
  file(GLOB sources \${layer}/*.cpp)
  add_library(valdoran_\${layer} STATIC \${sources})
endforeach()
valdoran_link_layers()
")
file(WRITE "${root}/top/top.cpp" "void Left();\nvoid Right();\nvoid Top() { Left(); Right(); }\n")
file(WRITE "${root}/right/right.cpp" "void Base();\nvoid Right() { Base(); }\n")
file(WRITE "${root}/base/base.cpp" "void Base() {}\n")
# left calls right beside it; base calls top above it from an object of its
# own, which no layer above pulls into its link.
file(WRITE "${root}/left/left.cpp" "void Base();\nvoid Right();\nvoid Left() { Base(); Right(); }\n")
file(WRITE "${root}/base/climb.cpp" "void Top();\nvoid Climb() { Top(); }\n")

set(errors "")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${root}" -B "${root}/build" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  list(APPEND errors "the fixture project did not configure:\n${out}")
endif()

# Each check on its own, so that one failure does not hide another: the
# layer, whether its check must link, and the function it must name if not.
foreach(row "left|FAIL|Right" "base|FAIL|Top" "right|PASS|" "top|PASS|")
  if(errors)
    break()
  endif()
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 layer)
  list(GET row 1 expected)
  list(GET row 2 symbol)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build "${root}/build" --target valdoran_link_${layer}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "PASS" AND NOT code EQUAL 0)
    list(APPEND errors "the check of ${layer} failed though it calls only within its reach:\n${out}")
  elseif(expected STREQUAL "FAIL" AND code EQUAL 0)
    list(APPEND errors "the check of ${layer} linked though ${layer} calls ${symbol}()")
  elseif(expected STREQUAL "FAIL" AND NOT out MATCHES "undefined[^\n]*${symbol}\\(\\)")
    list(APPEND errors "the check of ${layer} failed without naming ${symbol}():\n${out}")
  endif()
endforeach()

if(NOT errors)
  file(WRITE "${root}/left/left.cpp" "void Base();\nvoid Left() { Base(); }\n")
  file(WRITE "${root}/base/climb.cpp" "void Climb() {}\n")
  # A build folder of its own, so that no object is kept from before.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${root}" -B "${root}/build-clean" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(code EQUAL 0)
    execute_process(
      COMMAND ${CMAKE_COMMAND} --build "${root}/build-clean"
      RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  if(NOT code EQUAL 0)
    list(APPEND errors "the project failed once every call stays within its reach:\n${out}")
  endif()
endif()

file(REMOVE_RECURSE "${root}")
if(errors)
  list(JOIN errors "\n" text)
  message(FATAL_ERROR "${text}")
endif()
