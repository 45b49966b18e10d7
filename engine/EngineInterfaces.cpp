// SPDX-License-Identifier: GPL-3.0-or-later
// Anchors the moc output of the QObject-based interfaces in this library.
#include "engine/ISkin.h"
#include "engine/TAudioPlayer2.h"
#include "engine/TAudioRecord2.h"
