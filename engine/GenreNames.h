// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The 148 genres of ID3 version 1 with the Winamp extensions, index = genre
// number (12 "Other", 17 "Rock", 147 "SynthPop"). Qt Core only.
namespace GenreNames {

constexpr int kCount = 148;
const QStringList& All();
// The name of a genre number, empty outside 0..147.
QString Name(int index);
// A text that is a decimal genre number 0..147 becomes that genre's name. A
// negative number ("-1": no genre was chosen) becomes empty, so no genre is
// written. Any other text is returned as it stands.
QString Resolve(const QString& text);

} // namespace GenreNames
