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

// Bytes XML 1.0 forbids in a UTF-8 part: C0 controls other than tab, line
// feed and carriage return, U+FFFE, U+FFFF and encoded surrogates, raw or as
// character references.
bool hasForbiddenXmlBytes(const QByteArray &b)
{
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
        if (c == 0xEF && i + 2 < b.size() && static_cast<unsigned char>(b[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(b[i + 2]) == 0xBE || static_cast<unsigned char>(b[i + 2]) == 0xBF))
            return true;
        if (c == 0xED && i + 1 < b.size() && static_cast<unsigned char>(b[i + 1]) >= 0xA0)
            return true;
    }
    // Character references to the same code points are forbidden as well.
    static const QRegularExpression ref(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    for (auto it = ref.globalMatch(QString::fromUtf8(b)); it.hasNext();) {
        const auto m = it.next();
        const uint cp = m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16);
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
    const std::string body =
        kOneBookmark +
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"SF1\"/><w:enabled/><w:textInput/>"
        "</w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>     </w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    int n = 0;
    for (const QString &value : kHostileValues) {
        const QString path = make(body, QStringLiteral("v%1.doc").arg(n++));
        Document &d = app.documents().open(path);
        fillBookmark(d, QStringLiteral("SI1101"), value, value);
        d.formFields().item(QStringLiteral("SF1")).setResult(value);
        d.range(0, 0).setText(value); // typed at the start of the story
        d.save();
        d.close(false);
        for (const char *part : {"word/document.xml", "word/comments.xml"}) {
            const QByteArray bytes = wordtest::partOf(path, QLatin1String(part));
            EXPECT_FALSE(hasForbiddenXmlBytes(bytes)) << part << " for " << value.toStdString();
        }
        // The bookmark still covers what was written, so a re-fill works.
        Document &again = app.documents().open(path);
        fillBookmark(again, QStringLiteral("SI1101"), QStringLiteral("Ny"), QString());
        EXPECT_TRUE(again.content().text().contains(QStringLiteral("Selger: Ny\r"))) << value.toStdString();
        again.close(false);
    }
}

} // namespace
