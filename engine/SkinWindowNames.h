// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>

// The skin's window definitions the program needs, by the window that takes
// each; a skin file lacking one of them is damaged.
inline constexpr QLatin1StringView kMainWindowSkin{"mp3recorder"};
inline constexpr QLatin1StringView kListWindowSkin{"recorderlist"};
inline constexpr QLatin1StringView kSettingsWindowSkin{"options"};
inline constexpr QLatin1StringView kTagWindowSkin{"MyID3"};
