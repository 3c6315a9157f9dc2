/*
 * Sends form-encoded requests to a web service with libcurl and turns replies and failures into
 * results or EApiKTO exceptions. KtoInnstillinger::Les gathers the address, keys and time-out from
 * files, KtoSkjema collects and encodes the fields, and the client methods pass both through post
 * to utfor, which does the transfer and follows redirects itself. SaveOffice must store the reply
 * in FResponse before it calls ParseFeedback, which derives FError and FMessage from it.
 * GetRavnlysId calls utfor directly, with the settings it is given rather than those of the
 * client.
 */
#include "KTO.Api.h"

#include "FileSystem.h"
#include "VX.Classes.Bruker.h"
#include "TextFile.h"
#include "VX.Data.VXConstants.h"
#include "VX.Utils.ConversionUtils.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

constexpr int kMaksOmdirigeringer = 5;
constexpr auto kBrukeragentTag = "KT";

// Addresses in error messages pass through here, so a user name, password, query or fragment in
// the URL is not shown.
QString visAdresse(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Matches the name localhost or a literal loopback address. Other names are not looked up, so one
// that merely resolves to this machine does not count.
bool erLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// https everywhere; plain http only for this machine.
void sjekkSkjema(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Comes before the scheme tests so that an address without a host is reported as invalid, not
    // as lacking https.
    if (!url.isValid() || url.host().isEmpty())
        throw EApiKTO(EApiKTO::Art::Innstilling, QStringLiteral("Webtjenestens adresse er ugyldig."));
    if (scheme == QLatin1String("https"))
        return;
    if (scheme == QLatin1String("http") && erLoopback(url.host()))
        return;
    throw EApiKTO(EApiKTO::Art::Innstilling,
                  QStringLiteral("Webtjenesten må nås over https (%1).").arg(visAdresse(url)));
}

int effektivPort(const QUrl &url)
{
    // Falls back to the scheme's default, so an https address without a port and one with port 443
    // are equal in sammeOpphav.
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

// A move from http to https on the same host counts as a different origin, since the scheme is
// compared too.
bool sammeOpphav(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effektivPort(a) == effektivPort(b);
}

void initCurl()
{
    // libcurl needs its global set-up before the first handle is made. call_once runs it a single
    // time and holds back other threads until it has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t skrivSvar(char *data, size_t size, size_t n, void *userdata)
{
    // libcurl hands over the body in pieces, so each is appended. Returning fewer bytes than were
    // received would make libcurl abort the transfer.
    static_cast<QByteArray *>(userdata)->append(data, qsizetype(size * n));
    return size * n;
}

// Deleter for both libcurl types; the pointer type selects the overload. The list version frees
// all nodes, not just the first.
struct CurlFri {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

struct Foresporsel {
    QString url;
    QByteArray skjema;
    QString tegnsett;
    QString brukeragent;
    bool medNokler = false;
    // Not owned. It must be set, and the settings must outlive the call to utfor, which
    // dereferences it at once.
    const KtoInnstillinger *innstillinger = nullptr;
};

QByteArray hode(const char *navn, const QString &verdi)
{
    // "Navn;" makes libcurl send the header with an empty value.
    if (verdi.isEmpty())
        return QByteArray(navn) + ';';
    return QByteArray(navn) + ": " + verdi.toUtf8();
}

// Extra trusted authorities in addition to the system's bundle.
void settCaFil(CURL *c, const KtoInnstillinger &inn, QByteArray &blob)
{
    if (inn.CAFil.isEmpty())
        return;
    QFile ekstra(tb::fs::resolve(inn.CAFil));
    if (!ekstra.open(QIODevice::ReadOnly))
        throw EApiKTO(EApiKTO::Art::Innstilling, QStringLiteral("Finner ikke sertifikatfilen %1.").arg(inn.CAFil));
    char *standard = nullptr;
    // The blob takes the place of libcurl's default bundle, so the system's certificates are read
    // first and the extra ones added after them. The newline keeps the last line of one file from
    // running into the first line of the next.
    if (curl_easy_getinfo(c, CURLINFO_CAINFO, &standard) == CURLE_OK && standard) {
        QFile system(QString::fromLocal8Bit(standard));
        if (system.open(QIODevice::ReadOnly))
            blob = system.readAll() + '\n';
    }
    blob += ekstra.readAll();
    // With NOCOPY libcurl reads straight from blob, which is why the caller owns it and must keep
    // it until the transfer is done.
    curl_blob b{blob.data(), size_t(blob.size()), CURL_BLOB_NOCOPY};
    // When libcurl refuses the blob option, as it does for a TLS backend without support for it,
    // the extra file alone becomes the bundle.
    if (curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &b) != CURLE_OK)
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(ekstra.fileName()).constData());
}

// Sends the request and returns the reply body of a 2xx answer.
QString utfor(const Foresporsel &f)
{
    initCurl();
    const KtoInnstillinger &inn = *f.innstillinger;
    QUrl url(f.url);
    sjekkSkjema(url);
    // Each redirect is compared with this first address, not with the previous hop.
    const QUrl start = url;
    bool post = true;

    // Each round has its own handle, header list and reply buffer, so nothing from a redirect's
    // answer ends up in the final one. The loop is left only by return or throw.
    for (int runde = 0;; ++runde) {
        std::unique_ptr<CURL, CurlFri> c(curl_easy_init());
        if (!c)
            throw EApiKTO(EApiKTO::Art::Transport, QStringLiteral("Kan ikke starte en nettforespørsel."));
        CURL *h = c.get();

        std::unique_ptr<curl_slist, CurlFri> hoder;
        // curl_slist_append returns the head of the list, which for a non-empty list is the
        // pointer hoder already owns. Without the release, reset would free the list that was just
        // extended. On a null result the old list stays as it was.
        auto leggTil = [&hoder](const QByteArray &linje) {
            curl_slist *ny = curl_slist_append(hoder.get(), linje.constData());
            if (ny) {
                (void)hoder.release();
                hoder.reset(ny);
            }
        };
        if (post)
            leggTil("Content-Type: application/x-www-form-urlencoded; charset=" + f.tegnsett.toLatin1());
        if (f.medNokler) {
            leggTil(hode("Authorization", inn.Tilgangsnokkel));
            leggTil(hode("Authentication", inn.Token));
        }
        // A name with nothing after the colon removes the header libcurl would add itself, so a
        // larger post does not wait for a 100 Continue answer.
        leggTil("Expect:");

        const QByteArray urlBytes = url.toEncoded();
        const QByteArray agent = f.brukeragent.toUtf8();
        QByteArray svar;
        QByteArray caBlob;
        char feil[CURL_ERROR_SIZE] = {0};

        curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        // Redirects are handled further down. If libcurl followed them, the origin check would be
        // bypassed and the access headers could reach another host.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        // Requests to this machine go directly, even when the environment names a proxy.
        curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // A setting of 60 gives 60 seconds in total and 15 for connecting, 10 gives 10 for both,
        // and 0 or less gives 30 and 15.
        curl_easy_setopt(h, CURLOPT_TIMEOUT, long(inn.Tidsavbrudd > 0 ? inn.Tidsavbrudd : 30));
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(inn.Tidsavbrudd > 0 ? qMin(inn.Tidsavbrudd, 15) : 15));
        curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData());
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, hoder.get());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, skrivSvar);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &svar);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, feil);
        if (post) {
            // POSTFIELDS stores only the pointer, so f.skjema must stay alive and unchanged until
            // curl_easy_perform returns.
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(f.skjema.size()));
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, f.skjema.constData());
        } else {
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        }
        settCaFil(h, inn, caBlob);

        const CURLcode rc = curl_easy_perform(h);
        if (rc != CURLE_OK) {
            // The buffer can stay empty after an error; the general text for the result code is
            // used then.
            const QString tekst = feil[0] ? QString::fromLocal8Bit(feil) : QString::fromLatin1(curl_easy_strerror(rc));
            throw EApiKTO(EApiKTO::Art::Transport,
                          QStringLiteral("Kunne ikke nå webtjenesten (%1): %2").arg(visAdresse(url), tekst));
        }
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);

        if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
            // libcurl works out the full target, also from a relative Location header. The text
            // belongs to the handle, so it is copied into neste before the round ends and the
            // handle is freed.
            char *mal = nullptr;
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &mal);
            if (!mal)
                throw EApiKTO(
                    EApiKTO::Art::HttpStatus,
                    QStringLiteral("Webtjenesten svarte med HTTP-status %1 (%2).").arg(status).arg(visAdresse(url)),
                    int(status));
            const QUrl neste(QString::fromUtf8(mal));
            if (!sammeOpphav(start, neste))
                throw EApiKTO(EApiKTO::Art::Omdirigering,
                              QStringLiteral("Webtjenesten ville sende forespørselen videre til en annen "
                                             "adresse (%1). Forespørselen er stoppet.")
                                  .arg(visAdresse(neste)),
                              int(status));
            // With the limit of 5, a redirect in runde 4 throws: at most five requests are sent
            // and four redirects followed.
            if (runde + 1 >= kMaksOmdirigeringer)
                throw EApiKTO(EApiKTO::Art::Omdirigering,
                              QStringLiteral("For mange omdirigeringer fra webtjenesten (%1).").arg(visAdresse(start)),
                              int(status));
            // 307 and 308 repeat the post; the others continue with GET.
            if (status != 307 && status != 308)
                post = false;
            url = neste;
            continue;
        }
        if (status < 200 || status > 299)
            throw EApiKTO(
                EApiKTO::Art::HttpStatus,
                QStringLiteral("Webtjenesten svarte med HTTP-status %1 (%2).").arg(status).arg(visAdresse(url)),
                int(status));
        return QString::fromUtf8(svar);
    }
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

// Since false becomes a word and not empty text, KtoSkjema::Sett keeps the field in the form.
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
    // Lines before the first section header are skipped because this starts as false, and any
    // other section header turns it off again.
    bool iInfo = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            iInfo = line.compare(QLatin1String("[Info]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!iInfo || line.startsWith(QLatin1Char(';')))
            continue;
        // Splits at the first equals sign, so the value may contain more of them: Token=ab=cd
        // gives ab=cd.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(QLatin1String("Token"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Strips one surrounding pair of quotes. The size test keeps a lone quote, which both
        // starts and ends the text, from passing as a pair.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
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
    // The request paths begin with a slash, so trailing ones are cut to avoid a double slash in
    // the joined address.
    while (inn.URL.endsWith(QLatin1Char('/')))
        inn.URL.chop(1);
    inn.Tilgangsnokkel = fil.value(QStringLiteral("Tilgangsnokkel")).trimmed();
    inn.CAFil = fil.value(QStringLiteral("CAFil")).trimmed();
    inn.Lisens = fil.value(QStringLiteral("Lisens"));
    inn.Tidsavbrudd = myStrToInt(fil.value(QStringLiteral("Tidsavbrudd")).trimmed(), 30);
    inn.Token = LesToken(progDir);
    inn.Versjon = versjon;
    return inn;
}

// ---------------------------------------------------------------------------
// Form

void KtoSkjema::Sett(const QString &navn, const QString &verdi)
{
    // Names are matched without regard to case. A new value replaces the old one in place, so the
    // field keeps its position and first spelling, while an empty value removes the field.
    for (auto it = m_felter.begin(); it != m_felter.end(); ++it) {
        if (it->first.compare(navn, Qt::CaseInsensitive) == 0) {
            if (verdi.isEmpty())
                m_felter.erase(it);
            else
                it->second = verdi;
            // Leaving at once is also needed after erase, which has invalidated the iterator.
            return;
        }
    }
    if (!verdi.isEmpty())
        m_felter.emplace_back(navn, verdi);
}

QByteArray KtoSkjema::Kodet() const
{
    // Encodes the UTF-8 bytes one by one: "Per Bø" becomes Per+B%C3%B8. The padding gives a line
    // feed as %0A and not %A.
    auto kod = [](const QString &s) {
        QByteArray out;
        for (char ch : s.toUtf8()) {
            // Where char is signed, bytes above 127 would be negative without this cast and give
            // the wrong hex digits.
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
    for (const auto &[navn, verdi] : m_felter) {
        if (!body.isEmpty())
            body.append('&');
        body.append(kod(navn)).append('=').append(kod(verdi));
    }
    return body;
}

// ---------------------------------------------------------------------------
// Client

TApiKTO::TApiKTO()
    : TApiKTO(KtoInnstillinger::Les(KvernloKonstanter->GetProgDir(), KvernloKonstanter->SYS.VersjonsNr +
                                                                         QLatin1Char('.') +
                                                                         KvernloKonstanter->SYS.VersjonsVer))
{}

TApiKTO::TApiKTO(KtoInnstillinger innstillinger)
    : m_innstillinger(std::move(innstillinger))
{}

QString TApiKTO::post(const QString &sti, const KtoSkjema &skjema) const
{
    Foresporsel f;
    // The temporary Latin-1 text lives until this statement ends, and adresse has copied it into
    // its result by then.
    f.url = adresse(m_innstillinger, sti.toLatin1().constData());
    f.skjema = skjema.Kodet();
    f.tegnsett = QStringLiteral("utf-8");
    f.brukeragent = QStringLiteral("Mozilla/5.0 (compatible; Tunbytte v%1 %2)")
                        .arg(m_innstillinger.Versjon, QLatin1String(kBrukeragentTag));
    f.medNokler = true;
    f.innstillinger = &m_innstillinger;
    return utfor(f);
}

void TApiKTO::ParseFeedback()
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(FResponse.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw EApiKTO(EApiKTO::Art::Svar, QStringLiteral("Webtjenesten ga et svar som ikke kan leses."));
    // Brings different JSON kinds to one text form: true and "true" both give "true". Null, an
    // array, an object or a missing member gives empty text.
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
    FError = tekst(obj.value(QLatin1String("error")));
    FMessage = tekst(obj.value(QLatin1String("message")));
}

void TApiKTO::SaveOffice(const QStringList &Info)
{
    KtoSkjema skjema;
    for (const QString &line : Info) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // At least one character must stand before the equals sign, so "=x" and lines without the
        // sign are skipped.
        if (eq > 0)
            skjema.Sett(line.left(eq), line.mid(eq + 1));
    }
    // Set after the Info lines so that it replaces a token given there. An empty Token removes
    // that field as well.
    skjema.Sett(QStringLiteral("token"), m_innstillinger.Token);
    FResponse = post(QStringLiteral("/api/kontor/oppdater"), skjema);
    ParseFeedback();
    if (FError.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        throw EApiKTO(EApiKTO::Art::Avvist,
                      FMessage.isEmpty()
                          ? QStringLiteral("Webtjenesten avviste kontoropplysningene.")
                          : QStringLiteral("Webtjenesten avviste kontoropplysningene: %1").arg(FMessage));
}

// The whole reply body must be the integer id. Other text throws with at most its first 80
// characters quoted.
int TApiKTO::AddUser(bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn,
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
    if (!TryStrToInt(svar, id))
        throw EApiKTO(EApiKTO::Art::Konvertering,
                      QStringLiteral("'%1' er ikke et gyldig heltall.").arg(kortTekst(svar)));
    return id;
}

// The reply text is not examined; a failure shows as an exception from post. Empty arguments are
// left out of the form by Sett.
void TApiKTO::UpdateUser(const QString &Brukernavn, const QString &Navn, const QString &Katalog)
{
    KtoSkjema skjema;
    skjema.Sett(QStringLiteral("navn"), Navn);
    skjema.Sett(QStringLiteral("brukernavn"), Brukernavn);
    skjema.Sett(QStringLiteral("katalog"), Katalog);
    post(QStringLiteral("/api/user/sub/update"), skjema);
}

void TApiKTO::DeleteUser(const QString &Katalog)
{
    KtoSkjema skjema;
    skjema.Sett(QStringLiteral("katalog"), Katalog);
    post(QStringLiteral("/api/user/sub/delete"), skjema);
}

QString TApiKTO::GetRavnlysId(const KtoInnstillinger &innstillinger, const QString &lagretId, bool isAdmin,
                              bool ekstraRLAbo)
{
    QString id;
    // A stored id that reads as a non-zero number saves the request but still has to pass the
    // range check below, so "123" throws.
    if (myStrToInt(lagretId, 0) != 0) {
        id = lagretId;
    } else {
        KtoSkjema skjema;
        skjema.Sett(QStringLiteral("license"), innstillinger.Lisens);
        // Only a user who is not an administrator and has ekstraRLAbo sends the form without this
        // field.
        if (isAdmin || !ekstraRLAbo)
            skjema.Sett(QStringLiteral("getOriginal"), QStringLiteral("yes"));
        Foresporsel f;
        f.url = adresse(innstillinger, "/api/getRlId");
        f.skjema = skjema.Kodet();
        f.tegnsett = QStringLiteral("UTF-8");
        f.brukeragent = QStringLiteral("Mozilla/5.0 (compatible; [Tunbytte])");
        f.medNokler = false;
        f.innstillinger = &innstillinger;
        id = utfor(f).trimmed();
    }
    // Both limits are themselves accepted. If the conversion gives 0, the id is refused here too.
    const int n = myStrToInt(id, 0);
    if (n < 60000 || n > 69999)
        throw EApiKTO(EApiKTO::Art::Ravnlys, QStringLiteral("Feil ved plogging til Ravnlys"));
    return id;
}

// Loads the user and reads the settings files again at each call; m_innstillinger is not used.
QString TApiKTO::GetRavnlysId()
{
    TBruker bruker;
    bruker.Hent(KvernloKonstanter->NETTVERK.Bruker);
    const QString versjon = KvernloKonstanter->SYS.VersjonsNr + QLatin1Char('.') + KvernloKonstanter->SYS.VersjonsVer;
    return GetRavnlysId(KtoInnstillinger::Les(KvernloKonstanter->GetProgDir(), versjon), bruker.GetRavnlysID(),
                        bruker.IsAdmin(), bruker.HasEkstraRLAbo());
}
