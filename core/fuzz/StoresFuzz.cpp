// Hostile bytes as a stored text file: read as every store reads it, written
// back, read again. A file read and written unchanged must read the same
// again and never be refused; a UTF-8 file with a mark in CR LF form comes
// back byte for byte; key lookups agree with a plain scan; property value
// lines settle after one write.
#include "KeyValueList.h"
#include "TextFile.h"
#include "VerdierEiendom.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

qsizetype plainIndexOf(const QStringList &lines, const QString &key)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
        if (eq == key.size() && QStringView(lines.at(i)).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool crLfOnly(const QByteArray &b)
{
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b.at(i) == '\r' && (i + 1 == b.size() || b.at(i + 1) != '\n'))
            return false;
        if (b.at(i) == '\n' && (i == 0 || b.at(i - 1) != '\r'))
            return false;
    }
    return b.endsWith("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "stores_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    tb::TextFile f;
    if (!f.loadRead(QStringLiteral("fuzz"), bytes))
        return 0;
    const QByteArray once = tb::TextFile::encode(f.lines, f.encoding);
    tb::TextFile again;
    require(again.loadRead(QStringLiteral("fuzz"), once));
    require(again.encoding == f.encoding);
    require(tb::TextFile::encode(again.lines, again.encoding) == once);
    if (again.lines != f.lines) {
        // Only NULs that would make the file look like UTF-16 are changed.
        require(f.encoding == tb::TextEncoding::Windows1252);
        QStringList withoutNul = f.lines;
        for (QString &l : withoutNul)
            l.replace(QChar(0), QLatin1Char(' '));
        require(again.lines == withoutNul);
    }
    if (f.encoding == tb::TextEncoding::Utf8Bom && crLfOnly(bytes))
        require(once == bytes);

    tb::KeyValueList kv(f.lines);
    for (qsizetype i = 0; i < std::min<qsizetype>(f.lines.size(), 16); ++i) {
        const QString key = tb::KeyValueList::nameOf(f.lines.at(i));
        for (const QString &k : {key, key.toUpper(), key.left(key.size() / 2), f.lines.at(i)})
            require(kv.indexOfName(k) == plainIndexOf(kv.lines(), k));
        kv.setValue(key + QStringLiteral("x"), QStringLiteral("1"));
        require(kv.value(key + QStringLiteral("x")) == QStringLiteral("1"));
    }

    for (qsizetype i = 0; i < std::min<qsizetype>(f.lines.size(), 16); ++i) {
        try {
            const tb::Verdier2020 v = tb::VerdierEiendom::fraLinje(f.lines.at(i));
            const QString line = tb::VerdierEiendom::tilLinje(v);
            require(tb::VerdierEiendom::tilLinje(tb::VerdierEiendom::fraLinje(line)) == line);
        } catch (const std::exception &) {}
    }
    return 0;
}
