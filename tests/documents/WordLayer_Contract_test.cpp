// The Word layer over realistic templates, driven the way the document pages
// and the calculation reports drive it.
#include "EngineConfig.h"
#include "WordEngine.h"
#include "WordInterface.h"
#include "Office_14_2010_WordInterfaceUnit.h"
#include "wordengine_testutil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using wordtest::Xml;

namespace {

const QString kComment = QStringLiteral("Denne informasjonen hentes fra sentrale data i Tunbytte");

std::string bm(const char *name, int id, const std::string &inner)
{
    // An empty inner gives a collapsed bookmark, as for SI1103. The id has to be unique in the
    // document, since it is what pairs the end with the start.
    return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>" + inner +
           "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>";
}

std::string r(const std::string &text, const std::string &rPr = {})
{
    // Without rPr no properties element is written. The preserve attribute keeps the spaces at the
    // ends of labels such as "Kjøper: ".
    return "<w:r>" + (rPr.empty() ? std::string() : "<w:rPr>" + rPr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" +
           text + "</w:t></w:r>";
}

std::string cell(const std::string &paras)
{
    // paras must hold at least one whole paragraph, as a table cell without one is not valid.
    return "<w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr>" + paras + "</w:tc>";
}

// A sale contract: bookmarks in table cells, one over a whole cell paragraph,
// one collapsed, one spanning two paragraphs, one inside a hyperlink and one
// inside a content control, and explicit page breaks.
std::string saleContract()
{
    // SI1110 is written out by hand because its start and end lie in different paragraphs, which
    // bm cannot do. The three page breaks stand in paragraphs of their own and make four pages;
    // the tests count on these and on the seven bookmarks.
    return "<w:p>" + r("KJØPEKONTRAKT", "<w:b/>") +
           "</w:p>"
           "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>"
           "<w:tr>" +
           cell("<w:p>" + r("Selger:") + "</w:p>") +
           cell("<w:p>" + bm("SI1101", 1, r("Fornavn Etternavn", "<w:b/>")) + "</w:p>") +
           "</w:tr>"
           "<w:tr>" +
           cell("<w:p>" + r("Fødselsnr.:") + "</w:p>") + cell("<w:p>" + bm("SI1103", 2, "") + "</w:p>") +
           "</w:tr>"
           "<w:tr>" +
           cell("<w:p>" + r("Adresse:") + "</w:p>") +
           cell("<w:p><w:bookmarkStart w:id=\"3\" w:name=\"SI1110\"/>" + r("Linje en") + "</w:p><w:p>" + r("Linje to") +
                "<w:bookmarkEnd w:id=\"3\"/></w:p>") +
           "</w:tr></w:tbl>"
           "<w:p>" +
           r("Kjøper: ") + "<w:hyperlink w:anchor=\"x\">" + bm("SI1201", 4, r("kjøpers navn")) + "</w:hyperlink>" +
           r(", eiendom ") + "<w:sdt><w:sdtPr/><w:sdtContent>" + bm("SI1300", 5, r("gnr/bnr")) +
           "</w:sdtContent></w:sdt>" + r(".") +
           "</w:p>"
           "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"
           "<w:p>" +
           r("Side 2: vederlag ") + bm("SI1510", 6, r("0")) +
           "</w:p>"
           "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"
           "<w:p>" +
           r("Side 3: skattereform") +
           "</w:p>"
           "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"
           "<w:p>" +
           r("Side 4: underskrift ") + bm("SI1900", 7, r("sted og dato")) + "</w:p>";
}

std::string ffText(const char *name, const std::string &resultRuns, const std::string &bookmarkId = {})
{
    // The order of the parts is what makes this a field: begin with the form data, the
    // instruction, separate, the result, end. resultRuns may hold several runs, all of them
    // belonging to the result.
    const std::string field = "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + std::string(name) +
                              "\"/><w:enabled/><w:calcOnExit w:val=\"0\"/><w:textInput/></w:ffData></w:fldChar></w:r>"
                              "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
                              "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                              resultRuns + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    // A field without a bookmark still has its name in the form data; SI130603 is built this way
    // to show that the name alone is enough to find it.
    if (bookmarkId.empty())
        return field;
    return "<w:bookmarkStart w:id=\"" + bookmarkId + "\" w:name=\"" + name + "\"/>" + field + "<w:bookmarkEnd w:id=\"" +
           bookmarkId + "\"/>";
}

std::string ffCheck(const char *name, bool checked, const std::string &bookmarkId)
{
    // The state is given only as the default, with no w:checked element, so a w:checked in the
    // saved file must come from the test. A check box has no result and therefore no separate
    // mark.
    return "<w:bookmarkStart w:id=\"" + bookmarkId + "\" w:name=\"" + name +
           "\"/>"
           "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" +
           name + "\"/><w:enabled/><w:calcOnExit w:val=\"0\"/><w:checkBox><w:sizeAuto/><w:default w:val=\"" +
           (checked ? "1" : "0") +
           "\"/></w:checkBox></w:ffData></w:fldChar></w:r>"
           "<w:r><w:instrText xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"" +
           bookmarkId + "\"/>";
}

// A protected tax form: text fields whose results run over several runs
// (with a proofing mark between them), a field in a table cell and check boxes.
std::string taxForm()
{
    // The first field's result is "Fyll inn her" over three runs with different formatting, so
    // filling it has to replace them all and choose one format. The boxes start as one off and one
    // on.
    return "<w:p>" + r("Skjema RF-1013") +
           "</w:p>"
           "<w:p>" +
           r("Navn: ") +
           ffText("SI130609",
                  r("Fyll", "<w:b/>") + "<w:proofErr w:type=\"spellStart\"/>" + r(" inn", "<w:i/>") +
                      "<w:proofErr w:type=\"spellEnd\"/>" + r(" her"),
                  "10") +
           "</w:p>"
           "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr>" +
           cell("<w:p>" + ffText("SI130610", r("\xE2\x80\x82\xE2\x80\x82\xE2\x80\x82\xE2\x80\x82\xE2\x80\x82"), "11") +
                "</w:p>") +
           "</w:tr></w:tbl>"
           "<w:p>" +
           ffCheck("SI130601", false, "12") + r(" Åsete ") + ffCheck("SI130602", true, "13") +
           "</w:p>"
           "<w:p>" +
           r("Uten bokmerke: ") + ffText("SI130603", r("x")) + "</w:p>";
}

// Enforcement is on, so the document opens as protected for form fields and has to be filled in
// that state.
const char *kFormSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                            "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                            "<w:documentProtection w:edit=\"forms\" w:enforcement=\"1\"/></w:settings>";

// The relationship is what leads from the document to the settings part; both have to be passed to
// make for the protection to be there.
const char *kSettingsRel =
    "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
    "Target=\"settings.xml\"/>";

// Every test runs once for each version number, against the same expectations, so the two
// generations of the Word layer must give the same document.
class Contract : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The settings and the installed version are shared by the whole program, so both are
        // reset before the interface is built.
        tb::word::EngineConfig::reset();
        WordVersionInfo::ResetInstalledWordVersion();
        // Takes the editor's place: the path is noted in shown and true is returned, so no program
        // is started and a test can count how often the document was shown.
        tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
            shown << path;
            return true;
        };
        word = std::make_unique<MyWordInterface>(quint8(GetParam()));
    }
    void TearDown() override
    {
        // The interface goes first, while the settings it was used with are still there. They are
        // reset afterwards, as the function set in openInEditor holds a pointer to this fixture,
        // which is about to be destroyed.
        word.reset();
        tb::word::EngineConfig::reset();
        WordVersionInfo::ResetInstalledWordVersion();
    }
    QString make(const QString &name, const std::string &body, std::map<std::string, std::string> parts = {},
                 const std::string &rels = {})
    {
        return wordtest::writeDocx(dir.filePath(name), body, std::move(parts), rels);
    }
    Xml saved(const QString &path) { return wordtest::documentOf(path); }
    tb::word::Document &doc()
    {
        // Reaches past the Word layer to the engine's document, so results can be read without the
        // methods under test. A document must be open, since activeDocument is dereferenced; the
        // cast throws if the interface is of another kind.
        return *dynamic_cast<WordEngineInterface &>(*word->GetCurrentWordInterface())
                    .WordApplicationReference()
                    .activeDocument();
    }

    QTemporaryDir dir;
    std::unique_ptr<MyWordInterface> word;
    // One entry for each call of openInEditor.
    QStringList shown;
};

// The document page's transfer: every code through FinnBokmerke and
// SettTekstDokument, then shown in the editor with the values saved.
TEST_P(Contract, BookmarkDocumentFilledShownAndSaved)
{
    const QString path = make(QStringLiteral("Dok12.doc"), saleContract());
    word->HideWord();
    // Opened in capitals although the file was made as Dok12.doc. The checks read the first name,
    // so the layer has to find and save the file that is already there.
    word->OpenDoc(dir.filePath(QStringLiteral("DOK12.DOC")), QStringLiteral("Ola Nordmann, Kjøpekontrakt"));
    word->FjernAlleKommentarer();
    // text is what goes in and expect what the range gives back. A carriage return comes back as a
    // vertical tab, a line break within the paragraph: "Storgata 1\r1234 Æbeltoft" stays one
    // paragraph, though the bookmark spanned two.
    const struct {
        const char *name;
        QString text;
        QString expect; // as Range.Text reads it back
    } values[] = {
        {"SI1101", QStringLiteral("Åse Ødegård"), QStringLiteral("Åse Ødegård")},
        {"SI1103", QStringLiteral("010190 12345"), QStringLiteral("010190 12345")},
        {"SI1110", QStringLiteral("Storgata 1\r1234 Æbeltoft"), QStringLiteral("Storgata 1\v1234 Æbeltoft")},
        {"SI1201", QStringLiteral("Kåre Bø"), QStringLiteral("Kåre Bø")},
        {"SI1300", QStringLiteral("12/3 i Øyer kommune\r"), QStringLiteral("12/3 i Øyer kommune\v")},
        {"SI1510", QStringLiteral("1 250 000"), QStringLiteral("1 250 000")},
        {"SI1900", QString(), QString()},
    };
    for (const auto &v : values) {
        SCOPED_TRACE(v.name);
        ASSERT_TRUE(word->FinnBokmerke(QString::fromLatin1(v.name)));
        word->SettTekstDokument(QString::fromLatin1(v.name), v.text, kComment, QString());
        // Read at once after each fill, before the next one changes the document further.
        EXPECT_EQ(doc().bookmarks().item(QString::fromLatin1(v.name)).range().text(), v.expect);
    }
    // An unknown name is answered with false and not with an exception, which lets a caller ask
    // before it fills.
    EXPECT_FALSE(word->FinnBokmerke(QStringLiteral("SI9999")));
    word->SetAllCommentsInline();
    word->GaTilTopp();
    word->ShowWord();
    word->MaximizeWord();
    word->SetFocus();
    // Showing, maximizing and focusing the window together open the document once. The test has
    // made no call to SaveDoc, yet the file is read next, so the values must be on disk by now.
    ASSERT_EQ(shown.size(), 1);

    Xml x = saved(path);
    const std::string all = x.text("//w:t");
    EXPECT_NE(all.find("Åse Ødegård"), std::string::npos);
    // Only the text elements are joined, and the line break is not one of them: "Storgata 1" and
    // "1234 Æbeltoft" run together as "Storgata 11234 Æbeltoft".
    EXPECT_NE(all.find("Storgata 11234 Æbeltoft"), std::string::npos);
    EXPECT_EQ(all.find("Fornavn"), std::string::npos);
    // Both paragraphs of the old address began with this word, so the second must be gone too, not
    // just the first.
    EXPECT_EQ(all.find("Linje"), std::string::npos);
    // Three rows of two cells: replacing the text over a cell's paragraphs must not take the cell
    // or its row along.
    wordtest::expectCounts(x, {{"//w:tbl", 1u}, {"//w:tr", 3u}, {"//w:tc", 6u}});
    // Every cell still holds a paragraph, the bold of the name stays.
    wordtest::expectCounts(x, {{"//w:tc[not(w:p)]", 0u},
                               {"//w:r[w:t='Åse Ødegård']/w:rPr/w:b", 1u},
                               {"//w:hyperlink//w:t[.='Kåre Bø']", 1u},
                               {"//w:sdtContent//w:t[.='12/3 i Øyer kommune']", 1u},
                               {"//w:bookmarkStart", 7u},
                               {"//w:commentRangeStart", 7u},
                               {"//w:br[not(@w:type)]", 2u},
                               {"//w:br[@w:type='page']", 3u}});
    Xml comments(wordtest::partOf(path, QStringLiteral("word/comments.xml")));
    EXPECT_EQ(comments.count("//w:comment"), 7u);

    // The page is opened again: the file is read again, and the comments go.
    word->OpenDoc(path, QStringLiteral("Ola Nordmann, Kjøpekontrakt"));
    // These are the comments read back from the saved file.
    EXPECT_EQ(doc().comments().count(), 7);
    word->FjernAlleKommentarer();
    EXPECT_EQ(doc().comments().count(), 0);
    // The line break has gone through the file as an element and must still read as a vertical
    // tab, and removing the comments must leave the text alone.
    EXPECT_EQ(doc().bookmarks().item(QStringLiteral("SI1110")).range().text(),
              QStringLiteral("Storgata 1\v1234 Æbeltoft"));
}

// The calculation report: page 3 removed, comments removed, printed, closed
// and saved.
TEST_P(Contract, ReportFilledPageDeletedAndSaved)
{
    const QString path = make(QStringLiteral("@@TempRap1.doc"), saleContract());
    word->OpenDoc(path, QString());
    // The names come from the document itself, so the loop below fills every bookmark without a
    // list of its own.
    const QStringList names = word->HentAlleBokmerker(false);
    EXPECT_EQ(names.size(), 7);
    // The leading spaces belong to the value; the exact match at the end fails if they are lost in
    // saving.
    for (const QString &name : names)
        word->SettTekstDokument(name, QStringLiteral("   12 345"), kComment, QString());
    word->FjernAlleKommentarer();
    // Page 3 runs from the second page break to the third, and holds no bookmark. It is found
    // after the filling, so the breaks must still divide the text as before.
    word->DeletePage(3);
    // There is no SaveDoc in this test: passing true is what writes the changes to the file.
    word->CloseDoc(true);
    EXPECT_FALSE(word->GetHasActiveDocument());

    Xml x = saved(path);
    const std::string all = x.text("//w:t");
    EXPECT_EQ(all.find("Side 3"), std::string::npos);
    // The pages on both sides have to survive, as a deletion reaching too far either way would
    // take one of these labels.
    EXPECT_NE(all.find("Side 2"), std::string::npos);
    EXPECT_NE(all.find("Side 4"), std::string::npos);
    // One of the three page breaks goes with its page. Both kinds of comment mark are counted
    // together, and all seven values remain because none stood on the deleted page.
    wordtest::expectCounts(x, {{"//w:br[@w:type='page']", 2u},
                               {"//w:commentRangeStart | //w:commentReference", 0u},
                               {"//w:t[.='   12 345']", 7u}});
}

// The Word form: text fields whose results run over several runs, a field in
// a table cell, a field without its own bookmark, check boxes; the form stays
// protected and the values land in the fields.
TEST_P(Contract, ProtectedFormFieldsFilled)
{
    const QString path =
        make(QStringLiteral("Dok33.doc"), taxForm(), {{"word/settings.xml", kFormSettings}}, kSettingsRel);
    word->HideWord();
    word->OpenDoc(path, QStringLiteral("Ola, Skjema"));
    EXPECT_EQ(word->GetActiveDocumentProtectionType(), int(wdAllowOnlyFormFields));
    // The fields are listed in document order, not by name, and include SI130603, which has no
    // bookmark around it.
    EXPECT_EQ(word->HentAlleFeltnavn(false), QStringList({"SI130609", "SI130610", "SI130601", "SI130602", "SI130603"}));
    // FinnBokmerke has to answer for form fields too, even for the one whose name is found only in
    // its form data.
    for (const char *name : {"SI130609", "SI130610", "SI130601", "SI130602", "SI130603"})
        EXPECT_TRUE(word->FinnBokmerke(QString::fromLatin1(name))) << name;

    word->SettTekstSkjema(QStringLiteral("SI130609"), QStringLiteral("Åse Ødegård"));
    word->SettTekstSkjema(QStringLiteral("SI130610"), QStringLiteral("1250000"));
    word->SettTekstSkjema(QStringLiteral("SI130603"), QStringLiteral("Bø i Telemark"));
    // Each box is turned to the opposite of its state in the template, so a call that did nothing
    // would fail for both.
    word->SettKryssSkjema(QStringLiteral("SI130601"), true);
    word->SettKryssSkjema(QStringLiteral("SI130602"), false);
    EXPECT_EQ(doc().formFields().item(QStringLiteral("SI130609")).result(), QStringLiteral("Åse Ødegård"));
    EXPECT_TRUE(doc().formFields().item(QStringLiteral("SI130601")).checkBox().value());
    EXPECT_FALSE(doc().formFields().item(QStringLiteral("SI130602")).checkBox().value());
    // A check box is no text field, and a text field no check box.
    EXPECT_THROW(word->SettTekstSkjema(QStringLiteral("SI130601"), QStringLiteral("x")), tb::word::EOleException);
    // The wrong kind of field is an error and not silently ignored; the results checked below must
    // be unchanged by the attempt.
    EXPECT_THROW(word->SettKryssSkjema(QStringLiteral("SI130609"), true), tb::word::EOleException);
    word->SaveDoc();

    Xml x = saved(path);
    // The second paragraph of the body is the one with the name; no cell has a second paragraph,
    // so the path matches nothing else. The instruction is not a w:t element and stays out of the
    // text.
    EXPECT_EQ(x.text("//w:p[2]//w:t"), "Navn: Åse Ødegård");
    // The value takes the format of the first of the three old runs, the bold one.
    EXPECT_EQ(x.count("//w:p[2]//w:r[w:t='Åse Ødegård']/w:rPr/w:b"), 1u);
    EXPECT_NE(x.text("//w:tc//w:t").find("1250000"), std::string::npos);
    // Five fields begin and end, but only the three text fields have a separate mark. The two
    // w:checked elements, one on and one off, were not in the template and show that the new
    // states were written.
    wordtest::expectCounts(x, {{"//w:fldChar[@w:fldCharType='begin']", 5u},
                               {"//w:fldChar[@w:fldCharType='separate']", 3u},
                               {"//w:fldChar[@w:fldCharType='end']", 5u},
                               {"//w:checkBox/w:checked[@w:val='1']", 1u},
                               {"//w:checkBox/w:checked[@w:val='0']", 1u}});
    Xml settings(wordtest::partOf(path, QStringLiteral("word/settings.xml")));
    // Filling must not lift the protection, neither in memory nor in the saved settings.
    EXPECT_EQ(settings.count("//w:documentProtection[@w:edit='forms']"), 1u);
}

// One number for each generation, giving cases named Word10 and Word14.
INSTANTIATE_TEST_SUITE_P(Generations, Contract, ::testing::Values(10, 14),
                         [](const auto &info) { return "Word" + std::to_string(info.param); });

} // namespace
