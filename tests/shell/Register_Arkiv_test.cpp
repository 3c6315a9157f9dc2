// The archive window over the fixture's archived cases.

#include "Register_fixture.h"

#include "ArkivVindu.h"
#include "gui_main.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

using namespace registertest;

namespace {

// Reads the rows as the user sees them, with the filter applied; Data() holds the whole archive.
QStringList rows(const ArkivVindu &f)
{
    QStringList out;
    for (int i = 0; i < f.lstTunbytter->count(); ++i)
        out << f.lstTunbytter->item(i)->text();
    return out;
}

QStringList content(const ArkivVindu &f)
{
    QStringList out;
    for (int i = 0; i < f.lstInnhold->count(); ++i)
        out << f.lstInnhold->item(i)->text();
    return out;
}

// Sends a real mouse click, so the window's own handling of a choice runs. The list takes mouse
// events on its viewport, and visualItemRect gives its rectangle in those coordinates. The row
// counts among the rows shown, so the same number can mean another case once a filter is set.
void click(ArkivVindu &f, int row)
{
    QListWidgetItem *it = f.lstTunbytter->item(row);
    ASSERT_NE(it, nullptr);
    QTest::mouseClick(f.lstTunbytter->viewport(), Qt::LeftButton, {}, f.lstTunbytter->visualItemRect(it).center());
}

} // namespace

// The archive holds three cases: number 13, "Arkivert", comes from the base fixture, and 14 and 15
// are added here. Only 14 is given documents, calculations and a log; 13 serves as the empty case.
class Arkiv : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        AktivBruker->HentBrukerAttributter();
        writeCase(14, QStringLiteral("Berit Lund"), QStringLiteral("Lundgaard"), QStringLiteral("04.04.21"),
                  QStringLiteral("Ivar Hansen"), false);
        writeCase(15, QStringLiteral("Ola Bakken"), QStringLiteral("Bakken"), QStringLiteral("10.10.19"),
                  QStringLiteral("Ivar Hansen"), false);
        const QString c = casePath(14);
        // The last line has no "=", and the window is expected to show such a line whole instead
        // of dropping it.
        tb::test::writeText1252(
            c + QStringLiteral("/DokNavn.txt"),
            {QStringLiteral("Dok1=Skj\u00f8te"), QStringLiteral("Dok7=Kontrakt"), QStringLiteral("Uten likhetstegn")});
        // The name is in capitals on purpose: the file must be found whatever the case of its
        // letters, also where the file system tells them apart.
        tb::test::writeText1252(c + QStringLiteral("/EDOKNAVN.TXT"), {QStringLiteral("E1=Brev til banken")});
        tb::test::writeText1252(c + QStringLiteral("/logg.txt"),
                                {QStringLiteral("04.04.21, 10.00, Eksportere tunbyttet"),
                                 QStringLiteral("04.04.21, 09.00, Opprettet tunbyttet")});
        // Calculation 2 has a name here but no file below, so it must not be listed. Only 1 and 5
        // have both.
        tb::test::writeText1252(
            prog + QStringLiteral("/KalkNavn.txt"),
            {QStringLiteral("1=Generasjonsskifte"), QStringLiteral("2=Skatt"), QStringLiteral("5=Likviditet")});
        tb::test::writeBytes(c + QStringLiteral("/kalkyler/Kalk1.txt"), "a");
        tb::test::writeBytes(c + QStringLiteral("/kalkyler/Kalk5.txt"), "b");
    }
};

// A list line holds five fields separated by ";", and outer blanks are dropped. A year that is no
// number gives 0. The id is read from the digits at the end of the path, four at most:
// Tunbytte0014 gives 14, Tunbytte12345 gives 2345, Sak7 gives 7, and a path without digits gives
// -1.
TEST(ArkivModel, EntriesFromListLines)
{
    struct Case {
        const char *line;
        int year;
        const char *path, *user, *name;
        int id;
    } cases[] = {
        {"  Lund;2021;/d/Tunbytte0014;Berit Lund;Lund  ", 2021, "/d/Tunbytte0014", "Berit Lund", "Lund", 14},
        {"A;20;/d/Tunbytte12345;B^:C;A", 20, "/d/Tunbytte12345", "B;C", "A", 2345},
        {"A;x;/d/Sak7;B;A", 0, "/d/Sak7", "B", "A", 7},
        {"A;2020;/d/Tunbytte;B;A", 2020, "/d/Tunbytte", "B", "A", -1},
        {"   ", 0, "", "", "", -1},
    };
    for (const Case &c : cases) {
        ArkivertTunbytte t{QString::fromUtf8(c.line)};
        EXPECT_EQ(t.Fyear, c.year) << c.line;
        EXPECT_EQ(t.FPath, QString::fromUtf8(c.path));
        EXPECT_EQ(t.FUser, QString::fromUtf8(c.user));
        EXPECT_EQ(t.FName, QString::fromUtf8(c.name));
        EXPECT_EQ(t.getIdFromPath(), c.id) << c.line;
    }
}

TEST_F(Arkiv, ListsCountsFiltersAndShowsContentPerTab)
{
    ArkivVindu f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunbytte  |  Arkiv  |  <Ingen tunbytter valgt>"));
    EXPECT_EQ(f.lblAntall->text(), QStringLiteral("3 tunbytter i arkivet"));
    // The rows are ordered by name. By case number, Lundgaard (14) would come before Bakken (15).
    EXPECT_EQ(rows(f), (QStringList{"Arkivert", "Bakken", "Lundgaard"}));
    EXPECT_FALSE(f.acTaUt->isEnabled());

    f.edtSok->setText(QStringLiteral("berit")); // the seller's name
    EXPECT_EQ(rows(f), QStringList{"Lundgaard"});
    click(f, 0);
    // The year in the title comes from the case's date, 04.04.21, with the century added.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunbytte  |  Arkiv  |  <Lundgaard (2021), Berit Lund>"));
    EXPECT_TRUE(f.acTaUt->isEnabled());
    EXPECT_TRUE(f.acEksporter->isEnabled());
    EXPECT_EQ(content(f), (QStringList{"Skj\u00f8te", "Kontrakt", "Uten likhetstegn"}));
    f.tcInnhold->setCurrentIndex(1);
    EXPECT_EQ(content(f), QStringList{"Brev til banken"});
    f.tcInnhold->setCurrentIndex(2);
    EXPECT_EQ(content(f), (QStringList{"Generasjonsskifte", "Likviditet"}));
    f.tcInnhold->setCurrentIndex(3);
    // The fourth tab shows the case's log, one row for each of the two lines written in SetUp.
    EXPECT_EQ(content(f).size(), 2);
    EXPECT_TRUE(f.lstInnhold->isEnabled());
    f.show();
    tb::test::grabToPng(&f, QStringLiteral("arkiv"));

    f.edtSok->setText(QStringLiteral("ingen slik"));
    // A search without a match leaves the list enabled but empty, since the archive still has
    // cases. Only an empty archive disables it. The actions go off in both, as no case is chosen.
    EXPECT_TRUE(f.lstTunbytter->isEnabled());
    EXPECT_EQ(f.lstTunbytter->count(), 0);
    EXPECT_FALSE(f.acTaUt->isEnabled());
    EXPECT_FALSE(f.acSlett->isEnabled());
    EXPECT_FALSE(f.acEksporter->isEnabled());

    // An empty case: every tab empty and disabled.
    f.edtSok->clear();
    click(f, 0);
    // The log tab was the current one; choosing another case goes back to the first tab.
    EXPECT_EQ(f.tcInnhold->currentIndex(), 0);
    EXPECT_TRUE(content(f).isEmpty());
    EXPECT_FALSE(f.lstInnhold->isEnabled());
}

// The rows show each case's number: searching for it finds it. Enter in the
// search field picks the first case found; it does not close the window.
TEST_F(Arkiv, TheSearchFindsTheNumberAndEnterPicksTheFirstCase)
{
    ArkivVindu f;
    f.show();
    // The field can only take the keyboard focus in an active window.
    QApplication::setActiveWindow(&f);
    f.edtSok->setFocus();
    QTest::keyClicks(f.edtSok, QStringLiteral("0015"));
    EXPECT_EQ(rows(f), QStringList{"Bakken"});
    f.edtSok->setText(QStringLiteral("tunbytte0014"));
    EXPECT_EQ(rows(f), QStringList{"Lundgaard"});
    f.edtSok->setText(QStringLiteral("00"));
    // The folder numbers 0013, 0014 and 0015 all contain "00", so each case matches.
    EXPECT_EQ(rows(f).size(), 3);
    QTest::keyClick(f.edtSok, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    // A result of 0 is also what a rejected dialog gives, so visibility is checked as well:
    // together they show that Enter neither accepted nor closed the window.
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(f.lstTunbytter->currentRow(), 0);
    EXPECT_TRUE(f.windowTitle().contains(rows(f).first())) << f.windowTitle().toStdString();
    EXPECT_TRUE(f.acTaUt->isEnabled());
    // With nothing found Enter does nothing at all.
    f.edtSok->setText(QStringLiteral("ingen slik"));
    f.edtSok->setFocus();
    // Key_Enter is the key on the number pad, while Key_Return above is the main one; both must be
    // handled.
    QTest::keyClick(f.edtSok, Qt::Key_Enter);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Arkiv, TheShippedCalculationNamesListTheCaseCalculations)
{
    // The program folder's own KalkNavn.txt names the case window's four
    // calculations; a case lists those it has a file of, versions aside.
    const QString shipped = QStringLiteral(TB_BINARY_DIR "/programdir/KalkNavn.txt");
    ASSERT_TRUE(QFile::exists(shipped)) << "build the target programdir";
    // QFile::copy does not overwrite, so the fixture's file goes first. The copy is given other
    // letter cases, and the window must still find it.
    QFile::remove(prog + QStringLiteral("/KalkNavn.txt"));
    ASSERT_TRUE(QFile::copy(shipped, prog + QStringLiteral("/kalknavn.TXT")));
    const QString k = casePath(14) + QStringLiteral("/kalkyler/");
    QFile::remove(k + QStringLiteral("Kalk1.txt"));
    QFile::remove(k + QStringLiteral("Kalk5.txt"));
    struct Case {
        QStringList files, names;
    } cases[] = {
        {{}, {}},
        {{"Kalk7.txt", "Kalk7_v1.txt"}, {"Skattepliktig gevinst"}},
        {{"Kalk6.txt", "Kalk9.txt", "Kalk11.txt"},
         {"Skattepliktig gevinst", "Oppskriving i uskifte", "Kostprisfordeling", "Oppstartsverdier"}},
    };
    // The files pile up from one round to the next: the third adds 6, 9 and 11 to the 7 of the
    // second, which makes four names. Kalk7_v1.txt is a version of 7 and gives no row of its own.
    // Number 7 comes first in the last list, so the rows do not follow the numbers.
    for (const Case &c : cases) {
        for (const QString &f : c.files)
            tb::test::writeBytes(k + f, "KalkyleNr=1");
        ArkivVindu f;
        f.edtSok->setText(QStringLiteral("berit"));
        click(f, 0);
        f.tcInnhold->setCurrentIndex(2);
        EXPECT_EQ(content(f), c.names) << c.files.join(' ').toStdString();
    }
}

TEST_F(Arkiv, CountLabelAndEmptyArchive)
{
    QDir(casePath(13)).removeRecursively();
    QDir(casePath(15)).removeRecursively();
    {
        // The window counts the folders when it is built, so a new one is needed after each
        // removal. One case takes the singular "tunbytte"; none takes the plural.
        ArkivVindu f;
        EXPECT_EQ(f.lblAntall->text(), QStringLiteral("1 tunbytte i arkivet"));
    }
    QDir(casePath(14)).removeRecursively();
    ArkivVindu f;
    EXPECT_EQ(f.lblAntall->text(), QStringLiteral("0 tunbytter i arkivet"));
    EXPECT_FALSE(f.lstTunbytter->isEnabled());
    EXPECT_FALSE(f.lstInnhold->isEnabled());
}

TEST_F(Arkiv, DeletingUnderAFilterDeletesOnlyTheChosenCase)
{
    ArkivVindu f;
    f.edtSok->setText(QStringLiteral("bakken"));
    // Under this filter row 0 is case 15, while row 0 of the whole archive is case 13. Using the
    // visible row as an index into the unfiltered data would delete the wrong case.
    click(f, 0);
    messages.answers = {tb::MessageService::Answer::No};
    f.acSlett->trigger();
    EXPECT_TRUE(QFileInfo::exists(casePath(15)));
    messages.clear();
    // No answer is prepared this time, and the message service then lets the deletion through.
    f.acSlett->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              QStringList{"Er du sikker at du \u00f8nsker \u00e5 slette dette tunbyttet?"});
    EXPECT_FALSE(QFileInfo::exists(casePath(15)));
    EXPECT_TRUE(QFileInfo::exists(casePath(13)));
    EXPECT_TRUE(QFileInfo::exists(casePath(14)));
    EXPECT_EQ(f.lblAntall->text(), QStringLiteral("2 tunbytter i arkivet"));
    EXPECT_EQ(f.Data().Count(), 2);
    f.edtSok->clear();
    EXPECT_EQ(rows(f), (QStringList{"Arkivert", "Lundgaard"}));

    // Deleting the second row selects and loads the one before it.
    click(f, 1);
    f.acSlett->trigger();
    EXPECT_EQ(rows(f), QStringList{"Arkivert"});
    EXPECT_EQ(f.lstTunbytter->currentRow(), 0);
    EXPECT_EQ(f.Info().FPath, casePath(13));
    // No click comes before this: the deletion above must have loaded the remaining case, not
    // merely marked its row, for this one to work on case 13.
    f.acSlett->trigger();
    EXPECT_FALSE(f.lstTunbytter->isEnabled());
    EXPECT_FALSE(f.lstInnhold->isEnabled());
    EXPECT_EQ(f.lblAntall->text(), QStringLiteral("0 tunbytter i arkivet"));
}

TEST_F(Arkiv, RestoringMakesTheCaseActiveAgain)
{
    ArkivVindu f;
    click(f, 2); // Lundgaard
    f.acTaUt->trigger();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(valueIn(casePath(14) + QStringLiteral("/Info.txt"), QStringLiteral("Aktiv")), QStringLiteral("True"));
    // The active case is stored as a plain number, without the leading zeros of the folder name.
    EXPECT_EQ(AktivBruker->BrukerAttributter.value(QStringLiteral("AktivtTunbytte")), QStringLiteral("14"));
    // The newest entry is the first line of the log. It names the case by its seller, Berit Lund,
    // and not by the name in the archive list.
    EXPECT_EQ(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, Tok frem tunbyttet [Berit Lund] fra arkivet"));
}

TEST_F(Arkiv, ExportSaysDoneOnlyWhenTheArchiveWasWrittenAndAMissingFolderIsReported)
{
    ArkivVindu f;
    click(f, 2);
    // The file dialog is answered with a path in a folder that does not exist, so the archive
    // cannot be written. Just one message may follow, and it must be an error.
    messages.files = {tmp.path() + QStringLiteral("/finnes/ikke/Lundgaard.zip")};
    f.acEksporter->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
    EXPECT_FALSE(messages.texts(QStringLiteral("show")).contains(QStringLiteral("Ferdig...")));
    EXPECT_EQ(messages.entries.back().icon, tb::MessageService::Icon::Error);

    messages.clear();
    const QString zip = tmp.path() + QStringLiteral("/Lundgaard.zip");
    messages.files = {zip};
    f.acEksporter->trigger();
    // The first entry is the file dialog with its suggestion: the home folder and the name of the
    // case.
    EXPECT_EQ(messages.entries.front().text, QDir::homePath() + QStringLiteral("/Lundgaard.zip"));
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{"Ferdig..."});
    EXPECT_TRUE(QFileInfo(zip).isFile());
    EXPECT_EQ(tb::test::readText(casePath(14) + QStringLiteral("/logg.txt")).size(), 2); // no log line

    // A case folder that went away: the error, nothing loaded, export off.
    messages.clear();
    // The folder is removed while the window is open, so its row is still in the list and the loss
    // is only noticed when the case is clicked.
    QDir(casePath(13)).removeRecursively();
    click(f, 0);
    EXPECT_EQ(messages.texts(QStringLiteral("show")),
              QStringList{QStringLiteral("Mappe [%1] finnes ikke").arg(casePath(13))});
    EXPECT_FALSE(f.Info().FActive);
    EXPECT_FALSE(f.acEksporter->isEnabled());
}

TB_GUI_TEST_MAIN()
