// The package writer and reader: what is saved must be a sound zip that
// keeps every untouched part exactly as it was stored, and damaged data
// must be refused whichever way it is read.
#include "EOleException.h"
#include "wordengine_testutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tb::word;

namespace {

struct Stored {
    std::string name;
    zip_uint16_t method = 0;
    zip_uint64_t compSize = 0, size = 0;
    zip_uint32_t crc = 0;
    time_t mtime = 0;
    QByteArray raw;  // compressed data as it lies in the archive
    QByteArray data; // read the ordinary way (libzip checks the CRC)
};

// Every entry of an archive, opened with libzip's consistency checks on.
std::vector<Stored> readArchive(const QByteArray &bytes)
{
    std::vector<Stored> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!za) {
        if (src)
            zip_source_free(src);
        ADD_FAILURE() << "not a sound zip archive";
        return out;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        Stored s{st.name, st.comp_method, st.comp_size, st.size, st.crc, st.mtime, {}, {}};
        auto read = [&](zip_flags_t flags, zip_uint64_t len) {
            QByteArray b(qsizetype(len), '\0');
            zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), flags);
            EXPECT_NE(f, nullptr) << s.name;
            if (!f)
                return QByteArray();
            const zip_int64_t got = len ? zip_fread(f, b.data(), len) : 0;
            EXPECT_EQ(got, zip_int64_t(len)) << s.name;
            EXPECT_EQ(zip_fclose(f), 0) << s.name;
            return b;
        };
        s.raw = read(ZIP_FL_COMPRESSED, st.comp_size);
        s.data = read(0, st.size);
        out.push_back(std::move(s));
    }
    zip_close(za);
    return out;
}

// The archive with the given entries' modification times changed.
QByteArray withTimes(const QByteArray &bytes, const std::vector<std::pair<const char *, time_t>> &times)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(src);
    zip_source_begin_write(src);
    zip_source_write(src, bytes.constData(), zip_uint64_t(bytes.size()));
    zip_source_commit_write(src);
    zip_t *za = zip_open_from_source(src, 0, &error);
    for (const auto &[name, when] : times)
        zip_file_set_mtime(za, zip_uint64_t(zip_name_locate(za, name, 0)), when, 0);
    zip_close(za);
    zip_error_fini(&error);
    return wordtest::takeSourceBytes(src);
}

QByteArray pseudoRandom(int size)
{
    QByteArray b(size, '\0');
    quint32 x = 12345;
    for (char &c : b) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return b;
}

bool raisesDamaged(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EOleException &e) {
        return e.errorCode() == err::DamagedFile;
    }
    return false;
}

} // namespace

TEST(WordEnginePackage, SavingKeepsUntouchedPartsAsStoredAndWritesASoundZip)
{
    const QByteArray image = pseudoRandom(5000); // does not compress: libzip stores it
    const std::string styles =
        "<?xml version=\"1.0\"?><w:styles " + std::string(wordtest::kW) + ">" + std::string(200, ' ') + "</w:styles>";
    // Parts of other times than the rest keep theirs (the times are local,
    // to the two seconds a zip holds).
    const QByteArray source =
        withTimes(wordtest::makeDocx("<w:p><w:r><w:t>Før</w:t></w:r></w:p>", {{"word/media/bilde.png", image.toStdString()},
                                                                              {"word/styles.xml", styles},
                                                                              {"word/vedlegg/særskilt.xml", "<a>æøå</a>"}}),
                  {{"word/media/bilde.png", 1262347200}, {"word/styles.xml", 1700000000}});
    const std::vector<Stored> before = readArchive(source);
    std::set<time_t> times;
    for (const Stored &b : before)
        times.insert(b.mtime);
    EXPECT_EQ(times.size(), 3u);
    auto pkg = DocxPackage::fromBytes(source, QStringLiteral("kilde"));
    pugi::xml_node body = pkg->xml(QStringLiteral("word/document.xml"))->document_element().first_child();
    body.prepend_child("w:p").append_child("w:r").append_child("w:t").text().set("Ny linje æøå");
    pkg->markChanged(QStringLiteral("word/document.xml"));
    const QByteArray saved = pkg->toBytes();
    const std::vector<Stored> after = readArchive(saved);

    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const Stored &a = before[i], &b = after[i];
        EXPECT_EQ(b.name, a.name); // same order, same names (UTF-8 ones too)
        EXPECT_EQ(b.size, zip_uint64_t(b.data.size())) << b.name;
        if (a.name == "word/document.xml") {
            EXPECT_TRUE(b.data.contains("Ny linje æøå"));
            EXPECT_TRUE(b.data.contains("Før"));
            EXPECT_LT(b.compSize, b.size) << "new content is compressed";
            continue;
        }
        EXPECT_EQ(b.method, a.method) << b.name;
        EXPECT_EQ(b.mtime, a.mtime) << b.name;
        EXPECT_EQ(b.crc, a.crc) << b.name;
        EXPECT_EQ(b.raw, a.raw) << b.name;
        EXPECT_EQ(b.data, a.data) << b.name;
    }

    // Our own reader takes it back the same.
    auto again = DocxPackage::fromBytes(saved, QStringLiteral("igjen"));
    EXPECT_EQ(again->partBytes(QStringLiteral("word/media/bilde.png")), image);
    for (const Stored &s : after)
        if (s.name == "word/document.xml")
            EXPECT_EQ(again->partBytes(QStringLiteral("word/document.xml")), s.data);
}

TEST(WordEnginePackage, DamagedPartDataIsRefused)
{
    const QByteArray source = wordtest::makeDocx("<w:p><w:r><w:t>" + std::string(3000, 'x') +
                                                 "</w:t></w:r></w:p><w:p><w:r><w:t>slutt</w:t></w:r></w:p>");
    // The document's data follows its local header (the first copy of its name).
    const QByteArray name("word/document.xml");
    const qsizetype at = source.indexOf(name);
    ASSERT_GT(at, 30);
    const int extra = uchar(source[at - 2]) | (uchar(source[at - 1]) << 8);
    const int compSize = uchar(source[at - 12]) | (uchar(source[at - 11]) << 8);
    const qsizetype data = at + name.size() + extra;
    ASSERT_GT(compSize, 8);

    // The central directory's copy of the name; its CRC sits 16 bytes into
    // the 46-byte header before it.
    const qsizetype central = source.indexOf(name, at + name.size());
    ASSERT_GT(central, at);
    struct Case {
        const char *what;
        qsizetype offset;
    };
    for (const Case &c : {Case{"compressed data, middle", data + compSize / 2},
                          Case{"compressed data, first byte", data}, Case{"CRC in the directory", central - 46 + 16}}) {
        QByteArray bad = source;
        bad[c.offset] = char(bad[c.offset] ^ 0x5A);
        EXPECT_TRUE(raisesDamaged([&] {
            auto pkg = DocxPackage::fromBytes(bad, QStringLiteral("skadet"));
            pkg->partBytes(QStringLiteral("word/document.xml"));
        })) << c.what;
    }
}
