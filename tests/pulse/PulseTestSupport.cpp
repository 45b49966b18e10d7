// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/pulse/PulseTestSupport.h"

#include "engine/OperationError.h"
#include "engine/TAudioRecord2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <numbers>
#include <vector>

// Hands PumpUntil a condition that never holds, so the loop always runs for the whole duration;
// the false it returns is ignored.
void PumpEvents(std::chrono::milliseconds duration)
{
    PumpUntil([] { return false; }, duration);
}

// The condition is tested before the clock, so one that already holds returns true without
// processing any events. Each pass gives Qt up to 10 ms of events and then sleeps 2 ms, so a
// timeout is overshot by up to about one pass.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Checked after done(), so a condition that becomes true on the last pass still counts as
        // success.
        if (clock.elapsed() >= timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

ErrorHook::ErrorHook(std::initializer_list<QObject*> watched) : m_watched(watched)
{
    // A filter on the application object sees events meant for every object, and the watched set
    // picks out the ones to handle; a QCoreApplication must exist before the hook is built.
    QCoreApplication::instance()->installEventFilter(this);
}

ErrorHook::~ErrorHook()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ErrorHook::eventFilter(QObject* receiver, QEvent* event)
{
    // Returning false lets Qt deliver events for unwatched objects as usual.
    if (!m_watched.contains(receiver))
        return false;
    try {
        // The event is delivered here, inside the try block, so an OperationError thrown by the
        // receiver's handler ends up in m_messages. Any other exception still propagates.
        receiver->event(event);
    } catch (const OperationError& error) {
        m_messages << error.message();
    }
    // True even when event() declined the event, so Qt never delivers a watched object's event a
    // second time.
    return true;
}

AudioBlock Tone(qint64 frames, int rate, int channels, double hz, double leftAmplitude, double rightAmplitude)
{
    AudioBlock samples(static_cast<std::size_t>(frames * channels));
    for (qint64 i = 0; i < frames; ++i) {
        // The phase comes from the absolute frame index rather than a running sum, so long tones
        // do not drift. At 440 Hz and 44100 Hz one cycle is about 100.2 frames.
        const double value = std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<float>(value * (c == 1 ? rightAmplitude : leftAmplitude));
    }
    return samples;
}

double MeasureFrequency(const AudioBlock& samples, int channels, int channel, int rate)
{
    qint64 loudFirst = -1;
    qint64 loudLast = -1;
    const qint64 frames = static_cast<qint64>(samples.size()) / channels;
    // When no frame exceeds 0.1, loudLast stays -1, the crossing loop below never runs, and the
    // result is 0.
    for (qint64 i = 0; i < frames; ++i) {
        if (std::fabs(samples[static_cast<std::size_t>(i * channels + channel)]) > 0.1f) {
            loudFirst = loudFirst < 0 ? i : loudFirst;
            loudLast = i;
        }
    }
    qint64 first = -1;
    qint64 last = -1;
    qint64 crossings = 0;
    // Starts at frame 1 or later, because each step reads the frame before it.
    for (qint64 i = std::max<qint64>(1, loudFirst); i <= loudLast; ++i) {
        const float before = samples[static_cast<std::size_t>((i - 1) * channels + channel)];
        const float now = samples[static_cast<std::size_t>(i * channels + channel)];
        if (before < 0.0f && now >= 0.0f) {
            // The first upward crossing only marks where counting starts; each later one completes
            // a cycle. For example, crossings at frames 100, 200 and 300 at 44100 Hz give 2 ×
            // 44100 / 200 = 441 Hz.
            if (first < 0)
                first = i;
            else
                ++crossings;
            last = i;
        }
    }
    if (crossings == 0)
        return 0.0;
    return static_cast<double>(crossings) * rate / static_cast<double>(last - first);
}

float Peak(const AudioBlock& samples, int channels, int channel)
{
    float peak = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += static_cast<std::size_t>(channels))
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

float SteadyPeak(const AudioBlock& samples, int channels, int channel)
{
    std::vector<float> magnitudes;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += static_cast<std::size_t>(channels))
        magnitudes.push_back(std::fabs(samples[i]));
    if (magnitudes.empty())
        return 0.0f;
    // Index size × 999 / 1000: 44100 magnitudes give index 44055, which leaves 44 larger ones.
    // With 1000 or fewer samples this is the last index, so the result is the maximum.
    const auto rank = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() * 999 / 1000);
    // nth_element only partly reorders the copy, in linear time on average; the caller's block is
    // untouched.
    std::nth_element(magnitudes.begin(), rank, magnitudes.end());
    return *rank;
}

std::pair<qint64, qint64> SoundSpan(const AudioBlock& samples, int channels, float threshold)
{
    qint64 first = -1;
    qint64 last = -1;
    const qint64 frames = static_cast<qint64>(samples.size()) / channels;
    for (qint64 i = 0; i < frames; ++i) {
        // Only channel 0 is examined, whatever the channel count.
        if (std::fabs(samples[static_cast<std::size_t>(i * channels)]) > threshold) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

qint64 LongestQuietRun(const AudioBlock& samples, int channels, qint64 first, qint64 last, float threshold)
{
    qint64 longest = 0;
    qint64 run = 0;
    for (qint64 i = first; i <= last; ++i) {
        // A loud frame resets the run. The longest run is updated on every step, so a quiet run
        // that reaches last still counts.
        run = std::fabs(samples[static_cast<std::size_t>(i * channels)]) < threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

QString Pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    // Waits up to 10 s. A failure is recorded but does not stop the test, and whatever stdout
    // holds is returned anyway.
    const bool finished = process.waitForFinished(10000);
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << "pactl " << arguments.join(' ').toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

Paplay::Paplay(const QString& sink, const AudioBlock& samples, int rate, int channels)
{
    // The file lives in m_dir and is deleted with the object, after m_process has been destroyed.
    const QString path = m_dir.filePath(QStringLiteral("tone.raw"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * sizeof(float)));
    file.close();
    m_process.start(QStringLiteral("paplay"),
                    {QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                     QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=%1").arg(channels),
                     QStringLiteral("--device=%1").arg(sink), path});
    // Waits only for paplay to start; playing goes on in the other process.
    EXPECT_TRUE(m_process.waitForStarted(5000));
}

Paplay::~Paplay()
{
    // Kills paplay only if it is still running, and waits so that no child process outlives the
    // QProcess.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool Paplay::Wait(std::chrono::milliseconds timeout)
{
    // Pumping events, rather than blocking, keeps the capture's signals flowing while paplay
    // plays. The exit code is only read once paplay has finished, so a timeout returns false.
    return PumpUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeout)
        && m_process.exitCode() == 0;
}

void ExpectGuiThread()
{
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread()) << "signal emitted off the GUI thread";
}

CaptureLog::CaptureLog(TAudioRecord2& capture)
{
    // Direct connections show the thread that emits; a queued one would hide it.
    connect(
        &capture, &TAudioRecord2::OnEndArrayRecord, this,
        [this, &capture](int) {
            ExpectGuiThread();
            blocks.push_back(capture.TakeBlock());
        },
        Qt::DirectConnection);
    connect(
        &capture, &TAudioRecord2::OnTimer, this,
        [this](qint64 samples, int left, int right) {
            ExpectGuiThread();
            ticks.push_back({samples, left, right, std::chrono::steady_clock::now()});
        },
        Qt::DirectConnection);
}

AudioBlock CaptureLog::Joined() const
{
    AudioBlock all;
    for (const AudioBlock& block : blocks)
        all.insert(all.end(), block.begin(), block.end());
    return all;
}

qint64 CaptureLog::FramesDelivered(int channels) const
{
    qint64 samples = 0;
    for (const AudioBlock& block : blocks)
        samples += static_cast<qint64>(block.size());
    // Integer division: 26460 samples at 2 channels give 13230 frames.
    return samples / channels;
}

ScopedServerAddress::ScopedServerAddress(const QString& address)
    : m_previous(qgetenv("PULSE_SERVER")), m_had(qEnvironmentVariableIsSet("PULSE_SERVER"))
{
    qputenv("PULSE_SERVER", address.toUtf8());
}

ScopedServerAddress::~ScopedServerAddress()
{
    // Restores the earlier value, or removes the variable if it had none.
    if (m_had)
        qputenv("PULSE_SERVER", m_previous);
    else
        qunsetenv("PULSE_SERVER");
}

PrivateServer::PrivateServer()
{
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(VOREL_PULSE_PRIVATE_SCRIPT), QStringLiteral("start"), m_dir.path()});
    // An empty address after a failed start makes Started() false, so tests can stop with
    // ASSERT_TRUE(server.Started()).
    if (script.waitForFinished(20000) && script.exitCode() == 0)
        m_address = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    else
        ADD_FAILURE() << "private server did not start: " << script.readAllStandardError().toStdString();
}

void PrivateServer::Kill()
{
    Signal(SIGKILL);
}

void PrivateServer::Freeze()
{
    Signal(SIGSTOP);
}

void PrivateServer::Signal(int signal)
{
    QFile pidFile(m_dir.filePath(QStringLiteral("pid")));
    // With no pid file, no signal is sent.
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toLongLong());
    // A pid of 0 or below, which is also what a pid file that fails to parse gives, is not passed
    // to kill().
    if (pid > 0)
        ::kill(pid, signal);
}

PrivateServer::~PrivateServer()
{
    // SIGCONT comes first, so that a server stopped by Freeze() can run again before the stop
    // script is called.
    Signal(SIGCONT);
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(VOREL_PULSE_PRIVATE_SCRIPT), QStringLiteral("stop"), m_dir.path()});
    script.waitForFinished(20000);
}

void MonitorKeeper::SetUp()
{
    for (const char* monitor : {"vsink.monitor", "vsink2.monitor"}) {
        auto keeper = std::make_unique<QProcess>();
        keeper->start(QStringLiteral("parecord"),
                      {QStringLiteral("--raw"), QStringLiteral("--latency-msec=10"),
                       QStringLiteral("--device=%1").arg(QLatin1String(monitor)), QStringLiteral("/dev/null")});
        // A failed start ends SetUp early, but the keepers already pushed are still killed in
        // TearDown.
        ASSERT_TRUE(keeper->waitForStarted(5000));
        m_keepers.push_back(std::move(keeper));
    }
    // Let the sinks settle at the low latency.
    PumpEvents(std::chrono::milliseconds(2500));
}

void MonitorKeeper::TearDown()
{
    for (auto& keeper : m_keepers) {
        keeper->kill();
        // Waiting for each keeper to exit ensures none is still running when the QProcess is
        // destroyed by clear().
        keeper->waitForFinished(5000);
    }
    m_keepers.clear();
}
