// SPDX-License-Identifier: GPL-3.0-or-later
// Errors that escape an event handler reach the program's one hook through
// the application object, and the program keeps running.
#include "app/VorelApplication.h"
#include "engine/OperationError.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Holds what the hook saw: the last sender, and every message in the order it arrived.
struct Caught {
    QObject* sender = nullptr;
    QStringList messages;
};

TEST(ApplicationHook, ErrorsFromEventHandlersReachTheHookAndTheLoopGoesOn)
{
    auto* app = qobject_cast<VorelApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    Caught caught;
    app->SetExceptionHook([&](QObject* sender, const QString& message) {
        caught.sender = sender;
        caught.messages << message;
    });

    QObject source;
    bool laterEventRan = false;
    // Both zero-delay throws run before the 10 ms timer; the second is a plain std::runtime_error,
    // so both error kinds must reach the hook.
    QTimer::singleShot(0, &source, [] { throw OperationError("Cannot write /x.mp3: No space left on device"); });
    QTimer::singleShot(0, &source, [] { throw std::runtime_error("plain failure"); });
    // The flag is set only if the event loop kept running after both throws.
    QTimer::singleShot(10, &source, [&] { laterEventRan = true; });
    // Ends exec after 50 ms, so the test cannot wait forever.
    QTimer::singleShot(50, app, &QCoreApplication::quit);
    app->exec();

    EXPECT_EQ(caught.messages, QStringList({"Cannot write /x.mp3: No space left on device", "plain failure"}));
    EXPECT_NE(caught.sender, nullptr);
    EXPECT_TRUE(laterEventRan);
}

} // namespace
