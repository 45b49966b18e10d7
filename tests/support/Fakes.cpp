// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Fakes.h"

#include "engine/OperationError.h"

#include <QFile>
#include <utility>

#include <sys/stat.h>

namespace fake {

// The Arg overloads format one logged argument each: numbers as digits, bools as true or false,
// and text in double quotes, which Entry then joins.
QString Arg(int v)
{
    return QString::number(v);
}
QString Arg(qint64 v)
{
    return QString::number(v);
}
QString Arg(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString Arg(const QString& v)
{
    return QLatin1Char('"') + v + QLatin1Char('"');
}
QString Arg(const char* v)
{
    return Arg(QString::fromUtf8(v));
}

AudioBlock AudioRecord::TakeBlock()
{
    // The call is logged and checked for a scripted failure before the queue is touched, so a
    // failing TakeBlock consumes no block.
    Call("TakeBlock");
    // An empty queue yields an empty, default-constructed block rather than an error.
    if (blocks.empty())
        return {};
    AudioBlock block = std::move(blocks.front());
    blocks.pop_front();
    return block;
}

AudioBlock AudioRecord::TakeRemainingBlock()
{
    Call("TakeRemainingBlock");
    if (remaining.empty())
        return {};
    AudioBlock block = std::move(remaining.front());
    remaining.pop_front();
    return block;
}

qint16 AudioRecord::GetDeviceCount()
{
    Call("GetDeviceCount");
    // deviceNames holds one entry more than the reported count: three names give 2, and an empty
    // list gives -1.
    return static_cast<qint16>(deviceNames.size() - 1);
}

QString AudioRecord::GetDeviceName()
{
    Call("GetDeviceName");
    // QStringList::value gives an empty string for an out-of-range index, including the initial
    // device of -1.
    return deviceNames.value(device);
}

qint16 AudioRecord::GetLineCount()
{
    Call("GetLineCount");
    // With no device set, or no line list for that device, the device has no lines.
    if (device < 0 || static_cast<std::size_t>(device) >= lineNames.size())
        return 0;
    return static_cast<qint16>(lineNames[static_cast<std::size_t>(device)].size());
}

QString AudioRecord::GetLineName()
{
    Call("GetLineName");
    if (device < 0 || static_cast<std::size_t>(device) >= lineNames.size())
        return {};
    return lineNames[static_cast<std::size_t>(device)].value(line - 1);
}

bool AudioRecord::IsLineSelected()
{
    Call("IsLineSelected");
    // The line counts as selected only when the device's entry equals the current line; an entry
    // of 0 matches no line, since lines start at 1.
    return device >= 0 && static_cast<std::size_t>(device) < activeLines.size()
        && activeLines[static_cast<std::size_t>(device)] == line;
}

void AudioRecord::SelectLine(bool select)
{
    Call("SelectLine", select);
    if (select && device >= 0) {
        if (activeLines.size() <= static_cast<std::size_t>(device))
            activeLines.resize(static_cast<std::size_t>(device) + 1, 0);
        activeLines[static_cast<std::size_t>(device)] = line;
    }
}

void AudioFile::OpenForReading(const QString& path, int mode, int flags)
{
    Call("OpenForReading", path, mode, flags);
    open = true;
}

// Like the real files, it never writes into a name that is taken; it
// creates nothing itself, so that tests may start twice in one second.
void AudioFile::CreateForWriting(const QString& path, int mode)
{
    // std::exchange clears beforeCreate before the hook runs, so it fires for one creation only,
    // even if it throws.
    if (auto take = std::exchange(beforeCreate, nullptr))
        take(path);
    Call("CreateForWriting", path, mode);
    // lstat does not follow symbolic links, so a link whose target is missing still counts as a
    // taken name.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        throw NameTakenError(path);
    // Without createsFiles the QFile is only constructed and never opened, so nothing appears on
    // disk.
    if (QFile created(path); createsFiles && !created.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("Cannot create %1: %2").arg(path, created.errorString()));
    open = true;
    // The path is kept for WriteBlock, which appends to this same file.
    this->path = path;
}

void AudioFile::WriteBlock(const AudioBlock& block)
{
    Call("WriteBlock", static_cast<int>(block.size()));
    written.push_back(block);
    // Each block appends size × bytesPerValue zero bytes: 1024 values at 2 bytes add 2048 bytes,
    // so the file's size follows what was written.
    if (QFile file(path); createsFiles && bytesPerValue > 0 && file.open(QIODevice::Append))
        file.write(QByteArray(static_cast<qsizetype>(block.size()) * bytesPerValue, '\0'));
}

AudioBlock AudioFile::ReadBlock(int samples)
{
    Call("ReadBlock", samples);
    if (readBlocks.empty())
        return {};
    AudioBlock block = std::move(readBlocks.front());
    readBlocks.pop_front();
    return block;
}

SkinObjectRef SkinObject::FindChild(const QString& name) const
{
    auto it = children.find(name);
    // An unknown name gives nullptr; only direct children are searched.
    return it == children.end() ? nullptr : it->second;
}

Skin::Skin(CallLog& log)
    : Logged(log, QStringLiteral("Skin1")), window(std::make_shared<SkinObject>(log, QStringLiteral("mp3recorder")))
{
}

std::shared_ptr<SkinObject> Skin::Add(const QString& name, SkinRect bounds)
{
    auto object = std::make_shared<SkinObject>(Log(), name);
    object->bounds = bounds;
    // Adding a name a second time replaces the earlier child.
    window->children[name] = object;
    return object;
}

void Skin::AddMainWindowObjects()
{
    for (const char* name : {"s_time", "play_bar", "s_left", "s_right", "showp", "s_size", "s_sizeson", "s_filename",
                             "s_mono", "pb1", "spb1", "spb2", "spb", "recorder", "pause", "stop", "play"})
        Add(QString::fromLatin1(name));
    // pb2 is the one default object given nonzero bounds.
    Add(QStringLiteral("pb2"), SkinRect{12, 150, 440, 156});
}

void Skin::Click(const QString& name)
{
    // Clicks come from every skinned window, so the object need not be one
    // of the main window's.
    SkinObjectRef source = window->FindChild(name);
    emit OnClick(this, source ? source : std::make_shared<SkinObject>(Log(), name));
}

void Skin::MouseDown(const QString& name)
{
    // Unlike Click, an unknown name passes a null object to the listeners.
    emit OnMouseDown(this, window->FindChild(name), Qt::LeftButton, 0, 0);
}

void Skin::MouseUp(const QString& name)
{
    emit OnMouseUp(this, window->FindChild(name), Qt::LeftButton, 0, 0);
}

void Skin::MouseMove(const QString& name, int x, int y)
{
    // An unknown name falls back to the window object itself, so moves over unnamed areas report
    // the window.
    emit OnMouseMove(this, window->FindChild(name) ? window->FindChild(name) : window, x, y);
}

QStringList ListView::Column(int column) const
{
    QStringList out;
    // A row shorter than the column adds an empty string, so the result keeps one entry per row.
    for (const Row& row : rows)
        out << row.texts.value(column);
    return out;
}

QList<int> ListView::SelectedRows() const
{
    QList<int> out;
    for (int i = 0; i < Count(); ++i)
        if (Selected(i))
            out << i;
    return out;
}

bool Dialogs::AskYesNo(const QString& text)
{
    Call("AskYesNo", text);
    RunWhileOpen();
    // whileOpen runs before the queue is read, so it may still push answers for this question;
    // with no answers scripted, the answer is yes.
    if (answers.empty())
        return true;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace fake
