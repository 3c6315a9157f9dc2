/*
 * Checks which files disappear from a case's folders when the case is opened, and that repeated
 * saves leave just the target file. The first test plants the same names in three folders, ages
 * all but one by an hour, opens the case through the current user and case objects, and compares
 * whole listings. The second saves one file three times and then asks the name check directly.
 */
#include "DataFolder_fixture.h"
#include "KeyValueList.h"
#include "TextFile.h"
#include "AktivTilstand.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using tb::test::writeBytes;

// Temporary files that saves killed part-way leave beside Sentral.txt go
// when the case is next opened; other files stay.
class StaleTempFiles : public DataFolderTest {};

TEST_F(StaleTempFiles, AreRemovedWhenTheCaseIsOpened)
{
    const QString casefolder = casePath("Tunbytte0003");
    writeCase("Tunbytte0003", {"id=Kv", "Navn=Hansen", "Aktiv=True"});
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // The time is set after the bytes are written, because writing would set it to now. A failed
    // ASSERT here leaves the lambda, not the test.
    auto make = [&](const QString &folder, const QString &name, const QDateTime &when) {
        writeBytes(folder + "/" + name, QByteArray(1000, 'x'));
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    const QStringList stale = {".Sentral.txt.tbtmpAb12Cd", ".Info.txt.tbtmp000000"};
    const QStringList kept = {".Sentral.txt.tbtmpAb12C",   // not our naming
                              "Sentral.txt.tbtmpAb12Cd",   // not hidden
                              ".Sentral.txt.tbtmpAb12Cd~", // not our naming
                              "Sentral.txt.backup", "Sentral.txt"};
    // The case folder and the folders of its documents and calculations.
    const QStringList folders = {casefolder, casefolder + "/Dokumenter", casefolder + "/Kalkyler"};
    for (const QString &folder : folders) {
        QDir().mkpath(folder);
        for (const QString &n : stale + kept)
            make(folder, n, old);
        make(folder, ".Sentral.txt.tbtmpNyNyNy", QDateTime::currentDateTimeUtc()); // a save in progress
    }

    // The user's case number must be set before the load, which takes no argument: 3 leads to
    // Tunbytte0003.
    AktivBruker->BrukerAttributter.setValue("AktivtTunbytte", "3");
    AktivtTunbytte->HentTunbytteAttributter();
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), casefolder);

    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // Names that start with a dot are hidden on Unix, so without QDir::Hidden the leftovers
        // would go unseen.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QStringList expected = kept + QStringList{".Sentral.txt.tbtmpNyNyNy"};
        if (folder == casefolder)
            expected << "Info.txt";
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected);
    }
}

TEST_F(StaleTempFiles, ASaveLeavesNoneBehind)
{
    const QString folder = casePath("Tunbytte0003");
    QDir().mkpath(folder);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tb::TextFile::writeLines(folder + "/Sentral.txt", {QString("A=%1").arg(i)}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Sentral.txt"});
    EXPECT_TRUE(tb::isSaveTempFile(".Sentral.txt.tbtmpAb12Cd"));
    EXPECT_FALSE(tb::isSaveTempFile("Sentral.txt"));
}
