# Read by cpack. A Debian package installs under /usr; a program built for
# another prefix would not recognise itself as installed there.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The .deb installs under /usr, but this build is configured for "
                      "${CPACK_PACKAGING_INSTALL_PREFIX}: configure with -DCMAKE_INSTALL_PREFIX=/usr")
endif()
