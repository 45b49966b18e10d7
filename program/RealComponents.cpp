// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/RealComponents.h"

#include "engine/files/CodecAudioFile2.h"
#include "engine/files/LameEncSettings.h"
#include "engine/pulse/PulseAudioPlayer2.h"
#include "engine/pulse/PulseAudioRecord2.h"
#include "engine/skin/SkinAccessible.h"
#include "engine/skin/TSkin.h"
#include "engine/tags/TagLibInformation2.h"
#include "engine/x11/XcbGlobalKeys.h"
#include "sessionbus/PortalGlobalKeys.h"

namespace {

// In a Wayland session only the desktop can give keys from every
// application, through its portal; elsewhere, and where the desktop has no
// such portal, the X server (XWayland's too) lets the program grab them.
std::unique_ptr<GlobalKeys> MakeGlobalKeys()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        auto portal = std::make_unique<PortalGlobalKeys>();
        if (portal->Offered())
            return portal;
    }
    return std::make_unique<XcbGlobalKeys>();
}

} // namespace

RealComponents MakeRealComponents()
{
    // Before any window is made: Qt keeps the first accessible interface it
    // made for a widget, and a window named while being built would stay a
    // plain filler to readers.
    SkinAccessible::Install();
    RealComponents real;
    Components& components = real.components;
    components.AudioRecord1 = std::make_unique<PulseAudioRecord2>();
    components.AudioFileWrite = std::make_unique<CodecAudioFile2>();
    components.AudioFilepaly = std::make_unique<CodecAudioFile2>();
    components.AudioFileProbe = std::make_unique<CodecAudioFile2>();
    components.AudioFile2LameEnc = std::make_unique<LameEncSettings>();
    components.AudioPlayer21 = std::make_unique<PulseAudioPlayer2>();
    components.AudioInformation21 = std::make_unique<TagLibInformation2>();
    auto skin = std::make_unique<TSkin>();
    real.skin = skin.get();
    components.Skin1 = std::move(skin);
    real.globalKeys = MakeGlobalKeys();
    return real;
}
