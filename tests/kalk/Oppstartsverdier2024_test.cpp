// The opening-values window hosted by the main window on a case folder: the
// taxable-gain file imported, the property value file read through its codec
// (and left as it was), the grids built, both watchers, and the saved file.

#include "DocxBuilder.h"
#include "FileSystem.h"
#include "HovedVindu.h"
#include "KalkForm.h"
#include "KalkProgram_fixture.h"
#include "NumberEdit.h"
#include "ScreenFit.h"
#include "Oppstartsverdier2024.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "VerdierEiendom.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tb::kalk;
using kostpris::Importside;
using tb::Verdier2020;

namespace {

// Makes one property object with the fields the window reads. KOSTPRISOPPGAVE is the key to a row
// of section III, so its text has to match the post exactly, while NARINGSTYPE decides which grid
// the object lands in: 0 for the farm, 1 for forest, 2 for other property.
Verdier2020 obj(int id, int kind, const QString &post, const QString &beskrivelse, int full, int saldo, int gevinst,
                 const QString &konto, const QString &saldogruppe = QString())
{
    Verdier2020 v;
    v.ID = id;
    v.NARINGSTYPE = kind;
    v.KOSTPRISOPPGAVE = post;
    v.BESKRIVELSE = beskrivelse;
    v.FULLVERDI = full;
    v.SALDOVERDI = saldo;
    v.GEVINST = gevinst;
    v.REGNSKAPSKONTO = konto;
    v.SALDOGRUPPE = saldogruppe;
    v.BYGGEAAR = QStringLiteral("1978");
    return v;
}

// A farm with two kår dwellings, forest and a rented-out plot.
QList<Verdier2020> gard()
{
    // The two dwellings share one post, and their cost prices 250000 + 150000 and gains 100000 +
    // 50000 match the 400000 and 150000 in the heir's gain file below. Object 5 has no values, so
    // its row gets no import. Object 8 has a post that fits no row; it is counted in the list of
    // eight but belongs to none of the grids checked here.
    return {
        obj(1, 0, "1a) Jord, gr\u00f8fter mv", "Dyrka mark 120 daa", 1000000, 400000, 300000, "1100",
            "Ikke avskrivbar"),
        obj(2, 0, "2a) V\u00e5ningshus", "V\u00e5ningshus 1952", 2000000, 800000, 500000, "1120"),
        obj(3, 0, "2b) K\u00e5rbolig", "K\u00e5rbolig", 500000, 250000, 100000, "1130"),
        obj(4, 0, "2b) K\u00e5rbolig", "Kv\u00e5rnhuset", 300000, 150000, 50000, "1131"),
        obj(5, 0, "4b) Driftsbygning 1", "Fj\u00f8s og l\u00e5ve", 0, 0, 0, "1160", "Saldo H"),
        obj(6, 1, "1) Skog og grunn", "Produktiv skog", 600000, 300000, 100000, "1200"),
        obj(7, 2, "1) Annen fast eiendom (ikke jord/skog) 1", "Utleietomt", 200000, 100000, 50000, "1300", "Saldo J"),
        obj(8, 3, "x", "Annet", 99999, 0, 0, "")};
}

// The taxable-gain file of a free sale (the buyer not entitled to inherit).
QByteArray friHandel()
{
    // With these figures the weights of section III are 1000000 land, 2000000 residence, 600000
    // forest, 200000 other property and 800000 - 500000 = 300000 net for the dwellings, 4100000 in
    // all. The amount to distribute is 2650000, so land gets 2650000 * 1000000 / 4100000 =
    // 646341.46.
    return "KalkyleNr=7\r\ncbKjoperArveberettiget=False\r\ncbSelgerEidI10Ar=True\r\ncb75pst=False\r\n"
           "cbSelgerTarGevinsten=True\r\nlbG_KjAvskrGrl_Old=2000000\r\nlbG_KjIkkeAvskrKostpris_Old=1550000\r\n"
           "edtOverdragelsesomkostninger=50000\r\nlbB_KjAvskrGrl_Old=200000\r\nlbB_KjIkkeAvskrKostpris_Old=100000\r\n"
           "edtKapBoTotalt=500000\r\nedtA9=600000\r\nedtVerdiJord1=1000000\r\nedtVerdiEgenBolig=2000000\r\n"
           "edtKarTotalt=800000\r\nedtVerdiSkog1=600000\r\nedtVerdiAnnenSkattepliktigEiend1=200000\r\n"
           "edtVerdiDriftsbygninger=0\r\n";
}

// An heir taking over the seller's input values; the seller does not take the gain.
QByteArray arvInngangsverdier()
{
    // The edtKostpris and edtGevinst figures come in pairs so that a test can tell whether the
    // gain was added: land must import as 400000, not 700000, when the seller does not take the
    // gain.
    return "KalkyleNr=7\r\ncbKjoperArveberettiget=True\r\ncbSelgerEidI10Ar=True\r\ncb75pst=False\r\n"
           "cbSelgerTarGevinsten=False\r\nrbIkkeHaGevinst=True\r\nedtOverdragelsesomkostninger=100000\r\n"
           "lbA9=1900000\r\nlbA_SkattepliktigGevinst_New=0\r\nlbH9=100000\r\nlbI9=0\r\nlbI10_Pos=0\r\n"
           "edtKostprisJord1=400000\r\nedtGevinstJord1=300000\r\nedtKostprisEgenBolig=800000\r\n"
           "edtGevinstEgenBolig=500000\r\nedtKostprisKarBolig=400000\r\nedtGevinstKarBolig=150000\r\n"
           "edtKostprisSkog1=300000\r\nedtGevinstSkog1=100000\r\nedtKostprisAnnenSkattepliktigEiend1=100000\r\n"
           "edtGevinstAnnenSkattepliktigEiend1=50000\r\n";
}

// Builds a program folder and a case folder under one temporary directory and opens the real main
// window on them. A test writes its gain file before start() when the window should find it at
// opening, or afterwards when the watcher should.
class Kalkyle11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The calculation forms must be registered before a main window is asked to open one,
        // since the window is reached through the file and not constructed directly.
        registrerKalkyleformer();
        prog = tmp.filePath(QStringLiteral("prog"));
        sak = tmp.filePath(QStringLiteral("DATA/TUNBYTTER/Tunbytte0012"));
        kalk = sak + QStringLiteral("/Kalkyler");
        ASSERT_TRUE(QDir().mkpath(kalk));
        ASSERT_TRUE(QDir().mkpath(prog));
        fil = kalk + QStringLiteral("/Kalk11.txt");
        // The two name keys differ on purpose: the window has to show the value of Tunbytte in the
        // field called edtTunbytte, not the saved text of the field itself.
        ASSERT_TRUE(tb::saveBytes(fil, "KalkyleNr=11\r\nTunbytte=Ola Nordmann\r\nedtTunbytte=Nordre Li, 12/3\r\n"));
        tb::VerdierEiendomFil(sak).save(gard());
        QApplication::setApplicationName(HovedVindu::AppTitle);
    }
    // Closes the window while the temporary folder and the recording services still exist.
    void TearDown() override { vindu.reset(); }
    // Opens Kalk11.txt the way the program is started from the command line and returns the form
    // inside. The reference is owned by the window and dies with it, so a test that starts again
    // resets vindu first; plain assignment would build the new window while the old one was still
    // alive.
    Oppstartsverdier2024 &start()
    {
        vindu = std::make_unique<HovedVindu>(prog, tmp.path());
        vindu->show();
        // The name is split at its blank into two arguments, as a shell would pass it, so the
        // window must join the arguments before it looks for the Fil and Navn marks.
        EXPECT_TRUE(vindu->TilpassMeny(
            {QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")}));
        EXPECT_NE(vindu->AktivForm, nullptr);
        // The cast is unchecked and holds because fil is a calculation with KalkyleNr=11.
        return *static_cast<Oppstartsverdier2024 *>(vindu->AktivForm);
    }
    // Writes the taxable-gain file beside Kalk11.txt. With sekunderFrem its modification time is
    // moved ahead, so the watcher's outcome does not hang on how coarse the file system's clock
    // is. An ASSERT in here leaves only this helper, not the test that called it.
    void gevinst(const QByteArray &body, int sekunderFrem = 0)
    {
        const QString p = kalk + QStringLiteral("/Kalk7.txt");
        ASSERT_TRUE(tb::saveBytes(p, body));
        if (sekunderFrem)
            settTid(p, sekunderFrem);
    }
    // Qt sets a file time only on an open file, and ReadWrite opens it without truncating what was
    // just written.
    static void settTid(const QString &p, int sekunderFrem)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(sekunderFrem), QFileDevice::FileModificationTime));
    }
    long double v(Oppstartsverdier2024 &f, const char *n) { return f.kontroller[QLatin1String(n)].Verdi(); }
    // Adds the grids' final sums. These come from rounded rows, so the callers compare with a
    // tolerance of a few kroner instead of demanding equality.
    static long double sumPaneler(const Oppstartsverdier2024 &f)
    {
        long double s = 0;
        for (const auto &p : f.objekter().paneler())
            s += p.sumEndelig;
        return s;
    }

    // Members are destroyed in reverse order, so vindu must stay last: the window goes before the
    // message and shell recorders and before the folder it works in.
    QTemporaryDir tmp;
    QString prog, sak, kalk, fil;
    tb::test::RecordingMessageService messages;
    tb::test::RecordingShellService shell;
    std::unique_ptr<HovedVindu> vindu;
};

TEST_F(Kalkyle11, FreeSaleFromTheGainFileAndThePropertyValues)
{
    gevinst(friHandel());
    // Taken before the window opens, so the comparison at the end of the test covers opening,
    // exporting and saving alike.
    const QByteArray verdierFoer = tb::test::readBytes(sak + QStringLiteral("/SentralVerdierEiendom.csv"));
    Oppstartsverdier2024 &f = start();
    EXPECT_EQ(vindu->windowTitle(),
              QStringLiteral("Tunbytte  |  Ola Nordmann  |  ") + Oppstartsverdier2024::Tittel);
    EXPECT_EQ(f.aktivSide(), Importside::FriHandel);
    EXPECT_EQ(f.pcImport->currentWidget()->objectName(), QStringLiteral("tsFriHandel"));
    // The case's name as the main program wrote it, shown as a field the
    // program fills.
    auto *navn = f.findChild<QLineEdit *>(QStringLiteral("edtTunbytte"));
    EXPECT_EQ(navn->text(), QStringLiteral("Ola Nordmann"));
    EXPECT_TRUE(navn->isReadOnly());
    EXPECT_EQ(v(f, "orid_13391_1"), 2650000);
    EXPECT_NEAR(double(v(f, "IIIA36_VerdiFordeltUten")), 646341.46, 0.005);
    EXPECT_EQ(f.kontroller[QStringLiteral("IIIA36_Regnskapskonto")].Text(), QStringLiteral("1100"));
    // Later of the two kår dwellings in the file.
    EXPECT_EQ(f.kontroller[QStringLiteral("IIIA41_Regnskapskonto")].Text(), QStringLiteral("1131"));
    // No import for the farm building: its account data are cleared.
    EXPECT_EQ(f.kontroller[QStringLiteral("IIIA51_Regnskapskonto")].Text(), QString());

    // The grid over the objects: both dwellings share the net value and the
    // rows add up to E7.
    const auto &jord = f.objekter().paneler()[0];
    // Five rows are the five objects with NARINGSTYPE 0. The farm building counts although its
    // values are 0.
    ASSERT_EQ(jord.rader.size(), 5u);
    EXPECT_LE(std::fabs(double(sumPaneler(f) - 2650000)), 3.5);
    EXPECT_EQ(f.kontroller[QStringLiteral("NY_SUM_JORD_1")].Verdi(), jord.sumEndelig);
    EXPECT_EQ(f.kontroller[QStringLiteral("NY_SUM_JORD_2")].Verdi(), jord.sumEndelig);
    EXPECT_EQ(f.kontroller[QStringLiteral("JORD_Beskrivelse")].Lines.size(), 5);
    EXPECT_EQ(f.kontroller[QStringLiteral("ANNEN_Konto")].Lines, QStringList{QStringLiteral("1300")});
    EXPECT_EQ(f.ListBox1->count(), 8);
    EXPECT_FALSE(f.PageControl1->isTabVisible(1)); // hidden after the first build
    EXPECT_FALSE(f.PageControl1->isTabVisible(7));

    f.PageControl1->setCurrentIndex(0);
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk_kalkyle11_oversikt"));
    f.PageControl1->setCurrentIndex(3);
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk_kalkyle11_fordeling"));
    f.PageControl1->setCurrentIndex(4);
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk_kalkyle11_losore"));
    // The movables cells are captioned with their post and line.
    QStringList tekster;
    // Pages 4 and 5 hold the movables cells. The check goes through the captions as displayed, and
    // the one after the loop makes sure that no cell is left with a bare line number and no post.
    for (int side : {4, 5})
        for (const QLabel *l : f.PageControl1->widget(side)->findChildren<QLabel *>())
            tekster << l->text();
    for (const char *t : {"Driftsl\u00f8s\u00f8re jordbruk, linje 16", "Buskap, linje 18",
                          "Vare- og materiallager, linje 14", "Driftsl\u00f8s\u00f8re skogbruk, linje 7",
                          "Skogsvirke og annet lager, linje 2", "Andeler, annet l\u00f8s\u00f8re, linje 4"})
        EXPECT_TRUE(tekster.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(tekster.filter(QRegularExpression(QStringLiteral("^Linje "))).isEmpty());
    // The largest form stays inside the screen and scrolls.
    EXPECT_TRUE(tb::availableScreenArea(vindu.get()).contains(vindu->frameGeometry()))
        << vindu->frameGeometry().width() << "x" << vindu->frameGeometry().height();
    // The documentation page shows no page file.
    EXPECT_TRUE(f.findChildren<QTextBrowser *>().isEmpty());
    // The double-click handler is what brings the hidden pages back, so it has to run before pages
    // 1 and 2 are selected and grabbed.
    f.Label298DblClick();
    f.PageControl1->setCurrentIndex(1);
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk_kalkyle11_nokkeltall"));
    EXPECT_TRUE(f.PageControl1->isTabVisible(2));
    f.PageControl1->setCurrentIndex(2);
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk_kalkyle11_gammel"));

    // The report: the object rows through the memos, the sums.
    ASSERT_TRUE(QDir().mkpath(prog + QStringLiteral("/RAPPORTER")));
    // The export fills a template looked up in the program folder, and the test's folder starts
    // empty. The template is taken from the build tree, which must therefore be built first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TB_BINARY_DIR "/programdir/RAPPORTER/Kalk11.doc"),
                            prog + QStringLiteral("/RAPPORTER/Kalk11.doc")))
        << "build programdir";
    const QString ut = tmp.filePath(QStringLiteral("oppstart.doc"));
    // Queues the answer to the file dialog; it must be in place before the export is triggered, as
    // no user is there to choose a name.
    messages.files.push_back(ut);
    vindu->actionExport->trigger();
    // The report is a zipped Word document in spite of its .doc name, so its text can be read from
    // the document part.
    const QString xml = QString::fromUtf8(tb::test::docxEntry(ut, "word/document.xml"));
    if (const QString d = qEnvironmentVariable("TB_SCREENSHOT_DIR"); !d.isEmpty())
        QFile::copy(ut, d + QStringLiteral("/oppstart_rapport.docx")); // to be read back with a word processor
    EXPECT_TRUE(xml.contains(QStringLiteral("Kv\u00e5rnhuset")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Utleietomt")));
    // The final value of other property: 2650000 * 200000 / 4100000 = 129268.29, printed in whole
    // kroner with a no-break space between the thousands.
    EXPECT_TRUE(xml.contains(QStringLiteral("129\u00a0268")));

    vindu->actionExit->trigger();
    const QString lagret = tb::TextFile::readAll(fil);
    // A memo is stored as its number of lines, here the five farm objects.
    EXPECT_TRUE(lagret.contains(QStringLiteral("JORD_Beskrivelse=5\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("NY_SUM_JORD_1=")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("IIIA36_Regnskapskonto=1100\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("orid_13391_1=2650000\r\n")));
    EXPECT_TRUE(lagret.endsWith(QStringLiteral("KalkyleNr=11")));
    // The opening values change nothing in the property value file.
    EXPECT_EQ(tb::test::readBytes(sak + QStringLiteral("/SentralVerdierEiendom.csv")), verdierFoer);
}

// Heirs by law (two buyers or one): "Nærstående" is ticked from the case,
// and the case's name heads the window and the report, also when the file
// holds none and the command line names the case.
TEST_F(Kalkyle11, TheCaseNamesTheReportAndAnHeirIsACloseRelative)
{
    gevinst(arvInngangsverdier());
    ASSERT_TRUE(QDir().mkpath(prog + QStringLiteral("/RAPPORTER")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TB_BINARY_DIR "/programdir/RAPPORTER/Kalk11.doc"),
                            prog + QStringLiteral("/RAPPORTER/Kalk11.doc")))
        << "build programdir";
    // The second file holds no name at all, so in that round the name can only come from the
    // command line given by start().
    for (const char *kalk11 : {"KalkyleNr=11\r\nTunbytte=Ola Nordmann\r\n", "KalkyleNr=11\r\n"}) {
        SCOPED_TRACE(kalk11);
        ASSERT_TRUE(tb::saveBytes(fil, kalk11));
        Oppstartsverdier2024 &f = start();
        EXPECT_TRUE(f.findChild<QCheckBox *>(QStringLiteral("cbNarstaende"))->isChecked());
        EXPECT_FALSE(f.findChild<QCheckBox *>(QStringLiteral("cbIkkeNarstaende"))->isChecked());
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("Slektskap"))->text(), QStringLiteral("Arveberettiget etter lov"));
        EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("edtTunbytte"))->text(), QStringLiteral("Ola Nordmann"));
        const QString ut = tmp.filePath(QStringLiteral("oppstart_navn.doc"));
        // Removes the report of the previous round; otherwise a failed export could pass by
        // reading the old file.
        QFile::remove(ut);
        messages.files.push_back(ut);
        vindu->actionExport->trigger();
        const QString tekst = lesTilbake(ut, QStringLiteral("pdf"));
        // The window goes before the skip, which returns from the test, and before the next round
        // opens another one on the same file.
        vindu.reset();
        if (tekst.isEmpty())
            GTEST_SKIP() << "soffice or pdftotext missing";
        // Keeps what stands before the first body sentence and collapses line breaks and runs of
        // blanks, so the comparison does not depend on how the converter breaks the heading.
        const QString hode = tekst.section(QStringLiteral("Oppstartsverdiene er beregnet"), 0, 0).simplified();
        EXPECT_TRUE(hode.endsWith(QStringLiteral("Tunbytte Tunbytte Ola Nordmann"))) << hode.toStdString();
    }
}

// With the gain left out, the three grids together must give the 2100000 of section I: other
// property takes its own 100000 plus its share kc of the costs, and farm and forest take the rest.
TEST_F(Kalkyle11, InputValuesWithoutTheGainAddUpToC9)
{
    gevinst(arvInngangsverdier());
    Oppstartsverdier2024 &f = start();
    EXPECT_EQ(f.aktivSide(), Importside::Arv100pst);
    EXPECT_EQ(v(f, "IIIA36_Import"), 400000); // the cost rule, no gain
    EXPECT_EQ(v(f, "orid_35601_1"), 100000 + 1900000 + 100000);
    // The share is asked from the model with the unrounded weights of the three groups and the
    // costs of 100000, so the expectation follows the rule itself and not a copied figure.
    const long double kc = f.objekter().kostnadAnnen(f.kontroller[QStringLiteral("IIIA_SUM_Verdi")].I(),
                                                     f.kontroller[QStringLiteral("IIIB_SUM_Verdi")].I(),
                                                     f.kontroller[QStringLiteral("IIIC_SUM_Verdi")].I(), 100000);
    const auto &p = f.objekter().paneler();
    // Farm and forest have many rounded rows and get 3.5 kroner of slack; other property has a
    // single row and gets half a krone.
    EXPECT_LE(std::fabs(double(p[0].sumEndelig + p[1].sumEndelig - (2100000 - 100000 - kc))), 3.5);
    EXPECT_LE(std::fabs(double(p[2].sumEndelig - (kc + 100000))), 0.5);
    EXPECT_EQ(p[0].sumGevinst, 0);
    f.PageControl1->setCurrentIndex(3);
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk_kalkyle11_inngangsverdier"));
}

TEST_F(Kalkyle11, SumsBeyondThirtyTwoBitsAreToldAndTheFileStillOpens)
{
    // Saved by an earlier run: two inputs whose sum no whole-krone figure holds.
    ASSERT_TRUE(tb::saveBytes(fil, "KalkyleNr=11\r\nTunbytte=Ola Nordmann\r\norid_35593_1=7\r\n"
                                   "orid_35594_1=2000000000\r\norid_35595_1=2000000000\r\n"));
    // Each input fits in 32 bits, but 2000000000 + 2000000000 = 4000000000 passes the limit of
    // 2147483647. The second round opens what the first one saved, which shows that the failed
    // calculation did not spoil the file.
    for (int gang = 0; gang < 2; ++gang) {
        SCOPED_TRACE(gang);
        // Cleared before the start, because the message is given while the window opens. Exactly
        // one is expected, however many sums depend on the two inputs.
        messages.clear();
        Oppstartsverdier2024 &f = start();
        EXPECT_EQ(messages.texts(), QStringList{KalkForm::ForStortBelop});
        EXPECT_EQ(v(f, "orid_35594_1"), 2000000000);
        EXPECT_EQ(v(f, "orid_35595_1"), 2000000000);
        EXPECT_EQ(v(f, "orid_35593_1"), 7); // the figures as they were
        vindu->actionExit->trigger();
        const QString lagret = tb::TextFile::readAll(fil);
        EXPECT_TRUE(lagret.contains(QStringLiteral("orid_35594_1=2000000000\r\n")));
        EXPECT_TRUE(lagret.contains(QStringLiteral("orid_35595_1=2000000000\r\n")));
        vindu.reset();
    }
    // Mended, it calculates again.
    Oppstartsverdier2024 &f = start();
    // Opening the file has given the message once more; it is dropped here so that the check below
    // sees only what the correction causes.
    messages.clear();
    auto *e = f.findChild<NumberEdit *>(QStringLiteral("orid_35595_1"));
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->SetTextAndValue(QStringLiteral("1000"));
    // Setting the text does not stand for leaving the field. The signal does, and it starts the
    // recalculation: 2000000000 + 1000 = 2000001000, which fits again.
    emit e->exited();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(v(f, "orid_35596_1"), 2000001000);
}

// Calls the timer handlers directly instead of waiting for them. Timer1 follows the gain file and
// Timer2 the property value file, and the steps build on each other, so their order matters.
TEST_F(Kalkyle11, WatchersChooseThePageAgainAndReadTheValuesAgain)
{
    Oppstartsverdier2024 &f = start();
    EXPECT_EQ(f.aktivSide(), Importside::ManglerData);
    EXPECT_EQ(f.pcImport->currentWidget()->objectName(), QStringLiteral("tsManglerData"));
    EXPECT_TRUE(f.objekter().paneler()[0].rader.empty());
    EXPECT_EQ(f.panMyGridJord->height(), 20 * 6 + 35); // five places and the sum row

    // The gain calculation appears with options that change nothing: the
    // page is chosen anyway and the rows take their suggestions at once.
    gevinst(friHandel(), 4);
    f.Timer1Timer();
    EXPECT_EQ(f.aktivSide(), Importside::FriHandel);
    EXPECT_EQ(v(f, "IIIA36_Import"), 1000000);
    EXPECT_EQ(f.objekter().paneler()[0].rader.size(), 5u);
    // Nothing new: no import.
    f.kontroller[QStringLiteral("IIIA36_Import")].SetVerdi(1);
    f.Timer1Timer();
    EXPECT_EQ(v(f, "IIIA36_Import"), 1);

    // New account numbers in the property value file reach the rows.
    QList<Verdier2020> l = gard();
    l[0].REGNSKAPSKONTO = QStringLiteral("1105");
    tb::VerdierEiendomFil(sak).save(l);
    // The file was already read at opening, so its time is moved clearly past the one seen then.
    settTid(sak + QStringLiteral("/SentralVerdierEiendom.csv"), 6);
    f.Timer2Timer();
    EXPECT_EQ(f.kontroller[QStringLiteral("IIIA36_Regnskapskonto")].Text(), QStringLiteral("1105"));
    EXPECT_EQ(f.objekter().paneler()[0].konto.value(0), QStringLiteral("1105"));

    // The gain file goes: the missing-data page; the property values going
    // changes nothing.
    ASSERT_TRUE(tb::fs::removeFile(kalk + QStringLiteral("/Kalk7.txt")));
    f.Timer1Timer();
    EXPECT_EQ(f.aktivSide(), Importside::ManglerData);
    ASSERT_TRUE(tb::fs::removeFile(sak + QStringLiteral("/SentralVerdierEiendom.csv")));
    f.Timer2Timer();
    EXPECT_EQ(f.kontroller[QStringLiteral("IIIA36_Regnskapskonto")].Text(), QStringLiteral("1105"));
}

TEST_F(Kalkyle11, OptionsChooseTheImportPage)
{
    gevinst(friHandel());
    Oppstartsverdier2024 &f = start();
    // The gain file itself describes a free sale, so the page can only change through the boxes.
    // Each tick takes effect at once, without a timer in between.
    f.kontroller[QStringLiteral("cbArving")].SetChecked(true);
    EXPECT_EQ(f.aktivSide(), Importside::Arv100pst);
    f.kontroller[QStringLiteral("cb75pst")].SetChecked(true);
    EXPECT_EQ(f.aktivSide(), Importside::Arv75pst);
    EXPECT_EQ(f.pcImport->currentWidget()->objectName(), QStringLiteral("tsArv75pst"));
    // The 75 percent page needs both boxes. With the ten years unticked the choice falls back to
    // the full inheritance page, although cb75pst is still ticked.
    f.kontroller[QStringLiteral("cb10aar")].SetChecked(false);
    EXPECT_EQ(f.aktivSide(), Importside::Arv100pst);
    EXPECT_TRUE(messages.entries.empty());
}

} // namespace

// Supplies the main function for a test program with windows; the fixture relies on the
// application object being there when SetUp runs.
TB_GUI_TEST_MAIN()
