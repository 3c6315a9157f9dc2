/*
 * Runs one GET through libcurl, either blocking the caller or in small steps from Qt's event loop.
 * Both ways set up the transfer in makeEasy and judge its outcome in resultOf, so the limits and
 * the rule for success are the same. The asynchronous object polls until libcurl reports the
 * transfer as done and then calls back once; its destructor frees the handles.
 */
#include "HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace tb {

namespace {

void globalInit()
{
    static std::once_flag once;
    // Both entry points come through here; call_once keeps two threads from initialising libcurl
    // at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    // A smaller count than the one offered would make libcurl abort the transfer.
    return size * count;
}

CURL *makeEasy(const HttpGetRequest &request, QByteArray *body, QByteArray *urlBytes, QByteArray *agentBytes)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        return nullptr;
    *urlBytes = request.url.toUtf8();
    *agentBytes = request.userAgent.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes->constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (!agentBytes->isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, agentBytes->constData());
    // libcurl reads its numeric options as long, hence the casts from int.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    return curl;
}

// The status is read after a failed transfer too and stays 0 when no response came. The body is
// handed over only on success: a 404 gives "HTTP 404" and an empty body.
HttpGetResult resultOf(CURL *curl, CURLcode code, QByteArray body)
{
    HttpGetResult r;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    if (code != CURLE_OK) {
        r.error = QString::fromUtf8(curl_easy_strerror(code));
    } else if (r.status < 200 || r.status > 299) {
        // Redirects and error statuses are failures alike.
        r.error = QStringLiteral("HTTP %1").arg(r.status);
    } else {
        r.ok = true;
        r.body = std::move(body);
    }
    return r;
}

} // namespace

HttpGetResult httpGet(const HttpGetRequest &request)
{
    globalInit();
    QByteArray body, url, agent;
    CURL *curl = makeEasy(request, &body, &url, &agent);
    if (!curl)
        return HttpGetResult{false, 0, {}, QStringLiteral("curl_easy_init")};
    const CURLcode code = curl_easy_perform(curl);
    HttpGetResult r = resultOf(curl, code, std::move(body));
    curl_easy_cleanup(curl);
    return r;
}

// The strings libcurl points at must outlive the transfer.
struct AsyncStrings {
    QByteArray url, agent;
};

AsyncHttpGet::AsyncHttpGet(const HttpGetRequest &request, Done done, QObject *parent)
    : QObject(parent)
    , m_done(std::move(done))
{
    globalInit();
    auto *strings = new AsyncStrings;
    CURL *easy = makeEasy(request, &m_body, &strings->url, &strings->agent);
    // The strings hang on the handle, where the destructor finds them again.
    if (easy)
        curl_easy_setopt(easy, CURLOPT_PRIVATE, strings);
    else
        delete strings;
    CURLM *multi = easy ? curl_multi_init() : nullptr;
    if (!easy || !multi) {
        if (easy) {
            curl_easy_cleanup(easy);
            delete strings;
        }
        // Reported from the event loop, so the constructor has returned before done runs.
        QTimer::singleShot(0, this, [this] { finish(HttpGetResult{false, 0, {}, QStringLiteral("curl init")}); });
        return;
    }
    curl_multi_add_handle(multi, easy);
    m_multi = multi;
    m_easy = easy;
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &AsyncHttpGet::poll);
    m_timer.start();
    QTimer::singleShot(0, this, &AsyncHttpGet::poll);
}

AsyncHttpGet::~AsyncHttpGet()
{
    if (m_easy) {
        // The private pointer is read while the handle exists, and the handle leaves the multi
        // handle before it is freed.
        char *priv = nullptr;
        curl_easy_getinfo(static_cast<CURL *>(m_easy), CURLINFO_PRIVATE, &priv);
        curl_multi_remove_handle(static_cast<CURLM *>(m_multi), static_cast<CURL *>(m_easy));
        curl_easy_cleanup(static_cast<CURL *>(m_easy));
        delete reinterpret_cast<AsyncStrings *>(priv);
    }
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM *>(m_multi));
}

void AsyncHttpGet::poll()
{
    if (m_finished || !m_multi)
        return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM *>(m_multi), &running);
    int queued = 0;
    while (CURLMsg *msg = curl_multi_info_read(static_cast<CURLM *>(m_multi), &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) {
            // The result gets a copy of m_body. The loop must not go on after finish, which may
            // delete this object.
            finish(resultOf(static_cast<CURL *>(m_easy), msg->data.result, m_body));
            return;
        }
    }
}

void AsyncHttpGet::finish(HttpGetResult result)
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    if (m_done) {
        // Moved to a local, so the function stays alive if it deletes this object while running.
        Done done = std::move(m_done);
        done(result); // may delete this object: nothing after the call
    }
}

} // namespace tb
