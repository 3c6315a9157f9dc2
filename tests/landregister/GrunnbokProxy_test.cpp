/*
 * Runs a web-service client against a service object that records the requests it receives and can
 * be given replies, then checks what was sent and which results or exceptions came back. Settings
 * taken from that service carry its address and credentials into a proxy, so the service is
 * created first and outlives the proxy. A PDF fetch leaves a current document in the proxy that
 * can be saved afterwards, while an overview search returns a list of items and leaves the
 * document alone. The last test puts such items into a table of property rows without a request.
 */
#include "GrunnbokTjeneste_fixture.h"
#include "GrunnbokProxy.h"
#include "EiendomOversikt.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tb::test::GrunnbokTjeneste;

namespace {

// The credentials are the constants the tests compare headers with, and the version ends up in the
// User-Agent. The timeout is in seconds; the failure cases shorten it to 1.
KtoInnstillinger innstillinger(const GrunnbokTjeneste &t, int sekunder = 5)
{
    KtoInnstillinger inn;
    inn.URL = t.url();
    inn.Tilgangsnokkel = GrunnbokTjeneste::Nokkel;
    inn.Token = GrunnbokTjeneste::Token;
    inn.Versjon = QStringLiteral("2025.1");
    inn.Tidsavbrudd = sekunder;
    return inn;
}

const QString kPersonnr = QStringLiteral("01017010170");

// A file that cannot be opened reads as empty, so comparing with a non-empty document also fails
// when nothing was saved.
QByteArray lesFil(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(GrunnbokProxy, RequestsCarryTheAccessHeadersCaseAndCustomer)
{
    GrunnbokTjeneste t;
    // An empty case number is sent as "Felles", while the customer number goes into a header of
    // its own. The second proxy has a case instead and must send "0012" with its leading zeros.
    GrunnbokProxy felles(innstillinger(t), QString(), QStringLiteral("61234"));
    felles.GetCadastrePDF(QStringLiteral("3024-12-5-0-0"), QStringLiteral("technical"));
    GrunnbokProxy sak(innstillinger(t), QStringLiteral("0012"), QString());
    sak.GetCadastreOverviewPDF(kPersonnr);
    sak.GetCadastreOverview(kPersonnr);

    const auto kall = t.kall();
    ASSERT_EQ(kall.size(), 3u);
    EXPECT_EQ(kall[0].target, "/pdf?query=3024-12-5-0-0&type=technical");
    EXPECT_EQ(kall[1].target, "/test/overview/01017010170");
    EXPECT_EQ(kall[2].target, "/grunnbok-search?query=01017010170");
    for (const auto &k : kall) {
        EXPECT_EQ(k.method, "GET");
        // The two credentials travel in headers with similar names: the access key in
        // Authorization, the token in Authentication. Swapping them would fail here.
        EXPECT_EQ(k.header("Authorization"), GrunnbokTjeneste::Nokkel.toStdString());
        EXPECT_EQ(k.header("Authentication"), GrunnbokTjeneste::Token.toStdString());
        EXPECT_EQ(k.header("User-Agent"), "Mozilla/5.0 (compatible; Tunbytte v2025.1)");
    }
    EXPECT_EQ(kall[0].header("X-CURRENT-TUNBYTTE"), "Felles");
    EXPECT_EQ(kall[0].header("X-RL-ID"), "61234");
    EXPECT_EQ(kall[1].header("X-CURRENT-TUNBYTTE"), "0012");
    EXPECT_EQ(kall[2].header("X-CURRENT-TUNBYTTE"), "0012");
}

TEST(GrunnbokProxy, ValuesCannotChangeThePathOrQuery)
{
    GrunnbokTjeneste t;
    GrunnbokProxy p(innstillinger(t), QString(), QString());
    p.GetCadastreOverviewPDF(QStringLiteral("../../api/x?a=1"));
    p.GetCadastrePDF(QStringLiteral("1-2-3-0-0&type=cadastre"), QStringLiteral("technical"));
    const auto kall = t.kall();
    ASSERT_EQ(kall.size(), 2u);
    // Slashes, "?" and "=" are percent-encoded, so the whole value stays one path segment and ".."
    // cannot climb to another path.
    EXPECT_EQ(kall[0].target, "/test/overview/..%2F..%2Fapi%2Fx%3Fa%3D1");
    // The encoded "&" keeps the added type inside the query value, leaving "technical" as the only
    // type parameter.
    EXPECT_EQ(kall[1].target, "/pdf?query=1-2-3-0-0%26type%3Dcadastre&type=technical");
}

TEST(GrunnbokProxy, TheLastDocumentIsSaved)
{
    GrunnbokTjeneste t;
    QTemporaryDir dir;
    GrunnbokProxy p(innstillinger(t), QString(), QString());
    EXPECT_FALSE(p.HarDokument());
    // Saving before anything has been fetched does nothing: no exception and no empty file.
    p.SaveCurrentDocument(dir.filePath("ingen.pdf"));
    EXPECT_FALSE(QFile::exists(dir.filePath("ingen.pdf")));

    p.GetCadastrePDF(QStringLiteral("5025-12-5-0-0"), QStringLiteral("cadastre"));
    // The second fetch replaces the first document, so the saved file must hold this reply byte
    // for byte.
    const QByteArray andre = p.GetCadastrePDF(QStringLiteral("5025-12-9-0-0"), QStringLiteral("historicalcadastre"));
    EXPECT_TRUE(GrunnbokProxy::ErPdf(andre));
    EXPECT_TRUE(andre.contains("5025-12-9-0-0"));
    p.SaveCurrentDocument(dir.filePath("utskrift.pdf"));
    EXPECT_EQ(lesFil(dir.filePath("utskrift.pdf")), andre);

    // Unlike saving with no document, a failed write is reported; the folder is not created on the
    // way.
    EXPECT_THROW(p.SaveCurrentDocument(dir.filePath("finnes-ikke/utskrift.pdf")), EGrunnbokProxy);
}

TEST(GrunnbokProxy, OverviewItemsInReplyOrder)
{
    GrunnbokTjeneste t;
    GrunnbokProxy p(innstillinger(t), QStringLiteral("0012"), QString());
    const ItemList liste = p.GetCadastreOverview(kPersonnr);
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0]->FKey, "5025-12-5-0-0");
    EXPECT_EQ(liste[0]->FMunicipality->FName, QStringLiteral("Røros"));
    EXPECT_EQ(liste[0]->FPostalCode, 7374);
    EXPECT_TRUE(liste[0]->FRegistered);
    EXPECT_EQ(liste[1]->FFraction, "1/2");
    EXPECT_EQ(liste[2]->FProperty->FType, "Festegrunn");
    EXPECT_FALSE(p.HarDokument()); // the current document is not touched

    // An empty array is a valid answer with no properties, not a failure.
    t.oversikt("912345678", "[]");
    EXPECT_TRUE(p.GetCadastreOverview(QStringLiteral("912345678")).empty());

    t.oversikt("912345678", R"([{"key":"301-1-2-0-0","fraction":"1/3"}])");
    const ItemList uten = p.GetCadastreOverview(QStringLiteral("912345678"));
    ASSERT_EQ(uten.size(), 1u);
    // A reply without a municipality still gives an object with an empty name, so callers can read
    // FName without a null check.
    ASSERT_NE(uten[0]->FMunicipality, nullptr);
    EXPECT_TRUE(uten[0]->FMunicipality->FName.isEmpty());

    // An item survives its own JSON text.
    const auto kopi = ItemClass::FromJsonString(liste[0]->ToJsonString());
    // Comparing the two texts covers what ToJsonString writes; a member it left out would go
    // unnoticed.
    EXPECT_EQ(kopi->ToJsonString(), liste[0]->ToJsonString());
}

TEST(GrunnbokProxy, Failures)
{
    using Art = EGrunnbokProxy::Art;
    // The pdf flag selects the call to make and has to agree with path, or the prepared reply
    // would never be requested.
    struct Tilfelle {
        const char *navn;
        std::string path;
        GrunnbokTjeneste::Svar svar;
        bool pdf;
        Art art;
    };
    // A reply lists status, body, content type, delay in milliseconds and body size, the later
    // ones being optional. The cases separate failures by stage: bad status, unreadable or wrongly
    // shaped JSON, timeout, excess size, and a successful reply that is not a PDF.
    const std::vector<Tilfelle> tilfeller = {
        {"HTTP 500", "/pdf", {500, "feil"}, true, Art::HttpStatus},
        {"HTTP 401", "/grunnbok-search", {401, "{}"}, false, Art::HttpStatus},
        {"garbage JSON", "/grunnbok-search", {200, "[{\"key\": "}, false, Art::Svar},
        {"JSON object", "/grunnbok-search", {200, "{\"key\": \"1-2-3\"}"}, false, Art::Svar},
        {"element no object", "/grunnbok-search", {200, "[1, 2]"}, false, Art::Svar},
        {"member of wrong kind", "/grunnbok-search", {200, R"([{"municipality": "Røros"}])"}, false, Art::Svar},
        {"slow reply", "/pdf", {200, "%PDF-1.4", "application/pdf", 2500}, true, Art::Transport},
        {"100 MB body", "/pdf", {200, "", "application/pdf", 0, 100u * 1024 * 1024}, true, Art::ForStort},
        {"6 MB JSON", "/grunnbok-search", {200, "", "application/json", 0, 6u * 1024 * 1024}, false, Art::ForStort},
        {"HTML page", "/pdf", {200, "<html>Vedlikehold</html>", "text/html"}, true, Art::IkkePdf},
    };
    for (const Tilfelle &c : tilfeller) {
        SCOPED_TRACE(c.navn);
        // A new service for each case keeps one case's prepared reply from answering the next.
        GrunnbokTjeneste t;
        t.svar(c.path, c.svar);
        // The 1 second timeout is what makes the reply delayed by 2500 ms fail.
        GrunnbokProxy p(innstillinger(t, 1), QString(), QStringLiteral("61234"));
        try {
            // The personal number is sent as the property key here, so the secrecy check below has
            // something to find in the PDF cases too.
            if (c.pdf)
                p.GetCadastrePDF(kPersonnr, QStringLiteral("cadastre"));
            else
                p.GetCadastreOverview(kPersonnr);
            // Reached only if the call returned normally. It records a failure without stopping,
            // so the remaining cases still run.
            ADD_FAILURE() << "no failure";
        } catch (const EGrunnbokProxy &e) {
            EXPECT_EQ(e.art(), c.art) << e.Melding().toStdString();
            for (const QString &hemmelig : {kPersonnr, GrunnbokTjeneste::Token, GrunnbokTjeneste::Nokkel})
                EXPECT_FALSE(e.Melding().contains(hemmelig)) << e.Melding().toStdString();
        }
    }
}

TEST(GrunnbokProxy, ANonPdfReplyKeepsThePreviousDocumentAFailedRequestDropsIt)
{
    GrunnbokTjeneste t;
    GrunnbokProxy p(innstillinger(t), QString(), QString());
    const QByteArray forrige = p.GetCadastrePDF(QStringLiteral("5025-12-5-0-0"), QStringLiteral("cadastre"));

    // Status 200 with a JSON body: the request succeeded but brought no document, so the previous
    // one stays available for saving.
    t.svar("/pdf", {200, "{\"error\": \"ukjent matrikkel\"}"});
    EXPECT_THROW(p.GetCadastrePDF(QStringLiteral("5025-99-1-0-0"), QStringLiteral("cadastre")), EGrunnbokProxy);
    EXPECT_EQ(p.Dokument(), forrige);

    // The body starts like a PDF, but the status decides. After a failed request no document is
    // left, so an old one cannot be saved as if it were the new answer.
    t.svar("/pdf", {503, "%PDF-1.4"});
    EXPECT_THROW(p.GetCadastrePDF(QStringLiteral("5025-12-5-0-0"), QStringLiteral("cadastre")), EGrunnbokProxy);
    EXPECT_FALSE(p.HarDokument());
}

TEST(GrunnbokProxy, UnsafeAddressIsRefused)
{
    KtoInnstillinger inn;
    inn.URL = QStringLiteral("http://grunnbok.example.no");
    inn.Token = GrunnbokTjeneste::Token;
    GrunnbokProxy p(inn, QString(), QString());
    try {
        p.GetCadastreOverview(kPersonnr);
        ADD_FAILURE();
    } catch (const EGrunnbokProxy &e) {
        // Innstilling rather than Transport shows that the address was turned down as a setting,
        // not after a failed connection.
        EXPECT_EQ(e.art(), EGrunnbokProxy::Art::Innstilling);
    }
}

TEST(GrunnbokProxy, ATokenWithALineBreakIsReportedAsSuchAndNothingIsSent)
{
    GrunnbokTjeneste t;
    KtoInnstillinger inn = innstillinger(t);
    // A line break ends an HTTP header, so the rest of this token would become a header of its
    // own. Address and key are valid, which leaves the token as the only cause.
    inn.Token = GrunnbokTjeneste::Token + QStringLiteral("\r\nX-Annet: 1");
    GrunnbokProxy p(inn, QString(), QString());
    try {
        p.GetCadastreOverview(kPersonnr);
        ADD_FAILURE();
    } catch (const EGrunnbokProxy &e) {
        EXPECT_EQ(e.art(), EGrunnbokProxy::Art::Innstilling);
        EXPECT_EQ(e.Melding(), QStringLiteral("Innloggingsn\u00f8kkelen (Token) til webtjenesten inneholder ugyldige tegn."));
    }
    // The check has to come before sending, so the service must have seen no request at all.
    EXPECT_TRUE(t.kall().empty());
}

TEST(EiendomsoversiktData, FilledFromTheItems)
{
    auto item = [](const QString &key, const QString &kommune, const QString &andel) {
        auto i = std::make_unique<ItemClass>();
        i->FKey = key;
        i->FMunicipality->FName = kommune;
        i->FFraction = andel;
        return i;
    };
    ItemList liste;
    liste.push_back(item(QStringLiteral("1820-45-7"), QStringLiteral("Alstahaug"), QStringLiteral("1/1")));
    // Splitting at the dashes gives six pieces for five numbers. The "x" and the empty piece
    // together fill one place with 0, so 12, 3 and 4 still end up as Bnr, Fnr and Snr.
    liste.push_back(item(QStringLiteral("5025-x--12-3-4"), QStringLiteral("Røros"), QStringLiteral("1/2")));
    const QString langt = QStringLiteral("Deatnu - Tana kommune i Finnmark fylke");
    liste.push_back(item(QStringLiteral("5441-1-2-0-0"), langt, QStringLiteral("1/4")));

    EiendomOversikt dm;
    dm.PutLastResultIntoEiendomsoversikt(liste);
    ASSERT_EQ(dm.RecordCount(), 3);
    const auto &p = dm.ClientDataSetEiendom();
    EXPECT_EQ(p[0].Kommune, "Alstahaug");
    EXPECT_EQ(p[0].Matrikkel, "1820-45-7");
    // A key with only three numbers leaves the last two at 0.
    EXPECT_EQ(std::vector<int>({p[0].Knr, p[0].Gnr, p[0].Bnr, p[0].Fnr, p[0].Snr}),
              std::vector<int>({1820, 45, 7, 0, 0}));
    EXPECT_EQ(std::vector<int>({p[1].Knr, p[1].Gnr, p[1].Bnr, p[1].Fnr, p[1].Snr}),
              std::vector<int>({5025, 0, 12, 3, 4}));
    EXPECT_EQ(p[1].Andelsbroek, "1/2");
    EXPECT_EQ(p[2].Kommune, langt); // kept whole
    // The current position is 0 after filling, not the row added last.
    EXPECT_EQ(dm.RecNo(), 0);

    // Each call replaces the rows, so an empty result clears the three from before.
    dm.PutLastResultIntoEiendomsoversikt({});
    EXPECT_EQ(dm.RecordCount(), 0);
}
