// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseStream.h"

#include "engine/OperationError.h"
#include "engine/pulse/PulseConnection.h"
#include "engine/pulse/PulseEvents.h"
#include "engine/pulse/PulseFormat.h"

#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

// Clearing the three callbacks before disconnecting keeps the disconnect's own state change, and
// any read or write still queued, from reaching StateChanged or the owner's callbacks through a
// pointer that may be going away; the stream is then released.
void PulseStream::Deleter::operator()(pa_stream* stream) const
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseStream::PulseStream(PulseConnection& connection, QObject* owner) : m_connection(connection), m_owner(owner) {}

PulseStream::~PulseStream()
{
    // A closed stream needs no server call, so the lock is taken only when one is open.
    if (m_stream) {
        PulseConnection::Lock lock(m_connection);
        Close();
    }
}

void PulseStream::Open(const PcmFormat& format, const char* name, const char* role, const QString& failure,
                       FaultText faultText)
{
    // Closing first clears m_watching, so the replaced stream posts no fault of its own.
    Close();
    const pa_sample_spec spec = PulseFormat::SampleSpec(format);
    const pa_channel_map map = PulseFormat::ChannelMap(format);
    std::unique_ptr<pa_proplist, void (*)(pa_proplist*)> props(pa_proplist_new(), pa_proplist_free);
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, role);
    m_stream.reset(pa_stream_new_with_proplist(m_connection.Context(), name, &spec, &map, props.get()));
    if (!m_stream)
        throw OperationError(QStringLiteral("%1: %2").arg(failure, m_connection.LastError()));
    // These change only once the new stream exists: a failed Open throws with the run count
    // unchanged.
    m_faultText = std::move(faultText);
    // Faults posted by an earlier stream carry the older run number, so the owner can set them
    // apart from this one's.
    ++m_run;
    // The stream gets this object as its callback data; the Deleter clears this callback before
    // the object can outlive the stream.
    pa_stream_set_state_callback(
        m_stream.get(), [](pa_stream*, void* self) { static_cast<PulseStream*>(self)->StateChanged(); }, this);
}

void PulseStream::Connect(const std::function<int(pa_stream*)>& connect, const QString& failure)
{
    // Closing before the throw means a failed Connect always leaves IsOpen false.
    const auto fail = [&](const QString& reason) {
        Close();
        throw OperationError(QStringLiteral("%1: %2").arg(failure, reason));
    };
    if (connect(m_stream.get()) < 0)
        fail(m_connection.LastError());
    // StateChanged signals the connection on every change, which wakes this wait; settled is false
    // only when the wait ran out before the stream reached ready, failed or terminated.
    const bool settled = m_connection.WaitFor([this] {
        const pa_stream_state_t state = pa_stream_get_state(m_stream.get());
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (!IsReady()) {
        // A server that is gone is reported as such, not as a stream fault, and the stream is
        // closed first.
        if (!m_connection.IsReady()) {
            Close();
            m_connection.ThrowIfDown();
        }
        fail(settled ? m_connection.LastError() : QStringLiteral("the sound server did not answer"));
    }
    // Watching starts only once ready, so a failure while connecting is thrown here rather than
    // posted.
    m_watching = true;
}

bool PulseStream::CorkAndSettle(std::chrono::milliseconds timeout)
{
    return AwaitStreamOperation([](pa_stream* stream, pa_stream_success_cb_t done,
                                   void* userdata) { return pa_stream_cork(stream, 1, done, userdata); },
                                timeout);
}

bool PulseStream::RefreshTiming(std::chrono::milliseconds timeout)
{
    return AwaitStreamOperation([](pa_stream* stream, pa_stream_success_cb_t done,
                                   void* userdata) { return pa_stream_update_timing_info(stream, done, userdata); },
                                timeout);
}

bool PulseStream::AwaitStreamOperation(pa_operation* (*issue)(pa_stream*, pa_stream_success_cb_t, void*),
                                       std::chrono::milliseconds timeout)
{
    if (!IsReady())
        return false;
    // The confirmation lives in this call's frame and the callback writes into it.
    struct Confirmation {
        PulseConnection* connection;
        bool answered = false;
        bool succeeded = false;
    } confirmation{&m_connection};
    pa_operation* operation = issue(
        m_stream.get(),
        [](pa_stream*, int success, void* userdata) {
            auto* c = static_cast<Confirmation*>(userdata);
            c->answered = true;
            c->succeeded = success != 0;
            // Wakes the WaitFor below.
            c->connection->Signal();
        },
        &confirmation);
    if (!operation)
        return false;
    m_connection.WaitFor([&] { return confirmation.answered; }, timeout);
    // Without an answer the operation is cancelled, so its callback cannot write into this frame
    // after the call returns; succeeded then stays false.
    if (!confirmation.answered)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return confirmation.succeeded;
}

void PulseStream::Close()
{
    // Cleared before the reset, so a closed stream never posts a fault.
    m_watching = false;
    m_stream.reset();
}

bool PulseStream::IsReady() const
{
    return m_stream && pa_stream_get_state(m_stream.get()) == PA_STREAM_READY;
}

// Library thread, lock held.
void PulseStream::StateChanged()
{
    const pa_stream_state_t state = pa_stream_get_state(m_stream.get());
    // Signalled on every change, ready included, so Connect's wait can see it.
    m_connection.Signal();
    if (!m_watching || (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED))
        return;
    // Cleared first, so a failed stream that is then terminated posts only one fault.
    m_watching = false;
    PulseEvents::PostFault(m_owner, m_run, PulseEvents::kStreamLost,
                           m_faultText(m_connection.IsReady(), m_connection.LastError()));
}
