// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recording fakes of every component interface: each call is logged with its
// arguments in a shared CallLog, results are scripted through public members,
// any call can be made to fail (CallLog::failing), and events are raised on
// demand by emitting the interface's signals.

#include "engine/Dialogs.h"
#include "engine/INCTAmpBar2.h"
#include "engine/ISkin.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioFile2LameEnc.h"
#include "engine/TAudioInformation2.h"
#include "engine/TAudioPlayer2.h"
#include "engine/TAudioRecord2.h"
#include "engine/WindowControls.h"
#include "tests/support/CallLog.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace fake {

// These are declared before Entry, so its expansion finds them at the template's definition; an
// argument that converts to none of them fails to compile.
QString Arg(int v);
QString Arg(qint64 v);
QString Arg(bool v);
QString Arg(const QString& v);
QString Arg(const char* v);

// "Name.Op(a, b)" from an object name, an operation and its arguments.
template <class... A>
QString Entry(const QString& object, const char* op, const A&... args)
{
    // For example, Entry("AudioRecord1", "SetLine", 2) gives AudioRecord1.SetLine(2), and no
    // arguments give AudioRecord1.SetLine().
    QStringList parts{Arg(args)...};
    return object + QLatin1Char('.') + QLatin1String(op) + QLatin1Char('(') + parts.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

// Base of all fakes: logs a call, then throws if the test scripted a failure.
class Logged {
public:
    Logged(CallLog& log, QString name) : m_log(log), m_name(std::move(name)) {}
    template <class... A>
    void Call(const char* op, const A&... args) const
    {
        // The entry is added before Check runs, so a call scripted to fail still shows in the log.
        const QString entry = Entry(m_name, op, args...);
        m_log.Add(entry);
        m_log.Check(entry);
    }
    // Lets a fake create further fakes on the same log, as Skin does for its objects.
    CallLog& Log() const { return m_log; }

private:
    // Held by reference: the CallLog must outlive every fake built on it.
    CallLog& m_log;
    QString m_name;
};

class AudioRecord : public TAudioRecord2, public Logged {
public:
    AudioRecord(CallLog& log, QString name = QStringLiteral("AudioRecord1")) : Logged(log, std::move(name)) {}

    QStringList deviceNames;            // GetDeviceCount = size - 1
    std::vector<QStringList> lineNames; // per device
    std::vector<int> activeLines;       // per device, 1-based; 0 none
    std::map<int, int> lineVolumes;     // per 1-based line
    std::deque<AudioBlock> blocks;      // handed out by TakeBlock
    std::deque<AudioBlock> remaining;   // handed out by TakeRemainingBlock
    // Returned as is by GetErrorCode.
    int errorCode = 0;
    // Drives both conversions below and must stay nonzero for SamplesToDuration.
    int sampleRate = 44100;
    // -1 means no device is set; the per-device lookups then find nothing.
    int device = -1;
    // 0 means no line, since lines count from 1.
    int line = 0;

    void StartCapture() override { Call("StartCapture"); }
    void StopCapture() override { Call("StopCapture"); }
    void SetPcmFormat(int first, int second) override { Call("SetPcmFormat", first, second); }
    AudioBlock TakeBlock() override;
    AudioBlock TakeRemainingBlock() override;
    qint64 DurationToSamples(qint64 ms) override
    {
        Call("DurationToSamples", ms);
        // Integer arithmetic: 1500 ms at 44100 gives 66150 samples.
        return ms * sampleRate / 1000;
    }
    qint64 SamplesToDuration(qint64 s) override
    {
        Call("SamplesToDuration", s);
        // Truncates toward zero: 100 samples at 44100 give 2 ms, not 2.27.
        return s * 1000 / sampleRate;
    }
    void SetBlockSize(int samples) override { Call("SetBlockSize", samples); }
    int GetErrorCode() override
    {
        Call("GetErrorCode");
        return errorCode;
    }
    qint16 GetDeviceCount() override;
    QString GetDeviceName() override;
    void SetDevice(int index) override
    {
        Call("SetDevice", index);
        device = index;
    }
    qint16 GetLineCount() override;
    QString GetLineName() override;
    void SetLine(int index) override
    {
        Call("SetLine", index);
        line = index;
    }
    int GetLineVolume() override
    {
        Call("GetLineVolume");
        // count() is checked first because operator[] would insert an unset line; reading an unset
        // volume gives 0 and leaves the map unchanged.
        return lineVolumes.count(line) ? lineVolumes[line] : 0;
    }
    void SetLineVolume(int v) override
    {
        Call("SetLineVolume", v);
        // The volume is stored under the current line, so the SetLine that came before decides
        // which line changes.
        lineVolumes[line] = v;
    }
    bool IsLineSelected() override;
    void SelectLine(bool select) override;
};

class AudioFile : public TAudioFile2, public Logged {
public:
    AudioFile(CallLog& log, QString name) : Logged(log, std::move(name)) {}

    // Set by OpenForReading and CreateForWriting, and cleared by CloseFile.
    bool open = false;
    // Scripted results of CheckMp3Format and CheckOggFormat.
    bool mp3Ok = true;
    bool oggOk = true;
    qint64 length = 0;
    int sampleRate = 44100;
    int channels = 2;
    int bitrate = 128000;
    qint64 duration = 0;
    // Handed out in order by ReadBlock; written collects a copy of each block given to WriteBlock.
    std::deque<AudioBlock> readBlocks;
    std::vector<AudioBlock> written;
    // Runs once, just before the next creation: another program taking the
    // name between the session's look and its creation.
    std::function<void(const QString& path)> beforeCreate;
    // Leaves an empty file at each name it creates, as the real writer does.
    bool createsFiles = false;
    // With createsFiles: the bytes each written value adds to the file.
    int bytesPerValue = 0;
    // Set only by CreateForWriting and used by WriteBlock when appending; OpenForReading leaves it
    // unchanged.
    QString path;
    int frameGranule = 1;

    void OpenForReading(const QString& path, int mode, int flags) override;
    void CloseFile() override
    {
        Call("CloseFile");
        open = false;
    }
    void CreateForWriting(const QString& path, int mode) override;
    void WriteBlock(const AudioBlock& block) override;
    void AddMarker(qint64 frame) override { Call("AddMarker", frame); }
    AudioBlock ReadBlock(int samples) override;
    qint64 Seek(qint64 pos, int origin) override
    {
        Call("Seek", pos, origin);
        // Returns the requested position whatever the origin, and moves nothing.
        return pos;
    }
    bool CheckMp3Format(int rate, int kbps, int ch) override
    {
        Call("CheckMp3Format", rate, kbps, ch);
        return mp3Ok;
    }
    bool CheckOggFormat(int rate, int ch, int a, int b, int c) override
    {
        Call("CheckOggFormat", rate, ch, a, b, c);
        return oggOk;
    }
    void SetWavFormat(int rate, int ch, int bits) override { Call("SetWavFormat", rate, ch, bits); }
    void SetRawFormat(int enc, int rate, int ch, int bits) override { Call("SetRawFormat", enc, rate, ch, bits); }
    void SetRo3Zavoder(const TAudioFile2LameEnc&) override { Call("SetRo3Zavoder"); }
    void SetOggFormat(int rate, int ch, int a, int b, int c, int q) override
    {
        Call("SetOggFormat", rate, ch, a, b, c, q);
    }
    void SetWmaProfile(int profile) override { Call("SetWmaProfile", profile); }
    qint64 GetLength() override
    {
        Call("GetLength");
        return length;
    }
    int GetSampleRate() override
    {
        Call("GetSampleRate");
        return sampleRate;
    }
    bool IsOpen() override
    {
        Call("IsOpen");
        return open;
    }
    int GetChannels() override
    {
        Call("GetChannels");
        return channels;
    }
    int GetBitrate() override
    {
        Call("GetBitrate");
        return bitrate;
    }
    qint64 GetDuration() override
    {
        Call("GetDuration");
        return duration;
    }
    // The second PCM value reads channels and the first reads sampleRate, so tests script both
    // through those two fields.
    int GetPcmFormatSecond() override
    {
        Call("GetPcmFormatSecond");
        return channels;
    }
    int GetPcmFormatFirst() override
    {
        Call("GetPcmFormatFirst");
        return sampleRate;
    }
    // Not logged, unlike the other getters, so it leaves no entry and cannot be scripted to fail.
    int GetFrameGranule() override { return frameGranule; }
    void SetStartupOption(bool enabled) override { Call("SetStartupOption", enabled); }
};

class LameEnc : public TAudioFile2LameEnc, public Logged {
public:
    explicit LameEnc(CallLog& log) : Logged(log, QStringLiteral("AudioFile2LameEnc")) {}
    // rate, channels, bitrate and quality are what the getters report until a setter changes them.
    int rate = 44100, channels = 2, bitrate = 128, quality = 5, vbrBitrate = 128, vbrQuality = 5;
    bool vbr = false;

    // Either VBR setter turns VBR on and SetBitrate turns it off, so the last of these calls
    // decides IsVbr.
    void SetVbrBitrate(int v) override
    {
        Call("SetVbrBitrate", v);
        vbrBitrate = v;
        vbr = true;
    }
    void SetVbrQuality(int v) override
    {
        Call("SetVbrQuality", v);
        vbrQuality = v;
        vbr = true;
    }
    void SetQuality(int v) override
    {
        Call("SetQuality", v);
        quality = v;
    }
    // The getters are const and unlogged; only the setters record calls.
    int GetSampleRate() const override { return rate; }
    void SetSampleRate(int v) override
    {
        Call("SetSampleRate", v);
        rate = v;
    }
    int GetChannels() const override { return channels; }
    void SetChannels(int v) override
    {
        Call("SetChannels", v);
        channels = v;
    }
    int GetBitrate() const override { return bitrate; }
    void SetBitrate(int v) override
    {
        Call("SetBitrate", v);
        bitrate = v;
        vbr = false;
    }
    int GetQuality() const override { return quality; }
    bool IsVbr() const override { return vbr; }
    int GetVbrBitrate() const override { return vbrBitrate; }
    int GetVbrQuality() const override { return vbrQuality; }
};

class AudioPlayer : public TAudioPlayer2, public Logged {
public:
    explicit AudioPlayer(CallLog& log) : Logged(log, QStringLiteral("AudioPlayer21")) {}
    int volume = 40000;
    bool mute = false;
    // Scripted count that PlayedSamples returns; queued keeps a copy of each block given to
    // QueueBlock.
    qint64 played = 0; // PlayedSamples
    std::vector<AudioBlock> queued;

    void StartPlayback() override { Call("StartPlayback"); }
    void StopPlayback() override { Call("StopPlayback"); }
    void QueueBlock(const AudioBlock& block) override
    {
        Call("QueueBlock", static_cast<int>(block.size()));
        queued.push_back(block);
    }
    void SetPcmFormat(int first, int second) override { Call("SetPcmFormat", first, second); }
    qint64 PlayedSamples() override
    {
        Call("PlayedSamples");
        return played;
    }
    qint64 SamplesToDuration(qint64 s) override
    {
        Call("SamplesToDuration", s);
        // Fixed at 44100 Hz, unlike AudioRecord's field: 88200 samples give 2000 ms.
        return s * 1000 / 44100;
    }
    int GetVolume() override
    {
        Call("GetVolume");
        return volume;
    }
    void SetVolume(int v) override
    {
        Call("SetVolume", v);
        volume = v;
    }
    bool GetMute() override
    {
        Call("GetMute");
        return mute;
    }
    void SetMute(bool m) override
    {
        Call("SetMute", m);
        mute = m;
    }
};

class AudioInformation : public TAudioInformation2, public Logged {
public:
    explicit AudioInformation(CallLog& log) : Logged(log, QStringLiteral("AudioInformation21")) {}
    // Keeps the last text per property; WriteTags logs the path but leaves staged as it is.
    std::map<QString, QString> staged;
    void SetInfo(const QString& property, const QString& text) override
    {
        Call("SetInfo", property, text);
        staged[property] = text;
    }
    void WriteTags(const QString& path) override { Call("WriteTags", path); }
};

class AmpBar : public INCTAmpBar2, public Logged {
public:
    AmpBar(CallLog& log, QString name) : Logged(log, std::move(name)) {}
    int value = 0;
    bool visible = true;
    void SetValue(int v) override
    {
        Call("SetValue", v);
        value = v;
    }
    // Reading the value is not logged, so polling the bar adds nothing to the log.
    int Value() const override { return value; }
    void SetVisible(bool v) override
    {
        Call("SetVisible", v);
        visible = v;
    }
    bool IsVisible() const override { return visible; }
    // Stays lit until SetClipLit(false) is called.
    bool clipLit = false;
    void SetClipLit(bool lit) override
    {
        Call("SetClipLit", lit);
        clipLit = lit;
    }
    bool ClipLit() const override { return clipLit; }
};

// A skin object with every view; `kind` decides which views QueryView finds.
class SkinObject : public ISkinObject,
                   public SkinControlView,
                   public SkinTextView,
                   public SkinSliderView,
                   public SkinButtonView,
                   public SkinStatusView,
                   public Logged {
public:
    // The Logged base is built before the members, so it copies name before m_name moves from it;
    // entries then read like mp3recorder.SetVisible(true).
    SkinObject(CallLog& log, QString name) : Logged(log, name), m_name(std::move(name)) {}
    QString Name() const override { return m_name; }
    SkinObjectRef FindChild(const QString& name) const override;
    SkinRect GetBounds() const override { return bounds; }
    void SetBounds(const SkinRect& r) override
    {
        // Logged as four ints in left, top, right, bottom order.
        Call("SetBounds", r.left, r.top, r.right, r.bottom);
        bounds = r;
    }
    void SetVisible(bool v) override
    {
        Call("SetVisible", v);
        visible = v;
    }
    bool IsVisible() const override { return visible; }
    void Redraw() override { Call("Redraw"); }
    QString GetText() const override { return text; }
    void SetText(const QString& t) override
    {
        Call("SetText", t);
        text = t;
    }
    int GetPosition() const override { return position; }
    void SetPosition(int p) override
    {
        Call("SetPosition", p);
        position = p;
    }

    // Kept, not logged: what readers hear is checked by its result.
    void SetChecked(bool c) override { checked = c; }
    void SetStateDescription(const QString& d) override { stateDescription = d; }
    void SetStatusText(const QString& t) override { status = t; }

    SkinRect bounds;
    bool visible = true;
    QString text;
    int position = 0;
    // Empty until SetChecked is called, so a test can tell never-set apart from false.
    std::optional<bool> checked;
    QString stateDescription;
    QString status;
    // Keyed by name; FindChild looks only here, one level deep.
    std::map<QString, std::shared_ptr<SkinObject>> children;

private:
    QString m_name;
};

class Skin : public ISkin, public Logged {
public:
    explicit Skin(CallLog& log);
    // The window object every window gets; holds the named children.
    std::shared_ptr<SkinObject> window;
    // Adds a child object (all views) to the window object.
    std::shared_ptr<SkinObject> Add(const QString& name, SkinRect bounds = {});
    // Adds every object the main window definition holds.
    void AddMainWindowObjects();

    void LoadSkin(const QString& path) override { Call("LoadSkin", path); }
    void AttachWindow(QWidget*) override { Call("AttachWindow"); }
    void ApplyWindowDefinition(QWidget*, const QString& def) override { Call("ApplyWindowDefinition", def); }
    void DetachWindow(QWidget*) override { Call("DetachWindow"); }
    // Every widget gets the same window object, so all windows share one set of children.
    SkinObjectRef WindowObject(QWidget*) override
    {
        Call("WindowObject");
        return window;
    }

    // Raise events as the engine would for the named object.
    void Click(const QString& name);
    void MouseDown(const QString& name);
    void MouseUp(const QString& name);
    void MouseMove(const QString& name, int x, int y);
};

class Dialogs : public IDialogs, public Logged {
public:
    explicit Dialogs(CallLog& log) : Logged(log, QStringLiteral("Dialogs")) {}
    std::deque<bool> answers;  // AskYesNo, in order; default Yes
    QString saveFileName;      // GetSaveFileName result
    QStringList openFileNames; // GetOpenFileNames result
    QStringList messages;      // every ShowInformation text
    // Both file dialogs log only the filter, so the folder is checked through this field.
    QString openedIn;          // the folder the last file dialog opened in
    // Runs once while the next question or save dialog is open, as what the
    // user or the program does meanwhile in the nested event loop.
    std::function<void()> whileOpen;

    void ShowInformation(const QString& text) override
    {
        Call("ShowInformation", text);
        messages << text;
    }
    bool AskYesNo(const QString& text) override;
    QString GetSaveFileName(const QString& filter, const QString& folder) override
    {
        Call("GetSaveFileName", filter);
        openedIn = folder;
        // The save dialog runs whileOpen before returning, while GetOpenFileNames does not.
        RunWhileOpen();
        return saveFileName;
    }
    QStringList GetOpenFileNames(const QString& filter, const QString& folder) override
    {
        Call("GetOpenFileNames", filter);
        openedIn = folder;
        return openFileNames;
    }
    void OpenUrl(const QString& url) override { Call("OpenUrl", url); }
    void OpenFolder(const QString& folder) override { Call("OpenFolder", folder); }

private:
    void RunWhileOpen()
    {
        // std::exchange empties whileOpen before running it, so a hook that opens another dialog
        // does not run itself again.
        if (auto run = std::exchange(whileOpen, nullptr))
            run();
    }
};

class Combo : public ComboControl {
public:
    QStringList items;
    int index = -1;
    bool enabled = true;
    void Clear() override
    {
        items.clear();
        // Clearing also drops the selection, so a stale index never points past the items.
        index = -1;
    }
    void AddItem(const QString& text) override { items << text; }
    int Count() const override { return static_cast<int>(items.size()); }
    QString Item(int i) const override { return items.value(i); }
    int ItemIndex() const override { return index; }
    // An index outside the items selects nothing: with 3 items, 5 or -2 both give -1.
    void SetItemIndex(int i) override { index = (i >= 0 && i < Count()) ? i : -1; }
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
};

// Rows of texts with a selected flag each.
class ListView : public ListViewControl {
public:
    struct Row {
        QStringList texts;
        bool selected = false;
    };
    std::vector<Row> rows;

    int Count() const override { return static_cast<int>(rows.size()); }
    // New rows start unselected.
    void AddItem(const QStringList& texts) override { rows.push_back({texts, false}); }
    // An out-of-range row or column reads as an empty string.
    QString Text(int row, int column) const override { return Has(row) ? At(row).texts.value(column) : QString(); }
    bool Selected(int row) const override { return Has(row) && At(row).selected; }
    // An out-of-range row is ignored rather than added.
    void SetSelected(int row, bool selected) override
    {
        if (Has(row))
            rows[static_cast<std::size_t>(row)].selected = selected;
    }
    void Delete(int row) override
    {
        if (Has(row))
            rows.erase(rows.begin() + row);
    }
    void Clear() override { rows.clear(); }

    // Test helpers: a column of every row, and the selected rows' indexes.
    QStringList Column(int column) const;
    QList<int> SelectedRows() const;

private:
    // Every row access goes through this check first, so bad indexes read as empty or are ignored.
    bool Has(int row) const { return row >= 0 && row < Count(); }
    const Row& At(int row) const { return rows[static_cast<std::size_t>(row)]; }
};

class TrackBar : public TrackBarControl {
public:
    int position = 0;
    int Position() const override { return position; }
    void SetPosition(int p) override { position = p; }
};

class Check : public CheckControl {
public:
    bool checked = false;
    bool enabled = true;
    bool Checked() const override { return checked; }
    void SetChecked(bool c) override { checked = c; }
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
};

// Keeps its position within the range, as a spinner does.
class UpDown : public UpDownControl {
public:
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    bool enabled = true;
    void SetRange(int lo, int hi) override
    {
        minimum = lo;
        maximum = hi;
        // Narrowing the range pulls the position inside it: 80 within 0..50 becomes 50. std::clamp
        // needs lo not greater than hi.
        position = std::clamp(position, lo, hi);
    }
    int Position() const override { return position; }
    // Out-of-range positions are clamped, not refused: 120 within 0..100 becomes 100.
    void SetPosition(int p) override { position = std::clamp(p, minimum, maximum); }
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
};

class Enabled : public EnabledControl {
public:
    bool enabled = true;
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
};

class TextField : public TextControl {
public:
    QString text;
    QString Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
};

class DateTimePicker : public DateTimeControl {
public:
    // Starts at the moment of construction, so a test that needs a fixed date must set value.
    QDateTime value = QDateTime::currentDateTime();
    bool enabled = true;
    QDateTime DateTime() const override { return value; }
    void SetDateTime(const QDateTime& v) override { value = v; }
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
};

} // namespace fake
