# The packages `make package` builds with CPack: a Debian package whose
# dependencies dpkg-shlibdeps computes, and a portable .tar.gz that runs from
# the folder it is unpacked into (Qt comes from the system there).

set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VENDOR "The Orvanta developers")
set(CPACK_PACKAGE_CONTACT "The Orvanta developers <orvanta@orvanta.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "decoder of the Morse telemetry beacons of the XW-2 satellites")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
# The portable folder: orvanta-0.5-Linux-x86_64/bin/orvanta and its data.
set(CPACK_PACKAGE_FILE_NAME
  "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts are mapped to these metric-compatible faces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvanta.org/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description only: CPack puts the summary in front of it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orvanta is for radio amateurs who receive the Morse (CW) telemetry beacons
of the XW-2 amateur satellites (XW-2A to XW-2F). Pasted beacon text is
decoded frame by frame into its 48 telemetry values, shown with captions
and units and charted across all frames; the shown frame can be written to
a text report and the window saved as a picture.
.
The command-line tool orvanta-decode turns whole beacon logs into CSV or
JSON Lines.")

include(CPack)
