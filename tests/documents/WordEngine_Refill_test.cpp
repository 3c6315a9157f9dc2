// Faults seen when documents go back and forth between the engine and the
// desktop editor: comment dates, characters XML forbids, marks inside a
// replaced range, simple fields.
#include "Clock.h"
#include "WordEngine.h"
#include "wordengine_testutil.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tb::word;
using wordtest::Xml;

namespace {

class WordEngineRefill : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Application app;

    QString make(const std::string &body, const QString &name = QStringLiteral("Dok1.doc"))
    {
        const QString path = dir.filePath(name);
        wordtest::writeFile(path, wordtest::makeDocx(body));
        return path;
    }
    // What the Word layer does to fill a bookmark.
    static void fillBookmark(Document &d, const QString &name, const QString &text, const QString &comment,
                             const QString &newName = {})
    {
        const QString target = newName.isEmpty() ? name : newName;
        Range r = d.bookmarks().item(name).range();
        r.setText(text);
        r.select();
        d.bookmarks().add(target, d.selection().range());
        d.comments().add(d.bookmarks().item(target).range(), comment);
    }
};

const std::string kOneBookmark =
    "<w:p><w:r><w:t xml:space=\"preserve\">Selger: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"SI1101\"/>"
    "<w:r><w:t>XXXX</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>";

TEST_F(WordEngineRefill, CommentDatesAreWrittenInUtc)
{
    // 14:07 in Oslo in winter is 13:07 UTC; in summer 12:07 UTC.
    struct Case {
        QDateTime local;
        const char *expected;
    } cases[] = {
        {QDateTime(QDate(2025, 3, 5), QTime(14, 7, 30), QTimeZone("Europe/Oslo")), "2025-03-05T13:07:30Z"},
        {QDateTime(QDate(2025, 7, 1), QTime(0, 30, 0), QTimeZone("Europe/Oslo")), "2025-06-30T22:30:00Z"},
    };
    for (const Case &c : cases) {
        tb::FixedClock clock(c.local);
        tb::Clock::setInstance(&clock);
        const QString path = make(kOneBookmark, QStringLiteral("dato.doc"));
        Document &d = app.documents().open(path);
        d.comments().add(d.bookmarks().item(QStringLiteral("SI1101")).range(), QStringLiteral("Merknad"));
        d.save();
        d.close(false);
        tb::Clock::setInstance(nullptr);
        Xml x(wordtest::partOf(path, QStringLiteral("word/comments.xml")));
        EXPECT_EQ(x.text("//w:comment/@w:date"), c.expected);
    }
}

} // namespace
