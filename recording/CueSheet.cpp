// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CueSheet.h"

#include "engine/MarkerLabel.h"
#include "engine/OperationError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringBuilder>

#include <algorithm>

namespace {

// A sheet numbers at most 99 tracks, and a track at most 99 indexes.
constexpr int kMaxNumber = 99;

QString TwoDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The sheet's type for an audio file: what readers expect to decode it.
QString FileType(const QString& audioFile)
{
    const QString suffix = QFileInfo(audioFile).suffix().toLower();
    if (suffix == u"mp3")
        return QStringLiteral("MP3");
    if (suffix == u"raw")
        return QStringLiteral("BINARY");
    // WAV, and, as players read it, any other file they decode themselves.
    return QStringLiteral("WAVE");
}

// Whether an existing file at `path` is a sheet naming `audioName`.
bool IsSheetOf(const QString& path, const QString& audioName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fileLine = ("FILE \"" + CueSheet::Quoted(audioName) + "\" ").toUtf8();
    // A sheet is a few kilobytes; anything much larger is not one.
    const QByteArray head = file.read(1 << 20);
    return head.contains("\n" + fileLine) || head.startsWith(fileLine);
}

} // namespace

CueSheet::CueSheet(QString audioFile, TrackTags tags, int rateHz, std::vector<qint64> markers)
    : m_audioFile(std::move(audioFile)),
      m_tags(std::move(tags)),
      m_rateHz(std::max(rateHz, 1)),
      m_markers(std::move(markers))
{
}

QString CueSheet::Quoted(const QString& text)
{
    QString safe = text;
    for (QChar& c : safe) {
        if (c == u'"')
            c = QChar(0x201D);
        else if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return safe;
}

QString CueSheet::Index(qint64 frame, int rateHz)
{
    const qint64 cdFrames = std::max<qint64>(frame, 0) * kFramesPerSecond / std::max(rateHz, 1);
    const qint64 seconds = cdFrames / kFramesPerSecond;
    return TwoDigits(seconds / 60) % u':' % TwoDigits(seconds % 60) % u':' % TwoDigits(cdFrames % kFramesPerSecond);
}

QString CueSheet::Text() const
{
    const QFileInfo audio(m_audioFile);
    const QString title = m_tags.title.isEmpty() ? audio.completeBaseName() : m_tags.title;
    QString text;
    const auto line = [&text](const QString& content) { text += content % u'\n'; };
    line(QStringLiteral("REM COMMENT \"Vorel MP3 Recorder\""));
    if (!m_tags.artist.isEmpty())
        line(u"PERFORMER \"" % Quoted(m_tags.artist) % u'"');
    line(u"TITLE \"" % Quoted(title) % u'"');
    line(u"FILE \"" % Quoted(audio.fileName()) % u"\" " % FileType(m_audioFile));
    const auto track = [&](int number, const QString& trackTitle) {
        line(u"  TRACK " % TwoDigits(number) % u" AUDIO");
        line(u"    TITLE \"" % Quoted(trackTitle) % u'"');
    };
    track(1, title);
    line(QStringLiteral("    INDEX 01 00:00:00"));
    // Past the 99 tracks a sheet may hold, markers go on as indexes of the
    // last track (players seek to them), and past its 99 indexes as remarks.
    int index = 1;
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        const int marker = static_cast<int>(i) + 1;
        const QString at = Index(m_markers[i], m_rateHz);
        if (marker + 1 <= kMaxNumber) {
            track(marker + 1, MarkerLabel(marker));
            line(u"    INDEX 01 " % at);
        } else if (++index <= kMaxNumber) {
            line(u"    INDEX " % TwoDigits(index) % u' ' % at);
        } else {
            line(QStringLiteral("    REM MARKER %1 ").arg(marker) % at);
        }
    }
    return text;
}

QString CueSheet::PathFor(const QString& audioFile)
{
    const QFileInfo audio(audioFile);
    const QString name = audio.fileName();
    const QString candidates[] = {audio.path() + QLatin1Char('/') + audio.completeBaseName() + QStringLiteral(".cue"),
                                  audioFile + QStringLiteral(".cue")};
    for (const QString& candidate : candidates) {
        if (!QFileInfo::exists(candidate) || (QFileInfo(candidate).isFile() && IsSheetOf(candidate, name)))
            return candidate;
    }
    return {};
}

void CueSheet::Write(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(QStringLiteral("Cannot write the markers to %1: %2").arg(path, file.errorString()));
}
