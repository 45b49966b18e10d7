// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/PlaybackObserver.h"
#include "mainwindow/RecordingObserver.h"
#include "tests/support/CallLog.h"
#include "tests/support/Fakes.h"

// A listener of the recording and the playback that writes each change it
// is told into the test's call log ("Published.RecordingStarted(...)"), so a
// test sees what was published, in order, between the component calls.
class PublishedChanges : public RecordingObserver, public PlaybackObserver {
public:
    // The log is held by reference and must outlive this listener. The fakes write to the same
    // log, so its order shows where each published change fell among the component calls.
    explicit PublishedChanges(CallLog& log) : m_log(log) {}

    // The changes told so far, without the "Published." prefix.
    QStringList Entries() const
    {
        // Picks the log's entries by the prefix, then cuts the prefix off by its length of ten
        // characters. For example, "Published.PlaybackStopped..." becomes "PlaybackStopped...".
        // The log itself keeps the full entries.
        QStringList out = m_log.With(kPrefix);
        // The reference lets each string in the local copy be shortened in place.
        for (QString& entry : out)
            entry.remove(0, kPrefix.size());
        return out;
    }

    // Each override writes one entry: the change's name, then its arguments in the order the
    // observer interface passes them. Formatting is left to fake::Entry.
    void RecordingFormat(const QString& description) override { Add("RecordingFormat", description); }
    void RecordingStarted(const QString& file) override { Add("RecordingStarted", file); }
    void RecordingPaused() override { Add("RecordingPaused"); }
    void RecordingResumed() override { Add("RecordingResumed"); }
    void RecordingStopped(const QString& file, bool listed) override { Add("RecordingStopped", file, listed); }
    // Causes as their names: Hand, Schedule, Sound, Limit, Split, Failure.
    void RecordingFileBegun(const QString& file, FileCause by) override { Add("RecordingFileBegun", file, Name(by)); }
    // The cause goes in as its name rather than its number, so expected entries can read "Split"
    // or "Failure".
    void RecordingFileDone(const QString& file, qint64 milliseconds, FileCause by) override
    {
        Add("RecordingFileDone", file, milliseconds, Name(by));
    }
    void RecordingFailed(const QString& message) override { Add("RecordingFailed", message); }
    void RecordingMarked(int number, qint64 frame) override { Add("RecordingMarked", number, frame); }
    void RecordingPosition(qint64 samples, qint64 milliseconds) override
    {
        Add("RecordingPosition", samples, milliseconds);
    }
    void RecordingFileSize(qint64 bytes) override { Add("RecordingFileSize", bytes); }
    void RecordingLevels(int left, int right) override { Add("RecordingLevels", left, right); }

    // The playback side follows the same pattern, so recording and playback changes interleave in
    // one log in the order they were told.
    void PlaybackOpening(const QString& file, qint64 bytes) override { Add("PlaybackOpening", file, bytes); }
    void CurrentEntry(int entry) override { Add("CurrentEntry", entry); }
    void PlaybackFormat(int channels, qint64 bitsPerSecond, int sampleRateHz) override
    {
        Add("PlaybackFormat", channels, bitsPerSecond, sampleRateHz);
    }
    void PlaybackLength(qint64 samples) override { Add("PlaybackLength", samples); }
    void PlaybackOpened(int entry, const QString& file, qint64 length) override
    {
        Add("PlaybackOpened", entry, file, length);
    }
    void PlaybackStarted(int entry, const QString& file, qint64 length) override
    {
        Add("PlaybackStarted", entry, file, length);
    }
    void PlaybackPaused(qint64 sample) override { Add("PlaybackPaused", sample); }
    void PlaybackResumed(qint64 sample) override { Add("PlaybackResumed", sample); }
    void PlaybackSeeked(qint64 sample) override { Add("PlaybackSeeked", sample); }
    void PlaybackStopped() override { Add("PlaybackStopped"); }
    void PlaybackPosition(qint64 sample, qint64 milliseconds) override
    {
        Add("PlaybackPosition", sample, milliseconds);
    }
    void PlayBarPosition(int position) override { Add("PlayBarPosition", position); }
    void VolumeChanged(int volume) override { Add("VolumeChanged", volume); }
    void MuteChanged(bool muted) override { Add("MuteChanged", muted); }

private:
    // Must stay equal to the source "Published" passed in Add, plus the dot, or Entries would
    // select nothing or cut the wrong characters.
    inline static const QString kPrefix = QStringLiteral("Published.");
    // Maps a cause to its name by position in the array, so the enumerators' order must match it:
    // a cause with value 2 gives "Sound".
    static QString Name(FileCause cause)
    {
        static const char* const names[] = {"Hand", "Schedule", "Sound", "Limit", "Split", "Failure"};
        return QString::fromLatin1(names[static_cast<int>(cause)]);
    }
    // Forwards the change's name and any number of arguments to fake::Entry under the source
    // "Published", so these entries read like the fakes' own call records.
    template <class... A>
    void Add(const char* change, const A&... arguments)
    {
        m_log.Add(fake::Entry(QStringLiteral("Published"), change, arguments...));
    }

    CallLog& m_log;
};
