/*
 * Checks the journal page of the case window: how its text is stored in Sentral.txt, how its
 * buttons open forms in Word, and what it mails and prints. The fixture makes case 1 active, and
 * the tests build a window with openWindow() and work on the page it shows first. Files that the
 * page reads on opening must be written before that call, and edits reach the disk when another
 * page is chosen. Tests that open one form after another close the document in between.
 */
#include "CaseWindow_fixture.h"

#include "EngineConfig.h"
#include "SentralData.h"
#include "TextFile.h"
#include "TextPrinter.h"
#include "NavBar.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "KopiereDataDialog.h"
#include "TunbytteVindu.h"
#include "JournalSide.h"
#include "WordInterface.h"
#include "ChecklistPanel.h"
#include "gui_main.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

#include <memory>

// Kept outside the unnamed namespace, since GoogleTest looks for it in the namespace of QString
// when it prints a failed comparison.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// SetUp opens the case but makes no window, so a test can still put files in the case folder
// before the page reads them.
class Journal : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        openCase();
    }
    void TearDown() override
    {
        // The window goes first, while the case list and the active case still exist; the base
        // TearDown frees the list.
        window.reset();
        // The redirect is static and would otherwise carry over to later tests in the same
        // program.
        tb::TextPrinter::setPdfRedirect(QString());
        CaseWindowTest::TearDown();
    }
    JournalSide *openWindow()
    {
        window = std::make_unique<TunbytteVindu>();
        // The page belongs to the window. The pointer is good until the window is reset or
        // replaced, and after a change of page it has to be fetched again.
        return qobject_cast<JournalSide *>(window->CurrForm());
    }
    // Leaves the journal for another page (the journal saves).
    void leave() { window->Knapp("dxItmSelger")->click(); }
    QString sentral() const { return caseDir() + "/Sentral.txt"; }

    std::unique_ptr<TunbytteVindu> window;
};

} // namespace

// The whole journal is the value of key 001 in a file shared with other pages. A line end becomes
// ^# and a semicolon becomes ^:, so "Ringte selger", line break, "Avtalt møte; tirsdag" is stored
// as 001=Ringte selger^#Avtalt møte^: tirsdag^#. A new key goes after the lines already there.
TEST_F(Journal, SavesTheJournalAsOneEscapedLineAndShowsItAgain)
{
    // Lines of other pages stay as they were, in their place.
    tb::test::writeBytes(sentral(), "101=Nordmann\r\n102=Ola\r\n300=Nordg\xE5rd,12,3,,,1/1,,,,,,,,,\r\n");
    JournalSide *j = openWindow();
    ASSERT_TRUE(j);
    j->SI001->setPlainText("Ringte selger\nAvtalt m\u00f8te; tirsdag");
    leave();
    // Compared as bytes to pin the encoding and the line ends: ø must be the single byte F8, and
    // lines end in CR LF.
    EXPECT_EQ(tb::test::readBytes(sentral()),
              QByteArray("101=Nordmann\r\n102=Ola\r\n300=Nordg\xE5rd,12,3,,,1/1,,,,,,,,,\r\n"
                         "001=Ringte selger^#Avtalt m\xF8te^: tirsdag^#\r\n"));

    window->Knapp("dxItmJournal")->click();
    j = qobject_cast<JournalSide *>(window->CurrForm());
    ASSERT_TRUE(j);
    EXPECT_EQ(j->SI001->toPlainText(), QStringLiteral("Ringte selger\nAvtalt m\u00f8te; tirsdag"));

    // Clearing the journal removes the key.
    j->SI001->clear();
    leave();
    // Joined to one string so that the search finds 001= anywhere; on the list itself, contains()
    // would match whole lines only.
    EXPECT_FALSE(readFile(sentral()).join('\n').contains("001="));
}

TEST_F(Journal, FirstOpeningCreatesTheCentralDataFile)
{
    // Makes sure the fixture has not written the file, or the check for its creation would prove
    // nothing.
    ASSERT_FALSE(QFileInfo(sentral()).isFile());
    openWindow();
    window.reset();
    EXPECT_TRUE(QFileInfo(sentral()).isFile());
    // An untouched journal leaves the file with zero bytes, without an empty 001= line.
    EXPECT_EQ(tb::test::readBytes(sentral()), QByteArray());
}

TEST_F(Journal, UpperTextAndButtons)
{
    JournalSide *j = openWindow();
    const QString text = j->memSentraleData->toPlainText();
    EXPECT_TRUE(text.startsWith("Sentrale data er informasjon som g\u00e5r igjen"));
    // Paragraphs are parted by a blank line, so three pieces mean two blank lines in the text.
    EXPECT_EQ(text.split("\n\n").size(), 3);
    EXPECT_TRUE(j->memSentraleData->isReadOnly());
    struct B {
        const char *name, *caption, *hint;
    } buttons[] = {{"DOK40", "Ordrebekreftelse", "Ordrebekreftelse"},
                   {"DOK49", "Tunbytteveiledning", "Tunbytteveiledning"},
                   {"DOK3", "Sp\u00f8rreskjema", "Sp\u00f8rreskjema"},
                   {"DOK2", "Registreringsskjema", "Registreringsskjema"}};
    for (const B &b : buttons) {
        // The buttons are looked up by object name, which is the code of the document they open,
        // so renaming one breaks this test.
        auto *btn = j->findChild<QPushButton *>(QString::fromLatin1(b.name));
        ASSERT_TRUE(btn) << b.name;
        EXPECT_EQ(btn->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(btn->toolTip(), QString::fromUtf8(b.hint));
    }
}

// The office's own version wins in either language. Without one, the user's Bokmål value picks the
// folder: "False" gives NMaler, while "True" and an empty value give Maler.
TEST_F(Journal, FormsComeFromTheOfficeTemplateCaseWhenItHasThem)
{
    const QString shipped = prog + "/Dokumenter/Maler/DOK40.DOC";
    const QString shippedNn = prog + "/Dokumenter/NMaler/DOK40.DOC";
    writeDocx(shipped, "Levert bokm\u00e5l");
    writeDocx(shippedNn, "Levert nynorsk");
    struct Case {
        bool office;
        const char *bokmaal;
        const char *expected;
    } cases[] = {{false, "", "Levert bokm\u00e5l"},
                 {false, "True", "Levert bokm\u00e5l"},
                 {false, "False", "Levert nynorsk"},
                 {true, "False", "Kontorets versjon"},
                 {true, "True", "Kontorets versjon"}};
    JournalSide *j = openWindow();
    for (const Case &c : cases) {
        // Emptied in each round, so that a version left by an earlier row cannot decide the result
        // of this one.
        QDir(officeDocs()).removeRecursively();
        if (c.office)
            writeDocx(officeDocs() + "/DOK40.DOC", "Kontorets versjon");
        // The page is not rebuilt between rounds, so the language setting has to be read at the
        // click.
        AktivBruker->BrukerAttributter.setValue("Bokm\u00e5l", QString::fromLatin1(c.bokmaal));
        // An edited case copy is replaced every time.
        writeDocx(caseDir() + "/Dokumenter/DOK40.DOC", "Redigert av brukeren");
        editorOpened.clear();
        j->btnOrdrebekreftelse->click();
        EXPECT_EQ(docxText(caseDir() + "/Dokumenter/DOK40.DOC"), QString::fromUtf8(c.expected))
            << c.office << c.bokmaal;
        EXPECT_EQ(editorOpened.size(), 1);
        EXPECT_TRUE(TUN_frmKopiereData.isNull()) << "the progress window is closed";
        // The user closes it in Word before the next round.
        j->GetmyWordInterface().CloseDocument(false);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    // One log line for each of the five rows, also when the same form is opened again.
    EXPECT_EQ(caseLog().filter("\u00c5pnet skjema Ordrebekreftelse").size(), 5);
    EXPECT_EQ(caseLog().first(), QStringLiteral("05.03.25, 14.07, \u00c5pnet skjema Ordrebekreftelse"));
}

TEST_F(Journal, FormOpeningShowsTheProgressWindowWithItsSteps)
{
    writeDocx(prog + "/Dokumenter/Maler/DOK40.DOC", "Levert");
    JournalSide *j = openWindow();
    bool shown = false;
    QString step;
    // Takes the place of the fixture's recorder, so editorOpened stays empty here. The hook runs
    // in the middle of the click, when the progress window should still be up; after the click it
    // is gone and could not be looked at. The captured locals must live as long as the hook can be
    // called.
    tb::word::EngineConfig::instance().openInEditor = [&](const QString &) {
        // The pointer is tested before use, so a missing window gives a failed check and no crash.
        shown = TUN_frmKopiereData && TUN_frmKopiereData->isVisible();
        step = TUN_frmKopiereData ? TUN_frmKopiereData->Tekst() : QString();
        return true;
    };
    j->btnOrdrebekreftelse->click();
    EXPECT_TRUE(shown) << "the progress window is shown while Word works";
    EXPECT_EQ(step, QStringLiteral("\u00c5pner dokument"));
    EXPECT_TRUE(TUN_frmKopiereData.isNull());
}

TEST_F(Journal, AMissingFormReachesTheErrorBoxAndClosesTheProgressWindow)
{
    JournalSide *j = openWindow();
    // This test puts no DOK3 form anywhere. The failure must give one message and leave neither a
    // copy in the case folder nor a log line.
    j->btnSporreskjema->click();
    EXPECT_EQ(messages.entries.size(), 1u);
    EXPECT_FALSE(QFileInfo(caseDir() + "/Dokumenter/DOK3.DOC").exists());
    EXPECT_TRUE(TUN_frmKopiereData.isNull());
    EXPECT_TRUE(caseLog().filter("\u00c5pnet skjema").isEmpty());
}

TEST_F(Journal, AMissingShippedFormIsNamedWithWhatToDoAndNoOldCopyOpens)
{
    // An old case copy stays as it is: the user asked for a fresh form.
    writeDocx(caseDir() + "/Dokumenter/DOK40.DOC", "Gammel kopi");
    JournalSide *j = openWindow();
    struct Case {
        const char *bokmaal, *folder;
    } cases[] = {{"True", "/Dokumenter/Maler/DOK40.DOC"}, {"False", "/Dokumenter/NMaler/DOK40.DOC"}};
    // The language decides which shipped folder the message names: Maler for "True", NMaler for
    // "False". The office path comes last in both, so the user sees both places where the form
    // could have been.
    for (const Case &c : cases) {
        // Cleared so that the count below covers this round alone.
        messages.clear();
        AktivBruker->BrukerAttributter.setValue("Bokm\u00e5l", QString::fromLatin1(c.bokmaal));
        j->btnOrdrebekreftelse->click();
        ASSERT_EQ(messages.entries.size(), 1u) << c.bokmaal;
        const QString text = messages.lastText();
        EXPECT_TRUE(text.contains("\u00abOrdrebekreftelse\u00bb")) << text.toStdString();
        EXPECT_TRUE(text.contains(prog + QString::fromLatin1(c.folder))) << text.toStdString();
        EXPECT_TRUE(text.contains("Installer Tunbytte p\u00e5 nytt")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(officeDocs() + "/DOK40.DOC")) << text.toStdString();
        EXPECT_FALSE(text.contains(caseDir())) << "the case folder is not what is missing";
    }
    EXPECT_TRUE(editorOpened.isEmpty());
    // The failed attempts must leave the old copy's text as it was.
    EXPECT_EQ(docxText(caseDir() + "/Dokumenter/DOK40.DOC"), QStringLiteral("Gammel kopi"));
    EXPECT_TRUE(caseLog().filter("\u00c5pnet skjema").isEmpty());
}

TEST_F(Journal, TheFourShippedFormsOpenFromThePage)
{
    // The generated program folder's forms, under their shipped names
    // (found whatever the letter case).
    const QString built = QStringLiteral(TB_BINARY_DIR "/programdir/Dokumenter/");
    ASSERT_TRUE(QFileInfo::exists(built + "Maler/Dok40.doc")) << "build the target programdir";
    for (const char *folder : {"Maler/", "NMaler/"})
        for (const char *form : {"Dok40.doc", "Dok49.doc", "Dok3.doc", "Dok2.doc"}) {
            // QFile::copy does not create folders, and it fails if the target exists, so the
            // folder is made first and each form is copied once.
            QDir().mkpath(prog + "/Dokumenter/" + folder);
            ASSERT_TRUE(QFile::copy(built + folder + form, prog + "/Dokumenter/" + folder + form));
        }
    JournalSide *j = openWindow();
    struct Case {
        QPushButton *button;
        const char *file, *title, *bokmaal, *nynorsk;
    } cases[] = {
        {j->btnOrdrebekreftelse, "DOK40", "Ordrebekreftelse", "ORDREBEKREFTELSE", "Kva oppdraget omfattar"},
        {j->btnTunbytteveiledning, "DOK49", "Tunbytteveiledning", "TUNBYTTEVEILEDNING", "TUNBYTTERETTLEIING"},
        {j->btnSporreskjema, "DOK3", "Sp\u00f8rreskjema", "SP\u00d8RRESKJEMA", "SP\u00d8RJESKJEMA"},
        {j->btnRegistreringsskjema, "DOK2", "Registreringsskjema", "REGISTRERINGSSKJEMA", "Eigedomar som blir overdregne"},
    };
    // Both languages use the same file name in the case folder, so the second round must replace
    // the copies of the first. The language's own words in the table show that this happened.
    for (const bool bokmaal : {true, false}) {
        AktivBruker->BrukerAttributter.setValue("Bokm\u00e5l", bokmaal ? "True" : "False");
        for (const Case &c : cases) {
            // The checks below run eight times, and this puts the form and the language in a
            // failure's output.
            SCOPED_TRACE(std::string(c.file) + (bokmaal ? " bokm\u00e5l" : " nynorsk"));
            editorOpened.clear();
            c.button->click();
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
            const QString copy = caseDir() + "/Dokumenter/" + c.file + ".DOC";
            ASSERT_TRUE(QFileInfo::exists(copy));
            const QString text = docxText(copy);
            EXPECT_TRUE(text.contains(QString::fromUtf8(bokmaal ? c.bokmaal : c.nynorsk))) << text.left(200).toStdString();
            EXPECT_GT(text.size(), 1000);
            EXPECT_EQ(editorOpened.size(), 1);
            // The newest entry is the first line of the log: after each click, first() must name
            // the form just opened.
            EXPECT_EQ(caseLog().first(), QStringLiteral("05.03.25, 14.07, \u00c5pnet skjema ") + QString::fromUtf8(c.title));
            j->GetmyWordInterface().CloseDocument(false);
        }
    }
}

TEST_F(Journal, OrderConfirmationNamesTheClientAndEveryProperty)
{
    const QString built = QStringLiteral(TB_BINARY_DIR "/programdir/Dokumenter/");
    ASSERT_TRUE(QFileInfo::exists(built + "Maler/Dok40.doc")) << "build the target programdir";
    for (const char *folder : {"Maler/", "NMaler/"}) {
        QDir().mkpath(prog + "/Dokumenter/" + folder);
        ASSERT_TRUE(QFile::copy(built + folder + "Dok40.doc", prog + "/Dokumenter/" + folder + "Dok40.doc"));
    }
    // In a property line the first three fields are name, gnr. and bnr., the fourth is fnr. and
    // the eleventh the municipality. "Nesset,101,4,2,,1/2,,7010,,5001,Trondheim" gives "Nesset,
    // gnr. 101 bnr. 4 fnr. 2 i Trondheim kommune"; for Haugen the fourth field is empty and the
    // fnr. part is left out. Persons are put together with the given name before the surname, as
    // 102 and 101 give "Ola Haugen", and the role is plural when two are named.
    const struct {
        QStringList sentral;
        const char *bokmaal, *nynorsk, *eiendom;
    } cases[] = {
        // Both spouses sell; the buyer takes over with a cohabitant; two properties.
        {{"101=Haugen", "102=Ola", "104=Gift", "110=Haugen", "111=Kari", "119=True", "201=Haugen", "202=Per",
          "204=Samboer", "210=Berg", "211=Lise", "300=Haugen,45,12,,,1/1,,2640,,3436,Nord-Fron,,,,",
          "301=Nesset,101,4,2,,1/2,,7010,,5001,Trondheim,,,,"},
         "Oppdragsgiver: Ola Haugen og Kari Haugen (selgere); Per Haugen og Lise Berg (kj\u00f8pere)",
         "Oppdragsgjevar: Ola Haugen og Kari Haugen (seljarar); Per Haugen og Lise Berg (kj\u00f8parar)",
         "Haugen, gnr. 45 bnr. 12 i Nord-Fron kommune; Nesset, gnr. 101 bnr. 4 fnr. 2 i Trondheim kommune"},
        // A widower (119 left at its default) sells to one buyer whose spouse does not take over.
        {{"101=Haugen", "102=Ola", "104=Enke/enkemann", "110=Haugen", "111=Randi", "119=True", "201=Haugen",
          "202=Per", "204=Gift", "210=Haugen", "211=Marte", "216=False", "300=Haugen,45,12,,,1/1,,2640,,3436,Nord-Fron,,,,"},
         "Oppdragsgiver: Ola Haugen (selger); Per Haugen (kj\u00f8per)",
         "Oppdragsgjevar: Ola Haugen (seljar); Per Haugen (kj\u00f8par)", "Haugen, gnr. 45 bnr. 12 i Nord-Fron kommune"},
    };
    for (const auto &c : cases) {
        // Written before the window is made, because the page works with the keys it read on
        // opening. That is also why each case gets a new window.
        tb::TextFile::writeLines(sentral(), c.sentral);
        JournalSide *j = openWindow();
        for (const bool bokmaal : {true, false}) {
            SCOPED_TRACE(bokmaal ? "bokm\u00e5l" : "nynorsk");
            AktivBruker->BrukerAttributter.setValue("Bokm\u00e5l", bokmaal ? "True" : "False");
            j->btnOrdrebekreftelse->click();
            const QString text = docxText(caseDir() + "/Dokumenter/DOK40.DOC");
            EXPECT_TRUE(text.contains(QString::fromUtf8(bokmaal ? c.bokmaal : c.nynorsk))) << text.left(400).toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.eiendom))) << text.left(400).toStdString();
            // Key 119 is True for the widower as well, so the marital status in 104 has to keep
            // the spouse out. Marte, left out by 216=False, is covered by the exact client line
            // above.
            EXPECT_FALSE(text.contains("Randi"));
            // The invoice sentence reads whole.
            EXPECT_TRUE(text.contains(bokmaal ? "Vi fakturerer halvparten av honoraret n\u00e5r kontrakten er underskrevet, og resten"
                                              : "Vi fakturerer halvparten av honoraret n\u00e5r kontrakten er underskriven, og resten"));
            j->GetmyWordInterface().CloseDocument(false);
        }
        window.reset();
    }
    // Without central data the lines keep their dots to write on.
    QFile::remove(sentral());
    JournalSide *j = openWindow();
    AktivBruker->BrukerAttributter.setValue("Bokm\u00e5l", "True");
    j->btnOrdrebekreftelse->click();
    EXPECT_TRUE(docxText(caseDir() + "/Dokumenter/DOK40.DOC").contains("Oppdragsgiver: ......."));
    j->GetmyWordInterface().CloseDocument(false);
}

TEST_F(Journal, MailLinkKeepsNamesWithUrlDelimitersWhole)
{
    // The characters &, # and ? have a meaning in a URL. Put in raw, they would cut the name short
    // or start a new field.
    writeFile(sentral(), {"102=Per & P\u00e5l #2?", "127=per.pal@example.no"});
    JournalSide *j = openWindow();
    // Later changes to the file are not seen: the keys are those of the opening.
    writeFile(sentral(), {"102=Annen", "127=annen@example.no"});
    j->btnEpost->click();

    ASSERT_EQ(shell.opened.size(), 1u);
    const QUrl url = shell.opened.front();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("per.pal@example.no"));
    // A raw # would start the fragment and drop the rest of the body, so it has to be
    // percent-encoded.
    EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains('#'));
    const QUrlQuery q(url);
    // Exactly subject and Body: an unencoded & in the name would split the body and give a third
    // item.
    EXPECT_EQ(q.queryItems().size(), 2);
    EXPECT_EQ(q.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Dokumentasjon ifm. tunbyttet"));
    // The greeting uses the given name from key 102, and the closing uses the user's name. Lines
    // are parted by CR LF, which needs full decoding to compare.
    EXPECT_EQ(
        q.queryItemValue("Body", QUrl::FullyDecoded),
        QStringLiteral("Hei Per & P\u00e5l #2?\r\n\r\n"
                       "Jeg sender deg et par lenker fra www.tunbytte.no som du b\u00f8r se litt n\u00e6rmere :\r\n"
                       "- Les om tunbytteprosessen: https://www.tunbytte.no/TunbytteVeiledning.pdf\r\n"
                       "- Fyll ut et sp\u00f8rreskjema: https://www.tunbytte.no/Sporreskjema.pdf\r\n\r\n"
                       "Mvh Kari R\u00e5dgiver"));
    EXPECT_EQ(caseLog().first(), QStringLiteral("05.03.25, 14.07, Sendt dokumentasjon til kunde"));
}

TEST_F(Journal, MailWithoutAddressHasNoRecipient)
{
    JournalSide *j = openWindow();
    // Builds the link without opening it. With no central data the address part is empty, and the
    // question mark follows mailto: directly.
    const QUrl url = j->EpostLenke();
    EXPECT_TRUE(url.path().isEmpty());
    EXPECT_TRUE(url.toString().startsWith("mailto:?subject="));
}

TEST_F(Journal, QualityHelpAndPrint)
{
    JournalSide *j = openWindow();
    j->btnKvalitetssikring->click();
    ASSERT_EQ(shell.started.size(), 1u);
    // The help page is the last part of the arguments, after a semicolon.
    EXPECT_TRUE(shell.started.front().arguments.join(' ').endsWith(";Kvalitetssikring.htm"));

    j->SI001->setPlainText("Linje en\nLinje to");
    // Journal lines are printed with three spaces in front. The last text is the footer, with
    // user, time and date at the left and the program's name at the right.
    const QStringList t = j->Utskrift().texts();
    EXPECT_TRUE(t.contains("  Utskrift av journal for Ola Nordmann"));
    EXPECT_TRUE(t.contains("   Linje en"));
    EXPECT_TRUE(t.contains("   Linje to"));
    EXPECT_TRUE(t.last().startsWith("   Kari R\u00e5dgiver        14:07  05.03.2025"));
    EXPECT_TRUE(t.last().endsWith("          Datautskrift fra Tunbytte"));

    const QString pdf = tmp.path() + "/journal.pdf";
    // Set before SkrivUt(), so that the print goes to a file and needs no printer.
    tb::TextPrinter::setPdfRedirect(pdf);
    EXPECT_TRUE(j->SkrivUt());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

// A journal line wider than the page goes on over more lines of the print:
// every word typed is on paper.
TEST_F(Journal, ALongLineIsPrintedWhole)
{
    // The text can be read back from the PDF only with this tool, so the test is skipped where it
    // is not installed.
    if (!tb::test::haveProgram(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    JournalSide *j = openWindow();
    const QString lang = QStringLiteral(
        "Avtalt med Per og Randi Haugen: skj\u00f8te og kj\u00f8pekontrakt sendes til tinglysing etter signering, "
        "kopi til banken. Frist: overtakelse 01.03.2026");
    j->SI001->setPlainText(QStringLiteral("Kort linje\n") + lang);
    const QString pdf = tmp.path() + "/journal.pdf";
    tb::TextPrinter::setPdfRedirect(pdf);
    ASSERT_TRUE(j->SkrivUt());
    const QString tekst = tb::test::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // simplified() turns line breaks and runs of spaces into single spaces, so a line that was
    // broken on paper compares equal to the one typed.
    const QString samlet = tekst.simplified();
    EXPECT_TRUE(samlet.contains(lang.simplified())) << tekst.toStdString();
    // More lines than were typed, each indented as the first.
    const QStringList linjer = tekst.split(QLatin1Char('\n'));
    EXPECT_GE(linjer.filter(QStringLiteral("Haugen")).size() + linjer.filter(QStringLiteral("01.03.2026")).size(), 2);
    // filter() keeps the lines that hold the phrase. A count of 1 means that it was neither split
    // over two lines nor printed twice.
    EXPECT_TRUE(linjer.filter(QStringLiteral("Frist: overtakelse 01.03.2026")).size() == 1) << tekst.toStdString();
}

// The office user's placeholder name ("Bruker0", its folder) is no name: the
// prints and the mail end without it; a real name is shown.
TEST_F(Journal, NoPlaceholderUserNameOnPrintsOrInTheMail)
{
    AktivBruker->BrukerAttributter.setValue(QStringLiteral("Navn"), QStringLiteral("Bruker0"));
    JournalSide *j = openWindow();
    const QStringList t = j->Utskrift().texts();
    EXPECT_FALSE(t.join('|').contains(QStringLiteral("Bruker0"))) << t.join('|').toStdString();
    // The name turns into empty text while the spacing around it stays: three spaces before it and
    // eight after make the eleven in front of the time.
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("           14:07  05.03.2025"))) << t.last().toStdString();
    // The checklist print is built straight from its arguments, with no window, and has to follow
    // the same rule for the user's name.
    const QStringList sjekk = Sjekkliste::SjekklisteUtskrift(QStringLiteral("Ola Nordmann"), {QStringLiteral("Punkt")},
                                                             {true}, QStringLiteral("Utskrift fra Tunbytte"))
                                  .texts();
    EXPECT_FALSE(sjekk.join('|').contains(QStringLiteral("Bruker0")));
    const QString body = QUrlQuery(j->EpostLenke()).queryItemValue("Body", QUrl::FullyDecoded);
    // Without a name the mail ends right after Mvh, with no space left behind.
    EXPECT_TRUE(body.endsWith(QStringLiteral("\r\n\r\nMvh"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("Bruker0")));

    // Named in the set-up: the name is printed.
    AktivBruker->BrukerAttributter.setValue(QStringLiteral("Navn"), QStringLiteral("Kari R\u00e5dgiver"));
    // The same page prints the new name, so it is read for each print and not kept from the
    // opening.
    EXPECT_TRUE(j->Utskrift().texts().last().startsWith(QStringLiteral("   Kari R\u00e5dgiver        14:07")));
}

TEST_F(Journal, Screenshot)
{
    writeFile(sentral(), {"001=Første møte 3. mars^#Avtalt fast honorar kr 18 000^#Overtakelse 1. januar^#"});
    openWindow();
    JournalSide *j = qobject_cast<JournalSide *>(window->CurrForm());
    ASSERT_TRUE(j);
    // Takes the page out of the window to show it alone. The window no longer owns it, so it is
    // deleted at the end of the test, and since setParent() hides a widget, show() has to come
    // after.
    j->setParent(nullptr);
    j->resize(760, 560);
    j->show();
    const QString png = tb::test::grabToPng(j, "journal");
    EXPECT_TRUE(QFileInfo(png).isFile());
    delete j;
}

TB_GUI_TEST_MAIN()
