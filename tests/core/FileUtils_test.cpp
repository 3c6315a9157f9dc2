/*
 * Checks how leading digits are read from a text, how a yes/no value picks one of two words, and
 * how the help viewer is started. The fixture builds a program folder with a blank in its path and
 * creates the global settings from it, while a recorder notes each launch. The tests then read
 * back the recorded program and its single argument, which joins help folder, favourites file and
 * page with semicolons.
 */
#include "TestSupport.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "SmaaRutiner.h"
#include "HjelpStarter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GetTheNumbers, LeadingDigitsOrEight)
{
    // Reading stops at the first character that is not a digit, so "12abc" gives 12. With no
    // leading digit, as in "-5", or with a value past 2147483647, the result is 8.
    const struct {
        const char *in;
        int out;
    } cases[] = {
        {"2025101\r\n", 2025101},
        {"Fail", 8},
        {"", 8},
        {"12abc", 12},
        {"-5", 8},
        {"2147483647", 2147483647},
        {"2147483648", 8},
        {"99999999999999", 8},
        {"0007", 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetTheNumbers(QString::fromUtf8(c.in)), c.out) << c.in;
    EXPECT_EQ(FileUtils::BoolToStr(true, QStringLiteral("Ja"), QStringLiteral("Nei")), QStringLiteral("Ja"));
    EXPECT_EQ(BoolToStr(false, QStringLiteral("Ja"), QStringLiteral("Nei")), QStringLiteral("Nei"));
}

// The help viewer gets one argument, blanks of the folder path included.
class HelpLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        progDir = dir.path() + QStringLiteral("/Program Files/Tunbytte");
        QDir().mkpath(progDir + QStringLiteral("/HJELP"));
        KvernloKonstanter = new KvernloInnstillinger(progDir);
        InitialiserVXGlobals();
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the globals are released while the settings object
        // still exists.
        FrigjorVXGlobals();
        delete KvernloKonstanter;
        // Cleared so that the global does not point at the deleted object between tests.
        KvernloKonstanter = nullptr;
    }

    QTemporaryDir dir;
    QString progDir;
    tb::test::RecordingShellService shell;
};

TEST_F(HelpLauncher, WithoutFavourites)
{
    // This entry point leaves the favourites field empty, hence the two semicolons in a row in the
    // expected argument.
    FileUtils::Hjelp(QStringLiteral("Ord og uttrykk\\Ord og uttrykk.htm"));
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, progDir + QStringLiteral("/Hjelp"));
    // The help folder keeps the spelling found on disk.
    EXPECT_EQ(shell.started[0].arguments,
              QStringList{progDir + QStringLiteral("/HJELP;;Ord og uttrykk\\Ord og uttrykk.htm")});
    EXPECT_TRUE(shell.started[0].folder.isEmpty());
}

TEST_F(HelpLauncher, WithTheUsersFavourites)
{
    HjelpUtils::Hjelp(QStringLiteral("Tunbytte.htm"));
    ASSERT_EQ(shell.started.size(), 1u);
    const QStringList args = shell.started[0].arguments;
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(args[0], progDir + QStringLiteral("/HJELP;") + KvernloKonstanter->GetBruker0Dir() +
                           QStringLiteral("/Favoritt.txt;Tunbytte.htm"));
}

TEST_F(HelpLauncher, ViewerThatCannotStartGivesNoMessage)
{
    tb::test::RecordingMessageService messages;
    // Makes the recorder answer that the start failed; the attempt is still recorded.
    shell.result = false;
    FileUtils::Hjelp(QStringLiteral("x.htm"));
    EXPECT_EQ(shell.started.size(), 1u);
    EXPECT_TRUE(messages.entries.empty());
}

} // namespace

namespace {

TEST(HelpFolder, IsTheFolderNotTheViewerOfTheSameName)
{
    QTemporaryDir dir;
    tb::test::writeBytes(dir.path() + QStringLiteral("/Hjelp"), "viewer");
    QDir().mkpath(dir.path() + QStringLiteral("/HJELP/HTML"));
    EXPECT_EQ(FileUtils::HjelpKatalog(dir.path()), dir.path() + QStringLiteral("/HJELP"));
    EXPECT_EQ(FileUtils::HjelpProgram(dir.path()), dir.path() + QStringLiteral("/Hjelp"));
}

} // namespace
