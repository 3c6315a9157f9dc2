#pragma once

// The one HTTP client of the programs, over libcurl, with the request rules
// every caller gets: https everywhere and plain http only to this machine
// (127.0.0.0/8, ::1, localhost), TLS peers and host names verified, a time-out
// on every request, and redirects followed only to the same scheme, host and
// port (at most maxRedirects of them; with 0 a redirect is a failure), reply
// bodies capped, and no header with a line break or NUL in it sent.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace tb {

struct HttpRequest {
    QString url;
    bool post = false;           // a form post of body; otherwise GET
    QByteArray body;             // the post's body
    QList<QByteArray> headers;   // "Name: value"; "Name;" sends an empty value
    QString userAgent;           // empty: none
    QString caFile;              // extra trusted authorities (PEM) beside the system's
    int timeoutMs = 10000;       // whole request
    int connectTimeoutMs = 5000; // connection set-up
    int maxRedirects = 0;        // same-origin redirects followed
    // Largest reply body taken; a bigger one fails with TooLarge. JSON and
    // text replies keep the default, a PDF download sets PdfReplyLimit.
    qint64 maxReplyBytes = DefaultReplyLimit;

    static constexpr qint64 DefaultReplyLimit = 4 * 1024 * 1024;
    static constexpr qint64 PdfReplyLimit = 64 * 1024 * 1024;
};

struct HttpResult {
    enum class Error {
        None,
        Address,         // invalid address, or plain http to another machine
        CaFile,          // the extra authorities file cannot be read
        Transport,       // no connection, time-out, TLS failure
        Status,          // a non-2xx answer (a redirect too, when none may be followed)
        Redirect,        // a redirect to another origin
        TooManyRedirects, // more redirects than allowed
        TooLarge,         // a reply body beyond maxReplyBytes
        Header            // a header or user agent with CR, LF or NUL in it; nothing was sent
    };

    bool ok() const { return error == Error::None; }

    Error error = Error::None;
    long status = 0; // HTTP status of the last answer, 0 when none arrived
    QByteArray body; // the body of a 2xx answer
    // With Status: the body the service sent with its answer (its own error
    // page), for a caller that shows the service's page as it is.
    QByteArray statusBody;
    QUrl url;        // the address of the last request
    QUrl redirectTo; // with Redirect: where the service wanted to go
    QString detail;  // libcurl's text for Transport failures
};

namespace http {
// The address rule alone: https, or http to a loopback host.
bool isAllowedAddress(const QUrl &url);
bool isLoopbackHost(const QString &host);
// The address without user info, query or fragment, for messages.
QString displayAddress(const QUrl &url);
} // namespace http

// Blocks until the answer or the time-out.
HttpResult httpSend(const HttpRequest &request);

// A GET run from the event loop (libcurl's multi interface polled by a
// timer), so a window keeps drawing while it waits. Redirects are not
// followed. Deleting the object aborts the request; done is then never called.
class AsyncHttpGet : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const HttpResult &)>;
    AsyncHttpGet(const HttpRequest &request, Done done, QObject *parent = nullptr);
    ~AsyncHttpGet() override;

    bool finished() const { return m_finished; }

    struct Strings; // what libcurl points at during the transfer
    // The reply body and its cap.
    struct Sink {
        QByteArray body;
        qint64 limit = 0;
        bool tooLarge = false;
    };

private:
    void poll();
    void finish(HttpResult result);

    void *m_multi = nullptr;
    void *m_easy = nullptr;
    Strings *m_strings = nullptr;
    Sink m_body;
    QUrl m_url;
    Done m_done;
    QTimer m_timer;
    bool m_finished = false;
};

} // namespace tb
