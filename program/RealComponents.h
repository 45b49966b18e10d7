// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Components.h"
#include "engine/GlobalKeys.h"

class TSkin;

// The real implementations of every component: capture and playback on the
// sound server, files through the codec libraries, tags through TagLib and
// the skin engine. The program and the end-to-end tests build the same set.
struct RealComponents {
    Components components;
    // The skin engine of components.Skin1 by its own type, for the
    // composition root to ask where the windows put their controls. It lives
    // as long as whoever owns the components.
    TSkin* skin = nullptr;
    // The hot keys taken for the whole desktop, where it lets the program.
    std::unique_ptr<GlobalKeys> globalKeys;
};
RealComponents MakeRealComponents();
