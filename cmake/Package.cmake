# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages, made two ways from the same install components:
# `cpack -G DEB` in a build folder configured for them (scripts/package.sh,
# which scripts/test.sh runs: prefix /usr, CMAKE_INSTALL_BINDIR=games,
# Debian's build flags) writes into its package/ folder
#   valdoran3d_<version>_<arch>.deb       component "program": the program in
#                                         /usr/games, its manual page, the
#                                         desktop entry, icons and
#                                         software-centre entry
#   valdoran3d-data_<version>_all.deb     component "data": the data folders
#                                         in /usr/share/games/valdoran3d/
# and `dpkg-buildpackage` builds the same two from debian/, which installs
# each component into its package (debian/rules). The packages' names,
# sections, maintainer and descriptions are read from debian/control, so that
# both ways say the same; the program's library dependencies are computed by
# dpkg-shlibdeps.

# One package's field from debian/control (its first paragraph, the source,
# when package is empty): the value, and for a description the summary and
# the extended lines with " ." read as an empty line.
function(valdoran_control_field package field out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/control lines)
  set(current "")
  set(inside FALSE)
  set(value "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Package: (.*)$")
      set(current ${CMAKE_MATCH_1})
    endif()
    if(inside AND line MATCHES "^ (.*)$")
      if(CMAKE_MATCH_1 STREQUAL ".")
        string(APPEND value "\n")
      else()
        string(APPEND value "\n${CMAKE_MATCH_1}")
      endif()
      continue()
    endif()
    set(inside FALSE)
    if(current STREQUAL package AND line MATCHES "^${field}: (.*)$")
      set(value ${CMAKE_MATCH_1})
      set(inside TRUE)
    endif()
  endforeach()
  if(value STREQUAL "")
    message(FATAL_ERROR "debian/control gives no ${field} for '${package}'")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

valdoran_control_field("" Maintainer control_maintainer)
valdoran_control_field("" Section control_section)
valdoran_control_field(valdoran3d Description program_description)
valdoran_control_field(valdoran3d-data Description data_description)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valdoran3d)
set(CPACK_PACKAGE_VERSION ${VALDORAN_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Valdoran3D")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION ${control_section})
set(VALDORAN_MAINTAINER "${control_maintainer}" CACHE STRING
  "The Debian packages' maintainer, \"Name <address>\"")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VALDORAN_MAINTAINER})
if(VALDORAN_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VALDORAN_HOMEPAGE})
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME valdoran3d)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "${program_description}")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# Found at run time, not linked: the GL driver (SDL opens libGL itself) and
# the fonts (through fontconfig); and the data of the same version.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
  "valdoran3d-data (= ${VALDORAN_PACKAGE_VERSION}), libgl1, fonts-dejavu-core | fonts-liberation2")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME valdoran3d-data)
set(CPACK_DEBIAN_DATA_DESCRIPTION "${data_description}")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)

# Each package's copyright and changelog in /usr/share/doc/<package>/, as
# Debian's tools install them (dh_installdocs, dh_installchangelogs): off
# for debian/rules, which runs those tools, and for an install that is not a
# Debian package.
option(VALDORAN_PACKAGE_DOCS
  "Install each Debian package's copyright and changelog under share/doc/<package>" OFF)
if(VALDORAN_PACKAGE_DOCS)
  # The changelog of a native package is changelog.gz, compressed without a
  # name or time so that the same text gives the same bytes.
  set(changelog ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
    COMMAND ${VALDORAN_GZIP} -9nc ${PROJECT_SOURCE_DIR}/debian/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
    VERBATIM)
  add_custom_target(valdoran_package_changelog ALL DEPENDS ${changelog})
  foreach(component program data)
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${changelog}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  endforeach()
endif()

# cpack refuses a build that is not configured as scripts/package.sh does:
# its packages would name the wrong paths and lack their copyright files.
set(CPACK_VALDORAN_DEBIAN_LAYOUT OFF)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND CMAKE_INSTALL_BINDIR STREQUAL "games"
   AND VALDORAN_PACKAGE_DOCS)
  set(CPACK_VALDORAN_DEBIAN_LAYOUT ON)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)

set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
