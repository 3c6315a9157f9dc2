#pragma once

// The settings object: folders, version texts, network redirection, rates,
// contact constants and the office address. One instance, KvernloKonstanter,
// is created and loaded at program start (InitialiserVXConstants).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <stdexcept>

struct SysKonstanter {
    QString VersjonsNr;
    QString VersjonsVer;
    QString VersjonsRel;
    QString VersjonsDato;
};

struct NettverkOppsett {
    QString Bruker;   // always empty
    QString Nettverk; // "0", "1" or "-1"
};

struct Satser {
    uint32_t Ting = 0;
    uint32_t Pant = 0;
    uint32_t ArvSats1 = 0;
    uint32_t ArvSats2 = 0;
    uint32_t ArvProsentFamilie1 = 0;
    uint32_t ArvProsentFamilie2 = 0;
    uint32_t ArvProsentAndre1 = 0;
    uint32_t ArvProsentAndre2 = 0;
    int32_t Aasete = 0;
    uint32_t Old_ArvSats1 = 0;
    uint32_t Old_ArvSats2 = 0;
    uint32_t Old_ArvProsentFamilie1 = 0;
    uint32_t Old_ArvProsentFamilie2 = 0;
    uint32_t Old_ArvProsentAndre1 = 0;
    uint32_t Old_ArvProsentAndre2 = 0;
    double DokAvg = 0;
};

struct KontaktKonstanter {
    QString WebHoved;
    QString EpostHoved;
    QString Tlf;
    QString Fax;
    QString Support;
    QString EpostSupport;
};

struct Kontor {
    QString KtrNavn;
    QString KtrAdresse;
    QString KtrPostNr;
    QString KtrPostSted;
};

// Folder names below the program and data folders, and the three messages.
namespace VXRes {
inline const QString TunbytterKatalog = QStringLiteral("\\DATA\\TUNBYTTER");
inline const QString BrukereKatalog = QStringLiteral("\\DATA\\BRUKERE");
inline const QString DataKatalog = QStringLiteral("\\DATA");
inline const QString MalerKatalog = QStringLiteral("\\MALER");
inline const QString HjelpKatalog = QStringLiteral("\\HJELP");
inline const QString TabellerKatalog = QStringLiteral("\\TABELLER");
inline const QString RapporterKatalog = QStringLiteral("\\RAPPORTER");

// %S is the folder or file.
inline const QString KanIkkeOppretteKatalog = QStringLiteral(
    "Klarer ikke \u00e5 opprette den n\u00f8dvendige katalogen:\r\n%S\r\n\r\nTa kontakt med systemleverand\u00f8r.");
inline const QString FinnerIkkeFil =
    QStringLiteral("Finner ikke den n\u00f8dvendige filen:\r\n%S\r\n\r\nTa kontakt med systemleverand\u00f8r.");
inline const QString FeilVedLagring =
    QStringLiteral("En feil oppstod ved lagring til fil:\r\n%S\r\n\r\nTa kontakt med systemleverand\u00f8r.");
// A case's documents are open: it is not deleted or replaced.
inline const QString DokumenterOppe = QStringLiteral("Dokumenter p\u00e5 tunbyttet er oppe, eller det har skjedd en "
                                                     "annen feil. \r\nLukk dokumentene og pr\u00f8v igjen.");
// Nettverk.txt turns the network on without naming the server folder.
inline const QString ManglerServerlinje =
    QStringLiteral("Innstillingsfilen\r\n%S\r\nsl\u00e5r p\u00e5 nettverk (Nettverk=1), men mangler linjen "
                   "Server= med datakatalogen.\r\n\r\nTa kontakt med systemansvarlig.");

// The office address was saved, but there is no web service to tell.
inline const QString KontorIkkeSendt =
    QStringLiteral("Kontoropplysningene er lagret p\u00e5 denne maskinen.\r\n\r\n"
                   "Webtjenesten er ikke satt opp, s\u00e5 den er ikke informert om endringen.");

// The message with %S replaced by arg.
QString Format(const QString &message, const QString &arg);
} // namespace VXRes

class KvernloInnstillinger {
public:
    // progDir empty: the folder of the running executable.
    explicit KvernloInnstillinger(const QString &progDir = QString());

    void HentAlt();
    void HentSYS();
    // Throws tb::ESettingsError when the network is on without a Server line.
    void HentNETTVERK();
    void HentSATSER();
    void HentKONSTANTER();
    void HentKONTOR();

    QString GetProgDir() const { return FProgDir; }
    QString GetDataDir() const { return FDataDir; }
    QString GetCurrTunbytteDir() const { return FCurrDir; }
    // The last four characters of the current case folder ("0012").
    QString GetCurrTunbytteNr() const;
    QString GetBruker0Dir() const;

    void SetDataDir(const QString &dir) { FDataDir = dir; }
    void SetCurrTunbytteDir(const QString &dir) { FCurrDir = dir; }

    // Sends the office address to the web service, then writes Kontor.txt.
    // Any failure shows one message; when the web call fails, no file is
    // written. Without a web service the file is written and a message says
    // that the service was not informed.
    void LagreKONTOR();

    // Path helpers: the resource folder (such as VXRes::TunbytterKatalog)
    // below the data or program folder, resolved without regard to case.
    QString DataPath(const QString &resourceFolder) const;
    QString ProgPath(const QString &resourceFolder) const;

    // Files the object reads.
    QString NettverkFil() const;
    QString SatserProgFil() const;
    QString SatserDataFil() const;
    QString KonstFil() const;
    QString KontorFil() const;

    SysKonstanter SYS;
    NettverkOppsett NETTVERK;
    Satser SATSER;
    KontaktKonstanter KONSTANTER;
    Kontor KONTOR;
    // The land-register search customer identifier, fetched once per run.
    QString RLBrukerId;

private:
    QString FProgDir;
    QString FDataDir;
    QString FCurrDir;
};

// The global instance; nullptr until InitialiserVXConstants has run.
extern KvernloInnstillinger *KvernloKonstanter;
// Creates and loads the global instance (after QApplication exists).
void InitialiserVXConstants();
void FrigjorVXConstants();

// The host of the system's web address (KONSTANTER.WebHoved), and that
// address with its scheme ("https://" when it names none) and no trailing
// "/"; empty without the settings object.
QString WebVert();
QString WebAdresse();

// Copies the shipped rates file of the program folder to DATA/Satser.txt of
// the data folder when the live file is missing (a live file is never
// replaced). Creates the DATA folder when the data folder exists without it.
void SatserFraProgTilDB();

// The contact constants file of the program folder as lines; empty (after a
// message) when it cannot be read.
QStringList HentKonstFil();

// How LagreKONTOR reaches the web service: the lines are name=value. Throws on
// any failure; throws EIngenWebtjeneste when no service is set up. The
// program installs the web-service client at start; with none installed, or
// no service set up, the office address is saved here only and the user is
// told that the service was not informed.
using KontorSender = std::function<void(const QStringList &info)>;
class EIngenWebtjeneste : public std::runtime_error {
public:
    EIngenWebtjeneste()
        : std::runtime_error("no web service set up")
    {}
};
void SettKontorSender(KontorSender sender); // empty: the default again
