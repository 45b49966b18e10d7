// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/skin/SkinDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// Reads the skin file format described in docs/skin-format.md. Strict: an
// unknown element or attribute, a bad value, a dangling image reference or a
// missing window definition is a fault, reported as an OperationError whose
// message names the file, the line and column and what is wrong.
class SkinFileParser {
public:
    // origin names the file in messages; requiredWindows must all be defined.
    static std::shared_ptr<const SkinDocument> Parse(const QByteArray& data, const QString& origin,
                                                     const QStringList& requiredWindows);
    // Reads the file first; a file that cannot be read is a fault too.
    static std::shared_ptr<const SkinDocument> Load(const QString& path, const QStringList& requiredWindows);
};
