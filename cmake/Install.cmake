# SPDX-License-Identifier: GPL-3.0-or-later
# The install tree (GNUInstallDirs): the executable in bin/, the default skin
# in the program's data folder, and what a desktop needs to list and show the
# program: the desktop entry, the icon in the hicolor theme, the AppStream
# metadata and the copyright file. The executable and the skin are installed
# by their own folders (program/, skins/).
include(GNUInstallDirs)

# The program's data folder, relative to the install prefix.
set(VOREL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vorel-recorder)
# Names the desktop and the software centres know the program by.
set(VOREL_APPSTREAM_ID org.vorel_recorder.recorder)
set(VOREL_HOMEPAGE https://vorel-recorder.org/)
# The date of the release named by PROJECT_VERSION; change both together.
set(VOREL_RELEASE_DATE 2026-12-12)

set(vorel_data ${PROJECT_SOURCE_DIR}/data)
configure_file(${vorel_data}/vorel-recorder.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/data/${VOREL_APPSTREAM_ID}.metainfo.xml @ONLY)

# The Debian copyright file (machine-readable format), holding the licence
# text itself so that it says everything on any system.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vorel_license)
string(REGEX REPLACE "\n+$" "" vorel_license "${vorel_license}")
string(REPLACE "\n" "\n " vorel_license " ${vorel_license}")
string(REGEX REPLACE "\n +\n" "\n .\n" vorel_license "${vorel_license}")
string(REGEX REPLACE "\n +\n" "\n .\n" vorel_license "${vorel_license}")
file(READ ${vorel_data}/copyright.in vorel_copyright)
string(REGEX REPLACE "^(#[^\n]*\n)+" "" vorel_copyright "${vorel_copyright}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/data/copyright CONTENT "${vorel_copyright}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${vorel_data}/copyright.in)

install(FILES ${vorel_data}/vorel-recorder.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${vorel_data}/vorel-recorder.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/data/${VOREL_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorel-recorder)
