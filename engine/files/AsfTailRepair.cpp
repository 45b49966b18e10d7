// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/AsfTailRepair.h"

#include "engine/files/FileErrors.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Guid = std::array<unsigned char, 16>;

// The GUIDs as they are stored (the first three fields little-endian).
constexpr Guid kHeaderObject{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFilePropertiesObject{0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                     0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kDataObject{0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// The header's own objects start right after these 30 bytes, which is why the scan in Repair
// begins its walk there.
constexpr qint64 kHeaderObjectBytes = 30; // GUID, size, object count, two reserved bytes
constexpr qint64 kObjectHeadBytes = 24;   // GUID and size
// Repair reads the header and these bytes in one piece, so the Data Object's size and packet count
// fields are already in its buffer.
constexpr qint64 kDataObjectBytes = 50;   // its head before the first packet
// A bound on the header size field, so that damaged bytes cannot make Repair allocate an enormous
// buffer.
constexpr qint64 kMaxHeaderBytes = 1 << 20;

// Offsets in the File Properties Object.
constexpr qint64 kFileSizeAt = 40;
constexpr qint64 kPacketCountAt = 56;
constexpr qint64 kPlayDurationAt = 64;
constexpr qint64 kSendDurationAt = 72;
constexpr qint64 kPrerollAt = 80; // milliseconds
constexpr qint64 kPacketSizeAt = 92;
// The packet size field ends at byte 96, so an object at least this long holds every field that is
// read or written.
constexpr qint64 kFilePropertiesBytes = 104;
// Offsets in the Data Object.
constexpr qint64 kDataSizeAt = 16;
constexpr qint64 kDataPacketCountAt = 40;

// Reads `size` bytes, least significant first, by walking from the last byte down and shifting;
// {0x34, 0x12} with size 2 gives 0x1234.
quint64 Little(const unsigned char* bytes, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Owns one descriptor opened for reading and writing. Every failure throws through
// FileErrors::Fail with the path. The destructor closes the descriptor unless Close already did.
class File {
public:
    explicit File(const QString& path) : m_path(path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            Fail(FileErrors::ErrnoText(errno));
    }
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    [[noreturn]] void Fail(const QString& cause) const
    {
        FileErrors::Fail(QStringLiteral("Cannot finish"), m_path, cause);
    }

    qint64 Size() const
    {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0)
            Fail(FileErrors::ErrnoText(errno));
        return info.st_size;
    }
    // A short read fails like an error, so a header whose size field claims more bytes than the
    // file holds is refused.
    void Read(qint64 offset, void* data, qint64 size) const
    {
        if (::pread(m_fd, data, static_cast<size_t>(size), offset) != size)
            Fail(QStringLiteral("its ASF header cannot be read back"));
    }
    // Writes the low `size` bytes of value, least significant first; 0x0102 with size 8 becomes 02
    // 01 followed by six zero bytes.
    void WriteLittle(qint64 offset, quint64 value, int size)
    {
        unsigned char bytes[8];
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(value >> (8 * i));
        if (::pwrite(m_fd, bytes, static_cast<size_t>(size), offset) != size)
            Fail(FileErrors::ErrnoText(errno));
    }
    void Truncate(qint64 size)
    {
        if (::ftruncate(m_fd, size) != 0)
            Fail(FileErrors::ErrnoText(errno));
    }
    // The descriptor is cleared before closing, so the destructor never closes it a second time,
    // even when this throws. An interrupted close is not reported.
    void Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            Fail(FileErrors::ErrnoText(errno));
    }

private:
    QString m_path;
    int m_fd = -1;
};

// Compares 16 bytes, so the caller must have that many in hand.
bool Is(const unsigned char* bytes, const Guid& guid)
{
    return std::memcmp(bytes, guid.data(), guid.size()) == 0;
}

// The send time and duration (milliseconds) of a data packet, from its
// payload parsing information; false when the bytes do not parse.
bool PacketTimes(const unsigned char* packet, qint64 size, quint64* sendTime, quint64* duration)
{
    qint64 at = 0;
    // With the top bit set, the low four bits count the error correction bytes that follow the
    // flag byte; 0x82 skips 3 bytes.
    if (packet[0] & 0x80)
        at += 1 + (packet[0] & 0x0F); // error correction data
    if (at + 2 > size)
        return false;
    const unsigned char lengthTypes = packet[at];
    at += 2; // with the property flags
    // Each two-bit length type gives a field of 0, 1, 2 or 4 bytes (type 3 means 4). The three
    // types are read from bits 5-6, 1-2 and 3-4.
    const auto fieldBytes = [](int type) { return type == 3 ? 4 : type; };
    at += fieldBytes((lengthTypes >> 5) & 3) + fieldBytes((lengthTypes >> 1) & 3) + fieldBytes((lengthTypes >> 3) & 3);
    if (at + 6 > size)
        return false;
    *sendTime = Little(packet + at, 4);
    *duration = Little(packet + at + 4, 2);
    return true;
}

} // namespace

namespace AsfTailRepair {

// Opens the file, checks its header, cuts off any torn packet, then rewrites the sizes, counts and
// durations from what is left. frameDuration100ns is added to the audio's end.
void Repair(const QString& path, qint64 frameDuration100ns)
{
    File file(path);
    const QString unknown = QStringLiteral("its ASF header is not one this program wrote");
    const qint64 fileSize = file.Size();
    unsigned char head[kHeaderObjectBytes];
    if (fileSize < kHeaderObjectBytes)
        file.Fail(unknown);
    file.Read(0, head, kHeaderObjectBytes);
    const qint64 headerSize = static_cast<qint64>(Little(head + 16, 8));
    if (!Is(head, kHeaderObject) || headerSize < kHeaderObjectBytes || headerSize > kMaxHeaderBytes
        || headerSize + kDataObjectBytes > fileSize)
        file.Fail(unknown);

    QByteArray header(headerSize + kDataObjectBytes, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(header.data());
    file.Read(0, bytes, header.size());
    qint64 properties = -1;
    // The walk stops at the first object whose size is too small or runs past the header. When
    // there are several File Properties Objects, the last one found is used.
    for (qint64 at = kHeaderObjectBytes; at + kObjectHeadBytes <= headerSize;) {
        const qint64 size = static_cast<qint64>(Little(bytes + at + 16, 8));
        if (size < kObjectHeadBytes || size > headerSize - at)
            break;
        if (Is(bytes + at, kFilePropertiesObject) && size >= kFilePropertiesBytes)
            properties = at;
        at += size;
    }
    // The Data Object must follow the header directly.
    const qint64 data = headerSize;
    if (properties < 0 || !Is(bytes + data, kDataObject))
        file.Fail(unknown);
    const qint64 packetSize = static_cast<qint64>(Little(bytes + properties + kPacketSizeAt, 4));
    if (packetSize <= 0)
        file.Fail(unknown);

    // Whole packets only: a torn one at the end would be read as damage.
    const qint64 firstPacket = data + kDataObjectBytes;
    // With firstPacket 5050, packetSize 3200 and fileSize 12000, 2 packets are kept, keptSize is
    // 11450, and 550 bytes are cut.
    const qint64 packets = (fileSize - firstPacket) / packetSize;
    const qint64 keptSize = firstPacket + packets * packetSize;
    if (keptSize < fileSize)
        file.Truncate(keptSize);

    // The last packet's send time and duration bring it to the start of its
    // last payload; that payload's own length ends the audio.
    quint64 end100ns = 0;
    if (packets > 0) {
        // At most 64 bytes are read; the fields that PacketTimes parses end by byte 36 at the
        // latest.
        QByteArray last(std::min<qint64>(packetSize, 64), '\0');
        auto* lastBytes = reinterpret_cast<unsigned char*>(last.data());
        file.Read(keptSize - packetSize, lastBytes, last.size());
        quint64 sendTime = 0;
        quint64 duration = 0;
        if (!PacketTimes(lastBytes, last.size(), &sendTime, &duration))
            file.Fail(unknown);
        // Milliseconds become 100 ns units by multiplying by 10000; send time 5000 and duration 20
        // give 50,200,000 before the frame duration is added.
        end100ns = (sendTime + duration) * 10000 + static_cast<quint64>(frameDuration100ns);
    }
    const quint64 preroll100ns = Little(bytes + properties + kPrerollAt, 8) * 10000;

    file.WriteLittle(properties + kFileSizeAt, static_cast<quint64>(keptSize), 8);
    file.WriteLittle(properties + kPacketCountAt, static_cast<quint64>(packets), 8);
    // The play duration includes the preroll, while the send duration does not.
    file.WriteLittle(properties + kPlayDurationAt, end100ns + preroll100ns, 8);
    file.WriteLittle(properties + kSendDurationAt, end100ns, 8);
    // The data size counts the Data Object's head plus every kept packet.
    file.WriteLittle(data + kDataSizeAt, static_cast<quint64>(kDataObjectBytes + packets * packetSize), 8);
    file.WriteLittle(data + kDataPacketCountAt, static_cast<quint64>(packets), 8);
    // Closing explicitly lets a failing close throw, which the destructor would let pass silently.
    file.Close();
}

} // namespace AsfTailRepair
