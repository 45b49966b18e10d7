// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where recordings named by date and time go until the user picks another
// folder: the user's music folder + "/Di Varidave" (home when there is no
// music folder). The settings dialog shows it and the recording uses it.
QString DefaultOutputDirectory();
