/*
 * Checks the file copy and delete routines on real files in a temporary folder that every fixture
 * test gets for itself. A test writes a small tree, calls a routine and then looks at the disk, so
 * both the returned bool and what was left behind count. False does not mean that nothing
 * happened: a folder or mask call can do part of its work and still return false. A lock file
 * beside a document makes it count as open in an editor. The final test works on strings alone and
 * needs no disk.
 */
#include "TestSupport.h"
#include "FilOperasjoner.h"

#include "FileSystem.h"
#include "Laasformer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tb::test::readBytes;
using tb::test::writeBytes;

namespace {

class FileRoutines : public ::testing::Test {
protected:
    // Builds a path below the temporary folder. Sub-folders in rel use a forward slash, and the
    // path need not exist yet.
    QString p(const QString &rel) const { return dir.path() + QLatin1Char('/') + rel; }
    static void makeReadOnly(const QString &path)
    {
        // setPermissions replaces the whole set of permissions, so naming only the read flags is
        // what takes the write permission away.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    // Looks at the owner's write flag and does not try to write, so the answer is the same for a
    // user who may write regardless of the flag.
    static bool writable(const QString &path) { return QFile::permissions(path) & QFileDevice::WriteOwner; }

    QTemporaryDir dir;
};

TEST_F(FileRoutines, CopyKeepsDateMakesFolderAndClearsReadOnly)
{
    const QByteArray content(5000, 'x'); // more than two blocks
    writeBytes(p("src/Dok1.doc"), content);
    const QDateTime old = QDateTime(QDate(2021, 3, 4), QTime(10, 20, 30));
    {
        // setFileTime works only on an open file. The inner block closes it again before the
        // permissions change and the copy starts.
        QFile f(p("src/Dok1.doc"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(old, QFileDevice::FileModificationTime);
    }
    // Has to come after the content and the date are set, since a read-only file cannot be opened
    // for writing.
    makeReadOnly(p("src/Dok1.doc"));

    // Neither new nor new/deeper exists, so the copy has to make both levels.
    ASSERT_TRUE(FileCopy(p("src/Dok1.doc"), p("new/deeper/Kopi.doc")));
    EXPECT_EQ(readBytes(p("new/deeper/Kopi.doc")), content);
    // The time has no fraction of a second, so the exact comparison does not depend on how finely
    // the file system stores it.
    EXPECT_EQ(QFileInfo(p("new/deeper/Kopi.doc")).lastModified(), old);
    EXPECT_TRUE(writable(p("new/deeper/Kopi.doc")));

    // Replaces an existing writable destination.
    writeBytes(p("dst.txt"), "old");
    writeBytes(p("a.txt"), "new");
    EXPECT_TRUE(FileCopy(p("a.txt"), p("dst.txt")));
    EXPECT_EQ(readBytes(p("dst.txt")), "new");
}

TEST_F(FileRoutines, CopyRefusesWhatWindowsWouldRefuse)
{
    writeBytes(p("a.txt"), "source");
    writeBytes(p("ro.txt"), "keep");
    makeReadOnly(p("ro.txt"));
    EXPECT_FALSE(FileCopy(p("a.txt"), p("ro.txt")));
    // The content is checked too, because a copy that emptied the destination before failing would
    // also return false.
    EXPECT_EQ(readBytes(p("ro.txt")), "keep");

    // The same file in another letter case.
    EXPECT_FALSE(FileCopy(p("a.txt"), p("A.TXT")));
    EXPECT_EQ(readBytes(p("a.txt")), "source");

    // Missing source.
    EXPECT_FALSE(FileCopy(p("missing.txt"), p("b.txt")));
    // A failed copy must not leave an empty destination behind.
    EXPECT_FALSE(QFileInfo::exists(p("b.txt")));

    // A destination open in the editor.
    writeBytes(p("open.doc"), "in use");
    // The lock lies in the document's own folder and carries its name: open.doc gives
    // .~lock.open.doc#.
    writeBytes(p(".~lock.open.doc#"), tb::test::Laasformer::kontorLaas("kari"));
    EXPECT_FALSE(FileCopy(p("a.txt"), p("open.doc")));
    EXPECT_EQ(readBytes(p("open.doc")), "in use");
}

TEST_F(FileRoutines, CopyFolderCopiesFilesAndSubfolders)
{
    writeBytes(p("Typer/A.txt"), "a"); // first listed entry is a file
    writeBytes(p("Typer/Type1.txt"), "1");
    writeBytes(p("Typer/Info/Type1.txt"), "info");
    // An empty folder has no file that would bring it along, so it shows that folders are created
    // for their own sake.
    QDir().mkpath(p("Typer/Tom"));
    // Type1.txt exists on both sides and is replaced. Type9.txt has no counterpart in the source
    // and must survive: the copy merges into dest and does not mirror.
    writeBytes(p("dest/Type1.txt"), "office copy");
    writeBytes(p("dest/Type9.txt"), "office's own");

    EXPECT_TRUE(KopierKatalog(p("Typer"), p("dest")));
    EXPECT_EQ(readBytes(p("dest/A.txt")), "a");
    EXPECT_EQ(readBytes(p("dest/Type1.txt")), "1");
    EXPECT_EQ(readBytes(p("dest/Info/Type1.txt")), "info");
    EXPECT_TRUE(QFileInfo(p("dest/Tom")).isDir());
    EXPECT_EQ(readBytes(p("dest/Type9.txt")), "office's own");

    // A file that cannot be copied fails the copy, also further down.
    makeReadOnly(p("dest/Info/Type1.txt"));
    EXPECT_FALSE(KopierKatalog(p("Typer"), p("dest")));
    makeReadOnly(p("dest/Type1.txt"));
    EXPECT_FALSE(KopierKatalog(p("Typer"), p("dest")));
}

TEST_F(FileRoutines, CopyFolderTakesHiddenFilesButNotAnEditorsLockFiles)
{
    writeBytes(p("src/.directory"), "icon");
    writeBytes(p("src/.skjult/.notat"), "n");
    writeBytes(p("src/Dok1.doc"), "d");
    writeBytes(p("src/.~lock.Dok1.doc#"), tb::test::Laasformer::kontorLaas("kari"));
    // The skipped lock file does not count as a failure, so the result is still true.
    EXPECT_TRUE(KopierKatalog(p("src"), p("dest")));
    EXPECT_EQ(readBytes(p("dest/.directory")), "icon");
    EXPECT_EQ(readBytes(p("dest/.skjult/.notat")), "n");
    EXPECT_EQ(readBytes(p("dest/Dok1.doc")), "d");
    EXPECT_FALSE(QFileInfo::exists(p("dest/.~lock.Dok1.doc#")));

    // A hidden file that cannot be copied is no full copy.
    makeReadOnly(p("dest/.directory"));
    writeBytes(p("src/.directory"), "new icon");
    EXPECT_FALSE(KopierKatalog(p("src"), p("dest")));
}

TEST_F(FileRoutines, CopyFolderIntoItselfEnds)
{
    writeBytes(p("T/a.txt"), "a");
    writeBytes(p("T/sub/b.txt"), "b");
    // The destination lies inside the source. A copy that came upon its own output would go on
    // down into kopi/sub/kopi without end.
    EXPECT_TRUE(KopierKatalog(p("T"), p("T/sub/kopi")));
    EXPECT_EQ(readBytes(p("T/sub/kopi/a.txt")), "a");
    EXPECT_FALSE(QFileInfo::exists(p("T/sub/kopi/sub/kopi")));
}

TEST_F(FileRoutines, DeleteTreeRemovesHiddenAndReadOnlyFiles)
{
    writeBytes(p("Tunbytte0001/Dokumenter/Dok1.doc"), "d");
    writeBytes(p("Tunbytte0001/Dokumenter/.skjult"), "h");
    makeReadOnly(p("Tunbytte0001/Dokumenter/.skjult"));
    writeBytes(p("Tunbytte0001/Kalkyler/Kalk7.txt"), "k");
    writeBytes(p("Tunbytte0001/Info.txt"), "i");

    // The path ends in a backslash, which must be taken as a folder separator and not as part of
    // the name. With everything matched and removed, the folder itself goes too.
    EXPECT_TRUE(SlettKatalog(p("Tunbytte0001\\"), QStringLiteral("*.*"), true));
    EXPECT_FALSE(QFileInfo::exists(p("Tunbytte0001")));
    // A folder that is not there was not removed.
    EXPECT_FALSE(SlettKatalog(p("Tunbytte0001"), QStringLiteral("*.*"), true));
}

TEST_F(FileRoutines, DeleteTreeByMaskLeavesOtherFiles)
{
    writeBytes(p("D/Dok1.doc"), "d");
    writeBytes(p("D/Dok1_v1.DOC"), "v");
    writeBytes(p("D/Historikk.txt"), "h");
    writeBytes(p("D/sub/Dok2.doc"), "d");

    // The mask ignores letter case, so Dok1_v1.DOC goes as well. It also applies inside sub, which
    // ends up empty and is removed. Historikk.txt keeps D alive, hence false even though files
    // were deleted.
    EXPECT_FALSE(SlettKatalog(p("D"), QStringLiteral("*.doc"), true));
    EXPECT_FALSE(QFileInfo::exists(p("D/Dok1.doc")));
    EXPECT_FALSE(QFileInfo::exists(p("D/Dok1_v1.DOC")));
    EXPECT_FALSE(QFileInfo::exists(p("D/sub")));
    EXPECT_TRUE(QFileInfo::exists(p("D/Historikk.txt")));

    // Without Rekursivt a sub-folder stays and keeps the folder.
    writeBytes(p("E/sub/x.txt"), "x");
    EXPECT_FALSE(SlettKatalog(p("E"), QStringLiteral("*.*"), false));
    EXPECT_TRUE(QFileInfo::exists(p("E/sub/x.txt")));
}

TEST_F(FileRoutines, DeleteTreeKeepsOpenDocument)
{
    writeBytes(p("Dokumenter/Dok4.doc"), "open");
    writeBytes(p("Dokumenter/.~lock.Dok4.doc#"), tb::test::Laasformer::kontorLaas("kari"));
    writeBytes(p("Dokumenter/Dok8.doc"), "closed");
    // No Gammel.doc stands beside this lock, and it goes like an ordinary file, while the lock of
    // Dok4.doc stays with its document.
    writeBytes(p("Dokumenter/.~lock.Gammel.doc#"), "stale lock");

    // One open document makes the result false but does not stop the work: Dok8.doc is still
    // deleted.
    EXPECT_FALSE(SlettKatalog(p("Dokumenter"), QStringLiteral("*.*"), true));
    EXPECT_TRUE(QFileInfo::exists(p("Dokumenter/Dok4.doc")));
    EXPECT_TRUE(QFileInfo::exists(p("Dokumenter/.~lock.Dok4.doc#")));
    EXPECT_FALSE(QFileInfo::exists(p("Dokumenter/Dok8.doc")));
    EXPECT_FALSE(QFileInfo::exists(p("Dokumenter/.~lock.Gammel.doc#")));
}

TEST_F(FileRoutines, DeleteFileAndFilesByMask)
{
    writeBytes(p("a.txt"), "a");
    // The name is given in another letter case than the file on disk and must still find it.
    EXPECT_TRUE(SlettFil(p("A.TXT")));
    EXPECT_FALSE(QFileInfo::exists(p("a.txt")));
    // A missing file counts as success here, unlike the missing folder given to SlettKatalog.
    EXPECT_TRUE(SlettFil(p("a.txt"))); // already gone

    writeBytes(p("open.doc"), "o");
    writeBytes(p(".~lock.open.doc#"), tb::test::Laasformer::kontorLaas("kari"));
    EXPECT_FALSE(SlettFil(p("open.doc")));

    writeBytes(p("K/Dok12.doc"), "w");
    writeBytes(p("K/Dok12_v1.doc"), "1");
    writeBytes(p("K/Dok12_v2.doc"), "2");
    writeBytes(p("K/Dok13_v1.doc"), "x");
    writeBytes(p("K/Dok12_v3.doc/inside.txt"), "a folder is not deleted");
    // Dok12.doc lacks the "_v" and Dok13_v1.doc has another number, so only Dok12_v1.doc and
    // Dok12_v2.doc go. The folder matches the mask but is passed over without making the result
    // false.
    EXPECT_TRUE(SlettFilMaske(p("K"), QStringLiteral("Dok12_v*.doc")));
    EXPECT_EQ(tb::fs::list(p("K"), QStringLiteral("*"), tb::fs::Entries::All),
              (QStringList{"Dok12.doc", "Dok12_v3.doc", "Dok13_v1.doc"}));
    EXPECT_TRUE(SlettFilMaske(p("K"), QStringLiteral("*.pdf"))); // nothing matched

    writeBytes(p("K/Dok13_v2.doc"), "x");
    writeBytes(p("K/.~lock.Dok13_v2.doc#"), tb::test::Laasformer::kontorLaas("kari"));
    // Dok13_v1.doc is left from the steps above. It is deleted although the locked Dok13_v2.doc
    // makes the call fail.
    EXPECT_FALSE(SlettFilMaske(p("K"), QStringLiteral("Dok13_v*.doc")));
    EXPECT_FALSE(QFileInfo::exists(p("K/Dok13_v1.doc")));
    EXPECT_TRUE(QFileInfo::exists(p("K/Dok13_v2.doc")));
}

TEST(FileNameOnly, DropsFolderAndLastExtension)
{
    // Both kinds of slash end the folder part. Only the last extension is cut, so a.b.txt gives
    // a.b, and a dot in a folder name must not cut anything: /mappe.med.punkt/fil gives fil.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"C:\\Tunbytte\\DATA\\Tunbytte0001\\Dokumenter\\Dok12_v3.doc", "Dok12_v3"},
        {"/data/Dokumenter/a.b.txt", "a.b"},
        {"/data/Dokumenter/Leseveiledning", "Leseveiledning"},
        {"Kalk7.txt", "Kalk7"},
        {"/mappe.med.punkt/fil", "fil"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExtractFileNameOnly(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
