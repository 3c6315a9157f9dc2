/*
 * Drives the accounts import page through the real window: the tests pick it in the navigation
 * bar, click its buttons and read back labels, lists and the case's Import.csv. File dialogs,
 * message boxes and opened documents go through the recording fakes of the base fixture, so a test
 * queues an answer before it clicks and inspects the recorded messages afterwards. Saved state is
 * checked by leaving the page and opening it again, which calls for a newly fetched page pointer
 * each time. The last test needs no window and looks only at the guide in the generated program
 * folder.
 */
#include "CaseWindow_fixture.h"
#include "KvernloPages.h"

#include "NavBar.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "TunbytteVindu.h"
#include "ImportSide.h"
#include "Hovedvindu.h"
#include "gui_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in QString's own
// global namespace. Inside the unnamed namespace below, it would not be picked up for failure
// messages.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString fixture(const QString &name)
{
    return tb::test::sourceDir() + QStringLiteral("/tests/casedata/fixtures/regnskap/") + name;
}

// The page groups digits with a no-break space, which does not compare equal to an ordinary space.
// Expected texts are therefore built with this constant. It has to be defined above kAgroVist,
// because globals in one source file are initialised from top to bottom.
const QString kNb = QStringLiteral("\u00a0");

class SentralImport : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        openCase();
        RegistrerSakVindu();
        window = std::make_unique<TunbytteVindu>();
        window->resize(1100, 720);
        // isVisible() is true only when the ancestors are shown too, so without this call the
        // positive visibility checks in the tests would fail.
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, while the page registrations and the base fixture's case still
        // exist.
        window.reset();
        // The registrations are static and outlive the fixture object. Empty ones replace them so
        // that the next test in this process starts without these pages.
        TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmSentralImport"), {});
        Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, {});
        TunbytteVindu::SetTilbakeTilOversikt({});
        CaseWindowTest::TearDown();
    }
    // Chooses "Import fra regnskap" in the navigation bar.
    ImportSide *open()
    {
        window->Knapp(QStringLiteral("dxItmImport"))->click();
        QApplication::processEvents();
        // The cast gives null when the current page is of another type, which is why tests assert
        // the result before using it.
        return qobject_cast<ImportSide *>(window->CurrForm());
    }
    void leave()
    {
        window->Knapp(QStringLiteral("dxItmJournal"))->click();
        QApplication::processEvents();
    }
    // Clicks the button with the file the open dialog answers ("" cancels).
    void importer(QPushButton *button, const QString &file)
    {
        // The answer is queued before the click because the button handler asks for the file while
        // click() is still running.
        messages.files.push_back(file);
        button->click();
        QApplication::processEvents();
    }
    // Emits the label's signal directly, so no mouse position inside the rich text has to be
    // found.
    static void klikkLenke(QLabel *l) { emit l->linkActivated(QStringLiteral("#")); }
    QString importCsv() const { return caseDir() + QStringLiteral("/Import/Import.csv"); }
    // Flattens the first four columns of each row into one text such as "1020|21|Jord og tomter
    // Kvernlo|350 000", so a whole row is compared at once. Every one of those cells must have an
    // item, since the pointers are used unchecked.
    static QStringList rader(QTableWidget *t)
    {
        QStringList r;
        for (int i = 0; i < t->rowCount(); ++i)
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(t->item(i, 0)->text(), t->item(i, 1)->text(), t->item(i, 2)->text(), t->item(i, 3)->text());
        return r;
    }

    std::unique_ptr<TunbytteVindu> window;
};

const QStringList kAgroVist = {"Post 3-A1a: 1" + kNb + "183" + kNb + "510",
                               "Post 3-A1b: 350" + kNb + "000",
                               "Post 3-A2c: -12" + kNb + "500",
                               "Post 3-B4: 79" + kNb + "800",
                               "Post 5-C-10: 60" + kNb + "300",
                               "Post 5-SaldoA: 100" + kNb + "000",
                               "Post 5-SaldoC1: 330" + kNb + "000"};

} // namespace

TEST_F(SentralImport, EmptyCaseShowsTheInstructions)
{
    ImportSide *p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(window->lblTittel->text(), QStringLiteral(" Sentrale data  |  Import fra regnskap"));
    EXPECT_TRUE(p->lblInstruks->isVisible());
    EXPECT_TRUE(p->lblInstruks->text().startsWith(QStringLiteral("For \u00e5 effektivisere")));
    EXPECT_FALSE(p->lnkDetaljer->isVisible());
    EXPECT_FALSE(p->lstVerdier->isVisible());
    EXPECT_FALSE(p->grdDetaljer->isVisible());
    EXPECT_FALSE(p->lstAgro->isVisible());
    tb::test::grabToPng(window.get(), QStringLiteral("import-tom"));
}

TEST_F(SentralImport, AgroImportShowsValuesDetailsAndSurvivesReopening)
{
    ImportSide *p = open();
    ASSERT_TRUE(p);
    importer(p->btnAgro, fixture("agro_saldobalanse.csv"));
    EXPECT_TRUE(messages.texts("show").isEmpty()) << messages.lastText().toStdString();
    EXPECT_EQ(p->VisteVerdier(), kAgroVist);
    EXPECT_TRUE(p->lstVerdier->isVisible());
    EXPECT_TRUE(p->lblMerknad->isVisible());
    EXPECT_FALSE(p->lblInstruks->isVisible());
    EXPECT_TRUE(p->lnkDetaljer->isVisible());
    // 19 bytes cover exactly the first line: 17 characters of "POST3-A1a=1183510" plus CR and LF.
    // The file stores the plain number, while the list shows the same amount grouped as 1 183 510.
    EXPECT_EQ(tb::test::readBytes(importCsv()).left(19), QByteArray("POST3-A1a=1183510\r\n"));
    tb::test::grabToPng(window.get(), QStringLiteral("import-agro-verdier"));

    klikkLenke(p->lnkDetaljer);
    EXPECT_TRUE(p->grdDetaljer->isVisible());
    EXPECT_FALSE(p->lstVerdier->isVisible());
    EXPECT_TRUE(p->lnkDetaljer->text().contains(QStringLiteral("Skjul detaljer")));
    const QStringList r = rader(p->grdDetaljer);
    // An assertion rather than an expectation, because the indexing at 0 and 9 below relies on the
    // size.
    ASSERT_EQ(r.size(), 11);
    EXPECT_EQ(r.at(0), QStringLiteral("1020|21|Jord og tomter Kvernlo|350") + kNb + "000");
    EXPECT_EQ(r.at(9), QStringLiteral("2050|20|Egenkapital|-2") + kNb + "345" + kNb + "678");
    tb::test::grabToPng(window.get(), QStringLiteral("import-agro-detaljer"));
    klikkLenke(p->lnkDetaljer);
    EXPECT_TRUE(p->lstVerdier->isVisible());
    EXPECT_TRUE(p->lnkDetaljer->text().contains(QStringLiteral("Se detaljer")));

    // Double-clicking the heading shows the raw lines.
    QTest::mouseDClick(p->lblOverskrift, Qt::LeftButton);
    EXPECT_TRUE(p->lstAgro->isVisible());
    // The raw list has 13 lines against 11 rows in the details, so the two views are counted
    // separately.
    EXPECT_EQ(p->lstAgro->count(), 13);
    QTest::mouseDClick(p->lblOverskrift, Qt::LeftButton);
    EXPECT_FALSE(p->lstAgro->isVisible());

    // Cancelling the dialog changes nothing.
    const QByteArray lagret = tb::test::readBytes(importCsv());
    // Cancels through the other program's button, so this also shows that merely starting a Duett
    // import leaves Agro's values in place.
    importer(p->btnDuett, QString());
    EXPECT_EQ(p->VisteVerdier(), kAgroVist);
    EXPECT_EQ(tb::test::readBytes(importCsv()), lagret);

    // Opening the page again shows the saved values and records.
    leave();
    // The earlier pointer belongs to the page that was left, so it is fetched anew before anything
    // is read.
    p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->VisteVerdier(), kAgroVist);
    klikkLenke(p->lnkDetaljer);
    EXPECT_EQ(rader(p->grdDetaljer).size(), 11);
}

TEST_F(SentralImport, DetailsShowTheRecordsOfTheImportInUse)
{
    // Duett first, then Agro: Import.csv holds Agro's values, and so must
    // the details after reopening.
    ImportSide *p = open();
    importer(p->btnDuett, fixture("duett_saldobalanse.csv"));
    importer(p->btnAgro, fixture("agro_saldobalanse.csv"));
    leave();
    p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->VisteVerdier(), kAgroVist);
    klikkLenke(p->lnkDetaljer);
    ASSERT_EQ(p->grdDetaljer->rowCount(), 11);
    EXPECT_EQ(p->grdDetaljer->item(0, 0)->text(), QStringLiteral("1020"));
    EXPECT_EQ(p->lstDuett->count(), 12); // the other program's raw lines stay

    // And the other way round.
    importer(p->btnDuett, fixture("duett_saldobalanse.csv"));
    leave();
    p = open();
    klikkLenke(p->lnkDetaljer);
    // Seven rows instead of eleven tell that the details now come from Duett. Stopping here on a
    // mismatch also protects the item lookups below.
    ASSERT_EQ(p->grdDetaljer->rowCount(), 7);
    EXPECT_EQ(p->grdDetaljer->item(0, 2)->text(), QStringLiteral("Driftsbygning fj\u00f8s 2009"));
    EXPECT_EQ(p->grdDetaljer->item(0, 1)->text(), QStringLiteral("20"));
}

TEST_F(SentralImport, BadFileGivesTheLineAndKeepsTheValues)
{
    ImportSide *p = open();
    importer(p->btnAgro, fixture("agro_saldobalanse.csv"));
    const QByteArray lagret = tb::test::readBytes(importCsv());

    // A Duett file handed to the Agro button serves as the unreadable input. It is copied into the
    // test's own data folder under a name of its own.
    const QString feil = data + QStringLiteral("/Duett.csv");
    QFile::copy(fixture("duett_saldobalanse.csv"), feil);
    importer(p->btnAgro, feil);
    // Messages accumulate over the test, so a count of one also proves that the good import before
    // it reported nothing.
    ASSERT_EQ(messages.texts("show").size(), 1);
    const QString tekst = messages.lastText();
    RecordProperty("melding", tekst.toStdString());
    // The message has to name the offending line and also point to the button that fits the file.
    EXPECT_TRUE(tekst.contains(QStringLiteral("Linje 3:"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Hent import-fil fra Duett"))) << tekst.toStdString();
    EXPECT_EQ(messages.entries.back().icon, tb::MessageService::Icon::Error);
    EXPECT_EQ(p->VisteVerdier(), kAgroVist);
    EXPECT_EQ(tb::test::readBytes(importCsv()), lagret);
    tb::test::grabToPng(window.get(), QStringLiteral("import-feil"));
}

// Unlike a file that cannot be read, which leaves everything as it was, a readable file with
// nothing relevant clears both the page and Import.csv.
TEST_F(SentralImport, FileWithoutRelevantLinesEmptiesTheValues)
{
    ImportSide *p = open();
    // A successful import comes first so that there are values to remove; on an empty case the
    // checks below would prove nothing.
    importer(p->btnDuett, fixture("duett_saldobalanse.csv"));
    const QString drift = data + QStringLiteral("/drift.csv");
    // The header and columns are well formed, and the single record is a milk sale on account
    // 3000.2. The import thus gets past parsing and ends with no values.
    writeFile(drift, {QStringLiteral("Konto;Beskrivelse;\u00c5r;Periode;Regnskap;Linjetype;IB;Bevegelse;UB"),
                      QStringLiteral("3000.2;Salg melk;2024;12;Finansregnskap;3;0;0;-1 204 330,00")});
    importer(p->btnDuett, drift);
    ASSERT_EQ(messages.texts("show").size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(
        QStringLiteral("Kunne ikke finne relevante regnskapsopplysninger i denne filen. Sjekk at filen korrekt.")));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("er fjernet")));
    EXPECT_TRUE(p->VisteVerdier().isEmpty());
    EXPECT_TRUE(p->lblInstruks->isVisible());
    EXPECT_FALSE(p->lnkDetaljer->isVisible());
    EXPECT_EQ(tb::test::readBytes(importCsv()), QByteArray());

    // Reopening shows that the removal was saved and not just made on screen.
    leave();
    p = open();
    EXPECT_TRUE(p->VisteVerdier().isEmpty());
    EXPECT_TRUE(p->lblInstruks->isVisible());
}

TEST_F(SentralImport, HelpButtons)
{
    ImportSide *p = open();
    p->btnHjelpAgro->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("G\u00e5 til rapporter i Agro \u00d8konomi\n"
                                                  "- Velg rapportprofilen \"Eksport\" fra nedtrekkslisten.\n"
                                                  "- Kj\u00f8r rapporten \"Saldobalanse semikolondelt (CSV)\".\n"
                                                  "- Filen som opprettes, skal importeres her."));
    // Without the guide nothing opens and the missing file is named; the
    // shipped guide opens.
    p->btnHjelpDuett->click();
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Finner ikke veiledningen \u00abImport fra Duett.pdf\u00bb")))
        << messages.lastText().toStdString();
    // The folder must exist before the copy, since QFile::copy does not create missing
    // directories.
    QDir().mkpath(prog + QStringLiteral("/HJELP/pdf/Info"));
    QFile::copy(QStringLiteral(TB_BINARY_DIR "/programdir/HJELP/pdf/Info/Import fra Duett.pdf"),
                prog + QStringLiteral("/HJELP/pdf/Info/Import fra Duett.pdf"));
    p->btnHjelpDuett->click();
    // Exactly one opened document after two clicks: the first click, made while the guide was
    // missing, added none.
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened.front().toLocalFile(), prog + QStringLiteral("/HJELP/pdf/Info/Import fra Duett.pdf"));
}

// Checks the generated program folder itself, the same source HelpButtons copies its guide from.
// The "%PDF-" signature rules out an empty or placeholder file that merely has the right name.
TEST(SentralImportHjelp, DuettGuideIsShipped)
{
    const QString pdf = QStringLiteral(TB_BINARY_DIR "/programdir/HJELP/pdf/Info/Import fra Duett.pdf");
    EXPECT_TRUE(QFileInfo(pdf).isFile());
    EXPECT_TRUE(tb::test::readBytes(pdf).startsWith("%PDF-"));
}

TB_GUI_TEST_MAIN()
