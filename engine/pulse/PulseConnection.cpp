// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseConnection.h"

#include "engine/OperationError.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

namespace {

struct ProplistDeleter {
    void operator()(pa_proplist* list) const { pa_proplist_free(list); }
};

// Runs on the library's thread with the mainloop lock held. It only wakes the waiters, and each of
// them checks its own condition again.
void SignalFromContext(pa_context*, void* userdata)
{
    static_cast<PulseConnection*>(userdata)->Signal();
}

void SignalFromOperation(pa_operation*, void* userdata)
{
    static_cast<PulseConnection*>(userdata)->Signal();
}

} // namespace

// The state callback is cleared first, so the state changes that disconnecting causes no longer
// call into a connection that is being torn down.
void PulseConnection::ContextDeleter::operator()(pa_context* context) const
{
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

// Stopping joins the library's thread, so no callback is still running when the mainloop is freed.
void PulseConnection::MainloopDeleter::operator()(pa_threaded_mainloop* mainloop) const
{
    pa_threaded_mainloop_stop(mainloop);
    pa_threaded_mainloop_free(mainloop);
}

PulseConnection::PulseConnection(const QString& clientName)
    : m_clientName(clientName), m_mainloop(pa_threaded_mainloop_new())
{
    if (!m_mainloop || pa_threaded_mainloop_start(m_mainloop.get()) < 0)
        throw OperationError(QStringLiteral("The sound client could not start its thread."));
}

PulseConnection::~PulseConnection()
{
    // The thread must be gone before the context it serves.
    if (m_context) {
        // The context is released under the lock, so the library's thread cannot be inside one of
        // its callbacks at the same time.
        Lock lock(*this);
        m_context.reset();
    }
    m_mainloop.reset();
}

PulseConnection::Lock::Lock(const PulseConnection& connection) : m_mainloop(connection.m_mainloop.get())
{
    pa_threaded_mainloop_lock(m_mainloop);
}

PulseConnection::Lock::~Lock()
{
    pa_threaded_mainloop_unlock(m_mainloop);
}

QString PulseConnection::NoServerMessage(const QString& reason)
{
    return QStringLiteral("No sound server was found (PulseAudio/PipeWire): %1").arg(reason);
}

void PulseConnection::Signal()
{
    // Wakes every thread waiting on the mainloop and returns at once, without waiting for a woken
    // thread to accept the signal.
    pa_threaded_mainloop_signal(m_mainloop.get(), 0);
}

QString PulseConnection::LastError() const
{
    if (!m_context)
        return QStringLiteral("not connected");
    return QString::fromUtf8(pa_strerror(pa_context_errno(m_context.get())));
}

bool PulseConnection::IsReady() const
{
    return m_context && pa_context_get_state(m_context.get()) == PA_CONTEXT_READY;
}

void PulseConnection::DropContext()
{
    m_context.reset();
}

void PulseConnection::Ensure()
{
    if (IsReady())
        return;
    // A context that failed or was terminated cannot be reused; it is released before a new one is
    // made.
    DropContext();

    std::unique_ptr<pa_proplist, ProplistDeleter> props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_NAME, "Vorel MP3 Recorder");
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ID, "vorel-recorder");
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ICON_NAME, "audio-input-microphone");
    m_context.reset(pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_mainloop.get()),
                                                 m_clientName.toUtf8().constData(), props.get()));
    if (!m_context)
        throw OperationError(NoServerMessage(QStringLiteral("the sound client could not be set up")));
    pa_context_set_state_callback(m_context.get(), SignalFromContext, this);
    // The count goes up for each context made, even one that then fails to connect. A caller that
    // sees a new value has to set up its subscriptions again.
    ++m_generation;

    // A null server name connects to the default server.
    if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        const QString reason = LastError();
        DropContext();
        throw OperationError(NoServerMessage(reason));
    }
    // Waits until the context is ready or in a failed state. A false result means the timeout
    // passed first, which gives the "did not answer" reason below.
    const bool settled = WaitFor([this] {
        const pa_context_state_t state = pa_context_get_state(m_context.get());
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (IsReady())
        return;
    const QString reason = settled ? LastError() : QStringLiteral("the server did not answer");
    DropContext();
    throw OperationError(NoServerMessage(reason));
}

void PulseConnection::ThrowIfDown()
{
    if (!IsReady())
        throw OperationError(NoServerMessage(m_context ? LastError() : QStringLiteral("not connected")));
}

bool PulseConnection::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // When done() already holds, no timer is created at all.
    if (done())
        return true;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_mainloop.get());
    struct Deadline {
        PulseConnection* connection;
        bool passed = false;
    } deadline{this};
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, static_cast<pa_usec_t>(std::chrono::microseconds(timeout).count()));
    // A one-shot timer on the library's thread marks the deadline and wakes the waiter, so the
    // wait ends on time even when nothing else happens. The timer is freed before `deadline`
    // leaves scope.
    pa_time_event* event = api->time_new(
        api, &when,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
            auto* d = static_cast<Deadline*>(userdata);
            d->passed = true;
            d->connection->Signal();
        },
        &deadline);
    // Counts as broken only while a context exists; with no context, only done() or the deadline
    // end the wait.
    const auto broken = [this] { return m_context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context.get())); };
    while (!done() && !deadline.passed && !broken())
        pa_threaded_mainloop_wait(m_mainloop.get());
    api->time_free(event);
    return done();
}

void PulseConnection::Await(pa_operation* operation, const QString& what)
{
    // A null operation means it could not even be issued. A lost connection is reported first, as
    // the no-server error, and only otherwise the failed operation.
    if (!operation) {
        ThrowIfDown();
        throw OperationError(QStringLiteral("%1: %2").arg(what, LastError()));
    }
    pa_operation_set_state_callback(operation, SignalFromOperation, this);
    const bool finished = WaitFor([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    const pa_operation_state_t state = pa_operation_get_state(operation);
    // An operation still running after the timeout is cancelled, so its callback can no longer
    // write to userdata that lives on the caller's stack.
    if (state == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_set_state_callback(operation, nullptr, nullptr);
    pa_operation_unref(operation);
    ThrowIfDown();
    // A cancelled operation fails here as well as one that timed out: only PA_OPERATION_DONE
    // passes.
    if (!finished || state != PA_OPERATION_DONE)
        throw OperationError(QStringLiteral("%1: the sound server did not answer.").arg(what));
}

void PulseConnection::AwaitSuccess(const std::function<pa_operation*(SuccessCallback, void*)>& start,
                                   const QString& what)
{
    struct Outcome {
        PulseConnection* connection;
        // -1 means the callback never reported; only an explicit 0 from the server counts as a
        // refusal.
        int success = -1;
    } outcome{this};
    const SuccessCallback done = [](pa_context*, int success, void* userdata) {
        auto* o = static_cast<Outcome*>(userdata);
        o->success = success;
        o->connection->Signal();
    };
    Await(start(done, &outcome), what);
    if (outcome.success == 0)
        throw OperationError(QStringLiteral("%1: %2").arg(what, LastError()));
}
