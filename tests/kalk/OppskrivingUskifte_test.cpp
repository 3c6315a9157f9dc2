// Revaluation in undivided estate: the worked values of the rows, the
// dwelling-only write-up, the sums, and the form hosted by the main window
// on a case folder (loaded, recalculated, saved, reported).

#include "DocxBuilder.h"
#include "FileSystem.h"
#include "HovedVindu.h"
#include "KalkForm.h"
#include "KalkProgram_fixture.h"
#include "ModalWatch.h"
#include "NumberEdit.h"
#include "OppreguleringUskifte2016.h"
#include "OppskrivingUskifte.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tb::kalk;

namespace {

// A bare model with its control register and no window, so the tests reach the arithmetic
// directly. The register must be declared before the model: members are initialised in declaration
// order, and the model is constructed with the register.
struct Modell {
    KontrollRegister k;
    OppskrivingUskifte m{k};
    void sett(const QString &name, long double v) { k[name].SetVerdi(v); }
    int I(const QString &name) const { return k[name].I(); }
};

// One row of the grid with its inputs and the three figures expected from them. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits or underscores.
struct RadTilfelle {
    const char *hva;
    bool botid;
    // Prefix of the control names; the test appends "_Status", "_Takst", "_Arv", "_Verdi" and
    // "_Regnskap" to it.
    const char *rad;
    int status, takst;
    // The expected figures depend on each other: verdi is arv plus half the status, and regnskap
    // is verdi less the status, so it goes negative on a write-down. Under botid, a row other than
    // the dwelling keeps its status as verdi instead.
    int arv, verdi, regnskap;
};

class RadVerdier : public ::testing::TestWithParam<RadTilfelle> {};

TEST_P(RadVerdier, ArvVerdiOgRegnskap)
{
    const RadTilfelle &t = GetParam();
    Modell m;
    m.k[QStringLiteral("cbBotid")].SetChecked(t.botid);
    const QString r = QLatin1String(t.rad);
    m.sett(r + "_Status", t.status);
    m.sett(r + "_Takst", t.takst);
    // The box and both inputs are in place before this call, so the figures below reflect all
    // three.
    m.m.Beregn();
    EXPECT_EQ(m.I(r + "_Arv"), t.arv);
    EXPECT_EQ(m.I(r + "_Verdi"), t.verdi);
    EXPECT_EQ(m.I(r + "_Regnskap"), t.regnskap);
    // The stored values are whole kroner.
    EXPECT_EQ(m.k[r + "_Arv"].Verdi(), t.arv);
    // Compared through Verdi() as well as I(), so that a fraction left in the stored value would
    // show and not be hidden by a conversion to int.
    EXPECT_EQ(m.k[r + "_Verdi"].Verdi(), t.verdi);
}

// The general case takes 37.5 % of the valuation, half of it at a 75 % share: 1 000 000 gives arv
// 375 000, verdi 375 000 + 100 000 = 475 000 and regnskap 475 000 - 200 000 = 275 000. The small
// valuations pin the rounding: 3 gives 1.125, so 1, and 5 gives 1.875, so 2.
INSTANTIATE_TEST_SUITE_P(Tilfeller, RadVerdier,
                         ::testing::Values(
                             // Only the dwelling, the whole inherited half: 1 500 000.5 rounds to even.
                             RadTilfelle{"botid", true, "IIIA40", 1000000, 3000001, 1500000, 2000000, 1000000},
                             // Not the dwelling under botid: no write-up.
                             RadTilfelle{"botidAnnenRad", true, "IIIA36", 200000, 1000000, 0, 200000, 0},
                             RadTilfelle{"generelt", false, "IIIA36", 200000, 1000000, 375000, 475000, 275000},
                             RadTilfelle{"skog", false, "IIIb16", 400000, 800000, 300000, 500000, 100000},
                             RadTilfelle{"takst3", false, "IIIA37", 0, 3, 1, 1, 1},
                             RadTilfelle{"takst5", false, "IIIA37", 0, 5, 2, 2, 2},
                             // Half of 5 is 2.5, which rounds to 2: a write-down of 3.
                             RadTilfelle{"halvTilPar", false, "IIIA38", 5, 0, 0, 2, -3},
                             RadTilfelle{"botidHalvTilPar", true, "IIIA40", 5, 0, 0, 2, -3}),
                         [](const auto &info) { return std::string(info.param.hva); });

// Rows IIIA36 and IIIA50 go into the A sums and IIIb16 into the B sums. The box is then set and
// cleared again to see that the share, the caption, the button and the sums follow it both ways.
TEST(OppskrivingUskifte, SummerPerGruppeOgArvetAndel)
{
    Modell m;
    m.sett("IIIA36_Status", 200000);
    m.sett("IIIA36_Takst", 1000000);
    m.sett("IIIA50_Status", 100000);
    m.sett("IIIA50_Takst", 400000);
    m.sett("IIIb16_Status", 400000);
    m.sett("IIIb16_Takst", 800000);
    m.m.Beregn();
    EXPECT_EQ(m.I("edtArvetAndel"), 75);
    EXPECT_EQ(m.k["lbArvetAndel"].Caption(), QStringLiteral("Arvet andel\r\n75 %"));
    EXPECT_FALSE(m.k["btnVaniongshus"].Visible);
    EXPECT_EQ(m.I("SUM_StatusA"), 300000);
    EXPECT_EQ(m.I("SUM_TakstA"), 1400000);
    EXPECT_EQ(m.I("SUM_ArvA"), 375000 + 150000);
    // Each term is one row's verdi: 375 000 + 100 000 for IIIA36 and 150 000 + 50 000 for IIIA50.
    EXPECT_EQ(m.I("IIIA_SUM_Verdi"), 475000 + 200000);
    EXPECT_EQ(m.I("SUMA_Regnskap"), 275000 + 100000);
    EXPECT_EQ(m.I("SUM_StatusB"), 400000);
    EXPECT_EQ(m.I("SUM_TakstB"), 800000);
    EXPECT_EQ(m.I("SUM_ArvB"), 300000);
    EXPECT_EQ(m.I("IIIB_SUM_Verdi"), 500000);
    EXPECT_EQ(m.I("SUMB_Regnskap"), 100000);

    // The click recalculates: only the dwelling (empty here) is written up.
    m.k["cbBotid"].SetChecked(true);
    EXPECT_EQ(m.I("edtArvetAndel"), 100);
    EXPECT_EQ(m.k["lbArvetAndel"].Caption(), QStringLiteral("Arvet andel\r\n100 %"));
    EXPECT_TRUE(m.k["btnVaniongshus"].Visible);
    EXPECT_EQ(m.I("SUM_ArvA"), 0);
    // With no write-up, each row's verdi falls back to its status, here 200 000 + 100 000. Group B
    // does likewise with 400 000.
    EXPECT_EQ(m.I("IIIA_SUM_Verdi"), 300000);
    EXPECT_EQ(m.I("SUMA_Regnskap"), 0);
    EXPECT_EQ(m.I("IIIB_SUM_Verdi"), 400000);

    // Clearing the box must bring back the first result from the inputs alone: 375 000 + 150 000 =
    // 525 000 in arv for group A.
    m.k["cbBotid"].SetChecked(false);
    EXPECT_FALSE(m.k["btnVaniongshus"].Visible);
    EXPECT_EQ(m.k["lbArvetAndel"].Caption(), QStringLiteral("Arvet andel\r\n75 %"));
    EXPECT_EQ(m.I("SUM_ArvA"), 525000);
}

// Each status fits in 32 bits, whose signed limit is 2 147 483 647, but their sum of 4 000 000 000
// does not. The model throws; the last form test covers how the user is told.
TEST(OppskrivingUskifte, BeyondThirtyTwoBitsRaises)
{
    Modell m;
    m.sett("IIIA36_Status", 2000000000);
    m.sett("IIIA37_Status", 2000000000);
    EXPECT_THROW(m.m.Beregn(), std::overflow_error);
}

// The form on a case folder through the main window.
class Kalkyle9 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form types are registered before a test builds its main window and asks it to open a
        // calculation.
        registrerKalkyleformer();
        prog = tmp.filePath(QStringLiteral("prog"));
        // The case folder lies under the same temporary root that the tests pass to the window as
        // its second argument.
        kalk = tmp.filePath(QStringLiteral("DATA/TUNBYTTER/Tunbytte0012/Kalkyler"));
        ASSERT_TRUE(QDir().mkpath(kalk));
        ASSERT_TRUE(QDir().mkpath(prog));
        QApplication::setApplicationName(HovedVindu::AppTitle);
    }
    // Declared first and so destroyed last; the directory and everything the tests wrote in it go
    // when it is destroyed.
    QTemporaryDir tmp;
    QString prog, kalk;
    // Records messages in place of dialogs that would block the test. The tests also queue file
    // names here as answers to the window's file question.
    tb::test::RecordingMessageService messages;
    tb::test::RecordingShellService shell;
};

// Follows one calculation from file to screen, through edits and the report, and back to file. The
// steps build on each other: the valuation typed and the box ticked midway are what the report and
// the saved file are checked for.
TEST_F(Kalkyle9, OpensRecalculatesShowsAndSaves)
{
    // As the main program writes it: number and case name only.
    const QString fil = kalk + QStringLiteral("/Kalk9.txt");
    // IIIA36_Arv=99 is deliberately at odds with the inputs, so the check on 375 000 can only pass
    // if the figure is recalculated on load.
    ASSERT_TRUE(tb::saveBytes(fil, "KalkyleNr=9\r\nTunbytte=Ola Nordmann\r\nIIIA36_Status=200000\r\n"
                                   "IIIA36_Takst=1000000\r\nIIIA40_Status=1000000\r\nIIIA40_Takst=3000001\r\n"
                                   "IIIA50_Status=350000\r\nIIIA50_Takst=900000\r\nIIIb16_Status=400000\r\n"
                                   "IIIb16_Takst=800000\r\nIIIA36_Arv=99\r\n"));
    HovedVindu w(prog, tmp.path());
    w.show();
    // The case name is split at its space over two list items, yet the window title must show it
    // whole.
    ASSERT_TRUE(
        w.TilpassMeny({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")}));
    ASSERT_NE(w.AktivForm, nullptr);
    EXPECT_EQ(w.AktivForm->Tag(), 9);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tunbytte  |  Ola Nordmann  |  Oppskriving i uskifte"));
    auto *form = static_cast<OppreguleringUskifte2016 *>(w.AktivForm);
    auto *lineEdit = form->findChild<QLineEdit *>(QStringLiteral("Tunbytte"));
    ASSERT_NE(lineEdit, nullptr);
    EXPECT_EQ(lineEdit->text(), QStringLiteral("Ola Nordmann"));
    auto *arv = form->findChild<NumberEdit *>(QStringLiteral("IIIA36_Arv"));
    ASSERT_NE(arv, nullptr);
    EXPECT_EQ(arv->I(), 375000); // computed on load, the file's value discarded
    EXPECT_TRUE(arv->isReadOnly());
    // The regnskap of rows IIIA36, IIIA40 and IIIA50. For IIIA40, 37.5 % of 3 000 001 rounds to 1
    // 125 000; plus half the status, 500 000, less the status of 1 000 000, that leaves 625 000.
    EXPECT_EQ(form->findChild<NumberEdit *>(QStringLiteral("SUMA_Regnskap"))->I(), 275000 + 625000 + 162500);
    tb::test::grabToPng(&w, QStringLiteral("kalk_kalkyle9"));

    // Typing a valuation and leaving the edit recalculates.
    auto *takst = form->findChild<NumberEdit *>(QStringLiteral("IIIA36_Takst"));
    takst->setFocus();
    takst->SetTextAndValue(QStringLiteral("2000000"));
    // The signal is emitted by hand, so the recalculation does not hang on the window system
    // moving the focus. The new arv is 37.5 % of 2 000 000.
    emit takst->exited();
    EXPECT_EQ(arv->I(), 750000);

    // The dwelling-only case through a click on the box.
    auto *botid = form->findChild<QCheckBox *>(QStringLiteral("cbBotid"));
    auto *knapp = form->findChild<QToolButton *>(QStringLiteral("btnVaniongshus"));
    ASSERT_NE(knapp, nullptr);
    // isVisible() is true only when all parents are shown too, so these checks need the earlier
    // show() of the window.
    EXPECT_FALSE(knapp->isVisible());
    botid->click();
    EXPECT_TRUE(knapp->isVisible());
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lbArvetAndel"))->text(),
              QStringLiteral("Arvet andel\r\n100 %"));
    // Half the valuation, 1 500 000, plus half the status, 500 000. Row IIIA36 loses its write-up
    // at the same time.
    EXPECT_EQ(form->findChild<NumberEdit *>(QStringLiteral("IIIA40_Verdi"))->I(), 2000000);
    EXPECT_EQ(arv->I(), 0);
    knapp->click();
    EXPECT_EQ(messages.lastText(), OppreguleringUskifte2016::VaningshusMelding);
    tb::test::grabToPng(&w, QStringLiteral("kalk_kalkyle9_botid"));

    // The report through the Word layer: the grid's bookmarks filled.
    ASSERT_TRUE(QDir().mkpath(prog + QStringLiteral("/RAPPORTER")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TB_BINARY_DIR "/programdir/RAPPORTER/Kalk9.doc"),
                            prog + QStringLiteral("/RAPPORTER/Kalk9.doc")))
        << "build programdir";
    const QString ut = tmp.filePath(QStringLiteral("uskifte.doc"));
    // The target must be queued before the export is triggered, since the export takes its file
    // name from here.
    messages.files.push_back(ut);
    w.actionExport->trigger();
    // Despite its .doc name, the report is read as a zip package with an XML document inside.
    const QString xml = QString::fromUtf8(tb::test::docxEntry(ut, "word/document.xml"));
    if (const QString d = qEnvironmentVariable("TB_SCREENSHOT_DIR"); !d.isEmpty())
        QFile::copy(ut, d + QStringLiteral("/uskifte_rapport.docx"));   // to be read back with a word processor
    // The figure takes nine characters with its non-breaking spaces, so one leading blank pads it
    // to ten.
    EXPECT_TRUE(xml.contains(QStringLiteral(" 1\u00a0500\u00a0000<"))); // IIIA40_Arv in 10
    EXPECT_TRUE(xml.contains(QStringLiteral(">Ja<")));                  // cbBotid
    EXPECT_TRUE(xml.contains(QStringLiteral("Ola Nordmann")));
    // On the page each row caption stands whole on one line with its figures.
    const QString side = QString(lesTilbake(ut, QStringLiteral("pdf"))).replace(QChar(0x00A0), QLatin1Char(' '));
    if (!side.isEmpty()) {
        // Starts false, so a caption that is missing or broken over two lines fails the check just
        // as missing figures do.
        bool funnet = false;
        for (const QString &l : side.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("1a) Jord, veier, gr\u00f8fter mv.")))
                funnet = l.contains(QStringLiteral("200 000")) && l.contains(QStringLiteral("2 000 000"));
        EXPECT_TRUE(funnet) << side.toStdString();
    }

    // Exiting writes the calculation, so the file is read only after this.
    w.actionExit->trigger();
    const QString lagret = tb::TextFile::readAll(fil);
    EXPECT_TRUE(lagret.contains(QStringLiteral("cbBotid=True\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("IIIA36_Takst=2000000\r\n")));
    // Calculated figures are saved along with the typed ones.
    EXPECT_TRUE(lagret.contains(QStringLiteral("IIIA40_Arv=1500000\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("edtArvetAndel=100\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("Tunbytte=Ola Nordmann\r\n")));
    // The number stood first in the file that was loaded; on saving it comes last, with no line
    // break after it.
    EXPECT_TRUE(lagret.endsWith(QStringLiteral("KalkyleNr=9")));
}

// "Skriv ut" and, in the real print dialog, "Skriv ut til fil (PDF)" with a
// file name: the report of the calculation is written to that file.
TEST_F(Kalkyle9, PrintedToAPdfFileChosenInThePrintDialog)
{
    if (!tb::test::haveProgram(QStringLiteral("soffice")) || !tb::test::haveProgram(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    const QString fil = kalk + QStringLiteral("/Kalk9.txt");
    ASSERT_TRUE(tb::saveBytes(fil, "KalkyleNr=9\r\nTunbytte=Ola Nordmann\r\nIIIA36_Status=200000\r\n"
                                   "IIIA36_Takst=1000000\r\n"));
    ASSERT_TRUE(QDir().mkpath(prog + QStringLiteral("/RAPPORTER")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TB_BINARY_DIR "/programdir/RAPPORTER/Kalk9.doc"),
                            prog + QStringLiteral("/RAPPORTER/Kalk9.doc")))
        << "build programdir";
    HovedVindu w(prog, tmp.path());
    w.show();
    ASSERT_TRUE(w.TilpassMeny({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Ola Nordmann")}));
    ASSERT_NE(w.AktivForm, nullptr);
    // 200 000 status and 1 000 000 valuation: 375 000 inherited write-up.
    ASSERT_EQ(w.AktivForm->findChild<NumberEdit *>(QStringLiteral("IIIA36_Arv"))->I(), 375000);

    const QString ut = tmp.filePath(QStringLiteral("Utskrift av kalkyle.pdf"));
    // Set only inside the callback, so it stays false if the print dialog never appears or lacks
    // an expected control.
    bool valgt = false;
    // The watch must exist before the print action is triggered, because a modal dialog holds up
    // the code that opened it.
    tb::test::ModalWatch watch([&](QWidget *d) {
        auto *dialog = qobject_cast<QPrintDialog *>(d);
        // Wait windows are left alone; another dialog, such as a message, is answered with Return
        // so that the test cannot hang on it.
        if (!dialog) // the wait for LibreOffice ends by itself
            return !tb::test::ModalWatch::isWait(d) && tb::test::ModalWatch::pressReturn(d);
        auto *skrivere = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *filnavn = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *knapper = dialog->findChild<QDialogButtonBox *>();
        if (!skrivere || !filnavn || !knapper) {
            // Closes the dialog so that the trigger returns and the check on the flag can report
            // the failure.
            dialog->reject();
            return true;
        }
        skrivere->setCurrentIndex(skrivere->findText(QStringLiteral("Skriv ut til fil (PDF)")));
        filnavn->setText(ut);
        // findText() gives -1 for a missing entry, which leaves nothing selected, so reading the
        // text back shows whether the choice took.
        valgt = skrivere->currentText() == QStringLiteral("Skriv ut til fil (PDF)");
        tb::test::grabToPng(dialog, QStringLiteral("kalk_utskrift_til_fil"));
        QTest::mouseClick(knapper->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return true;
    });
    w.actionPrint->trigger();
    ASSERT_TRUE(valgt) << "the print dialog offered no print to file";
    EXPECT_TRUE(messages.entries.empty()) << messages.texts().join('\n').toStdString();
    ASSERT_TRUE(QFileInfo(ut).isFile());
    // The "-" makes pdftotext write to standard output instead of a file.
    const QString tekst = tb::test::runProgram(QStringLiteral("pdftotext"), {ut, QStringLiteral("-")})
                              .replace(QChar(0x00A0), QLatin1Char(' '));
    EXPECT_TRUE(tekst.contains(QStringLiteral("375 000"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Ola Nordmann"))) << tekst.toStdString();
    // Nothing went to a printer, and no working copy stays behind.
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("DATA/Temp"))).entryList(QDir::Files).isEmpty());
}

TEST_F(Kalkyle9, SumsBeyondThirtyTwoBitsAreToldAndTheFileStillOpens)
{
    const QString fil = kalk + QStringLiteral("/Kalk9.txt");
    ASSERT_TRUE(tb::saveBytes(fil, "KalkyleNr=9\r\nTunbytte=Ola Nordmann\r\nIIIA36_Takst=1000\r\n"
                                   "IIIA37_Takst=1000\r\nSUM_TakstA=2000\r\n"));
    HovedVindu w(prog, tmp.path());
    w.show();
    ASSERT_TRUE(w.TilpassMeny({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Ola")}));
    auto *form = static_cast<OppreguleringUskifte2016 *>(w.AktivForm);
    ASSERT_NE(form, nullptr);
    // The first figure still fits: 2 000 000 000 + 1000. The second would bring the sum to 4 000
    // 000 000 and sets off the message.
    for (const char *n : {"IIIA36_Takst", "IIIA37_Takst"}) {
        auto *e = form->findChild<NumberEdit *>(QLatin1String(n));
        e->setFocus();
        e->SetTextAndValue(QStringLiteral("2000000000"));
        emit e->exited();
    }
    // Told in Norwegian once; the sums stay as they were, the typed figure too.
    EXPECT_EQ(messages.texts(), QStringList{KalkForm::ForStortBelop});
    // The sum from the last calculation that succeeded, after the first figure was typed.
    EXPECT_EQ(form->kontroller[QStringLiteral("SUM_TakstA")].I(), 2000000000 + 1000);
    EXPECT_EQ(form->kontroller[QStringLiteral("IIIA37_Takst")].I(), 2000000000);
    w.actionExit->trigger();
    EXPECT_TRUE(tb::TextFile::readAll(fil).contains(QStringLiteral("IIIA37_Takst=2000000000\r\n")));

    // The saved file opens again, with the message, so it can be mended.
    messages.clear();
    HovedVindu igjen(prog, tmp.path());
    igjen.show();
    ASSERT_TRUE(igjen.TilpassMeny({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Ola")}));
    ASSERT_NE(igjen.AktivForm, nullptr);
    EXPECT_EQ(messages.texts(), QStringList{KalkForm::ForStortBelop});
    EXPECT_EQ(igjen.AktivForm->kontroller[QStringLiteral("IIIA36_Takst")].I(), 2000000000);
}

} // namespace

TB_GUI_TEST_MAIN()
