#pragma once

// A stand-in of the maker's web service and its land-register search proxy
// on 127.0.0.1: printouts and overviews as PDF documents, overviews as JSON,
// the search customer identifier and the usage-log page. A test may replace
// the answer of a path with any status, body, delay or a body of a given
// size; every request is recorded with its raw target and headers.

#include <QByteArray>
#include <QString>

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tb::test {

struct TjenesteKall {
    std::string method, target, path, body;
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    std::string header(const char *name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? std::string("<missing>") : it->second;
    }
    bool has(const char *name) const { return headers.count(name) > 0; }
    size_t count(const char *name) const { return headers.count(name); }
};

// A one-page PDF with the lines of text, that Qt Pdf and pdftotext read.
QByteArray lagPdf(const QStringList &linjer);

class GrunnbokTjeneste {
public:
    struct Svar {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        int delayMs = 0;
        size_t storrelse = 0; // > 0: a body of this many bytes, streamed
        std::string location = {}; // sent as "Location" when set
    };

    static inline const QString Nokkel =
        QStringLiteral("9a8b7c6d5e4f30211203f4e5d6c7b8a99a8b7c6d5e4f30211203f4e5d6c7b8a9");
    static inline const QString Token = QStringLiteral("kontor-token-5c2e81");

    GrunnbokTjeneste();
    ~GrunnbokTjeneste();

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    // Replaces the answer of a path (without query).
    void svar(const std::string &path, Svar s);
    // The JSON overview of a person or organisation number.
    void oversikt(const std::string &nummer, std::string json);
    std::vector<TjenesteKall> kall();
    void glem();

    int port = 0;

private:
    void handle(const httplib::Request &req, httplib::Response &res);

    std::mutex m_mutex;
    std::map<std::string, Svar> m_svar;
    std::map<std::string, std::string> m_oversikter;
    std::vector<TjenesteKall> m_kall;
    httplib::Server m_server;
    std::thread m_thread;
};

// Writes Webtjeneste.txt and User.ini into folder for the stand-in.
void skrivTjenesteInnstillinger(const QString &folder, const GrunnbokTjeneste &tjeneste);

} // namespace tb::test
