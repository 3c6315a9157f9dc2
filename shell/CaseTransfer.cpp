#include "CaseTransfer.h"

#include "CaseArchive.h"
#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "LaasSporsmal.h"
#include "MessageService.h"
#include "Paths.h"
#include "Datamappe.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "Logg.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

const QString kFilter = QStringLiteral("Pakket fil (*.zip)");

QString medSkille(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString medZip(const QString &fil)
{
    return QFileInfo(fil).suffix().isEmpty() ? fil + QStringLiteral(".zip") : fil;
}

void settKoffert(const QString &fil)
{
    AktivBruker->BrukerAttributter.setValue(QStringLiteral("Koffert"), medSkille(tb::fs::parentPath(fil)));
}

const QString kImport = QStringLiteral("import");
const QString kErstattet = QStringLiteral("erstattet");

// A hidden, unused name beside folder that names it: ".import-Tunbytte0003-"
// and twelve hex digits. An import killed part-way is put right from these
// names at the next start.
QString skjultNabo(const QString &folder, const QString &hva)
{
    return tb::fs::parentPath(folder) + QStringLiteral("/.") + hva + QLatin1Char('-') + tb::fs::fileName(folder) +
           QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The folder name in such a name for the given kind; empty when it is not one.
QString skjultNavnAv(const QString &name, const QString &hva)
{
    const QString start = QLatin1Char('.') + hva + QLatin1Char('-');
    if (!name.startsWith(start))
        return QString();
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    if (dash <= start.size() || name.size() - dash - 1 != 12)
        return QString();
    return name.mid(start.size(), dash - start.size());
}

// Nothing in folder has been written for ten minutes: no import, creation or
// removal is at work on it from another workstation.
bool urort(const QString &folder)
{
    const QDateTime grense = QDateTime::currentDateTimeUtc().addSecs(-600);
    if (QFileInfo(folder).lastModified().toUTC() >= grense)
        return false;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().lastModified().toUTC() >= grense)
            return false;
    }
    return true;
}

} // namespace

QString CaseTransfer::KoffertKatalog()
{
    const QString k = AktivBruker->BrukerAttributter.value(QStringLiteral("Koffert")).trimmed();
    if (!k.isEmpty() && tb::fs::isDir(k))
        return medSkille(tb::fs::resolve(k));
    // Before the first export or import: the user's home folder.
    return medSkille(QDir::homePath());
}

bool CaseTransfer::Eksporter(const QString &katalog, const QString &tunbytteNavn, const QString &selgersNavn,
                             QWidget *parent)
{
    const QString start = KoffertKatalog() + tb::fs::oneFileName(tunbytteNavn, QStringLiteral("Tunbytte"));
    QString fil =
        tb::MessageService::instance().saveFileName(QStringLiteral("Eksportere tunbytte"), start, kFilter, parent);
    if (fil.isEmpty())
        return false;
    fil = tb::fs::resolve(medZip(fil));
    if (!tb::fs::mkpath(tb::fs::parentPath(fil))) {
        tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, tb::fs::parentPath(fil)), parent);
        return false;
    }
    LoggFoerFil(tb::Paths::logFile(katalog), QStringLiteral("Eksportere tunbyttet"));
    try {
        tb::CaseArchive::Pakk(katalog, fil);
    } catch (const tb::ECaseArchive &e) {
        tb::msg::error(e.Melding(), parent);
        return false;
    }
    tb::msg::info(QStringLiteral("Ferdig..."), parent);
    LoggFoerBruker(QStringLiteral("Eksporterte tunbyttet ") + selgersNavn);
    settKoffert(fil);
    return true;
}

void CaseTransfer::PakkutTil(const QString &zipPath, const QString &target)
{
    const QString ny = skjultNabo(target, kImport);
    tb::CaseArchive::Pakkut(zipPath, ny);
    const QString gammel = tb::fs::isDir(target) ? skjultNabo(target, kErstattet) : QString();
    if (!gammel.isEmpty() && !QDir().rename(target, gammel)) {
        tb::fs::removeTree(ny);
        throw tb::ECaseArchive(QStringLiteral("Klarte ikke \u00e5 erstatte tunbyttet i %1. Lukk dokumentene "
                                              "p\u00e5 tunbyttet og pr\u00f8v igjen.")
                                   .arg(target));
    }
    if (!QDir().rename(ny, target)) {
        tb::fs::removeTree(ny);
        if (!gammel.isEmpty())
            QDir().rename(gammel, target);
        throw tb::ECaseArchive(QStringLiteral("Klarte ikke \u00e5 opprette mappen %1.").arg(target));
    }
    if (!gammel.isEmpty())
        tb::fs::removeTree(gammel);
}

void CaseTransfer::Gjenopprett(const QString &root)
{
    const QString rot = tb::fs::resolve(root);
    if (!tb::fs::isDir(rot))
        return;
    const QStringList skjulte = QDir(rot).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // The old case first: where the import was killed between its two
    // renames, the case folder is missing and the old one is put back.
    for (const QString &navn : skjulte) {
        const QString sak = skjultNavnAv(navn, kErstattet);
        if (sak.isEmpty())
            continue;
        const QString fra = rot + QLatin1Char('/') + navn;
        const QString til = rot + QLatin1Char('/') + sak;
        if (!tb::fs::exists(til)) {
            std::error_code ec;
            std::filesystem::rename(fra.toStdU16String(), til.toStdU16String(), ec);
        } else if (urort(fra)) {
            // The import was done: the new case is in place.
            tb::fs::removeTree(fra);
        }
    }
    // An unpacked case that never reached its place: the archive it came
    // from is still there to import again.
    for (const QString &navn : skjulte) {
        const QString fra = rot + QLatin1Char('/') + navn;
        const bool import = !skjultNavnAv(navn, kImport).isEmpty();
        if ((import || navn.startsWith(tb::Paths::NewFolderPrefix)) && tb::fs::isDir(fra) && urort(fra))
            tb::fs::removeTree(fra);
    }
}

QString CaseTransfer::Importer(QWidget *parent)
{
    QString fil = tb::MessageService::instance().openFileName(QStringLiteral("Importere tunbytte"), KoffertKatalog(),
                                                              kFilter, parent);
    if (fil.isEmpty())
        return QString();
    fil = tb::fs::resolve(fil);
    if (!tb::fs::isFile(fil)) {
        tb::msg::error(VXRes::Format(VXRes::FinnerIkkeFil, fil), parent);
        return QString();
    }
    const QString navn = QFileInfo(fil).completeBaseName();
    try {
        tb::CaseArchive::Undersok(fil); // refused before anything is asked or written
    } catch (const tb::ECaseArchive &e) {
        tb::msg::error(e.Melding(), parent);
        return QString();
    }

    QString target;
    if (DM_TunbytteOversikt) {
        for (int r = 0; r < DM_TunbytteOversikt->RecordCount(); ++r) {
            if (DM_TunbytteOversikt->Row(r).TunbytteNavn.compare(navn, Qt::CaseInsensitive) == 0) {
                DM_TunbytteOversikt->SetCurrentRow(r);
                // Both answers import: say what each does.
                const QString tekst =
                    QStringLiteral("Erstatte tunbyttet '%1'?\r\n\nDet finnes alt et tunbytte med dette navnet "
                                   "(%2).\r\n\nJa: det tunbyttet blir erstattet av tunbyttet i filen.\r\nNei: "
                                   "filen importeres som et nytt tunbytte med eget nummer.")
                        .arg(navn, tb::fs::fileName(DM_TunbytteOversikt->Row(r).TunbytteKatalog));
                if (tb::msg::yesNo(tekst, parent))
                    target = DM_TunbytteOversikt->Row(r).TunbytteKatalog;
                break;
            }
        }
    }
    if (!target.isEmpty() &&
        !tb::LaasSporsmal::mappeFri(target, QStringLiteral("Vil du erstatte tunbyttet likevel?"), parent))
        return QString();
    const bool nyttNummer = target.isEmpty();
    if (nyttNummer) {
        // The number is taken only once the case is in place.
        target = LedigTunbytteKatalog(TunbytteRot());
        if (target.isEmpty()) {
            tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, TunbytteRot()), parent);
            return QString();
        }
    }
    try {
        PakkutTil(fil, target);
    } catch (const tb::ECaseArchive &e) {
        tb::msg::error(e.Melding(), parent);
        return QString();
    }
    target = tb::fs::resolve(target);
    if (nyttNummer) {
        try {
            BrukTunbytteNummer(target);
        } catch (const tb::EFileError &e) {
            // The case is there; the next new case skips its number anyway.
            tb::msg::warning(QString::fromUtf8(e.what()), parent);
        }
    }
    tb::msg::info(QStringLiteral("Ferdig..."), parent);
    settKoffert(fil);
    tb::KeyValueList info;
    info.load(tb::Paths::infoFile(target));
    LoggFoerBruker(QStringLiteral("Importerte tunbyttet ") + info.value(QStringLiteral("Navn")));
    LoggFoerFil(tb::Paths::logFile(target), QStringLiteral("Importere tunbyttet"));
    // The active case's attributes in memory are those of the old case: take
    // the imported ones, so a later save does not write the old ones back.
    if (tb::fs::resolve(KvernloKonstanter->GetCurrTunbytteDir()) == target)
        AktivtTunbytte->HentTunbytteAttributter();
    return target;
}
