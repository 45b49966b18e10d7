// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

// A function key to take: F1..F12 as index 0..11, and what it does, as a
// desktop that asks the user shows it.
struct GlobalKey {
    int index = 0;
    QString description;
    bool operator==(const GlobalKey&) const = default;
};

// The function keys F1..F12 (index 0..11) taken for the whole desktop, so
// that they reach the program while another application has the focus.
// While the program's own window has the focus its keys come the usual way,
// never from here as well.
class GlobalKeys {
public:
    virtual ~GlobalKeys() = default;

    // Whether this desktop lets the program take keys at all.
    virtual bool Offered() const = 0;
    // What the hot key page says of taking them here, as the user reads it.
    virtual QString Note() const = 0;
    // Takes exactly these keys from now on, giving back any others. Returns
    // the ones another program holds, which were not taken (a desktop that
    // asks the user decides later, and returns none).
    virtual QList<int> Take(const QList<GlobalKey>& keys) = 0;

    // The note of a desktop that offers no keys.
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
    bool Offered() const override { return false; }
    QString Note() const override { return NoneOffered(); }
    // Nothing is taken, and no other program is to blame.
    QList<int> Take(const QList<GlobalKey>&) override { return {}; }
};
