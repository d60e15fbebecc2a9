# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the Debian
# packages come only from a build laid out for them (cmake/Package.cmake).
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_VALDORAN_DEBIAN_LAYOUT)
  message(FATAL_ERROR "This build is not configured for the Debian packages "
    "(prefix /usr, CMAKE_INSTALL_BINDIR=games, VALDORAN_PACKAGE_DOCS=ON): "
    "build them with scripts/package.sh")
endif()
