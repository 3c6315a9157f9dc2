/*
 * Runs an HTTP server inside the test process that answers land-register requests on the loopback
 * interface, and builds the small PDF files some of its replies carry. The constructor returns
 * once the server runs; from then on a request goes through handle, which records it and then
 * sends the answer a test has set for the path, or else a default one. The test and the server's
 * threads share the recorded calls, the set answers and the overviews, so one mutex guards them
 * while the server runs.
 */
#include "GrunnbokTjeneste_fixture.h"

#include "TestSupport.h"

#include <QStringList>

#include <chrono>

namespace tb::test {

namespace {

// Gives the bytes of a PDF literal string. Values below 256 are kept, so ø stays 0xF8, which the
// font's WinAnsiEncoding shows as ø; higher ones become '?'. Brackets and backslashes are escaped,
// since a bare ')' would end the string early: "a)b" gives "a\)b".
QByteArray pdfTekst(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        char b = u < 256 ? char(u) : '?';
        if (b == '(' || b == ')' || b == '\\')
            out.append('\\');
        out.append(b);
    }
    return out;
}

// The second entry has an empty street name and the third is not registered, so the default list
// already holds these two odd cases.
const char *kOversikt = R"([
 {"key":"5025-12-5-0-0","municipality":{"name":"Røros","regionName":"Trøndelag"},"postalCode":7374,
  "postalPlace":"RØROS","property":{"type":"Grunneiendom"},"streetName":"Hyttegata 12","registered":true,
  "fraction":"1/1"},
 {"key":"5025-12-9-0-0","municipality":{"name":"Røros","regionName":"Trøndelag"},"postalCode":7374,
  "postalPlace":"RØROS","property":{"type":"Grunneiendom"},"streetName":"","registered":true,"fraction":"1/2"},
 {"key":"5027-101-3-0-0","municipality":{"name":"Midtre Gauldal","regionName":"Trøndelag"},"postalCode":7290,
  "postalPlace":"STØREN","property":{"type":"Festegrunn"},"streetName":"Soknesvegen 4","registered":false,
  "fraction":"1/1"}
])";

} // namespace

QByteArray lagPdf(const QStringList &linjer)
{
    QByteArray innhold = "BT /F1 12 Tf 50 790 Td 16 TL\n";
    for (const QString &l : linjer)
        innhold += "(" + pdfTekst(l) + ") Tj T*\n";
    innhold += "ET\n";
    // An object's number is its place in this list plus one, and references such as "5 0 R" count
    // on it. Adding or moving an entry means changing the references too. Length is the byte count
    // of the content, with its closing newline.
    const QList<QByteArray> objekter = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(innhold.size()) + " >>\nstream\n" + innhold + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> posisjoner;
    for (qsizetype i = 0; i < objekter.size(); ++i) {
        // Taken before the object is appended, so it is the byte where "N 0 obj" begins, as the
        // cross-reference table needs.
        posisjoner << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objekter[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0, so five objects give "0 6". An entry must be exactly 20
    // bytes, which is why a space stands before its newline.
    pdf += "xref\n0 " + QByteArray::number(objekter.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype p : posisjoner)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objekter.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

GrunnbokTjeneste::GrunnbokTjeneste()
{
    // Needs no lock, as the server thread does not exist yet.
    m_oversikter["01017010170"] = kOversikt;
    auto h = [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); };
    m_server.Get(".*", h);
    m_server.Post(".*", h);
    // Binding comes before the thread starts, so port is known when the constructor returns and
    // url() can be used at once.
    port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

GrunnbokTjeneste::~GrunnbokTjeneste()
{
    // Stopping makes listen_after_bind return; without it the join would wait for ever.
    m_server.stop();
    m_thread.join();
}

void GrunnbokTjeneste::svar(const std::string &path, Svar s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_svar[path] = std::move(s);
}

void GrunnbokTjeneste::oversikt(const std::string &nummer, std::string json)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_oversikter[nummer] = std::move(json);
}

std::vector<TjenesteKall> GrunnbokTjeneste::kall()
{
    // The caller gets a copy, so it can look through the calls while the server goes on recording.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_kall;
}

void GrunnbokTjeneste::glem()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_kall.clear();
}

void GrunnbokTjeneste::handle(const httplib::Request &req, httplib::Response &res)
{
    Svar s;
    bool satt = false;
    {
        // The lock must end with this block: the search branch below takes the same non-recursive
        // mutex again, and a delayed answer would otherwise hold up other requests.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_kall.push_back({req.method, req.target, req.path, req.body, {req.headers.begin(), req.headers.end()}});
        auto it = m_svar.find(req.path);
        if (it != m_svar.end()) {
            s = it->second;
            satt = true;
        }
    }
    if (!satt) {
        const QString sti = QString::fromStdString(req.path);
        if (req.path == "/pdf") {
            const QString query = QString::fromStdString(req.get_param_value("query"));
            const QString type = QString::fromStdString(req.get_param_value("type"));
            s.contentType = "application/pdf";
            // Query and type are printed in the document, so a test can tell from the text which
            // parameters arrived.
            const QByteArray pdf = lagPdf(
                {QStringLiteral("Statens kartverk - Grunnboksutskrift"), QStringLiteral("Matrikkel: %1").arg(query),
                 QStringLiteral("Type: %1").arg(type), QStringLiteral("Hjemmelshaver: Ola Nordmann (1/1)"),
                 QStringLiteral("Heftelser: Pantedokument 1500000 NOK, 2019/412345-1/200")});
            s.body = pdf.toStdString();
        } else if (sti.startsWith(QLatin1String("/test/overview/"))) {
            s.contentType = "application/pdf";
            // "/test/overview/" is 15 characters, so "/test/overview/123" prints "123" as the
            // holder.
            s.body = lagPdf({QStringLiteral("Eiendomsoversikt"), QStringLiteral("Hjemmelshaver: %1").arg(sti.mid(15)),
                             QStringLiteral("5025-12-5-0-0  Røros  Hyttegata 12  1/1"),
                             QStringLiteral("5025-12-9-0-0  Røros  1/2"),
                             QStringLiteral("5027-101-3-0-0  Midtre Gauldal  Soknesvegen 4  1/1")})
                         .toStdString();
        } else if (req.path == "/grunnbok-search") {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_oversikter.find(req.get_param_value("query"));
            // An unknown number is no error: it gets status 200 and an empty list.
            s.body = it == m_oversikter.end() ? "[]" : it->second;
        } else if (req.path == "/api/getRlId") {
            s.contentType = "text/plain";
            s.body = "61234";
        } else if (req.path == "/public/customer/view") {
            s.contentType = "text/html; charset=utf-8";
            // A missing header reads as an empty string, so it ends in the 401 as a wrong token
            // does.
            if (req.get_header_value("Authentication") != Token.toStdString()) {
                s.status = 401;
                s.body = "<html><body><p>Ikke pålogget</p></body></html>";
            } else {
                s.body = "<html><body><h2>Bruk av Tunbytte Ravnlys</h2><table border=1 cellpadding=3>"
                         "<tr><th>Dato</th><th>Tunbytte</th><th>Tjeneste</th><th>Pris</th></tr>"
                         "<tr><td>03.03.2025</td><td>0012</td><td>Grunnboksutskrift</td><td>42,00</td></tr>"
                         "<tr><td>04.03.2025</td><td>Felles</td><td>Eiendomsoversikt</td><td>35,00</td></tr>"
                         "</table><p><a href=\"/public/customer/view?side=2\">Neste side</a> "
                         "<a href=\"https://www.kartverket.no/\">Kartverket</a></p></body></html>";
            }
        } else {
            s.status = 404;
            s.contentType = "text/plain";
            s.body = "ukjent";
        }
    }
    if (s.delayMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(s.delayMs));
    res.status = s.status;
    if (!s.location.empty())
        res.set_header("Location", s.location);
    if (s.storrelse > 0) {
        // Copied because the provider runs after handle has returned, when s is gone.
        const size_t total = s.storrelse;
        res.set_content_provider(total, s.contentType, [total](size_t offset, size_t length, httplib::DataSink &sink) {
            static const std::string blokk(64 * 1024, 'x');
            // A total of 100000 goes out as 65536 and then 34464 bytes; httplib calls again with
            // the new offset until the total is reached.
            const size_t n = std::min({length, blokk.size(), total - offset});
            return sink.write(blokk.data(), n);
        });
    } else {
        res.set_content(s.body, s.contentType);
    }
}

void skrivTjenesteInnstillinger(const QString &folder, const GrunnbokTjeneste &tjeneste)
{
    // The server must already be constructed, as the address holds its port.
    writeText1252(folder + QStringLiteral("/Webtjeneste.txt"),
                  {QStringLiteral("Adresse=") + tjeneste.url(),
                   QStringLiteral("Tilgangsnokkel=") + GrunnbokTjeneste::Nokkel,
                   QStringLiteral("Lisens=Bygdeservice Røros"), QStringLiteral("Tidsavbrudd=3")});
    writeText1252(folder + QStringLiteral("/User.ini"),
                  {QStringLiteral("[Info]"), QStringLiteral("Token=") + GrunnbokTjeneste::Token});
}

} // namespace tb::test
