#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tb::word {

// Writes a zip archive into memory in one pass: local header, data, and at
// the end the central directory. New content is deflated at a fast level;
// content taken from another archive goes in as it lies there, compressed.
// No zip64: an archive that would need it fails.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Room for about this many bytes of output.
    void reserve(qsizetype bytes);
    // Deflates `data` (or stores it where deflating gains nothing).
    bool addFile(const QString &name, const char *data, qsizetype size);
    // Compressed data as another archive holds it, with its method, CRC,
    // uncompressed size and DOS time and date.
    bool addRaw(const QString &name, uint16_t method, uint32_t crc, uint64_t size, const char *compressed,
                qsizetype compressedSize, uint16_t dosTime, uint16_t dosDate);
    // The archive; false when it outgrew the plain zip format.
    bool finish(QByteArray &out);

private:
    bool add(const QString &name, uint16_t method, uint32_t crc, uint64_t size, const char *data, qsizetype dataSize,
             uint16_t dosTime, uint16_t dosDate);
    QByteArray m_out;
    QByteArray m_central;
    QByteArray m_scratch;
    int m_count = 0;
    uint16_t m_time = 0, m_date = 0; // now, for new content
};

} // namespace tb::word
