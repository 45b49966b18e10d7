// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioFile2LameEnc.h"
#include "engine/TAudioInformation2.h"
#include "engine/TAudioPlayer2.h"
#include "engine/TAudioRecord2.h"

#include <memory>

// The outside components the main window owns, by their form names. The
// composition root fills them with the real implementations, tests with fakes.
struct Components {
    std::unique_ptr<TAudioRecord2> AudioRecord1;
    std::unique_ptr<TAudioFile2> AudioFileWrite;
    std::unique_ptr<TAudioFile2> AudioFilepaly;
    // The recordings list's own reader for the duration of added files.
    std::unique_ptr<TAudioFile2> AudioFileProbe;
    std::unique_ptr<TAudioFile2LameEnc> AudioFile2LameEnc;
    std::unique_ptr<TAudioPlayer2> AudioPlayer21;
    std::unique_ptr<TAudioInformation2> AudioInformation21;
    std::unique_ptr<ISkin> Skin1;
};
