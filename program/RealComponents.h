// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Components.h"

// The real implementations of every component: capture and playback on the
// sound server, files through the codec libraries, tags through TagLib and
// the skin engine. The program and the end-to-end tests build the same set.
Components MakeRealComponents();
