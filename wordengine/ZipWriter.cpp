/*
 * Builds a zip archive in two buffers that grow side by side: one takes local headers and data,
 * the other the matching central directory records. addFile() compresses or stores new content and
 * addRaw() passes on content already compressed; both end in add(), which writes the two records.
 * finish() joins the buffers, adds the end record and hands the result over, so it comes after the
 * last entry.
 */
#include "ZipWriter.h"

#include <QDateTime>

#include <libdeflate.h>

#include <cstring>

namespace tb::word {

namespace {

// Plain zip keeps sizes and offsets in 32 bits, and this top value is reserved as the zip64
// marker, so reaching it already counts as too large.
constexpr uint64_t kMax32 = 0xFFFFFFFFu;

void put16(QByteArray &b, uint16_t v)
{
    const char c[2] = {char(v & 0xFF), char(v >> 8)};
    b.append(c, 2);
}

// Zip fields are little-endian. Shifting byte by byte gives that order on any host: 0x04034b50
// goes out as 50 4B 03 04.
void put32(QByteArray &b, uint32_t v)
{
    const char c[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    b.append(c, 4);
}

bool isAscii(const QByteArray &s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The zip version a reader must support, times ten: 10 for stored entries, 20 for deflate, which
// takes the default branch.
uint16_t versionNeeded(uint16_t method)
{
    switch (method) {
    case 0:
        return 10;
    case 12: // bzip2
        return 46;
    case 14: // lzma
    case 93: // zstd
    case 95: // xz
        return 63;
    default:
        return 20;
    }
}

// The fast compressor, made once a thread on first use and kept: a save
// then costs no allocation and no fresh memory for it.
libdeflate_compressor *fastCompressor()
{
    struct Kept {
        libdeflate_compressor *compressor = libdeflate_alloc_compressor(1);
        ~Kept()
        {
            if (compressor)
                libdeflate_free_compressor(compressor);
        }
    };
    // If allocation fails, the null is kept as well, so addFile() returns false for the rest of
    // that thread's life.
    thread_local Kept kept;
    return kept.compressor;
}

} // namespace

ZipWriter::ZipWriter()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // DOS dates count years from 1980; an earlier clock is held at that year, since a negative
    // difference would spoil the packed bits.
    m_date = uint16_t(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    // Seconds are halved to fit five bits: 13:45:31 becomes 26624 + 1440 + 15 = 28079, which reads
    // back as 13:45:30.
    m_time = uint16_t((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::reserve(qsizetype bytes)
{
    m_out.reserve(bytes);
}

bool ZipWriter::addFile(const QString &name, const char *data, qsizetype size)
{
    const uint32_t crc = libdeflate_crc32(0, data, size_t(size));
    libdeflate_compressor *compressor = fastCompressor();
    if (!compressor)
        return false;
    const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(size));
    // The scratch buffer only grows and is reused between entries; add() copies from it before the
    // next call overwrites it. Sizing it to the bound gives the compressor room for its worst
    // case.
    if (m_scratch.size() < qsizetype(bound))
        m_scratch.resize(qsizetype(bound));
    const size_t packed =
        size > 0 ? libdeflate_deflate_compress(compressor, data, size_t(size), m_scratch.data(), size_t(m_scratch.size()))
                 : 0;
    // Deflate must be strictly smaller to be used. Equal size, or empty content with packed at 0,
    // is stored as method 0.
    if (packed > 0 && qsizetype(packed) < size)
        return add(name, 8, crc, uint64_t(size), m_scratch.constData(), qsizetype(packed), m_time, m_date);
    return add(name, 0, crc, uint64_t(size), data, size, m_time, m_date);
}

bool ZipWriter::addRaw(const QString &name, uint16_t method, uint32_t crc, uint64_t size, const char *compressed,
                       qsizetype compressedSize, uint16_t dosTime, uint16_t dosDate)
{
    return add(name, method, crc, size, compressed, compressedSize, dosTime, dosDate);
}

bool ZipWriter::add(const QString &name, uint16_t method, uint32_t crc, uint64_t size, const char *data,
                    qsizetype dataSize, uint16_t dosTime, uint16_t dosDate)
{
    const QByteArray fileName = name.toUtf8();
    // Taken before anything is appended, because the central record must point at the start of the
    // local header.
    const uint64_t offset = uint64_t(m_out.size());
    // Every limit is tested before the first write, so a refused entry leaves both buffers and the
    // count as they were.
    if (size >= kMax32 || uint64_t(dataSize) >= kMax32 || offset >= kMax32 || fileName.size() > 0xFFFF ||
        m_count >= 0xFFFF)
        return false;
    const uint16_t flags = isAscii(fileName) ? 0 : 0x0800; // bit 11: the name is UTF-8
    const uint16_t needed = versionNeeded(method);

    put32(m_out, 0x04034b50);
    put16(m_out, needed);
    put16(m_out, flags);
    put16(m_out, method);
    put16(m_out, dosTime);
    put16(m_out, dosDate);
    put32(m_out, crc);
    put32(m_out, uint32_t(dataSize));
    put32(m_out, uint32_t(size));
    put16(m_out, uint16_t(fileName.size()));
    put16(m_out, 0);
    m_out.append(fileName);
    m_out.append(data, dataSize);

    put32(m_central, 0x02014b50);
    put16(m_central, 0x0300 | 20); // made by: Unix, 2.0
    put16(m_central, needed);
    put16(m_central, flags);
    put16(m_central, method);
    put16(m_central, dosTime);
    put16(m_central, dosDate);
    put32(m_central, crc);
    put32(m_central, uint32_t(dataSize));
    put32(m_central, uint32_t(size));
    put16(m_central, uint16_t(fileName.size()));
    put16(m_central, 0); // extra field
    put16(m_central, 0); // comment
    put16(m_central, 0); // disk
    put16(m_central, 0); // internal attributes
    // The upper half of the external attributes holds the Unix mode: a regular file with
    // permissions 0644.
    put32(m_central, 0100644u << 16);
    put32(m_central, uint32_t(offset));
    m_central.append(fileName);
    ++m_count;
    return true;
}

bool ZipWriter::finish(QByteArray &out)
{
    // The central directory starts where the entries end, so its offset is read before the append
    // moves that end.
    const uint64_t offset = uint64_t(m_out.size());
    if (offset >= kMax32 || uint64_t(m_central.size()) >= kMax32)
        return false;
    m_out.append(m_central);
    put32(m_out, 0x06054b50);
    put16(m_out, 0);
    put16(m_out, 0);
    put16(m_out, uint16_t(m_count));
    put16(m_out, uint16_t(m_count));
    put32(m_out, uint32_t(m_central.size()));
    put32(m_out, uint32_t(offset));
    put16(m_out, 0);
    out = std::move(m_out);
    m_out = QByteArray();
    return true;
}

} // namespace tb::word
