/*
 * Writes files as UTF-16 with no byte-order mark, in both byte orders, and checks that loading,
 * logging and case creation refuse them with a message and leave the bytes alone. A second test
 * feeds tb::TextFile the neighbouring forms, from Windows-1252 to a lone NUL byte, which must
 * still load. Together they fence in the detection from both sides.
 */
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "KeyValueList.h"
#include "TextFile.h"
#include "Datamappe.h"
#include "Logg.h"

#include <QDir>
#include <QStringEncoder>

using tb::test::readBytes;
using tb::test::writeBytes;

namespace {

// Without the WriteBom flag the encoder emits no mark: "A" becomes 41 00 in little-endian and 00
// 41 in big-endian.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QStringEncoder enc(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE);
    return enc(text);
}

} // namespace

// A text file saved as UTF-16 without a byte-order mark read as Windows-1252
// gives keys with NULs in them and was then written back broken.
class Utf16WithoutBom : public DataFolderTest {};

TEST_F(Utf16WithoutBom, IsRefusedWithAMessageAndLeftAsItIs)
{
    for (const bool be : {false, true}) {
        SCOPED_TRACE(be ? "big-endian" : "little-endian");
        const QString folder = casePath("Tunbytte0001");
        QDir().mkpath(folder);
        const QByteArray bytes = utf16("Navn=Hansen\r\nAktiv=True\r\n", be);
        const QString logg = folder + "/Logg.txt";
        writeBytes(logg, bytes);

        tb::KeyValueList kv;
        // load only answers false. The reason comes from an EFileError built afterwards from the
        // same path, and it must name both file and encoding.
        EXPECT_FALSE(kv.load(logg));
        const QString why = QString::fromStdString(tb::EFileError(logg).what());
        EXPECT_TRUE(why.contains(logg) && why.contains("UTF-16")) << why.toStdString();

        // The log is not rewritten.
        try {
            LoggFoerFil(logg, "Opprettet");
            ADD_FAILURE() << "no EFileError";
        } catch (const tb::EFileError &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains("UTF-16"));
        }
        // Compared as bytes, since a text comparison could miss a change of encoding.
        EXPECT_EQ(readBytes(logg), bytes);

        // A case counter in that form stops case creation with the message.
        const QString counter = casePath("Info.txt");
        writeBytes(counter, utf16("LastNumber=4\r\n", be));
        // Emptied so that lastText can only come from the case creation below, which signals
        // failure by an empty folder path.
        messages.clear();
        EXPECT_EQ(LagNyttTunbytte("kari"), "");
        EXPECT_TRUE(messages.lastText().contains("UTF-16")) << messages.lastText().toStdString();
        EXPECT_EQ(readBytes(counter), utf16("LastNumber=4\r\n", be));
    }
}

TEST_F(Utf16WithoutBom, OtherFilesStillRead)
{
    // The UTF-8 literal is split after its mark because "A" is a hex digit and would be drawn into
    // the \xBF escape. The NUL is added as its own QByteArray because a C string would end there;
    // 7 is the length of the text before it.
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"Windows-1252", "Navn=\xD8ystein\r\n", {"Navn=\u00d8ystein"}},
        {"UTF-16 with mark", QByteArray("\xFF\xFE") + utf16("A=1\r\n", false), {"A=1"}},
        {"UTF-8 with mark",
         "\xEF\xBB\xBF"
         "A=\xC3\xA6\r\n",
         {"A=\u00e6"}},
        {"one NUL byte",
         QByteArray("A=1\r\nB=", 7) + QByteArray(1, '\0') + "2\r\nC=3\r\n",
         {"A=1", QString("B=") + QChar(0) + "2", "C=3"}},
        {"empty", "", {}},
    };
    for (const auto &c : cases) {
        const QString file = data + "/fil.txt";
        writeBytes(file, c.bytes);
        tb::TextFile tf;
        EXPECT_TRUE(tf.load(file)) << c.what;
        EXPECT_EQ(tf.lines, c.lines) << c.what;
    }
}
