// "Administrering av maler": the types with a button per Word document, the
// own templates opened through the Word layer, marked, deleted, and the
// written standard switched.

#include "Register_fixture.h"

#include "DocxBuilder.h"
#include "EngineConfig.h"
#include "Datamappe.h"
#include "OppstartRutiner.h"
#include "RegisterSide.h"
#include "MalerVindu.h"
#include "KopiereDataDialog.h"
#include "gui_main.h"
#include "Laasformer.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace registertest;

namespace {

// Runs the template window with three small types and three documents, each in a bokmål and a
// nynorsk edition with different text. A type gives a box with one row per Word document; opening
// a row copies the shipped template into case 9999 if the office has no own copy, then hands it to
// the editor. A document may occur in several types, so the tests check that marks change in all
// of them together. The last test swaps the small set for the built program folder and checks that
// each button has its title and templates.
class Maler : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        const QString dok = prog + QStringLiteral("/Dokumenter");
        QDir().mkpath(dok + "/Maler");
        QDir().mkpath(dok + "/NMaler");
        // Maps a document's file name to the title on its button. NNavn.txt does the same for
        // nynorsk, and the two differ for DOK4 and DOK12, so the captions reveal which one was
        // used.
        tb::test::writeText1252(dok + "/Navn.txt", {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eiendom",
                                                    "DOK12=Brev til skattefogden"});
        tb::test::writeText1252(dok + "/NNavn.txt", {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eigedom",
                                                     "DOK12=Brev til skattefuten"});
        for (const char *navn : {"DOK1", "DOK4", "DOK12"}) {
            // The text names both document and standard, so a byte comparison can tell which
            // template was copied.
            tb::test::writeMinimalDocx(dok + "/Maler/" + navn + ".doc",
                                       QStringLiteral("<w:p><w:r><w:t>%1 bokmål</w:t></w:r></w:p>").arg(navn));
            tb::test::writeMinimalDocx(dok + "/NMaler/" + navn + ".doc",
                                       QStringLiteral("<w:p><w:r><w:t>%1 nynorsk</w:t></w:r></w:p>").arg(navn));
        }
        const QString typer = userPath() + "/Typer/";
        // The first line is the type's title and the rest are its documents. PDF1 sits between two
        // Word rows to show that it is not counted.
        tb::test::writeText1252(typer + "Type1.txt", {"Generasjonsskifte i familien", "DOK1", "PDF1", "DOK4"});
        tb::test::writeText1252(typer + "Type2.txt", {"Salg til tredjemann", "DOK12", "DOK1"});
        tb::test::writeText1252(typer + "Type3.txt", {"Overdragelse av andel i sameie", "DOK4", "DOK12"});
        // The office made its own DOK4 earlier.
        tb::test::writeMinimalDocx(egen("DOK4"), QStringLiteral("<w:p><w:r><w:t>Kontorets DOK4</w:t></w:r></w:p>"));
        AktivBruker->HentBrukerAttributter();

        tb::word::EngineConfig::reset();
        // Records the path and reports success instead of starting a program. The function
        // captures this fixture, so it must not outlive the test.
        tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
            editor << path;
            return true;
        };
    }
    // The Word layer's settings are dropped first, while the fixture that the editor function
    // points to still exists.
    void TearDown() override
    {
        tb::word::EngineConfig::reset();
        RegisterTest::TearDown();
    }

    // The office's own templates are ordinary documents in case 9999; whether this file exists
    // decides if a row is marked.
    QString egen(const QString &navn) const { return casePath(9999) + "/Dokumenter/" + navn + ".doc"; }
    // "Maler" holds the bokmål templates and "NMaler" the nynorsk ones.
    QString levert(const char *mappe, const QString &navn) const
    {
        return prog + "/Dokumenter/" + mappe + "/" + navn + ".doc";
    }

    // Type i (from 0), row c (from 1): marked, and its delete button shown.
    static void forventMerket(MalerVindu &f, int i, int c, bool merket)
    {
        // Guards the calls below against a null button. The three signs, mark, icon and delete
        // button, must agree.
        ASSERT_TRUE(f.ApneKnapp(i, c));
        EXPECT_EQ(MalerVindu::Merket(f.ApneKnapp(i, c)), merket) << i << "_" << c;
        EXPECT_EQ(!f.ApneKnapp(i, c)->icon().isNull(), merket) << i << "_" << c;
        // isHidden() looks at the button's own flag. isVisible() would also be false when the
        // type's box is not the one shown.
        EXPECT_EQ(!f.SletteKnapp(i, c)->isHidden(), merket) << i << "_" << c;
    }

    // Paths handed to the editor, in order, so its size counts the openings.
    QStringList editor;
};

} // namespace

TEST_F(Maler, OpensWithOneBoxPerTypeAndTheOwnTemplatesMarked)
{
    MalerVindu f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunbytte  |  Administrering av maler"));
    ASSERT_EQ(f.ListBox1->count(), 3);
    EXPECT_EQ(f.ListBox1->item(2)->text(), QStringLiteral("Overdragelse av andel i sameie"));
    EXPECT_EQ(f.ListBox1->currentRow(), 0);
    ASSERT_EQ(f.Typer.size(), 3);
    EXPECT_EQ(f.Typer[0]->objectName(), QStringLiteral("Type0"));
    EXPECT_EQ(f.Typer[0]->title(), QStringLiteral("Generasjonsskifte i familien"));
    EXPECT_EQ(f.Typer[0]->statusTip(),
              QStringLiteral("Malene som er tilgjengelig for tunbytte-typen <Generasjonsskifte i familien>"));
    EXPECT_FALSE(f.Typer[0]->isHidden());
    EXPECT_TRUE(f.Typer[1]->isHidden());
    // Room for three rows of 22 = 66 pixels. The second row begins at 42 and ends at 64, so it
    // fits.
    EXPECT_EQ(f.Typer[0]->height(), 3 * 22);
    EXPECT_EQ(f.lbMaalform->text(), QStringLiteral("Bokmål"));
    EXPECT_EQ(f.Maalform->text(), QStringLiteral("Skift til nynorsk"));
    EXPECT_TRUE(f.btnTilbake->isDefault());
    EXPECT_TRUE(f.Memo1->toPlainText().contains(
        QStringLiteral("vil malene du her definerer komme som \"Min mal\" under hvert dokument.\n\nVelg en")));
    // What opens a template is the desktop's word processor, not Word.
    EXPECT_TRUE(f.Memo1->toPlainText().contains(QStringLiteral("Malen vil \u00e5pne seg i tekstbehandleren.")));
    EXPECT_FALSE(f.Memo1->toPlainText().contains(QStringLiteral("Word")));
    EXPECT_EQ(f.ApneKnapp(0, 1)->statusTip(), QStringLiteral("Klikk for \u00e5 \u00e5pne malen i tekstbehandleren"));

    // The PDF row has no button; rows are counted without it.
    EXPECT_EQ(f.ApneKnapp(0, 1)->text(), QStringLiteral("Verdivurdering"));
    // DOK4 is the third document in the type file but row 2 here, because the PDF row is skipped;
    // row 3 therefore gives null.
    EXPECT_EQ(f.ApneKnapp(0, 2)->text(), QStringLiteral("Kjøpekontrakt fast eiendom"));
    EXPECT_EQ(f.ApneKnapp(0, 3), nullptr);
    EXPECT_EQ(f.SletteKnapp(0, 2)->objectName(), QStringLiteral("Btn20_2"));
    // The opening button covers 4 to 304, which leaves 10 pixels before the delete button at 314.
    EXPECT_EQ(f.SletteKnapp(0, 2)->geometry(), QRect(314, 42, 50, 22));
    EXPECT_EQ(f.ApneKnapp(0, 2)->geometry(), QRect(4, 42, 300, 22));
    EXPECT_EQ(f.SletteKnapp(0, 2)->statusTip(), QStringLiteral("Klikk for å slette malen: Kjøpekontrakt fast eiendom"));
    EXPECT_EQ(f.DokNavn(f.ApneKnapp(2, 2)), QStringLiteral("DOK12"));
    forventMerket(f, 0, 1, false);
    // The own DOK4 is row 2 in the first type and row 1 in the third, so both are marked from the
    // start.
    forventMerket(f, 0, 2, true);
    forventMerket(f, 2, 1, true);
    forventMerket(f, 1, 1, false);

    f.show();
    f.ListBox1->setCurrentRow(1);
    EXPECT_TRUE(f.Typer[0]->isHidden());
    EXPECT_TRUE(f.Typer[1]->isVisible());
    f.ListBox1->setCurrentRow(2);
    tb::test::grabToPng(&f, QStringLiteral("maler"));
    // -1 is no selection, and it must hide all the boxes rather than index into the list.
    f.VelgType(-1);
    for (QGroupBox *b : f.Typer)
        EXPECT_TRUE(b->isHidden());
    // Nothing has been opened so far, and the Word layer is not started merely by showing the
    // window.
    EXPECT_FALSE(f.HarWordInterface());
    EXPECT_TRUE(messages.entries.empty());

    // Help: the viewer with the window's page, which the program folder has.
    f.btnHjelp->click();
    ASSERT_EQ(shell.started.size(), 1u);
    // The page is the third part of the viewer's semicolon-separated argument.
    const QString emne = shell.started[0].arguments.value(0).section(QLatin1Char(';'), 2);
    EXPECT_EQ(emne, QStringLiteral("Administrering av tunbytter\\Administrasjon av maler.htm"));
    EXPECT_TRUE(tb::fs::isFile(tb::test::sourceDir() + "/programdir/HJELP/HTML/" + emne));
}

TEST_F(Maler, OpeningADocumentInTwoTypesCopiesItOnceAndMarksBoth)
{
    MalerVindu f;
    f.show();
    QTest::mouseClick(f.ApneKnapp(0, 1), Qt::LeftButton);
    EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();
    ASSERT_TRUE(QFileInfo(egen("DOK1")).isFile());
    // A bokmål user gets an exact copy of the bokmål template.
    EXPECT_EQ(tb::test::readBytes(egen("DOK1")), tb::test::readBytes(levert("Maler", "DOK1")));
    ASSERT_EQ(editor.size(), 1);
    EXPECT_EQ(editor[0], QFileInfo(egen("DOK1")).absoluteFilePath());
    EXPECT_TRUE(f.HarWordInterface());
    // The copying dialog must be gone once the template has been handed over.
    EXPECT_EQ(TUN_frmKopiereData, nullptr);
    forventMerket(f, 0, 1, true);
    // DOK1 is row 1 in the first type and row 2 in the second, after DOK12.
    forventMerket(f, 1, 2, true);

    // Right after opening, "Slette" asks first; No keeps it.
    f.ListBox1->setCurrentRow(1);
    messages.answers = {tb::MessageService::Answer::No};
    QTest::mouseClick(f.SletteKnapp(1, 2), Qt::LeftButton);
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              QStringList{"Vil du slette din egen mal «Verdivurdering»?\r\n\r\nSlettingen kan ikke angres."});
    EXPECT_TRUE(QFileInfo(egen("DOK1")).isFile());
    forventMerket(f, 0, 1, true);
    forventMerket(f, 1, 2, true);

    // Open in the desktop's editor: the user is told to close it there.
    messages.clear();
    // The lock lies beside the document under the desktop editor's naming. Made without a machine
    // name, it leads to a plain refusal, unlike the lock from a named machine tested further down.
    tb::test::writeBytes(casePath(9999) + "/Dokumenter/.~lock.DOK1.doc#", tb::test::Laasformer::kontorLaas("kari"));
    QTest::mouseClick(f.SletteKnapp(1, 2), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"Malen «Verdivurdering» er åpen i tekstbehandleren.\r\n\r\nLagre og lukk "
                                            "dokumentet der, og klikk «Slette» igjen."});
    EXPECT_TRUE(QFileInfo(egen("DOK1")).isFile());
    forventMerket(f, 0, 1, true);

    // Closed there: Yes deletes it and clears both marks.
    messages.clear();
    // With the lock gone the same click gets as far as the question. No answer is queued, and the
    // unqueued answer counts as Yes.
    QFile::remove(casePath(9999) + "/Dokumenter/.~lock.DOK1.doc#");
    QTest::mouseClick(f.SletteKnapp(1, 2), Qt::LeftButton);
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList());
    EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(egen("DOK1")));
    forventMerket(f, 0, 1, false);
    forventMerket(f, 1, 2, false);

    // Opening the own template again opens it without copying.
    tb::test::writeMinimalDocx(egen("DOK4"), QStringLiteral("<w:p><w:r><w:t>Endret</w:t></w:r></w:p>"));
    const QByteArray endret = tb::test::readBytes(egen("DOK4"));
    QTest::mouseClick(f.ApneKnapp(2, 1), Qt::LeftButton);
    EXPECT_EQ(editor.size(), 2);
    EXPECT_EQ(tb::test::readBytes(egen("DOK4")), endret);

    // Open in the desktop's editor: the error says so and the marks stay.
    messages.clear();
    tb::test::writeBytes(casePath(9999) + "/Dokumenter/.~lock.DOK4.doc#", tb::test::Laasformer::kontorLaas("kari"));
    // The same document through the first type's button. The editor count stays at 2, because the
    // lock stops the opening before the editor is called.
    QTest::mouseClick(f.ApneKnapp(0, 2), Qt::LeftButton);
    EXPECT_EQ(editor.size(), 2);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("allerede åpent"))) << messages.lastText().toStdString();
    forventMerket(f, 0, 2, true);
    forventMerket(f, 2, 1, true);
}

// Asks twice: the queued No keeps the file, and the second click finds the queue used up and is
// taken as Yes.
TEST_F(Maler, DeletingFromOneTypeClearsTheMarksInAll)
{
    MalerVindu f;
    f.ListBox1->setCurrentRow(2);
    messages.answers = {tb::MessageService::Answer::No};
    QTest::mouseClick(f.SletteKnapp(2, 1), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(egen("DOK4")));
    forventMerket(f, 2, 1, true);
    QTest::mouseClick(f.SletteKnapp(2, 1), Qt::LeftButton);
    // The question is the same both times and names the title, not the file name.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              QStringList(2, "Vil du slette din egen mal «Kjøpekontrakt fast eiendom»?\r\n\r\nSlettingen kan "
                             "ikke angres."));
    EXPECT_FALSE(QFileInfo::exists(egen("DOK4")));
    forventMerket(f, 2, 1, false);
    forventMerket(f, 0, 2, false);
}

// An own template locked on another machine: the user is asked, naming the
// machine and the lock's time; No keeps it, Yes deletes it and the lock.
TEST_F(Maler, AnOwnTemplateOpenOnAnotherMachineIsAskedAbout)
{
    MalerVindu f;
    const QString laas = casePath(9999) + "/Dokumenter/.~lock.DOK4.doc#";
    // The machine name makes this a lock that cannot be checked from here, so the user decides.
    tb::test::writeBytes(laas, tb::test::Laasformer::kontorLaas("kari", "kontor-pc-7"));
    // One answer per click: the first question is turned down, the second accepted.
    messages.answers = {tb::MessageService::Answer::No, tb::MessageService::Answer::Yes};
    QTest::mouseClick(f.SletteKnapp(2, 1), Qt::LeftButton);
    const QStringList sporsmal = messages.texts(QStringLiteral("ask"));
    ASSERT_EQ(sporsmal.size(), 1);
    EXPECT_TRUE(sporsmal[0].contains("DOK4.doc: i et annet program, av brukeren kari, på maskinen kontor-pc-7, låst "
                                     "04.03.2025 kl. 09.15"))
        << sporsmal[0].toStdString();
    EXPECT_TRUE(sporsmal[0].endsWith("Vil du slette din egen mal «Kjøpekontrakt fast eiendom» likevel? Slettingen "
                                     "kan ikke angres."));
    EXPECT_TRUE(QFileInfo::exists(egen("DOK4")));
    forventMerket(f, 2, 1, true);
    QTest::mouseClick(f.SletteKnapp(2, 1), Qt::LeftButton);
    EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 2);
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList());
    EXPECT_FALSE(QFileInfo::exists(egen("DOK4")));
    // The lock goes with the document, otherwise it would remain for a file that no longer exists.
    EXPECT_FALSE(QFileInfo::exists(laas));
    forventMerket(f, 2, 1, false);
}

TEST_F(Maler, ANynorskUserStartsInNynorskAndGetsTheNynorskTemplate)
{
    // The user file must be rewritten and read again before the window is made, because the window
    // takes its starting standard from the user.
    writeUser({QStringLiteral("Brukernavn=kari"), QStringLiteral("Navn=Kari R\u00e5dgiver"),
               QStringLiteral("Bokm\u00e5l=False")});
    AktivBruker->HentBrukerAttributter();
    MalerVindu f;
    EXPECT_EQ(f.Maalform->text(), QStringLiteral("Skift til bokmål"));
    // The label starts in lower case but gets a capital after switching back, as checked at the
    // end; the two texts are compared exactly.
    EXPECT_EQ(f.lbMaalform->text(), QStringLiteral("nynorsk"));
    EXPECT_EQ(f.ApneKnapp(0, 2)->text(), QStringLiteral("Kjøpekontrakt fast eigedom"));

    // Switched to bokmål: the captions follow, the delete hints and the
    // template copied do not.
    f.Maalform->click();
    EXPECT_EQ(f.Maalform->text(), QStringLiteral("Skift til nynorsk"));
    EXPECT_EQ(f.lbMaalform->text(), QStringLiteral("Bokmål"));
    EXPECT_EQ(f.ApneKnapp(0, 2)->text(), QStringLiteral("Kjøpekontrakt fast eiendom"));
    EXPECT_EQ(f.SletteKnapp(0, 2)->statusTip(), QStringLiteral("Klikk for å slette malen: Kjøpekontrakt fast eigedom"));
    f.ApneKnapp(1, 1)->click();
    // The copy comes from the nynorsk folder although the captions now show bokmål: the switch
    // affects the captions, while the user's own standard picks the template.
    EXPECT_EQ(tb::test::readBytes(egen("DOK12")), tb::test::readBytes(levert("NMaler", "DOK12")));

    f.Maalform->click();
    EXPECT_EQ(f.Maalform->text(), QStringLiteral("Skift til bokmål"));
    EXPECT_EQ(f.lbMaalform->text(), QStringLiteral("Nynorsk"));
    EXPECT_EQ(f.ApneKnapp(1, 1)->text(), QStringLiteral("Brev til skattefuten"));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Maler, AMissingShippedTemplateEndsInTheErrorBoxWithoutAMark)
{
    // Only the bokmål edition of DOK12 is removed, which is the one this user would get.
    QFile::remove(levert("Maler", "DOK12"));
    MalerVindu f;
    f.show();
    f.ApneKnapp(1, 1)->click();
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("DOK12.doc"))) << messages.lastText().toStdString();
    // A failed copy must leave no file behind, since its mere existence would count as an own
    // template and mark the rows.
    EXPECT_FALSE(QFileInfo::exists(egen("DOK12")));
    EXPECT_TRUE(editor.isEmpty());
    EXPECT_EQ(TUN_frmKopiereData, nullptr);
    // Both rows with DOK12 are checked, one in the second type and one in the third.
    forventMerket(f, 1, 1, false);
    forventMerket(f, 2, 2, false);
}

TEST_F(Maler, UpdatingTheTypesCopiesThemAndSaysWhenTheyApply)
{
    // Added to the program's types and not to the user's, so the window opens with three types and
    // the update has something to fetch.
    tb::test::writeText1252(prog + "/MALER/Typer/Type4.txt", {"Ny type", "DOK1"});
    MalerVindu f;
    f.btnOppdater->click();
    EXPECT_EQ(messages.texts(), QStringList{"Tunbyttetypene er oppdatert.\r\nEndringene trer i kraft når du avslutter "
                                            "skjermbildet \"Adm. av maler\"."});
    EXPECT_TRUE(QFileInfo(userPath() + "/Typer/Type4.txt").isFile());
    // The open window keeps the boxes it was built with; a window made afterwards reads the four
    // types.
    EXPECT_EQ(f.ListBox1->count(), 3);
    EXPECT_EQ(MalerVindu().ListBox1->count(), 4);
}

TEST_F(Maler, TheRegistersButtonOpensTheWindowModallyAndEscapeClosesIt)
{
    // Case 9999 holds the own templates, so the window must also cope with a profile where it does
    // not exist yet.
    QDir(casePath(9999)).removeRecursively(); // made again on opening
    RegisterSide main;
    ASSERT_TRUE(main.acMaler->isEnabled());
    bool sett = false;
    // Queued before the action is triggered, because trigger() does not return until the modal
    // window closes.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<MalerVindu *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        sett = true;
        EXPECT_EQ(f->ListBox1->count(), 3);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    main.acMaler->trigger();
    // Proves that the queued function ran and found the window; the checks inside it would
    // otherwise be skipped unnoticed.
    EXPECT_TRUE(sett);
    EXPECT_TRUE(QFileInfo(casePath(9999) + "/Dokumenter").isDir());
    // The case is made again with its folder and with the name that the documents' menus show.
    EXPECT_EQ(valueIn(casePath(9999) + "/Info.txt", "Navn"), QStringLiteral("Min mal"));
    EXPECT_TRUE(messages.entries.empty());
}

// The shipped set: every Word row of every shipped type has a title and a
// template in both standards, so every button of a fresh install opens.
TEST_F(RegisterTest, TheShippedTypesHaveATitleAndATemplateForEveryButton)
{
    // The built program folder, not the small set, is the source here; the test therefore uses the
    // base fixture directly.
    const QString bygget = QStringLiteral(TB_BINARY_DIR "/programdir");
    // Stops with a hint about what to build, as an unbuilt folder would otherwise give confusing
    // errors further down.
    ASSERT_TRUE(QFileInfo(bygget + "/Dokumenter/Navn.txt").isFile()) << "build the target programdir";
    for (const QString &mappe : {QStringLiteral("Dokumenter"), QStringLiteral("Dokumenter/Maler"),
                                 QStringLiteral("Dokumenter/NMaler"), QStringLiteral("MALER/Typer")}) {
        QDir().mkpath(prog + "/" + mappe);
        // QFile::copy does not overwrite, so a file already present at the target makes the test
        // stop.
        for (const QString &fil : QDir(bygget + "/" + mappe).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(bygget + "/" + mappe + "/" + fil, prog + "/" + mappe + "/" + fil));
    }
    // Must come after the copying, since the user's types are made from the program's.
    ForceTunbyttetyper();
    AktivBruker->HentBrukerAttributter();

    MalerVindu f;
    EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();
    ASSERT_EQ(f.Typer.size(), TellTyper());
    // Without types the loop below would pass without checking anything.
    ASSERT_GT(f.Typer.size(), 0);
    int knapper = 0;
    for (int i = 0; i < f.Typer.size(); ++i) {
        // Rows count from 1, and the null pointer after the last row ends the loop. "knapper"
        // counts the buttons across all types.
        for (int c = 1; QPushButton *b = f.ApneKnapp(i, c); ++c, ++knapper) {
            const QString dok = f.DokNavn(b);
            EXPECT_FALSE(b->text().isEmpty()) << dok.toStdString();
            // Both standards are checked for each button, whichever one the user has.
            EXPECT_TRUE(tb::fs::isFile(EgneMaler::LevertMal(dok, true))) << dok.toStdString();
            EXPECT_TRUE(tb::fs::isFile(EgneMaler::LevertMal(dok, false))) << dok.toStdString();
        }
    }
    // More buttons than types means that at least one type has several rows, so the loop has done
    // real work.
    EXPECT_GT(knapper, f.Typer.size());
    f.show();
    tb::test::grabToPng(&f, QStringLiteral("maler-levert"));
    f.Maalform->click();
    // The last type is selected so that the second picture shows another box as well as the
    // nynorsk captions.
    f.ListBox1->setCurrentRow(f.Typer.size() - 1);
    tb::test::grabToPng(&f, QStringLiteral("maler-levert-nynorsk"));
}

TB_GUI_TEST_MAIN()
