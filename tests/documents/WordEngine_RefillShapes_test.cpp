// Bookmarks filled, saved in LibreOffice and filled again: each keeps exactly
// its new value, whatever its shape, in .docx and in the binary .doc.
#include "OfficeRunner.h"
#include "WordEngine.h"
#include "wordengine_testutil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using namespace tb::word;

namespace {

// What the Word layer does to fill a bookmark.
void fillBookmark(Document &d, const QString &name, const QString &value, const QString &comment)
{
    // The range stays in hand after setText, and it is r that is selected, so the selection spans
    // the new value when the bookmark is set from it below.
    Range r = d.bookmarks().item(name).range();
    r.setText(value);
    r.select();
    // Adds the bookmark again under the same name over the new text. A later refill looks it up by
    // that name, so a span one character too short or too long would show up as text left behind
    // in the next round.
    d.bookmarks().add(name, d.selection().range());
    // An empty comment adds none, which is how the Comments::None cases run. The anchor is looked
    // up by name again, so it follows the bookmark just added and not the old range.
    if (!comment.isEmpty())
        d.comments().add(d.bookmarks().item(name).range(), comment);
}

// The adviser opens the document in LibreOffice and saves it in the format it has.
void libreOfficeSave(const QString &path, bool binaryDoc = false)
{
    // The conversion is an argument, so it has finished reading path before writeFile overwrites
    // that same file. Filter and extension have to change together, since both follow binaryDoc.
    wordtest::writeFile(path, OfficeRunner::convert(path,
                                                    binaryDoc ? QStringLiteral("doc:MS Word 97")
                                                              : QStringLiteral("docx:MS Word 2007 XML"),
                                                    binaryDoc ? QStringLiteral("doc") : QStringLiteral("docx")));
}

QString libreOfficeText(const QString &path)
{
    // The export filter is told to write UTF-8, which is why the bytes are decoded as UTF-8; Å and
    // Ø in the values would not match otherwise.
    return QString::fromUtf8(
        OfficeRunner::convert(path, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
}

// Every shape a filled bookmark takes in a paragraph: over one run or over
// runs of different formatting, inside the paragraph or ending it, first in
// its paragraph or after another filled bookmark, in the body or in a table
// cell. Bookmark Mi holds the shape's value, Fi the one before it.
struct Shape {
    // The order of the fields matters: allShapes fills them by position from bits 0 to 3.
    bool severalRuns, atEnd, afterAnother, inCell;
};

std::vector<Shape> allShapes()
{
    // Counts through all 16 combinations of the four flags, so the index is the bit pattern. Shape
    // 13 is 8 + 4 + 1: in a cell, after another bookmark and over several runs, but not ending its
    // paragraph.
    std::vector<Shape> out;
    for (int bits = 0; bits < 16; ++bits)
        out.push_back({bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)});
    return out;
}

std::string shapesBody(const std::vector<Shape> &shapes)
{
    // The preserve attribute keeps the spaces at the edges of texts such as "L0: " and " slutt",
    // which the line checks compare exactly.
    auto run = [](const char *props, const std::string &text) {
        return std::string("<w:r>") + props + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
    };
    std::string body;
    // Runs on across all paragraphs, because a bookmark's start and end are paired by id. With
    // shape 4 the F bookmark and the M bookmark take two ids, with shape 0 only one is used.
    int id = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape &s = shapes[i];
        const std::string n = std::to_string(i);
        std::string p = "<w:p>" + run("", "L" + n + ": ");
        if (s.afterAnother) {
            p += "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"F" + n + "\"/>" +
                 run("<w:rPr><w:u w:val=\"single\"/></w:rPr>", "«Før»") + "<w:bookmarkEnd w:id=\"" +
                 std::to_string(id) + "\"/>" + run("", ", ");
            ++id;
        }
        p += "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"M" + n + "\"/>";
        // Bold and italic keep the two halves apart as separate runs, so filling the bookmark has
        // to replace text across a run border.
        p += s.severalRuns ? run("<w:rPr><w:b/></w:rPr>", "«For") + run("<w:rPr><w:i/></w:rPr>", "navn»")
                           : run("", "«Navn»");
        // The postfix increment gives the end the id its start was written with and only then
        // moves on to the next bookmark.
        p += "<w:bookmarkEnd w:id=\"" + std::to_string(id++) + "\"/>";
        if (!s.atEnd)
            p += run("", " slutt");
        p += "</w:p>";
        // Shapes 8 to 15 are all in cells, so their tables follow one another. The empty paragraph
        // after each table keeps them separate and gives the body a last paragraph.
        if (s.inCell)
            p = "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/>"
                "<w:gridCol w:w=\"5000\"/></w:tblGrid><w:tr><w:tc><w:p>" +
                run("", "Celle " + n) + "</w:p></w:tc><w:tc>" + p + "</w:tc></w:tr></w:tbl><w:p/>";
        body += p;
    }
    return body;
}

// The line a shape reads once filled with value.
QString shapeLine(size_t i, const Shape &s, const QString &value)
{
    // Both bookmarks of a paragraph get the same value, so shape 5 filled with "Ola <&> Å" reads
    // "L5: Ola <&> Å, Ola <&> Å slutt". The label and colon make each line unique, as "L1: " does
    // not occur in "L11: ".
    QString line = QStringLiteral("L%1: ").arg(i);
    if (s.afterAnother)
        line += value + QStringLiteral(", ");
    return line + value + (s.atEnd ? QString() : QStringLiteral(" slutt"));
}

enum class Format { Docx, Doc };
enum class Comments { Added, AddedOldOnesRemoved, None };

// Each case runs the same document through fill, LibreOffice save and check, twice over. The index
// in shapes ties together the body, the bookmark names and the expected lines.
class RefillEveryShape : public ::testing::TestWithParam<std::tuple<Format, Comments>> {
protected:
    QTemporaryDir dir;
    Application app;

    void fill(const QString &path, const QString &value)
    {
        const Comments c = std::get<1>(GetParam());
        Document &d = app.documents().open(path);
        // Has something to remove only in the second round, when the file carries the comments of
        // the first fill; the document as made has none.
        if (c == Comments::AddedOldOnesRemoved)
            d.deleteAllComments();
        const QString comment = c == Comments::None ? QString() : QStringLiteral("Fra sentrale data");
        for (size_t i = 0; i < shapes.size(); ++i) {
            const QString n = QString::number(i);
            // F is filled before M, in the order they stand in the paragraph, so the text before M
            // has already changed length when M is filled.
            if (shapes[i].afterAnother)
                fillBookmark(d, QStringLiteral("F") + n, value, comment);
            fillBookmark(d, QStringLiteral("M") + n, value, comment);
        }
        d.save();
        d.close(false);
    }
    bool binaryDoc() const { return std::get<0>(GetParam()) == Format::Doc; }
    const std::vector<Shape> shapes = allShapes();
};

TEST_P(RefillEveryShape, EveryBookmarkHoldsExactlyTheNewValueAfterEachRoundTrip)
{
    if (!OfficeRunner::officeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const bool doc = binaryDoc();
    const QString path = dir.filePath(doc ? QStringLiteral("Avtale.doc") : QStringLiteral("Avtale.docx"));
    // The package is written as docx even under the .doc name. The first fill therefore opens a
    // docx package in both formats, and only the LibreOffice save turns it into a binary .doc.
    wordtest::writeFile(path, wordtest::makeDocx(shapesBody(shapes)));
    // The second value shorter than the first, so a character left behind shows.
    const QString values[] = {QStringLiteral("Kari Nordmann <&> Ørjan"), QStringLiteral("Ola <&> Å")};
    // The second pass does not start afresh: it fills the file that LibreOffice wrote in the first
    // pass, which is the step under test.
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        fill(path, value);
        libreOfficeSave(path, doc);
        // Makes sure the conversion left a binary .doc at path, so that the next fill really works
        // on that format and not on the package written at the start.
        if (doc)
            ASSERT_TRUE(wordtest::readFile(path).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));

        Document &d = app.documents().open(path);
        const QString text = d.content().text();
        for (size_t i = 0; i < shapes.size(); ++i) {
            const QString n = QString::number(i);
            EXPECT_EQ(d.bookmarks().item(QStringLiteral("M") + n).range().text().toStdString(), value.toStdString())
                << "M" << i;
            if (shapes[i].afterAnother)
                EXPECT_EQ(d.bookmarks().item(QStringLiteral("F") + n).range().text().toStdString(), value.toStdString())
                    << "F" << i;
            // The paragraph mark is part of the search, so a character left between the value and
            // the end of the paragraph makes the line miss even when the bookmark itself reads
            // right.
            const QString line = shapeLine(i, shapes[i], value) + QLatin1Char('\r');
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        }
        d.close(false);
        // The text export is made for the last value only, after both rounds. The test on the
        // value works because the two values differ.
        if (value != values[std::size(values) - 1])
            continue;
        // What LibreOffice itself reads in the file.
        const QString office = libreOfficeText(path);
        for (size_t i = 0; i < shapes.size(); ++i) {
            const QString line = shapeLine(i, shapes[i], value);
            // Accepts either line ending, but one must follow directly, for the same reason as the
            // paragraph mark above.
            EXPECT_TRUE(office.contains(line + QLatin1Char('\n')) || office.contains(line + QStringLiteral("\r\n")))
                << line.toStdString() << "\n"
                << office.toStdString();
        }
    }
}

// Two formats times three ways with comments give six cases.
INSTANTIATE_TEST_SUITE_P(FormatsAndComments, RefillEveryShape,
                         ::testing::Combine(::testing::Values(Format::Docx, Format::Doc),
                                            ::testing::Values(Comments::Added, Comments::AddedOldOnesRemoved,
                                                              Comments::None)),
                         [](const auto &info) {
                             const Comments c = std::get<1>(info.param);
                             // Yields names such as DocxWithComments and DocOldCommentsRemoved;
                             // GoogleTest takes only letters, digits and underscores here, and
                             // each name has to be unique.
                             return std::string(std::get<0>(info.param) == Format::Doc ? "Doc" : "Docx") +
                                    (c == Comments::Added  ? "WithComments"
                                     : c == Comments::None ? "WithoutComments"
                                                           : "OldCommentsRemoved");
                         });

// The case seen in the field: two bookmarks in one paragraph, the second over
// two runs and ending it, filled with comments, saved in LibreOffice, filled again.
TEST(RefillSeenInTheField, ASecondFillOverALibreOfficeSaveLeavesNoCharacterBehind)
{
    if (!OfficeRunner::officeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    Application app;
    const QString path = dir.filePath(QStringLiteral("Kontrakt.docx"));
    wordtest::writeFile(path, wordtest::readFile(QStringLiteral(
                                  TB_SOURCE_DIR "/tests/documents/data/refill-two-runs-at-paragraph-end.docx")));
    {
        Document &d = app.documents().open(path);
        fillBookmark(d, QStringLiteral("SIA101"), QStringLiteral("Nordmann"), QStringLiteral("Fra sentrale data"));
        // The value holds characters that XML must escape and one outside ASCII, so a mistake in
        // escaping or in counting characters shows in the text read back.
        fillBookmark(d, QStringLiteral("SIA102"), QStringLiteral("Kari <&> Ørjan"),
                     QStringLiteral("Fra sentrale data"));
        d.save();
        d.close(false);
    }
    libreOfficeSave(path);
    Document &d = app.documents().open(path);
    // Checked between the rounds, so a fault from the first save is told apart from one in the
    // second fill.
    EXPECT_EQ(d.bookmarks().item(QStringLiteral("SIA102")).range().text(), QStringLiteral("Kari <&> Ørjan"));
    // Only the second bookmark is filled again; "Nordmann" from the first round has to stand
    // untouched in the line checked below.
    fillBookmark(d, QStringLiteral("SIA102"), QStringLiteral("Ola <&> Å"), QStringLiteral("Fra sentrale data"));
    d.save();
    d.close(false);
    libreOfficeSave(path);
    Document &again = app.documents().open(path);
    EXPECT_EQ(again.bookmarks().item(QStringLiteral("SIA102")).range().text(), QStringLiteral("Ola <&> Å"));
    // The start of the text and the paragraph mark frame the whole first paragraph: nothing may be
    // left before, between or after the two values.
    EXPECT_TRUE(again.content().text().startsWith(QStringLiteral("Selger: Nordmann, Ola <&> Å\r")))
        << again.content().text().toStdString();
    again.close(false);
    const QString office = libreOfficeText(path);
    EXPECT_TRUE(office.contains(QStringLiteral("Selger: Nordmann, Ola <&> Å\n"))) << office.toStdString();
}

} // namespace
