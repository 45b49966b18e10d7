// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A settings file with every format, output, schedule and hot-key key set
// away from its default, and markers that start files.
inline const QByteArray kFullStore =
    "[mp3]\nbitrate=7\nchannel=0\nfrequency=5\nquality=3\nenable vbr=1\nvbr bitrate=13\n"
    "vbr quality=2\n[wav]\nmode=2\nbit=4\nchannel=0\nfrequency=1\n[wma]\nformat=40\n"
    "[raw]\nformat=2\nf=3\nb=6\nc=0\n[ogg]\nchannel=0\nfrequency=4\nmax bitrate=13\n"
    "min bitrate=3\nenable quality=0\nquality=750\n[output]\nname=1\nformat=3\n"
    "dir=/srv/"
    "takes\n[trigger]\nenable=1\nlevel=-25\nhold=7\npreroll=4\naction=0\n[monitor]\nenable=1\npreroll=6\n[limit]"
    "\nduration=5400\nsize=650\nsplit=1800\nsplitsize=700\nclock=1\n[marker]\nsplit=1\n[notify]\nenable=0\n[autorec]"
    "\nformat=2\ndate=24/12/"
    "2026\nbegintime=08:15:30\n"
    "endtime=09:00:05\n[hot]\nrec=0\nplay=1\npause=10\nstop=11\nmark=4\nglobal=1\n";
