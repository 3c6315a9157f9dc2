/*
 * Checks how UpdateMgr asks a server for the newest version number and what it does with the
 * reply. SetUp starts a local server and sets a probe that reports a connection; a test then
 * registers its handler, builds settings from the server's address and calls CheckNewVersion().
 * The outcome is read from the return value and from the recorded messages and programs. False is
 * expected when the update program was started, true otherwise.
 */
#include "Shell_fixture.h"
#include "TestSupport.h"
#include "OppdateringsSjekk.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <thread>

using tb::MessageService;
using tb::test::RecordingMessageService;
using tb::test::RecordingShellService;

namespace {

const QString Sti = UpdateMgr::VersjonsSti();

// One server reply and whether it should lead to an offer. The name becomes part of the test's
// name.
struct Svar {
    const char *name;
    int status;
    std::string body;
    bool offer;
};

// Serves both TEST_P and TEST_F. GetParam() may be used only in the former, since the plain tests
// have no parameter.
class UpdateCheck : public ::testing::TestWithParam<Svar> {
protected:
    void SetUp() override
    {
        UpdateMgr::SetConnectionProbe([] { return true; });
        server.start();
    }
    void TearDown() override { UpdateMgr::SetConnectionProbe({}); }

    // The address contains the server's port, so this can be called only after SetUp has started
    // the server.
    UpdateInnstillinger settings(const QString &program = QStringLiteral("/opt/oppdatering/vindrel"))
    {
        return {server.base() + Sti, program, 2000};
    }

    shelltest::StandIn server;
    RecordingMessageService messages;
    RecordingShellService shell;
};

TEST_P(UpdateCheck, OffersOnlyANewerVersion)
{
    const Svar svar = GetParam();
    server.get(Sti.toStdString(), [svar](const httplib::Request &, httplib::Response &res) {
        res.status = svar.status;
        // The redirect leads to /ny, which reports a still newer version. Were it followed, hits
        // would become 2 and an offer would appear, so the checks below show that it is not.
        if (svar.status == 302)
            res.set_header("Location", "/ny");
        res.set_content(svar.body, "text/plain");
    });
    server.get("/ny",
               [](const httplib::Request &, httplib::Response &res) { res.set_content("2025999", "text/plain"); });
    messages.answers.push_back(MessageService::Answer::No);

    UpdateMgr mgr(settings());
    EXPECT_TRUE(mgr.CheckNewVersion());

    EXPECT_EQ(server.hits.load(), 1);
    EXPECT_EQ(server.lastUserAgent, "Mozilla/5.0 (compatible; [Tunbytte])");
    if (svar.offer) {
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].kind, "ask");
        EXPECT_EQ(messages.entries[0].caption, "Tunbytte");
        EXPECT_EQ(messages.entries[0].text, "En ny versjon av programmet er klar for nedlasting.\r\n\r\n"
                                            "Vil du starte automatisk oppdatering av programmet?");
    } else {
        EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();
    }
    EXPECT_TRUE(shell.started.empty());
}

// 2025100 counts as the same version, so 2025101 is the lowest number offered. Digits are read
// from the first character: text after them is ignored, while a leading letter or blank voids the
// reply. 2147483648 is one more than a 32-bit int can hold. The replies with status 500, 404 and
// 302 carry a newer number, which shows that the status decides too.
INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateCheck,
    ::testing::Values(Svar{"newer", 200, "2025101", true}, Svar{"newerWithText", 200, "2025101 beta", true},
                      Svar{"newerWithLineBreak", 200, "2025101\r\n", true}, Svar{"same", 200, "2025100", false},
                      Svar{"older", 200, "2024300", false}, Svar{"letterFirst", 200, "v2025101", false},
                      Svar{"blankFirst", 200, " 2025101", false}, Svar{"garbage", 200, "<html>Feil</html>", false},
                      Svar{"empty", 200, "", false}, Svar{"overflow", 200, "20251010000", false},
                      Svar{"overflowJustBeyond", 200, "2147483648", false}, Svar{"httpError", 500, "2025101", false},
                      Svar{"notFound", 404, "2025101", false}, Svar{"redirect", 302, "2025101", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpdateCheck, YesStartsTheUpdateProgramWithTheProductCode)
{
    server.get(Sti.toStdString(),
               [](const httplib::Request &, httplib::Response &res) { res.set_content("2025101", "text/plain"); });
    messages.answers.push_back(MessageService::Answer::Yes);

    UpdateMgr mgr(settings());
    EXPECT_FALSE(mgr.CheckNewVersion());
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, "/opt/oppdatering/vindrel");
    EXPECT_EQ(shell.started[0].arguments, QStringList{"VX"});
}

TEST_F(UpdateCheck, AnUpdateProgramThatCannotStartIsReported)
{
    server.get(Sti.toStdString(),
               [](const httplib::Request &, httplib::Response &res) { res.set_content("2025101", "text/plain"); });
    messages.answers.push_back(MessageService::Answer::Yes);
    // Makes the recorded start fail. Two messages are then expected, the question and the error,
    // and the result is true because no update is running.
    shell.result = false;

    UpdateMgr mgr(settings());
    EXPECT_TRUE(mgr.CheckNewVersion());
    ASSERT_EQ(messages.entries.size(), 2u);
    EXPECT_TRUE(messages.entries[1].text.startsWith("Klarer ikke \u00e5 starte oppdateringsprogrammet:"));
}

TEST_F(UpdateCheck, WithoutAnUpdateProgramTheOfferSaysSo)
{
    server.get(Sti.toStdString(),
               [](const httplib::Request &, httplib::Response &res) { res.set_content("2025101", "text/plain"); });

    // No answer is queued, because without a program the user is told of the new version and not
    // asked.
    UpdateMgr mgr(settings(QString()));
    EXPECT_TRUE(mgr.CheckNewVersion());
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, "show");
    EXPECT_TRUE(messages.entries[0].text.contains("ikke satt opp"));
    EXPECT_TRUE(shell.started.empty());
}

TEST_F(UpdateCheck, ASilentServerTimesOut)
{
    server.get(Sti.toStdString(), [](const httplib::Request &, httplib::Response &res) {
        // The reply takes 1500 ms and the client gives up after 300. The limit of 1200 ms below
        // lies between them, so passing it proves that the client did not wait for the reply.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("2025101", "text/plain");
    });
    UpdateInnstillinger s = settings();
    s.TimeoutMs = 300;
    UpdateMgr mgr(s);

    QElapsedTimer t;
    t.start();
    QString reply;
    mgr.GrabHtml(reply, s.VersjonsAdresse);
    // GrabHtml() reports a failure as the text "Fail" in the reply, which CheckNewVersion() has to
    // treat as no news.
    EXPECT_EQ(reply, "Fail");
    EXPECT_LT(t.elapsed(), 1200);
    EXPECT_TRUE(mgr.CheckNewVersion());
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(UpdateCheck, NoServerAndNoConnectionPassSilently)
{
    // Nothing listens on this port.
    UpdateInnstillinger dead{QStringLiteral("http://127.0.0.1:1") + Sti, QStringLiteral("/x"), 1000};
    QString reply;
    UpdateMgr(dead).GrabHtml(reply, dead.VersjonsAdresse);
    EXPECT_EQ(reply, "Fail");
    EXPECT_TRUE(UpdateMgr(dead).CheckNewVersion());

    server.get(Sti.toStdString(),
               [](const httplib::Request &, httplib::Response &res) { res.set_content("2025101", "text/plain"); });
    UpdateMgr::SetConnectionProbe([] { return false; });
    EXPECT_TRUE(UpdateMgr(settings()).CheckNewVersion());
    // Zero hits show that the probe is asked before any request goes out, although a newer version
    // was waiting.
    EXPECT_EQ(server.hits.load(), 0);
    // A probe that throws has to count as no connection, and the exception must not reach the
    // caller.
    UpdateMgr::SetConnectionProbe([]() -> bool { throw std::runtime_error("probe"); });
    EXPECT_FALSE(UpdateMgr(settings()).CheckInternetConnection());
    EXPECT_TRUE(messages.entries.empty());
}

} // namespace
