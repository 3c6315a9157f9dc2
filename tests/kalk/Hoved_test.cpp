// The main window of the calculations program with stand-in calculation
// forms: start-up, command line, start log, hosting, saving, help and the
// reports through the Word layer (read back from the saved documents).

#include "BaseWordInterfaceUnit.h"
#include "ChildProcess.h"
#include "DocxBuilder.h"
#include "EngineConfig.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "HovedVindu.h"
#include "KalkForm.h"
#include "KalkKommandolinje.h"
#include "KalkProgram_fixture.h"
#include "Laasformer.h"
#include "ModalWatch.h"
#include "OfficeRunner.h"
#include "PrinterChoice.h"
#include "ProcessWaitDialog.h"
#include "ScreenFit.h"
#include "Skjemafelter1013.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "TunbytteApplication.h"
#include "UnwritableFolder.h"
#include "WordInterface.h"
#include "gui_main.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace tb::kalk;

namespace {

// A stand-in calculation form with a few controls of each kind.
class StandIn : public KalkForm {
public:
    // Number 6 gets the fields that the cost price tests fill and export, and other numbers get
    // the few that the taxable gain tests use. The tags and maximum lengths set here decide the
    // widths expected in the exported documents, so a change to one shows up in those tests.
    StandIn(int nr, const QString &caption, QWidget *owner)
        : KalkForm(nr, caption, owner)
    {
        // The start-up tests expect a window of 610 x 500 around a form of this size, so the
        // numbers belong together.
        setFixedSize(600, 400);
        auto *lay = new QVBoxLayout(this);
        vis = new QLabel(this);
        lay->addWidget(vis);
        if (nr == 6) {
            k(Kontrolltype::Edit, "FNr", 1).MaxLength = 11;
            k(Kontrolltype::Edit, "Navn", 1).MaxLength = 30;
            k(Kontrolltype::CheckBox, "cbIkkeNarstaende", 1);
            k(Kontrolltype::CheckBox, "cbNarstaende", 1);
            k(Kontrolltype::NumberEdit, "orid_35586_1", 2);
            k(Kontrolltype::NumberLabel, "IIIA10", 9);
            k(Kontrolltype::Memo, "Memo", 1).MaxLength = 225;
            k(Kontrolltype::NumberEdit, "IIIA11", 0);
            k(Kontrolltype::Edit, "navn", 1); // differs from a key only in case
        } else {
            k(Kontrolltype::Edit, "Tunbytte", 1).MaxLength = 40;
            k(Kontrolltype::MaskEdit, "edtOverdragelsestidspunkt", 1).MaxLength = 10;
            // This control's Visible flag decides whether the page on the 2005 reform stays in the
            // exported report.
            k(Kontrolltype::GroupBox, "gbSkattereformen2005NEW", 0);
        }
    }
    // Adds a control and returns a reference to it, so the constructor can set MaxLength in the
    // same statement.
    Kontroll &k(Kontrolltype t, const char *name, int tag)
    {
        Kontroll &c = kontroller.add(t, QLatin1String(name));
        c.Tag = tag;
        return c;
    }
    // A calculation small enough to check by hand: the label IIIA10 becomes twice the input, 1500
    // giving 3000. It then lists the controls' texts in one label, so a screenshot shows what the
    // form holds.
    void Beregn() override
    {
        ++beregnet;
        // find() is used because only form 6 has this label. For the other form it gives null and
        // the sum is skipped.
        if (Kontroll *sum = kontroller.find(QStringLiteral("IIIA10")))
            sum->SetVerdi(kontroller[QStringLiteral("orid_35586_1")].R() * 2);
        QStringList t;
        for (const auto &c : kontroller.all())
            t << c->name() + QStringLiteral(": ") +
                     (c->type() == Kontrolltype::CheckBox ? QString(c->Checked() ? "Ja" : "Nei") : c->Text());
        vis->setText(t.join('\n'));
    }
    // Counts the calls, so a test can tell that opening a file calculates once.
    int beregnet = 0;
    QLabel *vis;
};

const QString kProg = QStringLiteral(TB_BINARY_DIR "/programdir");

// Registers StandIn for calculations 6 and 7 and lets a test open the main window on files it
// writes itself. The folders and the recorded messages, started programs and shown files come from
// the base fixture. A test usually calls skriv for the file, start with the command line, and then
// reads the form or the file on disk.
class Hoved : public KalkProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(lagMapper({"Kalk6.doc", "Kalk7.doc"}));
        // The factory stores fromMenu in this fixture through the captured pointer. It must
        // therefore be unregistered before the fixture goes away, which TearDown does.
        for (int nr : {6, 7})
            registrerKalkForm(nr, [this, nr](QWidget *owner, bool fromMenu) {
                sistFraMeny = fromMenu;
                return new StandIn(nr, nr == 6 ? QStringLiteral("KOSTPRISFORDELING") : QStringLiteral("Gevinst"),
                                   owner);
            });
    }
    void TearDown() override
    {
        // The window goes first, while its folders and the registered forms still exist. Left to
        // the member's own destructor, it would outlive the clean-up of the base class.
        vindu.reset();
        fjernKalkForm(6);
        fjernKalkForm(7);
        KalkProgramTest::TearDown();
        // The printer chooser is set for the whole process, so an empty one is put back to keep a
        // test's choice of printer from reaching the next test.
        tb::setPrinterChooser({});
    }
    // Opens a new window and hands it the arguments, and fortsett receives whether the program
    // should go on. The new window is built before the assignment destroys the previous one, but
    // the old one is gone before TilpassMeny runs. A reference kept from an earlier call is
    // dangling afterwards.
    HovedVindu &start(const QStringList &args, bool *fortsett = nullptr)
    {
        vindu = std::make_unique<HovedVindu>(prog, data);
        vindu->show();
        const bool ok = vindu->TilpassMeny(args);
        if (fortsett)
            *fortsett = ok;
        return *vindu;
    }
    // Writes a file into the calculations folder and returns its full path, ready to be put after
    // <Fil>. A failed write is reported but does not stop the test.
    QString skriv(const QString &name, const QByteArray &body)
    {
        const QString p = kalk + QLatin1Char('/') + name;
        EXPECT_TRUE(tb::saveBytes(p, body));
        return p;
    }
    // The cast holds because the two registered factories create nothing but StandIn. There must
    // be an open form, so tests check AktivForm against null first.
    StandIn &form() { return *static_cast<StandIn *>(vindu->AktivForm); }
    QString logg() const { return tb::TextFile::readAll(data + QStringLiteral("/DATA/Logg.txt")); }

    // Starts as true, so finding it false after a start from the command line shows that the
    // factory really was called with false.
    bool sistFraMeny = true;
};

TEST_F(Hoved, StandaloneOpensEmptyAndHelpsWithTheGeneralPage)
{
    HovedVindu &w = start({});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tunbytte  |  Kalkyler  |  Selvstendig applikasjon"));
    EXPECT_TRUE(w.FIsStandalone);
    EXPECT_EQ(w.KalkNr, -1);
    EXPECT_EQ(w.AktivForm, nullptr);
    // Without a file on the command line nothing is logged, not even an empty log.
    EXPECT_FALSE(tb::fs::exists(data + QStringLiteral("/DATA/Logg.txt")));
    // This test writes no rates file, so these are the values that apply without one.
    EXPECT_EQ(w.Konstanter.Ting, 1548);
    EXPECT_EQ(w.Konstanter.DokAvg, 2.5);

    w.actionPreview->trigger(); // nothing without a form
    EXPECT_TRUE(visteFiler.isEmpty());
    w.actionHelpDomain->trigger();
    w.actionHelpUse->trigger();
    // The help program gets a single argument: its folder and the page, joined by two semicolons.
    // Asserting the count first keeps the indexing below within the list.
    ASSERT_EQ(shell.started.size(), 2u);
    EXPECT_EQ(shell.started[0].program, prog + QStringLiteral("/Hjelp"));
    EXPECT_EQ(shell.started[0].arguments, QStringList{prog + QStringLiteral("/HJELP;;Kalkyler\\Kalkylene.htm")});
    EXPECT_EQ(shell.started[1].arguments,
              QStringList{prog + QStringLiteral("/HJELP;;Kalkyler\\Hvordan bruke kalkylene.htm")});
    EXPECT_TRUE(messages.entries.empty());
    tb::test::grabToPng(&w, QStringLiteral("kalk_selvstendig"));
    // The window stays inside the screen's available area, whatever its size.
    EXPECT_TRUE(tb::availableScreenArea(&w).contains(w.frameGeometry()))
        << w.frameGeometry().width() << "x" << w.frameGeometry().height();
}

// Each rate of the rates file reaches its own field; one missing or not a
// whole number keeps its built-in value.
TEST_F(Hoved, RatesFileFillsEachRateItsOwnField)
{
    // The valid numbers all differ, so a rate that lands in another's field is caught.
    // ArvProsentAndre2 is "x" and Old_ArvProsentAndre2 is left out, and both are expected to stay
    // at 30.
    ASSERT_TRUE(
        tb::saveBytes(data + QStringLiteral("/DATA/Satser.txt"),
                      "Ting=1\r\nPant=2\r\nArvSats1=3\r\nArvSats2=4\r\nArvProsentFamilie1=5\r\nArvProsentFamilie2=6\r\n"
                      "ArvProsentAndre1=7\r\nArvProsentAndre2=x\r\nDokAvg=3,5\r\nOld_ArvSats1=11\r\nOld_ArvSats2=12\r\n"
                      "Old_ArvProsentFamilie1=13\r\nOld_ArvProsentFamilie2=14\r\nOld_ArvProsentAndre1=15\r\n"));
    // The reference points into the window held by the fixture and is valid until the next start
    // or the end of the test.
    const tb::kalk::KalkKonstanter &k = start({}).Konstanter;
    const std::pair<int, int> felt[] = {
        {k.Ting, 1},
        {k.Pant, 2},
        {k.ArvSats1, 3},
        {k.ArvSats2, 4},
        {k.ArvProsentFamilie1, 5},
        {k.ArvProsentFamilie2, 6},
        {k.ArvProsentAndre1, 7},
        {k.ArvProsentAndre2, 30},
        {k.Old_ArvSats1, 11},
        {k.Old_ArvSats2, 12},
        {k.Old_ArvProsentFamilie1, 13},
        {k.Old_ArvProsentFamilie2, 14},
        {k.Old_ArvProsentAndre1, 15},
        {k.Old_ArvProsentAndre2, 30},
    };
    for (size_t i = 0; i < std::size(felt); ++i)
        EXPECT_EQ(felt[i].first, felt[i].second) << "rate " << i;
    // Kept out of the table because it is not a whole number. The file has it with a decimal
    // comma, 3,5.
    EXPECT_EQ(k.DokAvg, 3.5);
}

// On a large screen each calculation's window opens at the size and place the
// user gave it last, its form's room grown; a kept size the screen cannot
// hold is fitted to it.
TEST_F(Hoved, TheWindowOpensAtTheSizeAndPlaceTheUserGaveIt)
{
    const QString fil6 = skriv(QStringLiteral("Kalk6.txt"), "Tunbytte=Ola Nordmann\r\nKalkyleNr=6\r\n");
    const QString fil7 = skriv(QStringLiteral("Kalk7.txt"), "Tunbytte=Ola Nordmann\r\nKalkyleNr=7\r\n");
    // Carries the size of the scroll area from the first window to the second, since each window
    // lives in a block of its own.
    QSize rom;
    {
        HovedVindu &w =
            start({QStringLiteral("<Fil>") + fil6 + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")});
        ASSERT_NE(w.AktivForm, nullptr);
        EXPECT_EQ(w.size(), QSize(610, 500));
        auto *rull = w.findChild<QScrollArea *>(QStringLiteral("sbAktivForm"));
        ASSERT_NE(rull, nullptr);
        rom = rull->size();
        w.resize(1100, 900);
        w.move(40, 30);
        // The scroll area gets its new size through layout events, so they must be handled before
        // it is measured.
        QApplication::processEvents();
        EXPECT_GT(rull->width(), rom.width());
        EXPECT_GT(rull->height(), rom.height());
        rom = rull->size();
        // Closing through the menu comes after the resize and the move, so the size and place to
        // be kept are the changed ones.
        w.actionExit->trigger();
    }
    {
        HovedVindu &w =
            start({QStringLiteral("<Fil>") + fil6 + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")});
        QApplication::processEvents();
        EXPECT_EQ(w.size(), QSize(1100, 900));
        EXPECT_EQ(w.pos(), QPoint(40, 30));
        EXPECT_EQ(w.findChild<QScrollArea *>(QStringLiteral("sbAktivForm"))->size(), rom);
        tb::test::grabToPng(&w, QStringLiteral("kalk_kalkyle6_1280_stor"));
        // Another calculation keeps its own size.
        w.resize(2400, 2000); // more than the screen holds
        w.actionExit->trigger();
    }
    {
        HovedVindu &w =
            start({QStringLiteral("<Fil>") + fil7 + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")});
        // Calculation 7 still opens at 610 x 500 although calculation 6 was closed at another size
        // just before, so sizes are kept per calculation.
        EXPECT_EQ(w.size(), QSize(610, 500));
        w.actionExit->trigger();
    }
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil6 + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")});
    EXPECT_TRUE(tb::availableScreenArea(&w).contains(w.frameGeometry()))
        << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    // Wider than the 1100 from the first round, which shows that the later, too large size was
    // kept and cut down, and not that the earlier one came back.
    EXPECT_GT(w.width(), 1100);
}

TEST_F(Hoved, CommandLineOpensLogsLoadsAndLukkSaves)
{
    // A line from an earlier start. It must still be there afterwards, since a start adds to the
    // log.
    ASSERT_TRUE(tb::saveBytes(data + QStringLiteral("/DATA/Logg.txt"), "Fil: tidligere\r\n"));
    const QString fil = skriv(QStringLiteral("Kalk6.txt"),
                              "Tunbytte=Ola Nordmann\r\nNavn=Kari\r\norid_35586_1=1500\r\ncbNarstaende=True\r\n"
                              "KalkyleNr=6\r\n");
    // The name comes as two parameters; the path's folder holds no blank here.
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Ola"), QStringLiteral("Nordmann")});
    ASSERT_NE(w.AktivForm, nullptr);
    EXPECT_FALSE(w.FIsStandalone);
    EXPECT_FALSE(sistFraMeny);
    EXPECT_EQ(w.KalkNr, 6);
    EXPECT_EQ(w.FNavn, QStringLiteral("Ola Nordmann"));
    EXPECT_EQ(w.LastFil, fil);
    EXPECT_EQ(w.TunbyttePath, data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte0012/"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tunbytte  |  Ola Nordmann  |  KOSTPRISFORDELING"));
    EXPECT_EQ(QApplication::applicationName(), w.windowTitle());
    EXPECT_EQ(w.width(), 610);
    EXPECT_EQ(w.height(), 500);
    // Loading calculates once, after the values are in place: 1500 from the file has already
    // become 3000 in the label.
    EXPECT_EQ(form().beregnet, 1);
    EXPECT_EQ(form().kontroller[QStringLiteral("orid_35586_1")].I(), 1500);
    EXPECT_EQ(form().kontroller[QStringLiteral("IIIA10")].I(), 3000);
    // The new lines follow the old one, and the last line has no line break after it.
    EXPECT_EQ(logg(), QStringLiteral("Fil: tidligere\r\nFil: ") + fil + QStringLiteral("\r\nNavn: Ola Nordmann"));
    tb::test::grabToPng(&w, QStringLiteral("kalk_kalkyle6"));

    w.actionHelpDomain->trigger();
    ASSERT_EQ(shell.started.size(), 1u);
    // With a calculation open the same menu item leads to that calculation's own page instead of
    // the general one.
    EXPECT_TRUE(shell.started[0].arguments.value(0).endsWith(QStringLiteral(";;Kalkyler\\Kostprisfordeling.htm")));

    // Changed in the form and not in the file, so finding it on disk after the exit shows that
    // closing saved it.
    form().kontroller[QStringLiteral("Navn")].SetText(QStringLiteral("Kari Nordmann"));
    w.actionExit->trigger();
    EXPECT_FALSE(w.isVisible());
    const QString lagret = tb::TextFile::readAll(fil);
    EXPECT_TRUE(lagret.contains(QStringLiteral("Navn=Kari Nordmann\r\n")));
    EXPECT_TRUE(lagret.contains(QStringLiteral("Tunbytte=Ola Nordmann\r\n")));
    // The number is written as the last line, without a line break. The test compares the end of
    // the file, so a field written after it would fail here.
    EXPECT_TRUE(lagret.endsWith(QStringLiteral("KalkyleNr=6")));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Hoved, TheCloseBoxSavesAsLukkDoes)
{
    const QString fil = skriv(QStringLiteral("Kalk6.txt"), "KalkyleNr=6\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(w.AktivForm, nullptr);
    form().kontroller[QStringLiteral("orid_35586_1")].SetVerdi(42);
    // Goes through the window's own close instead of the menu action; both ways must save.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(tb::TextFile::readAll(fil).contains(QStringLiteral("orid_35586_1=42\r\n")));

    // A file that cannot be written: asked whether to close unsaved; No
    // keeps the window open, Yes closes it.
    const QString fil2 = skriv(QStringLiteral("Kalk7.txt"), "KalkyleNr=7\r\n");
    HovedVindu &v = start({QStringLiteral("<Fil>") + fil2 + QStringLiteral("<Navn>Gard")});
    // The file is swapped for a folder after it has been loaded. Opening therefore succeeds and
    // the failure comes when the window tries to save.
    ASSERT_TRUE(QFile::remove(fil2));
    ASSERT_TRUE(QDir().mkpath(fil2)); // a folder in the file's place
    messages.answers = {tb::MessageService::Answer::No};
    v.actionExit->trigger();
    EXPECT_TRUE(v.isVisible());
    ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(fil2));
    // The earlier No left the window open, so the same window is closed again. The recorded
    // messages add up, which is why the count of questions is 2 now.
    messages.answers = {tb::MessageService::Answer::Yes};
    EXPECT_TRUE(v.close());
    EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 2);
    // After Yes the window closes without having touched what stands in the file's place.
    EXPECT_TRUE(QFileInfo(fil2).isDir());
    QDir(fil2).removeRecursively();
    messages.clear();
}

TEST_F(Hoved, FilesWithoutACalculationOrFolder)
{
    // A missing folder: the message, the end, the log lines already written.
    bool fortsett = true;
    const QString borte = data + QStringLiteral("/finnes/ikke/Kalk7.txt");
    start({QStringLiteral("<Fil>") + borte + QStringLiteral("<Navn>Gard")}, &fortsett);
    EXPECT_FALSE(fortsett);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Finner ikke data-katalogen (") + data + QStringLiteral("/finnes/ikke/)")});
    EXPECT_TRUE(logg().contains(QStringLiteral("Fil: ") + borte));
    messages.clear();

    // Number 10 has no form; a wrong extension and a file without number say so.
    skriv(QStringLiteral("Kalk10.txt"), "KalkyleNr=10\r\n");
    // A number without a registered form is no error: the window opens empty, with the number
    // kept, a caption without a form name and no message.
    HovedVindu &w = start({QStringLiteral("<Fil>") + kalk + QStringLiteral("/Kalk10.txt<Navn>Gard")});
    EXPECT_EQ(w.AktivForm, nullptr);
    EXPECT_EQ(w.KalkNr, 10);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tunbytte  |  Gard  |  "));
    EXPECT_TRUE(messages.entries.empty());
    // Only Kalk7.doc is written here, while Kalk7.txt does not exist. Its folder does, so it does
    // not get the message about a missing folder but the same one as the wrong extension.
    for (const char *name : {"Kalk7.doc", "Kalk7.txt"}) {
        if (QLatin1String(name) == QLatin1String("Kalk7.doc"))
            skriv(QLatin1String(name), "KalkyleNr=7\r\n");
        HovedVindu &v = start(
            {QStringLiteral("<Fil>") + kalk + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("<Navn>Gard")});
        EXPECT_EQ(v.AktivForm, nullptr) << name;
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ikke korrekt filtype")}) << name;
        messages.clear();
    }
}

TEST_F(Hoved, AStartLogThatCannotBeWrittenDoesNotStopTheStart)
{
    const QString fil = skriv(QStringLiteral("Kalk6.txt"), "Navn=Kari\r\nKalkyleNr=6\r\n");
    // A folder of that name makes writing the log fail whatever rights the user running the test
    // has.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/DATA/Logg.txt"))); // a folder in the log's place
    bool fortsett = false;
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")}, &fortsett);
    EXPECT_TRUE(fortsett);
    ASSERT_NE(w.AktivForm, nullptr);
    EXPECT_EQ(form().kontroller[QStringLiteral("Navn")].Text(), QStringLiteral("Kari"));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Hoved, AVersionFileOpensInItsFormAndIsWrittenBack)
{
    const QString fil = skriv(QStringLiteral("Kalk7_v2.txt"), "Tunbytte=Gard\r\nKalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(w.AktivForm, nullptr);
    // The number of the form is 7 although the file name goes on with _v2 after it.
    EXPECT_EQ(w.AktivForm->Tag(), 7);
    EXPECT_EQ(form().kontroller[QStringLiteral("Tunbytte")].Text(), QStringLiteral("Gard"));
    form().kontroller[QStringLiteral("edtOverdragelsestidspunkt")].SetText(QStringLiteral("01.01.2026"));
    w.actionExit->trigger();
    EXPECT_TRUE(tb::TextFile::readAll(fil).contains(QStringLiteral("edtOverdragelsestidspunkt=01.01.2026")));
    // The values go back to the file they came from, and no plain Kalk7.txt may appear beside it.
    EXPECT_FALSE(tb::fs::exists(kalk + QStringLiteral("/Kalk7.txt")));
}

// Two windows on one calculation file: the second is refused, so the first
// one's values are not lost when both close.
TEST_F(Hoved, ASecondWindowOnTheSameFileIsRefused)
{
    const QString fil = skriv(QStringLiteral("Kalk6.txt"), "KalkyleNr=6\r\n");
    const QStringList args{QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")};
    HovedVindu &a = start(args);
    ASSERT_NE(a.AktivForm, nullptr);
    // An unsaved value in the first window. It must survive the second window's attempt and be
    // what is saved at the end.
    form().kontroller[QStringLiteral("orid_35586_1")].SetVerdi(42);

    // A second window in the same process and with the same folders, so a lock that carries this
    // process's own number must refuse it as well.
    HovedVindu b(prog, data);
    b.show();
    EXPECT_FALSE(b.TilpassMeny(args));
    EXPECT_EQ(b.AktivForm, nullptr);
    EXPECT_FALSE(b.isVisible());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("allerede \u00e5pen i et annet vindu")));
    EXPECT_TRUE(messages.texts()[0].contains(fil));
    // Closing the refused window must succeed without a question; it has no form and so nothing to
    // save.
    EXPECT_TRUE(b.close());

    a.actionExit->trigger();
    EXPECT_TRUE(tb::TextFile::readAll(fil).contains(QStringLiteral("orid_35586_1=42\r\n")));

    // Closed: the file opens again.
    messages.clear();
    // The first window's exit must have released the file, otherwise this start would be refused
    // like the second one.
    HovedVindu c(prog, data);
    EXPECT_TRUE(c.TilpassMeny(args));
    EXPECT_NE(c.AktivForm, nullptr);
    EXPECT_TRUE(messages.entries.empty());
    c.close();
}

// Every kind of lock a calculation can meet, each question answered both
// ways, and what the user sees. A lock that names no running process of this
// machine (a crash, a kill while the old lock was written, no known format)
// is taken over without a word; a window or another program of this machine
// refuses; a lock of another machine is asked about, naming the machine and
// the lock's time; a folder that cannot be written is named as such.
TEST_F(Hoved, LockTable)
{
    const QString host = QSysInfo::machineHostName();
    tb::test::Laasformer laaser;
    // Gives the table a process number that is certainly in use, but by a program that is not the
    // one named in the lock.
    QProcess levende; // a running process of another program
    levende.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(levende.waitForStarted());
    const QByteArray levendePid = QByteArray::number(levende.processId());

    using Svar = tb::test::Laasformer::Svar;
    using Answer = tb::MessageService::Answer;
    using Art = tb::test::UnwritableFolder::Art;
    // One row of the table: lag prepares the lock, mappe says how the folder is made unwritable if
    // at all, and svar is the expected outcome. Fri opens without a message, Nektet refuses with a
    // message, and Sporsmal asks and opens on Yes. The texts in tekst must be found in the first
    // message.
    struct Tilfelle {
        std::string navn;
        std::function<void(const QString &fil)> lag;
        std::optional<Art> mappe;
        Svar svar;
        QStringList tekst;
    };
    const QString kalkVist = QDir::toNativeSeparators(kalk);
    std::vector<Tilfelle> tabell;
    for (const auto &f : laaser.former())
        tabell.push_back({f.navn, f.lag, {}, f.svar, f.tekst});
    tabell.push_back({"nummeret brukes av et annet program",
                      [&](const QString &fil) {
                          // Three lines: process number, program name and machine name. The number
                          // belongs to the running sleep and not to Kalk, so the lock counts as
                          // left behind and is taken over.
                          tb::test::writeBytes(tb::FilLaas::laasFil(fil),
                                               levendePid + "\nKalk\n" + host.toUtf8() + "\n");
                      },
                      {},
                      Svar::Fri,
                      {}});
    tabell.push_back(
        {"skrivebeskyttet mappe",
         [](const QString &) {},
         Art::ReadOnly,
         Svar::Nektet,
         {QStringLiteral("Kalkylen kan ikke \u00e5pnes: mappen den ligger i kan ikke skrives til (mappen er "
                         "skrivebeskyttet).\r\n") +
          kalkVist}});
    tabell.push_back(
        {"full disk",
         [](const QString &fil) { tb::test::writeBytes(tb::FilLaas::laasFil(fil), QByteArray()); },
         Art::Full,
         Svar::Nektet,
         {QStringLiteral("Kalkylen kan ikke \u00e5pnes: mappen den ligger i kan ikke skrives til (disken er "
                         "full).\r\n") +
          kalkVist}});
    // The name of the running test program, which is what a lock taken by this process is expected
    // to carry in its second line.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const Tilfelle &t : tabell) {
        // Both answers are tried for rows without a question too, and there the outcome must be
        // the same for both.
        for (const Answer svar : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(t.navn + (svar == Answer::Yes ? " / Ja" : " / Nei"));
            const QString fil = skriv(QStringLiteral("Kalk6.txt"), "KalkyleNr=6\r\n");
            const QString laas = tb::FilLaas::laasFil(fil);
            QFile::remove(laas);
            t.lag(fil);
            // The lock's bytes before the start, with "-" standing for no lock at all. The refused
            // cases compare against this afterwards.
            const QByteArray foer = QFileInfo::exists(laas) ? tb::test::readBytes(laas) : QByteArray("-");
            messages.clear();
            messages.answers = {svar};
            bool fortsett = false;
            {
                // The folder is unwritable only while the window starts. The object ends with the
                // block, before the checks and before the next round writes its files.
                std::optional<tb::test::UnwritableFolder> u;
                if (t.mappe) {
                    u.emplace(kalk, *t.mappe);
                    // Some users, such as root, can write in spite of the folder's rights. The
                    // case proves nothing then, and the skip leaves the whole test.
                    if (!u->holds())
                        GTEST_SKIP() << "the folder stays writable here";
                }
                start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")}, &fortsett);
            }
            const QStringList sett = messages.texts();
            if (svar == Answer::Yes)
                std::cout << t.navn << ": "
                          << (sett.isEmpty() ? std::string("(ingen melding)") : sett.join(" | ").toStdString())
                          << std::endl;
            // Opens if the lock is free, or if there was a question and it was answered with Yes.
            // The two lines below expect the returned value and the open form to agree with this.
            const bool apnes = t.svar == Svar::Fri || (t.svar == Svar::Sporsmal && svar == Answer::Yes);
            EXPECT_EQ(fortsett, apnes);
            EXPECT_EQ(vindu->AktivForm != nullptr, apnes);
            EXPECT_EQ(messages.texts(QStringLiteral("show")).size(), t.svar == Svar::Nektet ? 1 : 0);
            EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), t.svar == Svar::Sporsmal ? 1 : 0);
            for (const QString &tekst : t.tekst)
                EXPECT_TRUE(sett.value(0).contains(tekst)) << sett.value(0).toStdString();
            if (t.navn == "levende her")
                EXPECT_TRUE(
                    sett.value(0).startsWith(QStringLiteral("Kalkylen er allerede \u00e5pen i et annet vindu")));
            if (t.svar == Svar::Sporsmal)
                EXPECT_TRUE(sett.value(0).contains(QDir::toNativeSeparators(fil)));
            // The new lock starts with this process's number and the program's name. It is read
            // before the window closes, because closing must remove it.
            if (apnes) {
                // Taken over: the lock names this process now, and goes with the window.
                EXPECT_TRUE(tb::test::readBytes(laas).startsWith(
                    QByteArray::number(QCoreApplication::applicationPid()) + "\n" + program.toUtf8() + "\n"));
                vindu->close();
                EXPECT_FALSE(QFileInfo::exists(laas));
            } else {
                // Left as it was; nothing half-written beside it.
                EXPECT_EQ(QFileInfo::exists(laas) ? tb::test::readBytes(laas) : QByteArray("-"), foer);
                vindu->close();
            }
            // Lists hidden files too, so a temporary file with a leading dot would be noticed.
            // There may be the calculation file and, where the start was refused with a lock
            // present, that lock.
            const QStringList igjen = QDir(kalk).entryList(QDir::Files | QDir::Hidden);
            EXPECT_EQ(igjen.size(), QFileInfo::exists(laas) ? 2 : 1) << igjen.join(' ').toStdString();
            // Destroyed before the next round rewrites the calculation file and removes the lock,
            // so no window of this round is left to touch them.
            vindu.reset();
        }
    }
    levende.kill();
    levende.waitForFinished();
}

// The lock is written whole and then put in place: at no moment is there
// an empty or partial lock, even while another window tries to take it.
TEST_F(Hoved, TheLockIsNeverSeenHalfWritten)
{
    const QString fil = skriv(QStringLiteral("Kalk6.txt"), "KalkyleNr=6\r\n");
    const QString laas = tb::FilLaas::laasFil(fil);
    // Many rounds, because a lock that is briefly incomplete would show up only now and then. In
    // each, the first object takes the lock, its three lines are counted, and a second object is
    // turned away without being able to remove it.
    for (int i = 0; i < 200; ++i) {
        tb::FilLaas a(fil);
        ASSERT_EQ(a.ta(), tb::FilLaas::Utfall::Tatt);
        const QByteArray innhold = tb::test::readBytes(laas);
        ASSERT_EQ(innhold.count('\n'), 3) << innhold.toStdString();
        tb::FilLaas b(fil);
        ASSERT_EQ(b.ta(), tb::FilLaas::Utfall::ApenHer);
        b.slipp();
        ASSERT_TRUE(QFileInfo::exists(laas)); // the other's lock stays
    }
    // Nothing releases the first object's lock by hand, so its destructor at the end of each round
    // must have done it.
    EXPECT_FALSE(QFileInfo::exists(laas));
}

// A lock from another machine cannot be checked from here: the user is
// asked, and only Yes opens the file.
TEST_F(Hoved, ALockFromAnotherMachineIsOpenedOnlyWhenTheUserSaysSo)
{
    const QString fil = skriv(QStringLiteral("Kalk6.txt"), "KalkyleNr=6\r\n");
    const QStringList args{QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")};
    // No comes first and Yes last, so the check after the loop meets the state after Yes: the lock
    // was taken over and then removed when the window closed.
    for (const auto svar : {tb::MessageService::Answer::No, tb::MessageService::Answer::Yes}) {
        // Written anew for each answer. The machine name in the third line is what must come back
        // in the question.
        ASSERT_TRUE(tb::saveBytes(tb::FilLaas::laasFil(fil), "4242\nKalk\nkontor-pc-7\n"));
        messages.clear();
        messages.answers = {svar};
        bool fortsett = false;
        HovedVindu &w = start(args, &fortsett);
        ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
        EXPECT_TRUE(messages.texts(QStringLiteral("ask"))[0].contains(QStringLiteral("kontor-pc-7")));
        EXPECT_EQ(fortsett, svar == tb::MessageService::Answer::Yes);
        EXPECT_EQ(w.AktivForm != nullptr, fortsett);
        w.close();
        vindu.reset();
    }
    EXPECT_FALSE(QFileInfo::exists(tb::FilLaas::laasFil(fil)));
}

// Another program writes the file while the window has it open: closing
// writes nothing over it and keeps the window's values beside it.
TEST_F(Hoved, AFileWrittenMeanwhileIsNotOverwritten)
{
    const QString fil = skriv(QStringLiteral("Kalk6.txt"), "KalkyleNr=6\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(w.AktivForm, nullptr);
    form().kontroller[QStringLiteral("orid_35586_1")].SetVerdi(42);
    const QByteArray annen = "Navn=Skrevet av en annen\r\nKalkyleNr=6\r\n";
    // The write comes after the window has read the file and before it closes, which is what makes
    // the conflict.
    ASSERT_TRUE(tb::saveBytes(fil, annen));

    w.actionExit->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(tb::test::readBytes(fil), annen);
    const QString kopi = kalk + QStringLiteral("/Kalk6_konflikt1.txt");
    // The window's own value of 42 must be in the copy, while the file itself keeps the other
    // program's bytes unchanged.
    EXPECT_TRUE(tb::TextFile::readAll(kopi).contains(QStringLiteral("orid_35586_1=42\r\n")));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(fil) && messages.texts()[0].contains(kopi)) << messages.texts()[0].toStdString();

    // The copy opens in its form; a second conflict takes the next name.
    messages.clear();
    HovedVindu &v = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(v.AktivForm, nullptr);
    // One line more than the window read. konflikt1 is taken by now, so the copy must go to
    // konflikt2 instead of replacing it.
    ASSERT_TRUE(tb::saveBytes(fil, annen + "X=1\r\n"));
    v.actionExit->trigger();
    EXPECT_TRUE(tb::fs::exists(kalk + QStringLiteral("/Kalk6_konflikt2.txt")));
    // A copy's name must still lead to number 6, or it could not be opened in its form.
    EXPECT_EQ(kalkNrFraFilnavn(kopi), 6);

    // Written by this window only: saved in place as ever.
    messages.clear();
    HovedVindu &u = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    form().kontroller[QStringLiteral("orid_35586_1")].SetVerdi(7);
    u.actionExit->trigger();
    EXPECT_TRUE(tb::TextFile::readAll(fil).contains(QStringLiteral("orid_35586_1=7\r\n")));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Hoved, TheCostPriceTemplateHasExactlyTheFieldsOfTheMap)
{
    MyWordInterface word;
    word.OpenDoc(kProg + QStringLiteral("/RAPPORTER/Kalk6.doc"), QString());
    const QStringList felt = word.HentAlleFeltnavn(false);
    // As sets, the names in the template and those in the map must match both ways: a field
    // missing on either side fails. The count of 480 is taken from the list, before duplicates
    // would fall away in the set.
    QSet<QString> iMal(felt.begin(), felt.end());
    QSet<QString> iKart;
    for (const auto &p : Skjemafelter1013Par())
        iKart.insert(p.second);
    EXPECT_EQ(felt.size(), 480);
    EXPECT_EQ(iMal, iKart);
    word.CloseDoc(false);
}

TEST_F(Hoved, CostPriceExportFillsTheFormFields)
{
    const QString fil = skriv(QStringLiteral("Kalk6.txt"), "orid_35586_1=1234567\r\nKalkyleNr=6\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(w.AktivForm, nullptr);
    auto &k = form().kontroller;
    k[QStringLiteral("FNr")].SetText(QStringLiteral("   "));
    k[QStringLiteral("Navn")].SetText(QStringLiteral("Kari Nordmann"));
    k[QStringLiteral("cbNarstaende")].SetChecked(true);
    k[QStringLiteral("Memo")].Lines = {QString(150, QLatin1Char('a')), QString(149, QLatin1Char('b'))};
    const QString ut = tmp.filePath(QStringLiteral("eksport"));
    // Queues the path that the save dialog will answer with. It has no extension, so the check
    // below shows that .doc is added.
    messages.files.push_back(ut);
    w.actionExport->trigger();
    ASSERT_TRUE(tb::fs::isFile(ut + QStringLiteral(".doc")));
    // Although it is named .doc, the report is a zip package, and its text is read from
    // word/document.xml inside it.
    const QString xml = QString::fromUtf8(tb::test::docxEntry(ut + QStringLiteral(".doc"), "word/document.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("Kari Nordmann")));
    // With its two no-break spaces the number has 9 characters. Padded to 14 it has five blanks in
    // front, and keeping the last 11 leaves two.
    EXPECT_TRUE(xml.contains(QStringLiteral("  1\u00a0234\u00a0567"))); // 14 wide, last 11
    // Twice 1234567, so the calculated label is exported along with the inputs. The text has 9
    // characters and fills its field exactly.
    EXPECT_TRUE(xml.contains(QStringLiteral("2\u00a0469\u00a0134")));   // the label, right-aligned in 9
    // The memo: 300 characters with the line break as a blank, cut to 225.
    EXPECT_TRUE(xml.contains(QString(150, QLatin1Char('a')) + QLatin1Char(' ') + QString(74, QLatin1Char('b')) +
                             QLatin1Char('<')));
    EXPECT_FALSE(xml.contains(QStringLiteral("<w:comment")));
}

TEST_F(Hoved, TaxableGainReportLosesPage3WhenTheReformGroupIsHidden)
{
    const QString fil = skriv(QStringLiteral("Kalk7.txt"), "Tunbytte=Ola Nordmann\r\nKalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(w.AktivForm, nullptr);
    // The same window exports twice, so the page removed for the second report must have been
    // there for the first, and both start from the whole template.
    for (bool synlig : {true, false}) {
        form().kontroller[QStringLiteral("gbSkattereformen2005NEW")].Visible = synlig;
        const QString ut = tmp.filePath(synlig ? QStringLiteral("med.doc") : QStringLiteral("uten.doc"));
        messages.files.push_back(ut);
        w.actionExport->trigger();
        const QString xml = QString::fromUtf8(tb::test::docxEntry(ut, "word/document.xml"));
        // Tag 1 edit: fitted to its maximum length of 40.
        EXPECT_TRUE(xml.contains(QStringLiteral("Ola Nordmann") + QString(28, QLatin1Char(' ')))) << synlig;
        EXPECT_EQ(xml.contains(QStringLiteral("Skattereformen 2005")), synlig);
        EXPECT_TRUE(xml.contains(QStringLiteral("Oppsummering")));
    }
}

TEST_F(Hoved, AnEmptyDateLeavesItsBookmarkEmpty)
{
    const QString fil = skriv(QStringLiteral("Kalk7.txt"), "KalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(w.AktivForm, nullptr);
    // A file without the case's name shows the name of the command line.
    EXPECT_EQ(form().kontroller[QStringLiteral("Tunbytte")].Text(), QStringLiteral("Gard"));
    // The first value is what a date mask holds when nothing is typed, blanks around two dots. The
    // second is a real date, so leaving the bookmark empty must not affect dates that are filled
    // in.
    for (const char *dato : {"  .  .    ", "01.07.2020"}) {
        form().kontroller[QStringLiteral("edtOverdragelsestidspunkt")].SetText(QLatin1String(dato));
        const QString ut = tmp.filePath(QLatin1String(dato).trimmed().isEmpty() ? QStringLiteral("tom.doc")
                                                                                : QStringLiteral("dato.doc"));
        messages.files.push_back(ut);
        w.actionExport->trigger();
        const QString xml = QString::fromUtf8(tb::test::docxEntry(ut, "word/document.xml"));
        EXPECT_EQ(xml.contains(QStringLiteral(".  .")), false) << dato;
        // The real date starts with 0 and the empty mask with a blank, so the text is expected
        // only in the second round.
        EXPECT_EQ(xml.contains(QStringLiteral("01.07.2020")), dato[0] == '0') << dato;
    }
}

TEST_F(Hoved, PreviewCopiesAreUniqueAndDeletedWhenWordQuits)
{
    const QString fil = skriv(QStringLiteral("Kalk7.txt"), "KalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    const QString temp = data + QStringLiteral("/DATA/Temp");
    ASSERT_TRUE(QDir().mkpath(temp));
    // Takes the first name beforehand, so the two previews must move on to numbers 2 and 3 and
    // leave this file alone.
    ASSERT_TRUE(tb::saveBytes(temp + QStringLiteral("/@@TempRap1.doc"), "annen bruker"));
    w.actionPreview->trigger();
    w.actionPreview->trigger();
    EXPECT_EQ(visteFiler.size(), 2);
    EXPECT_TRUE(tb::fs::isFile(temp + QStringLiteral("/@@TempRap2.doc")));
    EXPECT_TRUE(tb::fs::isFile(temp + QStringLiteral("/@@TempRap3.doc")));
    // Destroying the window is the step that must remove its two copies; until then a viewer may
    // still be showing them.
    vindu.reset();
    EXPECT_FALSE(tb::fs::exists(temp + QStringLiteral("/@@TempRap2.doc")));
    EXPECT_FALSE(tb::fs::exists(temp + QStringLiteral("/@@TempRap3.doc")));
    EXPECT_TRUE(tb::fs::isFile(temp + QStringLiteral("/@@TempRap1.doc"))); // another's copy stays
}

TEST_F(Hoved, PrintCancelledDoesNothingAndAFolderThatCannotBeMadeIsTold)
{
    const QString fil = skriv(QStringLiteral("Kalk7.txt"), "KalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    // A chooser that returns no choice stands for a cancelled dialog. The test then finds no Temp
    // folder, so nothing is prepared before a printer has been chosen.
    tb::setPrinterChooser([] { return std::optional<tb::PrinterChoice>(); });
    w.actionPrint->trigger();
    EXPECT_FALSE(tb::fs::exists(data + QStringLiteral("/DATA/Temp")));

    // A file in the folder's place, so the folder cannot be created. The preview must say which
    // path failed and show nothing.
    ASSERT_TRUE(tb::saveBytes(data + QStringLiteral("/DATA/Temp"), "en fil"));
    w.actionPreview->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kunne ikke opprette denne katalogen:\r\n") + data +
                                            QStringLiteral("/DATA/Temp")});
    EXPECT_TRUE(visteFiler.isEmpty());
}

// Kalk names itself after its window caption ("Tunbytte  |  ...  |  Gevinst");
// printing goes through LibreOffice to a PDF that lp sends on.
TEST_F(Hoved, PrintsUnderACaptionOfBlanksAndBarsAndPreviewsAfterAFailedPrint)
{
    if (!tb::word::OfficeRunner::officeAvailable() || !tb::test::haveProgram(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    const QString fil = skriv(QStringLiteral("Kalk7.txt"), "Tunbytte=Ola Nordmann\r\nKalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    ASSERT_NE(w.AktivForm, nullptr);
    ASSERT_TRUE(QApplication::applicationName().contains(QStringLiteral("  |  ")));

    const QString lp = tmp.filePath(QStringLiteral("lp"));
    const QString skrevet = tmp.filePath(QStringLiteral("skrevet.pdf"));
    // Writes a shell script in place of lp and makes it executable. Calling it again replaces the
    // script, so the same path can first print and later fail.
    auto lagLp = [&](const QByteArray &body) {
        ASSERT_TRUE(tb::saveBytes(lp, "#!/bin/sh\n" + body));
        QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The empty loop leaves the last argument in f, and the script copies that file. The PDF must
    // therefore be the last argument, and the copy outlives the working file.
    lagLp("for f; do :; done\ncp \"$f\" '" + QFile::encodeName(skrevet) + "'\n");
    tb::word::EngineConfig::instance().lpProgram = lp;
    tb::setPrinterChooser([] { return std::optional<tb::PrinterChoice>(tb::PrinterChoice{"Kontor", 1, true}); });

    // Runs inside tb::guarded, so a failure would turn up among the recorded messages, which are
    // expected to be empty.
    tb::guarded([&] { w.actionPrint->trigger(); });
    EXPECT_TRUE(messages.entries.empty()) << messages.texts().join('\n').toStdString();
    ASSERT_TRUE(tb::fs::isFile(skrevet));
    // Reads the text back out of the PDF, which shows that the filled-in report and not an empty
    // template was converted.
    EXPECT_TRUE(tb::test::runProgram(QStringLiteral("pdftotext"), {skrevet, QStringLiteral("-")})
                    .contains(QStringLiteral("Ola Nordmann")));

    // The printer refuses: the error is told, and the report's working copy
    // neither stays behind nor stays open for the next report. (The handler
    // is called directly: an error must not unwind through Qt's own code.)
    lagLp("echo 'lp: Feil: skriveren finnes ikke' >&2\nexit 1\n");
    tb::guarded([&] { w.SkrivUt(); });
    ASSERT_EQ(messages.entries.size(), 1u);
    // The message says why: the printer, lp's exit code and its own words.
    for (const char *del : {"Utskriften mislyktes: Kontor", "lp avsluttet med kode 1", "lp: Feil: skriveren finnes ikke"})
        EXPECT_TRUE(messages.texts().first().contains(QString::fromUtf8(del))) << messages.texts().first().toStdString();
    const QString temp = data + QStringLiteral("/DATA/Temp");
    // No file may be left in Temp after the failed print, since the working copy would otherwise
    // stay until someone removed it.
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());

    tb::guarded([&] { w.actionPreview->trigger(); });
    // Still the one message from the failed print, so the preview added none of its own.
    EXPECT_EQ(messages.entries.size(), 1u) << messages.texts().join('\n').toStdString();
    ASSERT_EQ(visteFiler.size(), 1);
    EXPECT_TRUE(tb::fs::isFile(visteFiler.first()));
    EXPECT_TRUE(QString::fromUtf8(tb::test::docxEntry(visteFiler.first(), "word/document.xml"))
                    .contains(QStringLiteral("Ola Nordmann")));
}

// The print dialog's pages and copies reach lp; a missing lp is named with
// its package.
TEST_F(Hoved, PrintPassesPagesAndCopiesToLpAndAMissingLpIsNamed)
{
    if (!tb::word::OfficeRunner::officeAvailable())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString fil = skriv(QStringLiteral("Kalk7.txt"), "Tunbytte=Ola Nordmann\r\nKalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    const QString lp = tmp.filePath(QStringLiteral("lp"));
    const QString argumenter = tmp.filePath(QStringLiteral("argumenter.txt"));
    // The script writes its arguments one to a line, so an argument with a blank in it would still
    // be read back as one.
    ASSERT_TRUE(tb::saveBytes(lp, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(argumenter) + "'\n"));
    QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tb::word::EngineConfig::instance().lpProgram = lp;
    tb::PrinterChoice valg{QStringLiteral("Kontor"), 2, false};
    valg.fromPage = 2;
    valg.toPage = 3;
    tb::setPrinterChooser([valg] { return std::optional<tb::PrinterChoice>(valg); });
    tb::guarded([&] { w.SkrivUt(); });
    EXPECT_TRUE(messages.entries.empty()) << messages.texts().join('\n').toStdString();
    const QStringList a = QString::fromUtf8(tb::test::readBytes(argumenter)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Six arguments for printer, copies and pages, and at least the file after them. Asserted so
    // that the comparison below has enough to look at.
    ASSERT_GE(a.size(), 7) << a.join(QLatin1Char(' ')).toStdString();
    // Two copies and pages 2 to 3 become "-n 2 -P 2-3", in that order and before the file name.
    EXPECT_EQ(a.mid(0, 6), QStringList({"-d", "Kontor", "-n", "2", "-P", "2-3"}));
    EXPECT_TRUE(a.last().endsWith(QStringLiteral(".pdf")));

    // A path inside a folder that does not exist, so the program cannot be started at all. That is
    // another case than an lp that starts and reports an error.
    tb::word::EngineConfig::instance().lpProgram = tmp.filePath(QStringLiteral("finnes-ikke/lp"));
    tb::guarded([&] { w.SkrivUt(); });
    ASSERT_EQ(messages.entries.size(), 1u);
    const QString m = messages.texts().first();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Utskriften mislyktes: Programmet \u00ab"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("finnes ikke p\u00e5 denne maskinen"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("cups-client"))) << m.toStdString();
}

// A LibreOffice that never answers: after a moment the wait shows with
// "Avbryt"; the click ends the wait and LibreOffice's whole process group.
TEST_F(Hoved, AHangingLibreOfficeIsCancelledThroughAvbryt)
{
    const QString fil = skriv(QStringLiteral("Kalk7.txt"), "Tunbytte=Ola Nordmann\r\nKalkyleNr=7\r\n");
    HovedVindu &w = start({QStringLiteral("<Fil>") + fil + QStringLiteral("<Navn>Gard")});
    // The stand-in starts a worker as LibreOffice's launcher does, and waits.
    const QString soffice = tmp.filePath(QStringLiteral("soffice"));
    const QString pidFil = tmp.filePath(QStringLiteral("arbeider.pid"));
    // The script puts a long sleep in the background, notes its process number and waits for it.
    // Ending just the shell would leave the sleep running, so the number lets the test see whether
    // the worker was ended too.
    ASSERT_TRUE(tb::saveBytes(soffice, "#!/bin/sh\nsleep 600 &\necho $! > '" + QFile::encodeName(pidFil) +
                                           "'\nwait\n"));
    QFile::setPermissions(soffice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tb::word::EngineConfig::instance().sofficeProgram = soffice;
    tb::setPrinterChooser([] { return std::optional<tb::PrinterChoice>(tb::PrinterChoice{"Kontor", 1, true}); });

    QStringList blokkerer;
    QString tekst;
    // Answers the dialogs that open while SkrivUt is blocking. The wait dialog's text is taken
    // here because it is gone once the call returns, and another dialog would get Return so that
    // the test does not hang.
    tb::test::ModalWatch watch([&](QWidget *d) {
        if (auto *vent = qobject_cast<tb::ProcessWaitDialog *>(d)) {
            tekst = vent->lbTekst->text();
            tb::test::grabToPng(vent, QStringLiteral("kalk_venter_paa_libreoffice"));
            return tb::test::ModalWatch::clickButton(vent, QStringLiteral("btnAvbryt"));
        }
        return tb::test::ModalWatch::pressReturn(d);
    });
    QElapsedTimer klokke;
    klokke.start();
    tb::guarded([&] { w.SkrivUt(); });
    // Far below the 600 seconds of the sleep, so the call returned because of the cancel and not
    // because the worker had finished.
    EXPECT_LT(klokke.elapsed(), 20000);
    ASSERT_EQ(watch.seen.size(), 1);
    EXPECT_EQ(watch.seen.first().className, "tb::ProcessWaitDialog");
    EXPECT_TRUE(watch.seen.first().blockers.isEmpty()) << watch.seen.first().blockers.join(", ").toStdString();
    // The watcher reached the button and clicked it, and the empty list of blockers above means
    // nothing stood in the way of the user doing the same.
    EXPECT_TRUE(watch.seen.first().answered);
    EXPECT_TRUE(tekst.contains(QStringLiteral("LibreOffice"))) << tekst.toStdString();
    // The cancel is told, the working copy is gone, and the worker ended.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Avbrutt: "))) << messages.texts().first().toStdString();
    EXPECT_TRUE(QDir(data + QStringLiteral("/DATA/Temp")).entryList(QDir::Files).isEmpty());
    const pid_t arbeider = pid_t(tb::TextFile::readAll(pidFil).trimmed().toInt());
    // Guards the kill calls below: a number that could not be read becomes 0, and kill with 0
    // addresses the test's own process group instead of the worker.
    ASSERT_GT(arbeider, 0);
    bool borte = false;
    // Ending a process takes a moment, so it is looked for up to 100 times with 50 ms between,
    // about five seconds in all.
    for (int i = 0; i < 100 && !borte; ++i) {
        const QString stat = tb::TextFile::readAll(QStringLiteral("/proc/%1/stat").arg(arbeider));
        // Signal 0 sends nothing and only asks whether the process exists. A process that has
        // ended but has not been collected by its parent still exists, with state Z in the third
        // field of its stat line, and counts as gone here.
        borte = ::kill(arbeider, 0) != 0 || stat.section(QLatin1Char(' '), 2, 2) == QLatin1String("Z");
        if (!borte)
            QTest::qWait(50);
    }
    EXPECT_TRUE(borte) << "LibreOffice's worker still runs";
    // Kalk takes input again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

// A large screen: windows open at their own size.
TB_GUI_TEST_MAIN_SCREEN(1280, 1024)
