# SPDX-License-Identifier: GPL-3.0-or-later
# The install tree (GNUInstallDirs): the executable in bin/, the default skin
# in the program's data folder, and what a desktop needs to list and show the
# program: the desktop entry, the icon in the hicolor theme, the AppStream
# metadata; and what Debian asks of a package: the copyright file, the
# changelog and the manual page. The executable and the skin are installed
# by their own folders (program/, skins/).
include(GNUInstallDirs)
# Folders made by the install get the usual permissions whatever the umask of
# the one who installs or packages (Debian wants 0755).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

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

# vorel_strip_comment_lines(TEXT_VAR): a template's leading "#" lines go.
function(vorel_strip_comment_lines text_var)
  string(REGEX REPLACE "^(#[^\n]*\n)+" "" text "${${text_var}}")
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# The Debian copyright file (machine-readable format); it names the licence
# and points at the system's copy of its text.
file(READ ${vorel_data}/copyright.in vorel_copyright)
vorel_strip_comment_lines(vorel_copyright)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/data/copyright CONTENT "${vorel_copyright}" @ONLY)

# The changelog, taken as it is written. The package's version has no Debian
# revision (the project packages itself), so Debian names the file
# changelog.gz. Its newest entry must be this version's.
file(READ ${vorel_data}/changelog.in vorel_changelog)
vorel_strip_comment_lines(vorel_changelog)
if(NOT vorel_changelog MATCHES "^vorel-recorder \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "The newest entry of data/changelog.in is not version ${PROJECT_VERSION}.")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/data/changelog.new "${vorel_changelog}")
# Rewritten only when it changed, so that it is not compressed again for
# nothing.
file(COPY_FILE ${PROJECT_BINARY_DIR}/data/changelog.new ${PROJECT_BINARY_DIR}/data/changelog ONLY_IF_DIFFERENT)

configure_file(${vorel_data}/vorel-recorder.1.in ${PROJECT_BINARY_DIR}/data/vorel-recorder.1 @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorel_data}/copyright.in ${vorel_data}/changelog.in)

# Debian wants both compressed at the highest level, with no name or time
# stamp in the gzip header, so that every build gives the same bytes.
set(vorel_compressed)
foreach(file changelog vorel-recorder.1)
  set(plain ${PROJECT_BINARY_DIR}/data/${file})
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND gzip -9 -n -k -f ${plain}
    DEPENDS ${plain}
    COMMENT "Compressing ${file}"
    VERBATIM)
  list(APPEND vorel_compressed ${plain}.gz)
endforeach()
add_custom_target(vorel_compressed_docs ALL DEPENDS ${vorel_compressed})

install(FILES ${vorel_data}/vorel-recorder.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${vorel_data}/vorel-recorder.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/data/${VOREL_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/data/copyright ${PROJECT_BINARY_DIR}/data/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorel-recorder)
install(FILES ${PROJECT_BINARY_DIR}/data/vorel-recorder.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
