// SPDX-License-Identifier: GPL-3.0-or-later
// The least a capture built like ours can cost: libpulse's own thread takes
// in every fragment of a stereo 44.1 kHz float stream (100 ms fragments, as
// PulseCaptureStream asks) and posts one event per delivery to a Qt event
// loop on the main thread, which does nothing with it. No samples are kept,
// measured or encoded. PulseCaptureBench runs it beside the component and
// parecord, so the part of the component's cost that its threading alone
// sets can be told from the part its own work adds.
//
//   CaptureFloor SECONDS    capture for that long, then print the events seen
#include "bench/BenchUsage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* kUsage = "Usage: CaptureFloor SECONDS\n"
                               "Captures the default source (stereo 44.1 kHz float, 100 ms fragments) on libpulse's\n"
                               "thread and posts one Qt event per delivery to an idle main thread: the threading\n"
                               "of PulseAudioRecord2 without its work. Run by PulseCaptureBench.\n"
                               "  --help  show this text\n";

const QEvent::Type kDelivered = static_cast<QEvent::Type>(QEvent::registerEventType());

class Receiver : public QObject {
public:
    long long events = 0;

    bool event(QEvent* event) override
    {
        if (event->type() != kDelivered)
            return QObject::event(event);
        ++events;
        return true;
    }
};

struct MainloopDeleter {
    void operator()(pa_threaded_mainloop* mainloop) const
    {
        pa_threaded_mainloop_stop(mainloop);
        pa_threaded_mainloop_free(mainloop);
    }
};

// Lock held, library thread.
void TakeIn(pa_stream* stream, std::size_t, void* receiver)
{
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            break;
        pa_stream_drop(stream);
    }
    QCoreApplication::postEvent(static_cast<Receiver*>(receiver), std::make_unique<QEvent>(kDelivered).release());
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = AnswerUsage(argc, argv, kUsage))
        return *status;
    const auto seconds = PositiveArgument(argc, argv, 1, 0);
    if (argc != 2 || !seconds) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    Receiver receiver;
    const std::unique_ptr<pa_threaded_mainloop, MainloopDeleter> mainloop(pa_threaded_mainloop_new());
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(mainloop.get()), "CaptureFloor");
    pa_context_set_state_callback(
        context,
        [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
        mainloop.get());
    pa_threaded_mainloop_start(mainloop.get());
    pa_threaded_mainloop_lock(mainloop.get());
    pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr);
    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
        pa_threaded_mainloop_wait(mainloop.get());
    if (state != PA_CONTEXT_READY) {
        pa_threaded_mainloop_unlock(mainloop.get());
        std::fprintf(stderr, "CaptureFloor: no sound server (%s)\n", pa_strerror(pa_context_errno(context)));
        return 1;
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 44100, 2};
    pa_stream* stream = pa_stream_new(context, "CaptureFloor", &spec, nullptr);
    pa_stream_set_read_callback(stream, TakeIn, &receiver);
    pa_buffer_attr attr{};
    attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(100'000, &spec));
    pa_stream_connect_record(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY);
    pa_threaded_mainloop_unlock(mainloop.get());

    QTimer::singleShot(std::chrono::seconds(*seconds), &app, &QCoreApplication::quit);
    app.exec();

    pa_threaded_mainloop_lock(mainloop.get());
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_threaded_mainloop_unlock(mainloop.get());
    std::printf("%lld deliveries\n", receiver.events);
    return 0;
}
