/*
 * Keeps the active user, case and document in three global objects that code shares through
 * pointers. The user's attribute list names the active case by number; loading a case turns that
 * number into a folder, which KvernloKonstanter holds for later saves. InitialiserVXGlobals must
 * run first, since the functions here use the pointers unchecked, and the user's attributes must
 * be loaded before the case is looked up.
 */
#include "AktivTilstand.h"
#include "Paths.h"

#include "FileError.h"
#include "FileSystem.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "Logg.h"
#include "Konvertering.h"

#include <QDir>

#include <algorithm>

AktivBrukerInfo *AktivBruker = nullptr;
AktivtTunbytteInfo *AktivtTunbytte = nullptr;
AktivtDokumentInfo *AktivtDokument = nullptr;

// ---------------------------------------------------------------------------

void AktivBrukerInfo::HentBrukerAttributter()
{
    const QString fil = tb::Paths::infoFile(GetBrukerSti());
    if (!tb::fs::isFile(fil)) {
        FHentet = true; // nothing on disk that a write could lose
        return;
    }
    // Read into a local list, so a failed load leaves BrukerAttributter and FHentet as they were.
    tb::KeyValueList l;
    if (!l.load(fil))
        throw tb::EFileError(fil);
    BrukerAttributter = l;
    FHentet = true;
}

QString AktivBrukerInfo::GetBrukerSti() const
{
    return KvernloKonstanter->GetBruker0Dir();
}

QString AktivBrukerInfo::Visningsnavn() const
{
    return VisningsnavnForBruker(BrukerAttributter.value(QStringLiteral("Navn")));
}

QString VisningsnavnForBruker(const QString &navn)
{
    const QString n = navn.trimmed();
    // Trimmed and compared without regard to case; the placeholder gives an empty name.
    return n.compare(tb::Paths::OfficeUserName, Qt::CaseInsensitive) == 0 ? QString() : n;
}

// ---------------------------------------------------------------------------

void AktivtTunbytteInfo::HentTunbytteAttributter()
{
    // Cleared before anything can return early: while the folder is empty,
    // LagreTunbytteAttributter writes nothing, so attributes still held from the previous case are
    // not saved.
    KvernloKonstanter->SetCurrTunbytteDir(QString());
    DokFerdig.clear();
    KalkFerdig.clear();

    const int n = myStrToInt(AktivBruker->BrukerAttributter.value(QStringLiteral("AktivtTunbytte")), 0);
    if (n <= 0)
        return;
    const QString katalog =
        tb::Paths::caseFolder(n);
    tb::KeyValueList attr;
    if (attr.load(tb::Paths::infoFile(katalog))) {
        // Left by saves and copies killed part-way, here and in the
        // folders below (documents, calculations).
        tb::removeStaleTempFiles(katalog);
        for (const QString &under : QDir(tb::fs::resolve(katalog)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            tb::removeStaleTempFiles(katalog + QLatin1Char('/') + under);
        KvernloKonstanter->SetCurrTunbytteDir(katalog);
        TunbytteAttributter = attr;
    } else {
        // The case could not be loaded, so the number is reset, in memory only; nothing is saved
        // here.
        AktivBruker->BrukerAttributter.setValue(QStringLiteral("AktivtTunbytte"), QStringLiteral("0"));
    }
}

void AktivtTunbytteInfo::ByttAktivtTunbytte(int NyID)
{
    // Writing a list that was never loaded would replace the user's file
    // with the one line set here.
    if (!AktivBruker->AttributterHentet())
        AktivBruker->HentBrukerAttributter();
    AktivBruker->BrukerAttributter.setValue(QStringLiteral("AktivtTunbytte"), QString::number(NyID));
    const QString fil = tb::Paths::infoFile(AktivBruker->GetBrukerSti());
    // A failed save throws before the case is reloaded, so the current case folder stays as it
    // was.
    if (!AktivBruker->BrukerAttributter.save(fil))
        throw tb::EFileError(fil);

    // Reads the number back from the list, so it must follow the setValue above.
    HentTunbytteAttributter();
}

void AktivtTunbytteInfo::LagreTunbytteAttributter()
{
    const int n = myStrToInt(AktivBruker->BrukerAttributter.value(QStringLiteral("AktivtTunbytte")), 0);
    // The target is the folder of the case last loaded; the number only tells whether a case is
    // active.
    const QString katalog = KvernloKonstanter->GetCurrTunbytteDir();
    if (n <= 0 || katalog.isEmpty() || !tb::fs::isDir(katalog))
        return;
    const QString fil = tb::Paths::infoFile(katalog);
    if (!TunbytteAttributter.save(fil))
        throw tb::EFileError(fil);
}

// ---------------------------------------------------------------------------

QString AktivtDokumentInfo::GetDokumentMal() const
{
    // Either separator counts. With none, skille is -1 and the whole string is the name. "_" is
    // sought in the name only, so one in a folder does no harm: in "A_B/Dok12_v3.doc" u is 5 and
    // ext ".doc", giving "A_B/Dok12.doc".
    const qsizetype skille =
        std::max(FDokument.lastIndexOf(QLatin1Char('/')), FDokument.lastIndexOf(QLatin1Char('\\')));
    const QString navn = FDokument.mid(skille + 1);
    const qsizetype u = navn.indexOf(QLatin1Char('_'));
    if (u < 0)
        return FDokument;
    const qsizetype punkt = navn.lastIndexOf(QLatin1Char('.'));
    const QString ext = punkt >= 0 ? navn.mid(punkt) : QString();
    return FDokument.left(skille + 1) + navn.left(u) + ext;
}

QString AktivtDokumentInfo::GetKnappValgt() const
{
    const qsizetype u = FKnappValgt.indexOf(QLatin1Char('_'));
    return u < 0 ? FKnappValgt : FKnappValgt.left(u);
}

// ---------------------------------------------------------------------------

void InitialiserVXGlobals()
{
    // An existing instance is kept, so a repeated call loses no state.
    if (!AktivBruker)
        AktivBruker = new AktivBrukerInfo;
    if (!AktivtTunbytte)
        AktivtTunbytte = new AktivtTunbytteInfo;
    if (!AktivtDokument)
        AktivtDokument = new AktivtDokumentInfo;
}

void FrigjorVXGlobals()
{
    delete AktivtDokument;
    delete AktivtTunbytte;
    delete AktivBruker;
    // Null again, so InitialiserVXGlobals can create new instances and a second release does
    // nothing.
    AktivtDokument = nullptr;
    AktivtTunbytte = nullptr;
    AktivBruker = nullptr;
}

void LoggFoerBruker(const QString &aLoggElement)
{
    LoggFoerFil(tb::Paths::logFile(AktivBruker->GetBrukerSti()), aLoggElement);
}
