# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder (scripts/test.sh
# does it) writes valdoran3d_<version>_<arch>.deb with the installed tree
# under /usr. Its library dependencies are computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valdoran3d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Valdoran3D")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player board game of rolling dice in 3D")
set(CPACK_PACKAGE_DESCRIPTION
  "Each side has eight dice and a key on a board of nine columns and eight rows; a die rolls over its edges as many squares as its top face showed. Two people play at one computer or at two computers over TCP, with chat.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Valdoran3D developers <valdoran3d@example.org>" CACHE STRING
  "The Debian package's maintainer")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VALDORAN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time, not linked: the GL driver (SDL opens libGL itself) and
# the fonts (through fontconfig).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core | fonts-liberation2")
# Only the game itself: the tests, benchmarks and build tools install nothing.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
