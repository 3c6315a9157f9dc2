/*
 * Tests KtoApi and its settings against small servers on the loopback interface. In most tests an
 * answer is set for a path, the client is called, and the recorded request is compared by path,
 * headers and decoded form fields, while failureOf turns a thrown EApiKTO into its kind. A second,
 * socket-level server shows the exact bytes of one request. Tests of the installation's own client
 * set the global KvernloKonstanter first and clear it again at the end.
 */
#include "KtoApi.h"

#include "TestSupport.h"
#include "Konstanter.h"

#include <QDir>
#include <QTemporaryDir>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Key and token differ, so a client that swaps the two headers fails the checks, and failureOf can
// look for either one in a message.
const QString kNokkel = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0");
const QString kToken = QStringLiteral("kontor-token-7f3a9c");

struct Request {
    std::string method, path, body;
    // Names compare without regard to case, as HTTP header names do.
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    // Returns the first value of the name. "<missing>" keeps an absent header apart from one that
    // was sent empty.
    std::string header(const char *name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? std::string("<missing>") : it->second;
    }
    bool has(const char *name) const { return headers.count(name) > 0; }
    // The form fields in the order sent.
    std::vector<std::pair<std::string, std::string>> fields() const
    {
        // The body is split before it is decoded, so an encoded '&' or '=' stays inside its value:
        // "a=x%26y&b=1" gives {a, "x&y"} and {b, "1"}. A '+' becomes a space.
        std::vector<std::pair<std::string, std::string>> out;
        size_t start = 0;
        while (start < body.size()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos)
                end = body.size();
            const std::string pair = body.substr(start, end - start);
            const size_t eq = pair.find('=');
            out.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                             httplib::detail::decode_url(pair.substr(eq + 1), true));
            // After the last field start is one past the size, which ends the loop. An empty body
            // gives no fields.
            start = end + 1;
        }
        return out;
    }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// Stand-in of the maker's service on 127.0.0.1: answers each path with the
// status, body and headers the test sets, and records every request.
class StandIn {
public:
    struct Answer {
        // The defaults let a test write just {200, "text"}, and they also provide the construction
        // without arguments that answers[path] needs.
        Answer(int s = 200, std::string b = {}, std::string l = {}, int d = 0)
            : status(s)
            , body(std::move(b))
            , location(std::move(l))
            , delayMs(d)
        {}
        int status;
        std::string body;
        std::string location;
        int delayMs;
    };

    StandIn()
    {
        auto handler = [this](const httplib::Request &req, httplib::Response &res) {
            Answer a;
            {
                // The request is recorded before its answer is chosen, so refused and unknown
                // paths count in taken() too. The lock ends with this block, so a delayed answer
                // does not block answer() or taken().
                std::lock_guard<std::mutex> lock(m_mutex);
                requests.push_back({req.method, req.path, req.body, {req.headers.begin(), req.headers.end()}});
                auto it = answers.find(req.path);
                if (it != answers.end())
                    a = it->second;
                else
                    a.status = 404;
            }
            if (a.delayMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
            res.status = a.status;
            if (!a.location.empty())
                res.set_header("Location", a.location);
            res.set_content(a.body, "text/plain; charset=utf-8");
        };
        m_server.Post(".*", handler);
        // GET is handled as well, so a client that turns a post into a GET after a redirect is
        // still recorded.
        m_server.Get(".*", handler);
        // The system picks a free port. It is bound before the thread starts, so url() is right
        // once the constructor is done.
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits for the accept loop, so that a test which ends early does not call stop() before
        // there is anything to stop.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StandIn()
    {
        // Stop must come before join, as the thread stays in listen_after_bind until then.
        m_server.stop();
        m_thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    void answer(const std::string &path, Answer a)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Replaces an earlier answer from the next request on, which lets one test step through
        // several replies on the same path.
        answers[path] = std::move(a);
    }
    std::vector<Request> taken()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A copy of what has arrived since the server was made. Nothing clears the list, so counts
        // and indexes in a test include its earlier calls.
        return requests;
    }

    int port = 0;
    std::map<std::string, Answer> answers;
    std::vector<Request> requests;

private:
    std::mutex m_mutex;
    httplib::Server m_server;
    std::thread m_thread;
};

// Settings that work as they stand. Tests change single members or pass another token, and an
// empty one is allowed.
KtoInnstillinger innstillinger(const QString &url, const QString &token = kToken)
{
    KtoInnstillinger inn;
    inn.URL = url;
    inn.Tilgangsnokkel = kNokkel;
    inn.Token = token;
    inn.Lisens = QStringLiteral("Landbruksrådgivning Midt-Norge SA");
    inn.Versjon = QStringLiteral("2025.1");
    inn.Tidsavbrudd = 5;
    return inn;
}

// Runs f, expects EApiKTO of kind art, and checks that no secret shows in the message.
template <typename F>
EApiKTO::Art failureOf(F f, QString *message = nullptr)
{
    // Only EApiKTO is caught; another exception leaves this function and fails the test by itself.
    try {
        f();
    } catch (const EApiKTO &e) {
        EXPECT_FALSE(e.Melding().contains(kNokkel));
        EXPECT_FALSE(e.Melding().contains(kToken));
        if (message)
            *message = e.Melding();
        return e.art();
    }
    // The failure is recorded here, so the kind returned below, needed only to return something,
    // cannot make a test pass that expects Innstilling.
    ADD_FAILURE() << "no EApiKTO";
    return EApiKTO::Art::Innstilling;
}

class KtoClient : public ::testing::Test {
protected:
    // Must stay above api, whose initializer asks for the address of the running server. It is
    // also destroyed after api.
    StandIn service;
    KtoApi api{innstillinger(service.url())};

    // The access key travels in Authorization and the login token in Authentication, two names
    // that are easily mixed up.
    void checkCommonHeaders(const Request &r)
    {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.header("Authorization"), kNokkel.toStdString());
        EXPECT_EQ(r.header("Authentication"), kToken.toStdString());
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        // The version part comes from Versjon, which innstillinger() sets to 2025.1.
        EXPECT_EQ(r.header("User-Agent"), "Mozilla/5.0 (compatible; Tunbytte v2025.1 KT)");
    }
};

TEST_F(KtoClient, SaveOfficePostsFieldsAndToken)
{
    service.answer("/api/kontor/oppdater", {200, R"({"error": false, "message": "Kontoret er oppdatert"})"});
    // The name holds '&' and ø to test the encoding, and the postal code is empty to show that an
    // empty field is left out. The token follows as the last field.
    const QStringList info{"KtrNavn=Bygdeservice Røros & Holtålen", "KtrAdresse=Kjerkgata 1",
                           "KtrPostNr=", "KtrPostSted=RØROS"};
    api.SaveOffice(info);

    ASSERT_EQ(service.taken().size(), 1u);
    const Request r = service.taken()[0];
    EXPECT_EQ(r.path, "/api/kontor/oppdater");
    checkCommonHeaders(r);
    EXPECT_EQ(r.fields(), (Fields{{"KtrNavn", "Bygdeservice Røros & Holtålen"},
                                  {"KtrAdresse", "Kjerkgata 1"},
                                  {"KtrPostSted", "RØROS"},
                                  {"token", kToken.toStdString()}}));
    EXPECT_EQ(api.GetMessage(), QStringLiteral("Kontoret er oppdatert"));
    // GetError gives the text "false" although the reply holds a bare JSON boolean.
    EXPECT_EQ(api.GetError(), QStringLiteral("false"));
    EXPECT_EQ(info.size(), 4); // the caller's list is left alone
}

// Three kinds of failure are told apart: a JSON object that reports an error is Avvist, a reply
// that is not a JSON object is Svar, and a bad status is HttpStatus.
TEST_F(KtoClient, SaveOfficeFailures)
{
    const QStringList info{"KtrNavn=Bygdeservice"};
    QString message;

    service.answer("/api/kontor/oppdater", {200, R"({"error": true, "message": "Ukjent kontor"})"});
    EXPECT_EQ(failureOf([&] { api.SaveOffice(info); }, &message), EApiKTO::Art::Avvist);
    EXPECT_TRUE(message.contains(QStringLiteral("Ukjent kontor")));
    // The service's own text stays readable on the client after the exception.
    EXPECT_EQ(api.GetMessage(), QStringLiteral("Ukjent kontor"));

    service.answer("/api/kontor/oppdater", {200, "<html>Vedlikehold</html>"});
    EXPECT_EQ(failureOf([&] { api.SaveOffice(info); }), EApiKTO::Art::Svar);
    // Valid JSON, but an array, so it has no error member to read.
    service.answer("/api/kontor/oppdater", {200, "[1, 2]"});
    EXPECT_EQ(failureOf([&] { api.SaveOffice(info); }), EApiKTO::Art::Svar);

    // The status decides before the body does: "error": false does not rescue a 500.
    service.answer("/api/kontor/oppdater", {500, R"({"error": false})"});
    EXPECT_EQ(failureOf([&] { api.SaveOffice(info); }, &message), EApiKTO::Art::HttpStatus);
    EXPECT_TRUE(message.contains(QStringLiteral("500")));
}

TEST_F(KtoClient, AddUserReturnsTheCustomerNumber)
{
    service.answer("/api/user/sub/add", {200, "61234"});
    // The first flag is sent as isAdmin and the second as ekstraAbo, in the opposite order in the
    // body. Both calls pass one true and one false, so a swap would show.
    EXPECT_EQ(api.AddUser(true, false, QStringLiteral("kari"), QStringLiteral("Kari Bø"),
                          QStringLiteral("/srv/tunbytte/DATA/BRUKERE/Bruker3")),
              61234);
    const Request r = service.taken().at(0);
    EXPECT_EQ(r.path, "/api/user/sub/add");
    checkCommonHeaders(r);
    EXPECT_EQ(r.fields(), (Fields{{"brukernavn", "kari"},
                                  {"navn", "Kari Bø"},
                                  {"ekstraAbo", "False"},
                                  {"isAdmin", "True"},
                                  {"katalog", "/srv/tunbytte/DATA/BRUKERE/Bruker3"}}));

    // An empty field is not sent.
    api.AddUser(false, true, QStringLiteral("ola"), QString(), QStringLiteral("K"));
    EXPECT_EQ(service.taken().at(1).fields(),
              (Fields{{"brukernavn", "ola"}, {"ekstraAbo", "True"}, {"isAdmin", "False"}, {"katalog", "K"}}));
}

TEST_F(KtoClient, AddUserFailures)
{
    // The whole reply must be a plain decimal number that fits an int. Even a trailing newline is
    // refused here, while GetRavnlysId trims its reply, and 99999999999 is beyond 32 bits.
    for (const char *reply : {"OK", "", "61234\n", "$F000", "99999999999"}) {
        service.answer("/api/user/sub/add", {200, reply});
        EXPECT_EQ(failureOf([&] { api.AddUser(false, false, "a", "b", "c"); }), EApiKTO::Art::Konvertering) << reply;
    }
    // The body is a good number, so only the status can cause this failure.
    service.answer("/api/user/sub/add", {403, "61234"});
    EXPECT_EQ(failureOf([&] { api.AddUser(false, false, "a", "b", "c"); }), EApiKTO::Art::HttpStatus);
}

TEST_F(KtoClient, UpdateAndDeleteUser)
{
    // For these two calls the status alone counts. The bodies, one of them reporting an error,
    // must not make them throw.
    service.answer("/api/user/sub/update", {200, "not read"});
    service.answer("/api/user/sub/delete", {200, R"({"error": true})"});
    api.UpdateUser(QStringLiteral("kari"), QStringLiteral("Kari Bø Hansen"), QStringLiteral("/data/Bruker3"));
    api.DeleteUser(QStringLiteral("/data/Bruker3"));
    const auto taken = service.taken();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].path, "/api/user/sub/update");
    checkCommonHeaders(taken[0]);
    // navn goes out before brukernavn, although UpdateUser takes the user name first.
    EXPECT_EQ(taken[0].fields(),
              (Fields{{"navn", "Kari Bø Hansen"}, {"brukernavn", "kari"}, {"katalog", "/data/Bruker3"}}));
    EXPECT_EQ(taken[1].path, "/api/user/sub/delete");
    checkCommonHeaders(taken[1]);
    EXPECT_EQ(taken[1].fields(), (Fields{{"katalog", "/data/Bruker3"}}));

    service.answer("/api/user/sub/update", {502, ""});
    service.answer("/api/user/sub/delete", {404, ""});
    EXPECT_EQ(failureOf([&] { api.UpdateUser("a", "b", "c"); }), EApiKTO::Art::HttpStatus);
    EXPECT_EQ(failureOf([&] { api.DeleteUser("c"); }), EApiKTO::Art::HttpStatus);
}

TEST_F(KtoClient, RedirectOnlyWithinTheService)
{
    // Same scheme, host and port: followed, the post repeated for 307.
    service.answer("/api/user/sub/add", {307, "", service.url().toStdString() + "/v2/user/sub/add"});
    service.answer("/v2/user/sub/add", {200, "60001"});
    EXPECT_EQ(api.AddUser(false, false, "a", "b", "c"), 60001);
    auto taken = service.taken();
    // The first post and its repeat at the new address; the repeat must carry the same token and
    // fields.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].method, "POST");
    EXPECT_EQ(taken[1].header("Authentication"), kToken.toStdString());
    EXPECT_EQ(taken[1].fields(), taken[0].fields());

    // Another host (even this machine under another name), or another port: refused.
    for (const std::string &target : {std::string("https://elsewhere.example/api/user/sub/delete"),
                                      "http://localhost:" + std::to_string(service.port) + "/x",
                                      "http://127.0.0.1:" + std::to_string(service.port + 1) + "/x"}) {
        // The localhost target would reach this same server and the other two would not, so a
        // followed redirect shows as an extra request or as another kind of failure.
        service.answer("/api/user/sub/delete", {302, "", target});
        QString message;
        EXPECT_EQ(failureOf([&] { api.DeleteUser("c"); }, &message), EApiKTO::Art::Omdirigering) << target;
    }
    // Two requests from the followed redirect and one for each of the three refused ones.
    EXPECT_EQ(service.taken().size(), 5u); // nothing sent beyond the service

    // A loop ends.
    service.answer("/loop", {302, "", service.url().toStdString() + "/loop"});
    // The first redirect leads to /loop, which points at itself, so the client has to give up on
    // its own. It reports this as Omdirigering too.
    service.answer("/api/user/sub/update", {302, "", service.url().toStdString() + "/loop"});
    EXPECT_EQ(failureOf([&] { api.UpdateUser("a", "b", "c"); }), EApiKTO::Art::Omdirigering);
}

TEST(KtoClientSettings, AddressRules)
{
    // An empty address, plain http to a host that is not loopback, and a scheme other than http or
    // https are all refused as settings errors.
    EXPECT_EQ(failureOf([] { KtoApi(innstillinger(QString())).DeleteUser("c"); }), EApiKTO::Art::Innstilling);
    EXPECT_EQ(failureOf([] { KtoApi(innstillinger("http://tjeneste.example")).DeleteUser("c"); }),
              EApiKTO::Art::Innstilling);
    EXPECT_EQ(failureOf([] { KtoApi(innstillinger("ftp://127.0.0.1")).DeleteUser("c"); }), EApiKTO::Art::Innstilling);

    // Nothing listens: a transport failure. Plain http is fine on loopback.
    int port = 0;
    {
        // Finds a port where nothing listens: the zeroed sin_port makes the system choose a free
        // one, getsockname tells which, and closing the socket gives it up again.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
        // The port comes back in network byte order.
        port = ntohs(a.sin_port);
        ::close(fd);
    }
    EXPECT_EQ(
        failureOf([port] { KtoApi(innstillinger(QStringLiteral("http://127.0.0.1:%1").arg(port))).DeleteUser("c"); }),
        EApiKTO::Art::Transport);
}

TEST(KtoClientSettings, SlowServiceTimesOut)
{
    StandIn service;
    // The answer takes 2.5 seconds against a limit of 1 second, so the client must give up first,
    // which counts as a transport failure.
    service.answer("/api/user/sub/delete", {200, "", "", 2500});
    KtoInnstillinger inn = innstillinger(service.url());
    inn.Tidsavbrudd = 1;
    EXPECT_EQ(failureOf([&] { KtoApi(inn).DeleteUser("c"); }), EApiKTO::Art::Transport);
}

TEST(KtoClientSettings, ReadFromTheProgramFolder)
{
    QTemporaryDir dir;
    // The address ends in a slash that Les must remove, as the check below shows. The æøå letters
    // are stored in code page 1252 and must come back intact.
    tb::test::writeText1252(dir.path() + "/Webtjeneste.txt",
                            {"Adresse=https://tjeneste.example/kto/", "Tilgangsnokkel=" + kNokkel,
                             "CAFil=/etc/tunbytte/ca.pem", "Lisens=Bygdeservice Røros", "Tidsavbrudd=12"});
    // The Token under [Annet] must be passed over. The right one is found although the file name
    // and section differ in case, the key has spaces around it and the value is quoted.
    tb::test::writeText1252(dir.path() + "/USER.INI",
                            {"[Annet]", "Token=feil", "[info]", "; kommentar", " token = \"" + kToken + "\" "});
    const KtoInnstillinger inn = KtoInnstillinger::Les(dir.path(), "2025.1");
    EXPECT_EQ(inn.URL, QStringLiteral("https://tjeneste.example/kto"));
    EXPECT_EQ(inn.Tilgangsnokkel, kNokkel);
    EXPECT_EQ(inn.CAFil, QStringLiteral("/etc/tunbytte/ca.pem"));
    EXPECT_EQ(inn.Lisens, QStringLiteral("Bygdeservice Røros"));
    EXPECT_EQ(inn.Tidsavbrudd, 12);
    EXPECT_EQ(inn.Token, kToken);

    // Without the file the token is empty, and reading the settings does not fail.
    QFile::remove(dir.path() + "/USER.INI");
    EXPECT_EQ(KtoInnstillinger::Les(dir.path(), "2025.1").Token, QString());

    // The client of the installation reads the same place and the settings object's version.
    tb::test::writeText1252(dir.path() + "/User.ini", {"[Info]", "Token=" + kToken});
    // Has to be set before the client below is made, since KtoApi without arguments takes its
    // folder and version from this global.
    KvernloKonstanter = new KvernloInnstillinger(dir.path());
    KvernloKonstanter->SYS.VersjonsNr = QStringLiteral("2025");
    KvernloKonstanter->SYS.VersjonsVer = QStringLiteral("1");
    KtoApi api;
    EXPECT_EQ(api.ReadLoginToken(), kToken);
    EXPECT_EQ(api.URL(), QStringLiteral("https://tjeneste.example/kto"));
    // Before a request has been made the client reports an error and an empty message.
    EXPECT_EQ(api.GetError(), QStringLiteral("true"));
    EXPECT_EQ(api.GetMessage(), QString());
    delete KvernloKonstanter;
    // Cleared so that later tests do not find a pointer to the deleted object.
    KvernloKonstanter = nullptr;
}

TEST(KtoSearchCustomer, StoredIdentifierNeedsNoRequest)
{
    StandIn service;
    const auto inn = innstillinger(service.url());
    // A stored number in the valid range is returned as it is, and the empty list below proves
    // that the service was not asked.
    EXPECT_EQ(KtoApi::GetRavnlysId(inn, "65000", false, true), QStringLiteral("65000"));
    EXPECT_TRUE(service.taken().empty());
    // A stored number outside the range fails without a request too.
    EXPECT_EQ(failureOf([&] { KtoApi::GetRavnlysId(inn, "12345", false, true); }), EApiKTO::Art::Ravnlys);
    EXPECT_TRUE(service.taken().empty());
}

TEST(KtoSearchCustomer, FetchedWithTheAccessHeaders)
{
    StandIn service;
    const auto inn = innstillinger(service.url());
    // The blanks and line end around the number must be trimmed off.
    service.answer("/api/getRlId", {200, "  61234 \r\n"});
    // Zero, an empty text and a text that is no number all count as nothing stored, so the three
    // calls make three requests.
    for (const char *stored : {"0", "", "abc"})
        EXPECT_EQ(KtoApi::GetRavnlysId(inn, stored, true, true), QStringLiteral("61234")) << stored;
    auto taken = service.taken();
    ASSERT_EQ(taken.size(), 3u);
    const Request &r = taken[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/getRlId");
    EXPECT_EQ(r.header("Authorization"), kNokkel.toStdString());
    EXPECT_EQ(r.header("Authentication"), kToken.toStdString());
    // This request has its own User-Agent without a version, and its charset is in capitals,
    // unlike the other calls.
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/5.0 (compatible; [Tunbytte])");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(r.fields(), (Fields{{"license", "Landbruksrådgivning Midt-Norge SA"}, {"getOriginal", "yes"}}));

    // A user with an own subscription who is no administrator: no getOriginal.
    KtoApi::GetRavnlysId(inn, "0", false, true);
    EXPECT_EQ(service.taken().back().fields(), (Fields{{"license", "Landbruksrådgivning Midt-Norge SA"}}));
    KtoApi::GetRavnlysId(inn, "0", false, false);
    // With neither flag set getOriginal is sent again, so of the flag pairs tried only false with
    // true leaves it out.
    EXPECT_EQ(service.taken().back().fields().size(), 2u);
}

TEST(KtoSearchCustomer, Failures)
{
    StandIn service;
    const auto inn = innstillinger(service.url());
    // 59999 and 70000 lie just outside the accepted numbers on either side. The blank inside "6
    // 1234" is not removed, as only the ends are trimmed.
    for (const char *reply : {"70000", "59999", "abc", "", "6 1234"}) {
        service.answer("/api/getRlId", {200, reply});
        QString message;
        EXPECT_EQ(failureOf([&] { KtoApi::GetRavnlysId(inn, "0", true, false); }, &message), EApiKTO::Art::Ravnlys)
            << reply;
        // The same fixed text for every bad reply, so the message never repeats what the service
        // sent.
        EXPECT_EQ(message, QStringLiteral("Feil ved plogging til Ravnlys"));
    }
    // A failed request is passed on as it is.
    service.answer("/api/getRlId", {500, "61234"});
    EXPECT_EQ(failureOf([&] { KtoApi::GetRavnlysId(inn, "0", true, false); }), EApiKTO::Art::HttpStatus);
    service.answer("/api/getRlId", {302, "", "https://other.example/api/getRlId"});
    EXPECT_EQ(failureOf([&] { KtoApi::GetRavnlysId(inn, "0", true, false); }), EApiKTO::Art::Omdirigering);
}

// Reads one raw request and answers it; the HTTP server above cannot see an
// empty header.
class RawStandIn {
public:
    explicit RawStandIn(std::string reply)
        : m_reply(std::move(reply))
    {
        // Binds to port 0 and asks for the port it got. The socket listens before the thread
        // starts, so a client can connect even if accept has not been reached yet.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_fd, 1);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RawStandIn()
    {
        // The thread waits in accept until somebody connects, so a test has to make one request or
        // this join never returns.
        m_thread.join();
        ::close(m_fd);
    }
    // Call it after the client call has returned: serve stores the request before it sends the
    // reply, and no lock guards the text.
    std::string request() { return m_request; }
    int port = 0;

private:
    void serve()
    {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return;
        std::string data;
        char buf[4096];
        // npos means that the end of the headers has not been seen, so the total size is still
        // unknown.
        size_t need = std::string::npos;
        while (need == std::string::npos || data.size() < need) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            // The client closed the connection or the read failed; what has arrived so far is
            // kept.
            if (n <= 0)
                break;
            data.append(buf, size_t(n));
            const size_t end = data.find("\r\n\r\n");
            // Done once, when the blank line is in. With headers ending at byte 200 and a
            // Content-Length of 20, need is 200 + 4 + 20 = 224.
            if (need == std::string::npos && end != std::string::npos) {
                size_t length = 0;
                const size_t cl = data.find("Content-Length: ");
                // A match after the headers would be body text and does not count. The number
                // starts 16 characters on, the length of "Content-Length: ".
                if (cl != std::string::npos && cl < end)
                    length = std::stoul(data.substr(cl + 16));
                need = end + 4 + length;
            }
        }
        m_request = data;
        // Only one connection is served, so the reply announces the close. MSG_NOSIGNAL keeps a
        // client that has already gone from ending the test program with SIGPIPE.
        const std::string out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_reply.size()) +
                                "\r\nConnection: close\r\n\r\n" + m_reply;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
        ::close(c);
    }

    int m_fd = -1;
    std::string m_reply;
    std::string m_request;
    std::thread m_thread;
};

TEST(KtoRawRequest, EmptyTokenStillSendsTheHeader)
{
    // Here error is the text "false", which must pass as success like the boolean.
    RawStandIn raw(R"({"error":"false","message":""})");
    KtoApi api(innstillinger(QStringLiteral("http://127.0.0.1:%1").arg(raw.port), QString()));
    api.SaveOffice(QStringList{"KtrNavn=Bygdeservice"});
    const std::string req = raw.request();
    EXPECT_NE(req.find("POST /api/kontor/oppdater HTTP/1.1\r\n"), std::string::npos) << req;
    EXPECT_NE(req.find("\r\nAuthorization: " + kNokkel.toStdString() + "\r\n"), std::string::npos) << req;
    // The header line is there with nothing after the colon, not even a blank.
    EXPECT_NE(req.find("\r\nAuthentication:\r\n"), std::string::npos) << req;
    // No token field either.
    EXPECT_EQ(req.find("token="), std::string::npos);
}

} // namespace

namespace {

// The installation's identifier: the office user's stored one, else fetched.
TEST(KtoSearchCustomer, OfTheOfficeUser)
{
    StandIn service;
    service.answer("/api/getRlId", {200, "64321"});
    QTemporaryDir dir;
    tb::test::writeText1252(dir.path() + "/Webtjeneste.txt",
                            {"Adresse=" + service.url() + "/", "Lisens=Bygdeservice Røros"});
    const QString info = dir.path() + "/DATA/BRUKERE/Bruker0/Info.txt";
    // RavnlysID=0 counts as not stored, so the number is fetched. Admin=False with
    // EkstraRLAbo=True is the pair that leaves getOriginal out, hence the single field below.
    tb::test::writeText1252(info, {"Brukernavn=Systemadministrator", "Admin=False", "EkstraRLAbo=True", "RavnlysID=0"});
    KvernloKonstanter = new KvernloInnstillinger(dir.path());

    EXPECT_EQ(KtoApi::GetRavnlysId(), QStringLiteral("64321"));
    ASSERT_EQ(service.taken().size(), 1u);
    EXPECT_EQ(service.taken()[0].fields(), (Fields{{"license", "Bygdeservice Røros"}}));

    // The file changes while the settings object stays the same, so the second call has to read it
    // anew to find 65000. The request count stays at one.
    tb::test::writeText1252(info, {"Brukernavn=Systemadministrator", "Admin=True", "RavnlysID=65000"});
    EXPECT_EQ(KtoApi::GetRavnlysId(), QStringLiteral("65000"));
    EXPECT_EQ(service.taken().size(), 1u);

    delete KvernloKonstanter;
    KvernloKonstanter = nullptr;
}

} // namespace

namespace {

// Service replies that must not count as success, and secrets that must not
// leave as a broken header.
TEST_F(KtoClient, AnErrorMemberOtherThanFalseIsARefusal)
{
    const QStringList info{"KtrNavn=Bygdeservice"};
    // Only false and the text "false" let the call through. Values that many languages take for
    // false, such as 0, null and an empty text, are refusals here.
    const struct {
        const char *error;
        bool refused;
    } cases[] = {{"false", false}, {"\"false\"", false}, {"true", true}, {"\"true\"", true},
                 {"1", true},      {"0", true},          {"\"yes\"", true}, {"null", true},
                 {"{}", true},     {"[]", true},         {"\"\"", true}};
    for (const auto &c : cases) {
        // Names the value under test when a check inside the loop fails.
        SCOPED_TRACE(c.error);
        service.answer("/api/kontor/oppdater", {200, std::string(R"({"error": )") + c.error + "}"});
        if (c.refused)
            EXPECT_EQ(failureOf([&] { api.SaveOffice(info); }), EApiKTO::Art::Avvist);
        else
            EXPECT_NO_THROW(api.SaveOffice(info));
    }
}

TEST_F(KtoClient, ControlCharactersInTheKeyOrTokenAreRefusedBeforeAnyRequest)
{
    // A good answer is set, so a client that sent the request after all would succeed and
    // failureOf would report it.
    service.answer("/api/user/sub/delete", {200, ""});
    // The first value would add a header line of its own if it were sent. The zero character is
    // joined on as a QChar, because a C string literal would end there.
    for (const QString &bad : {QString("abc\r\nX-Falsk: 1"), QString("abc\ndef"), QString("abc") + QChar(0) + "def",
                               QString("abc\tdef")}) {
        KtoInnstillinger medToken = innstillinger(service.url(), bad);
        EXPECT_EQ(failureOf([&] { KtoApi(medToken).DeleteUser("c"); }), EApiKTO::Art::Innstilling);
        // The same value is tried as the key, with a good token, so both settings are proved to be
        // checked on their own.
        KtoInnstillinger medNokkel = innstillinger(service.url());
        medNokkel.Tilgangsnokkel = bad;
        EXPECT_EQ(failureOf([&] { KtoApi(medNokkel).DeleteUser("c"); }), EApiKTO::Art::Innstilling);
    }
    EXPECT_TRUE(service.taken().empty());
}

TEST_F(KtoClient, AnOversizedReplyIsRefused)
{
    // Eight MiB of digits. Read in full it would fail as a number with Konvertering, so Svar shows
    // that the size stopped it first.
    service.answer("/api/user/sub/add", {200, std::string(8 * 1024 * 1024, '7')});
    QString message;
    EXPECT_EQ(failureOf([&] { api.AddUser(false, false, "kari", "Kari", "Bruker1"); }, &message),
              EApiKTO::Art::Svar);
    EXPECT_TRUE(message.contains(QStringLiteral("for stort"))) << message.toStdString();
    // A refusal's body is capped as well.
    service.answer("/api/user/sub/add", {500, std::string(8 * 1024 * 1024, 'x')});
    EXPECT_EQ(failureOf([&] { api.AddUser(false, false, "kari", "Kari", "Bruker1"); }), EApiKTO::Art::Svar);
}

TEST(KtoClientSettings, TheTimeOutIsCapped)
{
    QTemporaryDir dir;
    // Values above 300 are cut to 300, and those that are zero, negative or unreadable become 30.
    // 2147483647 still fits an int and is cut, while 99999999999 does not fit and so counts as
    // unreadable.
    const struct {
        const char *setting;
        int seconds;
    } cases[] = {{"12", 12}, {"300", 300}, {"301", 300}, {"2147483647", 300}, {"99999999999", 30},
                 {"0", 30},  {"-5", 30},   {"", 30},     {"tretti", 30}};
    for (const auto &c : cases) {
        tb::test::writeText1252(dir.path() + "/Webtjeneste.txt",
                                {"Adresse=https://tjeneste.example", QString("Tidsavbrudd=") + c.setting});
        EXPECT_EQ(KtoInnstillinger::Les(dir.path(), "2025.1").Tidsavbrudd, c.seconds) << c.setting;
    }
    // Settings made in code are capped where requests take them.
    KtoInnstillinger inn;
    for (const auto &[satt, brukt] : {std::pair{2147483647, 300}, {0, 30}, {-1, 30}, {7, 7}}) {
        inn.Tidsavbrudd = satt;
        // Tidsavbrudd itself keeps the value it was given; TidsavbruddSek() works out the one to
        // use.
        EXPECT_EQ(inn.TidsavbruddSek(), brukt) << satt;
    }
}

TEST(KtoClientSettings, ATokenInTheAddressIsNeverShown)
{
    StandIn service;
    // The token stands once at the end of the path and once in the middle, followed by a
    // percent-encoded part. No answer is set for these paths, so the service replies 404 and the
    // failure message is about the address.
    for (const QString &adresse : {service.url() + "/" + kToken, service.url() + "/k/" + kToken + "/x%20y"}) {
        QString message;
        EXPECT_EQ(failureOf([&] { KtoApi(innstillinger(adresse)).DeleteUser("c"); }, &message),
                  EApiKTO::Art::HttpStatus);
        // failureOf has already checked that the token is absent. The ellipsis shows that the
        // message marks a place where text was left out.
        EXPECT_TRUE(message.contains(QStringLiteral("\u2026"))) << message.toStdString();
    }
}

} // namespace
