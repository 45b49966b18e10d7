// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Completes an ASF (WMA) file whose writing broke off (a full disk): FFmpeg
// writes the duration into the header only at a normal close, and a failed
// write stops every later one, that rewrite too. A rewrite in place needs no
// new disk space, so this cuts a torn last packet off and sets the header's
// sizes, packet counts and duration to the packets the file really holds.
namespace AsfTailRepair {

// frameDuration100ns: how long the audio of one packet's last payload
// lasts, in 100 ns units. Throws OperationError("Cannot finish <path>: ...")
// when the file cannot be read, written or understood.
void Repair(const QString& path, qint64 frameDuration100ns);

} // namespace AsfTailRepair
