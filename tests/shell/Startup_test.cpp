/*
 * Runs DoStartupConfig() against a temporary installation and checks what it leaves behind: files
 * in the data folder, recorded messages, started programs and the form that Hovedvindu then shows.
 * Settings files are written before inst.start(), which loads them, and the configuration runs
 * after that. The tests of the version check also use a local server and replace the connection
 * probe.
 */
#include "Shell_fixture.h"
#include "TestSupport.h"
#include "Konstanter.h"
#include "Oppstart.h"
#include "OppdateringsSjekk.h"
#include "Startmeny.h"
#include "Hovedvindu.h"
#include "gui_main.h"

#include <httplib.h>

#include <atomic>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStatusBar>

using tb::MessageService;
using tb::test::readText;
using tb::test::RecordingMessageService;
using tb::test::RecordingShellService;
using tb::test::ScopedClock;

namespace {

// The recorders and the clock are members, so they are in place before the test body runs and
// outlive the Installasjon made inside it.
class FirstStart : public ::testing::Test {
protected:
    // The probe is set through a static call and so outlives the test object. Left in place, it
    // would decide the result of later tests.
    void TearDown() override { UpdateMgr::SetConnectionProbe({}); }
    RecordingMessageService messages;
    RecordingShellService shell;
    ScopedClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 30))};
};

// Uses EXPECT checks throughout, so one run reports all differences. contains() compares whole
// lines and allows further lines in the file, while the rates file has to match in full.
void expectPreparedDataFolder(const QString &data)
{
    const QString mal = data + "/DATA/TUNBYTTER/Tunbytte9999";
    const QStringList info = readText(mal + "/Info.txt");
    EXPECT_TRUE(info.contains("Navn=Min mal"));
    EXPECT_TRUE(info.contains("Aktiv=False"));
    EXPECT_TRUE(info.contains("Opprettet av="));
    EXPECT_TRUE(QFileInfo(mal + "/Dokumenter").isDir());
    const QStringList bruker = readText(data + "/DATA/BRUKERE/Bruker0/Info.txt");
    EXPECT_TRUE(bruker.contains("Brukernavn=Systemadministrator"));
    EXPECT_TRUE(bruker.contains("Navn=Bruker0"));
    EXPECT_TRUE(bruker.contains("Admin=True"));
    EXPECT_TRUE(bruker.contains("EkstraRLAbo=False"));
    EXPECT_TRUE(bruker.contains("RavnlysID=0"));
    EXPECT_TRUE(QFileInfo(data + "/DATA/BRUKERE/Bruker0/Typer/Type1.txt").isFile());
    EXPECT_TRUE(QFileInfo(data + "/DATA/BRUKERE/Bruker0/Typer/Type2.txt").isFile());
    // The live rates file is in place for the rest of the run.
    EXPECT_EQ(readText(data + "/DATA/Satser.txt"), (QStringList{"Ting=585", "Pant=585", "DokAvg=2,5"}));
}

TEST_F(FirstStart, PreparesAnEmptyOrMissingDataFolder)
{
    // A new installation is made in each pass, so the second does not find the folders of the
    // first. In that pass the data folder itself is missing and the start has to create it.
    for (bool dataFolderExists : {true, false}) {
        SCOPED_TRACE(dataFolderExists);
        shelltest::Installasjon inst(dataFolderExists);
        inst.start();
        ASSERT_TRUE(DoStartupConfig());
        expectPreparedDataFolder(inst.data());
        EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();

        // The container comes up on the start menu.
        Hovedvindu container;
        container.show();
        EXPECT_NE(dynamic_cast<Startmeny *>(container.CurrentForm()), nullptr);
    }
}

TEST_F(FirstStart, ASecondStartRemakesOnlyWhatIsMissing)
{
    shelltest::Installasjon inst;
    inst.start();
    ASSERT_TRUE(DoStartupConfig());
    const QString bruker0 = inst.data() + "/DATA/BRUKERE/Bruker0/Info.txt";
    // Three changes with three expected outcomes: the edited user file is kept, the removed
    // template folder is made again, and the altered type file is overwritten.
    tb::test::writeText1252(bruker0, {"Brukernavn=Kari", "Navn=Kari Nordmann"});
    QDir(inst.data() + "/DATA/TUNBYTTER/Tunbytte9999").removeRecursively();
    tb::test::writeText1252(inst.data() + "/DATA/BRUKERE/Bruker0/Typer/Type1.txt", {"endret"});
    // The first start ran on 14 March 2025. With the clock moved, CreationDate=02.04.25 can only
    // come from the second start.
    clock.set(QDateTime(QDate(2025, 4, 2), QTime(8, 5)));

    inst.start();
    ASSERT_TRUE(DoStartupConfig());
    EXPECT_TRUE(readText(inst.data() + "/DATA/TUNBYTTER/Tunbytte9999/Info.txt").contains("CreationDate=02.04.25"));
    EXPECT_EQ(readText(bruker0), (QStringList{"Brukernavn=Kari", "Navn=Kari Nordmann"}));
    // Shipped case types replace the office's copies at every start.
    EXPECT_EQ(readText(inst.data() + "/DATA/BRUKERE/Bruker0/Typer/Type1.txt"), QStringList{"Navn=Generasjonsskifte"});
}

TEST_F(FirstStart, ACaseLeftHiddenByAKilledImportIsBackAfterTheNextStart)
{
    shelltest::Installasjon inst;
    inst.start();
    ASSERT_TRUE(DoStartupConfig());
    const QString rot = inst.data() + "/DATA/TUNBYTTER";
    // The folder name carries the case name, Tunbytte0020, between a prefix and a suffix. The next
    // start has to move the content back under that name and leave nothing under the hidden one.
    tb::test::writeBytes(rot + "/.erstattet-Tunbytte0020-0123456789ab/Sentral.txt", "101=Berg\r\n");

    inst.start();
    ASSERT_TRUE(DoStartupConfig());
    EXPECT_EQ(tb::test::readBytes(rot + "/Tunbytte0020/Sentral.txt"), QByteArray("101=Berg\r\n"));
    EXPECT_FALSE(QFileInfo::exists(rot + "/.erstattet-Tunbytte0020-0123456789ab"));
}

TEST_F(FirstStart, ADataFolderThatCannotBeMadeStopsTheStart)
{
    shelltest::Installasjon inst;
    // A file stands where the data folder should be.
    tb::test::writeBytes(inst.root() + "/blokkert", "x");
    // No folder can be created below a plain file, so the failure does not depend on the user's
    // access rights.
    inst.settDataKatalog(inst.root() + "/blokkert/data");
    inst.start();
    // Drops anything recorded while the settings were loaded, so the checks below see messages
    // from DoStartupConfig() alone.
    messages.clear();
    EXPECT_FALSE(DoStartupConfig());
    ASSERT_FALSE(messages.entries.empty());
    EXPECT_TRUE(messages.lastText().startsWith("Klarer ikke \u00e5 opprette den n\u00f8dvendige katalogen:"));
}

TEST_F(FirstStart, TheVersionCheckRunsAndTheStartGoesOnWhateverTheAnswer)
{
    shelltest::StandIn server;
    // 2025102 is higher than the program's own version, so the check has to ask the user.
    server.get(UpdateMgr::VersjonsSti().toStdString(),
               [](const httplib::Request &, httplib::Response &res) { res.set_content("2025102\r\n", "text/plain"); });
    server.start();
    UpdateMgr::SetConnectionProbe([] { return true; });

    for (auto answer : {MessageService::Answer::No, MessageService::Answer::Yes}) {
        shelltest::Installasjon inst;
        // The update program is given as a relative path; the check further down expects it to be
        // resolved against the program folder.
        inst.settInstallasjon(
            {"Oppdateringsserver=" + server.base(), "Oppdateringsprogram=oppdater/vindrel", "Tidsavbrudd=2000"});
        inst.start();
        messages.clear();
        shell.started.clear();
        messages.answers.push_back(answer);
        // The start has to succeed for both answers, even though CheckNewVersion() itself returns
        // false once the update program has been started.
        ASSERT_TRUE(DoStartupConfig());
        ASSERT_EQ(messages.texts("ask").size(), 1);
        if (answer == MessageService::Answer::Yes) {
            ASSERT_EQ(shell.started.size(), 1u);
            EXPECT_EQ(shell.started[0].program, inst.prog() + "/oppdater/vindrel");
            EXPECT_EQ(shell.started[0].arguments, QStringList{"VX"});
        } else {
            EXPECT_TRUE(shell.started.empty());
        }
        Hovedvindu container;
        container.show();
        EXPECT_NE(dynamic_cast<Startmeny *>(container.CurrentForm()), nullptr);
    }
}

TEST_F(FirstStart, TheVersionFileIsFetchedOncePerStart)
{
    shelltest::StandIn server;
    // server.hits would add up requests to both addresses, so each handler keeps a count of its
    // own. The counters are atomic because the handlers run outside the test's thread.
    std::atomic<int> versjon{0}, nyheter{0};
    server.get(UpdateMgr::VersjonsSti().toStdString(), [&versjon](const httplib::Request &, httplib::Response &res) {
        ++versjon;
        // 2025001 is lower than the program's version, so no question may appear and the message
        // list has to stay empty.
        res.set_content("2025001\r\n", "text/plain");
    });
    server.get(Startmeny::ArtikkelSti().toStdString(),
               [&nyheter](const httplib::Request &, httplib::Response &res) {
                   ++nyheter;
                   res.set_content("<p>Nytt</p>", "text/html");
               });
    server.start();
    UpdateMgr::SetConnectionProbe([] { return true; });

    shelltest::Installasjon inst;
    inst.settInstallasjon({"Oppdateringsserver=" + server.base(), "Artikkelside=" + server.base()});
    inst.start();
    ASSERT_TRUE(DoStartupConfig());
    Hovedvindu container;
    container.show();
    auto *meny = dynamic_cast<Startmeny *>(container.CurrentForm());
    ASSERT_NE(meny, nullptr);
    QElapsedTimer t;
    t.start();
    // The article page finishes loading through the event loop, which has to be run by hand here.
    // The limit of 5000 ms keeps a lost reply from hanging the test.
    while (meny->ArtikkelLastes() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(versjon.load(), 1);
    EXPECT_EQ(nyheter.load(), 1);
    EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();
}

} // namespace

TB_GUI_TEST_MAIN()
