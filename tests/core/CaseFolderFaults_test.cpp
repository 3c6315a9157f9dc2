#include "ChildProcess.h"
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "Paths.h"
#include "Datamappe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using tb::test::readText;
using tb::test::writeText1252;

namespace {

QStringList caseLines(const QString &navn)
{
    return {"id=Kv",      "Navn=" + navn,  "CreationDate=14.02.24", "CreationTime=09.30", "Opprettet av=kari",
            "Aktiv=True", "Versjon=2025.1"};
}

} // namespace

class CaseFolderFaults : public DataFolderTest {};

// A folder copied by hand that only looks like a case is never taken for the
// case whose number ends its name.
TEST_F(CaseFolderFaults, StrayFoldersNeverActForARealCase)
{
    LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
    writeCase("Tunbytte2345", caseLines("Ekte"));
    writeCase("Tunbytte12345", caseLines("Kopi"));
    writeText1252(userPath("Bruker0/Egnemaler/Linker.txt"), {"Dok1=2345"});

    EXPECT_EQ(HentTunbytter(true, false, false).count("\r\n"), 1);
    EXPECT_EQ(KatalogTilID(casePath("Tunbytte12345")), 0);
    SlettTunbytte(casePath("Tunbytte12345"));
    EXPECT_EQ(readText(userPath("Bruker0/Egnemaler/Linker.txt")), QStringList{"Dok1=2345"});
    EXPECT_EQ(readText(casePath("Tunbytte2345/Info.txt")), caseLines("Ekte"));

    writeCase("Tunbytte12345", caseLines("Kopi"));
    ByttEier(2345, 0, 0);
    EXPECT_EQ(readText(casePath("Tunbytte12345/Info.txt")).value(4), "Opprettet av=kari");
    EXPECT_EQ(readText(casePath("Tunbytte2345/Info.txt")).value(4), "Opprettet av=Systemadministrator");
}

// Creations killed at random points leave whole cases or nothing that keeps
// a number from being taken.
TEST_F(CaseFolderFaults, KilledCreationsLeaveWholeCasesOrNothing)
{
    // How long a child takes to start and make one case here (sanitizer
    // builds are much slower); kills land anywhere in about three of them.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(tb::test::runInChild([] {
                  LagNyttTunbytte("kari");
                  return 0;
              }),
              0);
    const int span = int(std::max<qint64>(3 * timer.nsecsElapsed() / 1000, 2000));

    auto *rng = QRandomGenerator::global();
    for (int round = 0; round < 80; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;)
                LagNyttTunbytte("kari");
        }
        usleep(rng->bounded(span));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    int highest = 0;
    for (const QString &name : QDir(casePath("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.startsWith('.') || name == "Info.txt")
            continue; // the hidden work folders and temporary files of killed creations
        SCOPED_TRACE(name.toStdString());
        static const QRegularExpression caseName("^Tunbytte(\\d{4})$");
        const QRegularExpressionMatch m = caseName.match(name);
        ASSERT_TRUE(m.hasMatch());
        const int n = m.captured(1).toInt();
        ASSERT_GT(n, 0);
        highest = std::max(highest, n);
        const QString f = casePath(name);
        const QStringList info = readText(f + "/Info.txt");
        EXPECT_EQ(info.size(), 7);
        EXPECT_EQ(info.value(5), "Aktiv=True");
        for (const char *sub : {"Dokumenter", "EgneDok", "Kalkyler"})
            EXPECT_TRUE(QFileInfo(f + "/" + sub).isDir()) << sub;
        EXPECT_EQ(readText(f + "/Logg.txt"), QStringList{"05.03.25, 14.07, Opprettet tunbyttet"});
    }
    // Creations did complete between the kills.
    EXPECT_GE(highest, 10);
    // No number was lost: the cases are 1..highest and the next one follows.
    EXPECT_EQ(HentTunbytter(false, false, true).count("\r\n"), highest);
    EXPECT_EQ(LagNyttTunbytte("per"), casePath(tb::Paths::caseFolderName(highest + 1)));
    EXPECT_TRUE(messages.entries.empty());
}

// Several workstations add users at the same moment: every user is kept.
TEST_F(CaseFolderFaults, ConcurrentUsersAreAllKept)
{
    LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
    constexpr int kProcesses = 4;
    constexpr int kUsers = 10;
    EXPECT_TRUE(tb::test::runTogether(kProcesses, [](int p) {
        for (int i = 0; i < kUsers; ++i)
            LagNyBruker(false, false, false, QString("ws%1-%2").arg(p).arg(i), "Navn", 0);
    }));

    QSet<QString> names;
    const QStringList users = HentBrukere();
    for (const QString &line : users) {
        const QString navn = ListeFelt(line, 0);
        EXPECT_FALSE(names.contains(navn)) << navn.toStdString();
        names.insert(navn);
        EXPECT_EQ(readText(ListeFelt(line, 3) + "/Info.txt").size(), 11);
        EXPECT_TRUE(QFileInfo(ListeFelt(line, 3) + "/Kontakter").isDir());
    }
    EXPECT_EQ(users.size(), kProcesses * kUsers + 1);
    // Numbered 1..40 without gaps, beside Bruker0.
    EXPECT_EQ(NyBrukerKatalog(), userPath(QString("Bruker%1").arg(kProcesses * kUsers + 1)));
    EXPECT_TRUE(messages.entries.empty());
}
