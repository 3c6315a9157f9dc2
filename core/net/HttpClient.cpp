/*
 * Runs HTTP requests through libcurl, either blocking in httpSend or in steps from the event loop
 * in AsyncHttpGet. Both check the address first, let makeEasy set up an easy handle, collect the
 * reply in a Sink through appendBody and have resultOf turn the finished transfer into an
 * HttpResult. libcurl keeps pointers into Strings and Sink, so both must live until the transfer
 * is over. Redirects are handled by httpSend alone, which sends a new request for each one it
 * follows; AsyncHttpGet reports them as a Status error.
 */
#include "HttpClient.h"

#include "FileSystem.h"

#include <QFile>
#include <QHostAddress>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tb {

namespace {

// curl_global_init has to run before the first handle is made; call_once also makes a second
// thread wait until the first has finished it.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Sink = AsyncHttpGet::Sink;

// Keeps the body up to its cap; beyond it the transfer is stopped.
size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<Sink *>(target);
    const size_t n = size * count;
    // The whole chunk is refused when it would pass the cap: with a limit of 100 and 90 bytes
    // held, 10 more fit and 11 stop the transfer. Returning 0 for a non-empty chunk makes libcurl
    // end with a write error, and tooLarge lets resultOf tell this from a transport failure.
    if (sink->body.size() + qint64(n) > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, qsizetype(n));
    return n;
}

// A CR or LF would start a new header line in the request, and a NUL would cut the text short,
// since libcurl takes it as a C string.
bool hasControlBreak(const QByteArray &text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

bool headersSafe(const HttpRequest &request)
{
    if (hasControlBreak(request.userAgent.toUtf8()))
        return false;
    for (const QByteArray &h : request.headers) {
        if (hasControlBreak(h))
            return false;
    }
    return true;
}

struct CurlFree {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// Fills in the scheme's default port, so an https address without a port equals one that names
// 443.
int effectivePort(const QUrl &url)
{
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

// Leaves out 300 and 304, which stay plain Status errors.
bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// What libcurl points at; must outlive the transfer.
struct AsyncHttpGet::Strings {
    // libcurl copies string options but holds on to the header list and, with CURL_BLOB_NOCOPY, to
    // the bytes of caBlob.
    QByteArray url, agent, caBlob;
    std::unique_ptr<curl_slist, CurlFree> headers;
};

namespace {

using Strings = AsyncHttpGet::Strings;

// Extra trusted authorities in addition to the system's bundle; false when
// the file cannot be read.
bool setCaFile(CURL *c, const QString &caFile, QByteArray &blob)
{
    if (caFile.isEmpty())
        return true;
    QFile extra(fs::resolve(caFile));
    if (!extra.open(QIODevice::ReadOnly))
        return false;
    // The blob takes the place of the default bundle, so the bundle is read first and the extra
    // file appended; the line break keeps the two PEM texts apart. Only the extra file decides the
    // return value: a bundle that cannot be opened is skipped.
    char *standard = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CAINFO, &standard) == CURLE_OK && standard) {
        QFile system(QString::fromLocal8Bit(standard));
        if (system.open(QIODevice::ReadOnly))
            blob = system.readAll() + '\n';
    }
    blob += extra.readAll();
    curl_blob b{blob.data(), size_t(blob.size()), CURL_BLOB_NOCOPY};
    if (curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &b) != CURLE_OK)
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(extra.fileName()).constData());
    return true;
}

// One easy handle for one request to url; nullptr with error set on failure.
CURL *makeEasy(const HttpRequest &request, const QUrl &url, bool post, Sink *body, Strings &s,
               HttpResult::Error &error)
{
    if (!headersSafe(request)) {
        error = HttpResult::Error::Header;
        return nullptr;
    }
    // Zero or a negative maxReplyBytes means the default cap, not an unlimited reply.
    body->limit = request.maxReplyBytes > 0 ? request.maxReplyBytes : HttpRequest::DefaultReplyLimit;
    CURL *curl = curl_easy_init();
    if (!curl) {
        error = HttpResult::Error::Transport;
        return nullptr;
    }
    s.url = url.toEncoded();
    s.agent = request.userAgent.toUtf8();
    curl_slist *list = nullptr;
    for (const QByteArray &h : request.headers) {
        curl_slist *next = curl_slist_append(list, h.constData());
        if (next)
            list = next;
    }
    // An Expect header without a value removes the one libcurl may add to a post, which would make
    // it wait for a 100 answer before sending the body.
    if (post) {
        curl_slist *next = curl_slist_append(list, "Expect:");
        if (next)
            list = next;
    }
    s.headers.reset(list);

    curl_easy_setopt(curl, CURLOPT_URL, s.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Off, so that httpSend can check the target of a redirect before anything is sent there.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Requests to this machine bypass a proxy set in the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl would read 0 as no time-out at all, so 0 and negative values get the default.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs > 0 ? request.timeoutMs : 10000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     long(request.connectTimeoutMs > 0 ? request.connectTimeoutMs : 5000));
    if (!s.agent.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, s.agent.constData());
    if (s.headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, s.headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    // Stops early when the server announces a larger body; one without a stated length is caught
    // by appendBody.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(body->limit));
    if (post) {
        // The explicit size lets the body contain NULs. libcurl does not copy the body, so the
        // request must stay unchanged until the transfer ends; httpSend, the only one to post,
        // blocks that long.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    if (!setCaFile(curl, request.caFile, s.caBlob)) {
        curl_easy_cleanup(curl);
        error = HttpResult::Error::CaFile;
        return nullptr;
    }
    return curl;
}

// The outcome of one finished transfer, redirects not yet considered.
HttpResult resultOf(CURL *curl, CURLcode code, const QUrl &url, Sink body, const char *errorBuffer)
{
    HttpResult r;
    r.url = url;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested first because a transfer stopped by appendBody also arrives with an error code and
    // would otherwise be reported as Transport.
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = HttpResult::Error::TooLarge;
    } else if (code != CURLE_OK) {
        r.error = HttpResult::Error::Transport;
        // poll passes no buffer, so its failures carry libcurl's general text for the code.
        r.detail = errorBuffer && errorBuffer[0] ? QString::fromLocal8Bit(errorBuffer)
                                                 : QString::fromLatin1(curl_easy_strerror(code));
    } else if (r.status < 200 || r.status > 299) {
        r.error = HttpResult::Error::Status;
        r.statusBody = std::move(body.body);
    } else {
        r.body = std::move(body.body);
    }
    return r;
}

} // namespace

namespace http {

// Judges the text alone, without a DNS lookup: a name other than localhost does not parse as an
// address and gives false, even if it resolves to 127.0.0.1.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

QString displayAddress(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace http

HttpResult httpSend(const HttpRequest &request)
{
    globalInit();
    QUrl url(request.url);
    const QUrl start = url;
    bool post = request.post;
    for (int round = 0;; ++round) {
        if (!http::isAllowedAddress(url)) {
            HttpResult r;
            r.error = HttpResult::Error::Address;
            r.url = url;
            return r;
        }
        // New for each round, so the reply cap applies to each answer separately. Both are
        // declared before the handle and so are destroyed after it.
        Strings strings;
        Sink body;
        HttpResult::Error initError = HttpResult::Error::None;
        std::unique_ptr<CURL, CurlFree> curl(makeEasy(request, url, post, &body, strings, initError));
        if (!curl) {
            HttpResult r;
            r.error = initError;
            r.url = url;
            return r;
        }
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
        const CURLcode code = curl_easy_perform(curl.get());
        HttpResult r = resultOf(curl.get(), code, url, std::move(body), errorBuffer);
        if (r.error != HttpResult::Error::Status || !isRedirect(r.status) || request.maxRedirects <= 0)
            return r;

        char *target = nullptr;
        // The string belongs to the handle and stays null when the answer names no target. libcurl
        // has already made a relative target absolute, so it can be compared with start.
        curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &target);
        if (!target)
            return r;
        const QUrl next(QString::fromUtf8(target));
        // The next round sends the request's headers again, and after 307 or 308 the body too;
        // this check keeps them from going to another host, scheme or port.
        if (!sameOrigin(start, next)) {
            r.error = HttpResult::Error::Redirect;
            r.redirectTo = next;
            return r;
        }
        if (round + 1 >= request.maxRedirects) {
            r.error = HttpResult::Error::TooManyRedirects;
            r.url = start;
            return r;
        }
        // 307 and 308 repeat the post; the others continue with GET.
        if (r.status != 307 && r.status != 308)
            post = false;
        url = next;
    }
}

AsyncHttpGet::AsyncHttpGet(const HttpRequest &request, Done done, QObject *parent)
    : QObject(parent)
    , m_url(request.url)
    , m_done(std::move(done))
{
    globalInit();
    HttpResult::Error initError = HttpResult::Error::None;
    CURL *easy = nullptr;
    if (!http::isAllowedAddress(m_url)) {
        initError = HttpResult::Error::Address;
    } else {
        m_strings = new Strings;
        easy = makeEasy(request, m_url, false, &m_body, *m_strings, initError);
    }
    CURLM *multi = easy ? curl_multi_init() : nullptr;
    if (!easy || !multi) {
        if (easy)
            curl_easy_cleanup(easy);
        delete m_strings;
        m_strings = nullptr;
        // Still None when makeEasy succeeded but curl_multi_init failed.
        if (initError == HttpResult::Error::None)
            initError = HttpResult::Error::Transport;
        // Reported from the event loop, so done is not called before the constructor has returned.
        // With this object as context, deleting it first cancels the call.
        QTimer::singleShot(0, this, [this, initError] {
            HttpResult r;
            r.error = initError;
            r.url = m_url;
            finish(r);
        });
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
    // The easy handle leaves the multi handle before either is freed, and m_strings goes last
    // because the easy handle points into it. After a failed set-up all three are null.
    if (m_easy) {
        curl_multi_remove_handle(static_cast<CURLM *>(m_multi), static_cast<CURL *>(m_easy));
        curl_easy_cleanup(static_cast<CURL *>(m_easy));
    }
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM *>(m_multi));
    delete m_strings;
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
            // finish may have deleted this object, so the loop must not go on to read m_multi.
            finish(resultOf(static_cast<CURL *>(m_easy), msg->data.result, m_url, m_body, nullptr));
            return;
        }
    }
}

void AsyncHttpGet::finish(HttpResult result)
{
    if (m_finished)
        return;
    // Set before the callback, so done runs at most once. The callback is moved to a local because
    // the member may be destroyed while it runs.
    m_finished = true;
    m_timer.stop();
    if (m_done) {
        Done done = std::move(m_done);
        done(result); // may delete this object: nothing after the call
    }
}

} // namespace tb
