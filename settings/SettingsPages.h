// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The settings dialog's navigation tree: one node per page, in tree order.
// The window builds its tree from this table; a node's index here is its
// index in the tree.
enum class SetPage { pl_out, pl_mp3, pl_ogg, pl_wav, pl_raw, pl_mixer, pl_sched, pl_auto, pl_ht, pl_about };

struct SetNode {
    const char* text;  // the node's text
    SetPage page;      // the panel it shows
    const char* title; // what lb_name says over that panel
    bool child;        // under "Output Format"
};

inline constexpr std::array<SetNode, 10> SetNodes{{
    {"Output Format", SetPage::pl_out, "Output Format", false},
    {"MP3", SetPage::pl_mp3, "MP3 Settings", true},
    {"OGG", SetPage::pl_ogg, "OGG Settings", true},
    {"WAV", SetPage::pl_wav, "WAV Settings", true},
    {"WMA/RAW", SetPage::pl_raw, "RAW and WMA Format", true},
    {"Recording Source", SetPage::pl_mixer, "Recording Source", false},
    {"Schedule", SetPage::pl_sched, "Schedule Settings", false},
    {"Auto Recording", SetPage::pl_auto, "Automatic Recording", false},
    {"Hot Key", SetPage::pl_ht, "Hot Key Settings", false},
    {"About", SetPage::pl_about, "About", false},
}};
