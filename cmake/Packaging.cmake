# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the install tree: `cpack -G DEB` in a build directory.
# Its version is the project's; its library dependencies are computed by
# dpkg-shlibdeps from what the executable really links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorel-recorder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorel MP3 Recorder developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Record sound to MP3, WAV, WMA, OGG or RAW files")
# The package's long description, as dpkg shows it: lines of at most 80.
set(CPACK_PACKAGE_DESCRIPTION [=[Vorel MP3 Recorder records whatever an input line of your sound server
(PulseAudio, or PipeWire through its PulseAudio service) carries into MP3,
WAV, WMA, OGG or RAW files, with a level meter per channel, pause and
resume, a recording schedule, hot keys, a list of recordings to play back
and tags written into every recording. Its face is drawn from a skin file.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL ${VOREL_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(VOREL_PACKAGE_MAINTAINER "Vorel MP3 Recorder developers <maintainers@vorel-recorder.org>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VOREL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins (X11, Wayland) at run time, so no link line
# names them and dpkg-shlibdeps cannot find them; without one the program
# cannot open a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The program talks to a PulseAudio server; on PipeWire desktops its
# PulseAudio service is that server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")

include(CPack)
