/*
 * Checks the base layer that the rest of the programs build on: text files with their encodings,
 * key=value lists, paths found regardless of letter case, file masks and names, overflow-checked
 * integers, and the opening of links. Most tests run a table of inputs against expected results,
 * and those that need files make them in a temporary folder of their own. Several file system
 * checks depend on a disk that tells upper from lower case, because they compare the spelling
 * found there with the one asked for.
 */
#include "CheckedMath.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "Laasformer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb;
using tb::test::readBytes;
using tb::test::writeBytes;

TEST(TextFile, Windows1252RoundTripIsByteExact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sentral.txt");
    // "Ærlig=øre å €5" with CR LF, bytes 0x80-0x9F included.
    const QByteArray bytes("\xC6rlig=\xF8re \xE5 \x80"
                           "5\r\nNavn=Per \x96 Kari \x93x\x94\r\n\r\nSiste=1\r\n");
    // The literal above is split after \x80 because a hex escape takes in every hex digit that
    // follows, and the 5 would otherwise become part of it.
    writeBytes(path, bytes);
    TextFile f;
    ASSERT_TRUE(f.load(path));
    EXPECT_EQ(f.encoding, TextEncoding::Windows1252);
    // The last CR LF ends the fourth line and does not open a fifth, while the blank third line is
    // kept. Both matter for writing the same bytes back.
    ASSERT_EQ(f.lines.size(), 4);
    EXPECT_EQ(f.lines[0], QString::fromUtf8("Ærlig=øre å €5"));
    EXPECT_EQ(f.lines[1], QString::fromUtf8("Navn=Per – Kari “x”"));
    EXPECT_EQ(f.lines[2], QString());
    ASSERT_TRUE(f.save(path));
    EXPECT_EQ(readBytes(path), bytes);
}

TEST(TextFile, BomEncodingsAreKept)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        TextEncoding enc;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("a=æ\r\nb=€\r\n").toUtf8(), TextEncoding::Utf8Bom},
        {QByteArray("\xFF\xFE"
                    "a\0=\0\xE6\0\r\0\n\0",
                    12),
         TextEncoding::Utf16LE},
        {QByteArray("\xFE\xFF"
                    "\0a\0=\0\xE6\0\r\0\n",
                    12),
         TextEncoding::Utf16BE},
    };
    // The UTF-16 samples hold zero bytes, so their length is given: a mark of 2 bytes and five
    // characters of 2 bytes make 12. Without it the text would end at the first zero.
    for (const auto &c : cases) {
        const QString path = dir.filePath("f.txt");
        writeBytes(path, c.bytes);
        TextFile f;
        ASSERT_TRUE(f.load(path));
        EXPECT_EQ(f.encoding, c.enc);
        EXPECT_EQ(f.lines.value(0), QString::fromUtf8("a=æ"));
        ASSERT_TRUE(f.save(path));
        EXPECT_EQ(readBytes(path), c.bytes);
    }
}

TEST(TextFile, SplitsLikeTheStringList)
{
    // CR LF together is one line end, and a lone CR or LF is one as well. So "a\r\r\n" is "a"
    // ended by CR and then an empty line ended by CR LF, and "a\n\r" also counts two ends. A final
    // line end adds no extra line, and an empty text has no lines at all.
    struct Case {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"a\r\r\n", {"a", ""}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextFile::splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextFile, MissingFileReadsEmpty)
{
    QTemporaryDir dir;
    TextFile f;
    EXPECT_FALSE(f.load(dir.filePath("nope.txt")));
    EXPECT_TRUE(f.lines.isEmpty());
    EXPECT_FALSE(f.load(dir.path())); // a folder is not a file
}

TEST(KeyValueList, FollowsTheStringListRules)
{
    // Only the first equals sign divides key from value, so "Url=a=b" gives "a=b". Blanks in a
    // value are kept, and a line without an equals sign survives every change below.
    KeyValueList kv(QStringList{"Navn=Ola", "kommentar uten likhetstegn", "Tall= 5 ", "Url=a=b"});
    EXPECT_EQ(kv.value("navn"), "Ola");
    EXPECT_EQ(kv.value("TALL"), " 5 ");
    EXPECT_EQ(kv.value("Url"), "a=b");
    EXPECT_EQ(kv.value("Mangler"), "");
    // The key is found regardless of case, but the line is rewritten in place with the spelling of
    // this call.
    kv.setValue("NAVN", "Kari");
    EXPECT_EQ(kv.lines()[0], "NAVN=Kari");
    kv.setValue("Ny", "1");
    EXPECT_EQ(kv.lines().last(), "Ny=1");
    // Setting an empty value removes the line instead of leaving "Tall=" behind.
    kv.setValue("tall", "");
    EXPECT_FALSE(kv.contains("Tall"));
    EXPECT_EQ(kv.lines(), (QStringList{"NAVN=Kari", "kommentar uten likhetstegn", "Url=a=b", "Ny=1"}));
    // A key is not matched by a prefix.
    EXPECT_EQ(kv.value("Nav"), "");
    // The first of two equal keys counts; clearing a missing key adds nothing.
    KeyValueList dup(QStringList{"a=1", "A=2", "=tom"});
    EXPECT_EQ(dup.value("A"), "1");
    EXPECT_EQ(dup.value(""), "tom");
    dup.setValue("b", "");
    // Removes only the first match, "a=1"; the later "A=2" stays and would now be the one found.
    dup.setValue("a", "");
    EXPECT_EQ(dup.lines(), (QStringList{"A=2", "=tom"}));
}

TEST(FileSystem, ResolvesMixedCaseSegments)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("DATA/TUNBYTTER/Tunbytte0001/Dokumenter");
    writeBytes(dir.filePath("DATA/TUNBYTTER/Tunbytte0001/Info.txt"), "x");
    const QString base = dir.path();
    // Each segment is matched against the disk regardless of case, and the result takes the disk's
    // spelling with forward slashes.
    EXPECT_EQ(fs::resolve(base + "\\Data\\Tunbytter\\TUNBYTTE0001\\info.TXT"),
              base + "/DATA/TUNBYTTER/Tunbytte0001/Info.txt");
    EXPECT_TRUE(fs::isFile(base + "/data/tunbytter/tunbytte0001/INFO.txt"));
    EXPECT_FALSE(fs::isFile(base + "/data/tunbytter/tunbytte0001/DOKUMENTER"));
    EXPECT_TRUE(fs::isDir(base + "/data/tunbytter/tunbytte0001/DOKUMENTER"));
    // Missing tail segments keep their spelling: the path to create.
    EXPECT_EQ(fs::join(base, "data", "Ny/Fil.txt"), base + "/DATA/Ny/Fil.txt");
    // The existing DATA/TUNBYTTER/Tunbytte0001 must be reused and only Kalkyler created. Making
    // the path as spelled would leave a second tree under Data, which the last check rules out.
    ASSERT_TRUE(fs::mkpath(base + "/Data/Tunbytter/Tunbytte0001/Kalkyler"));
    EXPECT_TRUE(QDir(base + "/DATA/TUNBYTTER/Tunbytte0001/Kalkyler").exists());
    EXPECT_FALSE(QDir(base + "/Data").exists());
}

TEST(FileSystem, DotSegmentsAreTakenByTheirSpelling)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir(base).mkpath("DATA/Sub");
    writeBytes(base + "/DATA/Info.txt", "x");
    QDir(base).mkpath("Andre/Dok");
    // Lenke lies in DATA but points to Andre/Dok. A system that follows the link before taking
    // ".." would end in Andre, where there is no Info.txt.
    ASSERT_TRUE(QFile::link(base + "/Andre/Dok", base + "/DATA/Lenke"));
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {base + "/data/../Data/./info.txt", base + "/DATA/Info.txt"},
        // The folder before ".." need not exist.
        {base + "/finnes-ikke/../data/info.TXT", base + "/DATA/Info.txt"},
        {base + "\\data\\sub\\..\\..\\DATA\\info.txt", base + "/DATA/Info.txt"},
        {base + "/./data/", base + "/DATA/"},
        // A folder link followed by ".." leads back beside the link.
        {base + "/data/LENKE/../info.txt", base + "/DATA/Info.txt"},
        {base + "/data/lenke", base + "/DATA/Lenke"},
        {"/../..", "/"},
        {"//server/share/../x.txt", "//server/x.txt"},
        {"\\\\server\\share\\x.txt", "//server/share/x.txt"},
    };
    // A ".." removes the segment written before it, and at the root it has no effect. A leading
    // double slash is kept, so a server path keeps its server name when ".." takes away the share.
    // A slash at the end is kept too.
    for (const auto &c : cases)
        EXPECT_EQ(fs::resolve(c.in), c.out) << c.in.toStdString();
    // Making a folder through ".." creates no stray folder on the way.
    ASSERT_TRUE(fs::mkpath(base + "/Tom/../data/Ny"));
    EXPECT_TRUE(QDir(base + "/DATA/Ny").exists());
    EXPECT_FALSE(QFileInfo::exists(base + "/Tom"));
    // A dangling link is no file, and keeps its own spelling.
    ASSERT_TRUE(QFile::link(base + "/borte", base + "/Brudd.txt"));
    // The link's target does not exist, yet the link itself must still be found by its name in
    // another case.
    EXPECT_EQ(fs::resolve(base + "/BRUDD.TXT"), base + "/Brudd.txt");
    EXPECT_FALSE(fs::isFile(base + "/brudd.txt"));
}

TEST(FileSystem, MasksMatchAsWindowsDoes)
{
    // A mask has to cover the whole name, so "*.doc" does not take "Brev.docx". The exception is
    // the dot before a final star: "*.*" and "Brev.*" also match "Brev", which has no extension. A
    // question mark stands for exactly one character.
    struct Case {
        const char *name;
        const char *mask;
        bool match;
    } cases[] = {
        {"Brev.doc", "*.doc", true},
        {"BREV.DOC", "*.doc", true},
        {"Brev.docx", "*.doc", false},
        {"Brev", "*.*", true},
        {"Brev", "*", true},
        {"Kalk7_v1.txt", "Kalk7_v*.txt", true},
        {"Kalk7.txt", "Kalk7_v*.txt", false},
        {"a.b.c", "*.c", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"Brev", "Brev.*", true},
        {"x.pdf", "*.doc", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fs::matchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(FileSystem, ListsSortedAndSkipsDotFiles)
{
    QTemporaryDir dir;
    for (const char *n : {"b.doc", "A.DOC", "c.txt", ".~lock.b.doc#", "a2.doc"})
        writeBytes(dir.filePath(n), "x");
    // Replaces the "x" written by the loop with the text of a real lock that names its holder.
    writeBytes(dir.filePath(".~lock.b.doc#"), tb::test::Laasformer::kontorLaas("kari")); // the editor's
    QDir(dir.path()).mkdir("Sub.doc");
    // Sub.doc fits the mask but is a folder, so it appears only when folders are asked for.
    EXPECT_EQ(fs::list(dir.path(), "*.doc"), (QStringList{"A.DOC", "a2.doc", "b.doc"}));
    EXPECT_EQ(fs::list(dir.path(), "*", fs::Entries::Dirs), QStringList{"Sub.doc"});
    // Asked for as B.doc while both the document and its lock are spelled with a small b: the lock
    // look-up ignores case as well.
    EXPECT_TRUE(fs::isOpenByEditor(dir.filePath("B.doc")));
    EXPECT_FALSE(fs::isOpenByEditor(dir.filePath("c.txt")));
    EXPECT_TRUE(fs::folderHasOpenDocuments(dir.path()));
}

TEST(FileSystem, ExclusiveFolderCreation)
{
    QTemporaryDir dir;
    EXPECT_TRUE(fs::mkdirExclusive(dir.filePath("Tunbytte0001")));
    // A name differing only in case counts as taken, although the disk itself could hold both.
    EXPECT_FALSE(fs::mkdirExclusive(dir.filePath("TUNBYTTE0001")));
}

// A case's name proposed as a file name names one file in the folder chosen.
TEST(FileSystem, OneFileNameStaysOneFile)
{
    // Each forbidden or control character becomes one hyphen, so CR LF gives two. Blanks and dots
    // at the ends go: "../../etc/passwd" turns into "..-..-etc-passwd" and then loses its first
    // two dots. A name with nothing left takes the fallback, and a reserved device name gets an
    // underscore, also with an extension, but not when it merely begins a longer word such as
    // "Console".
    const struct {
        const char *navn, *fil;
    } cases[] = {
        {"Vik/Nordre", "Vik-Nordre"},
        {"Ås\\Øvre: del 2?", "Ås-Øvre- del 2-"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"  Berg.  ", "Berg"},
        {"a\tb\r\nc|d*e<f>\"g\"", "a-b--c-d-e-f--g-"},
        {"...", "Tunbytte"},
        {"", "Tunbytte"},
        {"con", "_con"},
        {"LPT1.zip", "_LPT1.zip"},
        {"Console", "Console"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString fil = fs::oneFileName(QString::fromUtf8(c.navn), QStringLiteral("Tunbytte"));
        EXPECT_EQ(fil, QString::fromUtf8(c.fil)) << c.navn;
        const QString sti = dir.filePath(fil + QStringLiteral(".zip"));
        // The parent of the resulting path must be the chosen folder itself, so no part of the
        // name may act as a folder step.
        EXPECT_EQ(QFileInfo(sti).absolutePath(), QDir(dir.path()).absolutePath()) << c.navn;
        EXPECT_TRUE(tb::saveBytes(sti, "x")) << c.navn;
    }
}

TEST(CheckedMath, RaisesOnOverflowAndRoundsHalfToEven)
{
    EXPECT_EQ(checkedAdd(2147483646, 1), 2147483647);
    EXPECT_THROW(checkedAdd(2147483647, 1), EIntOverflow);
    // The lowest int is written as a difference because 2147483648 on its own does not fit in an
    // int.
    EXPECT_THROW(checkedSub(-2147483647 - 1, 1), EIntOverflow);
    // 65536 times 32768 is 2147483648, one more than the highest int. The negative product is
    // exactly the lowest int and must pass.
    EXPECT_THROW(checkedMul(65536, 32768), EIntOverflow);
    EXPECT_EQ(checkedMul(-65536, 32768), -2147483647 - 1);
    struct Case {
        long double x;
        int r;
    } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-2.5L, -2}, {2.5000001L, 3}, {-0.4L, 0}};
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2, while anything above the
    // half, such as 2.5000001, goes up.
    for (const auto &c : cases)
        EXPECT_EQ(roundToInt32(c.x), c.r) << static_cast<double>(c.x);
    EXPECT_THROW(roundToInt32(3e9L), EIntOverflow);
}

TEST(ShellService, OnlySafeSchemesAreOpened)
{
    tb::test::RecordingShellService shell;
    EXPECT_TRUE(ShellService::instance().openUrl(QUrl("https://example.org/a")));
    EXPECT_TRUE(ShellService::instance().openUrl(QUrl("mailto:ola@example.org")));
    EXPECT_FALSE(ShellService::instance().openUrl(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(ShellService::instance().openUrl(QUrl("smb://server/share")));
    // Only the web and mail addresses got as far as the recorder; the two refused ones were
    // stopped before it.
    EXPECT_EQ(shell.opened.size(), 2u);
    // A link in a page shown by the programs: web and mail only, never a file.
    for (const auto &[lenke, web] : {std::pair{"https://example.org/a", true}, {"HTTP://example.org", true},
                                     {"mailto:ola@example.org", true}, {"file:///etc/passwd", false},
                                     {"smb://server/share", false}, {"ftp://example.org", false}, {"", false}})
        EXPECT_EQ(ShellService::isWebLink(QUrl(QString::fromLatin1(lenke))), web) << lenke;
}
