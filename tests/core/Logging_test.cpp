/*
 * Checks the log of the current case and the log of the user, both written through free functions
 * that take their folders from the global settings and their time from the fixture's clock. The
 * tests write entries, then read the file back as lines and as raw bytes to pin down order, stamp,
 * encoding and line ends. A log folder must exist before an entry is written, since a missing one
 * raises an error.
 */
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "TextFile.h"
#include "AktivTilstand.h"
#include "Logg.h"

using tb::test::readText;

class Logging : public DataFolderTest {};

TEST_F(Logging, NewestLineFirstInTheFixedFormat)
{
    const QString folder = casePath("Tunbytte0001");
    QDir().mkpath(folder);
    KvernloKonstanter->SetCurrTunbytteDir(folder);
    LoggFoerTunbytte("Opprettet tunbyttet");
    // The first entry carries the fixture's starting time, 05.03.25 14.07. Moving the clock gives
    // the second its own stamp and shows that seconds are dropped: 09:05:59 becomes 09.05.
    clock.set(QDateTime(QDate(2025, 12, 31), QTime(9, 5, 59)));
    LoggFoerTunbytte("\u00c5pnet dokument \u00ab Skj\u00f8te \u00bb");
    const QStringList lines = readText(folder + "/Logg.txt");
    EXPECT_EQ(lines, QStringList({"31.12.25, 09.05, \u00c5pnet dokument \u00ab Skj\u00f8te \u00bb",
                                  "05.03.25, 14.07, Opprettet tunbyttet"}));
    // Fixed positions: date 1-8, time 11-15, text from 18.
    EXPECT_EQ(lines[0].mid(0, 8), "31.12.25");
    // Offsets count from 0 here: eight characters of date and two of separator put the time at 10,
    // and five more plus a separator put the text at 17.
    EXPECT_EQ(lines[0].mid(10, 5), "09.05");
    EXPECT_EQ(lines[0].mid(17), "\u00c5pnet dokument \u00ab Skj\u00f8te \u00bb");
    // Windows-1252 with CR LF on disk.
    EXPECT_TRUE(tb::test::readBytes(folder + "/Logg.txt").startsWith("31.12.25, 09.05, \xC5pnet"));
    EXPECT_TRUE(tb::test::readBytes(folder + "/Logg.txt").endsWith("tunbyttet\r\n"));
}

TEST_F(Logging, MultiLineTextAndKeptEncoding)
{
    QDir().mkpath(userPath("Bruker0"));
    // An existing log with a byte-order mark stays UTF-8.
    tb::test::writeBytes(userPath("Bruker0/Logg.txt"), "\xEF\xBB\xBF"
                                                       "01.01.25, 08.00, gammel\r\n");
    // Only the first line of the text gets a stamp. The whole entry goes above the older one with
    // its own lines in their given order.
    LoggFoerBruker("f\u00f8rste\r\nandre");
    EXPECT_EQ(readText(userPath("Bruker0/Logg.txt")),
              QStringList({"05.03.25, 14.07, f\u00f8rste", "andre", "01.01.25, 08.00, gammel"}));
    EXPECT_TRUE(tb::test::readBytes(userPath("Bruker0/Logg.txt")).startsWith("\xEF\xBB\xBF"));
}

TEST_F(Logging, NoCurrentCaseWritesNothingAndFailuresRaise)
{
    // An empty case folder means that no case is open: the call returns quietly and leaves both
    // the data and the program folder empty.
    KvernloKonstanter->SetCurrTunbytteDir("");
    LoggFoerTunbytte("x");
    EXPECT_TRUE(QDir(data).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(QDir(prog).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    KvernloKonstanter->SetCurrTunbytteDir(casePath("Tunbytte0404")); // folder gone
    EXPECT_THROW(LoggFoerTunbytte("x"), tb::EFileError);
    EXPECT_THROW(LoggFoerBruker("x"), tb::EFileError); // no Bruker0 folder
}
