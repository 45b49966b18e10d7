// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the end-to-end tests share: dialogs a test scripts, running a tool,
// and a real mouse click on a skin object.

#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace e2e {

// The open dialog answers with the files a test lays out; every message is
// kept, since one the test did not expect is a failure worth seeing.
class ScriptedDialogs : public IDialogs {
public:
    QStringList messages;
    QStringList openFileNames;
    void ShowInformation(const QString& text) override { messages << text; }
    bool AskYesNo(const QString&) override { return true; }
    QString GetSaveFileName(const QString&, const QString&) override { return {}; }
    QStringList GetOpenFileNames(const QString&, const QString&) override { return openFileNames; }
    void OpenUrl(const QString&) override {}
    void OpenFolder(const QString&) override {}
};

// The real program on a settings file, shown, once its start-up (which
// runs from the event loop) is done; listFile as RecorderProgram takes it.
inline std::unique_ptr<RecorderProgram> StartProgram(const QString& settingsFile, IDialogs* dialogs,
                                                     const QString& listFile = {})
{
    auto program = std::make_unique<RecorderProgram>(settingsFile, QStringLiteral(VOREL_SKIN_FILE), dialogs, listFile);
    program->Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
    program->Show();
    QTest::qWait(300);
    return program;
}

// Runs a tool to its end (at most a minute); returns what it wrote to
// stderr, and its stdout through `out`.
inline QString RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (out)
        *out = process.readAllStandardOutput();
    return QString::fromUtf8(process.readAllStandardError());
}

// A file as ffmpeg (an independent reader) decodes it: interleaved float
// at 44.1 kHz in `channels`; rawInput goes before -i for a headerless file.
inline std::vector<float> DecodeWithFfmpeg(const QString& file, int channels, const QStringList& rawInput = {})
{
    QByteArray pcm;
    RunTool("ffmpeg",
            rawInput
                + QStringList{"-v", "error", "-i", file, "-ac", QString::number(channels), "-ar", "44100", "-f",
                              "f32le", "-"},
            &pcm);
    std::vector<float> samples(static_cast<std::size_t>(pcm.size()) / sizeof(float));
    std::memcpy(samples.data(), pcm.constData(), samples.size() * sizeof(float));
    return samples;
}

// A stereo 44.1 kHz WAV file of `seconds`: a 1 kHz tone at half scale
// during each span (from, to in seconds), silence elsewhere.
inline void WriteToneBursts(const QString& path, const std::vector<std::pair<double, double>>& spans, double seconds)
{
    QStringList during;
    for (const auto& [from, to] : spans)
        during << QStringLiteral("between(t,%1,%2)").arg(from).arg(to);
    RunTool("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i",
             QStringLiteral("aevalsrc='if(%1,0.5*sin(2*PI*1000*t),0)':s=44100:d=%2").arg(during.join('+')).arg(seconds),
             "-ac", "2", path});
}

// Where the sound in 44.1 kHz mono samples starts and stops, in seconds;
// {-1, -1} when there is none.
inline std::pair<double, double> SoundSpan(const std::vector<float>& samples)
{
    const auto loud = [](float x) { return std::abs(x) > 0.05f; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    if (first == samples.end())
        return {-1, -1};
    return {(first - samples.begin()) / 44100.0, (samples.rend() - last) / 44100.0};
}

// A real mouse click on a skin object of a skinned window.
inline void Click(RecorderProgram& program, QWidget& window, const char* name)
{
    const SkinObjectRef object = program.Main().OwnComponents().Skin1->WindowObject(&window)->FindChild(name);
    ASSERT_TRUE(object) << name;
    const SkinRect r = QueryView<SkinControlView>(object)->GetBounds();
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QWidget* target = window.childAt(centre) ? window.childAt(centre) : &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, centre));
}

} // namespace e2e
