// Faults seen when documents go back and forth between the engine and the
// desktop editor: comment dates, characters XML forbids, marks inside a
// replaced range, simple fields.
#include "Clock.h"
#include "EngineConfig.h"
#include "Office_10_XP_WordInterfaceUnit.h"
#include "OfficeRunner.h"
#include "WordEngine.h"
#include "WordInterface.h"
#include "wordengine_testutil.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tb::word;
using wordtest::Xml;

namespace {

// Each test gets its own folder and Application. Documents are built from raw WordprocessingML,
// changed through the engine, and mostly checked in the saved package, where a faulty mark shows
// that the object model could hide.
class WordEngineRefill : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Application app;

    // The default name ends in .doc although writeDocx writes a docx package, so the tests open
    // packages under that extension.
    QString make(const std::string &body, const QString &name = QStringLiteral("Dok1.doc"))
    {
        return wordtest::writeDocx(dir.filePath(name), body);
    }
    // What the Word layer does to fill a bookmark.
    static void fillBookmark(Document &d, const QString &name, const QString &text, const QString &comment,
                             const QString &newName = {})
    {
        const QString target = newName.isEmpty() ? name : newName;
        // The range is looked up under the old name, while the bookmark and the comment below use
        // target. With newName left out the two are the same.
        Range r = d.bookmarks().item(name).range();
        r.setText(text);
        r.select();
        d.bookmarks().add(target, d.selection().range());
        // Passed on even when comment is empty; some tests below fill with QString().
        d.comments().add(d.bookmarks().item(target).range(), comment);
    }
};

// The bookmark ends its paragraph. Once filled with "Ny" the paragraph reads "Selger: Ny" and then
// the paragraph mark, so a leftover character has nowhere to hide.
const std::string kOneBookmark =
    "<w:p><w:r><w:t xml:space=\"preserve\">Selger: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"SI1101\"/>"
    "<w:r><w:t>XXXX</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>";

TEST_F(WordEngineRefill, CommentDatesAreWrittenInUtc)
{
    // 14:07 in Oslo in winter is 13:07 UTC; in summer 12:07 UTC.
    struct Case {
        // The second case also crosses a date: 00:30 on 1 July in Oslo is two hours ahead of UTC,
        // so the comment is dated 22:30 on 30 June. Converting the time alone, without the day and
        // month, would fail there.
        QDateTime local;
        const char *expected;
    } cases[] = {
        {QDateTime(QDate(2025, 3, 5), QTime(14, 7, 30), QTimeZone("Europe/Oslo")), "2025-03-05T13:07:30Z"},
        {QDateTime(QDate(2025, 7, 1), QTime(0, 30, 0), QTimeZone("Europe/Oslo")), "2025-06-30T22:30:00Z"},
    };
    for (const Case &c : cases) {
        tb::FixedClock clock(c.local);
        // The clock has to be in place before the comment is added, as the date is expected to
        // come from it.
        tb::Clock::setInstance(&clock);
        const QString path = make(kOneBookmark, QStringLiteral("dato.doc"));
        Document &d = app.documents().open(path);
        d.comments().add(d.bookmarks().item(QStringLiteral("SI1101")).range(), QStringLiteral("Merknad"));
        d.save();
        d.close(false);
        // Taken out again before clock, a local of this pass, goes out of scope; the instance was
        // set by its address.
        tb::Clock::setInstance(nullptr);
        Xml x(wordtest::partOf(path, QStringLiteral("word/comments.xml")));
        EXPECT_EQ(x.text("//w:comment/@w:date"), c.expected);
    }
}

// Bytes XML 1.0 forbids in a UTF-8 part: C0 controls other than tab, line
// feed and carriage return, U+FFFE, U+FFFF and encoded surrogates, raw or as
// character references.
bool hasForbiddenXmlBytes(const QByteArray &b)
{
    for (qsizetype i = 0; i < b.size(); ++i) {
        // A plain char may be signed. Without the cast a byte of 0x80 or more could be negative,
        // pass the test for less than 0x20 and make every Norwegian letter count as forbidden.
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
        // U+FFFE is EF BF BE in UTF-8 and U+FFFF is EF BF BF. The size is tested first so that a
        // lone EF at the end reads nothing past it.
        if (c == 0xEF && i + 2 < b.size() && static_cast<unsigned char>(b[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(b[i + 2]) == 0xBE || static_cast<unsigned char>(b[i + 2]) == 0xBF))
            return true;
        // ED opens both valid characters and surrogates, and the second byte tells them apart:
        // U+D7FF is ED 9F BF, while U+D800 would be ED A0 80.
        if (c == 0xED && i + 1 < b.size() && static_cast<unsigned char>(b[i + 1]) >= 0xA0)
            return true;
    }
    // Character references to the same code points are forbidden as well.
    static const QRegularExpression ref(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    for (auto it = ref.globalMatch(QString::fromUtf8(b)); it.hasNext();) {
        const auto m = it.next();
        // The x decides the base: "&#x1B;" and "&#27;" both give 27. A number that does not parse,
        // such as "&#1F;" without the x, gives 0 and so counts as forbidden.
        const uint cp = m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16);
        // 9, 10 and 13 are tab, line feed and carriage return, the same exceptions as for raw
        // bytes above.
        if ((cp < 0x20 && cp != 9 && cp != 10 && cp != 13) || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
            cp == 0xFFFF)
            return true;
    }
    return false;
}

// Values as they come from central data and typed notes.
const QString kHostileValues[] = {
    QStringLiteral("Nord\u0001gård"),
    QString(QChar(0x0000)) + QStringLiteral("null først"),
    QStringLiteral("side\u000Bskift og \u000Cside"),
    QStringLiteral("ikke-tegn \uFFFE og \uFFFF"),
    QStringLiteral("halv ") + QChar(0xD83D) + QStringLiteral(" surrogat ") + QChar(0xDE00),
    QStringLiteral("hel \U0001F600 emoji"),
    QStringLiteral("escape \u001B[0m og \u007F"),
};

TEST_F(WordEngineRefill, ForbiddenCharactersNeverReachThePackage)
{
    // Adds a legacy text field named SF1 to the bookmark paragraph, so one document offers several
    // ways in for a value.
    const std::string body =
        kOneBookmark +
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"SF1\"/><w:enabled/><w:textInput/>"
        "</w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>     </w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    // Gives each value its own file, v0.doc, v1.doc and so on, so no value meets what an earlier
    // one left.
    int n = 0;
    for (const QString &value : kHostileValues) {
        const QString path = make(body, QStringLiteral("v%1.doc").arg(n++));
        Document &d = app.documents().open(path);
        // The value goes in as text and as comment, because the two end up in different parts of
        // the package; both are searched below.
        fillBookmark(d, QStringLiteral("SI1101"), value, value);
        d.formFields().item(QStringLiteral("SF1")).setResult(value);
        // Comes last, since text typed at the start moves everything behind it: the bookmark and
        // the field must keep their places for the refill below.
        d.range(0, 0).setText(value); // typed at the start of the story
        d.save();
        d.close(false);
        for (const char *part : {"word/document.xml", "word/comments.xml"}) {
            const QByteArray bytes = wordtest::partOf(path, QLatin1String(part));
            EXPECT_FALSE(hasForbiddenXmlBytes(bytes)) << part << " for " << value.toStdString();
        }
        // The bookmark still covers what was written, so a re-fill works.
        Document &again = app.documents().open(path);
        // Some values lose characters on their way in, so the bookmark's length may differ from
        // that of the value. If it did not match the text really written, a piece of the old value
        // would remain after "Ny".
        fillBookmark(again, QStringLiteral("SI1101"), QStringLiteral("Ny"), QString());
        // Looks for the line anywhere in the text, as the value typed at the start stands in front
        // of "Selger: ".
        EXPECT_TRUE(again.content().text().contains(QStringLiteral("Selger: Ny\r"))) << value.toStdString();
        again.close(false);
    }
}

TEST_F(WordEngineRefill, MarksWhollyInsideAReplacedRangeGo)
{
    // Ytre holds Indre and a comment; Kant is collapsed on Ytre's edge.
    const std::string body =
        "<w:p><w:r><w:t xml:space=\"preserve\">Før </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"Kant\"/>"
        "<w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" w:name=\"Ytre\"/><w:r><w:t>aa</w:t></w:r>"
        "<w:bookmarkStart w:id=\"3\" w:name=\"Indre\"/><w:commentRangeStart w:id=\"7\"/><w:r><w:t>bb</w:t></w:r>"
        "<w:commentRangeEnd w:id=\"7\"/><w:r><w:commentReference w:id=\"7\"/></w:r><w:bookmarkEnd w:id=\"3\"/>"
        "<w:r><w:t>cc</w:t></w:r><w:bookmarkEnd w:id=\"2\"/><w:r><w:t xml:space=\"preserve\"> etter</w:t></w:r>"
        "<w:bookmarkStart w:id=\"4\" w:name=\"Utenfor\"/><w:r><w:t>dd</w:t></w:r><w:bookmarkEnd w:id=\"4\"/></w:p>";
    // The comment carries id 7, the number that the range marks and the reference in the body
    // point to.
    const std::string comments = std::string("<w:comments ") + wordtest::kW +
                                 "><w:comment w:id=\"7\" w:author=\"x\"><w:p><w:r><w:t>inne</w:t></w:r></w:p>"
                                 "</w:comment></w:comments>";
    const QString path = dir.filePath(QStringLiteral("nested.doc"));
    // Calls makeDocx itself because the fixture's make takes a body only, while this document also
    // needs a comments part and the relationship that leads to it.
    wordtest::writeFile(path,
                        wordtest::makeDocx(body, {{"word/comments.xml", comments}},
                                           "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                                           "officeDocument/2006/relationships/comments\" Target=\"comments.xml\"/>"));
    Document &d = app.documents().open(path);
    // Makes sure the comment was read at all; without this the later count of one would not show
    // that it had been removed.
    ASSERT_EQ(d.comments().count(), 1);
    // The bookmark's range runs over "aa", "bb" and "cc", so Indre and the comment lie wholly
    // inside what is replaced.
    fillBookmark(d, QStringLiteral("Ytre"), QStringLiteral("Ny verdi"), QStringLiteral("Ytre"));
    EXPECT_FALSE(d.bookmarks().exists(QStringLiteral("Indre")));
    EXPECT_TRUE(d.bookmarks().exists(QStringLiteral("Ytre")));
    EXPECT_TRUE(d.bookmarks().exists(QStringLiteral("Kant"))) << "a collapsed mark on the edge stays";
    EXPECT_TRUE(d.bookmarks().exists(QStringLiteral("Utenfor")));
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("Ytre")).range().text(), QStringLiteral("Ny verdi"));
    // The new text has 8 characters against the 6 letters it replaces, so a bookmark further on
    // keeps its "dd" only if its position moves along.
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("Utenfor")).range().text(), QStringLiteral("dd"));
    ASSERT_EQ(d.comments().count(), 1) << "the inner comment went, the new one is there";
    // The count is one both before and after the fill; only the text tells the new comment from
    // the inner one.
    EXPECT_EQ(d.comments().item(1).text(), QStringLiteral("Ytre"));

    // The same bookmark filled twice keeps one comment.
    fillBookmark(d, QStringLiteral("Ytre"), QStringLiteral("Tredje"), QStringLiteral("Ytre"));
    // The comment from the first fill lies inside the range replaced by the second, so it goes
    // just as the inner one did, and the new one takes its place.
    EXPECT_EQ(d.comments().count(), 1);
    d.save();
    Xml x(wordtest::partOf(path, QStringLiteral("word/document.xml")));
    // One start and one reference match the one comment left. A mark without its comment would
    // stay hidden in the object model but be counted here.
    EXPECT_EQ(x.count("//w:commentRangeStart"), 1u);
    EXPECT_EQ(x.count("//w:commentReference"), 1u);
    EXPECT_EQ(x.count("//w:bookmarkStart[@w:name='Indre']"), 0u);
    // The three ends belong to Kant, Ytre and Utenfor. The end of Indre carries no name, so if it
    // were left behind only this count would reveal it.
    EXPECT_EQ(x.count("//w:bookmarkEnd"), 3u);
}

TEST_F(WordEngineRefill, TextOverASimpleFieldReplacesTheField)
{
    // The bookmark encloses the whole DATE field, and the PAGE field follows outside it in the
    // same paragraph, so removing too much shows as well as removing too little.
    const std::string body =
        "<w:p><w:r><w:t xml:space=\"preserve\">Dato: </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"Dato\"/>"
        "<w:fldSimple w:instr=\" DATE \\@ &quot;dd.MM.yyyy&quot; \"><w:r><w:t>01.01.2020</w:t></w:r></w:fldSimple>"
        "<w:bookmarkEnd w:id=\"1\"/><w:r><w:t xml:space=\"preserve\"> og </w:t></w:r>"
        "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>";
    const QString path = make(body, QStringLiteral("felt.doc"));
    Document &d = app.documents().open(path);
    // The text has to go in place of the field element. Inside it, the text would be a field
    // result and be overwritten when the field is updated.
    fillBookmark(d, QStringLiteral("Dato"), QStringLiteral("5. mars 2025"), QString());
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("Dato")).range().text(), QStringLiteral("5. mars 2025"));
    d.save();
    Xml x(wordtest::partOf(path, QStringLiteral("word/document.xml")));
    EXPECT_EQ(x.count("//w:fldSimple[contains(@w:instr,'DATE')]"), 0u) << "the field would show its own value";
    EXPECT_EQ(x.count("//w:fldSimple[contains(@w:instr,'PAGE')]"), 1u) << "a field outside the range stays";
    // The path takes only runs that stand directly in the paragraph, so the "1" within the PAGE
    // field is not part of the string, and a date still wrapped in a field would be missing from
    // it.
    EXPECT_EQ(x.text("//w:p/w:r/w:t"), "Dato: 5. mars 2025 og ");
}

// One document with every shape a bookmark takes in the templates.
const std::string kShapes =
    // in one run, inside a paragraph
    "<w:p><w:r><w:t xml:space=\"preserve\">Selger: </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"EnRun\"/>"
    "<w:r><w:t>XXXX</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:r><w:t xml:space=\"preserve\"> slutt</w:t></w:r></w:p>"
    // across runs of different formatting
    "<w:p><w:r><w:t xml:space=\"preserve\">Kjøper: </w:t></w:r><w:bookmarkStart w:id=\"2\" w:name=\"FlereRuns\"/>"
    "<w:r><w:rPr><w:b/></w:rPr><w:t>AA</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>BB</w:t></w:r>"
    "<w:bookmarkEnd w:id=\"2\"/><w:r><w:t xml:space=\"preserve\"> slutt</w:t></w:r></w:p>"
    // collapsed
    "<w:p><w:r><w:t xml:space=\"preserve\">Gård: </w:t></w:r><w:bookmarkStart w:id=\"3\" w:name=\"Tomt\"/>"
    "<w:bookmarkEnd w:id=\"3\"/><w:r><w:t xml:space=\"preserve\"> slutt</w:t></w:r></w:p>"
    // in a table cell
    "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/>"
    "<w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr>"
    "<w:p><w:r><w:t>Pris</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr>"
    "<w:p><w:bookmarkStart w:id=\"4\" w:name=\"Celle\"/><w:r><w:t>0</w:t></w:r><w:bookmarkEnd w:id=\"4\"/></w:p>"
    "</w:tc></w:tr></w:tbl>"
    // at the end of a paragraph
    "<w:p><w:r><w:t xml:space=\"preserve\">Adresse: </w:t></w:r><w:bookmarkStart w:id=\"5\" w:name=\"Slutt\"/>"
    "<w:r><w:t>YYYY</w:t></w:r><w:bookmarkEnd w:id=\"5\"/></w:p>";

// Must match the bookmark names in kShapes: these names drive both the filling and the checks, so
// a shape added there is not tested until it is listed here.
const char *const kShapeNames[] = {"EnRun", "FlereRuns", "Tomt", "Celle", "Slutt"};

// The workflow of a case: the program fills, the adviser saves in LibreOffice,
// the program fills again over what LibreOffice wrote, LibreOffice saves again.
// Filled by the engine itself and through the Word layer's older generation
// (the Word 2002-2007 class), which fills by the same engine calls in its own order.
enum class Filler { Engine, OlderWordLayer };

// Takes the document helpers from WordEngineRefill and adds the parameter through
// WithParamInterface, as TestWithParam would bring in a second Test base.
class RefillCycle : public WordEngineRefill, public ::testing::WithParamInterface<Filler> {
protected:
    // Runs after each case with either filler, so that engine settings do not carry over into the
    // next one.
    void TearDown() override { tb::word::EngineConfig::reset(); }

    void fillAll(const QString &path, bool removeComments, const QString &value)
    {
        // Works on the engine's own objects and returns early; the rest of the function does the
        // same job through the Word layer.
        if (GetParam() == Filler::Engine) {
            Document &d = app.documents().open(path);
            if (removeComments)
                d.deleteAllComments();
            for (const char *name : kShapeNames)
                fillBookmark(d, QLatin1String(name), value, QStringLiteral("Fra sentrale data"));
            d.save();
            d.close(false);
            return;
        }
        MyWordInterface word(12);
        // Shows that version 12 really selects the older class, or the case would pass without
        // testing it. ASSERT_NE leaves only this function when it fails, and works here because
        // fillAll returns void.
        ASSERT_NE(dynamic_cast<Office_10_XP_WordInterface *>(word.GetCurrentWordInterface().get()), nullptr);
        word.OpenDoc(path, QStringLiteral("Avtale"));
        if (removeComments)
            word.FjernAlleKommentarer();
        for (const char *name : kShapeNames)
            word.SettTekstDokument(QLatin1String(name), value, QStringLiteral("Fra sentrale data"), QString());
        // Saved before the close, which is passed false, in the same order as the engine branch.
        word.SaveDoc();
        word.CloseDocument(false);
    }
};

TEST_P(RefillCycle, FillLibreOfficeSaveFillLibreOfficeSaveKeepsEveryBookmarkWhole)
{
    if (!OfficeRunner::officeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    for (const bool removeComments : {true, false}) {
        // The flag goes into the file name, so the two passes work on separate files.
        const QString path = make(kShapes, QStringLiteral("syklus%1.docx").arg(removeComments));
        // Overwrites the document with LibreOffice's version of it; the conversion has read the
        // file before writeFile starts on it.
        auto librePass = [&] {
            wordtest::writeFile(
                path, OfficeRunner::convert(path, QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("docx")));
        };
        fillAll(path, removeComments, QStringLiteral("Verdi første Å"));
        librePass();
        // From here the bookmarks are the ones LibreOffice wrote, possibly with runs and marks
        // arranged differently from kShapes.
        fillAll(path, removeComments, QStringLiteral("Verdi andre Å"));
        librePass();

        Document &d = app.documents().open(path);
        for (const char *name : kShapeNames) {
            // Stops at a lost bookmark before item is asked for it, and the message names the
            // shape.
            ASSERT_TRUE(d.bookmarks().exists(QLatin1String(name))) << name;
            EXPECT_EQ(d.bookmarks().item(QLatin1String(name)).range().text(), QStringLiteral("Verdi andre Å")) << name;
        }
        const QString text = d.content().text();
        // The first three lines have text after the bookmark and the last ends its paragraph, so
        // each shows a character left behind at the value's end. The table cell has no label of
        // its own and is covered by the bookmark check above.
        for (const char *line : {"Selger: Verdi andre Å slutt", "Kjøper: Verdi andre Å slutt",
                                 "Gård: Verdi andre Å slutt", "Adresse: Verdi andre Å\r"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
        // Searches the whole text for the word only the first value holds, which also catches
        // remains outside the bookmarks.
        EXPECT_FALSE(text.contains(QStringLiteral("første"))) << text.toStdString();
        d.close(false);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, RefillCycle, ::testing::Values(Filler::Engine, Filler::OlderWordLayer),
                         [](const auto &info) {
                             // The name becomes part of the test's name, so it is kept to letters
                             // and digits.
                             return info.param == Filler::Engine ? std::string("Engine")
                                                                 : std::string("Word2002to2007");
                         });

} // namespace
