// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

class PulseConnection;
class QObject;
struct pa_operation;
struct pa_stream;

// One capture or playback stream on the sound server, the part both
// components share: made in a PcmFormat, connected and waited for until it
// is ready (at most the connection's timeout), and watched. Once a ready
// stream fails or the server ends it, a PulseEvents::Fault with kStreamLost
// and the owner's text is posted to the owner, tagged with the run it
// belongs to, so a fault of a stream already closed can be told apart.
//
// Threading: every call needs the connection's lock held (the destructor
// takes it itself when the stream is still open, so do not hold it then).
// The state callback runs on the library's thread with the lock held. The
// owner sets its own read or write callback on Get() after Open; Close
// clears every callback, so none reaches the owner afterwards.
class PulseStream {
public:
    // The fault's text from whether the server is still there (then the
    // device or output is gone) and the server's reason.
    using FaultText = std::function<QString(bool serverUp, const QString& reason)>;

    PulseStream(PulseConnection& connection, QObject* owner);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Makes a new stream (closing an open one) in `format`; name and media
    // role show in mixers. Starts a new run. Throws OperationError
    // "<failure>: <reason>".
    void Open(const PcmFormat& format, const char* name, const char* role, const QString& failure, FaultText faultText);
    // connect(stream) issues pa_stream_connect_record or _playback and
    // returns its result; then waits until the stream is ready. On failure
    // the stream is closed and OperationError thrown: the no-server error
    // when the connection is down, else "<failure>: <reason>".
    void Connect(const std::function<int(pa_stream*)>& connect, const QString& failure);
    // Asks the server to pause the ready stream and waits, at most
    // `timeout`, for it to confirm. The connection keeps order, so by then
    // every packet the server sent before has reached the stream's
    // callbacks. False when it did not confirm or refused (or no stream is
    // ready).
    bool CorkAndSettle(std::chrono::milliseconds timeout);
    // Asks the server for the stream's timing now and waits, at most
    // `timeout`, for the answer; pa_stream_get_time then works from it.
    // False when no answer came (or no stream is ready).
    bool RefreshTiming(std::chrono::milliseconds timeout);
    // Ends the stream; no callback of it runs afterwards. Harmless when none
    // is open.
    void Close();

    pa_stream* Get() const { return m_stream.get(); }
    bool IsOpen() const { return m_stream != nullptr; }
    // The stream is connected and streaming.
    bool IsReady() const;
    // Counts the streams opened; the faults carry it.
    quint64 Run() const { return m_run; }

private:
    struct Deleter {
        void operator()(pa_stream* stream) const;
    };

    // Issues a stream operation with a success callback and waits for it.
    bool AwaitStreamOperation(pa_operation* (*issue)(pa_stream*, void (*)(pa_stream*, int, void*), void*),
                              std::chrono::milliseconds timeout);
    // Library thread.
    void StateChanged();

    PulseConnection& m_connection;
    QObject* m_owner;
    std::unique_ptr<pa_stream, Deleter> m_stream;
    FaultText m_faultText;
    quint64 m_run = 0;
    bool m_watching = false; // faults are reported once the stream was ready
};
