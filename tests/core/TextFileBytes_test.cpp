#include "KeyValueList.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using tb::test::readBytes;
using tb::test::writeBytes;

// A file with a UTF-8 mark whose bytes are not all UTF-8 comes back from a
// load and save byte for byte where its lines were not changed.
TEST(TextFileBytes, InvalidUtf8IsWrittenBackAsItWas)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const struct {
        const char *what;
        QByteArray body;
    } cases[] = {
        {"Windows-1252 letter", "Navn=\xD8ystein\r\n"},
        {"lone continuation byte", "A=x\x80y\r\n"},
        {"cut sequence at the end", "A=\xC3\r\n"},
        {"cut sequence at end of file", "A=1\r\nB=\xE2\x82"},
        {"overlong slash", "A=\xC0\xAF\r\n"},
        {"encoded surrogate", "A=\xED\xA0\x80\xED\xB2\x80\r\n"},
        {"above U+10FFFF", "A=\xF4\x90\x80\x80\r\n"},
        {"valid and invalid mixed", "A=\xC3\xA6\xFF\xF0\x9F\x98\x80\xFE\xC3\xB8\r\n"},
        {"invalid byte after a four-byte letter", "A=\xF0\x9F\x98\x80\xDC\r\n"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("Sentral.txt");
        QByteArray body = c.body;
        writeBytes(path, bom + body);
        tb::KeyValueList kv;
        ASSERT_TRUE(kv.load(path));
        EXPECT_EQ(kv.encoding(), tb::TextEncoding::Utf8Bom);
        kv.setValue("Ny", "\u00e6\u00f8\u00e5");
        ASSERT_TRUE(kv.save(path));
        if (!body.endsWith("\r\n"))
            body += "\r\n";
        EXPECT_EQ(readBytes(path), bom + body + "Ny=\xC3\xA6\xC3\xB8\xC3\xA5\r\n");

        // The plain helpers keep them too.
        const QStringList lines = tb::TextFile::readLines(path);
        ASSERT_TRUE(tb::TextFile::writeLines(path, lines, tb::TextEncoding::Utf8Bom));
        EXPECT_EQ(readBytes(path), bom + body + "Ny=\xC3\xA6\xC3\xB8\xC3\xA5\r\n");
    }
}

// Only the first mark tells the encoding; one more at the start is text and
// is written back.
TEST(TextFileBytes, ASecondMarkAtTheStartIsKept)
{
    const QList<QByteArray> files = {QByteArray("\xFF\xFE\xFF\xFE" "A\0=\0" "1\0\r\0\n\0", 14),
                                     QByteArray("\xFE\xFF\xFE\xFF" "\0A\0=\0" "1\0\r\0\n", 14),
                                     QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "A=1\r\n")};
    QTemporaryDir dir;
    for (const QByteArray &bytes : files) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString path = dir.filePath("a.txt");
        writeBytes(path, bytes);
        tb::TextFile f;
        ASSERT_TRUE(f.load(path));
        EXPECT_EQ(f.lines, QStringList{QString(QChar(0xFEFF)) + "A=1"});
        ASSERT_TRUE(f.save(path));
        EXPECT_EQ(readBytes(path), bytes);
    }
}

TEST(TextFileBytes, ValidUtf8StillReadsAsLetters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    writeBytes(path, "\xEF\xBB\xBF"
                     "A=\xC3\xA6\xE2\x82\xAC\xF0\x9F\x98\x80\r\n");
    tb::KeyValueList kv;
    ASSERT_TRUE(kv.load(path));
    EXPECT_EQ(kv.value("A"), QString::fromUtf8("\u00e6\u20ac\U0001F600"));
}

// A file that holds NUL bytes must never be written in a form that the next
// load takes for UTF-16 without a mark and refuses.
TEST(TextFileBytes, NulBytesNeverMakeTheFileUnreadable)
{
    const QList<QByteArray> starts = {QByteArray(1, '\0'), QByteArray(2, '\0'), QByteArray("\0A\0B\0C", 6),
                                      QByteArray("A\0B\0C\0D\0", 8)};
    QTemporaryDir dir;
    for (const QByteArray &start : starts) {
        SCOPED_TRACE(start.toHex().toStdString());
        const QString path = dir.filePath("Sentral.txt");
        writeBytes(path, start);
        tb::KeyValueList kv;
        if (!kv.load(path))
            continue; // refused from the start: nothing to write back
        for (const QStringList &set : {QStringList{}, QStringList{"101"}, QStringList{"101", "102"}}) {
            for (const QString &key : set)
                kv.setValue(key, "x");
            ASSERT_TRUE(kv.save(path));
            tb::KeyValueList again;
            EXPECT_TRUE(again.load(path)) << readBytes(path).toHex().toStdString();
            for (const QString &key : set)
                EXPECT_EQ(again.value(key), "x");
        }
    }
}

// A file written again keeps the permissions it had, as Qt copies them: its
// own bits, and the owner's widened to what the saving user may do.
TEST(TextFileBytes, ASaveKeepsThePermissionsOfTheFileItReplaces)
{
    using P = QFileDevice;
    const QList<QFileDevice::Permissions> cases = {
        P::ReadOwner | P::WriteOwner,
        P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther,
        P::ReadOwner | P::ReadGroup | P::ReadOther, // read-only
        P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup,
        P::ReadOwner | P::WriteOwner | P::ExeOther, // only others may run it
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Dok1.docx"), reference = dir.filePath("Kopi.docx");
    const auto own = [](QFileDevice::Permissions p) {
        return p & (P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup |
                    P::ReadOther | P::WriteOther | P::ExeOther);
    };
    for (const QFileDevice::Permissions perms : cases) {
        SCOPED_TRACE(int(perms));
        QFile::remove(path);
        writeBytes(path, "gammel");
        ASSERT_TRUE(QFile::setPermissions(path, perms));
        // What Qt makes of the old file's permissions on a new one.
        QFile::remove(reference);
        writeBytes(reference, "x");
        ASSERT_TRUE(QFile::setPermissions(reference, QFile::permissions(path)));

        ASSERT_TRUE(tb::saveBytes(path, "ny"));
        EXPECT_EQ(readBytes(path), "ny");
        EXPECT_EQ(own(QFile::permissions(path)), own(QFile::permissions(reference)));
    }
}
