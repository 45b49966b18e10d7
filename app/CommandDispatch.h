#pragma once

#include "engine/ISkin.h"

#include <QDateTime>
#include <QString>
#include <functional>

class Tfm_main;

// Turns skin clicks, hot keys and schedule times into the program's
// operations, guarding each with the main-window state. Holds no state of
// its own beyond remembering which schedule second already fired.
class CommandDispatch {
public:
    explicit CommandDispatch(Tfm_main& main);

    // A click on a named object of any skinned window; the name alone picks
    // the command (the first row of that name), an unknown name does nothing.
    void Skin1Click(QObject* sender, const SkinObjectRef& source);
    void Execute(const QString& command);

    // A function key pressed (index 0..11 for F1..F12), once per physical
    // press. Each of the four hot keys is read from the store now.
    void HotKey(int keyIndex);

    // Called several times a second: starts or stops a recording when the
    // clock's time (and date) text equals the schedule's. Each begin and end
    // fires once in its matching second.
    void ScheduleCheck(const QDateTime& now);

private:
    Tfm_main& m_main;
    QString m_beginFired;
    QString m_endFired;
};
