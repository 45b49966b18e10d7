// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"
#include "engine/skin/TSkin.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Helpers shared by the skin tests: the checked-in default skin, files
// written into a temporary directory, and the centre of a skin object.
namespace skintest {

inline QByteArray DefaultSkinText()
{
    QFile file(QStringLiteral(VOREL_SKIN_SOURCE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Skins the window with one of the skin's definitions and shows it at
// 100,100, as the tests of one window do.
inline void ShowSkinned(TSkin& skin, QWidget& window, const QString& definition)
{
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, definition);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

inline SkinObjectRef Child(TSkin& skin, QWidget* window, const QString& name)
{
    return skin.WindowObject(window)->FindChild(name);
}

inline QPoint Centre(const SkinObjectRef& object)
{
    const SkinRect r = QueryView<SkinControlView>(object)->GetBounds();
    return QPoint((r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2);
}

inline QRect Rect(const SkinObjectRef& object)
{
    const SkinRect r = QueryView<SkinControlView>(object)->GetBounds();
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace skintest
