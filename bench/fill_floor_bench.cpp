// The fill beside its own I/O floor. For templates of 30, 300 and 3,000
// bookmarks the fill (open, every bookmark set with a comment, 50 form
// fields, every comment deleted, save) and the floor of the same file run
// alternately in one process; prints both medians and their ratio. The floor
// is what no fill can leave out: read the zip, inflate word/document.xml,
// parse it, serialise it, deflate it at level 1, write the zip to a temporary
// file, fsync and rename (the other entries are copied as they lie).
// The first fill of the process and the first floor after it are printed on
// their own.
//
//   fill_floor_bench [--runs N] [--bookmarks N] [--only fill|floor]
//
// --only runs one side twice for each size, the second time in measuredRun,
// for callgrind --collect-atstart=no --toggle-collect=measuredRun*.
#include "bench_template.h"

#include "ZipWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <libdeflate.h>
#include <pugixml.hpp>
#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct StringWriter : pugi::xml_writer {
    std::string &out;
    explicit StringWriter(std::string &o)
        : out(o)
    {}
    void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), size); }
};

bool writeDurably(const QString &target, const QByteArray &bytes)
{
    const QByteArray tmp = QFile::encodeName(target + QStringLiteral(".tmp"));
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(tmp.constData(), QFile::encodeName(target).constData()) == 0;
}

// The floor of one fill of `path`; returns the milliseconds taken.
double floorOnce(const QString &path, const QString &out)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!za) {
        if (src)
            zip_source_free(src);
        return -1;
    }
    tb::word::ZipWriter zw;
    zw.reserve(bytes.size() + (1 << 16));
    QByteArray raw;
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), ZIP_FL_COMPRESSED);
        raw.resize(qsizetype(st.comp_size));
        ok = zf && zip_fread(zf, raw.data(), st.comp_size) == zip_int64_t(st.comp_size);
        if (zf)
            zip_fclose(zf);
        const QString name = QString::fromUtf8(st.name);
        if (!ok)
            break;
        if (std::strcmp(st.name, "word/document.xml") != 0) {
            ok = zw.addRaw(name, st.comp_method, st.crc, st.size, raw.constData(), raw.size(), 0, (1 << 5) | 1);
            continue;
        }
        QByteArray text(qsizetype(st.size), Qt::Uninitialized);
        libdeflate_decompressor *d = libdeflate_alloc_decompressor();
        ok = libdeflate_deflate_decompress(d, raw.constData(), size_t(raw.size()), text.data(), size_t(text.size()),
                                           nullptr) == LIBDEFLATE_SUCCESS;
        libdeflate_free_decompressor(d);
        pugi::xml_document doc;
        ok = ok && doc.load_buffer_inplace(text.data(), size_t(text.size()),
                                           pugi::parse_default | pugi::parse_ws_pcdata_single);
        std::string xml("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
        xml.reserve(size_t(st.size + st.size / 8 + 4096));
        StringWriter w(xml);
        doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        ok = ok && zw.addFile(name, xml.data(), qsizetype(xml.size())); // deflates at level 1
    }
    zip_discard(za);
    QByteArray zip;
    ok = ok && zw.finish(zip) && writeDurably(out, zip);
    return ok ? double(t.nsecsElapsed()) / 1e6 : -1;
}

// One warm run of one side.
[[gnu::noinline]] double measuredRun(bool fill, const QString &path, const QString &out, int bookmarks)
{
    return fill ? fillTemplate(path, out, bookmarks) : floorOnce(path, out);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 15;
    std::vector<int> sizes{30, 300, 3000};
    QString only;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--bookmarks"))
            sizes = {std::max(1, args[++i].toInt())};
        else if (args[i] == QLatin1String("--only"))
            only = args[++i];
    }
    QTemporaryDir dir;
    const QString filled = dir.filePath(QStringLiteral("Fylt.docx"));
    const QString floorOut = dir.filePath(QStringLiteral("Gulv.docx"));
    bool first = true;
    for (const int bookmarks : sizes) {
        const QString path = dir.filePath(QStringLiteral("Mal%1.docx").arg(bookmarks));
        const QByteArray bytes = makeTemplate(bookmarks, true);
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 1;
        }
        if (!only.isEmpty()) {
            const bool fill = only == QLatin1String("fill");
            const QString out = fill ? filled : floorOut;
            const double cold = fill ? fillTemplate(path, out, bookmarks) : floorOnce(path, out);
            const double warm = measuredRun(fill, path, out, bookmarks);
            std::printf("%d bookmarks: %s %.2f ms, then %.2f ms\n", bookmarks, fill ? "fill" : "floor", cold, warm);
            continue;
        }
        if (first) { // what the first call of each side costs beyond its warm runs
            const double fill = fillTemplate(path, filled, bookmarks);
            std::printf("first fill in this process (%d bookmarks): %.2f ms; first floor %.2f ms\n", bookmarks, fill,
                        floorOnce(path, floorOut));
            first = false;
        }
        std::vector<double> fills, floors;
        for (int r = 0; r < runs; ++r) {
            fills.push_back(fillTemplate(path, filled, bookmarks));
            floors.push_back(floorOnce(path, floorOut));
        }
        const double a = median(fills), b = median(floors);
        std::printf("%5d bookmarks (%lld bytes): fill median %.2f ms, floor median %.2f ms, ratio %.2f\n", bookmarks,
                    static_cast<long long>(bytes.size()), a, b, a / b);
    }
    return 0;
}
