/*
 * Checks tb::httpSend against a small HTTP server that runs on a thread of the test program, so no
 * outside network is needed. A test builds a Server, points an HttpRequest at one of its routes
 * and compares the error, status and body of the HttpResult. The routes play the awkward peer:
 * they redirect, refuse or send too much. The seen counter is shared between the server thread and
 * the test, and tells whether a request arrived at all.
 */
#include "HttpClient.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A loopback server with a few fixed routes.
class Server {
public:
    // Sets up the routes first, then binds, then starts the thread. It returns only when the
    // server is running, so a test can send its first request at once.
    Server()
    {
        m_server.Get("/ok", [](const httplib::Request &req, httplib::Response &res) {
            // Echoes the X-Test header, so the body shows whether it arrived. Without the header
            // the reply is "hallo " with a trailing blank.
            res.set_content("hallo " + req.get_header_value("X-Test"), "text/plain");
        });
        m_server.Post("/post", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content("fikk " + req.body, "text/plain");
        });
        // base() is called when the request comes in, not here, because the port is not known
        // until the server is bound.
        m_server.Get("/same",
                     [this](const httplib::Request &, httplib::Response &res) { res.set_redirect(base() + "/ok"); });
        m_server.Get("/loop",
                     [this](const httplib::Request &, httplib::Response &res) { res.set_redirect(base() + "/loop"); });
        // The target is also a loopback address and passes the address rule, so only the origin
        // rule can stop it. Nothing has to listen there.
        m_server.Get("/other", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("http://127.0.0.2:1/ok");
        });
        m_server.Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        m_server.Get("/refused", [](const httplib::Request &, httplib::Response &res) {
            res.status = 401;
            res.set_content("<p>Ikke p\u00e5logget</p>", "text/html");
        });
        // Sends n bytes. With chunked no length is announced, and with status the reply is a 500.
        // The parameter n must be given, as stoul throws on an empty string.
        m_server.Get("/big", [](const httplib::Request &req, httplib::Response &res) {
            const size_t size = std::stoul(req.get_param_value("n"));
            if (req.has_param("status"))
                res.status = 500;
            if (!req.has_param("chunked")) {
                res.set_content(std::string(size, 'x'), "application/pdf");
                return;
            }
            // No length given: the cap must hold while the body arrives.
            res.set_chunked_content_provider("application/json", [size](size_t offset, httplib::DataSink &sink) {
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                const std::string piece(std::min<size_t>(65536, size - offset), 'x');
                return sink.write(piece.data(), piece.size());
            });
        });
        m_server.Get("/seen", [this](const httplib::Request &, httplib::Response &res) {
            ++seen;
            res.set_content("ja", "text/plain");
        });
        // Takes a free port, so test runs side by side do not collide. Binding before the thread
        // starts means port is set before a request can read it.
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server()
    {
        // stop() makes the listening call return, and only then can join() finish. Destroying a
        // thread that is not joined would end the program.
        m_server.stop();
        m_thread.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    QString url(const char *path) const { return QString::fromStdString(base()) + QLatin1String(path); }

    int port = 0;
    std::atomic<int> seen{0};

private:
    httplib::Server m_server;
    std::thread m_thread;
};

using Error = tb::HttpResult::Error;

TEST(HttpClient, AddressRule)
{
    struct Case {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://example.org/x", true}, {"http://127.0.0.1:8080/x", true}, {"http://127.5.6.7/x", true},
        {"http://localhost/x", true},    {"http://[::1]/x", true},          {"http://example.org/x", false},
        {"http://10.0.0.1/x", false},    {"ftp://127.0.0.1/x", false},      {"file:///etc/passwd", false},
        {"not an address", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tb::http::isAllowedAddress(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;

    tb::HttpRequest r;
    r.url = QStringLiteral("http://example.org/x");
    // httpSend applies the rule itself, so a caller that skips the check gets an error result.
    const tb::HttpResult res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::Address);
}

TEST(HttpClient, GetPostAndStatus)
{
    Server s;
    tb::HttpRequest r;
    r.url = s.url("/ok");
    r.headers << "X-Test: verden";
    tb::HttpResult res = tb::httpSend(r);
    ASSERT_TRUE(res.ok());
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "hallo verden");

    r.url = s.url("/post");
    r.post = true;
    // The body is already percent-encoded and must arrive byte for byte, neither decoded nor
    // encoded once more.
    r.body = "a=1&b=%C3%A6";
    res = tb::httpSend(r);
    ASSERT_TRUE(res.ok());
    EXPECT_EQ(res.body, "fikk a=1&b=%C3%A6");

    // Clears the method, body and header from above; otherwise this request would be a POST as
    // well.
    r = {};
    r.url = s.url("/missing");
    res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::Status);
    EXPECT_EQ(res.status, 404);
    EXPECT_TRUE(res.body.isEmpty());

    // A refusal's own page is kept apart from a 2xx body.
    r.url = s.url("/refused");
    res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::Status);
    EXPECT_EQ(res.status, 401);
    EXPECT_TRUE(res.body.isEmpty());
    EXPECT_EQ(res.statusBody, QByteArray("<p>Ikke p\u00e5logget</p>"));
}

TEST(HttpClient, RedirectsOnlyToTheSameOrigin)
{
    Server s;
    tb::HttpRequest r;
    r.url = s.url("/same");
    // None allowed: the redirect itself is the failure.
    tb::HttpResult res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::Status);
    EXPECT_EQ(res.status, 302);

    r.maxRedirects = 5;
    res = tb::httpSend(r);
    ASSERT_TRUE(res.ok());
    // No X-Test header was set, so nothing follows the blank.
    EXPECT_EQ(res.body, "hallo ");

    // Five redirects are still allowed, so it is the foreign origin that fails here and not the
    // count. The refused target is handed back in redirectTo.
    r.url = s.url("/other");
    res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::Redirect);
    EXPECT_EQ(res.redirectTo, QUrl("http://127.0.0.2:1/ok"));

    // Each hop stays on the same origin, so only the limit can end the loop.
    r.url = s.url("/loop");
    res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::TooManyRedirects);
}

TEST(HttpClient, TransportFailureAndMissingCaFile)
{
    tb::HttpRequest r;
    // Port 1 normally has no listener, so the connection is refused. The timeout bounds the wait
    // if no answer comes.
    r.url = QStringLiteral("http://127.0.0.1:1/x");
    r.timeoutMs = 2000;
    tb::HttpResult res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::Transport);
    EXPECT_FALSE(res.detail.isEmpty());

    r.url = QStringLiteral("https://127.0.0.1:1/x");
    // The port is as dead as before, so getting CaFile and not Transport shows that the missing
    // file is reported ahead of the connection failure.
    r.caFile = QStringLiteral("/finnes/ikke.pem");
    res = tb::httpSend(r);
    EXPECT_EQ(res.error, Error::CaFile);
}

} // namespace

TEST(HttpClient, ReplyBodiesAreCappedPerRequest)
{
    Server s;
    const qint64 five = 5 * 1024 * 1024;
    // The same 5242880 bytes are too many under the default limit and fine under the PDF limit.
    // The limit itself is still allowed: 4096 bytes pass at 4096 and 4097 do not. An oversized 500
    // reply is reported as TooLarge, not as Status.
    const struct {
        const char *query;
        qint64 limit;
        Error error;
    } cases[] = {
        {"?n=1000", tb::HttpRequest::DefaultReplyLimit, Error::None},
        {"?n=5242880", tb::HttpRequest::DefaultReplyLimit, Error::TooLarge},
        {"?n=5242880&chunked=1", tb::HttpRequest::DefaultReplyLimit, Error::TooLarge},
        {"?n=5242880&status=500", tb::HttpRequest::DefaultReplyLimit, Error::TooLarge},
        {"?n=5242880&chunked=1&status=500", tb::HttpRequest::DefaultReplyLimit, Error::TooLarge},
        {"?n=5242880", tb::HttpRequest::PdfReplyLimit, Error::None},
        {"?n=5242880&chunked=1", tb::HttpRequest::PdfReplyLimit, Error::None},
        {"?n=4096&chunked=1", 4096, Error::None},
        {"?n=4097&chunked=1", 4096, Error::TooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        tb::HttpRequest r;
        r.url = s.url("/big") + QLatin1String(c.query);
        r.maxReplyBytes = c.limit;
        const tb::HttpResult res = tb::httpSend(r);
        EXPECT_EQ(res.error, c.error);
        // Holds for the failures too: a reply that was cut off must not hand over more than the
        // limit.
        EXPECT_LE(res.body.size(), c.limit);
        // Picks out the PDF rows, where the body must be complete and not silently cut short.
        if (c.error == Error::None && c.limit > five) {
            EXPECT_EQ(res.body.size(), five);
        }
    }
}

TEST(HttpClient, HeadersWithLineBreaksOrNulAreNeverSent)
{
    Server s;
    // The length 11 is given because the text would otherwise end at the NUL, leaving the harmless
    // "X-Test: a" of 9 bytes.
    for (const QByteArray &h : {QByteArray("X-Test: a\r\nX-Falsk: b"), QByteArray("X-Test: a\nb"),
                                QByteArray("X-Test: a\0b", 11)}) {
        tb::HttpRequest r;
        r.url = s.url("/seen");
        r.headers << h;
        EXPECT_EQ(tb::httpSend(r).error, Error::Header);
    }
    // The user agent has its own field but is sent as a header too, so it needs the same check.
    tb::HttpRequest r;
    r.url = s.url("/seen");
    r.userAgent = QStringLiteral("Agent\r\nX-Falsk: b");
    EXPECT_EQ(tb::httpSend(r).error, Error::Header);
    // None of the four requests reached the server. The accepted one below raises the count to 1,
    // which shows that the zero means something.
    EXPECT_EQ(s.seen.load(), 0);
    r.userAgent = QStringLiteral("Agent");
    EXPECT_TRUE(tb::httpSend(r).ok());
    EXPECT_EQ(s.seen.load(), 1);
}
