#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace tb {

// One plain HTTP GET over libcurl. Redirects are not followed.
struct HttpGetRequest {
    QString url;
    QString userAgent;
    int timeoutMs = 10000;       // whole request
    int connectTimeoutMs = 5000; // connection set-up
};

struct HttpGetResult {
    bool ok = false; // a 2xx answer arrived in time
    long status = 0; // HTTP status, 0 when none arrived
    QByteArray body;
    QString error; // libcurl's text when ok is false
};

// Blocks until the answer or the time-out.
HttpGetResult httpGet(const HttpGetRequest &request);

// The same request run from the event loop (libcurl's multi interface polled
// by a timer), so a window keeps drawing while it waits. Deleting the object
// aborts the request; done is then never called.
class AsyncHttpGet : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const HttpGetResult &)>;
    AsyncHttpGet(const HttpGetRequest &request, Done done, QObject *parent = nullptr);
    ~AsyncHttpGet() override;

    bool finished() const { return m_finished; }

private:
    void poll();
    void finish(HttpGetResult result);

    void *m_multi = nullptr;
    void *m_easy = nullptr;
    QByteArray m_body;
    Done m_done;
    QTimer m_timer;
    bool m_finished = false;
};

} // namespace tb
