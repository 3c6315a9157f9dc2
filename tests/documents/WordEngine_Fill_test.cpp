/*
 * Builds small Word packages in a temporary folder, opens them through the engine, fills or edits
 * them, and checks the result both in the live objects and in the XML written to disk. Most checks
 * follow that path: make writes the file, open gives a Document, a change is made by range,
 * bookmark or form field, and savedDocument reads the saved body back for XPath counts. Positions
 * are character offsets from 0, where a paragraph mark takes one place. Loops that reuse one file
 * name close the document before the next round, because a second open of an open file is
 * read-only. Engine settings and the clock are shared by the whole process, so tests that change
 * them put them back.
 */
#include "Clock.h"
#include "DocumentCore.h"
#include "EngineConfig.h"
#include "StoryModel.h"
#include "WordEngine.h"
#include "wordengine_testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

using namespace tb::word;
using wordtest::Xml;

namespace {

// The folder is declared before the application on purpose: members are destroyed in reverse
// order, so the application and what it still has open go first and the folder is removed last. A
// test gets a fresh pair of both.
class WordEngineFill : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Application app;

    // Writes a package with the given body and returns its path. Without a name it is Dok1.doc
    // each time, so a later call replaces the earlier file; a test that needs two files side by
    // side must pass a name.
    QString make(const std::string &body, std::map<std::string, std::string> parts = {}, const std::string &rels = "",
                 const QString &name = QStringLiteral("Dok1.doc"))
    {
        return wordtest::writeDocx(dir.filePath(name), body, std::move(parts), rels);
    }
    // What the Word layer does to fill a bookmark.
    static void fillBookmark(Document &d, const QString &name, const QString &text, const QString &comment = {})
    {
        // The range is used twice after this: setText puts the new text into it, and it then
        // covers that text, which is what gets selected. Looking the bookmark up again after
        // setText would instead depend on how the edit left the mark.
        Range r = d.bookmarks().item(name).range();
        r.setText(text);
        r.select();
        // Adding a name that is already in use moves the bookmark and does not make a second one;
        // the first test counts a single w:bookmarkStart after this call.
        d.bookmarks().add(name, d.selection().range());
        // The bookmark is looked up afresh here, so the comment goes round the place it has just
        // been given. With no comment argument an empty comment is still added.
        d.comments().add(d.bookmarks().item(name).range(), comment);
    }
    Xml savedDocument(Document &d)
    {
        // The XML is read from the file and not from memory, so the save has to come first. A
        // refused save throws here and ends the test.
        d.save();
        return wordtest::documentOf(d.fullName());
    }
    // Turns an expected engine error into a number that can be compared. No error gives 0, so a
    // comparison with an error code also fails when the call unexpectedly succeeds. Other
    // exception types are not caught and fail the test on their own.
    static uint32_t codeOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EOleException &e) {
            return e.errorCode();
        }
        return 0;
    }
};

// Runs the same fill over four layouts: the old text in one run, in two runs with different
// formatting, inside a longer run, and in a table cell. The new text must take the formatting of
// the first replaced run, and the bookmark must cover that text both before and after a reopen.
TEST_F(WordEngineFill, BookmarkReplacementKeepsFirstRunFormattingAndCoversNewText)
{
    struct Case {
        const char *what;
        std::string body;
    } cases[] = {
        {"one run",
         "<w:p><w:r><w:t xml:space=\"preserve\">Navn: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"SI1101\"/>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>XXXX</w:t></w:r><w:bookmarkEnd w:id=\"0\"/><w:r><w:t>.</w:t></w:r></w:p>"},
        {"across runs",
         "<w:p><w:r><w:t xml:space=\"preserve\">Navn: </w:t></w:r><w:bookmarkStart w:id=\"3\" w:name=\"SI1101\"/>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>XX</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>YY</w:t></w:r>"
         "<w:bookmarkEnd w:id=\"3\"/><w:r><w:t>.</w:t></w:r></w:p>"},
        {"inside a run", "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Navn: XXXX.</w:t></w:r></w:p>"},
        {"table cell", "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t "
                       "xml:space=\"preserve\">Navn: </w:t></w:r>"
                       "<w:bookmarkStart w:id=\"1\" w:name=\"si1101\"/><w:r><w:rPr><w:b/></w:rPr><w:t>XXXX</w:t></w:r>"
                       "<w:bookmarkEnd w:id=\"1\"/><w:r><w:t>.</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Document &d = app.documents().open(make(c.body));
        // This paragraph has no bookmark of its own. "Navn: " takes positions 0 to 6 and "XXXX" 6
        // to 10, so the bookmark starts and ends in the middle of a run, and the full stop at 10
        // stays outside it.
        if (std::string(c.what) == "inside a run") // a bookmark over the middle of one run
            d.bookmarks().add(QStringLiteral("SI1101"), d.range(6, 10));
        // The name is spelled Si1101 here, while the documents have SI1101 or si1101: lookup must
        // ignore letter case.
        fillBookmark(d, QStringLiteral("Si1101"), QStringLiteral("Åse Ødegård"),
                     QStringLiteral("Denne informasjonen hentes fra sentrale data i Tunbytte"));
        EXPECT_EQ(d.bookmarks().item(QStringLiteral("SI1101")).range().text(), QStringLiteral("Åse Ødegård"));
        EXPECT_TRUE(d.content().text().contains(QStringLiteral("Navn: Åse Ødegård.")));
        Xml x = savedDocument(d);
        // Bold comes from the first run and italic from the second, so in the two-run case one w:b
        // and no w:i show that the first run decides. No X or Y may be left, and the bookmark and
        // the comment must appear once each.
        wordtest::expectCounts(x, {{"//w:r[w:t='Åse Ødegård']/w:rPr/w:b", 1u},
                                   {"//w:r[w:t='Åse Ødegård']/w:rPr/w:i", 0u},
                                   {"//w:t[contains(.,'X') or contains(.,'Y')]", 0u},
                                   {"//w:bookmarkStart", 1u},
                                   {"//w:commentRangeStart", 1u},
                                   {"//w:r/w:commentReference", 1u}});
        // The changes are already on disk, so they need no second save. Closing frees the path for
        // the reopen below and for the next round.
        d.close(false);
        // Read back from disk: the bookmark spans exactly the new text.
        Document &again = app.documents().open(dir.filePath(QStringLiteral("Dok1.doc")));
        EXPECT_EQ(again.bookmarks().item(QStringLiteral("SI1101")).range().text(), QStringLiteral("Åse Ødegård"));
        again.close(false);
    }
}

TEST_F(WordEngineFill, TextOverARunIsWrittenAsOneNewPlainRun)
{
    // Text set over "XX" (positions 2-4) comes out as a run with the first
    // replaced run's properties and one w:t, whatever the old run held.
    const std::string plain = "<w:r><w:t xml:space=\"preserve\">ny</w:t></w:r>";
    // The expected run for cases where the replaced run has bold in its properties. The fresh w:t
    // has xml:space="preserve" whether or not the old one had it.
    const std::string bold = "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">ny</w:t></w:r>";
    // The odder cases show what happens to the rest of a run. A tab after the text moves to a run
    // of its own with the same properties, properties placed after the text still count, and an
    // empty w:t before the text stays behind in its own run, written as <w:t/>.
    struct Case {
        const char *what;
        std::string runs, expected; // after the run "ab"
    } cases[] = {
        {"text alone", "<w:r><w:t>XX</w:t></w:r>", plain},
        {"with properties", "<w:r><w:rPr><w:b/></w:rPr><w:t>XX</w:t></w:r>", bold},
        {"space kept", "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">XX</w:t></w:r>", bold},
        {"run attributes", "<w:r w:rsidR=\"00A1\"><w:rPr><w:b/></w:rPr><w:t>XX</w:t></w:r>", bold},
        {"text attributes", "<w:r><w:t xml:space=\"default\">XX</w:t></w:r>", plain},
        {"character data", "<w:r><w:t><![CDATA[XX]]></w:t></w:r>", plain},
        {"comment in the text", "<w:r><w:t>XX<!-- k --></w:t></w:r>", plain},
        {"field code", "<w:r><w:instrText>XX</w:instrText></w:r>", plain},
        {"more in the run", "<w:r><w:rPr><w:b/></w:rPr><w:t>XX</w:t><w:tab/></w:r>",
         bold + "<w:r><w:rPr><w:b/></w:rPr><w:tab/></w:r>"},
        {"properties after the text", "<w:r><w:t>XX</w:t><w:rPr><w:b/></w:rPr></w:r>", bold},
        {"two texts", "<w:r><w:t>X</w:t><w:t>X</w:t></w:r>", plain},
        {"empty text before", "<w:r><w:t></w:t><w:t>XX</w:t></w:r>",
         "<w:r><w:t/></w:r>" + plain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = "<w:p><w:r><w:t>ab</w:t></w:r>";
        Document &d = app.documents().open(make(before + c.runs + "<w:r><w:t>cd</w:t></w:r></w:p>"));
        // "ab" fills positions 0 to 2, so 2 to 4 is exactly the old XX. In the case with a tab,
        // the tab is at 4, just outside the range, and must survive.
        d.range(2, 4).setText(QStringLiteral("ny"));
        d.save();
        const QByteArray xml = wordtest::partOf(d.fullName(), QStringLiteral("word/document.xml"));
        // The body is compared as raw bytes because an XPath count would not show a leftover
        // attribute or an extra empty element. The 8 is the length of "<w:body>", and the body's
        // closing w:sectPr ends the slice.
        const qsizetype from = xml.indexOf("<w:body>") + 8, to = xml.indexOf("<w:sectPr");
        EXPECT_EQ(xml.mid(from, to - from).toStdString(), before + c.expected + "<w:r><w:t>cd</w:t></w:r></w:p>");
        d.close(false);
    }
}

TEST_F(WordEngineFill, TextSetOverARangeTakesTheMarksInsideIt)
{
    // "abcdefgh" with one bookmark or comment from `from` to `to`; text is
    // set over 2-6. A bookmark over exactly the range stays, a comment goes.
    struct Case {
        bool comment;
        int from, to;
        // A mark goes when it lies inside 2-6, as 3-5, 2-4 and 4-6 do. It stays when it reaches
        // outside, as 1-6 and 2-7 do, or when it is empty and sits on an edge, at 2 or at 6; an
        // empty one at 4 goes. The single difference between the kinds is 2-6 itself.
        bool stays;
    } cases[] = {
        {false, 2, 6, true},  {false, 3, 5, false}, {false, 2, 2, true},  {false, 6, 6, true},
        {false, 4, 4, false}, {false, 2, 4, false}, {false, 4, 6, false}, {false, 1, 6, true},
        {false, 2, 7, true},  {true, 2, 6, false},  {true, 2, 2, true},   {true, 6, 6, true},
        {true, 3, 5, false},  {true, 4, 4, false},  {true, 1, 6, true},   {true, 2, 7, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.comment ? "comment " : "bookmark ") + std::to_string(c.from) + "-" +
                     std::to_string(c.to));
        const std::string start = c.comment ? "<w:commentRangeStart w:id=\"5\"/>"
                                            : "<w:bookmarkStart w:id=\"5\" w:name=\"M\"/>";
        const std::string end = c.comment ? "<w:commentRangeEnd w:id=\"5\"/>" : "<w:bookmarkEnd w:id=\"5\"/>";
        std::string p = "<w:p>";
        // Runs to 8 inclusive so that a mark could also stand after the last letter. The start is
        // tried before the end, which puts them in the right order when both fall at one place.
        // With one run per letter the marks stand between runs, never inside one.
        for (int i = 0; i <= 8; ++i) {
            if (i == c.from)
                p += start;
            if (i == c.to)
                p += end;
            if (i < 8)
                p += std::string("<w:r><w:t>") + char('a' + i) + "</w:t></w:r>";
        }
        Document &d = app.documents().open(make(p + "</w:p>"));
        d.range(2, 6).setText(QStringLiteral("ny"));
        // "cdef" gives way to "ny", and \r is the paragraph mark that ends the text.
        EXPECT_EQ(d.content().text(), QStringLiteral("abnygh\r"));
        const Xml x = savedDocument(d);
        // Start and end are counted separately, because a mark that loses one half would leave a
        // document with an unpaired element.
        EXPECT_EQ(x.count(c.comment ? "//w:commentRangeStart" : "//w:bookmarkStart"), c.stays ? 1u : 0u);
        EXPECT_EQ(x.count(c.comment ? "//w:commentRangeEnd" : "//w:bookmarkEnd"), c.stays ? 1u : 0u);
        d.close(false);
    }
}

// A bookmark with nothing in it has no run to replace, so the text must be put between its start
// and its end. The same text also checks how line ends and tabs are turned into Word elements.
TEST_F(WordEngineFill, CollapsedBookmarkGetsTextAndLineBreaksAndTabs)
{
    Document &d =
        app.documents().open(make("<w:p><w:r><w:t>Før</w:t></w:r><w:bookmarkStart w:id=\"7\" "
                                  "w:name=\"Adr\"/><w:bookmarkEnd w:id=\"7\"/><w:r><w:t>Etter</w:t></w:r></w:p>"));
    EXPECT_TRUE(d.bookmarks().item(QStringLiteral("adr")).empty());
    // "\r\n" counts as one line break and the lone "\r" as another, which gives the two w:br
    // below. In the text read back, a break is the character 0x0B and a tab stays a tab.
    fillBookmark(d, QStringLiteral("ADR"), QStringLiteral("Gate 1\r\nPostnr\tSted\rNorge"));
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("Adr")).range().text(),
              QStringLiteral("Gate 1") + QChar(0x0B) + "Postnr\tSted" + QChar(0x0B) + "Norge");
    Xml x = savedDocument(d);
    EXPECT_EQ(x.count("//w:br"), 2u);
    EXPECT_EQ(x.count("//w:r/w:tab"), 1u);
    // Breaks and tabs are elements of their own, so the joined w:t texts run together without
    // them. "Før" and "Etter" show that the neighbours were not touched.
    EXPECT_EQ(x.text("//w:t"), "FørGate 1PostnrStedNorgeEtter");
    // The bookmark's end lies after the new text, its start before it.
    EXPECT_EQ(x.count("//w:bookmarkStart/following-sibling::w:r[1][w:t='Gate 1']"), 1u);
}

// Filling with nothing must not lose the bookmark: fillBookmark adds the name again over an empty
// range, so a later fill can still find it.
TEST_F(WordEngineFill, EmptyTextLeavesACollapsedBookmarkThatCanBeFilledAgain)
{
    Document &d =
        app.documents().open(make("<w:p><w:bookmarkStart w:id=\"1\" "
                                  "w:name=\"B\"/><w:r><w:t>gammel</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"));
    fillBookmark(d, QStringLiteral("B"), QString());
    EXPECT_TRUE(d.bookmarks().item(QStringLiteral("B")).empty());
    fillBookmark(d, QStringLiteral("B"), QStringLiteral("ny"));
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("B")).range().text(), QStringLiteral("ny"));
    // Two fills leave the second text and nothing else, so neither "gammel" nor a stray character
    // remains before the paragraph mark.
    EXPECT_EQ(d.content().text(), QStringLiteral("ny\r"));
}

// Text given to a collapsed bookmark never runs into a bookmark that starts
// at the same place, whichever is filled first.
TEST_F(WordEngineFill, CollapsedBookmarkBesideAnotherKeepsEachTextInItsOwn)
{
    const struct {
        const char *what;
        std::string body;
    } cases[] = {
        {"before a bookmark with text",
         "<w:p><w:r><w:t>A </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"X\"/><w:bookmarkEnd w:id=\"1\"/>"
         "<w:bookmarkStart w:id=\"2\" w:name=\"Y\"/><w:r><w:t>Nordmann</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p>"},
        {"two at one place",
         "<w:p><w:r><w:t>A </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"X\"/><w:bookmarkEnd w:id=\"1\"/>"
         "<w:bookmarkStart w:id=\"2\" w:name=\"Y\"/><w:bookmarkEnd w:id=\"2\"/></w:p>"},
    };
    for (const auto &c : cases) {
        // Both orders are needed. Filling the bookmark in front inserts right where the next one
        // starts, and filling the one behind inserts right where the one in front ends; either
        // insert could end up in the wrong bookmark.
        for (const bool xFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (xFirst ? ", X first" : ", Y first"));
            Document &d = app.documents().open(make(c.body));
            const char *xy[] = {"X", "Y"};
            const char *yx[] = {"Y", "X"};
            // Both arrays have two elements and hence the same type, so the conditional gives an
            // array that the loop can walk. With different lengths they would decay to pointers
            // and this would not compile.
            for (const char *name : xFirst ? xy : yx)
                fillBookmark(d, QString::fromLatin1(name),
                             name[0] == 'X' ? QStringLiteral("Ola ") : QStringLiteral("Åsen"));
            // Both are read after both fills, so a first bookmark that grew when the second was
            // filled is caught as well.
            EXPECT_EQ(d.bookmarks().item(QStringLiteral("X")).range().text(), QStringLiteral("Ola "));
            EXPECT_EQ(d.bookmarks().item(QStringLiteral("Y")).range().text(), QStringLiteral("Åsen"));
            EXPECT_TRUE(d.content().text().contains(QStringLiteral("Ola ")));
            EXPECT_TRUE(d.content().text().contains(QStringLiteral("Åsen")));
            d.close(false);
        }
    }
}

// Covers how bookmarks are numbered, found and refused. Indexes start at 1 and follow the current
// sort order, so an index is no lasting handle to a bookmark, while a name is.
TEST_F(WordEngineFill, BookmarkCollectionOrderAndLookup)
{
    Document &d = app.documents().open(
        make("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"B\"/><w:r><w:t>bb</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>"
             "<w:r><w:t>mellom</w:t></w:r><w:bookmarkStart w:id=\"2\" "
             "w:name=\"A\"/><w:r><w:t>aa</w:t></w:r><w:bookmarkEnd w:id=\"2\"/>"
             "<w:bookmarkStart w:id=\"3\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"3\"/></w:p>"));
    Bookmarks bm = d.bookmarks();
    // The paragraph has three bookmarks, but _GoBack is hidden and not counted. It can still be
    // asked for by name, as the exists call further down shows.
    ASSERT_EQ(bm.count(), 2);
    // The default order is by name: A is first although B comes before it in the text.
    EXPECT_EQ(bm.item(1).name(), QStringLiteral("A"));
    EXPECT_EQ(bm.item(2).name(), QStringLiteral("B"));
    // "bb" takes two places and "mellom" six, so A starts at 8.
    EXPECT_EQ(bm.item(1).start(), 8);
    bm.setDefaultSorting(wdSortByLocation);
    EXPECT_EQ(bm.item(1).name(), QStringLiteral("B"));
    EXPECT_TRUE(bm.exists(QStringLiteral("_goback")));
    EXPECT_FALSE(bm.exists(QStringLiteral("C")));
    EXPECT_EQ(codeOf([&] { bm.item(QStringLiteral("C")); }), err::MemberMissing);
    // Index 3 is one past the visible count, so the hidden bookmark cannot be reached by number
    // either.
    EXPECT_EQ(codeOf([&] { bm.item(3); }), err::MemberMissing);
    // A name that begins with a digit is refused, even though the range itself is valid.
    EXPECT_EQ(codeOf([&] { bm.add(QStringLiteral("1abc"), d.range(0, 1)); }), err::BadBookmarkName);
    // Rename as the Word layer does it: select, delete, add over the selection.
    bm.item(QStringLiteral("B")).range().select();
    // The range is taken before the bookmark is removed and must outlive it, since it is all that
    // still tells where the new name belongs.
    Range r = d.selection().range();
    // Removes the mark and leaves the text, which is why the new bookmark below still reads "bb".
    bm.item(QStringLiteral("B")).remove();
    bm.add(QStringLiteral("C"), r);
    EXPECT_EQ(bm.item(QStringLiteral("C")).range().text(), QStringLiteral("bb"));
    EXPECT_FALSE(bm.exists(QStringLiteral("B")));
}

// One paragraph with a text form field. %RESULT% stands between the "separate" and "end" field
// characters, where a field keeps its shown result. The name SI1101 is in two places, on the
// bookmark round the field and in the field's own data, and later tests change one without the
// other.
const char *kFormText =
    "<w:p><w:r><w:t xml:space=\"preserve\">Navn: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"SI1101\"/>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"SI1101\"/><w:enabled/><w:calcOnExit "
    "w:val=\"0\"/><w:textInput/></w:ffData></w:fldChar></w:r>"
    "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r><w:r><w:fldChar "
    "w:fldCharType=\"separate\"/></w:r>"
    "%RESULT%<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>";

std::string formText(const std::string &result)
{
    std::string s = kFormText;
    // The 8 is the length of "%RESULT%". An empty result is allowed and leaves the two field
    // characters next to each other.
    s.replace(s.find("%RESULT%"), 8, result);
    return s;
}

// Setting a result must replace whatever stood there: one run, several runs with a tab among them,
// nothing at all, or text that goes on into the next paragraph.
TEST_F(WordEngineFill, TextFormFieldResultWithOneAndSeveralRuns)
{
    const std::string results[] = {
        "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>     </w:t></w:r>",
        "<w:r><w:rPr><w:u "
        "w:val=\"single\"/></w:rPr><w:t>gam</w:t></w:r><w:r><w:t>mel</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>x</w:t></"
        "w:r>",
        "",
        // the end in the next paragraph
        "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>to</w:t></w:r></w:p><w:p><w:r><w:t>avsnitt</w:t></w:r>",
    };
    for (const std::string &result : results) {
        SCOPED_TRACE(result);
        Document &d = app.documents().open(make(formText(result)));
        ASSERT_EQ(d.formFields().count(), 1);
        // The field is found under a lower-case spelling of its name.
        FormField f = d.formFields().item(QStringLiteral("si1101"));
        EXPECT_EQ(f.type(), wdFieldFormTextInput);
        EXPECT_TRUE(d.bookmarks().exists(QStringLiteral("SI1101")));
        f.setResult(QStringLiteral("Kari Nordmann æøå"));
        EXPECT_EQ(f.result(), QStringLiteral("Kari Nordmann æøå"));
        Xml x = savedDocument(d);
        // Looks for one text run with the separator before it and the end mark after it, as
        // siblings. Siblings share a paragraph, so for the result that spanned two paragraphs this
        // also proves that the end mark was brought back into the first.
        EXPECT_EQ(x.count("//w:r[w:fldChar/@w:fldCharType='separate']/"
                          "following-sibling::w:r[w:t][following-sibling::w:r/w:fldChar/@w:fldCharType='end']"),
                  1u);
        // The joined text of the document leaves no room for remains of the old result.
        EXPECT_EQ(x.text("//w:t"), "Navn: Kari Nordmann æøå");
        if (!result.empty()) {
            // The new run takes its underline from the first old one. With an empty result there
            // was no run to take it from, so that case is left out.
            EXPECT_EQ(x.count("//w:r[w:t='Kari Nordmann æøå']/w:rPr/w:u"), 1u);
        }
        EXPECT_EQ(x.count("//w:tab"), 0u);
        d.close(false);
    }
}

TEST_F(WordEngineFill, FormFieldFoundByEnclosingBookmarkAndRenamed)
{
    std::string body = formText("<w:r><w:t>a</w:t></w:r>");
    // Changes the name in the field data and leaves the bookmark as SI1101. The search text
    // includes the element name, so it cannot match the bookmark, and 24 is its length.
    body.replace(body.find("<w:name w:val=\"SI1101\"/>"), 24, "<w:name w:val=\"Tekst1\"/>");
    Document &d = app.documents().open(make(body));
    // No field has this name any more, so the lookup must go by the bookmark that encloses the
    // field. The name returned is still the field's own.
    EXPECT_EQ(d.formFields().item(QStringLiteral("SI1101")).name(), QStringLiteral("Tekst1"));
    d.formFields().item(QStringLiteral("Tekst1")).setName(QStringLiteral("Fornavn"));
    EXPECT_EQ(d.formFields().item(1).name(), QStringLiteral("Fornavn"));
    // Renaming a field also gives it a bookmark with the new name, so code that looks for
    // bookmarks finds it too.
    EXPECT_TRUE(d.bookmarks().exists(QStringLiteral("Fornavn")));
}

// Reads and then flips a check box in the four ways its state can be stored.
TEST_F(WordEngineFill, CheckBoxWithAndWithoutChecked)
{
    auto box = [](const std::string &inner) {
        return "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name "
               "w:val=\"K1\"/><w:enabled/><w:checkBox><w:sizeAuto/>" +
               inner +
               "</w:checkBox></w:ffData></w:fldChar></w:r><w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    };
    // w:checked decides when it is there, and without a value it means ticked. Otherwise w:default
    // decides. The last case has default 1 and checked 0 and therefore reads as not ticked.
    struct Case {
        std::string inner;
        bool before;
    } cases[] = {{"<w:default w:val=\"0\"/>", false},
                 {"<w:default w:val=\"1\"/>", true},
                 {"<w:default w:val=\"0\"/><w:checked/>", true},
                 {"<w:default w:val=\"1\"/><w:checked w:val=\"0\"/>", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inner);
        Document &d = app.documents().open(make(box(c.inner)));
        CheckBox cb = d.formFields().item(QStringLiteral("K1")).checkBox();
        EXPECT_TRUE(cb.valid());
        EXPECT_EQ(cb.value(), c.before);
        // The opposite value is written, so a call that did nothing would show up in every case.
        cb.setValue(!c.before);
        Xml x = savedDocument(d);
        // A missing w:checked is created and an existing one is reused, so there is one in either
        // case.
        EXPECT_EQ(x.count("//w:checkBox/w:checked"), 1u);
        EXPECT_EQ(x.text("//w:checkBox/w:checked/@w:val"), c.before ? "0" : "1");
        // w:checked follows w:default
        EXPECT_EQ(x.count("//w:checkBox/w:default/following-sibling::w:checked"), 1u);
        d.close(false);
    }
}

// Replaces three fields one by one with new, numbered ones, and checks that order, place and count
// hold throughout.
TEST_F(WordEngineFill, FormFieldsInDocumentOrderAndRenumberedAsTheWord2007RuleDoes)
{
    std::string body;
    // Just the middle field gets a name; the outer two have an empty one and can be reached by
    // index alone.
    for (int i = 0; i < 3; ++i)
        body += "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" +
                std::string(i == 1 ? "Navn" : "") +
                "\"/><w:textInput/></w:ffData></w:fldChar></w:r><w:r><w:instrText> FORMTEXT </w:instrText></w:r>"
                "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>v" +
                std::to_string(i) + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    Document &d = app.documents().open(make(body));
    FormFields ff = d.formFields();
    ASSERT_EQ(ff.count(), 3);
    EXPECT_EQ(ff.item(2).name(), QStringLiteral("Navn"));
    EXPECT_EQ(ff.item(3).result(), QStringLiteral("v2"));
    // Walking by index while removing works because each pass puts a new field where the old one
    // was before it moves on. Without that, the next field would slide down to index i and be
    // passed over.
    for (int i = 1; i <= 3; ++i) {
        FormField f = ff.item(i);
        // Taken before the removal, because the field can no longer tell its place afterwards. The
        // new field goes into this range.
        Range r = f.range();
        f.remove();
        FormField n = ff.add(r, wdFieldFormTextInput);
        // The number is padded with zeros to two digits, so 1 gives SI130601.
        n.setName(QStringLiteral("SI1306%1").arg(i, 2, 10, QLatin1Char('0')));
        n.setEnabled(true);
    }
    ASSERT_EQ(ff.count(), 3);
    EXPECT_EQ(ff.item(1).name(), QStringLiteral("SI130601"));
    EXPECT_EQ(ff.item(3).name(), QStringLiteral("SI130603"));
    EXPECT_TRUE(ff.item(2).enabled());
    // A new text field does not take over the old result but starts with five U+2002 spaces.
    EXPECT_EQ(ff.item(2).result(), QString(5, QChar(0x2002)));
    Xml x = savedDocument(d);
    // Three paragraphs with exactly one field start each: no field has moved into a neighbour's
    // paragraph and none was doubled.
    EXPECT_EQ(x.count("//w:p[count(.//w:fldChar[@w:fldCharType='begin'])=1]"), 3u);
    EXPECT_EQ(x.count("//w:t[starts-with(.,'v')]"), 0u);
}

// The first half starts from a package whose body has no comments, the second from one that
// already holds comment 4.
TEST_F(WordEngineFill, CommentsPartCreatedWhenMissingAndAppendedWhenPresent)
{
    const std::string body =
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"A\"/><w:r><w:t>tekst</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>";
    {
        const QString path = make(body);
        Document &d = app.documents().open(path);
        EXPECT_EQ(d.comments().count(), 0);
        d.comments().add(d.bookmarks().item(QStringLiteral("A")).range(), QStringLiteral("Merknad æ"));
        EXPECT_EQ(d.comments().count(), 1);
        EXPECT_EQ(d.comments().item(1).text(), QStringLiteral("Merknad æ"));
        EXPECT_EQ(d.comments().item(1).scope().text(), QStringLiteral("tekst"));
        d.save();
        // Three places have to agree before a reader finds the comments: the part itself, the
        // relationship from the main document, and the entry in the content types. They are
        // checked one after the other.
        Xml c(wordtest::partOf(path, QStringLiteral("word/comments.xml")));
        EXPECT_EQ(c.text("//w:comment/w:p/w:r/w:t"), "Merknad æ");
        Xml rels(wordtest::partOf(path, QStringLiteral("word/_rels/document.xml.rels")));
        EXPECT_EQ(rels.count("//Relationship[@Target='comments.xml' and contains(@Type,'/comments')]"), 1u);
        Xml types(wordtest::partOf(path, QStringLiteral("[Content_Types].xml")));
        EXPECT_EQ(types.count("//Override[@PartName='/word/comments.xml']"), 1u);
        d.close(false);
    }
    {
        // The id 4 appears here and in the body's range marks and reference, which together make
        // one existing comment.
        const std::string comments =
            std::string("<w:comments ") + wordtest::kW +
            "><w:comment w:id=\"4\" w:author=\"x\"><w:p><w:r><w:t>gammel</w:t></w:r></w:p></w:comment></w:comments>";
        const QString path =
            make(body + "<w:p><w:commentRangeStart w:id=\"4\"/><w:r><w:t>y</w:t></w:r><w:commentRangeEnd w:id=\"4\"/>"
                        "<w:r><w:commentReference w:id=\"4\"/></w:r></w:p>",
                 {{"word/comments.xml", comments}},
                 "<Relationship Id=\"rId9\" "
                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\" "
                 "Target=\"comments.xml\"/>",
                 QStringLiteral("Dok2.doc"));
        Document &d = app.documents().open(path);
        EXPECT_EQ(d.comments().count(), 1);
        // New ids continue after the highest one in use, so 4 is followed by 5. A reused id would
        // tie two comments to the same marks.
        EXPECT_EQ(d.comments().add(d.range(0, 2), QStringLiteral("ny")).id(), 5);
        EXPECT_EQ(d.comments().count(), 2);
        // Must take the old comment as well as the new one, and their marks in the body with them.
        d.deleteAllComments();
        EXPECT_EQ(d.comments().count(), 0);
        d.save();
        Xml x = wordtest::documentOf(path);
        EXPECT_EQ(x.count("//w:commentRangeStart|//w:commentRangeEnd|//w:commentReference"), 0u);
        // Removing comments leaves the commented text in place: "tekst" from the first paragraph
        // and "y" from the second.
        EXPECT_EQ(x.text("//w:t"), "teksty");
    }
}

// With forms protection on, text edits, comments and bookmarks are refused, while a form field can
// still be filled. After unprotect, ordinary edits work again.
TEST_F(WordEngineFill, ProtectionAllowsFormFieldsOnly)
{
    Document &d =
        app.documents().open(make(formText("<w:r><w:t>a</w:t></w:r>") + "<w:p><w:r><w:t>fri</w:t></w:r></w:p>"));
    EXPECT_EQ(d.protectionType(), wdNoProtection);
    d.protect(wdAllowOnlyFormFields);
    EXPECT_EQ(d.protectionType(), wdAllowOnlyFormFields);
    // Changing to another kind of protection is refused while one is in force; unprotect has to
    // come first.
    EXPECT_EQ(codeOf([&] { d.protect(wdAllowOnlyComments); }), err::AlreadyProtected);
    EXPECT_EQ(codeOf([&] { d.range(0, 2).setText(QStringLiteral("x")); }), err::CommandNotAvailable);
    EXPECT_EQ(codeOf([&] { d.comments().add(d.range(0, 2), QStringLiteral("x")); }), err::CommandNotAvailable);
    EXPECT_EQ(codeOf([&] { d.bookmarks().add(QStringLiteral("X"), d.range(0, 2)); }), err::CommandNotAvailable);
    // Runs without codeOf, so an error here would fail the test.
    d.formFields().item(QStringLiteral("SI1101")).setResult(QStringLiteral("fylt"));
    d.save();
    Xml s(wordtest::partOf(d.fullName(), QStringLiteral("word/settings.xml")));
    // Protection is stored in the settings part and not in the body, so it must reach that part on
    // save, with enforcement switched on.
    EXPECT_EQ(s.count("//w:documentProtection[@w:edit='forms' and @w:enforcement='1']"), 1u);
    EXPECT_EQ(s.count("/w:settings"), 1u);
    d.unprotect();
    EXPECT_EQ(d.protectionType(), wdNoProtection);
    // An empty range at 0 replaces nothing, so this inserts in front of "Navn".
    d.range(0, 0).setText(QStringLiteral("x"));
    EXPECT_TRUE(d.content().text().startsWith(QStringLiteral("xNavn")));
}

TEST_F(WordEngineFill, DeletePageUsesExplicitBreaksOnly)
{
    // Four pages: side1, then side2a with the table and side2b, then side3, and side4 through
    // pageBreakBefore. Two of the page changes are w:br elements and the third is a paragraph
    // property, so both kinds are covered. Note that side2b and side3 share a paragraph.
    const std::string body =
        "<w:p><w:r><w:t>side1</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r></w:p>"
        "<w:p><w:r><w:t>side2a</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>celle</w:t></w:r></w:p></w:tc></"
        "w:tr></w:tbl>"
        "<w:p><w:r><w:t>side2b</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r><w:r><w:t>side3</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>side4</w:t></w:r></w:p>";
    // What the Word layer does: home, go to page n, select \page, delete.
    auto deletePage = [](Document &d, int n) {
        Selection sel = d.selection();
        // goTo moves forward from the current page, so starting at the top makes n - 1 steps land
        // on page n.
        sel.homeKey(wdStory);
        sel.goTo(wdGoToPage, wdGoToNext, n - 1);
        // \page is a built-in name for the page that the selection is on, so it must be looked up
        // after the move.
        d.bookmarks().item(QStringLiteral("\\page")).select();
        sel.range().remove(wdCharacter, 0);
    };
    {
        Document &d = app.documents().open(make(body));
        EXPECT_EQ(d.pageCount(), 4);
        // Page 5 of 4 must fail at the move, before anything is deleted; the next lines rely on
        // the document still being whole.
        EXPECT_EQ(codeOf([&] { deletePage(d, 5); }), err::ValueOutOfRange);
        deletePage(d, 2);
        EXPECT_EQ(d.pageCount(), 3);
        Xml x = savedDocument(d);
        // Page 2 goes from side2a through the break after side2b, table included. side3 stays
        // although it stood in the same paragraph as the deleted end.
        EXPECT_EQ(x.text("//w:t"), "side1side3side4");
        EXPECT_EQ(x.count("//w:tbl"), 0u);
        EXPECT_EQ(x.count("//w:br[@w:type='page']"), 1u);
        d.close(false);
    }
    {
        Document &d = app.documents().open(make(body));
        // The last page goes first, so number 3 still means the page with side3 when its turn
        // comes.
        deletePage(d, 4);
        deletePage(d, 3);
        EXPECT_EQ(d.pageCount(), 2);
        Xml x = savedDocument(d);
        EXPECT_EQ(x.text("//w:t"), "side1side2acelleside2b");
        EXPECT_EQ(x.count("//w:br[@w:type='page']"), 1u); // no empty last page
        d.close(false);
    }
}

TEST_F(WordEngineFill, UntouchedPartsAreWrittenBackByteForByte)
{
    // The length is given because the data holds zero bytes, which would end a plain C string
    // early. The 20 covers the 19 bytes written here and the literal's own closing zero.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0binary\xff\xfe", 20);
    // The XML comment and the loose line breaks are there because parsing and rewriting this part
    // could easily lose them. The same goes for the double spaces in the custom part below.
    const std::string styles =
        std::string("<?xml version=\"1.0\"?>\n<w:styles ") + wordtest::kW + ">\n  <!-- kept -->\n</w:styles>";
    const QString path =
        make("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"A\"/><w:bookmarkEnd w:id=\"1\"/></w:p>",
             {{"word/media/image1.png", png}, {"word/styles.xml", styles}, {"customXml/item1.xml", "<x>  <y/> </x>"}});
    Document &d = app.documents().open(path);
    fillBookmark(d, QStringLiteral("A"), QStringLiteral("verdi"));
    d.save();
    EXPECT_EQ(wordtest::partOf(path, QStringLiteral("word/media/image1.png")), QByteArray(png.data(), int(png.size())));
    EXPECT_EQ(wordtest::partOf(path, QStringLiteral("word/styles.xml")), QByteArray::fromStdString(styles));
    EXPECT_EQ(wordtest::partOf(path, QStringLiteral("customXml/item1.xml")), QByteArray("<x>  <y/> </x>"));
    // A document saved unchanged keeps its file as it was.
    const QByteArray before = wordtest::readFile(path);
    // Nothing has changed since the last save, so the file must stay the same to the byte, archive
    // included.
    d.save();
    EXPECT_EQ(wordtest::readFile(path), before);
}

TEST_F(WordEngineFill, SelectionTypingAndLiveRanges)
{
    Document &d = app.documents().open(
        make("<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>abc</w:t></w:r></w:p><w:p><w:r><w:t>def</w:t></w:r></w:p>"));
    // "abc" and its paragraph mark take 0 to 4, so "def" is 4 to 7. The range is kept through the
    // edits below to see whether it follows its text.
    Range tail = d.range(4, 7);
    EXPECT_EQ(tail.text(), QStringLiteral("def"));
    Selection sel = d.selection();
    sel.homeKey(wdStory);
    // The selection is empty at this point, and an empty selection reads as the character after
    // it. Typing therefore inserts before the "a" and does not replace it.
    EXPECT_EQ(sel.text(), QStringLiteral("a"));
    sel.typeText(QStringLiteral("xy"));
    EXPECT_EQ(sel.start(), 2);
    EXPECT_EQ(tail.text(), QStringLiteral("def")); // followed the edit
    // Two characters typed in front move the start from 4 to 6.
    EXPECT_EQ(tail.start(), 6);
    sel.setRange(0, 5);
    sel.copy();
    // Collapses the selection to its end so that the paste adds the copied "xyabc" after the
    // original instead of writing over it.
    sel.setRange(sel.end(), sel.end());
    sel.paste();
    EXPECT_EQ(d.content().text(), QStringLiteral("xyabcxyabc\rdef\r"));
    Xml x = savedDocument(d);
    // Both counts are equal when each run in the paragraph is italic, so the typed and the pasted
    // text have taken the formatting around them.
    EXPECT_EQ(x.count("//w:p[1]/w:r[w:rPr/w:i]"), x.count("//w:p[1]/w:r"));
}

// Covers the error paths that need no special document: nothing open, a set version, a failed
// start, a single injected fault, and a save without a file.
TEST_F(WordEngineFill, NoDocumentAndVersionAndFaults)
{
    EXPECT_EQ(app.activeDocument(), nullptr);
    EXPECT_EQ(codeOf([&] { app.selection(); }), err::NoDocument);
    EXPECT_EQ(app.version(), QStringLiteral("16.0"));
    // The application already exists, so this shows that the version is read from the settings
    // when asked for and not when the object is made.
    EngineConfig::instance().version = QStringLiteral("12.0");
    EXPECT_EQ(app.version(), QStringLiteral("12.0"));
    EngineConfig::instance().failStart = true;
    EXPECT_EQ(codeOf([&] { Application other; }), err::StartFailed);
    // The settings outlive the test; without this, the next Application made anywhere would fail
    // to start.
    EngineConfig::reset();
    Document &d = app.documents().add();
    // One failure is ordered. The first setShowBookmarks call uses it up, and the same call
    // further down goes through.
    FaultInjector::failNext(QStringLiteral("View.setShowBookmarks"), 1);
    EXPECT_EQ(codeOf([&] { d.activeWindow().view().setShowBookmarks(false); }), err::CommandNotAvailable);
    d.activeWindow().view().setType(wdPrintView);
    d.activeWindow().view().setShowBookmarks(false);
    EXPECT_FALSE(d.activeWindow().view().showBookmarks());
    // A document made with add has no file yet, so a plain save has nowhere to write and is
    // refused.
    EXPECT_EQ(codeOf([&] { d.save(); }), err::CommandNotAvailable);
    d.close(false);
    EXPECT_EQ(app.documents().count(), 0);
}

// Opening a file twice is allowed, but the second copy may not be written, whether the first is
// held by another Application in this process or by another program's lock file.
TEST_F(WordEngineFill, SecondOpenIsReadOnlyAndCannotBeSaved)
{
    const QString path = make("<w:p><w:r><w:t>a</w:t></w:r></w:p>");
    EXPECT_FALSE(isDocumentOpen(path));
    Document &first = app.documents().open(path);
    EXPECT_TRUE(isDocumentOpen(path));
    // Puts the whole path in capitals and then restores the folder part, so the file name alone
    // differs in letter case. The document must still count as open.
    EXPECT_TRUE(isDocumentOpen(path.toUpper().replace(dir.path().toUpper(), dir.path())));
    Application other;
    Document &second = other.documents().open(path);
    EXPECT_FALSE(first.readOnly());
    EXPECT_TRUE(second.readOnly());
    // Editing a read-only document works in memory; the refusal comes at the save.
    second.content().setText(QStringLiteral("b"));
    EXPECT_EQ(codeOf([&] { second.save(); }), err::FileInUse);
    first.close(false);
    second.close(false);
    EXPECT_FALSE(isDocumentOpen(path));
    // With both documents closed, this lock file beside the document is the one remaining sign of
    // use. It must be enough to report the file as open and to make a new open read-only.
    wordtest::writeFile(dir.filePath(QStringLiteral(".~lock.Dok1.doc#")), ",bruker,maskin,01.01.2025 10:00,;");
    EXPECT_TRUE(isDocumentOpen(path));
    EXPECT_TRUE(app.documents().open(path).readOnly());
}

TEST_F(WordEngineFill, OpenAndSaveFindTheFileAsItLiesOnDiskWhateverHappenedBetween)
{
    // What is no document file is not found, and a pipe is not waited on.
    QDir(dir.path()).mkdir(QStringLiteral("Mappe.doc"));
#ifdef Q_OS_UNIX
    // Opening a pipe for reading normally blocks until someone writes to it, so the engine has to
    // look at the kind of file first. On other systems the pipe is not made, and Ror.doc is then
    // simply missing, with the same error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Ror.doc"))).constData(), 0600), 0);
#endif
    for (const char *name : {"Mappe.doc", "Ror.doc", "Borte.doc"})
        EXPECT_EQ(codeOf([&] { app.documents().open(dir.filePath(QLatin1String(name))); }), err::FileNotFound)
            << name;

    // Renamed in another letter case after the open: the save writes over it.
    const QString path = make("<w:p><w:r><w:t>a</w:t></w:r></w:p>");
    Document &d = app.documents().open(path);
    // Changes nothing but the letter case of the name, while the document keeps the old path in
    // memory.
    ASSERT_TRUE(QFile::rename(path, dir.filePath(QStringLiteral("DOK1.DOC"))));
    d.content().setText(QStringLiteral("b"));
    d.save();
    // The save must find DOK1.DOC and write there. A new Dok1.doc beside it would leave two
    // versions of one document.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(wordtest::documentOf(dir.filePath(QStringLiteral("DOK1.DOC"))).text("//w:t"), "b");

    // Saved as a name another program has locked since: refused.
    const QString other = dir.filePath(QStringLiteral("Annen.doc"));
    wordtest::writeFile(dir.filePath(QStringLiteral(".~lock.Annen.doc#")), ",bruker,maskin,01.01.2025 10:00,;");
    EXPECT_EQ(codeOf([&] { d.saveAs(other); }), err::FileInUse);
    // The lock is checked before anything is written, so a refused save leaves no new file.
    EXPECT_FALSE(QFileInfo::exists(other));

    // Saved as a link into a linked folder: written through the link, and
    // held under the file it leads to, however that is spelled.
    QDir(dir.path()).mkdir(QStringLiteral("Ekte"));
    // Two links are set up: a folder link, Lenket, and a file link, Lenke.doc, that leads to
    // Ekte/Fylt.doc. The document can then be reached by three routes.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Ekte")), dir.filePath(QStringLiteral("Lenket"))));
    const QString real = dir.filePath(QStringLiteral("Ekte/Fylt.doc"));
    wordtest::writeFile(real, QByteArray("gammel"));
    ASSERT_TRUE(QFile::link(real, dir.filePath(QStringLiteral("Lenke.doc"))));
    d.saveAs(dir.filePath(QStringLiteral("lenke.doc")));
    // The link must still be a link after the save. Replacing it with a plain file would leave the
    // real document with its old content.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Lenke.doc"))).isSymLink());
    EXPECT_EQ(wordtest::documentOf(real).text("//w:t"), "b");
    EXPECT_TRUE(isDocumentOpen(real));
    // Goes through the linked folder with the wrong letter case in both the folder and the file
    // name, and must still lead to the same open document.
    EXPECT_TRUE(isDocumentOpen(dir.filePath(QStringLiteral("lenket/FYLT.doc"))));
    EXPECT_TRUE(OpenDocumentRegistry::isOpenInEngine(dir.filePath(QStringLiteral("Lenke.doc"))));
    d.close(false);
    // Closing must release the entry under the real file, even though the document was saved under
    // the link's name.
    EXPECT_FALSE(OpenDocumentRegistry::isOpenInEngine(real));
}

// Damaged or foreign files must end in a definite error code, and a readable file with unpaired
// marks must open with the usable marks alone.
TEST_F(WordEngineFill, HostileFilesGiveClearErrorsOrSoundResults)
{
    const QByteArray good = wordtest::makeDocx("<w:p><w:r><w:t>ok</w:t></w:r></w:p>");
    std::string deep;
    // Two elements a round give 10,000 levels. They must be turned away as a damaged file and not
    // use up the stack.
    for (int i = 0; i < 5000; ++i)
        deep += "<w:sdt><w:sdtContent>";
    struct Case {
        const char *what;
        QByteArray bytes;
        uint32_t code;
    } cases[] = {
        {"truncated zip", good.left(good.size() / 2), err::DamagedFile},
        {"empty file", QByteArray(), err::UnknownFormat},
        {"text file", QByteArray("just text"), err::UnknownFormat},
        {"encrypted",
         QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(200, '\0') +
             QByteArray::fromHex("45006e006300720079007000740069006f006e0049006e0066006f00"),
         err::Encrypted},
        {"entity",
         wordtest::makeDocx(
             "",
             {{"word/document.xml",
               "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><w:document " +
                   std::string(wordtest::kW) + "><w:body><w:p><w:r><w:t>&e;</w:t></w:r></w:p></w:body></w:document>"}}),
         err::DamagedFile},
        {"deep nesting", wordtest::makeDocx(deep), err::DamagedFile},
        {"not xml", wordtest::makeDocx("", {{"word/document.xml", "<w:document"}}), err::DamagedFile},
        {"no body", wordtest::makeDocx("", {{"word/document.xml", "<w:document " + std::string(wordtest::kW) + "/>"}}),
         err::DamagedFile},
        {"no main part", wordtest::makeDocx("", {}, "").replace("word/document.xml", "word/documenX.xml"),
         err::UnknownFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("h.doc"));
        wordtest::writeFile(path, c.bytes);
        // Just one case meets both conditions, the archive whose main part was given another name.
        // That name has the same length as the old one, so the archive's offsets still hold. For
        // this case any error is accepted.
        if (c.code == err::UnknownFormat && c.bytes.startsWith("PK")) {
            EXPECT_NE(codeOf([&] { app.documents().open(path); }), 0u);
            continue;
        }
        EXPECT_EQ(codeOf([&] { app.documents().open(path); }), c.code);
    }
    // Unpaired and duplicated markers: a sound result.
    Document &d = app.documents().open(
        make("<w:p><w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" "
             "w:name=\"A\"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id=\"2\"/>"
             "<w:bookmarkStart w:id=\"2\" w:name=\"A\"/><w:r><w:t>y</w:t></w:r><w:bookmarkEnd "
             "w:id=\"2\"/><w:bookmarkStart w:id=\"9\" w:name=\"Z\"/>"
             "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r></w:p>",
             {}, "", QStringLiteral("m.doc")));
    // A's first pair counts. The second A repeats a name already taken, Z is never closed, and the
    // end of id 1 has no start, so none of these adds a bookmark.
    EXPECT_EQ(d.bookmarks().count(), 1);
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("a")).range().text(), QStringLiteral("x"));
    // The field's end comes before its beginning, which makes no field.
    EXPECT_EQ(d.formFields().count(), 0);
    fillBookmark(d, QStringLiteral("A"), QStringLiteral("ny"));
    d.save();
}

} // namespace

TEST_F(WordEngineFill, CommentMarksLandAroundTheRangeWithBookmarkEndsAfterTheAnchor)
{
    // The comment's marks and anchor go round the range; bookmark ends right
    // before its end move past the anchor and the empty runs and comment ends
    // that follow it, in their own order, and never past text.
    const std::string bm = "<w:bookmarkStart w:id=\"1\" w:name=\"A\"/>";
    // Another comment's end and its reference run. Neither holds text, so they are what a bookmark
    // end may have to be placed around.
    const std::string other = "<w:commentRangeEnd w:id=\"9\"/><w:r><w:commentReference w:id=\"9\"/></w:r>";
    struct Case {
        const char *what;
        std::string paragraph; // holds bookmark A
        bool collapsed;        // the comment goes on A's end only
        // The paragraph's exact content after the comment is added. The new id is one above the
        // highest found in the body: 10 where comment 9 is present, otherwise 0.
        std::string expected;
    } cases[] = {
        {"end of paragraph", bm + "<w:r><w:t>tekst</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>", false,
         bm + "<w:commentRangeStart w:id=\"0\"/><w:r><w:t>tekst</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
              "<w:r><w:commentReference w:id=\"0\"/></w:r><w:bookmarkEnd w:id=\"1\"/>"},
        {"two ends, text follows",
         "<w:bookmarkStart w:id=\"2\" w:name=\"B\"/>" + bm + "<w:r><w:t>tekst</w:t></w:r>" + other +
             "<w:bookmarkEnd w:id=\"2\"/><w:bookmarkEnd w:id=\"1\"/><w:r><w:t>.</w:t></w:r>",
         false,
         "<w:bookmarkStart w:id=\"2\" w:name=\"B\"/>" + bm +
             "<w:commentRangeStart w:id=\"10\"/><w:r><w:t>tekst</w:t></w:r>" + other +
             "<w:commentRangeEnd w:id=\"10\"/><w:r><w:commentReference w:id=\"10\"/></w:r>"
             "<w:bookmarkEnd w:id=\"2\"/><w:bookmarkEnd w:id=\"1\"/><w:r><w:t>.</w:t></w:r>"},
        {"ends before another comment's end and an empty run stay",
         bm + "<w:r><w:t>tekst</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>" + other +
             "<w:r><w:rPr><w:b/></w:rPr></w:r><w:r><w:t>.</w:t></w:r>",
         false,
         bm + "<w:commentRangeStart w:id=\"10\"/><w:r><w:t>tekst</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>" + other +
             "<w:r><w:rPr><w:b/></w:rPr></w:r><w:commentRangeEnd w:id=\"10\"/>"
             "<w:r><w:commentReference w:id=\"10\"/></w:r><w:r><w:t>.</w:t></w:r>"},
        {"collapsed on the end", bm + "<w:r><w:t>tekst</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>", true,
         bm + "<w:r><w:t>tekst</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:commentRangeStart w:id=\"0\"/>"
              "<w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r>"},
    };
    for (const Case &c : cases) {
        const QString path = make("<w:p>" + c.paragraph + "</w:p>");
        {
            Document &d = app.documents().open(path);
            Range r = d.bookmarks().item(QStringLiteral("A")).range();
            // Reduces the range to its end point, so the comment is added after the bookmark's end
            // and encloses no text.
            if (c.collapsed)
                r = d.range(r.end(), r.end());
            d.comments().add(r, QStringLiteral("merknad"));
            EXPECT_TRUE(d.core()->story->matchesFreshWalk()) << c.what;
            d.save();
            d.close(false);
        }
        const QByteArray xml = wordtest::partOf(path, QStringLiteral("word/document.xml"));
        const qsizetype from = xml.indexOf("<w:p>"), to = xml.indexOf("</w:p>");
        // A search that finds nothing gives -1, and the slice below would then be taken from the
        // wrong place.
        ASSERT_TRUE(from >= 0 && to > from) << c.what;
        // The comparison is exact because the order of neighbouring marks is the whole point here,
        // and counts would not show it.
        EXPECT_EQ(xml.mid(from + 5, to - from - 5).toStdString(), c.expected) << c.what;
    }
}

TEST_F(WordEngineFill, CommentEntriesHoldTextAndAuthorExactlyForEveryComment)
{
    // Each comment is written the same whether it is the first with its
    // content or one of many: lines, empty lines, blanks and the characters
    // XML escapes, in the text and in the author's names.
    const tb::FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30), Qt::UTC));
    // The clock is a local object and is handed over by address, so it has to be taken out again
    // before this test returns.
    tb::Clock::setInstance(&clock);
    // In the second case four breaks part five texts: "\r\n", "\r", "\n" and 0x0B each make one
    // w:br, and the empty line still gets a w:t. In the third, names are attributes, where quotes
    // and tabs are escaped and ">" is not; in the text it is the other way round.
    struct Case {
        const char *what;
        QString author, initials, text;
        std::string entry; // with id 0
    } cases[] = {
        {"plain", QStringLiteral("Tunbytte"), QStringLiteral("TB"), QStringLiteral("Fra sentrale data æøå"),
         "<w:comment w:id=\"0\" w:author=\"Tunbytte\" w:date=\"2026-03-05T10:20:30Z\" w:initials=\"TB\"><w:p><w:r>"
         "<w:annotationRef/></w:r><w:r><w:t xml:space=\"preserve\">Fra sentrale data æøå</w:t></w:r></w:p></w:comment>"},
        {"lines, an empty one and a blank one", QStringLiteral("A"), QStringLiteral("B"),
         QStringLiteral("en\r\n\rto\n   \x0Btre"),
         "<w:comment w:id=\"0\" w:author=\"A\" w:date=\"2026-03-05T10:20:30Z\" w:initials=\"B\"><w:p><w:r>"
         "<w:annotationRef/></w:r><w:r><w:t xml:space=\"preserve\">en</w:t><w:br/><w:t xml:space=\"preserve\"></w:t>"
         "<w:br/><w:t xml:space=\"preserve\">to</w:t><w:br/><w:t xml:space=\"preserve\">   </w:t><w:br/>"
         "<w:t xml:space=\"preserve\">tre</w:t></w:r></w:p></w:comment>"},
        {"escaped characters", QStringLiteral("A & \"B\" <C>\tD"), QStringLiteral("<&>"),
         QStringLiteral("a & b < c > d \"e\" 'f' ]]> \tg &amp;"),
         "<w:comment w:id=\"0\" w:author=\"A &amp; &quot;B&quot; &lt;C>&#09;D\" w:date=\"2026-03-05T10:20:30Z\" "
         "w:initials=\"&lt;&amp;>\"><w:p><w:r><w:annotationRef/></w:r><w:r><w:t xml:space=\"preserve\">a &amp; b "
         "&lt; c &gt; d \"e\" 'f' ]]&gt; \tg &amp;amp;</w:t></w:r></w:p></w:comment>"},
        {"empty", QStringLiteral("A"), QString(), QString(),
         "<w:comment w:id=\"0\" w:author=\"A\" w:date=\"2026-03-05T10:20:30Z\" w:initials=\"\"><w:p><w:r>"
         "<w:annotationRef/></w:r><w:r><w:t xml:space=\"preserve\"></w:t></w:r></w:p></w:comment>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineConfig::instance().commentAuthor = c.author;
        EngineConfig::instance().commentInitials = c.initials;
        const QString path = make("<w:p><w:r><w:t>tekst</w:t></w:r></w:p>");
        {
            Document &d = app.documents().open(path);
            // Three comments with the same text, on one letter each, so that an entry made after
            // the first can be compared with it.
            for (int i = 0; i < 3; ++i)
                d.comments().add(d.range(i, i + 1), c.text);
            d.save();
            d.close(false);
        }
        const QByteArray part = wordtest::partOf(path, QStringLiteral("word/comments.xml"));
        for (int id = 0; id < 3; ++id) {
            std::string expected = c.entry;
            // Puts the expected id into the template. The 8 is the length of the searched text,
            // and ids count up from 0 in the order the comments were added.
            expected.replace(expected.find("w:id=\"0\""), 8, "w:id=\"" + std::to_string(id) + "\"");
            // Looks for the entry inside the part, since the part also has its root element and
            // the other entries.
            EXPECT_TRUE(part.contains(QByteArray::fromStdString(expected))) << id << "\n" << part.toStdString();
        }
        Document &again = app.documents().open(path);
        ASSERT_EQ(again.comments().count(), 3);
        // Reads the name back from the file, so what was escaped on writing must come out as it
        // was set.
        EXPECT_EQ(again.comments().item(3).author(), c.author);
        again.close(false);
    }
    EngineConfig::reset();
    tb::Clock::setInstance(nullptr);
}

TEST_F(WordEngineFill, BookmarkMarksPairedByIdHoweverManyAreOpen)
{
    // Bookmarks nested n deep around one letter each: "a" "b" ... then the
    // ends in reverse. A start of an id already open takes its place, an end
    // without an open start marks nothing; the same with few starts open at
    // once and with more than the engine pairs without sorting.
    for (const int n : {3, 100}) {
        SCOPED_TRACE(n);
        std::string body = "<w:p>";
        for (int i = 0; i < n; ++i)
            body += "<w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"N" + std::to_string(i) +
                    "\"/><w:r><w:t>x</w:t></w:r>";
        // id 0 started again: the later start holds, at the end of the text.
        body += "<w:bookmarkStart w:id=\"0\" w:name=\"Igjen\"/><w:r><w:t>y</w:t></w:r>";
        // No start has this id, so the mark must be passed over without closing one of the open
        // bookmarks.
        body += "<w:bookmarkEnd w:id=\"9999\"/>";
        // Counts down from n - 1 to 0, so the innermost bookmark closes first. The letter after
        // each end gives the ends different positions.
        for (int i = n; i-- > 0;)
            body += "<w:bookmarkEnd w:id=\"" + std::to_string(i) + "\"/><w:r><w:t>z</w:t></w:r>";
        body += "</w:p>";
        Document &d = app.documents().open(make(body));
        Bookmarks bm = d.bookmarks();
        EXPECT_EQ(bm.count(), n); // N1 ... N(n-1) and Igjen; N0 lost its start
        EXPECT_FALSE(bm.exists(QStringLiteral("N0")));
        ASSERT_TRUE(bm.exists(QStringLiteral("Igjen")));
        // Igjen runs from before "y" to the end of id 0, after every other end.
        EXPECT_EQ(bm.item(QStringLiteral("Igjen")).start(), n);
        EXPECT_EQ(bm.item(QStringLiteral("Igjen")).end(), 2 * n);
        // N(i) starts after i letters. Its end comes after n times "x", one "y" and n - 1 - i
        // times "z", which is 2n - i. For n = 3, N1 runs from 1 to 5 and N2 from 2 to 4.
        for (const int i : {1, n / 2, n - 1}) {
            const Range r = bm.item(QStringLiteral("N%1").arg(i)).range();
            EXPECT_EQ(r.start(), i);
            EXPECT_EQ(r.end(), 2 * n - i) << i;
        }
        d.close(false);
    }
}
