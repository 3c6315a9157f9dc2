/*
 * Fills the settings object from key=value files and owns the global instance that the free
 * functions here read. The network step must come before the rates and the office address, because
 * it sets the data folder their paths start from. A file that cannot be read leaves the fields of
 * its group as they were, with a message for rates and contact constants and silently for the
 * office address. LagreKONTOR goes the other way: it hands the address to the installed sender and
 * then writes the file.
 */
#include "Konstanter.h"
#include "Paths.h"

#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "MessageService.h"
#include "TextFile.h"
#include "FilOperasjoner.h"
#include "Konvertering.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include <stdexcept>

KvernloInnstillinger *KvernloKonstanter = nullptr;

namespace {

// Empty until SettKontorSender is called; LagreKONTOR tests for that before each use.
KontorSender g_kontorSender;


QString exeDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    // The folder names added later begin with their own separator, so a trailing "/" is cut. The
    // length test keeps a lone "/", the root.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

// Strict unsigned decimal; default 0.
uint32_t readUnsigned(const QString &s)
{
    if (s.isEmpty())
        return 0;
    // One leading "+" is accepted; a "+" alone or a minus sign gives 0.
    qsizetype i = s.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (i >= s.size())
        return 0;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        v = v * 10 + uint64_t(c.unicode() - u'0');
        // Tested after each digit, so the 64-bit sum cannot wrap on a long text: "4294967295" is
        // read, "4294967296" gives 0.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    return uint32_t(v);
}

int32_t readSigned(const QString &s)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : 0;
}

// Norwegian number: thousands separators dropped, decimal comma; a file
// written by hand or by an earlier version may have a decimal point.
double readNorskDouble(const QString &s)
{
    QString t = s;
    t.remove(NorskTusenskille);
    // Only a single point with no comma is taken as the decimal mark, so "2.5" becomes "2,5".
    if (!t.contains(u',') && t.count(u'.') == 1)
        t.replace(u'.', u',');
    double v = 0;
    return TryStrToFloat(t, NorskDesimalskille, v) ? v : 0.0;
}

// The start-up's short form of the missing-file message: the text and the
// path, without the advice of the resource message.
QString finnerIkke(const QString &fil)
{
    return QStringLiteral("Finner ikke den n\u00f8dvendige filen:\r\n") + fil;
}

} // namespace

QString VXRes::Format(const QString &message, const QString &arg)
{
    QString r = message;
    r.replace(QStringLiteral("%S"), arg);
    return r;
}

// All three folders start as the program folder. Nothing is read here: HentNETTVERK may move the
// data folder later, and the case folder changes only through SetCurrTunbytteDir.
KvernloInnstillinger::KvernloInnstillinger(const QString &progDir)
{
    QString dir = progDir.isEmpty() ? exeDir() : tb::fs::normalize(progDir);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    FProgDir = dir;
    FDataDir = dir;
    FCurrDir = dir;
}

// An ESettingsError from HentNETTVERK passes through to the caller, and the readers after it do
// not run.
void KvernloInnstillinger::HentAlt()
{
    HentSYS();
    HentNETTVERK();
    HentSATSER();
    HentKONSTANTER();
    HentKONTOR();
}

void KvernloInnstillinger::HentSYS()
{
    SYS.VersjonsNr = QStringLiteral("2025");
    SYS.VersjonsVer = QStringLiteral("1");
    SYS.VersjonsRel = QStringLiteral("00");
    SYS.VersjonsDato = QStringLiteral("06.01.2025");
}

// Without a readable file, or with "0", program and data folder are the same; "1" takes the data
// folder from the Server line. Any other value, a missing line included, is stored as "-1" and
// leaves the data folder unchanged.
void KvernloInnstillinger::HentNETTVERK()
{
    NETTVERK.Bruker.clear();
    tb::KeyValueList nett;
    if (!nett.load(NettverkFil())) {
        NETTVERK.Nettverk = QStringLiteral("0");
        FDataDir = FProgDir;
        return;
    }
    NETTVERK.Nettverk = nett.value(QStringLiteral("Nettverk"));
    if (NETTVERK.Nettverk == QLatin1String("0"))
        FDataDir = FProgDir;
    else if (NETTVERK.Nettverk == QLatin1String("1")) {
        // Without a server line every data path would start at the file
        // system's root: refuse the file.
        const QString server = nett.value(QStringLiteral("Server"));
        if (server.trimmed().isEmpty())
            throw tb::ESettingsError(VXRes::Format(VXRes::ManglerServerlinje, NettverkFil()));
        FDataDir = server;
    } else
        NETTVERK.Nettverk = QStringLiteral("-1");
}

void SatserFraProgTilDB()
{
    // The paths come from the global instance, also when HentSATSER of another object calls this,
    // so the global must be set first.
    const KvernloInnstillinger &k = *KvernloKonstanter;
    const QString prog = k.SatserProgFil();
    const QString live = k.SatserDataFil();
    if (!tb::fs::isFile(prog) || tb::fs::isFile(live))
        return;
    // At the first start the DATA folder may not be made yet. Make it, but
    // only below a data folder that exists (never at the root of a missing
    // network path).
    const QString data = k.DataPath(VXRes::DataKatalog);
    if (!tb::fs::isDir(data)) {
        if (k.GetDataDir().isEmpty() || !tb::fs::isDir(k.GetDataDir()) || !tb::fs::mkpath(data))
            return;
    }
    // The target path is asked for again, since live was worked out before the DATA folder may
    // have been made.
    FileCopy(prog, k.SatserDataFil());
}

void KvernloInnstillinger::HentSATSER()
{
    SatserFraProgTilDB();
    QString fil = SatserDataFil();
    // The shipped rates are read directly when there is still no live copy, for example because
    // the data folder is missing.
    if (!tb::fs::isFile(fil))
        fil = SatserProgFil();
    tb::KeyValueList s;
    if (!s.load(fil)) {
        tb::msg::error(finnerIkke(SatserProgFil()));
        return;
    }
    // A missing key reads as "", which readUnsigned turns into 0, so an incomplete file gives zero
    // rates and no message.
    auto u = [&s](const char *key) { return readUnsigned(s.value(QLatin1String(key))); };
    SATSER.Ting = u("Ting");
    SATSER.Pant = u("Pant");
    SATSER.ArvSats1 = u("ArvSats1");
    SATSER.ArvSats2 = u("ArvSats2");
    SATSER.ArvProsentFamilie1 = u("ArvProsentFamilie1");
    SATSER.ArvProsentFamilie2 = u("ArvProsentFamilie2");
    SATSER.ArvProsentAndre1 = u("ArvProsentAndre1");
    SATSER.ArvProsentAndre2 = u("ArvProsentAndre2");
    SATSER.Aasete = readSigned(s.value(QStringLiteral("Aasete")));
    SATSER.DokAvg = readNorskDouble(s.value(QStringLiteral("DokAvg")));
    SATSER.Old_ArvSats1 = u("Old_ArvSats1");
    SATSER.Old_ArvSats2 = u("Old_ArvSats2");
    SATSER.Old_ArvProsentFamilie1 = u("Old_ArvProsentFamilie1");
    SATSER.Old_ArvProsentFamilie2 = u("Old_ArvProsentFamilie2");
    SATSER.Old_ArvProsentAndre1 = u("Old_ArvProsentAndre1");
    SATSER.Old_ArvProsentAndre2 = u("Old_ArvProsentAndre2");
}

void KvernloInnstillinger::HentKONSTANTER()
{
    tb::KeyValueList k;
    if (!k.load(KonstFil())) {
        tb::msg::error(finnerIkke(KonstFil()));
        return;
    }
    KONSTANTER.WebHoved = k.value(QStringLiteral("WebHoved"));
    KONSTANTER.EpostHoved = k.value(QStringLiteral("EpostHoved"));
    KONSTANTER.Tlf = k.value(QStringLiteral("Tlf"));
    KONSTANTER.Fax = k.value(QStringLiteral("Fax"));
    KONSTANTER.Support = k.value(QStringLiteral("Support"));
    KONSTANTER.EpostSupport = k.value(QStringLiteral("EpostSupport"));
}

void KvernloInnstillinger::HentKONTOR()
{
    tb::KeyValueList k;
    if (!k.load(KontorFil()))
        return;
    KONTOR.KtrNavn = k.value(QStringLiteral("KtrNavn"));
    KONTOR.KtrAdresse = k.value(QStringLiteral("KtrAdresse"));
    KONTOR.KtrPostNr = k.value(QStringLiteral("KtrPostNr"));
    KONTOR.KtrPostSted = k.value(QStringLiteral("KtrPostSted"));
}

// A case folder ending in "/0012" gives "0012"; a path shorter than four characters is returned
// whole.
QString KvernloInnstillinger::GetCurrTunbytteNr() const
{
    return FCurrDir.size() < 4 ? FCurrDir : FCurrDir.right(4);
}

QString KvernloInnstillinger::GetBruker0Dir() const
{
    return tb::Paths::in(DataPath(VXRes::BrukereKatalog), tb::Paths::OfficeUserName);
}

// The list is built from KONTOR alone and replaces the whole file. Empty fields get no line,
// because setValue with "" adds none.
void KvernloInnstillinger::LagreKONTOR()
{
    const QString fil = KontorFil();
    tb::KeyValueList liste;
    liste.setValue(QStringLiteral("KtrNavn"), KONTOR.KtrNavn);
    liste.setValue(QStringLiteral("KtrAdresse"), KONTOR.KtrAdresse);
    liste.setValue(QStringLiteral("KtrPostNr"), KONTOR.KtrPostNr);
    liste.setValue(QStringLiteral("KtrPostSted"), KONTOR.KtrPostSted);
    bool sendt = true;
    try {
        // The web call adds the service token to the list it is given: send a
        // copy so the token never reaches the file.
        const QStringList tilWeb = liste.lines();
        // EIngenWebtjeneste is also a std::exception, so it is caught in here first: it only
        // clears sendt and the file is still saved. Any other exception from the sender skips the
        // save and reaches the outer handler.
        try {
            // Calling an empty std::function throws std::bad_function_call, which the outer
            // handler would report as a failed save.
            if (!g_kontorSender)
                throw EIngenWebtjeneste();
            g_kontorSender(tilWeb);
        } catch (const EIngenWebtjeneste &) {
            sendt = false;
        }
        if (!liste.save(fil))
            throw tb::EFileError(fil);
    } catch (const std::exception &) {
        tb::msg::error(VXRes::Format(VXRes::FeilVedLagring, fil));
        return;
    }
    if (!sendt)
        tb::msg::info(VXRes::KontorIkkeSendt);
}

// Plain joining is enough because the folder name brings its separator: "/srv/tb" and "\DATA" give
// "/srv/tb\DATA", which is then resolved.
QString KvernloInnstillinger::DataPath(const QString &resourceFolder) const
{
    return tb::fs::resolve(FDataDir + resourceFolder);
}

QString KvernloInnstillinger::ProgPath(const QString &resourceFolder) const
{
    return tb::fs::resolve(FProgDir + resourceFolder);
}

QString KvernloInnstillinger::NettverkFil() const
{
    return ProgPath(QStringLiteral("\\Nettverk.txt"));
}

QString KvernloInnstillinger::SatserProgFil() const
{
    return ProgPath(QStringLiteral("\\Satser.txt"));
}

QString KvernloInnstillinger::SatserDataFil() const
{
    return DataPath(VXRes::DataKatalog + QStringLiteral("\\Satser.txt"));
}

QString KvernloInnstillinger::KonstFil() const
{
    return ProgPath(QStringLiteral("\\Konst.txt"));
}

// Lies below the data folder, so with the network on the office address is read from and saved to
// the server folder.
QString KvernloInnstillinger::KontorFil() const
{
    return tb::Paths::in(GetBruker0Dir(), tb::Paths::OfficeFile);
}

void InitialiserVXConstants()
{
    if (KvernloKonstanter)
        return;
    // The pointer is set before HentAlt runs, because loading the rates goes through
    // SatserFraProgTilDB, which reads the global.
    KvernloKonstanter = new KvernloInnstillinger();
    KvernloKonstanter->HentAlt();
}

void FrigjorVXConstants()
{
    delete KvernloKonstanter;
    // Clearing the pointer lets InitialiserVXConstants create a new instance and makes WebVert and
    // WebAdresse return empty text.
    KvernloKonstanter = nullptr;
}

QString WebVert()
{
    const QString vert = KvernloKonstanter ? KvernloKonstanter->KONSTANTER.WebHoved : QString();
    // fromUserInput also accepts an address without a scheme. When no host can be found, the
    // configured text is returned as it is.
    const QUrl url = QUrl::fromUserInput(vert);
    return url.host().isEmpty() ? vert : url.host();
}

QString WebAdresse()
{
    const QString vert = KvernloKonstanter ? KvernloKonstanter->KONSTANTER.WebHoved : QString();
    // An address with its own scheme keeps port and path and loses one closing "/". Without a
    // scheme only the result of WebVert is used, so a path is dropped.
    if (vert.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        vert.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return vert.endsWith(QLatin1Char('/')) ? vert.chopped(1) : vert;
    return WebVert().isEmpty() ? QString() : QStringLiteral("https://") + WebVert();
}

QStringList HentKonstFil()
{
    // Needs the global instance: unlike WebVert, this does not test for null.
    const QString fil = KvernloKonstanter->KonstFil();
    tb::TextFile tf;
    if (!tf.load(fil)) {
        tb::msg::error(VXRes::Format(VXRes::FinnerIkkeFil, fil));
        return {};
    }
    return tf.lines;
}

void SettKontorSender(KontorSender sender)
{
    g_kontorSender = std::move(sender);
}
