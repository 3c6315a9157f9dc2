#pragma once

// Client of the maker's web service: office data, user accounts and the
// customer identifier of the land-register search service.
//
// Settings (all read when a client is created, never logged or shown):
//   {program folder}/Webtjeneste.txt, key=value lines:
//     Adresse         base address, "https://..." (a trailing "/" is dropped);
//                     plain http is accepted only for loopback hosts
//                     (127.0.0.0/8, ::1, localhost)
//     Tilgangsnokkel  access key (64 hexadecimal digits), sent as "Authorization"
//     CAFil           optional PEM file of extra trusted certificate authorities
//     Lisens          name of the holder of the office's service account
//     Tidsavbrudd     seconds a request may take (default 30, at most 300)
//   {program folder}/User.ini, section [Info], key Token: the office's service
//     token, sent as "Authentication" (empty when the file or key is missing).
//
// Requests are synchronous form posts over libcurl (HTTP/1.1, TLS peers
// verified). A redirect is followed only to the same scheme, host and port;
// any other redirect is refused, since the access key and token travel in
// headers; a key or token with a control character is refused before any
// request, and a reply over a few MB is refused. Every failure raises EApiKTO.

#include "KeyValueList.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <stdexcept>
#include <utility>
#include <vector>

namespace tb {
struct HttpRequest;
}

class EApiKTO : public std::runtime_error {
public:
    enum class Art {
        Innstilling,  // missing or unsafe base address
        Transport,    // no connection, time-out, TLS failure
        HttpStatus,   // an HTTP error status
        Omdirigering, // a redirect to another address, or too many
        Svar,         // a reply that cannot be read
        Avvist,       // the service answered {"error": true, ...}
        Konvertering, // a reply that is not a whole number
        Ravnlys,      // no valid search customer identifier
    };
    EApiKTO(Art art, const QString &melding, int status = 0);
    Art art() const { return m_art; }
    int status() const { return m_status; }
    QString Melding() const { return QString::fromStdString(what()); }

private:
    Art m_art;
    int m_status;
};

struct KtoInnstillinger {
    QString URL;
    QString Tilgangsnokkel;
    QString Token;
    QString CAFil;
    QString Lisens;
    QString Versjon; // VersjonsNr "." VersjonsVer, for the user agent
    int Tidsavbrudd = 30;

    // Reads Webtjeneste.txt and User.ini of progDir.
    static KtoInnstillinger Les(const QString &progDir, const QString &versjon);
    // The time-out in seconds as requests use it: 1..300, 30 when not set.
    int TidsavbruddSek() const;
    // The user's message when the access key or the token holds a control
    // character (a CR LF would end the header early); empty when both are
    // fit to send.
    QString UgyldigeTegn() const;
    // An address as messages show it: no user info, query or fragment, and
    // the token and access key, wherever they stand, replaced by "…".
    QString VisAdresse(const QUrl &url) const;
    // The token of {folder}/User.ini; empty when missing.
    static QString LesToken(const QString &folder);

    // Puts the access key and the token on r as the headers "Authorization"
    // and "Authentication" (an empty one is sent empty).
    void SettNokler(tb::HttpRequest &r) const;
    // Puts the certificate file, the time-outs and the redirect limit on r.
    void SettTransport(tb::HttpRequest &r) const;
    // The header "navn: verdi"; "navn;" for an empty value, which the
    // transport sends empty.
    static QByteArray Hode(const char *navn, const QString &verdi);
};

// Ordered form fields; setting an empty value removes the field.
class KtoSkjema {
public:
    void Sett(const QString &navn, const QString &verdi);
    const std::vector<std::pair<QString, QString>> &Felter() const { return m_felter; }
    // application/x-www-form-urlencoded, UTF-8.
    QByteArray Kodet() const;

private:
    std::vector<std::pair<QString, QString>> m_felter;
};

class KtoApi {
public:
    // Settings of the installation (program folder, version of the settings object).
    KtoApi();
    explicit KtoApi(KtoInnstillinger innstillinger);

    QString ReadLoginToken() const { return m_innstillinger.Token; }
    QString GetMessage() const { return FMessage; }
    QString GetError() const { return FError; }
    QString GetResponse() const { return FResponse; }
    const QString &URL() const { return m_innstillinger.URL; }

    // Posts the office's fields (name=value lines, such as "KtrNavn=...") and
    // the token to /api/kontor/oppdater. The caller's list is not changed.
    // A refusal (an "error" member other than false or "false") raises
    // EApiKTO::Art::Avvist.
    void SaveOffice(const QStringList &Info);
    void SaveOffice(const tb::KeyValueList &Info) { SaveOffice(Info.lines()); }
    // Registers a user; the new user's search customer identifier.
    int AddUser(bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn, const QString &Katalog);
    void UpdateUser(const QString &Brukernavn, const QString &Navn, const QString &Katalog);
    void DeleteUser(const QString &Katalog);

    // Sets FError and FMessage from the JSON object in FResponse.
    void ParseFeedback();

    // The installation's search customer identifier: the office user's stored
    // one, else fetched from /api/getRlId. Must lie in 60000..69999.
    static QString GetRavnlysId();
    // The same with the settings and the user's stored values given.
    static QString GetRavnlysId(const KtoInnstillinger &innstillinger, const QString &lagretId, bool isAdmin,
                                bool ekstraRLAbo);

private:
    QString post(const QString &sti, const KtoSkjema &skjema) const;

    KtoInnstillinger m_innstillinger;
    QString FMessage;
    QString FError = QStringLiteral("true");
    bool FAvvist = false; // the last parsed reply's "error" was anything but false
    QString FResponse;
};
