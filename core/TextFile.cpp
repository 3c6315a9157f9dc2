#include "TextFile.h"

#include "FileSystem.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tb {

namespace {

// Byte table for 0x80-0x9F; the rest of Windows-1252 equals Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kCp1252High[b - 0x80];
            // Undefined bytes map to the C1 control of the same value, as Windows does.
            out.append(u == 0xFFFD ? QChar(b) : QChar(u));
        } else {
            out.append(QChar(b));
        }
    }
    return out;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] == u && u != 0xFFFD) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        if (mapped == '?' && u >= 0x80 && u <= 0x9F)
            mapped = static_cast<char>(u); // C1 control round trip
        out.append(mapped);
    }
    return out;
}

QString TextFile::decode(const QByteArray &bytes, TextEncoding *encoding)
{
    TextEncoding enc = TextEncoding::Windows1252;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        enc = TextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        enc = TextEncoding::Utf16LE;
        QStringDecoder dec(QStringDecoder::Utf16LE);
        text = dec(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        enc = TextEncoding::Utf16BE;
        QStringDecoder dec(QStringDecoder::Utf16BE);
        text = dec(bytes.mid(2));
    } else {
        text = fromWindows1252(bytes);
    }
    if (encoding)
        *encoding = enc;
    return text;
}

QByteArray TextFile::encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE: {
        QStringEncoder enc(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(enc(text));
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder enc(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(enc(text));
    }
    case TextEncoding::Windows1252:
        break;
    }
    return toWindows1252(text);
}

QByteArray TextFile::encode(const QStringList &lines, TextEncoding encoding)
{
    QString text;
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    text.reserve(total);
    for (const QString &l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return encodeText(text, encoding);
}

QStringList TextFile::splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool TextFile::load(const QString &path)
{
    // The usual case first: the path names the file as spelled. A folder
    // does not open; "." and ".." segments go through the lookup below.
    const QString spelled = fs::normalize(path);
    if (!spelled.isEmpty() && !fs::hasDotSegment(spelled)) {
        QFile f(spelled);
        if (f.open(QIODevice::ReadOnly)) {
            lines = splitLines(decode(f.readAll(), &encoding));
            return true;
        }
    }
    const QString real = fs::resolve(path);
    if (!fs::isFile(real))
        return false;
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lines = splitLines(decode(f.readAll(), &encoding));
    return true;
}

bool TextFile::save(const QString &path) const
{
    return saveBytes(path, encode(lines, encoding));
}

QStringList TextFile::readLines(const QString &path)
{
    TextFile f;
    f.load(path);
    return f.lines;
}

bool TextFile::writeLines(const QString &path, const QStringList &lines, TextEncoding encoding)
{
    TextFile f;
    f.lines = lines;
    f.encoding = encoding;
    return f.save(path);
}

QString TextFile::readAll(const QString &path)
{
    return readLines(path).join(QLatin1String("\r\n"));
}

bool saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(fs::resolve(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace tb
