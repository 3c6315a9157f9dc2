// The taxable-gain window hosted in Kalk on a realistic farm: the first
// pass, the grid of property value objects written back with their gains,
// typing into the rows, the 2-second watch, the hidden working view, the
// layout of rows and boxes, and a screenshot.

#include "FileSystem.h"
#include "GevinstLayout.h"
#include "GevinstSak_fixture.h"
#include "HovedVindu.h"
#include "KalkProgram_fixture.h"
#include "NumberEdit.h"
#include "Optimalisering2020.h"
#include "DocxBuilder.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "gui_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tb::kalk;
using tb::Verdier2020;

namespace {

QString fixture(const QString &navn)
{
    return QStringLiteral(TB_SOURCE_DIR "/tests/kalk/") + navn;
}

class Vindu : public GevinstSakTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            lagSak(QStringLiteral("gevinst/Kalk7_eldre_inn.txt"), QStringLiteral("vindu/SentralVerdierEiendom.csv")));
    }
    Optimalisering2020 &start()
    {
        vindu = std::make_unique<HovedVindu>(prog, data);
        vindu->show();
        EXPECT_TRUE(vindu->TilpassMeny({QStringLiteral("<Fil>") + kalk7() + QStringLiteral("<Navn>Ola Haugen")}));
        auto *f = qobject_cast<Optimalisering2020 *>(vindu->AktivForm);
        EXPECT_NE(f, nullptr);
        return *f;
    }
    Verdier2020 objekt(int id) const
    {
        for (const QString &l : tb::TextFile::readLines(csv())) {
            const Verdier2020 v = tb::VerdierEiendom::fraLinje(l);
            if (v.ID == id)
                return v;
        }
        return {};
    }
    QString fil(const QString &key) const
    {
        for (const QString &l : tb::TextFile::readLines(kalk7()))
            if (l.startsWith(key + QLatin1Char('=')))
                return l.mid(key.size() + 1);
        return QString();
    }
    // Leaves a number edit after typing text into it, as the user would.
    static void skriv(QWidget *w, const QString &tekst)
    {
        auto *e = qobject_cast<NumberEdit *>(w);
        ASSERT_NE(e, nullptr);
        QFocusEvent inn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(e, &inn);
        e->setText(tekst);
        QFocusEvent ut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &ut);
    }
};

} // namespace

TEST_F(Vindu, OpensTheFarmCalculatesAndWritesBothFiles)
{
    Optimalisering2020 &f = start();
    EXPECT_EQ(vindu->windowTitle(), QStringLiteral("Tunbytte  |  Ola Haugen  |  Skattepliktig gevinst"));
    EXPECT_TRUE(f.SkalBeregne);
    EXPECT_EQ(f.kontroller[QStringLiteral("edtOverdragelsesAar")].I(), 2020);
    EXPECT_EQ(f.kontroller[QStringLiteral("edtSumVerdiAlmLandbruk")].I(), 8300000);
    EXPECT_EQ(static_cast<QLineEdit *>(f.widget(QStringLiteral("Tunbytte")))->text(), QStringLiteral("Ola Haugen"));
    EXPECT_EQ(static_cast<NumberEdit *>(f.widget(QStringLiteral("edtA1")))->Verdi(), 9400000);

    // Kalk7.txt is written by the pass: its results and the mirror boxes.
    EXPECT_EQ(fil(QStringLiteral("KalkyleNr")), QStringLiteral("7"));
    EXPECT_EQ(fil(QStringLiteral("edtSumVerdiAlmLandbruk")), QStringLiteral("8300000"));
    EXPECT_EQ(fil(QStringLiteral("cbSelgerTarGevinsten")), QStringLiteral("True"));
    EXPECT_FALSE(fil(QStringLiteral("lbG_KjAvskrGrl_Old")).isEmpty());
    EXPECT_TRUE(tb::TextFile::readLines(kalk7()).value(0).startsWith(QLatin1String("PRINT_Beskrivelse=")));

    // The grid: kinds in panels, the objects' improvement costs in the rows,
    // the gains written back; the escaped ";" and the older texts survive.
    const VerdiGrid &g = f.grid();
    EXPECT_EQ(g.paneler[0].rader.size(), 6u);
    EXPECT_EQ(g.paneler[1].rader.size(), 2u);
    EXPECT_EQ(g.paneler[2].rader.size(), 1u);
    EXPECT_EQ(g.paneler[0].hoyde, 20 * 6 + 55);
    EXPECT_EQ(f.kontroller[QStringLiteral("edtPakostningerDriftsbygninger")].I(), 80000);
    EXPECT_EQ(objekt(12).BESKRIVELSE, QStringLiteral("Leiejord Nordre; kj\u00f8pt fra nabo"));
    EXPECT_EQ(objekt(15).KOSTPRISOPPGAVE, QStringLiteral("4a) Husdyrbygg"));
    EXPECT_EQ(objekt(22).KOSTPRISOPPGAVE, QStringLiteral("4) Hytter mv."));
    int medGevinst = 0;
    for (int id : {11, 12, 13, 14, 15, 16, 21, 22, 31})
        medGevinst += objekt(id).GEVINST != 0;
    EXPECT_GE(medGevinst, 7);
    for (const GridPanel &p : g.paneler)
        for (const GridRad &r : p.rader)
            EXPECT_EQ(objekt(r.id).GEVINST, qint64(r.verdi[6])) << r.id;
    // The fjøs under its older text is not indexed: no column 5 there.
    for (const GridRad &r : g.paneler[0].rader)
        if (r.id == 15) {
            EXPECT_FALSE(r.synlig[4]);
        }
    EXPECT_EQ(f.kontroller[QStringLiteral("PRINT_Beskrivelse")].Lines.size(), 8);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Vindu, TypingRecalculatesColoursAndCarriesImprovementCosts)
{
    Optimalisering2020 &f = start();
    const QDateTime skrevet = QFileInfo(kalk7()).lastModified();
    QWidget *verdi = f.widget(QStringLiteral("edtVerdiJord1"));

    // The same whole value: no pass, no colour.
    const int sum = f.kontroller[QStringLiteral("edtSumVerdiAlmLandbruk")].I();
    skriv(verdi, QStringLiteral("2400000,4"));
    EXPECT_EQ(f.kontroller[QStringLiteral("edtSumVerdiAlmLandbruk")].I(), sum);
    EXPECT_NE(verdi->palette().color(QPalette::Base), QColor(255, 192, 203));

    skriv(verdi, QStringLiteral("2500000"));
    EXPECT_EQ(f.kontroller[QStringLiteral("edtSumVerdiAlmLandbruk")].I(), sum + 100000);
    EXPECT_EQ(verdi->palette().color(QPalette::Base), QColor(255, 192, 203));
    EXPECT_EQ(fil(QStringLiteral("edtVerdiJord1")), QStringLiteral("2500000"));
    Q_UNUSED(skrevet);

    // Clearing the fjøs' improvement cost reaches the property value file.
    skriv(f.widget(QStringLiteral("edtPakostningerDriftsbygninger")), QStringLiteral("0"));
    EXPECT_EQ(objekt(15).PAAKAASTNING, 0);
    skriv(f.widget(QStringLiteral("edtPakostningerJord2")), QStringLiteral("25000"));
    EXPECT_EQ(objekt(12).PAAKAASTNING, 25000);
    f.FormActivate();
    EXPECT_EQ(f.kontroller[QStringLiteral("edtPakostningerJord2")].I(), 25000);
    EXPECT_EQ(f.kontroller[QStringLiteral("edtPakostningerDriftsbygninger")].I(), 0);
}

TEST_F(Vindu, TheWatchLoadsWhatTheMainProgramWrote)
{
    Optimalisering2020 &f = start();
    EXPECT_EQ(f.Timer2().interval(), 2000);
    EXPECT_TRUE(f.Timer2().isActive());
    QStringList linjer = tb::TextFile::readLines(csv());
    Verdier2020 ny;
    ny.ID = 41;
    ny.NARINGSTYPE = 1;
    ny.KOSTPRISOPPGAVE = QStringLiteral("1) Skog og grunn");
    ny.BESKRIVELSE = QStringLiteral("Skogteig Bakken");
    ny.FULLVERDI = 300000;
    ny.SALDOVERDI = 30000;
    ny.BYGGEAAR = QStringLiteral("2001");
    linjer << tb::VerdierEiendom::tilLinje(ny);
    ASSERT_TRUE(tb::TextFile::writeLines(csv(), linjer));
    f.Timer2Timer();
    EXPECT_EQ(f.grid().paneler[1].rader.size(), 3u);
    EXPECT_EQ(f.sentralVerdier().FAntEiendommer, 10);
    f.Timer2Timer(); // nothing new
    EXPECT_EQ(f.sentralVerdier().FAntEiendommer, 10);
}

TEST_F(Vindu, ButtonsWorkingViewAndLayout)
{
    Optimalisering2020 &f = start();
    KontrollRegister &k = f.kontroller;
    // Rows without value and cost price take no space, but the first of a group.
    EXPECT_TRUE(k[QStringLiteral("edtVerdiJord1")].Visible);
    EXPECT_FALSE(k[QStringLiteral("edtVerdiJord3")].Visible);
    EXPECT_TRUE(k[QStringLiteral("edtVerdiAnnenSkattepliktigEiend1")].Visible);
    EXPECT_FALSE(k[QStringLiteral("lbAnnenSkattepliktigEiend2")].Visible);
    const int jord2 = f.widget(QStringLiteral("edtVerdiJord2"))->y();
    EXPECT_EQ(f.widget(QStringLiteral("edtVerdiEgenBolig"))->y(), jord2 + 20);

    // Inderøy box hidden: the next box starts where it would have been.
    EXPECT_FALSE(f.widget(QStringLiteral("gbInderoydommen"))->isVisibleTo(&f));
    const QWidget *btn = f.widget(QStringLiteral("btnVisInderoydommen"));
    const QWidget *ind = f.widget(QStringLiteral("gbInderoydommen"));
    const QWidget *ny = f.widget(QStringLiteral("gbSkattereformen2005NEW"));
    const QWidget *v14 = f.widget(QStringLiteral("gbArveavgiftsreformen2014"));
    EXPECT_EQ(ind->y(), btn->y() + btn->height() + 16);
    if (ny->isVisibleTo(&f)) {
        EXPECT_EQ(ny->y(), ind->y());
    }
    f.btnVisInderoydommenClick();
    EXPECT_TRUE(k[QStringLiteral("gbInderoydommen")].Visible);
    EXPECT_EQ(k[QStringLiteral("btnVisInderoydommen")].Caption(),
              QStringLiteral("Skjul beregninger etter Inder\u00f8ydommen"));
    if (ny->isVisibleTo(&f)) {
        EXPECT_EQ(ny->y(), ind->y() + ind->height() + 16);
    } else {
        EXPECT_EQ(v14->y(), ind->y() + ind->height() + 16);
    }

    // "Vis alle linjer" in the working view shows every row.
    f.lbFullverdiDblClick();
    EXPECT_TRUE(k[QStringLiteral("gbBereging")].Visible);
    EXPECT_TRUE(k[QStringLiteral("ListBox1")].Visible);
    EXPECT_EQ(k[QStringLiteral("ListBox1")].Items.size(), 9);
    k[QStringLiteral("cbSkattereformen2005VisAlt")].SetChecked(true);
    EXPECT_TRUE(k[QStringLiteral("edtVerdiJord3")].Visible);
    EXPECT_FALSE(k[QStringLiteral("edtReduksjonJord3")].Visible);
    k[QStringLiteral("cbVisSkattereformen2005")].SetChecked(true);
    EXPECT_TRUE(k[QStringLiteral("edtReduksjonJord3")].Visible);
    EXPECT_TRUE(k[QStringLiteral("gbSkattereformen2005NEW")].Visible);
    f.lbFullverdiDblClick();
    EXPECT_FALSE(k[QStringLiteral("cbSkattereformen2005VisAlt")].Checked());
    EXPECT_FALSE(k[QStringLiteral("edtVerdiJord3")].Visible);

    // Information buttons show their texts; an empty one shows nothing.
    messages.clear();
    f.visInfo(QStringLiteral("btnInfoImport"));
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(QLatin1String("Disse opplysningene hentes fra sentrale data.")));
    f.btnHentOmkostninger1Click();
    EXPECT_EQ(k[QStringLiteral("lbOppsum1")].I(), 95000);
}

TEST_F(Vindu, TheReportCarriesTheGridAndTheSummary)
{
    ASSERT_TRUE(QDir().mkpath(prog + QStringLiteral("/RAPPORTER")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TB_BINARY_DIR "/programdir/RAPPORTER/Kalk7.doc"),
                            prog + QStringLiteral("/RAPPORTER/Kalk7.doc")))
        << "build programdir";
    QFile::remove(kalk7());
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("fixtures/gevinst/Kalk7_kortere_inn.txt")), kalk7()));
    QFile::setPermissions(kalk7(), QFile::ReadOwner | QFile::WriteOwner);
    Optimalisering2020 &f = start();
    const QString ut = tmp.filePath(QStringLiteral("rapport.doc"));
    messages.files.push_back(ut);
    vindu->actionExport->trigger();
    const QString xml = QString::fromUtf8(tb::test::docxEntry(ut, "word/document.xml"));
    if (const QString d = qEnvironmentVariable("TB_SCREENSHOT_DIR"); !d.isEmpty())
        QFile::copy(ut, d + QStringLiteral("/gevinst_rapport.docx")); // to be read back with a word processor
    EXPECT_TRUE(xml.contains(QStringLiteral("Ola Haugen")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Skogteig Li\u00e5sen")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Skattereformen 2005")));
    EXPECT_TRUE(xml.contains(f.kontroller[QStringLiteral("edtTotalsumSamlet")].Text().right(10)));
    EXPECT_TRUE(xml.contains(f.kontroller[QStringLiteral("lbOppsummeringArvSum")].Text().right(10)));
    EXPECT_TRUE(xml.contains(QStringLiteral("Overdragelse av fast eiendom alm. landbruk er skattepliktig!")));

    // On the page: the asset table's headings whole, each asset's figures on
    // its own line, and no empty date.
    const QString side = lesTilbake(ut, QStringLiteral("pdf"));
    if (side.isEmpty())
        GTEST_SKIP() << "soffice or pdftotext missing";
    const QStringList linjer = QString(side).replace(QChar(0x00A0), QLatin1Char(' ')).split(QLatin1Char('\n'));
    const auto linje = [&](const QString &start) {
        for (const QString &l : linjer)
            if (l.trimmed().startsWith(start))
                return l;
        return QString();
    };
    EXPECT_TRUE(linje(QStringLiteral("Eiendel ")).contains(QStringLiteral("Salgsvederlag"))) << side.toStdString();
    const QString maskin = linje(QStringLiteral("Maskin "));
    for (const char *n : {"lbD8", "lbD9", "lbD10_Pos"})
        EXPECT_TRUE(maskin.contains(
            f.kontroller[QLatin1String(n)].Caption().trimmed().replace(QChar(0x00A0), QLatin1Char(' '))))
            << n << maskin.toStdString();
    EXPECT_FALSE(side.contains(QStringLiteral(" .  .")));
}

namespace {

// Cases for the printed table of gain and loss per asset: Kalk7.txt as the
// main program writes it, and figures worked out by hand that the page must
// show.
struct RapportTilfelle {
    const char *navn;
    const char *fil;
    // Lines of the table (by the start of their label) with the figures the
    // page prints in them, in column order.
    std::vector<std::pair<const char *, std::vector<const char *>>> linjer;
};

const RapportTilfelle rapportTilfeller[] = {
    // Gift sale at 80 % (1 160 000 for 1 450 000): livestock 200 000 -
    // 160 000 = 40 000, stock 160 000 - 260 000 = -100 000 (not deductible),
    // farm 800 000 - 400 000 = 400 000. Taxed 440 000.
    {"gavesalg",
     "edtVerdiJord1=1000000\r\nedtKostprisJord1=400000\r\nedtA2=250000\r\nedtB2=160000\r\nedtA4=200000\r\n"
     "edtB4=260000\r\nedtA6=1160000\r\n",
     {{"Fast eiendom alm.", {"800 000", "400 000", "400 000", "400 000"}},
      {"Buskap", {"200 000", "160 000", "40 000", "40 000"}},
      {"Lager", {"160 000", "260 000", "100 000"}},
      {"Sum", {"1 160 000", "820 000", "440 000", "100 000", "440 000"}},
      {"Netto gevinst/tap", {"340 000"}}}},
    // Heir, ten years, 70 %: the farm's 1 400 000 - 500 000 = 900 000 is
    // exempt; machines 140 000 - 100 000 = 40 000 are taxed.
    {"fritatt gard",
     "cbKjoperArveberettiget=True\r\ncbSelgerEidI10Ar=True\r\nedtVerdiJord1=2000000\r\nedtKostprisJord1=500000\r\n"
     "edtA3=200000\r\nedtB3=100000\r\nedtA6=1540000\r\n",
     {{"Fast eiendom alm.", {"1 400 000", "500 000", "900 000"}},
      {"Maskin", {"140 000", "100 000", "40 000", "40 000"}},
      {"Sum", {"1 540 000", "600 000", "940 000", "40 000"}},
      {"Netto gevinst/tap", {"940 000"}}}},
    // Heir, ten years, 80 % of the basis: 50 000 of the farm's 800 000
    // moves to the other values (300 000, consideration 240 000, status
    // 200 000: 90 000 taxed); the farm, 800 000 - 50 000 - 500 000 =
    // 250 000, is exempt.
    {"vederlagsfordeling",
     "cbKjoperArveberettiget=True\r\ncbSelgerEidI10Ar=True\r\nedtVerdiJord1=1000000\r\nedtKostprisJord1=500000\r\n"
     "edtA5=300000\r\nedtB5=200000\r\nedtA6=1040000\r\n",
     {{"Fast eiendom alm.", {"800 000", "-50 000", "500 000", "250 000"}},
      {"Andre verdier", {"240 000", "50 000", "200 000", "90 000", "90 000"}},
      {"Sum", {"1 040 000", "700 000", "340 000", "90 000"}},
      {"Netto gevinst/tap", {"340 000"}}}},
    // Kår of 300 000 (no residence right) on a farm of 1 000 000 paid with
    // 700 000: the consideration holds the kår and the gain leaves it out,
    // 1 000 000 - 300 000 - 300 000 = 400 000, all of it taxed.
    {"kaar",
     "edtVerdiJord1=1000000\r\nedtKostprisJord1=300000\r\nedtA6=700000\r\nedtA9=300000\r\n",
     {{"Fast eiendom alm.", {"1 000 000", "300 000", "300 000", "400 000", "400 000"}},
      {"Sum", {"1 000 000", "300 000", "300 000", "400 000", "400 000"}},
      {"Netto gevinst/tap", {"400 000"}}}},
};

// The amounts of a line of the page: its fields, two blanks or more apart,
// that are numbers.
QStringList belop(const QString &linje)
{
    static const QRegularExpression tall(QStringLiteral("^-?\\d{1,3}( \\d{3})*$"));
    QStringList ut;
    for (const QString &d : linje.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts))
        if (tall.match(d.trimmed()).hasMatch())
            ut << d.trimmed();
    return ut;
}

long long tallAv(const QString &t)
{
    return QString(t).remove(QLatin1Char(' ')).toLongLong();
}

} // namespace

// The printed table of gain and loss per asset read back from the PDF: each
// asset's own consideration, redistribution, kår, status and gain or loss,
// and its taxable gain, as the screen shows them; the totals add up from the
// lines and agree with the screen to the krone; no arrow of the offset.
TEST_F(Vindu, TheReportTableReadsAsTheScreen)
{
    ASSERT_TRUE(QDir().mkpath(prog + QStringLiteral("/RAPPORTER")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TB_BINARY_DIR "/programdir/RAPPORTER/Kalk7.doc"),
                            prog + QStringLiteral("/RAPPORTER/Kalk7.doc")))
        << "build programdir";
    QFile::remove(csv());
    for (const RapportTilfelle &t : rapportTilfeller) {
        SCOPED_TRACE(t.navn);
        ASSERT_TRUE(tb::saveBytes(kalk7(), QByteArray("Tunbytte=Ola Haugen\r\nedtOverdragelsestidspunkt=01.07.2020\r\n") +
                                               t.fil + "KalkyleNr=7\r\n"));
        Optimalisering2020 &f = start();
        const KontrollRegister &k = f.kontroller;
        const QString navn = QString::fromUtf8(t.navn).replace(u' ', u'_');
        const QString ut = tmp.filePath(QStringLiteral("rapport_%1.doc").arg(navn));
        messages.files.push_back(ut);
        vindu->actionExport->trigger();
        if (const QString d = qEnvironmentVariable("TB_SCREENSHOT_DIR"); !d.isEmpty())
            QFile::copy(ut, d + QStringLiteral("/gevinst_rapport_%1.docx").arg(navn));
        const QString side = lesTilbake(ut, QStringLiteral("pdf"));
        if (side.isEmpty())
            GTEST_SKIP() << "soffice or pdftotext missing";
        EXPECT_FALSE(side.contains(QStringLiteral("<--")));
        EXPECT_FALSE(side.contains(QStringLiteral("-->")));
        const QString tabell = QString(side)
                                   .replace(QChar(0x00A0), QLatin1Char(' '))
                                   .section(QStringLiteral("Gevinst og tap per eiendel"), 1)
                                   .section(QStringLiteral("Salgsvederlaget er fordelt"), 0, 0);
        const QStringList rader = tabell.split(QLatin1Char('\n'));
        const auto linje = [&](const QString &start, int nr = 0) {
            for (const QString &l : rader)
                if (l.trimmed().startsWith(start) && nr-- == 0)
                    return l;
            return QString();
        };
        // The figures worked out by hand.
        for (const auto &[start, tall] : t.linjer) {
            QStringList ventet;
            for (const char *v : tall)
                ventet << QString::fromUtf8(v);
            EXPECT_EQ(belop(linje(QLatin1String(start))), ventet) << start << '\n' << tabell.toStdString();
        }

        // Every line as the screen shows it, and the totals from the lines.
        const auto vist = [&](const QString &navn) {
            const QString v = k[navn].Text().trimmed().replace(QChar(0x00A0), QLatin1Char(' '));
            return v == QLatin1String("<--") || v == QLatin1String("-->") ? QString() : v;
        };
        const QString valgt = k[QStringLiteral("rbIkkeHaGevinst")].Checked() ? QStringLiteral("_New")
                                                                              : QStringLiteral("_Old");
        const struct {
            const char *start;
            int nr;
            const char *x;
            const char *losore; // the asset's own row of the 2005 rules (livestock, stock)
        } eiendeler[] = {{"Fast eiendom alm.", 0, "A", nullptr}, {"Annen fast eiendom", 0, "H", nullptr},
                         {"Annen fast eiendom", 1, "I", nullptr}, {"Maskin", 0, "D", nullptr},
                         {"Buskap", 0, "C", "Buskap"},            {"Lager", 0, "E", "Varelager"},
                         {"Andre verdier", 0, "F", nullptr}};
        long long sum[6] = {};
        for (const auto &e : eiendeler) {
            const QString c = QStringLiteral("lb") + QLatin1String(e.x);
            QString gevinst = vist(c + QStringLiteral("10_Pos")), tap = vist(c + QStringLiteral("10_Neg"));
            if (e.losore) {
                const long long g = k[QStringLiteral("edtGevinst") + QLatin1String(e.losore)].I();
                gevinst = g > 0 ? tb::formatNumberText(g, 0, true).replace(QChar(0x00A0), u' ') : QString();
                tap = g < 0 ? tb::formatNumberText(-g, 0, true).replace(QChar(0x00A0), u' ') : QString();
            }
            const QStringList skjerm = {vist(c + QStringLiteral("8")),
                                        vist(c + QStringLiteral("10_Fordeling")),
                                        *e.x == 'A' ? vist(QStringLiteral("lbA_KarNeg")) : QString(),
                                        vist(c + QStringLiteral("9")),
                                        gevinst,
                                        tap,
                                        vist(c + QStringLiteral("_SkattepliktigGevinst") + valgt)};
            QStringList ventet;
            for (const QString &v : skjerm)
                if (!v.isEmpty())
                    ventet << v;
            const QString l = linje(QLatin1String(e.start), e.nr);
            EXPECT_EQ(belop(l), ventet) << e.x << ' ' << l.toStdString();
            const int kolonne[] = {0, 2, 3, 4, 5, 6}; // no total of the redistribution: it moves value
            for (int i = 0; i < 6; ++i)
                sum[i] += tallAv(skjerm[kolonne[i]]);
        }
        const QStringList total = belop(linje(QStringLiteral("Sum ")));
        QStringList ventet;
        for (long long s : sum)
            if (s != 0)
                ventet << tb::formatNumberText(s, 0, true).replace(QChar(0x00A0), u' ');
        EXPECT_EQ(total, ventet);
        EXPECT_EQ(sum[0], k[QStringLiteral("lbG8")].I());
        EXPECT_EQ(sum[1], k[QStringLiteral("lbG_KarNeg")].I());
        EXPECT_EQ(sum[2], k[QStringLiteral("lbG9")].I());
        EXPECT_EQ(sum[3] - sum[4], k[QStringLiteral("lbG10_Pos")].I() - k[QStringLiteral("lbG10_Neg")].I());
        EXPECT_EQ(sum[5], k[QStringLiteral("lbG_SkattepliktigGevinst") + valgt].I());
        EXPECT_EQ(sum[5], k[QStringLiteral("edtTotalsumSamlet")].I());
        QStringList netto;
        for (const char *n : {"lbG10_Pos", "lbG10_Neg"})
            if (!vist(QLatin1String(n)).isEmpty())
                netto << vist(QLatin1String(n));
        EXPECT_EQ(belop(linje(QStringLiteral("Netto gevinst/tap"))), netto);
        vindu.reset();
    }
}

TEST_F(Vindu, Screenshot)
{
    // Owned eight years: the transfer is taxable and the 2005 box shows the grid.
    QFile::remove(kalk7());
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("fixtures/gevinst/Kalk7_kortere_inn.txt")), kalk7()));
    QFile::setPermissions(kalk7(), QFile::ReadOwner | QFile::WriteOwner);
    Optimalisering2020 &f = start();
    EXPECT_TRUE(f.kontroller[QStringLiteral("gbSkattereformen2005NEW")].Visible);
    vindu->resize(1160, 1000);
    f.btnVisInderoydommenClick();
    QApplication::processEvents();
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk7_gevinst_topp"));
    auto *sa = f.findChild<QWidget *>(QStringLiteral("ScrollBox1"));
    ASSERT_NE(sa, nullptr);
    static_cast<QAbstractScrollArea *>(sa)->verticalScrollBar()->setValue(
        f.widget(QStringLiteral("gbSkattereformen2005NEW"))->y() - 10);
    QApplication::processEvents();
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk7_gevinst_grid"));
    static_cast<QAbstractScrollArea *>(sa)->verticalScrollBar()->setValue(
        f.widget(QStringLiteral("gbArveavgiftsreformen2014"))->y() - 10);
    QApplication::processEvents();
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk7_gevinst_2014"));
    // The hidden working view with its static rows.
    f.lbFullverdiDblClick();
    vindu->resize(1600, 1000);
    static_cast<QAbstractScrollArea *>(sa)->verticalScrollBar()->setValue(
        f.widget(QStringLiteral("gbSkattereformen2005OLD"))->y() - 10);
    QApplication::processEvents();
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk7_gevinst_skjult"));

    // The static rows cover no other box, and leave no empty band above the
    // other-property rows.
    const QRect rader = f.widget(QStringLiteral("gbSkattereformen2005OLD"))->geometry();
    for (const char *boks : {"gbSkattereformen2005NEW", "gbArveavgiftsreformen2014", "gbSkattereduksjon"})
        EXPECT_GE(f.widget(QLatin1String(boks))->y(), rader.bottom()) << boks;
    const int sumAlm = f.widget(QStringLiteral("lbSumAlmLandbruk"))->y();
    const int annen = f.widget(QStringLiteral("lbHeaderAnnenEiendom"))->y();
    EXPECT_GT(annen, sumAlm);
    EXPECT_LE(annen - sumAlm, 60);
    EXPECT_GT(f.widget(QStringLiteral("lbSumAnnenSkattepliktigEiend"))->y(), annen);
    EXPECT_LE(f.widget(QStringLiteral("lbSumAnnenSkattepliktigEiend"))->geometry().bottom(), rader.height());
    // Headings of neighbouring columns do not overlap.
    QList<QLabel *> titler;
    for (QLabel *l : f.widget(QStringLiteral("gbSkattereformen2005OLD"))->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("Kj\u00f8ps\u00e5r") || l->text().startsWith(QStringLiteral("Ny kostpris")))
            titler << l;
    ASSERT_EQ(titler.size(), 2);
    EXPECT_FALSE(titler[0]->geometry().intersects(titler[1]->geometry()));
}

TB_GUI_TEST_MAIN()
