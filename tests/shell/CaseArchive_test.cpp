// Zipping a case folder and unpacking outside archives.

#include "CaseArchive.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>

using tb::CaseArchive;
using tb::ECaseArchive;

namespace {

// relative path -> bytes ("<dir>" for a folder) of everything below folder.
std::map<QString, QByteArray> tree(const QString &folder)
{
    std::map<QString, QByteArray> out;
    // Hidden and System widen the listing to dot files and dangling links, so a leftover of either
    // kind shows up in a comparison instead of passing unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // The link test comes first because isDir() and reading the bytes both follow a link and
        // would report its target.
        out[base.relativeFilePath(fi.filePath())] = fi.isSymLink() ? QByteArray("<link>")
                                                    : fi.isDir()   ? QByteArray("<dir>")
                                                                   : tb::test::readBytes(fi.filePath());
    }
    return out;
}

// The table rows fill this by position with braces, so the order of the fields matters: name,
// data, enc, unixMode, encrypt.
struct Entry {
    QByteArray name;
    QByteArray data;
    zip_flags_t enc = ZIP_FL_ENC_UTF_8;
    zip_uint32_t unixMode = 0; // 0: leave as libzip sets it
    bool encrypt = false;
};

// The ASSERT macros return from this helper alone. A failure here marks the test as failed, but
// the caller carries on with whatever file exists.
void writeZip(const QString &path, const std::vector<Entry> &entries)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry &e : entries) {
        // libzip frees a buffer it was given only when it holds bytes.
        void *copy = nullptr;
        if (!e.data.isEmpty()) {
            copy = malloc(size_t(e.data.size()));
            memcpy(copy, e.data.constData(), size_t(e.data.size()));
        }
        // With a last argument of 1 the source owns the copy and frees it. libzip reads the bytes
        // as late as zip_close, so the buffer must live until then. An empty entry passes null,
        // length 0 and no ownership.
        zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(e.data.size()), copy ? 1 : 0);
        const zip_int64_t i = zip_file_add(z, e.name.constData(), src, e.enc | ZIP_FL_OVERWRITE);
        // zip_file_add takes over the source when it succeeds; after a negative index the source
        // still belongs to the caller.
        if (i < 0)
            zip_source_free(src);
        ASSERT_GE(i, 0) << e.name.constData();
        // Unix file modes sit in the upper 16 bits of the external attributes, hence the shift.
        // 0120777 marks a symbolic link and 0020644 a character device.
        if (e.unixMode)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
        if (e.encrypt)
            ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "hemmelig"), 0);
    }
    // The entries are read, compressed and written to disk here, so an error in the data can
    // surface as late as this call.
    ASSERT_EQ(zip_close(z), 0);
}

class CaseArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Case folders go in root and the archives beside it in tmp. That way an empty root means
        // that unpacking left nothing behind.
        root = tmp.path() + QStringLiteral("/TUNBYTTER");
        QDir().mkpath(root);
    }
    // Everything in root, which must stay as it was after a refusal.
    QStringList rootEntries() const
    {
        // Hidden is included so that a working folder with a leading dot would count as a leftover
        // too.
        return QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir tmp;
    QString root;
};

} // namespace

TEST_F(CaseArchiveTest, RoundTripKeepsTheTreeAndLeavesOutDotFilesAndLinks)
{
    const QString sak = root + QStringLiteral("/Tunbytte0005");
    tb::test::writeBytes(sak + QStringLiteral("/Info.txt"), "id=Kv\r\nNavn=Knut Berg\r\n");
    tb::test::writeBytes(sak + QStringLiteral("/Dokumenter/Skj\u00f8te \u00c5s.doc"), QByteArray(70000, 'x'));
    tb::test::writeBytes(sak + QStringLiteral("/Kalkyler/Kalk1.txt"), "a=1");
    tb::test::writeBytes(sak + QStringLiteral("/Grunnbok/Import/utskrift.pdf"), "%PDF-1.4");
    // No file lies in this folder, so it survives the round trip only if the archive has an entry
    // for the folder itself, listed below as "EgneDok/".
    QDir().mkpath(sak + QStringLiteral("/EgneDok"));
    tb::test::writeBytes(sak + QStringLiteral("/Dokumenter/.~lock.Skj\u00f8te \u00c5s.doc#"), "lock");
    tb::test::writeBytes(tmp.path() + QStringLiteral("/hemmelig.txt"), "utenfor");
    // The link points out of the case folder. Following it would put the text "utenfor" from
    // another place into the archive.
    QFile::link(tmp.path() + QStringLiteral("/hemmelig.txt"), sak + QStringLiteral("/lenke.txt"));

    const QString zip = tmp.path() + QStringLiteral("/ut/Berg.zip");
    QDir().mkpath(tmp.path() + QStringLiteral("/ut"));
    // These bytes are no zip file, so the listing and the unpacking below work only if Pakk
    // replaces the old target whole.
    tb::test::writeBytes(zip, "old archive of the same name");
    CaseArchive::Pakk(sak, zip);

    // Without the unzip program this outside check of the names is skipped, and the round trip
    // below still runs.
    if (tb::test::haveProgram(QStringLiteral("unzip"))) {
        const QString list = tb::test::runProgram(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
        for (const char *name : {"Info.txt", "Dokumenter/Skj\u00f8te \u00c5s.doc", "Kalkyler/Kalk1.txt",
                                 "Grunnbok/Import/utskrift.pdf", "EgneDok/"})
            EXPECT_TRUE(list.contains(QString::fromUtf8(name))) << name << "\n" << list.toStdString();
        EXPECT_FALSE(list.contains(QStringLiteral("lock")));
        EXPECT_FALSE(list.contains(QStringLiteral("lenke")));
        EXPECT_FALSE(list.contains(QStringLiteral("..")));
    }

    // Unpacking goes to another case number than the one packed, so the archive must hold paths
    // relative to the case folder and not the name Tunbytte0005.
    const QString inn = root + QStringLiteral("/Tunbytte0014");
    CaseArchive::Pakkut(zip, inn);
    auto expected = tree(sak);
    expected.erase(QStringLiteral("lenke.txt"));
    expected.erase(QStringLiteral("Dokumenter/.~lock.Skj\u00f8te \u00c5s.doc#"));
    EXPECT_EQ(tree(inn), expected);
}

// An export killed part-way leaves the archive's temporary file beside the
// target; the next export to that name clears those nothing is writing.
TEST_F(CaseArchiveTest, AnExportClearsThePartialArchivesOfKilledOnes)
{
    const QString sak = root + QStringLiteral("/Tunbytte0005");
    tb::test::writeBytes(sak + QStringLiteral("/Info.txt"), "id=Kv\r\n");
    const QString ut = tmp.path() + QStringLiteral("/ut");
    // The age of a partial file tells an abandoned one from one still being written; an hour is
    // old enough to count as abandoned.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // The time is set after the bytes, since writing moves the modification time to now, and
    // setFileTime needs an open file.
    auto make = [&](const QString &name, const QDateTime &when) {
        tb::test::writeBytes(ut + QLatin1Char('/') + name, "PK\x03\x04 part");
        QFile f(ut + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    // The names to clear are the target's name, a dot and exactly six letters or digits.
    const QStringList stale = {QStringLiteral("Berg.zip.aB3dE9"), QStringLiteral("Berg.zip.000000")};
    // Each name misses the pattern in one way: "backup1" has seven characters, "ab-123" has a
    // hyphen, "Andre.zip" is another target and "notat" has five letters. All are an hour old, so
    // their age does not protect them.
    const QStringList kept = {QStringLiteral("Berg.zip.backup1"), QStringLiteral("Berg.zip.ab-123"),
                              QStringLiteral("Andre.zip.aB3dE9"), QStringLiteral("Berg.zip.notat")};
    for (const QString &n : stale + kept)
        make(n, old);
    make(QStringLiteral("Berg.zip.NyNyNy"), QDateTime::currentDateTimeUtc()); // an export at work

    CaseArchive::Pakk(sak, ut + QStringLiteral("/Berg.zip"));

    QStringList left = QDir(ut).entryList(QDir::Files);
    QStringList expected = kept + QStringList{QStringLiteral("Berg.zip.NyNyNy"), QStringLiteral("Berg.zip")};
    // Both lists are sorted because the folder listing and the list built by hand come in
    // different orders.
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(CaseArchiveTest, HostileArchivesAreRefusedWithNothingWritten)
{
    const QByteArray zeros(40 << 20, '\0'); // packs to some 40 KB
    struct Case {
        const char *what;
        std::vector<Entry> entries;
    };
    // Several rows put a harmless Info.txt before the bad entry. An unpacker that wrote entries as
    // it met them would leave that file behind, and the check of root would show it.
    const Case cases[] = {
        {"parent segment", {{"Info.txt", "a"}, {"../utenfor.txt", "x"}}},
        {"parent inside", {{"Dokumenter/../../utenfor.txt", "x"}}},
        {"backslash parent", {{"..\\utenfor.txt", "x", ZIP_FL_ENC_CP437}}},
        {"absolute", {{"/tmp/utenfor.txt", "x"}}},
        {"drive letter", {{"C:/utenfor.txt", "x"}}},
        {"drive backslash", {{"C:\\Windows\\utenfor.txt", "x", ZIP_FL_ENC_CP437}}},
        {"symbolic link", {{"Info.txt", "a"}, {"lenke", "/etc/passwd", ZIP_FL_ENC_UTF_8, 0120777}}},
        {"device", {{"enhet", "", ZIP_FL_ENC_UTF_8, 0020644}}},
        {"encrypted", {{"Info.txt", "Navn=x", ZIP_FL_ENC_UTF_8, 0, true}}},
        {"bomb", {{"Info.txt", "a"}, {"Dokumenter/stor.doc", zeros}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString zip = tmp.path() + QStringLiteral("/fiendtlig.zip");
        // The same file name serves each round; ZIP_TRUNCATE in writeZip drops the entries of the
        // round before.
        writeZip(zip, c.entries);
        const QString target = root + QStringLiteral("/Tunbytte0001");
        EXPECT_THROW(CaseArchive::Undersok(zip), ECaseArchive);
        EXPECT_THROW(CaseArchive::Pakkut(zip, target), ECaseArchive);
        // Seen from Tunbytte0001, "../utenfor.txt" lands in root itself, so an empty root rules
        // out both the case folder and that escape. The next check looks one level further up.
        EXPECT_TRUE(rootEntries().isEmpty()) << rootEntries().join(',').toStdString();
        EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/utenfor.txt")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/utenfor.txt")));
    }

    // Too many entries, and a truncated archive.
    std::vector<Entry> many;
    for (int i = 0; i < 12; ++i)
        many.push_back({"fil" + QByteArray::number(i), "x"});
    const QString zip = tmp.path() + QStringLiteral("/mange.zip");
    writeZip(zip, many);
    tb::CaseArchiveLimits limits;
    limits.maxEntries = 10;
    EXPECT_THROW(CaseArchive::Pakkut(zip, root + QStringLiteral("/Tunbytte0001"), limits), ECaseArchive);
    // The 12 entries pass under the default limits, which shows that the refusal above came from
    // maxEntries = 10.
    EXPECT_NO_THROW(CaseArchive::Undersok(zip));
    QByteArray bytes = tb::test::readBytes(zip);
    // A zip file keeps its central directory at the end, so the first half has lost the list of
    // its entries.
    tb::test::writeBytes(zip, bytes.left(bytes.size() / 2));
    EXPECT_THROW(CaseArchive::Pakkut(zip, root + QStringLiteral("/Tunbytte0001")), ECaseArchive);
    EXPECT_TRUE(rootEntries().isEmpty());
}

// Entries each below the single-entry check that together expand a thousand
// times: refused as a whole, with the reason in Norwegian.
TEST_F(CaseArchiveTest, ManyEntriesThatExpandTogetherAreRefused)
{
    // Six entries of 15 MB make the 90 MB that the message must name.
    const QByteArray zeros(15 << 20, '\0');
    std::vector<Entry> entries{{"Info.txt", "Navn=Per"}};
    for (int i = 0; i < 6; ++i)
        entries.push_back({"Dokumenter/del" + QByteArray::number(i) + ".doc", zeros});
    const QString zip = tmp.path() + QStringLiteral("/mange.zip");
    writeZip(zip, entries);
    // The exception is caught by hand because EXPECT_THROW would not give access to its text.
    try {
        CaseArchive::Pakkut(zip, root + QStringLiteral("/Tunbytte0001"));
        ADD_FAILURE() << "unpacked";
    } catch (const ECaseArchive &e) {
        EXPECT_TRUE(e.Melding().contains(QStringLiteral("pakkes ut til unormalt mye (90 MB"))) << e.what();
    }
    EXPECT_TRUE(rootEntries().isEmpty());

    // The same data in an ordinary mix passes; a smaller total cap refuses it.
    std::vector<Entry> vanlig{{"Info.txt", "Navn=Per"}};
    QByteArray tekst;
    // The changing numbers make the text pack far less tightly than zeros. The product needs
    // qint64: the loop runs to about a million lines, and i * 7919 passes the range of a 32-bit
    // int near i = 271000.
    for (int i = 0; tekst.size() < (20 << 20); ++i)
        tekst += QByteArray::number(qint64(i) * 7919 % 100003) + ";Teig " + QByteArray::number(i) + "\r\n";
    vanlig.push_back({"Dokumenter/liste.txt", tekst});
    writeZip(zip, vanlig);
    EXPECT_NO_THROW(CaseArchive::Undersok(zip));
    tb::CaseArchiveLimits limits;
    // 10 MB is about half the size of the text, so this refusal comes from the total and not from
    // the packing ratio.
    limits.maxTotalBytes = 10 << 20;
    EXPECT_THROW(CaseArchive::Undersok(zip, limits), ECaseArchive);
}

TEST_F(CaseArchiveTest, CorruptDataFailsPartWayAndLeavesNoFolder)
{
    const QString zip = tmp.path() + QStringLiteral("/skadet.zip");
    writeZip(zip, {{"Info.txt", "Navn=Per"}, {"Dokumenter/a.doc", QByteArray(200000, 'a') + QByteArray(2000, 'b')}});
    QByteArray bytes = tb::test::readBytes(zip);
    // Damage the packed data of the second entry; the directory stays readable.
    const qsizetype at = bytes.indexOf("Dokumenter/a.doc") + 40;
    // The search finds the first copy of the name, in the entry's local header. The name has 16
    // bytes, so the damage starts 24 bytes after it. XOR with a non-zero value is certain to
    // change each byte.
    for (int i = 0; i < 40; ++i)
        bytes[at + i] = char(bytes[at + i] ^ 0x5a);
    tb::test::writeBytes(zip, bytes);
    EXPECT_THROW(CaseArchive::Pakkut(zip, root + QStringLiteral("/Tunbytte0001")), ECaseArchive);
    // The intact Info.txt comes before the damaged entry, and it must not stay behind either.
    EXPECT_TRUE(rootEntries().isEmpty());
}

TEST_F(CaseArchiveTest, OlderOfficesNamesWithBackslashesAndCodePagesImport)
{
    const QString zip = tmp.path() + QStringLiteral("/gammel.zip");
    writeZip(zip, {{"Info.txt", "Navn=\xc5se", ZIP_FL_ENC_CP437},
                   {"Dokumenter\\S\x9bknad \x86s.doc", "dos", ZIP_FL_ENC_CP437}, // DOS code page
                   {"DOKUMENTER\\Skj\xf8te \xe5s.doc", "win", ZIP_FL_ENC_CP437}, // Windows code page
                   {"Kalkyler\\", "", ZIP_FL_ENC_CP437}});
    const QString target = root + QStringLiteral("/Tunbytte0002");
    CaseArchive::Pakkut(zip, target);
    // Names are decoded but contents are not, so Info.txt keeps its raw byte 0xc5. "DOKUMENTER"
    // joins the folder first seen as "Dokumenter", and the trailing backslash turns "Kalkyler"
    // into a folder.
    std::map<QString, QByteArray> expected = {
        {QStringLiteral("Info.txt"), "Navn=\xc5se"},
        {QStringLiteral("Dokumenter"), "<dir>"},
        {QStringLiteral("Dokumenter/S\u00f8knad \u00e5s.doc"), "dos"},
        {QStringLiteral("Dokumenter/Skj\u00f8te \u00e5s.doc"), "win"},
        {QStringLiteral("Kalkyler"), "<dir>"},
    };
    EXPECT_EQ(tree(target), expected);
    // Both calls give the same three letters with the same second argument, so the code page has
    // to be worked out from the bytes: c6 d8 c5 in Windows-1252, 92 9d 8f in the DOS page.
    EXPECT_EQ(CaseArchive::DekodNavn("Brev \xc6\xd8\xc5.doc", false), QStringLiteral("Brev \u00c6\u00d8\u00c5.doc"));
    EXPECT_EQ(CaseArchive::DekodNavn("Brev \x92\x9d\x8f.doc", false), QStringLiteral("Brev \u00c6\u00d8\u00c5.doc"));
}
