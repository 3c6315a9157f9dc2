#include "DataFolder_fixture.h"
#include "FileError.h"
#include "KeyValueList.h"
#include "TextFile.h"
#include "AktivTilstand.h"
#include "Logg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using tb::test::readBytes;
using tb::test::writeBytes;

// A file of the data folder that is a symbolic link out of it is never
// written through; links that stay inside are.
class DataLinks : public DataFolderTest {
protected:
    QString folder() const { return casePath("Tunbytte0001"); }
    QString outside() const { return tmp.path() + "/utenfor"; }
    void SetUp() override
    {
        DataFolderTest::SetUp();
        QDir().mkpath(folder());
        QDir().mkpath(outside());
    }
    // Runs save, which must fail or throw with a message naming file.
    void expectRefused(const QString &file, const std::function<bool()> &save)
    {
        QString why;
        try {
            EXPECT_FALSE(save());
            why = QString::fromStdString(tb::EFileError(file).what());
        } catch (const tb::EFileError &e) {
            why = QString::fromStdString(e.what());
        }
        EXPECT_TRUE(why.contains(file) && why.contains("lenke")) << why.toStdString();
    }
};

TEST_F(DataLinks, SavesNeverWriteThroughALinkOutOfTheDataFolder)
{
    const struct {
        const char *name;
        std::function<bool(const QString &)> save;
    } savers[] = {
        {"Info.txt", [](const QString &f) { return tb::KeyValueList(QStringList{"Navn=Ny"}).save(f); }},
        {"Logg.txt",
         [](const QString &f) {
             LoggFoerFil(f, "Åpnet");
             return true;
         }},
        {"Sentral.txt", [](const QString &f) { return tb::TextFile::writeLines(f, {"A=1"}); }},
    };
    for (const auto &s : savers) {
        SCOPED_TRACE(s.name);
        const QString file = folder() + "/" + s.name;
        // A link to an existing file outside: the outside file stays.
        const QString target = outside() + "/" + s.name;
        writeBytes(target, "hemmelig\r\n");
        ASSERT_TRUE(QFile::link(target, file));
        expectRefused(file, [&] { return s.save(file); });
        EXPECT_EQ(readBytes(target), "hemmelig\r\n");
        EXPECT_TRUE(QFileInfo(file).isSymLink());
        // A dangling link: no file appears outside.
        QFile::remove(file);
        QFile::remove(target);
        ASSERT_TRUE(QFile::link(outside() + "/ny.txt", file));
        expectRefused(file, [&] { return s.save(file); });
        EXPECT_FALSE(QFileInfo::exists(outside() + "/ny.txt"));
        QFile::remove(file);
        EXPECT_TRUE(QDir(outside()).entryList(QDir::Files | QDir::Hidden).isEmpty() ||
                    QDir(outside()).entryList(QDir::Files | QDir::Hidden) == QStringList{});
    }

    // A case folder that is itself a link out of the data folder.
    const QString linked = casePath("Tunbytte0002");
    ASSERT_TRUE(QFile::link(outside(), linked));
    expectRefused(linked + "/Info.txt",
                  [&] { return tb::KeyValueList(QStringList{"Navn=Ny"}).save(linked + "/Info.txt"); });
    EXPECT_FALSE(QFileInfo::exists(outside() + "/Info.txt"));
}

TEST_F(DataLinks, LinksInsideTheDataFolderAndFilesOutsideItAreWritten)
{
    // A link to another file of the data folder is written through, as before.
    const QString target = casePath("Felles.txt");
    writeBytes(target, "A=0\r\n");
    ASSERT_TRUE(QFile::link(target, folder() + "/Sentral.txt"));
    EXPECT_TRUE(tb::TextFile::writeLines(folder() + "/Sentral.txt", {"A=1"}));
    EXPECT_EQ(readBytes(target), "A=1\r\n");
    EXPECT_TRUE(QFileInfo(folder() + "/Sentral.txt").isSymLink());

    // Files outside the data folder are not its business.
    EXPECT_TRUE(tb::TextFile::writeLines(outside() + "/fri.txt", {"x"}));
    EXPECT_EQ(readBytes(outside() + "/fri.txt"), "x\r\n");
}
