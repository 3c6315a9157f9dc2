// The cost-price form hosted by the calculations program's main window, on a
// case folder with the taxable-gain calculation's file present, absent and
// changed while the form is open; its buttons, row captions and report.

#include "DocxBuilder.h"
#include "EngineConfig.h"
#include "FileSystem.h"
#include "HovedVindu.h"
#include "KalkProgram_fixture.h"
#include "Kostpris2018.h"
#include "Kostpris2018Oppsett.h"
#include "NumberEdit.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "WordInterface.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace tb::kalk;

namespace {

const QChar NB(0x00A0);

// The first line of a page read back that starts with start, its blanks
// made single.
QString linjeMed(const QStringList &linjer, const QString &start)
{
    for (const QString &l : linjer)
        if (l.trimmed().startsWith(start))
            return l.simplified();
    return QString();
}

// The taxable-gain calculation of a farm taken over by an heir after ten
// years at 75-100 % of the value, the seller taking the gain.
const QByteArray Gevinst =
    "Tunbytte=Ola Nordmann\r\ncbSelgerTarGevinsten=True\r\nrbIkkeHaGevinst=False\r\n"
    "cbKjoperArveberettiget=True\r\ncbSelgerEidI10Ar=True\r\ncb75pst=False\r\ncbBotidEgenBolig=False\r\n"
    "edtOverdragelsesomkostninger=45000\r\nedtA9=380000\r\nedtKapBoTotalt=260000\r\nedtKarTotalt=390000\r\n"
    "edtSumVerdiAlmLandbruk=4100000\r\nlbA9=2350000\r\nlbA_SkattepliktigGevinst_Old=410000\r\n"
    "lbH9=120000\r\nlbI9=0\r\nlbH_SkattepliktigGevinst_Old=30000\r\nlbB9=380000\r\nlbB10_Pos=95000\r\n"
    "lbB10_Neg=0\r\nlbB_SkattepliktigGevinst_Old=95000\r\nedtVerdiJord1=1400000\r\nedtKostprisJord1=600000\r\nedtGevinstJord1=150000\r\n"
    "edtVerdiEgenBolig=1600000\r\nedtKostprisEgenBolig=900000\r\nedtGevinstEgenBolig=120000\r\n"
    "edtVerdiKarBolig=500000\r\nedtKostprisKarBolig=350000\r\nedtGevinstKarBolig=40000\r\n"
    "edtVerdiDriftsbygninger=600000\r\nedtKostprisDriftsbygninger=500000\r\nedtGevinstDriftsbygninger=100000\r\n"
    "edtVerdiAnnenSkattepliktigEiend1=150000\r\nedtKostprisAnnenSkattepliktigEiend1=120000\r\n"
    "edtGevinstAnnenSkattepliktigEiend1=30000\r\nKalkyleNr=7\r\n";

class Kostpris : public KalkProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(lagMapper({"Kalk6.doc"}));
        registrerKalkyleformer();
    }
    void TearDown() override
    {
        vindu.reset();
        fjernKalkForm(6);
        KalkProgramTest::TearDown();
    }
    QString skriv(const QString &name, const QByteArray &body, int sekunderFrem = 0)
    {
        return skrivDatert(name, body, QDateTime::currentDateTime().addSecs(sekunderFrem));
    }
    QString skrivDatert(const QString &name, const QByteArray &body, const QDateTime &dato)
    {
        const QString p = kalk + QLatin1Char('/') + name;
        EXPECT_TRUE(tb::saveBytes(p, body));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(dato, QFileDevice::FileModificationTime));
        return p;
    }
    Kostpris2018 &start(const QByteArray &kalk6 = "Tunbytte=Ola Nordmann\r\nKalkyleNr=6\r\n")
    {
        const QString fil = skriv(QStringLiteral("Kalk6.txt"), kalk6);
        vindu = std::make_unique<HovedVindu>(prog, data);
        vindu->show();
        EXPECT_TRUE(vindu->TilpassMeny(
            {QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")}));
        auto *f = qobject_cast<Kostpris2018 *>(vindu->AktivForm);
        EXPECT_NE(f, nullptr);
        return *f;
    }
    Kostpris2018 &form() { return *static_cast<Kostpris2018 *>(vindu->AktivForm); }
    Kontroll &k(const char *n) { return form().kontroller[QLatin1String(n)]; }
    long double v(const char *n) { return k(n).Verdi(); }
    void klikk(const char *knapp)
    {
        auto *b = qobject_cast<QPushButton *>(form().widget(QLatin1String(knapp)));
        ASSERT_NE(b, nullptr) << knapp;
        b->click();
    }
    // Types a value into a number edit and leaves it.
    void skrivInn(const char *navn, const QString &tekst)
    {
        auto *e = qobject_cast<NumberEdit *>(form().widget(QLatin1String(navn)));
        ASSERT_NE(e, nullptr) << navn;
        e->SetTextAndValue(tekst);
        emit e->exited(); // as leaving the field
        QApplication::processEvents();
    }
    QString sideVist() const
    {
        auto &f = *static_cast<Kostpris2018 *>(vindu->AktivForm);
        return f.pcImport->currentWidget()->objectName();
    }
    void visSide(const char *side)
    {
        QWidget *s = form().widget(QLatin1String(side));
        for (int i = 0; i < form().PageControl1->count(); ++i)
            if (form().PageControl1->widget(i)->isAncestorOf(s))
                form().PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
    }
};

TEST_F(Kostpris, WithTheGainFileTheHeirsPageIsFilledTransferredAndDistributed)
{
    skriv(QStringLiteral("Kalk7.txt"), Gevinst, -10);
    Kostpris2018 &f = start();
    EXPECT_EQ(vindu->windowTitle(), QStringLiteral("Tunbytte  |  Ola Nordmann  |  ") + Kostpris2018::Tittel);
    // The case's name, as a field the program fills.
    auto *navn = qobject_cast<QLineEdit *>(f.widget(QStringLiteral("edtTunbytte")));
    EXPECT_EQ(navn->text(), QStringLiteral("Ola Nordmann"));
    EXPECT_TRUE(navn->isReadOnly());
    EXPECT_EQ(sideVist(), QStringLiteral("tsArv100pst"));
    EXPECT_TRUE(f.FLastFileDate.isValid());
    EXPECT_TRUE(k("rbSelgerTarGevinsten").Checked());
    EXPECT_EQ(v("edtImportAlt3PostB6a"), 2350000);
    EXPECT_EQ(v("edtImportAlt3PostB6b"), 410000);
    EXPECT_EQ(v("edtImportAlt3PostB7b"), 30000);
    EXPECT_EQ(v("edtImportAlt3PostD10b"), 95000);
    EXPECT_EQ(v("IIIA36_Import"), 750000);
    EXPECT_EQ(v("IIIA41_Import"), 390000);
    EXPECT_EQ(v("IIIC10_Import"), 150000);
    // Suggestions not yet adopted: the info buttons show and mark them.
    EXPECT_TRUE(k("btnInfoAlt3PostB6a").Visible);
    EXPECT_TRUE(k("btnInfoAlt3PostB6a").Enabled);
    EXPECT_TRUE(k("btnImportWarningA").Enabled);
    EXPECT_EQ(k("lbImportWarningA").Caption(), QStringLiteral("For lite: 2") + NB + "760" + NB + "000");
    EXPECT_TRUE(f.side1Last());
    EXPECT_TRUE(f.widget(QStringLiteral("btnVisDetaljer"))->isHidden());
    tb::test::grabToPng(vindu.get(), QStringLiteral("kostpris_informasjon_arv100"));

    klikk("cxButton1");
    klikk("btnDoImport2");
    EXPECT_FALSE(k("btnInfoAlt3PostB6a").Enabled);
    EXPECT_FALSE(k("btnImportWarningA").Enabled);
    EXPECT_FALSE(k("lbImportWarningA").Visible);
    EXPECT_EQ(v("orid_35594_1"), 2350000);
    EXPECT_EQ(v("orid_35601_1"), 45000 + 2760000 + 150000);
    EXPECT_EQ(v("II4"), 2955000);
    EXPECT_FALSE(k("btn35605").Enabled);
    EXPECT_NEAR(double(v("IIIC10_VerdiFordeltUten")), 152320, 0.005); // costs 2 320 and B7
    EXPECT_EQ(v("orid_35606_1"), 475000);
    EXPECT_TRUE(k("btn35606").Enabled);
    EXPECT_EQ(k("lbWarningSide34_1").Caption(), QStringLiteral("For lite: 475") + NB + "000");
    EXPECT_FALSE(f.widget(QStringLiteral("lbWarningSide34_2"))->isHidden());

    // Side 3 filled by hand: the movables agree.
    skrivInn("Va97", QStringLiteral("300000"));
    skrivInn("Vb19", QStringLiteral("175 000"));
    EXPECT_EQ(v("II11"), 475000);
    EXPECT_FALSE(k("btn35606").Enabled);
    EXPECT_TRUE(f.widget(QStringLiteral("lbWarningSide34_1"))->isHidden());

    // A side-1 post is locked while the heir's page is chosen, and looks as
    // a computed figure does: out of the tab order, on the computed colour.
    auto *b6 = qobject_cast<NumberEdit *>(f.widget(QStringLiteral("orid_35594_1")));
    auto *sum6 = qobject_cast<NumberEdit *>(f.widget(QStringLiteral("orid_35596_1")));
    EXPECT_TRUE(b6->isReadOnly());
    EXPECT_EQ(b6->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(b6->hasFrame(), sum6->hasFrame());
    EXPECT_EQ(b6->palette().color(QPalette::Base), sum6->palette().color(QPalette::Base));
    EXPECT_NE(b6->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));

    // The depreciation group of the farm building.
    auto *cb = qobject_cast<QComboBox *>(f.widget(QStringLiteral("cbIIIA50_Saldogruppe")));
    cb->setCurrentIndex(2);
    EXPECT_EQ(v("IIIA69"), 0); // a choice starts no run
    f.Beregn();
    EXPECT_EQ(v("IIIA69"), k("IIIA50_VerdiFordeltUten").I());

    for (const char *side :
         {"TabSheet0", "TabSheet1", "TabSheet7", "TabSheet6", "TabSheet5", "TabSheet3", "TabSheet4", "TabSheet8"}) {
        visSide(side);
        // The whole page, also what lies below the scroll area's edge.
        tb::test::grabToPng(f.widget(QLatin1String(side)), QStringLiteral("kostpris_") + QLatin1String(side));
    }
    klikk("btnVisDetaljer");
    visSide("TabSheet6");
    tb::test::grabToPng(f.widget(QStringLiteral("TabSheet6")), QStringLiteral("kostpris_TabSheet6_detaljer"));
    tb::test::grabToPng(vindu.get(), QStringLiteral("kostpris_vindu_detaljer"));
    // In a window of 1280 the final column is reached by scrolling the page.
    vindu->resize(1280, 720);
    QApplication::processEvents();
    QWidget *side = f.widget(QStringLiteral("TabSheet6"));
    auto *rull = qobject_cast<QScrollArea *>(side->parentWidget()->parentWidget());
    ASSERT_NE(rull, nullptr);
    QLabel *endelig = nullptr;
    for (QLabel *l : side->findChildren<QLabel *>())
        if (l->text().startsWith(QStringLiteral("Endelig")))
            endelig = l;
    ASSERT_NE(endelig, nullptr);
    rull->ensureWidgetVisible(endelig, 0, 0);
    QApplication::processEvents();
    const QRect synlig(endelig->mapTo(rull->viewport(), QPoint(0, 0)), endelig->size());
    EXPECT_TRUE(rull->viewport()->rect().contains(synlig));
    tb::test::grabToPng(vindu.get(), QStringLiteral("kostpris_vindu_detaljer_1280"));

    vindu->actionExit->trigger();
    const QString lagret = tb::TextFile::readAll(kalk + QStringLiteral("/Kalk6.txt"));
    EXPECT_TRUE(lagret.contains(QStringLiteral("orid_35594_1=2350000\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("cbIIIA50_Saldogruppe=2\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("IIIA2=Annet\r\n")));
    EXPECT_TRUE(lagret.endsWith(QStringLiteral("KalkyleNr=6")));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Kostpris, WithoutTheGainFileSide1IsTypedAndTheFileAppearingIsImportedWhole)
{
    // Options saved in the calculation file equal those of the gain file
    // that appears later, so the import changes no option.
    Kostpris2018 &f = start("cbArving=True\r\ncb10aar=True\r\ncb75pst=False\r\nrbSelgerTarGevinsten=True\r\n"
                                "orid_35600_1=900000\r\nKalkyleNr=6\r\n");
    EXPECT_EQ(sideVist(), QStringLiteral("tsManglerData"));
    EXPECT_FALSE(f.side1Last());
    EXPECT_FALSE(f.FLastFileDate.isValid());
    EXPECT_EQ(v("orid_35600_1"), 900000);
    skrivInn("orid_35597_1", QStringLiteral("150000"));
    EXPECT_EQ(v("orid_35601_1"), 1050000);
    tb::test::grabToPng(vindu.get(), QStringLiteral("kostpris_mangler_gevinst"));

    skriv(QStringLiteral("Kalk7.txt"), Gevinst);
    f.Timer1Timer();
    EXPECT_EQ(sideVist(), QStringLiteral("tsArv100pst"));
    // The rows belong to the page now shown, not to the missing-data page.
    EXPECT_EQ(v("IIIA36_Import"), 750000);
    EXPECT_EQ(v("IIIA40_Import"), 1020000);
    EXPECT_EQ(v("IIIC10_Import"), 150000);
    EXPECT_TRUE(f.side1Last());
    EXPECT_EQ(v("orid_35600_1"), 0); // the page fills side 1 now
}

TEST_F(Kostpris, TheGainFileChangedOrDeletedWhileOpen)
{
    // One date for both early writes: file dates count in steps of two
    // seconds, and two dates taken apart could fall on either side of one.
    const QDateTime tidlig = QDateTime::currentDateTime().addSecs(-20);
    skrivDatert(QStringLiteral("Kalk7.txt"), Gevinst, tidlig);
    Kostpris2018 &f = start();
    const QDateTime forst = f.FLastFileDate;
    EXPECT_EQ(sideVist(), QStringLiteral("tsArv100pst"));

    // Not later than the last import: not imported again.
    QByteArray endret = Gevinst;
    endret.replace("cb75pst=False", "cb75pst=True")
        .replace("edtSumVerdiAlmLandbruk=4100000", "edtSumVerdiAlmLandbruk=4200000");
    skrivDatert(QStringLiteral("Kalk7.txt"), endret, tidlig);
    f.Timer1Timer();
    EXPECT_EQ(v("edtImportAlt2PostA1"), 4100000);

    // A later write is imported by the watch within 2 seconds.
    skriv(QStringLiteral("Kalk7.txt"), endret, 4);
    QTest::qWait(2300);
    EXPECT_EQ(v("edtImportAlt2PostA1"), 4200000);
    EXPECT_EQ(sideVist(), QStringLiteral("tsArv75pst"));
    EXPECT_EQ(v("IIIA36_Import"), 1400000); // the value rule
    EXPECT_GT(f.FLastFileDate, forst);

    // Deleted: the missing-data page; the suggestions stay.
    ASSERT_TRUE(QFile::remove(kalk + QStringLiteral("/Kalk7.txt")));
    f.Timer1Timer();
    EXPECT_EQ(sideVist(), QStringLiteral("tsManglerData"));
    EXPECT_EQ(v("edtImportAlt2PostA1"), 4200000);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Kostpris, PageChoiceByTheOptions)
{
    struct {
        const char *arv, *aar, *p75, *side;
        bool detaljer;
    } tilfeller[] = {{"False", "True", "True", "tsFriHandel", false},
                     {"True", "True", "True", "tsArv75pst", true},
                     {"True", "True", "False", "tsArv100pst", false},
                     {"True", "False", "False", "tsArvIkkebotid", false}};
    for (const auto &t : tilfeller) {
        QByteArray g = "cbKjoperArveberettiget=" + QByteArray(t.arv) + "\r\ncbSelgerEidI10Ar=" + t.aar +
                       "\r\ncb75pst=" + t.p75 + "\r\nKalkyleNr=7\r\n";
        skriv(QStringLiteral("Kalk7.txt"), g, -10);
        Kostpris2018 &f = start();
        EXPECT_EQ(sideVist(), QLatin1String(t.side)) << t.side;
        // The arithmetic hides the detail buttons on the heir's pages that take over the seller's values.
        EXPECT_EQ(!f.widget(QStringLiteral("btnVisDetaljer"))->isHidden(), t.detaljer) << t.side;
        // Ticked or not, each caption is the statement its tick answers.
        const auto boks = [&](const char *navn) { return qobject_cast<QCheckBox *>(f.widget(QLatin1String(navn))); };
        EXPECT_EQ(boks("cb10aar")->isChecked(), QLatin1String(t.aar) == QLatin1String("True"));
        EXPECT_EQ(boks("cb10aar")->text(), QStringLiteral("Har eid eiendommen i minst 10 år"));
        EXPECT_EQ(boks("cbArving")->isChecked(), QLatin1String(t.arv) == QLatin1String("True"));
        EXPECT_EQ(boks("cbArving")->text(), QStringLiteral("Arveberettiget etter lov"));
        EXPECT_EQ(boks("cb75pst")->text(), QStringLiteral("Vederlaget er under 75%"));
        vindu.reset();
    }
}

TEST_F(Kostpris, ButtonsRowCaptionsAndGuides)
{
    skriv(QStringLiteral("Kalk7.txt"), Gevinst, -10);
    Kostpris2018 &f = start("IIIB2=Vedskjul\r\nKalkyleNr=6\r\n");
    EXPECT_EQ(k("lbB7").Caption(), QStringLiteral("7) Vedskjul (\U0001F58A)"));
    EXPECT_EQ(k("lbA1c").Caption(), QStringLiteral("1c) Annet (\U0001F58A)"));

    // Renamed, then cancelled, then emptied.
    messages.inputs = {QStringLiteral("Potetlager"), QString(), QStringLiteral("")};
    f.SetCaption(QStringLiteral("lbA4b"));
    EXPECT_EQ(k("lbA4b").Caption(), QStringLiteral("4b) Potetlager (\U0001F58A)"));
    EXPECT_EQ(k("IIIA6").Text(), QStringLiteral("Potetlager"));
    EXPECT_EQ(k("IIIB2").Text(), QStringLiteral("Vedskjul"));
    f.SetCaption(QStringLiteral("lbA4b"));
    EXPECT_EQ(k("IIIA6").Text(), QStringLiteral("Potetlager"));
    f.SetCaption(QStringLiteral("lbC2"));
    EXPECT_EQ(k("lbC2").Caption(), QStringLiteral("2)  (\U0001F58A)"));
    EXPECT_EQ(k("IIIC2").Text(), QString());
    ASSERT_EQ(messages.entries.size(), 3u);
    EXPECT_EQ(messages.entries[0].caption, QStringLiteral("Angi beskrivelse av enhet"));
    f.FormActivate();
    EXPECT_EQ(k("IIIC2").Text(), QStringLiteral("Annet"));
    messages.clear();

    // The message buttons, enabled by a difference built for each.
    klikk("cxButton1");
    klikk("btnDoImport2");
    k("edtVerdiAlt2PostA1").SetVerdi(1);
    k("edtImportAlt2PostA1").SetVerdi(2);
    f.Beregn();
    for (const char *b : {"btnInfoAlt2PostA1", "btn35606", "btnKontrollfeltSide34_1", "btnKontrollfeltSide34_2"})
        klikk(b);
    skrivInn("IIIA36_Verdi", QStringLiteral("760000"));
    klikk("btnImportWarningA");
    EXPECT_EQ(k("lbImportWarningA").Caption(), QStringLiteral("For mye: 10") + NB + "000");
    // With no value on groups A and B the rows fall short of post C9.
    for (const char *n : {"IIIA36_Verdi", "IIIA40_Verdi", "IIIA41_Verdi", "IIIA50_Verdi"})
        k(n).SetVerdi(0);
    f.Beregn();
    EXPECT_EQ(v("II4"), 195000); // group C takes all the costs
    for (const char *b : {"btn35605", "btnKontrollfeltPostIII"})
        klikk(b);
    const QString avvik = QStringLiteral(
        "Opplysningene som benyttes i korprisoppgaven samsvarer ikke med opplysningene i gevinstberegningen.");
    const QString postB = QStringLiteral(
        "Opplysningene i post B stemmer ikke med detaljene som er oppgitt på 3 og 4 (Driftsløsøre jord/skog).");
    const QString postA = QStringLiteral("Opplysningene i post A stemmer ikke med detaljene på side 2 (Fast eiendom).");
    EXPECT_EQ(messages.texts(), QStringList({avvik, postB, postB, postB, avvik, postA, postA}))
        << messages.texts().join('\n').toStdString();
    EXPECT_EQ(messages.entries[0].caption, vindu->windowTitle());
    messages.clear();

    // The kår panel and the details.
    klikk("btnKarBolig");
    EXPECT_TRUE(k("panKarverdi").Visible);
    klikk("cxSpeedButton5");
    EXPECT_FALSE(k("panKarverdi").Visible);

    // Guides: a missing one is told, a present one opened.
    klikk("btnRettledning");
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Finner ikke rettledning. Se etter oppdateringer av progreammet.")});
    const QString info = prog + QStringLiteral("/HJELP/pdf/Info");
    ASSERT_TRUE(QDir().mkpath(info));
    ASSERT_TRUE(tb::saveBytes(info + QStringLiteral("/Informasjon til Kostpriskalkylen SIDE 2.pdf"), "%PDF-1.4"));
    klikk("btnInformasjonSide2");
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(shell.opened[0].toLocalFile().endsWith(QStringLiteral("SIDE 2.pdf")));
}

TEST_F(Kostpris, OpenedOnItsOwnTheInformationTabIsHiddenAndSide1Typed)
{
    registrerKalkForm(6, [](QWidget *owner, bool) { return new Kostpris2018(owner, true); });
    skriv(QStringLiteral("Kalk7.txt"), Gevinst, -10);
    Kostpris2018 &f = start("orid_35586_1=14\r\nKalkyleNr=6\r\n");
    EXPECT_FALSE(f.PageControl1->isTabVisible(0));
    EXPECT_FALSE(f.PageControl1->isTabVisible(1));
    EXPECT_EQ(f.PageControl1->currentIndex(), 2);
    EXPECT_FALSE(f.side1Last());
    EXPECT_EQ(v("orid_35587_1"), 10.5L);
    EXPECT_EQ(v("orid_35593_1"), 10);

    // An amount the whole-krone arithmetic cannot hold is told, not a crash.
    skrivInn("orid_35594_1", QStringLiteral("2000000000"));
    skrivInn("orid_35595_1", QStringLiteral("2000000000"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Et beløp er for stort til å regnes med.")});
}

// Two buyers with half each and two properties, as the main program hands
// them over, and the buyers heirs by law: the report names both buyers with
// birth number and share, every property, and marks them close relatives.
TEST_F(Kostpris, TheReportNamesEveryBuyerAndPropertyAndTheRelationship)
{
    skriv(QStringLiteral("Kalk7.txt"), Gevinst, -10);
    start(QStringLiteral("Tunbytte=Ola Nordmann\r\nNavn=Per Nordmann\r\nFNr=01017012345\r\nAndel=1/2\r\n"
                         "Navn2=Kari Nordmann\r\nFNr2=02027054321\r\nAndel2=1/2\r\nEiendom=Nordgarden\r\nGNr=12\r\n"
                         "BNr=3\r\nEiendommer=Nordgarden, gnr. 12, bnr. 3, ideell andel 1/1, Nord-Fron kommune; "
                         "Utslått Li, gnr. 12, bnr. 7, ideell andel 1/2, Sel kommune\r\nKalkyleNr=6\r\n")
              .toLatin1());
    EXPECT_TRUE(k("cbNarstaende").Checked());
    const QString ut = tmp.filePath(QStringLiteral("rf1013_to"));
    messages.files.push_back(ut);
    vindu->actionExport->trigger();
    ASSERT_TRUE(tb::fs::isFile(ut + QStringLiteral(".doc")));
    if (const QString d = qEnvironmentVariable("TB_SCREENSHOT_DIR"); !d.isEmpty())
        QFile::copy(ut + QStringLiteral(".doc"), d + QStringLiteral("/kostpris_rf1013_to_kjopere.docx"));
    // "Nærstående" ticked, "Ikke nærstående" not.
    const QString xml = QString::fromUtf8(tb::test::docxEntry(ut + QStringLiteral(".doc"), "word/document.xml"));
    const auto kryss = [&](const QString &felt) {
        const qsizetype i = xml.indexOf(QStringLiteral("w:name=\"%1\"").arg(felt));
        const qsizetype slutt = xml.indexOf(QStringLiteral("</w:ffData>"), i);
        const QString data = xml.mid(i, slutt - i);
        return data.contains(QStringLiteral("<w:checked/>")) || data.contains(QStringLiteral("<w:checked w:val=\"1\"")) ||
               data.contains(QStringLiteral("<w:checked w:val=\"true\""));
    };
    EXPECT_TRUE(kryss(QStringLiteral("orid_35584_1")));
    EXPECT_FALSE(kryss(QStringLiteral("orid_35584_0")));

    const QString tekst = lesTilbake(ut + QStringLiteral(".doc"), QStringLiteral("pdf"));
    if (tekst.isEmpty())
        GTEST_SKIP() << "soffice or pdftotext missing";
    const QStringList linjer = tekst.split(QLatin1Char('\n'));
    const auto linje = [&](const QString &start) { return linjeMed(linjer, start); };
    EXPECT_EQ(linje(QStringLiteral("Per Nordmann")), QStringLiteral("Per Nordmann 01017012345 1/2"));
    EXPECT_EQ(linje(QStringLiteral("Kari Nordmann")), QStringLiteral("Kari Nordmann 02027054321 1/2"));
    // The cell wraps; a name broken at its hyphen is joined again.
    const QString eiendommer = tekst.section(QStringLiteral("Alle eiendommer"), 1)
                                   .section(QStringLiteral("Overdragelsesdato"), 0, 0)
                                   .simplified()
                                   .replace(QStringLiteral("- "), QStringLiteral("-"));
    for (const char *e : {"Nordgarden, gnr. 12, bnr. 3, ideell andel 1/1, Nord-Fron kommune",
                          "Utslått Li, gnr. 12, bnr. 7, ideell andel 1/2, Sel kommune"})
        EXPECT_TRUE(eiendommer.contains(QString::fromUtf8(e))) << eiendommer.toStdString();
    EXPECT_TRUE(linje(QStringLiteral("Hva slags slektsforhold")).endsWith(QStringLiteral("Arveberettiget etter lov")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Utleiehytter mv.")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Utleieytter")));
}

TEST_F(Kostpris, TheReportFillsTheFormFieldsOfRf1013)
{
    skriv(QStringLiteral("Kalk7.txt"), Gevinst, -10);
    start("Navn=Kari Nordmann\r\nFNr=01017012345\r\nSlektskap=Datter\r\ncbNarstaende=True\r\n"
          "FaktiskVederlag=1700000\r\nKalkyleNr=6\r\n");
    klikk("cxButton1");
    klikk("btnDoImport2");
    k("Va1").SetText(QStringLiteral("Traktor Valtra N175"));
    k("Va33").SetText(QStringLiteral("2019"));
    k("Va97").SetVerdi(300000);
    k("Vb1").SetVerdi(42);
    k("Vb19").SetVerdi(175000);
    k("VIIIAa1").SetVerdi(310);
    k("VIIIB01").SetText(QStringLiteral("Nordskogen"));
    k("IIIA20").SetText(QStringLiteral("1978"));
    k("cbIIIA50_Saldogruppe").ItemIndex = 2;
    k("Memo").Lines = {QStringLiteral("Kårbolig og borett etter kårkontrakt av 1. mars."),
                       QStringLiteral("Skog takst 2024.")};
    form().Beregn();
    const QString ut = tmp.filePath(QStringLiteral("rf1013"));
    messages.files.push_back(ut);
    vindu->actionExport->trigger();
    ASSERT_TRUE(tb::fs::isFile(ut + QStringLiteral(".doc")));
    const QString xml = QString::fromUtf8(tb::test::docxEntry(ut + QStringLiteral(".doc"), "word/document.xml"));
    for (const QString &t :
         {QStringLiteral("Kari Nordmann"), QStringLiteral("01017012345"), QStringLiteral("Datter"),
          QStringLiteral("2") + NB + "350" + NB + "000", QStringLiteral("2") + NB + "955" + NB + "000",
          QStringLiteral("152") + NB + "320", QStringLiteral("Traktor Valtra N175"), QStringLiteral("475") + NB + "000",
          QStringLiteral("Nordskogen"), QStringLiteral("Skog takst 2024.")})
        EXPECT_TRUE(xml.contains(t)) << t.toStdString();
    // A copy beside the screenshots, to be read back with a word processor.
    const QString skjermbilder = qEnvironmentVariable("TB_SCREENSHOT_DIR");
    if (!skjermbilder.isEmpty())
        QFile::copy(ut + QStringLiteral(".doc"), skjermbilder + QStringLiteral("/kostpris_rf1013.docx"));

    // Amounts stand in the fixed-pitch, right-aligned style, so that their
    // padding lines them up.
    const qsizetype belop = xml.indexOf(QStringLiteral("2") + NB + "955" + NB + "000");
    ASSERT_GT(belop, 0);
    const qsizetype avsnitt = xml.lastIndexOf(QStringLiteral("<w:p>"), belop);
    EXPECT_TRUE(xml.mid(avsnitt, belop - avsnitt).contains(QStringLiteral("<w:pStyle w:val=\"Belop")));

    // Read back through LibreOffice: the form's sections in order, each post
    // with its number and the form's own text, and no control name.
    const QString tekst = lesTilbake(ut + QStringLiteral(".doc"), QStringLiteral("txt"));
    if (!tb::test::haveProgram(QStringLiteral("soffice")))
        GTEST_SKIP() << "soffice missing";
    ASSERT_FALSE(tekst.isEmpty());
    qsizetype forrige = -1;
    for (const char *seksjon :
         {"Opplysninger om skattyter og eiendommen", "I  Samlet kostpris", "II  Grovfordeling", "III  Fast eiendom",
          "IV  Kapitalinntekter", "V a  Avskrivbart", "V b  Buskap", "V c  Vare- og materiallager", "VI A  Avskrivbart",
          "VI B  Lager av skogsvirke", "VII  Andeler", "VIII A  Jordbruksareal", "VIII B  Skogteiger",
          "IX  Andre opplysninger"}) {
        const qsizetype i = tekst.indexOf(QString::fromUtf8(seksjon));
        EXPECT_GT(i, forrige) << seksjon;
        forrige = std::max(forrige, i);
    }
    // Every post text of the form's pages for section I, II and IV, and the
    // fixed row captions of section III.
    const auto utenNummer = [](const QString &t) {
        static const QRegularExpression nr(QStringLiteral("^[0-9]+[a-z]?\\)?\\s+"));
        return QString(t).remove(nr).trimmed();
    };
    for (const Kostpris2018Felt &f : Kostpris2018Felter()) {
        if (f.type != Kontrolltype::Label || !f.navn.isEmpty() || f.tag == -1 || f.tekst.isEmpty())
            continue;
        const bool post = (f.side == QLatin1String("TabSheet1") && f.kol == 1) ||
                          (f.side == QLatin1String("TabSheet7") && f.kol == 0) ||
                          (f.side == QLatin1String("TabSheet5") && f.kol == 0 && f.rad <= 3) ||
                          (f.side == QLatin1String("TabSheet6") && f.kol == 0 && f.tekst.contains(QLatin1Char(')')));
        if (post)
            EXPECT_TRUE(tekst.contains(utenNummer(f.tekst))) << f.tekst.toStdString();
    }
    for (const char *nr : {"1a)", "2g)", "4e)", "8)", "VIII B"})
        EXPECT_TRUE(tekst.contains(QLatin1String(nr))) << nr;
    const QRegularExpression intern(
        QStringLiteral("orid_|\\b(II|III[ABC]?|IV|Va|Vb|Vc|VI[abAB]?|VII|VIII[A-Za-z]*)[0-9]+\\b"));
    EXPECT_FALSE(tekst.contains(intern)) << tekst.toStdString().substr(
        size_t(std::max<qsizetype>(0, tekst.indexOf(intern) - 80)), 200);

    // On the page: the form's code in the title whole, and every amount of
    // 1 000 or more with its thousands separator, the price typed in the case
    // too.
    const QString side = QString(lesTilbake(ut + QStringLiteral(".doc"), QStringLiteral("pdf")))
                             .replace(QChar(0x00A0), QLatin1Char(' '))
                             .replace(QChar(0x2011), QLatin1Char('-'));
    ASSERT_FALSE(side.isEmpty());
    const QStringList linjer = side.split(QLatin1Char('\n'));
    const auto linje = [&](const QString &start) { return linjeMed(linjer, start); };
    // The title may wrap before its code, never inside it.
    EXPECT_TRUE(side.contains(QStringLiteral("(RF-1013)"))) << side.left(400).toStdString();
    EXPECT_EQ(linje(QStringLiteral("Faktisk vederlag")), QStringLiteral("Faktisk vederlag 1 700 000"));
    // A run of four digits or more is the birth number, a year typed on the
    // form or in its memo, or the form's own code: never an amount.
    static const QRegularExpression tall(QStringLiteral("(?<![0-9.])[0-9]{4,}(?![0-9.])"));
    for (auto m = tall.globalMatch(side); m.hasNext();) {
        const QString t = m.next().captured();
        EXPECT_TRUE(QStringList({"1013", "01017012345", "2019", "1978", "2024"}).contains(t)) << t.toStdString();
    }
}

} // namespace

TB_GUI_TEST_MAIN()
