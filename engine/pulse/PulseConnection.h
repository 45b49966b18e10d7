// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

// One client connection to the sound server (PulseAudio, or PipeWire's
// PulseAudio service) with the client library's own thread.
//
// Threading: the library runs every callback on its thread while holding the
// mainloop lock. The GUI thread holds a Lock around every call into the
// library and waits through WaitFor/Await, which release the lock while they
// sleep. Nothing here blocks longer than kTimeout.
//
// The server is contacted on the first Ensure, not on construction; after the
// server went away, the next Ensure connects anew.
class PulseConnection {
public:
    static constexpr std::chrono::milliseconds kTimeout{5000};

    explicit PulseConnection(const QString& clientName);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Holds the mainloop lock for its scope. Not recursive.
    class Lock {
    public:
        explicit Lock(const PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* m_mainloop;
    };

    // Lock held. Connects unless connected; throws OperationError with the
    // no-server message when the server cannot be reached.
    void Ensure();
    // Lock held. The connection is up.
    bool IsReady() const;
    // Lock held. Sleeps until done() holds, the connection breaks or the
    // timeout passes; returns done().
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = kTimeout);
    // Lock held. Waits for the operation to finish and releases it. Throws
    // OperationError "<what>: <reason>" when it could not run or finish.
    void Await(pa_operation* operation, const QString& what);
    // Lock held. For operations that report success: start(callback,
    // userdata) issues the operation; throws like Await, and also when the
    // server refused it.
    using SuccessCallback = void (*)(pa_context*, int success, void* userdata);
    void AwaitSuccess(const std::function<pa_operation*(SuccessCallback, void*)>& start, const QString& what);
    // Lock held. Throws the no-server error when the connection is down.
    void ThrowIfDown();

    // From the library's thread: wakes whoever sleeps in WaitFor.
    void Signal();
    // Lock held. The library's text for the last failure.
    QString LastError() const;

    pa_context* Context() const { return m_context.get(); }
    // Counts the contexts made so far; a new value means subscriptions and
    // other per-context state must be set up again.
    quint64 Generation() const { return m_generation; }

    // "No sound server was found (PulseAudio/PipeWire): <reason>"
    static QString NoServerMessage(const QString& reason);

private:
    struct ContextDeleter {
        void operator()(pa_context* context) const;
    };
    struct MainloopDeleter {
        void operator()(pa_threaded_mainloop* mainloop) const;
    };

    void DropContext();

    QString m_clientName;
    std::unique_ptr<pa_threaded_mainloop, MainloopDeleter> m_mainloop;
    std::unique_ptr<pa_context, ContextDeleter> m_context;
    quint64 m_generation = 0;
};
