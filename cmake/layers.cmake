# SPDX-License-Identifier: GPL-3.0-or-later
# The layer table and what guards it, shared by src/CMakeLists.txt, the
# include check (cmake/check_layers.cmake) and the tests of both.
#
# A table is a list of rows "LAYER: USED...", top layer first: each row names
# the layers its layer uses directly, separated by spaces or commas. A layer
# may include and link what it names and, through them, what those may use in
# turn (its reach), and nothing else. A row names only layers listed below
# it, so the graph has no cycle.

# valdoran_read_layer_table(ROW...) reads a table and sets, in the caller's
# scope:
#   VALDORAN_LAYERS              the layers, top first, in the table's order
#   VALDORAN_LAYER_USES_<layer>  the layers <layer> names
#   VALDORAN_LAYER_REACH_<layer> the layers <layer> may include and link,
#                                top first
#   VALDORAN_LAYER_ROWS          the table as rows "layer:used,used", one
#                                argument for the include check's -DLAYERS
# It fails on a row it cannot read, a layer listed twice, and a name that is
# not a layer listed below the row that names it.
function(valdoran_read_layer_table)
  set(layers "")
  set(rows "")
  foreach(row IN LISTS ARGN)
    if(NOT row MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*:(.*)$")
      message(FATAL_ERROR "Layer table: cannot read the row \"${row}\" (want \"layer: used...\")")
    endif()
    set(layer ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" used)
    string(REGEX REPLACE "[ \t,]+" ";" used "${used}")
    if(layer IN_LIST layers)
      message(FATAL_ERROR "Layer table: ${layer} has two rows")
    endif()
    list(APPEND layers ${layer})
    set(uses_${layer} ${used})
  endforeach()

  # The reach, from the bottom up: a layer's reach is what it names and the
  # reach of each of those, which lie below it and so are known already.
  set(from_bottom ${layers})
  list(REVERSE from_bottom)
  foreach(layer IN LISTS from_bottom)
    list(FIND layers ${layer} rank)
    set(reach "")
    foreach(used IN LISTS uses_${layer})
      list(FIND layers ${used} usedRank)
      if(usedRank EQUAL -1)
        message(FATAL_ERROR "Layer table: ${layer} names ${used}, which has no row")
      endif()
      if(NOT usedRank GREATER rank)
        message(FATAL_ERROR "Layer table: ${layer} names ${used}, which is not listed below it")
      endif()
      list(APPEND reach ${used} ${reach_${used}})
    endforeach()
    # Top first, in the table's order.
    set(ordered "")
    foreach(candidate IN LISTS layers)
      if(candidate IN_LIST reach)
        list(APPEND ordered ${candidate})
      endif()
    endforeach()
    set(reach_${layer} ${ordered})
  endforeach()

  foreach(layer IN LISTS layers)
    set(VALDORAN_LAYER_USES_${layer} ${uses_${layer}} PARENT_SCOPE)
    set(VALDORAN_LAYER_REACH_${layer} ${reach_${layer}} PARENT_SCOPE)
    list(JOIN uses_${layer} "," named)
    list(APPEND rows "${layer}:${named}")
  endforeach()
  set(VALDORAN_LAYERS ${layers} PARENT_SCOPE)
  set(VALDORAN_LAYER_ROWS ${rows} PARENT_SCOPE)
endfunction()

# valdoran_link_layers() works on the table read last and on one static
# library valdoran_<layer> per layer, made by the caller. It links each
# library with the libraries of the layers it names (and so, through them,
# with its reach), and adds for each layer the link check
# valdoran_link_<layer>, built with everything: a stub program made of the
# layer's whole library and of its reach and their external libraries only.
# A function of a layer that calls into a layer outside its reach, above it
# or beside it, leaves an undefined reference there, and the build fails
# naming the symbol and the object that calls it. The program's own link is
# not changed by it.
function(valdoran_link_layers)
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/layer_links/stub_main.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT
    "// A program of one layer's library alone, linked only to see that every call resolves.\nint main() { return 0; }\n")
  set(checks "")
  foreach(layer IN LISTS VALDORAN_LAYERS)
    foreach(used IN LISTS VALDORAN_LAYER_USES_${layer})
      target_link_libraries(valdoran_${layer} PUBLIC valdoran_${used})
    endforeach()
    add_executable(valdoran_link_${layer} ${stub})
    target_link_libraries(valdoran_link_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,valdoran_${layer}>")
    # The stub is never run; leaving out the debug information makes its link
    # quicker without changing what resolves.
    target_link_options(valdoran_link_${layer} PRIVATE LINKER:--strip-debug)
    set_target_properties(valdoran_link_${layer} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layer_links)
    list(APPEND checks valdoran_link_${layer})
  endforeach()
  add_custom_target(valdoran_link_check ALL DEPENDS ${checks})
endfunction()
