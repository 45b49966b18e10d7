# SPDX-License-Identifier: GPL-3.0-or-later
# Finds the LAME MP3 encoder, which ships no pkg-config file, and provides
# the imported target LAME::LAME (headers as <lame/lame.h>).
find_path(LAME_INCLUDE_DIR lame/lame.h)
find_library(LAME_LIBRARY mp3lame)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LAME REQUIRED_VARS LAME_LIBRARY LAME_INCLUDE_DIR)

if(LAME_FOUND AND NOT TARGET LAME::LAME)
  add_library(LAME::LAME UNKNOWN IMPORTED)
  set_target_properties(LAME::LAME PROPERTIES
    IMPORTED_LOCATION "${LAME_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LAME_INCLUDE_DIR}")
endif()
mark_as_advanced(LAME_INCLUDE_DIR LAME_LIBRARY)
