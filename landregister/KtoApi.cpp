/*
 * Talks to a web service by way of tb::httpSend and translates the outcome into reply text or an
 * EApiKTO with a kind, a message and, for some kinds, the HTTP status. KtoInnstillinger reads its
 * values from two files, checks the keys for control characters and fills in the headers and
 * limits of a request. KtoSkjema holds the form fields, which the KtoApi methods send through post
 * and utfor. In SaveOffice the order is fixed: FResponse is stored, ParseFeedback derives FAvvist,
 * FError and FMessage from it, and only then is FAvvist tested.
 */
#include "KtoApi.h"

#include "FileSystem.h"
#include "KontorBruker.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "Konvertering.h"

#include "HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kMaksOmdirigeringer = 5;
constexpr int kStandardTidsavbrudd = 30;
constexpr int kMaksTidsavbrudd = 300;

// The time-out setting in seconds, within 1..kMaksTidsavbrudd.
int tidsavbrudd(int sekunder)
{
    // Zero and negative values select the default: 0 gives 30, 45 stays 45 and 900 gives 300.
    return sekunder > 0 ? std::min(sekunder, kMaksTidsavbrudd) : kStandardTidsavbrudd;
}

// A CR, LF or NUL would end the header early or start a new one.
bool harStyretegn(const QString &s)
{
    for (const QChar c : s) {
        // The range takes in the other control characters as well, such as tab, and DEL is added
        // separately. Letters like ø pass.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}
constexpr auto kBrukeragentTag = "KT";

struct Foresporsel {
    QString url;
    QByteArray skjema;
    QString tegnsett;
    QString brukeragent;
    bool medNokler = false;
    // Not owned. utfor dereferences it at once, so it must be set and must point to settings that
    // outlive the call.
    const KtoInnstillinger *innstillinger = nullptr;
};

// Sends the request and returns the reply body of a 2xx answer.
QString utfor(const Foresporsel &f)
{
    using Feil = tb::HttpResult::Error;
    const KtoInnstillinger &inn = *f.innstillinger;
    tb::HttpRequest r;
    r.url = f.url;
    r.post = true;
    r.body = f.skjema;
    r.headers.append("Content-Type: application/x-www-form-urlencoded; charset=" + f.tegnsett.toLatin1());
    if (f.medNokler) {
        // Comes before the headers are built, so a key with control characters is reported as a
        // settings error and nothing is sent.
        if (const QString feil = inn.UgyldigeTegn(); !feil.isEmpty())
            throw EApiKTO(EApiKTO::Art::Innstilling, feil);
        inn.SettNokler(r);
    }
    r.userAgent = f.brukeragent;
    inn.SettTransport(r);

    const tb::HttpResult svar = tb::httpSend(r);
    const QString adr = inn.VisAdresse(svar.url);
    // Each outcome but None ends in an exception. Status leaves the switch for the throw after it,
    // which would also catch an error value that has no case here.
    switch (svar.error) {
    case Feil::None:
        return QString::fromUtf8(svar.body);
    case Feil::Address:
        // The same error covers two situations with different messages: an address that is invalid
        // or has no host, and one whose scheme is not accepted.
        if (!svar.url.isValid() || svar.url.host().isEmpty())
            throw EApiKTO(EApiKTO::Art::Innstilling, QStringLiteral("Webtjenestens adresse er ugyldig."));
        throw EApiKTO(EApiKTO::Art::Innstilling, QStringLiteral("Webtjenesten må nås over https (%1).").arg(adr));
    case Feil::CaFile:
        throw EApiKTO(EApiKTO::Art::Innstilling, QStringLiteral("Finner ikke sertifikatfilen %1.").arg(inn.CAFil));
    case Feil::Transport:
        throw EApiKTO(EApiKTO::Art::Transport,
                      QStringLiteral("Kunne ikke nå webtjenesten (%1): %2").arg(adr, svar.detail));
    case Feil::Redirect:
        throw EApiKTO(EApiKTO::Art::Omdirigering,
                      QStringLiteral("Webtjenesten ville sende forespørselen videre til en annen "
                                     "adresse (%1). Forespørselen er stoppet.")
                          .arg(inn.VisAdresse(svar.redirectTo)),
                      int(svar.status));
    case Feil::TooManyRedirects:
        throw EApiKTO(EApiKTO::Art::Omdirigering,
                      QStringLiteral("For mange omdirigeringer fra webtjenesten (%1).").arg(adr), int(svar.status));
    case Feil::TooLarge:
        throw EApiKTO(EApiKTO::Art::Svar, QStringLiteral("Svaret fra webtjenesten er for stort (%1).").arg(adr),
                      int(svar.status));
    case Feil::Header:
        throw EApiKTO(EApiKTO::Art::Innstilling,
                      QStringLiteral("Forespørselen til webtjenesten inneholder ugyldige tegn."));
    case Feil::Status:
        break;
    }
    throw EApiKTO(EApiKTO::Art::HttpStatus,
                  QStringLiteral("Webtjenesten svarte med HTTP-status %1 (%2).").arg(svar.status).arg(adr),
                  int(svar.status));
}

QString adresse(const KtoInnstillinger &inn, const char *sti)
{
    if (inn.URL.isEmpty())
        throw EApiKTO(EApiKTO::Art::Innstilling, QStringLiteral("Webtjenestens adresse er ikke satt."));
    return inn.URL + QLatin1String(sti);
}

QString kortTekst(const QString &s)
{
    return s.size() > 80 ? s.left(80) + QStringLiteral("…") : s;
}

QString boolTekst(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

EApiKTO::EApiKTO(Art art, const QString &melding, int status)
    : std::runtime_error(melding.toStdString())
    , m_art(art)
    , m_status(status)
{}

// ---------------------------------------------------------------------------
// Settings

QString KtoInnstillinger::LesToken(const QString &folder)
{
    const QStringList lines = tb::TextFile::readLines(tb::fs::join(folder, QStringLiteral("User.ini")));
    // Only lines under [Info] count. The flag starts as false, so a Token line above the first
    // section header is ignored.
    bool iInfo = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            iInfo = line.compare(QLatin1String("[Info]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!iInfo || line.startsWith(QLatin1Char(';')))
            continue;
        // The first equals sign separates name and value; later ones stay in the value, so Token =
        // a=b gives a=b.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(QLatin1String("Token"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Only a matching pair of quotes is removed. A value that is a single quote character has
        // size 1 and is kept.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // The first Token line wins, even when its value is empty.
        return value;
    }
    return QString();
}

KtoInnstillinger KtoInnstillinger::Les(const QString &progDir, const QString &versjon)
{
    KtoInnstillinger inn;
    tb::KeyValueList fil;
    fil.load(tb::fs::join(progDir, QStringLiteral("Webtjeneste.txt")));
    inn.URL = fil.value(QStringLiteral("Adresse")).trimmed();
    // adresse joins this with paths that start with a slash, so all trailing slashes are cut here.
    while (inn.URL.endsWith(QLatin1Char('/')))
        inn.URL.chop(1);
    inn.Tilgangsnokkel = fil.value(QStringLiteral("Tilgangsnokkel")).trimmed();
    inn.CAFil = fil.value(QStringLiteral("CAFil")).trimmed();
    inn.Lisens = fil.value(QStringLiteral("Lisens"));
    // A conversion result of 0 or less becomes 30 in tidsavbrudd, and anything over 300 is cut to
    // 300.
    inn.Tidsavbrudd = tidsavbrudd(myStrToInt(fil.value(QStringLiteral("Tidsavbrudd")).trimmed(), 0));
    inn.Token = LesToken(progDir);
    inn.Versjon = versjon;
    return inn;
}

// Applies the limits again because settings handed to the KtoApi constructor need not have come
// from Les.
int KtoInnstillinger::TidsavbruddSek() const
{
    return tidsavbrudd(Tidsavbrudd);
}

// Does not check the values itself. utfor calls UgyldigeTegn first, and another caller needs to
// keep that order.
void KtoInnstillinger::SettNokler(tb::HttpRequest &r) const
{
    r.headers.append(Hode("Authorization", Tilgangsnokkel));
    r.headers.append(Hode("Authentication", Token));
}

void KtoInnstillinger::SettTransport(tb::HttpRequest &r) const
{
    r.caFile = CAFil;
    const int sekunder = TidsavbruddSek();
    // The limit of 300 seconds keeps the product at 300000 or less, well within int. A setting of
    // 45 gives 45000 in total and 15000 for connecting.
    r.timeoutMs = sekunder * 1000;
    r.connectTimeoutMs = qMin(sekunder, 15) * 1000;
    r.maxRedirects = kMaksOmdirigeringer;
}

QByteArray KtoInnstillinger::Hode(const char *navn, const QString &verdi)
{
    // "Navn;" makes libcurl send the header with an empty value.
    if (verdi.isEmpty())
        return QByteArray(navn) + ';';
    return QByteArray(navn) + ": " + verdi.toUtf8();
}

// Returns the message for the first key that fails, or empty text when both pass, which is what
// utfor tests for. The messages name the setting but do not show its value.
QString KtoInnstillinger::UgyldigeTegn() const
{
    if (harStyretegn(Tilgangsnokkel))
        return QStringLiteral("Tilgangsnøkkelen til webtjenesten inneholder ugyldige tegn.");
    if (harStyretegn(Token))
        return QStringLiteral("Innloggingsnøkkelen (Token) til webtjenesten inneholder ugyldige tegn.");
    return QString();
}

QString KtoInnstillinger::VisAdresse(const QUrl &url) const
{
    QString r = tb::http::displayAddress(url);
    // A key can occur in an address as it stands or percent-encoded, so both forms are replaced by
    // an ellipsis. Empty keys must be skipped, since replacing empty text would insert an ellipsis
    // around every character.
    for (const QString &hemmelig : {Token, Tilgangsnokkel}) {
        if (hemmelig.isEmpty())
            continue;
        r.replace(hemmelig, QStringLiteral("\u2026"));
        r.replace(QString::fromLatin1(QUrl::toPercentEncoding(hemmelig)), QStringLiteral("\u2026"));
    }
    return r;
}

// ---------------------------------------------------------------------------
// Form

void KtoSkjema::Sett(const QString &navn, const QString &verdi)
{
    // Setting a name again, in whatever case, changes the existing field instead of adding a
    // second one. An empty value removes it, so optional arguments can be passed on without a
    // test.
    for (auto it = m_felter.begin(); it != m_felter.end(); ++it) {
        if (it->first.compare(navn, Qt::CaseInsensitive) == 0) {
            if (verdi.isEmpty())
                m_felter.erase(it);
            else
                it->second = verdi;
            // The iterator is no longer valid after erase, so the loop must not go on.
            return;
        }
    }
    if (!verdi.isEmpty())
        m_felter.emplace_back(navn, verdi);
}

QByteArray KtoSkjema::Kodet() const
{
    // Letters, digits and - . _ * stay as they are, a space becomes + and other bytes become two
    // hex digits after %: "a&b ø" gives a%26b+%C3%B8.
    auto kod = [](const QString &s) {
        QByteArray out;
        for (char ch : s.toUtf8()) {
            // Keeps the byte in 0 to 255; a negative char would not give two hex digits.
            const auto b = static_cast<unsigned char>(ch);
            if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
                b == '_' || b == '*')
                out.append(char(b));
            else if (b == ' ')
                out.append('+');
            else
                out.append('%').append(QByteArray::number(b, 16).toUpper().rightJustified(2, '0'));
        }
        return out;
    };
    QByteArray body;
    // Names are encoded as well as values, so an & or = inside either cannot be mistaken for a
    // separator. The order is that in which the fields were first set.
    for (const auto &[navn, verdi] : m_felter) {
        if (!body.isEmpty())
            body.append('&');
        body.append(kod(navn)).append('=').append(kod(verdi));
    }
    return body;
}

// ---------------------------------------------------------------------------
// Client

KtoApi::KtoApi()
    : KtoApi(KtoInnstillinger::Les(KvernloKonstanter->GetProgDir(), KvernloKonstanter->SYS.VersjonsNr +
                                                                         QLatin1Char('.') +
                                                                         KvernloKonstanter->SYS.VersjonsVer))
{}

KtoApi::KtoApi(KtoInnstillinger innstillinger)
    : m_innstillinger(std::move(innstillinger))
{}

// Adds the access headers to the request. The pointer to m_innstillinger stays valid because utfor
// finishes with it before returning.
QString KtoApi::post(const QString &sti, const KtoSkjema &skjema) const
{
    Foresporsel f;
    f.url = adresse(m_innstillinger, sti.toLatin1().constData());
    f.skjema = skjema.Kodet();
    f.tegnsett = QStringLiteral("utf-8");
    f.brukeragent = QStringLiteral("Mozilla/5.0 (compatible; Tunbytte v%1 %2)")
                        .arg(m_innstillinger.Versjon, QLatin1String(kBrukeragentTag));
    f.medNokler = true;
    f.innstillinger = &m_innstillinger;
    return utfor(f);
}

// FResponse must already hold the reply. If it is not a JSON object, the exception comes before
// the result fields are touched, so they keep their earlier values.
void KtoApi::ParseFeedback()
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(FResponse.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw EApiKTO(EApiKTO::Art::Svar, QStringLiteral("Webtjenesten ga et svar som ikke kan leses."));
    auto tekst = [](const QJsonValue &v) -> QString {
        switch (v.type()) {
        case QJsonValue::Bool:
            return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            return QString::number(v.toDouble(), 'g', 15);
        case QJsonValue::String:
            return v.toString();
        default:
            return QString();
        }
    };
    const QJsonObject obj = doc.object();
    const QJsonValue error = obj.value(QLatin1String("error"));
    // Only false (or "false") is an acceptance; 1, "yes", null or an object
    // is not. A reply without the member refuses nothing.
    FAvvist = !error.isUndefined() && !(error.isBool() && !error.toBool()) &&
              !(error.isString() && error.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    // This is only the text form; FAvvist decides on refusal. An error of 0 gives "0" and null
    // gives empty text, and both are refusals.
    FError = tekst(error);
    FMessage = tekst(obj.value(QLatin1String("message")));
}

void KtoApi::SaveOffice(const QStringList &Info)
{
    KtoSkjema skjema;
    for (const QString &line : Info) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines with no equals sign, or with nothing before it, are skipped. A line such as
        // "navn=" removes an earlier navn field.
        if (eq > 0)
            skjema.Sett(line.left(eq), line.mid(eq + 1));
    }
    // Comes after the loop so that the token from the settings overrides one in Info.
    skjema.Sett(QStringLiteral("token"), m_innstillinger.Token);
    FResponse = post(QStringLiteral("/api/kontor/oppdater"), skjema);
    ParseFeedback();
    if (FAvvist)
        throw EApiKTO(EApiKTO::Art::Avvist,
                      FMessage.isEmpty()
                          ? QStringLiteral("Webtjenesten avviste kontoropplysningene.")
                          : QStringLiteral("Webtjenesten avviste kontoropplysningene: %1").arg(FMessage));
}

// Both flags are sent as "True" or "False", so a false flag is still present in the form, whereas
// empty text arguments are left out.
int KtoApi::AddUser(bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn,
                     const QString &Katalog)
{
    KtoSkjema skjema;
    skjema.Sett(QStringLiteral("brukernavn"), BrukerNavn);
    skjema.Sett(QStringLiteral("navn"), Navn);
    skjema.Sett(QStringLiteral("ekstraAbo"), boolTekst(EkstraRLAbo));
    skjema.Sett(QStringLiteral("isAdmin"), boolTekst(IsAdmin));
    skjema.Sett(QStringLiteral("katalog"), Katalog);
    const QString svar = post(QStringLiteral("/api/user/sub/add"), skjema);
    int id = 0;
    // The reply must be the bare id. kortTekst limits the quoted text to 80 characters and an
    // ellipsis, so a whole web page does not end up in the message.
    if (!TryStrToInt(svar, id))
        throw EApiKTO(EApiKTO::Art::Konvertering,
                      QStringLiteral("'%1' er ikke et gyldig heltall.").arg(kortTekst(svar)));
    return id;
}

// The reply text is dropped; failures arrive as EApiKTO from post.
void KtoApi::UpdateUser(const QString &Brukernavn, const QString &Navn, const QString &Katalog)
{
    KtoSkjema skjema;
    skjema.Sett(QStringLiteral("navn"), Navn);
    skjema.Sett(QStringLiteral("brukernavn"), Brukernavn);
    skjema.Sett(QStringLiteral("katalog"), Katalog);
    post(QStringLiteral("/api/user/sub/update"), skjema);
}

void KtoApi::DeleteUser(const QString &Katalog)
{
    KtoSkjema skjema;
    skjema.Sett(QStringLiteral("katalog"), Katalog);
    post(QStringLiteral("/api/user/sub/delete"), skjema);
}

QString KtoApi::GetRavnlysId(const KtoInnstillinger &innstillinger, const QString &lagretId, bool isAdmin,
                              bool ekstraRLAbo)
{
    QString id;
    // A stored id with a non-zero number is used without a request, but the range check below
    // applies to it as well.
    if (myStrToInt(lagretId, 0) != 0) {
        id = lagretId;
    } else {
        KtoSkjema skjema;
        skjema.Sett(QStringLiteral("license"), innstillinger.Lisens);
        // The field is left out only when isAdmin is false and ekstraRLAbo is true.
        if (isAdmin || !ekstraRLAbo)
            skjema.Sett(QStringLiteral("getOriginal"), QStringLiteral("yes"));
        Foresporsel f;
        f.url = adresse(innstillinger, "/api/getRlId");
        f.skjema = skjema.Kodet();
        f.tegnsett = QStringLiteral("UTF-8");
        f.brukeragent = QStringLiteral("Mozilla/5.0 (compatible; [Tunbytte])");
        // With the access headers, so that the account holder's name alone
        // does not give out its identifier.
        f.medNokler = true;
        f.innstillinger = &innstillinger;
        id = utfor(f).trimmed();
    }
    const int n = myStrToInt(id, 0);
    // 60000 and 69999 are both valid; 59999, 70000 and a conversion result of 0 throw.
    if (n < 60000 || n > 69999)
        throw EApiKTO(EApiKTO::Art::Ravnlys, QStringLiteral("Feil ved plogging til Ravnlys"));
    return id;
}

// Uses the current user's stored id and flags with freshly read settings, not the m_innstillinger
// of this object.
QString KtoApi::GetRavnlysId()
{
    KontorBruker bruker;
    bruker.Hent(KvernloKonstanter->NETTVERK.Bruker);
    const QString versjon = KvernloKonstanter->SYS.VersjonsNr + QLatin1Char('.') + KvernloKonstanter->SYS.VersjonsVer;
    return GetRavnlysId(KtoInnstillinger::Les(KvernloKonstanter->GetProgDir(), versjon), bruker.GetRavnlysID(),
                        bruker.IsAdmin(), bruker.HasEkstraRLAbo());
}
