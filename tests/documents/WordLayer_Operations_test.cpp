/*
 * Drives the MyWordInterface facade over small .docx files written to a temporary folder, mostly
 * once for each of the two Word generations. A test acts through the facade, then checks what the
 * facade returns, the engine objects beneath it, the trace lines it logged or the text of the
 * saved file. Engine settings and armed faults are static state, so they are reset around each
 * test, and the version must be chosen before the facade is built. Faults are armed by operation
 * name just before the call that should meet them. A second fixture narrows the runs to the newer
 * generation, for its retry in print view, and one free-standing test shows that the older
 * generation does not retry.
 */
#include "EngineConfig.h"
#include "Office_10_XP_WordInterfaceUnit.h"
#include "Office_14_2010_WordInterfaceUnit.h"
#include "TestSupport.h"
#include "OfficeRunner.h"
#include "WordEngine.h"
#include "WordInterface.h"
#include "WordLayer_fixture.h"
#include "wordengine_testutil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace docx = tb::test::docx;
using tb::word::EOleException;

namespace {

// One facade per test, for the generation given as parameter (10 or 14).
class Ops : public ::testing::TestWithParam<int> {
protected:
    // The order matters: the resets wipe what an earlier test left, then the version is set, and
    // only then is the facade built, so that it finds that version.
    void SetUp() override
    {
        tb::word::EngineConfig::reset();
        tb::word::FaultInjector::clear();
        WordVersionInfo::ResetInstalledWordVersion();
        // Each generation runs as its last version: 10 covers Word 2002 to 2007 and runs as 12.0,
        // 14 covers Word 2010 to 2016 and runs as 16.0.
        tb::word::EngineConfig::instance().version = GetParam() == 10 ? QStringLiteral("12.0") : QStringLiteral("16.0");
        word = std::make_unique<MyWordInterface>();
        word->SetOnLog([this](const QString &l) { trace << l; });
    }
    // The facade goes first, while the trace list its callback writes to and the folder with its
    // open files still exist. The static state is cleared after that, so nothing carries over to
    // the next test.
    void TearDown() override
    {
        word.reset();
        tb::word::FaultInjector::clear();
        tb::word::EngineConfig::reset();
        WordVersionInfo::ResetInstalledWordVersion();
    }

    // Writes a document with the given body XML into the test's own folder and returns its full
    // path. Tests can reuse the same file name because each has a folder of its own.
    QString make(const QString &name, const QString &body)
    {
        const QString path = dir.filePath(name);
        docx::write(path, body);
        return path;
    }
    // Reaches past the facade to the engine's application object, to set up or check state
    // directly. The cast is to a reference, so an interface of another kind throws std::bad_cast.
    tb::word::Application &app()
    {
        return dynamic_cast<WordEngineInterface &>(*word->GetCurrentWordInterface()).WordApplicationReference();
    }
    // Call this only while a document is open, since the active document is dereferenced here. It
    // is looked up on each call, so it follows the facade when another document is opened.
    tb::word::Document &doc() { return *app().activeDocument(); }
    // Compares whole lines, not parts of them. An expected text must therefore be the complete
    // trace line, and a negative check rules out only that exact line.
    bool traced(const QString &line) const { return trace.contains(line); }

    // Declared first and so destroyed last: the folder is removed after the facade is gone.
    QTemporaryDir dir;
    std::unique_ptr<MyWordInterface> word;
    // Collects lines from the whole test, opening included. A test that cares about one step only
    // must clear it before that step.
    QStringList trace;
};

// "B" starts before "A" in the text; the collection lists "A" first.
QString twoBookmarks()
{
    // Gives "Selger: Ola og kjøper Kari" and a second paragraph, "Slutt". Counted from 0, B covers
    // 8 to 11 and A covers 22 to 26, so order by position (B, A) and order by name (A, B) differ.
    return docx::p(docx::run(QStringLiteral("Selger: ")) +
                   docx::bookmark(QStringLiteral("B"), 1, QStringLiteral("Ola")) +
                   docx::run(QStringLiteral(" og kjøper ")) +
                   docx::bookmark(QStringLiteral("A"), 2, QStringLiteral("Kari"))) +
           docx::para(QStringLiteral("Slutt"));
}

TEST_P(Ops, OpenDocMissingFileFailsBeforeWord)
{
    const QString missing = dir.filePath(QStringLiteral("finnes-ikke.docx"));
    // FAIL() returns from the test, so the checks below run only when the expected exception came.
    // The message must end with the path exactly as it was passed in.
    try {
        word->OpenDoc(missing, QStringLiteral("Tittel"));
        FAIL();
    } catch (const EWordInterface &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Finner ikke fil:\r\n") + missing);
    }
    EXPECT_FALSE(word->GetHasActiveDocument());
    // A folder is not a file.
    EXPECT_THROW(word->OpenDoc(dir.path(), QString()), EWordInterface);
}

TEST_P(Ops, OpenDocSetsCaptionOnlyWhenGivenAndHidesMarks)
{
    const QString path = make(QStringLiteral("Skjote.docx"), twoBookmarks());
    // Found whatever the letter case of the name.
    word->OpenDoc(dir.filePath(QStringLiteral("SKJOTE.DOCX")), QString());
    ASSERT_TRUE(word->GetHasActiveDocument());
    // With an empty title the window keeps the caption it got on opening. It is saved here to show
    // further down that the given title really changed something.
    const QString own = doc().activeWindow().caption();
    EXPECT_FALSE(doc().activeWindow().view().showBookmarks());
    EXPECT_EQ(doc().activeWindow().view().revisionsMode(), tb::word::wdInLineRevisions);
    EXPECT_EQ(doc().activeWindow().view().type(), tb::word::wdPrintView);
    // The line ends right after the assignment sign, so this rules out that the empty title was
    // assigned as a caption.
    EXPECT_FALSE(traced(QStringLiteral("WordApplication_ActiveDocument.ActiveWindow.Caption := ")));
    word->CloseDocument(false);

    word->OpenDoc(path, QStringLiteral("Skjøte - Tunbytte0001"));
    EXPECT_EQ(doc().activeWindow().caption(), QStringLiteral("Skjøte - Tunbytte0001"));
    EXPECT_NE(own, QStringLiteral("Skjøte - Tunbytte0001"));
    EXPECT_TRUE(traced(QStringLiteral("WordApplicationDocuments.Open(%1)").arg(path)));
}

// The flag true sorts by position in the text, false keeps the order of the collection.
TEST_P(Ops, BookmarkNamesInCollectionOrderOrSortedOnPosition)
{
    word->OpenDoc(make(QStringLiteral("b.docx"), twoBookmarks()), QString());
    EXPECT_EQ(word->HentAlleBokmerker(true), QStringList({"B", "A"}));
    EXPECT_EQ(word->HentAlleBokmerker(false), QStringList({"A", "B"}));
    // The trace joins the names with a line break after each one, the last included.
    EXPECT_TRUE(traced(QStringLiteral("GetAllBookmarkNames returns = B\r\nA\r\n")));
}

// Position decides first, the name only on a tie. Both "zeta" and "Alfa" start at 0, so "Alfa"
// moves ahead although it comes second in the XML. "Beta" stays last because it starts in the next
// paragraph, though by name it would come between them.
TEST_P(Ops, BookmarksStartingAtTheSamePlaceSortByName)
{
    const QString body = docx::p(QStringLiteral("<w:bookmarkStart w:id=\"1\" w:name=\"zeta\"/>"
                                                "<w:bookmarkStart w:id=\"2\" w:name=\"Alfa\"/>") +
                                 docx::run(QStringLiteral("x")) +
                                 QStringLiteral("<w:bookmarkEnd w:id=\"1\"/><w:bookmarkEnd w:id=\"2\"/>")) +
                         docx::p(docx::bookmark(QStringLiteral("Beta"), 3, QStringLiteral("y")));
    word->OpenDoc(make(QStringLiteral("s.docx"), body), QString());
    EXPECT_EQ(word->HentAlleBokmerker(true), QStringList({"Alfa", "zeta", "Beta"}));
}

TEST_P(Ops, FindSelectDeleteAndRenameBookmarks)
{
    word->OpenDoc(make(QStringLiteral("b.docx"), twoBookmarks()), QString());
    EXPECT_TRUE(word->FinnBokmerke(QStringLiteral("A")));
    EXPECT_TRUE(traced(QStringLiteral("WordApplication_ActiveDocument_Bookmarks.Exists(A) returns 1")));
    EXPECT_FALSE(word->FinnBokmerke(QStringLiteral("Mangler")));

    word->MerkBokmerke(QStringLiteral("B"));
    EXPECT_EQ(word->GetText(), QStringLiteral("Ola"));

    // A rename must keep the range: the old name is gone, and selecting the new one still gives
    // "Ola".
    word->GiNyttNavnBokmerke(QStringLiteral("B"), QStringLiteral("SI101"));
    EXPECT_FALSE(word->FinnBokmerke(QStringLiteral("B")));
    word->MerkBokmerke(QStringLiteral("SI101"));
    EXPECT_EQ(word->GetText(), QStringLiteral("Ola"));

    // Deleting an unknown bookmark only returns false and leaves the others alone, unlike
    // selecting one, which throws.
    EXPECT_FALSE(word->SlettBokmerke(QStringLiteral("Mangler")));
    EXPECT_EQ(word->HentAlleBokmerker(true), QStringList({"SI101", "A"}));
    EXPECT_TRUE(word->SlettBokmerke(QStringLiteral("A")));
    EXPECT_EQ(word->HentAlleBokmerker(true), QStringList({"SI101"}));

    // A name the document does not have: Word's error passes on unchanged.
    EXPECT_THROW(word->MerkBokmerke(QStringLiteral("Mangler")), EOleException);
}

TEST_P(Ops, NewBookmarkOverTheSelection)
{
    word->OpenDoc(make(QStringLiteral("b.docx"), docx::para(QStringLiteral("Gnr 12 bnr 4"))), QString());
    tb::word::Selection sel = doc().selection();
    // The end is exclusive: in "Gnr 12 bnr 4" the range 4 to 6 holds the characters at 4 and 5,
    // which are "12".
    sel.setRange(4, 6);
    word->OpprettBokmerke(QStringLiteral("Gnr"));
    word->MerkBokmerke(QStringLiteral("Gnr"));
    EXPECT_EQ(word->GetText(), QStringLiteral("12"));
    EXPECT_TRUE(
        traced(QStringLiteral("WordApplication_ActiveDocument_Bookmark.Add(Gnr, Range.Start=4, Range.End_=6)")));
}

TEST_P(Ops, SetBookmarkTextKeepsOrRenamesTheBookmarkAndAlwaysComments)
{
    const QString path = make(QStringLiteral("b.docx"), twoBookmarks());
    word->OpenDoc(path, QString());
    // The arguments are the bookmark, its new text, the comment text and a new bookmark name. With
    // the last one empty the bookmark keeps its name and now spans the new text.
    word->SettTekstDokument(QStringLiteral("B"), QStringLiteral("Per Hansen"), QString(), QString());
    word->MerkBokmerke(QStringLiteral("B"));
    EXPECT_EQ(word->GetText(), QStringLiteral("Per Hansen"));
    EXPECT_EQ(doc().comments().count(), 1) << "a comment also for an empty text";

    // With a new name the bookmark is renamed in the same step, and the third argument becomes the
    // text of the comment.
    word->SettTekstDokument(QStringLiteral("A"), QStringLiteral("Kari Nordmann"), QStringLiteral("SI.Kjoper.Navn"),
                            QStringLiteral("A_1"));
    EXPECT_TRUE(word->FinnBokmerke(QStringLiteral("A_1")));
    word->MerkBokmerke(QStringLiteral("A_1"));
    EXPECT_EQ(word->GetText(), QStringLiteral("Kari Nordmann"));
    ASSERT_EQ(doc().comments().count(), 2);
    EXPECT_EQ(doc().comments().item(2).text(), QStringLiteral("SI.Kjoper.Navn"));

    // Saving comes first, so closing without saving loses nothing and the file can be read back.
    // Only the first line is compared, as "Slutt" follows on the next.
    word->SaveDoc();
    word->CloseDoc(false);
    EXPECT_EQ(docx::bodyText(path).section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Selger: Per Hansen og kjøper Kari Nordmann"));
}

// The text replaces the whole old range, with the marks that lie in it.
TEST_P(Ops, RefillLeavesOneBookmarkAndOneComment)
{
    const QString path = make(QStringLiteral("b.docx"), twoBookmarks());
    word->OpenDoc(path, QString());
    word->SettTekstDokument(QStringLiteral("B"), QStringLiteral("Per"), QStringLiteral("Selger"), QString());
    word->SettTekstDokument(QStringLiteral("B"), QStringLiteral("Per Hansen"), QStringLiteral("Selger"), QString());
    EXPECT_EQ(doc().comments().count(), 1) << "the first fill's comment goes with the text it covered";

    // The rename also holds when it comes together with a fill, and it leaves B and its comment
    // untouched.
    word->SettTekstDokument(QStringLiteral("A"), QStringLiteral("Kari"), QStringLiteral("Kjøper"),
                            QStringLiteral("Kjoper"));
    EXPECT_FALSE(word->FinnBokmerke(QStringLiteral("A"))) << "renamed on fill: the old name is gone";
    EXPECT_TRUE(word->FinnBokmerke(QStringLiteral("Kjoper")));
    EXPECT_EQ(word->HentAlleBokmerker(true), QStringList({QStringLiteral("B"), QStringLiteral("Kjoper")}));
    // One comment from the second fill of B and one from the fill of A.
    EXPECT_EQ(doc().comments().count(), 2);
}

TEST_P(Ops, CommentsForAllBookmarksAndDeleteAll)
{
    word->OpenDoc(make(QStringLiteral("b.docx"), twoBookmarks()), QString());
    word->FjernAlleKommentarer(); // none: nothing happens
    EXPECT_FALSE(traced(QStringLiteral("WordApplication_ActiveDocument.DeleteAllComments()")));
    // Puts one comment on each bookmark, so two here.
    word->LeggInnNyeKommentarer(QStringLiteral("Sjekk"));
    EXPECT_EQ(doc().comments().count(), 2);
    // Adds a comment and does not replace the one already on A, which brings the count from 2 to
    // 3.
    word->SetBookmarkComment(QStringLiteral("A"), QStringLiteral("Kjøper"));
    EXPECT_EQ(doc().comments().count(), 3);
    word->FjernAlleKommentarer();
    EXPECT_EQ(doc().comments().count(), 0);
}

TEST_P(Ops, FormFieldsNamesValuesAndRename)
{
    const QString path = make(QStringLiteral("f.docx"), docx::p(docx::textField(QStringLiteral("Navn")) +
                                                                docx::checkField(QStringLiteral("Aasete"))) +
                                                            docx::p(docx::textField(QStringLiteral("Adresse"))));
    word->OpenDoc(path, QString());
    // Here false gives the order in the document and true sorts by name, so the flag does not mean
    // the same as for the bookmark names, where true sorts by position.
    EXPECT_EQ(word->HentAlleFeltnavn(false), QStringList({"Navn", "Aasete", "Adresse"}));
    EXPECT_EQ(word->HentAlleFeltnavn(true), QStringList({"Aasete", "Adresse", "Navn"}));
    word->SettTekstSkjema(QStringLiteral("Navn"), QStringLiteral("Ola Nordmann"));
    word->SettKryssSkjema(QStringLiteral("Aasete"), true);
    // A ticked box is traced as 1.
    EXPECT_TRUE(traced(QStringLiteral("CheckBox.Value := 1")));
    EXPECT_EQ(doc().formFields().item(QStringLiteral("Navn")).result(), QStringLiteral("Ola Nordmann"));
    EXPECT_TRUE(doc().formFields().item(QStringLiteral("Aasete")).checkBox().value());
    word->GiNyttNavnFelt(QStringLiteral("Adresse"), QStringLiteral("SI104"));
    EXPECT_EQ(word->HentAlleFeltnavn(false), QStringList({"Navn", "Aasete", "SI104"}));
    EXPECT_THROW(word->SettTekstSkjema(QStringLiteral("Mangler"), QStringLiteral("x")), EOleException);
}

TEST_P(Ops, UnnamedFormFieldsGetNumberedNames)
{
    word->OpenDoc(
        make(QStringLiteral("f.docx"), docx::p(docx::textField(QString()) + docx::textField(QStringLiteral("Har")) +
                                               docx::checkField(QString()))),
        QString());
    // The number is the field's place among all the fields, not a count of the unnamed ones. "Har"
    // keeps its name but uses up number 2, so the third field becomes nn00003.
    word->GiAlleFeltNavn(true);
    EXPECT_EQ(word->HentAlleFeltnavn(false), QStringList({"nn00001", "Har", "nn00003"}));
    EXPECT_TRUE(traced(QStringLiteral("DocumentFormFields.Item(3).Name := nn00003")));
}

// Names go out in rounds of seven: the endings run 09, 10, 01 to 05, and the number before them
// rises by one per round. Field 8 starts the second round as SI130709, field 14 ends it as
// SI130705, and field 15 opens the third as SI130809. Existing names are replaced.
TEST_P(Ops, FormFieldsRenamedByPositionAsEnabledTextInputs)
{
    QString body;
    // Every third field (3, 6, 9, 12 and 15) is a check box, so the type check below proves that
    // these too are turned into text inputs.
    for (int i = 1; i <= 15; ++i)
        body += docx::p(docx::run(QStringLiteral("Felt %1: ").arg(i)) +
                        (i % 3 == 0 ? docx::checkField(QStringLiteral("K%1").arg(i))
                                    : docx::textField(QStringLiteral("T%1").arg(i))));
    word->OpenDoc(make(QStringLiteral("f.docx"), body), QString());
    word->GiAlleFeltBokmerke_Word2007Only();
    const QStringList names = word->HentAlleFeltnavn(false);
    ASSERT_EQ(names.size(), 15);
    EXPECT_EQ(names.mid(0, 7),
              QStringList({"SI130609", "SI130610", "SI130601", "SI130602", "SI130603", "SI130604", "SI130605"}));
    EXPECT_EQ(names[7], QStringLiteral("SI130709"));
    EXPECT_EQ(names[13], QStringLiteral("SI130705"));
    EXPECT_EQ(names[14], QStringLiteral("SI130809"));
    tb::word::FormFields fields = doc().formFields();
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(fields.item(i).type(), tb::word::wdFieldFormTextInput) << i;
        EXPECT_TRUE(fields.item(i).enabled()) << i;
    }
    // Each new field stands where the old one stood.
    word->SettTekstSkjema(QStringLiteral("SI130709"), QStringLiteral("åtte"));
    // A paragraph ends with a carriage return, so field 8, in the eighth paragraph, is found at
    // index 7.
    const QStringList paragraphs = doc().content().text().split(QLatin1Char('\r'));
    ASSERT_GE(paragraphs.size(), 9);
    EXPECT_TRUE(paragraphs[7].startsWith(QStringLiteral("Felt 8: ")));
    // In Word's text \x14 separates a field's code from its result and \x15 ends the field, so the
    // value must stand inside the field. The first escape stops at "å" only because that is no hex
    // digit; a value beginning with 0 to 9 or a to f would be read as part of it.
    EXPECT_TRUE(paragraphs[7].contains(QStringLiteral("\x14åtte\x15"))) << qPrintable(paragraphs[7]);
}

TEST_P(Ops, TypeCopyPasteAndDeletePage)
{
    const QString body = docx::para(QStringLiteral("Side en")) + docx::pageBreak() +
                         docx::para(QStringLiteral("Side to")) + docx::pageBreak() +
                         docx::para(QStringLiteral("Side tre"));
    word->OpenDoc(make(QStringLiteral("p.docx"), body), QString());
    doc().selection().setRange(0, 0);
    word->InsertText(QStringLiteral("Til: "));
    // Four characters, "Til:", without the space typed after it.
    doc().selection().setRange(0, 4);
    word->Copy();
    // One before the end is the place in front of the last paragraph mark, so the paste lands
    // directly after "Side tre" and gives "Side treTil:".
    doc().selection().setRange(doc().content().end() - 1, doc().content().end() - 1);
    word->Paste();
    word->DeletePage(2);
    const QString text = doc().content().text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Til: Side en")));
    EXPECT_FALSE(text.contains(QStringLiteral("Side to")));
    EXPECT_TRUE(text.contains(QStringLiteral("Side treTil:")));
}

TEST_P(Ops, ProtectUnprotectAndProtectionType)
{
    word->OpenDoc(make(QStringLiteral("p.docx"), docx::p(docx::textField(QStringLiteral("Navn")))), QString());
    EXPECT_EQ(word->ActiveDocumentProtectionType(), tb::word::wdNoProtection);
    word->Protect(tb::word::wdAllowOnlyFormFields, true, QString());
    EXPECT_EQ(word->GetActiveDocumentProtectionType(), tb::word::wdAllowOnlyFormFields);
    // Form fields still take values in a protected form.
    word->SettTekstSkjema(QStringLiteral("Navn"), QStringLiteral("Per"));
    word->UnProtect(QString());
    EXPECT_EQ(word->GetActiveDocumentProtectionType(), tb::word::wdNoProtection);
}

// Protecting a protected document and unprotecting a password-protected one
// without the password fail with errors of their own in both generations:
// the newer one's print-view retry must not take them for a view refusal.
TEST_P(Ops, ProtectTwiceAndUnprotectWithoutPasswordFailInEveryGeneration)
{
    word->OpenDoc(make(QStringLiteral("p.docx"), docx::p(docx::textField(QStringLiteral("Navn")))), QString());
    word->Protect(tb::word::wdAllowOnlyFormFields, true, QString());
    // Returns the error code of the EOleException that f throws, or 0 when it throws nothing.
    // Other exceptions pass through and fail the test.
    auto codeOf = [](const std::function<void()> &f) -> uint32_t {
        try {
            f();
        } catch (const EOleException &e) {
            return e.errorCode();
        }
        return 0;
    };
    // Asks for another protection type than the one in force. The refusal must leave the first
    // type in place, which the next check confirms.
    EXPECT_EQ(codeOf([&] { word->Protect(tb::word::wdAllowOnlyReading, false, QString()); }),
              tb::word::err::AlreadyProtected);
    EXPECT_EQ(word->GetActiveDocumentProtectionType(), tb::word::wdAllowOnlyFormFields);
    word->CloseDoc(false);

    // Protection with a stored password hash is written straight into the file's settings part.
    // The edit mode readOnly, with enforcement on, is what must come back as wdAllowOnlyReading
    // after opening.
    const std::string settings =
        std::string("<w:settings ") + wordtest::kW +
        "><w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" w:cryptProviderType=\"rsaAES\" "
        "w:cryptAlgorithmClass=\"hash\" w:cryptAlgorithmType=\"typeAny\" w:cryptAlgorithmSid=\"14\" "
        "w:cryptSpinCount=\"100000\" w:hash=\"aGFzaA==\" w:salt=\"c2FsdA==\"/></w:settings>";
    const QString locked = dir.filePath(QStringLiteral("laast.docx"));
    // The added relationship ties settings.xml to the document part; without it the package would
    // hold the settings but not link to them.
    wordtest::writeFile(locked,
                        wordtest::makeDocx("<w:p><w:r><w:t>tekst</w:t></w:r></w:p>", {{"word/settings.xml", settings}},
                                           "<Relationship Id=\"rId5\" "
                                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                           "relationships/settings\" Target=\"settings.xml\"/>"));
    word->OpenDoc(locked, QString());
    ASSERT_EQ(word->GetActiveDocumentProtectionType(), tb::word::wdAllowOnlyReading);
    EXPECT_EQ(codeOf([&] { word->UnProtect(QString()); }), tb::word::err::BadPassword);
    EXPECT_EQ(word->GetActiveDocumentProtectionType(), tb::word::wdAllowOnlyReading);
}

TEST_P(Ops, SaveAsSaveAndCloseDocument)
{
    const QString path = make(QStringLiteral("a.docx"), docx::para(QStringLiteral("Original")));
    word->OpenDoc(path, QString());
    doc().selection().setRange(0, 0);
    word->InsertText(QStringLiteral("Endret "));
    const QString copy = dir.filePath(QStringLiteral("kopi.docx"));
    // After this the open document belongs to the copy: the later save on closing goes there, and
    // the original keeps its old text.
    word->SaveAs(copy);
    EXPECT_EQ(docx::bodyText(copy), QStringLiteral("Endret Original"));
    EXPECT_EQ(docx::bodyText(path), QStringLiteral("Original"));
    // The insertion point still stands after the text typed before, so the result is "Endret igjen
    // Original".
    word->InsertText(QStringLiteral("igjen "));
    word->CloseDocument(true);
    EXPECT_FALSE(word->GetHasActiveDocument());
    EXPECT_EQ(docx::bodyText(copy), QStringLiteral("Endret igjen Original"));

    word->OpenDoc(copy, QString());
    word->InsertText(QStringLiteral("forkastet "));
    word->CloseDoc(false);
    EXPECT_EQ(docx::bodyText(copy), QStringLiteral("Endret igjen Original"));

    // An existing file named in other letters is overwritten, not doubled.
    word->OpenDoc(path, QString());
    word->SaveAs(dir.filePath(QStringLiteral("KOPI.DOCX")));
    EXPECT_EQ(docx::bodyText(copy), QStringLiteral("Original"));
    // Tells something only where the file system treats kopi.docx and KOPI.DOCX as two names.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("KOPI.DOCX"))));
}

TEST_P(Ops, NewDocumentWindowAndVisibility)
{
    word->AddDocument();
    ASSERT_TRUE(word->GetHasActiveDocument());
    word->MaximizeWord();
    EXPECT_EQ(doc().activeWindow().windowState(), tb::word::wdWindowStateMaximize);
    // Scrolled away from the top first, otherwise a position of 0 afterwards would prove nothing.
    doc().activeWindow().setVerticalPercentScrolled(60);
    word->GaTilTopp();
    EXPECT_EQ(doc().activeWindow().verticalPercentScrolled(), 0);
    // Nothing is checked after this call; it only has to return without throwing.
    word->SetFocus();
    // Starts from balloons so that a change can be seen. Only the newer generation switches to
    // inline here; the older one leaves the mode as it was.
    doc().activeWindow().view().setMarkupMode(tb::word::wdBalloonRevisions);
    word->SetAllCommentsInline();
    EXPECT_EQ(doc().activeWindow().view().markupMode(),
              GetParam() == 10 ? tb::word::wdBalloonRevisions : tb::word::wdInLineRevisions);
    word->HideWord();
    EXPECT_FALSE(app().visible());
}

TEST_P(Ops, ShowWordOpensTheSavedDocumentInTheEditor)
{
    QStringList opened;
    // The hook stands in for starting an editor: it records the path and reports success.
    tb::word::EngineConfig::instance().openInEditor = [&](const QString &p) {
        opened << p;
        return true;
    };
    const QString path = make(QStringLiteral("v.docx"), docx::para(QStringLiteral("Tekst")));
    word->OpenDoc(path, QString());
    word->ShowWord();
    EXPECT_TRUE(app().visible());
    ASSERT_EQ(opened.size(), 1);
    // Canonical paths are compared, so a temporary folder reached through a symbolic link does not
    // make the test fail.
    EXPECT_EQ(QFileInfo(opened[0]).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
}

TEST_P(Ops, NoDocumentOpen)
{
    EXPECT_FALSE(word->GetHasActiveDocument());
    try {
        word->GetText();
        FAIL();
    } catch (const EWordInterfaceAccessViolation &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Access violation accessing Word.Application.Selection. Did WinWord.exe exit?"));
    }
    // Without a document, listing throws rather than returning an empty list, so callers cannot
    // mistake it for a document with no bookmarks.
    EXPECT_THROW(word->HentAlleBokmerker(true), EWordInterfaceAccessViolation);
    EXPECT_THROW(word->SaveDoc(), EWordInterfaceAccessViolation);
}

TEST_P(Ops, PrinterIsSetBackWhenPrintingFails)
{
    word->OpenDoc(make(QStringLiteral("p.docx"), docx::para(QStringLiteral("Tekst"))), QString());
    app().setActivePrinter(QStringLiteral("Kontorskriver"));
    // Arms one failure of the print call itself. The facade must then restore the printer on the
    // error path and still hand the error to the caller.
    tb::word::FaultInjector::failNext(QStringLiteral("Application.printOut"), 1, tb::word::err::PrintFailed);
    try {
        word->PrintDoc(QStringLiteral("Finnes ikke"), 2, true);
        FAIL();
    } catch (const EOleException &e) {
        EXPECT_EQ(e.errorCode(), tb::word::err::PrintFailed);
    }
    EXPECT_EQ(app().activePrinter(), QStringLiteral("Kontorskriver"));
    // The collate flag true is traced as -1 here, while the check box value above is traced as 1.
    EXPECT_TRUE(traced(QStringLiteral("WordApplicationReference.PrintOut(Copies = 2, Collate = -1")));
    EXPECT_TRUE(traced(QStringLiteral("WordApplicationReference.ActivePrinter restore := Kontorskriver")));
}

TEST_P(Ops, PdfExportByGeneration)
{
    const QString path = make(QStringLiteral("Kontrakt.docx"), docx::para(QStringLiteral("Kjøpekontrakt")));
    word->OpenDoc(path, QString());
    // Three outcomes: the older generation refuses with an error of the facade's own, the newer
    // one without an Office installation passes on an engine error, and with Office the PDF is
    // really written.
    if (GetParam() == 10) {
        try {
            word->SaveActiveDocumentAsPdf(path);
            FAIL();
        } catch (const EWordInterface &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("PDF er ikke støttet i denne Word-versjonen"));
        }
        return;
    }
    if (!tb::word::OfficeRunner::officeAvailable()) {
        try {
            word->SaveActiveDocumentAsPdf(path);
            FAIL();
        } catch (const EOleException &e) {
            EXPECT_EQ(e.errorCode(), tb::word::err::OfficeMissing);
        }
        return;
    }
    // Gets the path of the document, not of the PDF. The result is expected in the same folder
    // under the same base name, as Kontrakt.pdf.
    word->SaveActiveDocumentAsPdf(path);
    const QByteArray pdf = tb::test::readBytes(dir.filePath(QStringLiteral("Kontrakt.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

TEST_P(Ops, ExtensionsFilterText)
{
    // Descriptions and patterns alternate between the bars, with the patterns of one entry split
    // by semicolons. The comparison is to the letter and the same for both generations.
    EXPECT_EQ(word->ExtensionsFilter(),
              QStringLiteral(
                  "All files ( *.*)|*.*|All Word Documents ( *.doc, *.doc*, *.dot, *.htm, *.html, *.url, "
                  "*.rtf, *.mht, *.mhtml, *.xml)|*.doc;*.doc*;*.dot;*.htm;*.html;*.url;*.rtf;*.mht;*.mhtml;*.xml|"
                  "Word Documents ( *.doc, *.doc*)|*.doc;*.doc*|Document Templates ( *.dot)|*.dot|"
                  "XML Files ( *.xml)|*.xml|All Web Pages ( *.htm, *.html, *.mht, *.mhtml)|*.htm;*.html;*.mht;*.mhtml|"
                  "Richt Text Format ( *.rtf)|*.rtf|Text Files ( *.txt)|*.txt"));
}

TEST_P(Ops, TwoFacadesDriveSeparateApplications)
{
    const QString a = make(QStringLiteral("a.docx"), twoBookmarks());
    const QString b =
        make(QStringLiteral("b.docx"), docx::p(docx::bookmark(QStringLiteral("C"), 1, QStringLiteral("c"))));
    word->OpenDoc(a, QString());
    {
        // The second facade lives only in this block. Its end must not take down the first one's
        // application or document, which the check after the block shows.
        MyWordInterface other;
        other.OpenDoc(b, QString());
        EXPECT_EQ(other.HentAlleBokmerker(true), QStringList({"C"}));
        EXPECT_EQ(word->HentAlleBokmerker(true), QStringList({"B", "A"}));
    }
    EXPECT_TRUE(word->FinnBokmerke(QStringLiteral("A")));
}

TEST_P(Ops, OnlyTheNewerGenerationSwitchesToPrintViewOnOpen)
{
    const QString path = make(QStringLiteral("v.docx"), twoBookmarks());
    // The failure is met only if opening sets the view type. The newer generation does and throws;
    // the older one does not, so the failure stays armed and is cleared at the end.
    tb::word::FaultInjector::failNext(QStringLiteral("View.setType"), 1, tb::word::err::ValueOutOfRange);
    if (GetParam() == 14)
        EXPECT_THROW(word->OpenDocument(path), EOleException);
    else
        EXPECT_NO_THROW(word->OpenDocument(path));
    tb::word::FaultInjector::clear();
}

TEST_P(Ops, FreeingTheFacadeQuitsWithoutSavingAndReleasesTheFile)
{
    const QString path = make(QStringLiteral("q.docx"), docx::para(QStringLiteral("Original")));
    word->OpenDoc(path, QString());
    word->InsertText(QStringLiteral("Ulagret "));
    EXPECT_TRUE(tb::word::isDocumentOpen(path));
    // Destroying the facade must close the file without saving, so the inserted text is lost.
    // TearDown resets the pointer again, which does nothing when it is already empty.
    word.reset();
    EXPECT_FALSE(tb::word::isDocumentOpen(path));
    EXPECT_EQ(docx::bodyText(path), QStringLiteral("Original"));
}

// A window's trace callback captures the window; the facade goes with it, so
// its teardown must not call back into what is already gone.
TEST_P(Ops, TeardownDoesNotCallTheTraceCallback)
{
    word->OpenDoc(make(QStringLiteral("t.docx"), twoBookmarks()), QString());
    auto sink = std::make_shared<QStringList>();
    bool tearingDown = false;
    int calledDuringTeardown = 0;
    // Replaces the fixture's callback, so the trace list gets no more lines. The list is shared
    // with the callback, and the two locals held by reference outlive the facade, which is
    // destroyed inside this test.
    word->SetOnLog([sink, &tearingDown, &calledDuringTeardown](const QString &l) {
        if (tearingDown)
            ++calledDuringTeardown;
        *sink << l;
    });
    word->FinnBokmerke(QStringLiteral("A"));
    // Without this check a callback that was never connected would also give a count of 0 during
    // teardown.
    EXPECT_FALSE(sink->isEmpty()) << "the callback traces while the facade lives";
    tearingDown = true;
    word.reset();
    EXPECT_EQ(calledDuringTeardown, 0);
}

// Turns the parameter into a readable ending for the test names, which may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Generations, Ops, ::testing::Values(10, 14), [](const auto &info) {
    return info.param == 10 ? std::string("Word2002to2007") : std::string("Word2010to2016");
});

// The print-view retry of the Word 2010 to 2016 class.
class PrintViewRetry : public Ops {};

TEST_P(PrintViewRetry, RefusedOnceThenDoneInPrintViewAndViewSetBack)
{
    word->OpenDoc(make(QStringLiteral("r.docx"), twoBookmarks()), QString());
    // Opening has hidden the bookmarks, so they are shown again to give HideBookmarks something to
    // do. This must come before the failure is armed, as it goes through the same setter.
    doc().activeWindow().view().setShowBookmarks(true);
    doc().activeWindow().view().setType(tb::word::wdNormalView);
    trace.clear();
    // With no code given, the failure is the "command not available" refusal. One failure means
    // that the first attempt is refused and the second, in print view, succeeds.
    tb::word::FaultInjector::failNext(QStringLiteral("View.setShowBookmarks"), 1);
    word->HideBookmarks();
    EXPECT_FALSE(doc().activeWindow().view().showBookmarks());
    EXPECT_EQ(doc().activeWindow().view().type(), tb::word::wdNormalView);
    EXPECT_TRUE(traced(QStringLiteral("Outer")));
    EXPECT_TRUE(traced(QStringLiteral("ErrorCode=0x800A11FD")));
    // The value 1 is wdNormalView, the view to go back to after the retry.
    EXPECT_TRUE(traced(QStringLiteral("OldViewType_ = 1")));
    EXPECT_TRUE(traced(QStringLiteral("Restored CurrentView.type_ to 1")));
    EXPECT_FALSE(traced(QStringLiteral("Inner")));
}

TEST_P(PrintViewRetry, RefusedTwiceIsSwallowedAndViewSetBack)
{
    word->OpenDoc(make(QStringLiteral("r.docx"), twoBookmarks()), QString());
    doc().activeWindow().view().setType(tb::word::wdWebView);
    // Two failures hit both the first attempt and the one in print view. The caller gets no
    // exception, so only the protection type shows that nothing was protected. The web view must
    // come back all the same.
    tb::word::FaultInjector::failNext(QStringLiteral("Document.protect"), 2);
    EXPECT_NO_THROW(word->Protect(tb::word::wdAllowOnlyReading, false, QString()));
    EXPECT_EQ(word->GetActiveDocumentProtectionType(), tb::word::wdNoProtection);
    EXPECT_EQ(doc().activeWindow().view().type(), tb::word::wdWebView);
    EXPECT_TRUE(traced(QStringLiteral("Inner")));
}

TEST_P(PrintViewRetry, OtherErrorsPassAtOnce)
{
    word->OpenDoc(make(QStringLiteral("r.docx"), twoBookmarks()), QString());
    doc().activeWindow().view().setType(tb::word::wdNormalView);
    // An error code other than the refusal starts no retry: the view stays as it was and the error
    // reaches the caller.
    tb::word::FaultInjector::failNext(QStringLiteral("Window.setVerticalPercentScrolled"), 1,
                                      tb::word::err::ValueOutOfRange);
    EXPECT_THROW(word->GaTilTopp(), EOleException);
    EXPECT_EQ(doc().activeWindow().view().type(), tb::word::wdNormalView);
    EXPECT_FALSE(traced(QStringLiteral("OldViewType_ = 1")));
}

// Only the newer generation is run here, since it alone has the retry. The tests of the base
// fixture are not repeated under this name.
INSTANTIATE_TEST_SUITE_P(Word2010to2016, PrintViewRetry, ::testing::Values(14));

TEST(Word2002to2007, RefusedCommandIsNotRetried)
{
    // There is no fixture here, so the test clears the static state itself.
    tb::word::EngineConfig::reset();
    tb::word::FaultInjector::clear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.docx"));
    docx::write(path, twoBookmarks());
    // The version is given to the constructor rather than through the settings. Being declared
    // after the folder, the facade is destroyed before the folder is removed.
    MyWordInterface word(12);
    word.OpenDoc(path, QString());
    // Only one failure is armed, so a retry would succeed and run into FAIL(). The exception thus
    // proves that the command was tried once.
    tb::word::FaultInjector::failNext(QStringLiteral("Document.unprotect"), 1);
    try {
        word.UnProtect(QString());
        FAIL();
    } catch (const EOleException &e) {
        EXPECT_EQ(e.errorCode(), tb::word::err::CommandNotAvailable);
    }
    tb::word::FaultInjector::clear();
}

} // namespace
