// The engine's index of the main story: built at open with the depth check,
// marks where the index does not look, and the index kept right as the
// document changes.
#include "DocumentCore.h"
#include "EngineConfig.h"
#include "StoryModel.h"
#include "WordEngine.h"
#include "wordengine_testutil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tb::word;

namespace {

// Gives levels opening tags, then inner, then as many closing tags: nested("w:x", 2) is
// <w:x><w:x></w:x></w:x>. With levels 0 only inner comes out. The element is written into both
// tags as it stands, so it must be a bare name without attributes.
std::string nested(const std::string &element, int levels, const std::string &inner = "")
{
    std::string out;
    for (int i = 0; i < levels; ++i)
        out += "<" + element + ">";
    out += inner;
    for (int i = 0; i < levels; ++i)
        out += "</" + element + ">";
    return out;
}

// Turns a thrown EOleException into its error code so that a test can compare it; 0 stands for a
// call that returned normally. Other exception types pass through and fail the test in the usual
// way.
uint32_t codeOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EOleException &e) {
        return e.errorCode();
    }
    return 0;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, its own
// Application and the file counter at 0.
class WordEngineIndex : public ::testing::Test {
protected:
    // Declared before app, and so destroyed after it: the folder goes only once the Application
    // and its documents are gone.
    QTemporaryDir dir;
    Application app;
    // Numbers the files in dir. It is raised before use, so the first file is d1.docx and no two
    // writes in a test share a path.
    int files = 0;

    // The configuration is reached through EngineConfig::instance() and outlives the fixture.
    // Without the reset, the low maxXmlDepth of the depth test would still hold for the tests run
    // after it.
    void TearDown() override { EngineConfig::reset(); }

    // Puts the bytes in a new file and returns its path. expectIndexRight writes its copy through
    // here too, so the copy never lands on the file of the document it is compared with.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("d%1.docx").arg(++files));
        wordtest::writeFile(path, bytes);
        return path;
    }
    QString make(const std::string &body) { return write(wordtest::makeDocx(body)); }

    // Every bookmark as name, place and text, hidden ones included, a line each.
    static std::string bookmarksOf(Document &d)
    {
        Bookmarks bm = d.bookmarks();
        bm.setShowHidden(true);
        QString out;
        // The collection counts from 1. It gives the bookmarks by name and not by place, which is
        // why the expected strings in the tests are alphabetical.
        for (int i = 1; i <= bm.count(); ++i) {
            const Range r = bm.item(i).range();
            out += QStringLiteral("%1 %2-%3 [%4]\n").arg(bm.item(i).name()).arg(r.start()).arg(r.end()).arg(r.text());
        }
        return out.toStdString();
    }
    // The index as edits left it is the index a fresh walk gives, and the
    // document saved and opened again has the same bookmarks, text and
    // form fields.
    void expectIndexRight(Document &d, const char *after)
    {
        // Names the step in each failure below, since a test calls this several times on the same
        // document.
        SCOPED_TRACE(after);
        // The direct check: the index as the edits left it against one walked anew from the tree.
        // The comparisons below go through the public interface and the saved bytes, and so also
        // catch a tree that would read differently when opened again.
        EXPECT_TRUE(d.core()->story->matchesFreshWalk());
        // A second Application holds the copy, so the documents of the one under test are left
        // alone and the copy goes away at the end of this call.
        Application other;
        Document &again = other.documents().open(write(d.packageBytes()));
        EXPECT_EQ(bookmarksOf(d), bookmarksOf(again));
        EXPECT_EQ(d.content().text().toStdString(), again.content().text().toStdString());
        EXPECT_EQ(d.formFields().count(), again.formFields().count());
        EXPECT_EQ(d.comments().count(), again.comments().count());
    }
};

TEST_F(WordEngineIndex, DepthLimitHoldsWhereverTheNestingLies)
{
    // Depth counts from the root element (0); the body is 1.
    EngineConfig::instance().maxXmlDepth = 12;
    const std::string kW = wordtest::kW;
    // One place where deep nesting can lie. document(k) builds a file with k nested elements
    // there, and base is the depth already spent on what surrounds and fills them, so that base +
    // k is the deepest node.
    struct Case {
        const char *where;
        std::function<QByteArray(int)> document; // the deepest node at depth base + levels
        int base;
    } cases[] = {
        {"blocks of the body", [](int k) { return wordtest::makeDocx(nested("w:customXml", k, "<w:p><w:r><w:t>x</w:t></w:r></w:p>")); }, 5},
        {"run properties", [](int k) { return wordtest::makeDocx("<w:p><w:r><w:rPr>" + nested("w:x", k) + "</w:rPr><w:t>x</w:t></w:r></w:p>"); }, 4},
        {"a drawing", [](int k) { return wordtest::makeDocx("<w:p><w:r><w:drawing>" + nested("w:x", k) + "</w:drawing></w:r></w:p>"); }, 4},
        {"alternate content", [](int k) { return wordtest::makeDocx("<mc:AlternateContent>" + nested("w:x", k) + "</mc:AlternateContent><w:p/>"); }, 2},
        {"beside the body",
         [&](int k) {
             // The part given here takes the place of the main document part, because the nesting
             // has to lie in w:background, a sibling of the body that a body string cannot reach.
             // That element is at depth 1, hence base 1.
             return wordtest::makeDocx("", {{"word/document.xml", "<w:document " + kW + "><w:background>" +
                                                                      nested("w:x", k) +
                                                                      "</w:background><w:body><w:p/></w:body></w:document>"}});
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // The number of levels that puts the deepest node exactly at the limit. For the blocks of
        // the body it is 12 - 5 = 7: customXml at 2 to 8, then paragraph, run and w:t at 9 to 11,
        // and the text itself at 12.
        const int levels = 12 - c.base;
        // At the limit the file must open, and is closed again inside the same call, so an error
        // from either would show as a code other than 0.
        EXPECT_EQ(codeOf([&] { app.documents().open(write(c.document(levels))).close(false); }), 0u);
        // One level more must be refused as a damaged file. Both sides of the limit are tried, so
        // a check that is off by one in either direction fails here.
        EXPECT_EQ(codeOf([&] { app.documents().open(write(c.document(levels + 1))); }), err::DamagedFile);
    }
}

TEST_F(WordEngineIndex, MarksWhereTheIndexDoesNotLookAreFoundAsInTheTree)
{
    // Wraps inner in the start and end mark of one bookmark. The id pairs the two marks, so it has
    // to be unique within the document.
    const auto bm = [](int id, const char *name, const std::string &inner) {
        return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>" + inner +
               "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>";
    };
    const std::string run = "<w:r><w:t>tekst</w:t></w:r>";
    // Only "Vanlig" lies directly among the runs of a paragraph. The others start in a ruby base,
    // in math, in run properties (with the end mark outside the run) and in a text box; a comment
    // range without a reference lies in the math as well.
    Document &d = app.documents().open(make(
        "<w:p>" + run + "<w:r><w:ruby><w:rubyBase>" + bm(1, "IRuby", run) + "</w:rubyBase></w:ruby></w:r>" +
        bm(2, "Vanlig", run) + "</w:p><w:p><m:oMath>" + bm(3, "IMatte", "<m:r><m:t>x</m:t></m:r>") +
        "<w:commentRangeStart w:id=\"7\"/><m:r><m:t>y</m:t></m:r><w:commentRangeEnd w:id=\"7\"/></m:oMath>" +
        "<w:r><w:rPr><w:bookmarkStart w:id=\"4\" w:name=\"IEgenskaper\"/></w:rPr><w:t>z</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"4\"/><w:r><w:pict><w:txbxContent><w:p>" +
        bm(5, "ITekstboks", run) + "</w:p></w:txbxContent></w:pict></w:r></w:p>"));
    // Guards the premise: a single mark outside the indexed places is enough to make this false,
    // and the lookups below must then find the marks in another way than by the index alone.
    EXPECT_FALSE(d.core()->story->marksIndexed());
    QStringList names;
    // Each line reads "name start-end [text]", so what comes before the first space is the name.
    for (const QString &line : QString::fromStdString(bookmarksOf(d)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "IEgenskaper IMatte IRuby Vanlig"); // none from the text box
    // A bookmark the index holds fills as anywhere; the comment in the math goes with all comments.
    Range r = d.bookmarks().item(QStringLiteral("Vanlig")).range();
    // The fill sequence used throughout these tests: set the text of the bookmark's range, then
    // add the bookmark again under the same name over that range.
    r.setText(QStringLiteral("ny"));
    d.bookmarks().add(QStringLiteral("Vanlig"), r);
    d.comments().add(d.bookmarks().item(QStringLiteral("Vanlig")).range(), QStringLiteral("k"));
    d.deleteAllComments();
    d.save();
    const wordtest::Xml x = wordtest::documentOf(d.fullName());
    // Zero covers both the comment just added around "Vanlig" and the range with id 7 in the math,
    // which had no reference to be found by. The counts are taken from the saved file and not from
    // the document in memory.
    wordtest::expectCounts(x, {{"//w:commentRangeStart", 0}, {"//w:commentRangeEnd", 0}, {"//w:commentReference", 0}});
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("Vanlig")).range().text().toStdString(), "ny");
}

TEST_F(WordEngineIndex, IndexFollowsEveryKindOfEdit)
{
    const auto bm = [](int id, const char *name, const std::string &inner) {
        return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>" + inner +
               "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>";
    };
    const auto run = [](const std::string &t) { return "<w:r><w:t xml:space=\"preserve\">" + t + "</w:t></w:r>"; };
    // A text form field in full: begin with its form data, instruction, separator, the result
    // "eks" and end, each in a run of its own. The bookmark "Felt" is put around all of it further
    // down.
    const std::string field =
        "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"Felt\"/><w:enabled/><w:textInput/>"
        "</w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>eks</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    // A check box field has no separator and no result; its state lies in the form data of the
    // begin mark.
    const std::string box =
        "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"Kryss\"/><w:enabled/><w:checkBox>"
        "<w:sizeAuto/><w:default w:val=\"0\"/></w:checkBox></w:ffData></w:fldChar></w:r><w:r><w:instrText "
        "xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    // One document with a place for each kind of edit: bookmarks over one run and over two,
    // between paragraphs, empty, in a table cell, in a hyperlink and around a form field, and
    // beside these a simple field and a check box without a bookmark.
    Document &d = app.documents().open(make(
        "<w:p>" + run("Selger ") + bm(1, "A", run("aaa")) + run(" og ") +
        bm(2, "B", run("b1") + "<w:r><w:rPr><w:b/></w:rPr><w:t>b2</w:t></w:r>") + "</w:p>" + bm(3, "Mellom", "") +
        "<w:p>" + run("Kjøper ") + bm(4, "C", "") + run(" slutt") + "</w:p>" +
        "<w:tbl><w:tr><w:tc><w:p>" + bm(5, "Celle", run("c")) + "</w:p></w:tc><w:tc><w:p>" + run("d") +
        "</w:p></w:tc></w:tr></w:tbl>" + "<w:p><w:hyperlink>" + bm(6, "Lenke", run("lenke")) +
        "</w:hyperlink><w:fldSimple w:instr=\" DATE \">" + run("dato") + "</w:fldSimple>" + bm(7, "Felt", field) +
        run(" ") + box + "</w:p>"));
    // An assertion and not an expectation: if the marks were not indexed from the start, the steps
    // below would not exercise the upkeep of the index.
    ASSERT_TRUE(d.core()->story->marksIndexed());
    // Fills a bookmark by way of the selection and puts a comment on it. The bookmark is looked up
    // again by name for the comment, so the comment depends on the places the add has just left.
    const auto fill = [&](const char *name, const QString &text) {
        Range r = d.bookmarks().item(QString::fromLatin1(name)).range();
        r.setText(text);
        r.select();
        d.bookmarks().add(QString::fromLatin1(name), d.selection().range());
        d.comments().add(d.bookmarks().item(QString::fromLatin1(name)).range(), QStringLiteral("Fra sentrale data"));
    };
    expectIndexRight(d, "open");
    for (const char *name : {"A", "B", "C", "Celle", "Lenke"})
        fill(name, QStringLiteral("Verdi ") + QString::fromLatin1(name));
    expectIndexRight(d, "bookmarks filled with comments");
    // Carries a paragraph break and a tab, so the bookmark comes to span two paragraphs and its
    // text can no longer be one plain run.
    fill("B", QStringLiteral("to\rlinjer\tmed tab"));
    // An empty value leaves the bookmark and the new comment over a range without text.
    fill("C", QString());
    expectIndexRight(d, "filled again, with breaks and empty");
    // Both ends fall inside the text of a run: 2 is within "Selger " (0-7) and 9 within the value
    // of A, which starts at 7. The runs have to be divided to make room for the marks.
    d.bookmarks().add(QStringLiteral("Ny"), d.range(2, 9));
    d.bookmarks().item(QStringLiteral("Mellom")).remove();
    // Taken before the removal, since the name finds nothing afterwards. Removing and adding under
    // another name is how a bookmark is renamed here.
    const Range lenke = d.bookmarks().item(QStringLiteral("Lenke")).range();
    d.bookmarks().item(QStringLiteral("Lenke")).remove();
    d.bookmarks().add(QStringLiteral("Lenke2"), lenke);
    expectIndexRight(d, "bookmarks added, deleted and renamed");
    // Text set over part of a paragraph replaces exactly that part.
    const auto replace = [&](int start, int end, const QString &text) {
        // The expected text is worked out from the text before the edit. It is copied first
        // because QString::replace changes the string it is called on. This holds as long as each
        // position of the range is one UTF-16 unit of the text.
        const QString before = d.content().text();
        d.range(start, end).setText(text);
        EXPECT_EQ(d.content().text().toStdString(), QString(before).replace(start, end - start, text).toStdString());
    };
    const Range a = d.bookmarks().item(QStringLiteral("A")).range();
    // Over the start mark: with A at 7 this covers 4-9, the "er " before the bookmark and the
    // first two characters in it. The next two calls go over the end mark and stay wholly inside.
    replace(a.start() - 3, a.start() + 2, QStringLiteral("over starten"));
    replace(a.end() - 1, a.end() + 4, QStringLiteral("over slutten"));
    replace(a.start() + 1, a.start() + 3, QStringLiteral("midt i"));
    // A selection without length, so typing inserts at the very place of the start mark and
    // replaces nothing.
    d.selection().setRange(a.start(), a.start());
    d.selection().typeText(QStringLiteral("skrevet"));
    expectIndexRight(d, "text replaced over and around a bookmark");
    d.formFields().item(QStringLiteral("Felt")).setResult(QStringLiteral("felt"));
    d.formFields().item(QStringLiteral("Kryss")).checkBox().setValue(true);
    // The break splits the first paragraph, so every later block moves along by one and all places
    // behind it change.
    d.range(0, 3).setText(QStringLiteral("over to\rlinjer"));
    expectIndexRight(d, "form fields set and a paragraph split");
    // Taken out alone before the rest go together, so both ways of removing comments are checked
    // against the index.
    d.comments().item(1).remove();
    expectIndexRight(d, "one comment deleted");
    d.deleteAllComments();
    expectIndexRight(d, "every comment deleted");
    // The bookmarks must still be found and take text and comments once the comment marks beside
    // them are gone. "Lenke" is not among them, having been removed above.
    for (const char *name : {"A", "B", "Celle"})
        fill(name, QStringLiteral("tredje"));
    expectIndexRight(d, "filled after the comments went");
}

// A comment set over the range a bookmark was just set again over finds its
// place again when the story changed in between, also where the nodes around
// the first places went.
TEST_F(WordEngineIndex, CommentAfterAnEditFindsItsPlaceAgain)
{
    // Positions: "Selger " 0-6, "Ola" 7-9 in the bookmark, " Hansen" 10-16 and the paragraph mark
    // 17. The range 7-10 is thus the name itself until an edit moves something.
    const std::string body = "<w:p><w:r><w:t xml:space=\"preserve\">Selger </w:t></w:r>"
                             "<w:bookmarkStart w:id=\"0\" w:name=\"A\"/><w:r><w:t>Ola</w:t></w:r><w:bookmarkEnd "
                             "w:id=\"0\"/><w:r><w:t xml:space=\"preserve\"> Hansen</w:t></w:r></w:p><w:p/>";
    // An edit made between setting the bookmark again and adding the comment. Some leave "Ola" at
    // 7-10, others put different text there: replacing 5-12 with "X" gives "SelgeXansen", where
    // 7-10 is "nse".
    struct Case {
        const char *what;
        std::function<void(Document &)> edit;
    } cases[] = {
        {"nothing", [](Document &) {}},
        {"the range's text set", [](Document &d) { d.range(7, 10).setText(QStringLiteral("Kari")); }},
        {"text before it set", [](Document &d) { d.range(0, 6).setText(QStringLiteral("Kjøper")); }},
        {"text around it replaced", [](Document &d) { d.range(5, 12).setText(QStringLiteral("X")); }},
        {"text put in front", [](Document &d) { d.range(0, 0).setText(QStringLiteral("Ny ")); }},
        {"the bookmark removed", [](Document &d) { d.bookmarks().item(QStringLiteral("A")).remove(); }},
        {"a paragraph split", [](Document &d) { d.range(8, 8).setText(QStringLiteral("\r")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Document &d = app.documents().open(make(body));
        d.bookmarks().add(QStringLiteral("A"), d.bookmarks().item(QStringLiteral("A")).range()); // its marks stay
        c.edit(d);
        // Made after the edit from the same two numbers, so it means whatever text now lies there
        // and not the bookmark's old text.
        const Range r = d.range(7, 10);
        d.comments().add(r, QStringLiteral("k"));
        // Checks that the comment's marks ended up around 7-10 as the story now stands. After the
        // split at 8, for instance, that is "O", the paragraph break and "l".
        EXPECT_EQ(d.comments().item(1).scope().text().toStdString(), d.range(7, 10).text().toStdString());
        expectIndexRight(d, "comment added");
        d.close(false);
    }
}

// Setting a bookmark again over its own range (every fill does) gives the
// document that taking it out and adding it anew gives, byte for byte,
// whether its marks can stay or must move.
TEST_F(WordEngineIndex, BookmarkSetAgainIsTheBookmarkTakenOutAndAddedAnew)
{
    const auto run = [](const std::string &t) { return "<w:r><w:t xml:space=\"preserve\">" + t + "</w:t></w:r>"; };
    const auto bs = [](int id, const char *name) {
        return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>";
    };
    const auto be = [](int id) { return "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>"; };
    // A shape of the marks around a bookmark and what is done before it is set again. The shapes
    // differ in what lies next to the marks, since that decides whether they can stay where they
    // are.
    struct Case {
        const char *shape;
        std::string body;
        const char *name;   // as given to the add
        bool setText;       // text set over the range first
        bool commentBefore; // a comment over the range before it is set again
    } cases[] = {
        {"plain", "<w:p>" + run("Før ") + bs(1, "A") + run("aaa") + be(1) + run(" etter") + "</w:p>", "A", true, false},
        {"name in another case", "<w:p>" + bs(1, "si1") + run("aaa") + be(1) + "</w:p>", "SI1", true, false},
        {"another start before it", "<w:p>" + bs(2, "B") + bs(1, "A") + run("aaa") + be(1) + run("b") + be(2) + "</w:p>",
         "A", true, false},
        {"its start before another", "<w:p>" + bs(1, "A") + bs(2, "B") + run("aaa") + be(2) + be(1) + "</w:p>", "A",
         false, false},
        {"empty", "<w:p>" + run("x") + bs(1, "A") + be(1) + run("y") + "</w:p>", "A", false, false},
        {"empty, text set", "<w:p>" + run("x") + bs(1, "A") + be(1) + run("y") + "</w:p>", "A", true, false},
        {"over part of a run", "<w:p>" + run("ab") + bs(1, "A") + "<w:r><w:t>cde</w:t></w:r>" + be(1) + "</w:p>", "A",
         false, false},
        {"with a comment", "<w:p>" + run("x ") + bs(1, "A") + run("aaa") + be(1) + run(" y") + "</w:p>", "A", true, true},
        {"in a hyperlink", "<w:p><w:hyperlink>" + bs(1, "A") + run("lenke") + be(1) + "</w:hyperlink></w:p>", "A", true,
         false},
        {"marks inside runs", "<w:p><w:r>" + bs(1, "A") + "<w:t>aaa</w:t>" + be(1) + "</w:r></w:p>", "A", true, false},
        {"more attributes", "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"A\" w:colFirst=\"0\"/>" + run("aaa") + be(1) +
                                "</w:p>",
         "A", true, false},
        {"over two paragraphs", "<w:p>" + bs(1, "A") + run("en") + "</w:p><w:p>" + run("to") + be(1) + "</w:p>", "A",
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        // Both passes open this one file, so they start from the same bytes and any difference in
        // the result comes from the removal.
        const QString path = make(c.body);
        const QString name = QString::fromLatin1(c.name);
        QByteArray xml[2];
        // Pass 0 sets the bookmark again over its own range; pass 1 removes it first and then adds
        // it. Each has its own Application, so nothing is carried over from one to the other.
        for (int anew = 0; anew < 2; ++anew) {
            Application a;
            Document &d = a.documents().open(path);
            Range r = d.bookmarks().item(name).range();
            if (c.commentBefore)
                d.comments().add(r, QStringLiteral("k"));
            if (c.setText)
                r.setText(QStringLiteral("Ny verdi"));
            // Kept as plain numbers, so that both passes build the range for the add in the same
            // way, also when the bookmark has been removed in between.
            const int start = r.start(), end = r.end();
            if (anew)
                d.bookmarks().item(name).remove();
            d.bookmarks().add(name, d.range(start, end));
            EXPECT_TRUE(d.core()->story->matchesFreshWalk());
            // The lookup uses the name given to the add, so in the "another case" shape "SI1" must
            // find the bookmark that began as "si1".
            EXPECT_EQ(d.bookmarks().item(name).range().start(), start);
            EXPECT_EQ(d.bookmarks().item(name).range().end(), end);
            // Only the main document part is compared, read out of the package as it would be
            // saved.
            xml[anew] = DocxPackage::fromBytes(d.packageBytes(), path)->partBytes(QStringLiteral("word/document.xml"));
            d.close(false);
        }
        // Compared as text, so a failure shows both versions of the XML.
        EXPECT_EQ(xml[0].toStdString(), xml[1].toStdString());
    }
}

TEST_F(WordEngineIndex, EveryCommentDeletedWhereverItsMarksLie)
{
    // Marks in paragraphs, in a cell, in a hyperlink, between paragraphs and
    // after the last one; the index answers for the rest as before.
    const auto ref = [](int id) {
        // The reference sits alone in its run, so deleting the comment has to take the run along;
        // the last check of this test looks for runs left empty.
        return "<w:r><w:commentReference w:id=\"" + std::to_string(id) + "\"/></w:r>";
    };
    const auto cs = [](int id) { return "<w:commentRangeStart w:id=\"" + std::to_string(id) + "\"/>"; };
    const auto ce = [](int id) { return "<w:commentRangeEnd w:id=\"" + std::to_string(id) + "\"/>"; };
    // Comment 1 starts outside any paragraph and ends inside one, 3 encloses the table with its
    // reference in the next paragraph, 4 lies in a hyperlink in a cell, and 5 comes after the last
    // paragraph with no reference at all.
    Document &d = app.documents().open(make(
        cs(1) + "<w:p><w:r><w:t>en</w:t></w:r>" + ce(1) + ref(1) + cs(2) +
        "<w:bookmarkStart w:id=\"1\" w:name=\"A\"/><w:r><w:t>to</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>" + ce(2) +
        ref(2) + "</w:p>" + cs(3) + "<w:tbl><w:tr><w:tc><w:p><w:hyperlink>" + cs(4) + "<w:r><w:t>tre</w:t></w:r>" +
        ce(4) + ref(4) + "</w:hyperlink></w:p></w:tc></w:tr></w:tbl>" + ce(3) + "<w:p>" + ref(3) + "<w:r><w:t>fire</w:t></w:r></w:p>" +
        cs(5) + ce(5)));
    ASSERT_TRUE(d.core()->story->marksIndexed());
    const std::string text = d.content().text().toStdString();
    const std::string marks = bookmarksOf(d);
    d.deleteAllComments();
    EXPECT_EQ(d.comments().count(), 0);
    expectIndexRight(d, "every comment deleted");
    // The same text and bookmark places as before show that a comment's marks and its reference
    // take up no position in the story.
    EXPECT_EQ(d.content().text().toStdString(), text);
    EXPECT_EQ(bookmarksOf(d), marks);
    // Added once the old comments are gone, to show that the index still gives usable places. It
    // accounts for the single start, end and reference counted below.
    d.comments().add(d.bookmarks().item(QStringLiteral("A")).range(), QStringLiteral("ny"));
    expectIndexRight(d, "a comment added after");
    d.save();
    const wordtest::Xml x = wordtest::documentOf(d.fullName());
    wordtest::expectCounts(x, {{"//w:commentRangeStart", 1}, {"//w:commentRangeEnd", 1}, {"//w:commentReference", 1},
                               {"//w:r[not(*)]", 0}});
}

} // namespace

TEST_F(WordEngineIndex, TextSetInsideOneParagraphKeepsTheIndex)
{
    // Positions: "abc" 0-2, mark M at 3, "def" 3-5, tab 6, "gh" 7-8, end of M
    // at 9, "lenke" 9-13 in a hyperlink, "x", a surrogate pair and "y" 14-17,
    // a drawing 18, the paragraph mark 19.
    const std::string body = "<w:p><w:r><w:t>abc</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"M\"/>"
                             "<w:r><w:rPr><w:b/></w:rPr><w:t>def</w:t><w:tab/><w:t>gh</w:t></w:r>"
                             "<w:bookmarkEnd w:id=\"1\"/><w:hyperlink><w:r><w:t>lenke</w:t></w:r></w:hyperlink>"
                             "<w:r><w:t>x\xF0\x9F\x98\x80y</w:t></w:r><w:r><w:drawing/></w:r></w:p><w:p/>";
    // The end is exclusive: 3-6 is "def", and 2-12 runs from "c" through the bookmark to the "n"
    // of "lenke", leaving "ab" before the new text and "ke" after it.
    struct Case {
        int start, end;
        const char *text;
        bool sameText; // the text comes out as the string replacement gives
    } cases[] = {
        {3, 6, "ny", true},                 // just after a mark
        {1, 8, "over merket", true},        // across a mark, a tab and parts of texts
        {2, 12, "inn i lenka", true},       // into a hyperlink
        {10, 12, "midt", true},             // inside it
        {18, 19, "bilde", true},            // over a drawing
        {7, 9, "to\rlinjer", false},        // a break (the paragraph mark counts one for CR)
        {0, 3, "\t", true},                 // a tab alone
        {4, 5, "", true},                   // nothing
        {13, 15, "\xC3\xA6\xC3\xB8", true}, // up to a surrogate pair
        {16, 17, "z", false},               // from inside one
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(QStringLiteral("%1-%2 \"%3\"").arg(c.start).arg(c.end).arg(text).toStdString());
        // Each case gets a fresh document, since the positions are those of the untouched body.
        Document &d = app.documents().open(make(body));
        const QString before = d.content().text();
        d.range(c.start, c.end).setText(text);
        // With a break, or a range that starts between the halves of a surrogate pair, plain
        // string replacement does not give the expected text. Those cases are held only to the
        // index and to agreement with the document opened again.
        if (c.sameText) {
            EXPECT_EQ(d.content().text().toStdString(),
                      QString(before).replace(c.start, c.end - c.start, text).toStdString());
        }
        expectIndexRight(d, "text set");
        d.close(false);
    }
}

TEST_F(WordEngineIndex, BookmarkPlacesAskedAgainAfterEditsAroundThem)
{
    // Marks directly in a paragraph, inside a hyperlink and around a whole
    // paragraph: their places asked again (through the blocks found before)
    // after text grows and shrinks before them, in their paragraph and in
    // another, are the places a fresh document gives.
    const std::string body =
        "<w:p><w:r><w:t>Foran</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"Rett\"/><w:r><w:t>cd</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"1\"/><w:hyperlink w:anchor=\"x\"><w:r><w:t>ef</w:t></w:r><w:bookmarkStart "
        "w:id=\"2\" w:name=\"Lenke\"/><w:r><w:t>gh</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:hyperlink></w:p>"
        "<w:bookmarkStart w:id=\"3\" w:name=\"Hele\"/><w:p><w:r><w:t>ij</w:t></w:r></w:p><w:bookmarkEnd w:id=\"3\"/>"
        "<w:p><w:r><w:t>Bak</w:t></w:r></w:p>";
    Document &d = app.documents().open(make(body));
    const std::string before = bookmarksOf(d);
    // "Foran" and its paragraph mark take 0-5, so "ab" starts at 6 and "cd" at 8. "Hele" encloses
    // a whole paragraph, so its range ends after the paragraph mark, at 18.
    EXPECT_EQ(before, "Hele 15-18 [ij\r]\nLenke 12-14 [gh]\nRett 8-10 [cd]\n");
    // Each edit works on the result of those before it. The first three change the opening
    // paragraph by +10, +2 and -3, so "Rett" moves from 8-10 to 17-19, and the last one replaces
    // its "d" at 18.
    const struct {
        int start, end;
        const char *text;
    } edits[] = {{0, 2, "Lengre foran"}, {6, 7, "xyz"}, {1, 4, ""}, {18, 19, "etter"}};
    for (const auto &e : edits) {
        d.range(e.start, e.end).setText(QString::fromUtf8(e.text));
        bookmarksOf(d); // every place asked, so each entry keeps its blocks
        expectIndexRight(d, e.text);
    }
    d.close(false);
}

TEST_F(WordEngineIndex, BookmarkNamesFoundWithoutRegardToCase)
{
    // Names folded as the word processor folds them, ASCII and beyond: the
    // table's lookups, its name order and a bookmark set again under
    // another case.
    std::string body;
    // The names are in the order of the document and not of the alphabet, so the order test below
    // cannot pass by document order.
    const char *names[] = {"SI1", "Ærlig", "Maße", "\u212Aelvin", "b_2"};
    int id = 0;
    for (const char *n : names) {
        const std::string i = std::to_string(++id);
        body += "<w:p><w:bookmarkStart w:id=\"" + i + "\" w:name=\"" + n + "\"/><w:r><w:t>v" + i +
                "</w:t></w:r><w:bookmarkEnd w:id=\"" + i + "\"/></w:p>";
    }
    Document &d = app.documents().open(make(body));
    // Taken once and used to the end, so it must also show what is added and removed through it
    // later on.
    Bookmarks bm = d.bookmarks();
    // Folding goes character by character. The capital sharp s folds to "ß", but "SS" does not,
    // and "ae" is not "æ". A name must also match in full: neither a beginning nor a trailing
    // space will do.
    const struct {
        const char *asked;
        const char *found; // the name of the bookmark found, or nullptr
    } lookups[] = {
        {"si1", "SI1"},        {"Si1", "SI1"},
        {"SI", nullptr},       {"SI1 ", nullptr},
        {"æRLIG", "Ærlig"},    {"aerlig", nullptr},
        {"MA\u1E9EE", "Maße"},                            // capital sharp s
        {"MASSE", nullptr},    {"KELVIN", "\u212Aelvin"}, // the Kelvin sign folds to k
        {"B_2", "b_2"},
    };
    for (const auto &l : lookups) {
        SCOPED_TRACE(l.asked);
        const QString asked = QString::fromUtf8(l.asked);
        EXPECT_EQ(bm.exists(asked), l.found != nullptr);
        if (l.found)
            EXPECT_EQ(bm.item(asked).name(), QString::fromUtf8(l.found));
    }
    QStringList order;
    for (int i = 1; i <= bm.count(); ++i)
        order << bm.item(i).name();
    // Sorted by the folded names. By raw code points "Maße" would come before "b_2", and the
    // Kelvin sign would come last, after "Æ".
    EXPECT_EQ(order.join(QLatin1Char(',')), QString::fromUtf8("b_2,\u212Aelvin,Maße,SI1,Ærlig"));
    // The name matches "SI1" apart from case, so the add replaces that bookmark: the count stays
    // at 5, the name takes the new spelling, and the range shrinks from 0-2 to 0-1.
    bm.add(QStringLiteral("si1"), d.range(0, 1));
    EXPECT_EQ(bm.count(), 5);
    EXPECT_EQ(bm.item(QStringLiteral("SI1")).name(), QStringLiteral("si1"));
    EXPECT_EQ(bm.item(QStringLiteral("SI1")).range().end(), 1);
    // Removed under a plain ASCII spelling, after which the spelling with the Kelvin sign must not
    // find it either.
    bm.item(QStringLiteral("kelvin")).remove();
    EXPECT_FALSE(bm.exists(QString::fromUtf8("\u212AELVIN")));
    EXPECT_EQ(bm.count(), 4);
    expectIndexRight(d, "names");
    d.close(false);
}

TEST(WordEngineText, TagsOfShortAndLongNames)
{
    // Names without their prefix. Beside the known ones stand near misses: one letter changed
    // ("sPr"), cut short ("rP") or longer ("rPrChange", "bookmarkStartX"), so a match on only part
    // of a name or on its length would show.
    const struct {
        const char *local;
        Tag tag;
    } cases[] = {{"p", Tag::P},
                 {"r", Tag::R},
                 {"t", Tag::T},
                 {"b", Tag::Other},
                 {"", Tag::Other},
                 {"rPr", Tag::RPr},
                 {"pPr", Tag::PPr},
                 {"sPr", Tag::Other},
                 {"rP", Tag::Other},
                 {"rPrChange", Tag::Other},
                 {"pPrDefault", Tag::Other},
                 {"tr", Tag::Tr},
                 {"br", Tag::Br},
                 {"tc", Tag::Tc},
                 {"tblPr", Tag::TblPr},
                 {"bookmarkStart", Tag::BookmarkStart},
                 {"bookmarkEnd", Tag::BookmarkEnd},
                 {"commentReference", Tag::CommentReference},
                 {"bookmarkStartX", Tag::Other}};
    // Compared as int so that a failure prints readable numbers, with the name added to tell the
    // cases apart.
    for (const auto &c : cases)
        EXPECT_EQ(int(WordNames::tagOf(c.local)), int(c.tag)) << c.local;
}

TEST(WordEngineText, Utf16LengthOfEveryMixAndLength)
{
    // Texts of every length from 0 to 20 bytes in each mix of one- to
    // four-byte characters, so that each kind lies in the words of eight
    // and in the last few bytes alike.
    const char *chars[] = {"a", "\xC3\xA6", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}; // a æ € and one outside the BMP
    // The mix is read as three two-bit digits, each choosing one of the four characters, and the
    // pattern repeats every third character. Mix 27 has the digits 3, 2, 1 from the low end: the
    // emoji, €, æ.
    for (int mix = 0; mix < 64; ++mix) {
        for (int count = 0; count <= 9; ++count) {
            std::string s;
            for (int i = 0; i < count; ++i)
                s += chars[(mix >> (2 * (i % 3))) & 3];
            SCOPED_TRACE(s);
            // Qt's own conversion is the yardstick. The length is in UTF-16 units, so the
            // character outside the BMP counts two: mix 27 with four characters is 13 bytes and 2
            // + 1 + 1 + 2 = 6 units.
            EXPECT_EQ(utf16Length(s.c_str()), QString::fromUtf8(s).size());
        }
    }
}
