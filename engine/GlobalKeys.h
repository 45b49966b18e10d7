// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

// The function keys F1..F12 (index 0..11) taken for the whole desktop, so
// that they reach the program while another application has the focus.
// While the program's own window has the focus its keys come the usual way,
// never from here as well.
class GlobalKeys {
public:
    virtual ~GlobalKeys() = default;

    // Empty where this desktop lets the program take keys; otherwise why
    // not, as the user reads it.
    virtual QString Unavailable() const = 0;
    // Takes exactly these keys from now on, giving back any others. Returns
    // the ones another program holds, which were not taken.
    virtual QList<int> Take(const QList<int>& keyIndexes) = 0;

    // What Unavailable says of a desktop that offers no keys.
    static QString NoneOffered()
    {
        return QStringLiteral("This desktop offers no global shortcuts: the hot keys work while the recorder has "
                              "the focus.");
    }

    // A taken key was pressed elsewhere on the desktop: once per physical
    // press, auto-repeat aside.
    std::function<void(int keyIndex)> Pressed;
};

// A desktop that offers no keys at all.
class NoGlobalKeys : public GlobalKeys {
public:
    QString Unavailable() const override { return NoneOffered(); }
    // Nothing is taken, and no other program is to blame.
    QList<int> Take(const QList<int>&) override { return {}; }
};
