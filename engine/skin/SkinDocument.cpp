// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/SkinDocument.h"

#include <QSvgRenderer>

// Looks up an image by id. An empty id, which object fields use for "none", returns null without
// searching, as does an id the map lacks; the renderer stays owned by the document's shared_ptr.
QSvgRenderer* SkinDocument::Image(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    const auto found = images.find(id);
    return found == images.end() ? nullptr : found->second.get();
}

// Null for an unknown name; otherwise a pointer into the map, valid as long as the document.
const SkinWindowDef* SkinDocument::Window(const QString& name) const
{
    const auto found = windows.find(name);
    return found == windows.end() ? nullptr : &found->second;
}

QFont SkinFont(const SkinFontDef& def)
{
    QFont font;
    font.setFamilies(def.families);
    font.setPixelSize(def.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(def.weight));
    font.setItalic(def.italic);
    font.setStyleHint(QFont::SansSerif);
    // Zero leaves Qt's default spacing alone; any other value is added between letters as absolute
    // pixels.
    if (def.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, def.letterSpacing);
    return font;
}
