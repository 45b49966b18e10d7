// SPDX-License-Identifier: GPL-3.0-or-later
// The listener list: every listener is told, in the order it subscribed,
// with the arguments as published; one that leaves is told no more, and a
// listener may leave or join while it is told.
#include "mainwindow/ObserverList.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Listener {
public:
    Listener(QStringList& heard, QString name) : m_heard(heard), m_name(std::move(name)) {}
    void Changed(int value, const QString& text) { m_heard << m_name + ":" + QString::number(value) + text; }
    void Told()
    {
        m_heard << m_name;
        if (whenTold)
            whenTold();
    }
    std::function<void()> whenTold;

private:
    QStringList& m_heard;
    QString m_name;
};

TEST(ObserverList, TellsEachListenerInTheOrderItSubscribed)
{
    QStringList heard;
    Listener first(heard, "first"), second(heard, "second");
    ObserverList<Listener> list;
    list.Publish(&Listener::Told);
    EXPECT_TRUE(heard.isEmpty());

    list.Subscribe(second);
    list.Subscribe(first);
    list.Publish(&Listener::Changed, 7, QString("x"));
    EXPECT_EQ(heard, QStringList({"second:7x", "first:7x"}));

    heard.clear();
    list.Unsubscribe(second);
    list.Publish(&Listener::Told);
    EXPECT_EQ(heard, QStringList{"first"});
}

TEST(ObserverList, AListenerMayLeaveOrJoinWhileItIsTold)
{
    QStringList heard;
    Listener leaving(heard, "leaving"), staying(heard, "staying"), joining(heard, "joining");
    ObserverList<Listener> list;
    list.Subscribe(leaving);
    list.Subscribe(staying);
    leaving.whenTold = [&] {
        list.Unsubscribe(leaving);
        list.Subscribe(joining);
    };
    // This change still reaches those listening when it was published.
    list.Publish(&Listener::Told);
    EXPECT_EQ(heard, QStringList({"leaving", "staying"}));
    heard.clear();
    list.Publish(&Listener::Told);
    EXPECT_EQ(heard, QStringList({"staying", "joining"}));
}

} // namespace
