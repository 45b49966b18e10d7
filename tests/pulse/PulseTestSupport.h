// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the capture and playback tests: driving the event loop, the
// program's error hook, tones and their analysis, the pactl/paplay tools, and
// private sound servers of a test's own.

#include "engine/AudioBlock.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class TAudioRecord2;

// Fails the test unless called on the thread that runs the event loop.
void ExpectGuiThread();
// Runs the Qt event loop for the given time.
void PumpEvents(std::chrono::milliseconds duration);
// Runs the event loop until done() holds or the timeout passes; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Stands in for the program's QApplication::notify override: events for the
// watched objects are delivered inside a try block, and the OperationError
// messages they throw are collected here instead of reaching the loop.
class ErrorHook : public QObject {
public:
    explicit ErrorHook(std::initializer_list<QObject*> watched);
    ~ErrorHook() override;
    const QStringList& Messages() const { return m_messages; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::set<QObject*> m_watched;
    QStringList m_messages;
};

// Interleaved sine: amplitude per channel (left, right), frequency in Hz.
AudioBlock Tone(qint64 frames, int rate, int channels, double hz, double leftAmplitude, double rightAmplitude);
// Frequency of channel `channel` from its upward zero crossings, counted
// where the sound is louder than 0.1 (resampler ringing at the edges of a
// tone would add crossings).
double MeasureFrequency(const AudioBlock& samples, int channels, int channel, int rate);
// Peak |x| of one channel.
float Peak(const AudioBlock& samples, int channels, int channel);
// The level a tone plays at: |x| of one channel that only one sample in a
// thousand exceeds. The click a sound server's dropped cycle makes (a gap of
// a millisecond, which PipeWire's resampler turns into a spike some 9 % over
// the tone) does not move it; a changed volume does.
float SteadyPeak(const AudioBlock& samples, int channels, int channel);
// Indices of the first and last frame whose |x| exceeds threshold on channel 0; {-1,-1} when none.
std::pair<qint64, qint64> SoundSpan(const AudioBlock& samples, int channels, float threshold);
// Longest run of frames inside [first, last] with |x| below threshold on channel 0.
qint64 LongestQuietRun(const AudioBlock& samples, int channels, qint64 first, qint64 last, float threshold);

// pactl against the server in PULSE_SERVER; fails the test on error.
QString Pactl(const QStringList& arguments);
// Plays raw float32 audio into a sink with paplay, independently of our code
// and of this thread's event loop (it reads a file, not a pipe we feed).
class Paplay {
public:
    Paplay(const QString& sink, const AudioBlock& samples, int rate, int channels);
    ~Paplay();
    bool Wait(std::chrono::milliseconds timeout);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// Collects what a capture component delivers: every block (taken in the
// OnEndArrayRecord handler, as the program does) and every OnTimer.
class CaptureLog : public QObject {
public:
    struct Tick {
        qint64 samples;
        int left;
        int right;
        std::chrono::steady_clock::time_point at;
    };
    explicit CaptureLog(TAudioRecord2& capture);
    std::vector<AudioBlock> blocks;
    std::vector<Tick> ticks;
    AudioBlock Joined() const;
    qint64 FramesDelivered(int channels) const;
};

// Sets PULSE_SERVER for its lifetime.
class ScopedServerAddress {
public:
    explicit ScopedServerAddress(const QString& address);
    ~ScopedServerAddress();

private:
    QByteArray m_previous;
    bool m_had;
};

// A private PulseAudio server of the test's own (two null sinks), started
// with the project's script; Kill() ends it with SIGKILL as a crash would,
// Freeze() stops it (SIGSTOP) so that it accepts but never answers.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    const QString& Address() const { return m_address; }
    bool Started() const { return !m_address.isEmpty(); }
    void Kill();
    void Freeze();

private:
    void Signal(int signal);

    QTemporaryDir m_dir;
    QString m_address;
};

// An idle null sink runs with a 2 s latency, and a stream that starts
// recording its monitor then gets nothing for up to 2 s (parecord alike).
// Real devices do not do this; to measure our code rather than the test sink,
// each test program keeps a low-latency recorder on both monitors.
class MonitorKeeper : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::vector<std::unique_ptr<QProcess>> m_keepers;
};
