// A save that cannot be written names the cause the system gives: a full
// disk, a read-only folder, a folder that is gone. The old file stays, and
// nothing is written where the program happens to run.

#include "DataFolder_fixture.h"
#include "FileError.h"
#include "KeyValueList.h"
#include "Logg.h"
#include "Paths.h"
#include "TextFile.h"
#include "UnwritableFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <unistd.h>

using tb::test::readBytes;
using tb::test::writeBytes;

namespace {

// The stores of a case, each saving into file; the message of its failure.
struct Lagring {
    const char *navn;
    std::function<QString(const QString &file)> lagre; // empty: saved
};

QString feilVed(bool ok, const QString &file)
{
    return ok ? QString() : tb::fileErrorText(file);
}

const Lagring kLagringer[] = {
    {"KeyValueList", [](const QString &f) { return feilVed(tb::KeyValueList(QStringList{"Navn=Ny"}).save(f), f); }},
    {"TextFile", [](const QString &f) { return feilVed(tb::TextFile::writeLines(f, {"A=1"}), f); }},
    {"LoggFoerFil",
     [](const QString &f) {
         try {
             LoggFoerFil(f, "Åpnet");
             return QString();
         } catch (const tb::EFileError &e) {
             return e.message();
         }
     }},
};

} // namespace

class WriteFailureCauses : public DataFolderTest {
protected:
    QString folder() const { return casePath("Tunbytte0001"); }
    void SetUp() override
    {
        DataFolderTest::SetUp();
        QDir().mkpath(folder());
    }
};

TEST_F(WriteFailureCauses, EachStoreNamesTheCause)
{
    using Art = tb::test::UnwritableFolder::Art;
    const struct {
        const char *navn;
        std::optional<Art> art;
        bool slettet; // the case folder is gone
        QString aarsak;
    } tabell[] = {
        {"full disk", Art::Full, false, ": disken er full."},
        {"skrivebeskyttet mappe", Art::ReadOnly, false, ": mappen er skrivebeskyttet."},
        {"slettet tunbytte", {}, true, ": mappen den skal ligge i finnes ikke (den kan være slettet eller flyttet)."},
    };
    for (const auto &t : tabell) {
        for (const Lagring &l : kLagringer) {
            SCOPED_TRACE(std::string(t.navn) + " / " + l.navn);
            const QString file = folder() + "/Info.txt";
            writeBytes(file, "Navn=Gammel\r\n");
            if (t.slettet)
                QDir(folder()).removeRecursively();
            QString feil;
            {
                std::optional<tb::test::UnwritableFolder> u;
                if (t.art) {
                    u.emplace(folder(), *t.art);
                    if (!u->holds())
                        GTEST_SKIP() << "the folder stays writable here";
                }
                feil = l.lagre(file);
            }
            EXPECT_EQ(feil, "Kan ikke skrive filen \"" + file + "\"" + t.aarsak);
            if (t.slettet) {
                EXPECT_FALSE(QFileInfo::exists(folder()));
                QDir().mkpath(folder());
            } else {
                EXPECT_EQ(readBytes(file), "Navn=Gammel\r\n");
                EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Info.txt"});
            }
        }
    }
}

// A case file named without its folder is not looked up or written where the
// program runs.
TEST_F(WriteFailureCauses, NothingIsWrittenIntoTheWorkingFolder)
{
    QTemporaryDir arbeid;
    const QString foer = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(arbeid.path()));
    for (const Lagring &l : kLagringer) {
        SCOPED_TRACE(l.navn);
        EXPECT_TRUE(tb::Paths::infoFile(QString()).isEmpty());
        EXPECT_FALSE(l.lagre(tb::Paths::infoFile(QString())).isEmpty());
        EXPECT_TRUE(l.lagre(QStringLiteral("Info.txt")).contains("ingen fullstendig plassering"));
    }
    EXPECT_TRUE(QDir(arbeid.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QDir::setCurrent(foer);
}
