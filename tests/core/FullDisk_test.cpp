#include "ChildProcess.h"
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "KeyValueList.h"
#include "TextFile.h"
#include "FilOperasjoner.h"
#include "Logg.h"

#include <QDir>

using tb::test::readBytes;
using tb::test::runWithFileSizeLimit;
using tb::test::writeBytes;

// A small whole-file save that cannot be written (writes fail with EFBIG past
// a size limit) must report the failure and leave the old file as it was.
class FullDisk : public DataFolderTest {
protected:
    QString folder() const { return casePath("Tunbytte0001"); }
    QString file() const { return folder() + "/Info.txt"; }
    void SetUp() override
    {
        DataFolderTest::SetUp();
        QDir().mkpath(folder());
        writeBytes(file(), kOld);
    }
    // Runs save in a child where files stay under 100 bytes; true when the
    // save reported success there.
    bool savedUnderLimit(const std::function<bool()> &save)
    {
        const int rc = runWithFileSizeLimit(100, [&] { return save() ? 1 : 0; });
        EXPECT_GE(rc, 0);
        EXPECT_LE(rc, 1);
        return rc == 1;
    }
    void expectOldFileKept()
    {
        EXPECT_EQ(readBytes(file()), kOld);
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Info.txt"});
    }
    static inline const QByteArray kOld = "Navn=Hansen\r\nAktiv=True\r\n";
};

TEST_F(FullDisk, SmallSavesFailAndKeepTheOldFile)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString("N%1=verdi").arg(i); // about 1.2 KB, far below any write buffer
    const struct {
        const char *what;
        std::function<bool()> save;
    } savers[] = {
        {"TextFile::writeLines", [&] { return tb::TextFile::writeLines(file(), lines); }},
        {"TextFile::save (UTF-8)",
         [&] {
             tb::TextFile tf;
             tf.lines = lines;
             tf.encoding = tb::TextEncoding::Utf8Bom;
             return tf.save(file());
         }},
        {"KeyValueList::save", [&] { return tb::KeyValueList(lines).save(file()); }},
        {"saveBytes", [&] { return tb::saveBytes(file(), lines.join("\r\n").toLatin1()); }},
        {"LoggFoerFil",
         [&] {
             try {
                 LoggFoerFil(file(), lines.join("\r\n"));
                 return true;
             } catch (const tb::EFileError &e) {
                 return !QString::fromStdString(e.what()).contains(file());
             }
         }},
    };
    for (const auto &s : savers) {
        SCOPED_TRACE(s.what);
        EXPECT_FALSE(savedUnderLimit(s.save));
        expectOldFileKept();
        // Without the limit the same save goes through.
        if (std::string(s.what) != "LoggFoerFil") {
            EXPECT_TRUE(s.save());
            EXPECT_NE(readBytes(file()), kOld);
            writeBytes(file(), kOld);
        }
    }
}

TEST_F(FullDisk, CopyOfASmallFileFailsAndKeepsTheOldFile)
{
    const QString source = data + "/kilde.txt";
    writeBytes(source, QByteArray(2000, 'x'));
    EXPECT_FALSE(savedUnderLimit([&] { return FileCopy(source, file()); }));
    expectOldFileKept();
    EXPECT_TRUE(FileCopy(source, file()));
    EXPECT_EQ(readBytes(file()).size(), 2000);
}
