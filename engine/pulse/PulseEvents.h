// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <memory>
#include <utility>

// Events that carry news from the client library's thread to a component on
// the GUI thread. Posting is thread-safe; Qt drops events still queued for a
// component that is destroyed.
namespace PulseEvents {

// Why a stream ended or never started. The capture component reports these
// numbers through GetErrorCode; 0 is "no fault".
enum FaultCode : int {
    kNoFault = 0,
    kStartFailed = 1, // the stream could not be set up
    kStreamLost = 2,  // the server ended the stream (device gone, server gone)
    kOverflow = 3,    // our own recording buffer was full: sound was lost
};

// "Something to deliver": blocks, requests, played blocks, the end.
inline QEvent::Type WakeType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The stream failed or our buffer overflowed; handled by throwing.
class Fault : public QEvent {
public:
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    Fault(quint64 run, FaultCode code, QString message)
        : QEvent(Type()), run(run), code(code), message(std::move(message))
    {
    }

    const quint64 run; // the stream run it belongs to; stale runs are ignored
    const FaultCode code;
    const QString message;
};

// The volume of the watched source changed on the server.
class Gain : public QEvent {
public:
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit Gain(int volume) : QEvent(Type()), volume(volume) {}

    const int volume;
};

// The server's list of sources changed.
inline QEvent::Type DevicesType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

inline void PostWake(QObject* receiver)
{
    QCoreApplication::postEvent(receiver, std::make_unique<QEvent>(WakeType()).release());
}

inline void PostFault(QObject* receiver, quint64 run, FaultCode code, const QString& message)
{
    QCoreApplication::postEvent(receiver, std::make_unique<Fault>(run, code, message).release());
}

} // namespace PulseEvents
