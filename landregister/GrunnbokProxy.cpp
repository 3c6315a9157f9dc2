/*
 * Builds the requests to the land-register service, sends them and turns replies and faults into
 * documents, items or EGrunnbokProxy exceptions. The public searches all go through hent, which
 * checks the settings, adds the headers and sorts the outcomes; hentPdf adds the PDF check and
 * keeps the result as the current document. SaveCurrentDocument and Dokument read that document,
 * so a PDF search has to come first. The item overview leaves it untouched.
 */
#include "GrunnbokProxy.h"

#include "HttpClient.h"
#include "FileSystem.h"
#include "TextFile.h"
#include "KontorBruker.h"
#include "Konstanter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// The service as a user may see it: scheme, host and port only.
QString opphav(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// A value as one path segment or query value, so that it cannot change
// the path or add parameters.
QString kodet(const QString &s)
{
    // Letters, digits and "-", ".", "_" and "~" stay as they are, so 301-12-34-0-0 passes
    // unchanged, while "/" becomes %2F and "&" becomes %26.
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

} // namespace

// The message is held as UTF-8 in the base class, and Melding turns it back into a QString. Status
// stays 0 for faults raised without an HTTP status.
EGrunnbokProxy::EGrunnbokProxy(Art art, const QString &melding, int status)
    : std::runtime_error(melding.toStdString())
    , m_art(art)
    , m_status(status)
{}

// Reads settings and user once, so later changes to them need a new proxy. KvernloKonstanter must
// be set up before this runs.
GrunnbokProxy::GrunnbokProxy(const QString &CurrentTunbytte)
{
    const QString versjon = KvernloKonstanter->SYS.VersjonsNr + QLatin1Char('.') + KvernloKonstanter->SYS.VersjonsVer;
    m_innstillinger = KtoInnstillinger::Les(KvernloKonstanter->GetProgDir(), versjon);
    KontorBruker bruker;
    bruker.Hent(KvernloKonstanter->NETTVERK.Bruker);
    m_ravnlysId = bruker.GetRavnlysID();
    FCurrentTunbytte = CurrentTunbytte.isEmpty() ? QStringLiteral("Felles") : CurrentTunbytte;
}

// Takes settings and identifier from the caller and reads nothing from KvernloKonstanter.
GrunnbokProxy::GrunnbokProxy(KtoInnstillinger innstillinger, const QString &CurrentTunbytte, const QString &RavnlysId)
    : m_innstillinger(std::move(innstillinger))
    , FCurrentTunbytte(CurrentTunbytte.isEmpty() ? QStringLiteral("Felles") : CurrentTunbytte)
    , m_ravnlysId(RavnlysId)
{}

// Returns the body only when the send reports no error; every other outcome throws. The settings
// are checked before anything is built or sent, and it never touches the current document, which
// is left to hentPdf.
QByteArray GrunnbokProxy::hent(const QString &sti, const QList<std::pair<QString, QString>> &query, qint64 maks) const
{
    using Feil = tb::HttpResult::Error;
    const KtoInnstillinger &inn = m_innstillinger;
    if (inn.URL.isEmpty())
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Innstilling, QStringLiteral("Webtjenestens adresse er ikke satt."));
    if (const QString feil = inn.UgyldigeTegn(); !feil.isEmpty())
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Innstilling, feil);
    QString url = inn.URL + sti;
    // Only the values are encoded, so the names must be plain text. The path /pdf with two pairs
    // becomes /pdf?query=301-12-34-0-0&type=cadastre.
    for (qsizetype i = 0; i < query.size(); ++i)
        url +=
            (i == 0 ? QLatin1Char('?') : QLatin1Char('&')) + query[i].first + QLatin1Char('=') + kodet(query[i].second);

    tb::HttpRequest r;
    r.url = url;
    r.userAgent = QStringLiteral("Mozilla/5.0 (compatible; Tunbytte v%1)").arg(inn.Versjon);
    r.headers.append("Accept-Charset: utf-8");
    inn.SettNokler(r);
    r.headers.append(KtoInnstillinger::Hode("X-CURRENT-TUNBYTTE", FCurrentTunbytte));
    r.headers.append(KtoInnstillinger::Hode("X-RL-ID", m_ravnlysId));
    inn.SettTransport(r);
    // The caller sets the cap, since PDF and JSON replies have different limits.
    r.maxReplyBytes = maks;

    const tb::HttpResult svar = tb::httpSend(r);
    const QString adr = opphav(svar.url);
    switch (svar.error) {
    case Feil::None:
        return svar.body;
    case Feil::Address:
    case Feil::CaFile:
    case Feil::Header:
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Innstilling,
                             QStringLiteral("Webtjenestens adresse eller sertifikat er ugyldig (%1).").arg(adr));
    case Feil::Transport:
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Transport,
                             QStringLiteral("Kunne ikke nå grunnboktjenesten (%1): %2").arg(adr, svar.detail));
    case Feil::Redirect:
    case Feil::TooManyRedirects:
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Omdirigering,
                             QStringLiteral("Grunnboktjenesten ville sende forespørselen videre til en annen "
                                            "adresse. Forespørselen er stoppet (%1).")
                                 .arg(adr),
                             int(svar.status));
    case Feil::TooLarge:
        // The division drops fractions, so a cap of 1.5 MB would be shown as 1.
        throw EGrunnbokProxy(
            EGrunnbokProxy::Art::ForStort,
            QStringLiteral("Svaret fra grunnboktjenesten er for stort (mer enn %1 MB).").arg(maks / (1024 * 1024)));
    case Feil::Status:
        // An HTTP error status leaves the switch for the throw below, which also catches any error
        // value without a case of its own.
        break;
    }
    throw EGrunnbokProxy(EGrunnbokProxy::Art::HttpStatus,
                         QStringLiteral("Grunnboktjenesten svarte med HTTP-status %1 (%2).").arg(svar.status).arg(adr),
                         int(svar.status));
}

// The two kinds of failure differ: a failed request clears the current document, while a reply
// that isn't a PDF throws before the assignment and leaves the earlier one in place. The returned
// reference points into FDocument and holds only until the next PDF request replaces or clears it.
const QByteArray &GrunnbokProxy::hentPdf(const QString &sti, const QList<std::pair<QString, QString>> &query)
{
    QByteArray data;
    try {
        data = hent(sti, query, MaksPdf);
    } catch (const EGrunnbokProxy &) {
        FDocument.reset(); // a failed request leaves no current document
        throw;
    }
    if (!ErPdf(data))
        throw EGrunnbokProxy(EGrunnbokProxy::Art::IkkePdf,
                             QStringLiteral("Grunnboktjenesten sendte ikke et PDF-dokument. Søket er ikke lagret."));
    FDocument = std::move(data);
    return *FDocument;
}

const QByteArray &GrunnbokProxy::GetCadastrePDF(const QString &Matrikkel, const QString &Version)
{
    return hentPdf(QStringLiteral("/pdf"), {{QStringLiteral("query"), Matrikkel}, {QStringLiteral("type"), Version}});
}

const QByteArray &GrunnbokProxy::GetCadastreOverviewPDF(const QString &Personnr)
{
    return hentPdf(QStringLiteral("/test/overview/") + kodet(Personnr), {});
}

// All or nothing: one element that isn't an object or can't be read fails the whole overview, so a
// caller never gets a shortened list. An empty array is valid and gives an empty list.
ItemList GrunnbokProxy::GetCadastreOverview(const QString &Personnr)
{
    const QByteArray data = hent(QStringLiteral("/grunnbok-search"), {{QStringLiteral("query"), Personnr}}, MaksJson);
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Svar,
                             QStringLiteral("Eiendomsoversikten fra grunnboktjenesten kan ikke leses."));
    ItemList liste;
    const QJsonArray array = doc.array();
    for (const QJsonValue &v : array) {
        if (!v.isObject())
            throw EGrunnbokProxy(EGrunnbokProxy::Art::Svar,
                                 QStringLiteral("Eiendomsoversikten fra grunnboktjenesten kan ikke leses."));
        try {
            // FromJsonString takes text, so each parsed element is written out again as compact
            // JSON.
            liste.push_back(ItemClass::FromJsonString(
                QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact))));
        } catch (const EJsonKlasse &) {
            throw EGrunnbokProxy(EGrunnbokProxy::Art::Svar,
                                 QStringLiteral("Eiendomsoversikten fra grunnboktjenesten kan ikke leses."));
        }
    }
    return liste;
}

// Without a document it returns silently, so callers that must know should ask HarDokument first.
// A failed write throws with the path as given, not the resolved one.
void GrunnbokProxy::SaveCurrentDocument(const QString &Path) const
{
    if (!FDocument)
        return;
    if (!tb::saveBytes(tb::fs::resolve(Path), *FDocument))
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Fil, QStringLiteral("Kan ikke lagre filen %1.").arg(Path));
}
