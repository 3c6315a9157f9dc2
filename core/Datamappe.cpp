/*
 * Creates, lists, counts, hands over and deletes the case and user folders, and fills calculation
 * files from a case's central data. A folder's number is read from its name; for cases, LastNumber
 * in the root's Info.txt tells where the search for a free number starts. New cases and numbered
 * users are built in a staging folder beside their final place and then renamed, so a number taken
 * meanwhile just sends the loop to the next one. The properties of a case or user are key=value
 * lines in its own Info.txt. Failed writes of these files throw EFileError, while refusals and
 * folder trouble give a message, false or an empty string.
 */
#include "Datamappe.h"
#include "Paths.h"

#include "Clock.h"
#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "Kjopere.h"
#include "MessageService.h"
#include "ParallelFor.h"
#include "SentralFil.h"
#include "TextFile.h"
#include "TunbytteFiler.h"
#include "Konstanter.h"
#include "FilOperasjoner.h"
#include "Logg.h"
#include "Konvertering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace {

const QString &kInfo = tb::Paths::InfoFile;
// The template case's number, kept out of the ordinary series: the search for a free number ends
// at 9998 and the total count passes over it.
constexpr int kMalTunbytte = 9999;

QString stripSlash(QString p)
{
    p = tb::fs::normalize(p);
    // A trailing slash would hide the last folder name from fileName and parentPath. The loop
    // stops at one character, so that the root "/" survives.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString caseFolderName(int n)
{
    return tb::Paths::caseFolderName(n);
}

// True when a document anywhere below folder is open in an editor.
bool harApneDokumenter(const QString &folder)
{
    return tb::fs::treeHasOpenDocuments(folder);
}

// Deletes a sub-folder of a case; a missing one counts as gone. A link is
// removed, never followed.
bool slettUnderkatalog(const QString &folder)
{
    const QFileInfo fi(folder);
    // Asked before exists(), which is false for a link whose target is gone; such a link would
    // otherwise stay behind and be reported as deleted.
    if (fi.isSymLink())
        return QFile::remove(folder);
    if (!fi.exists())
        return true;
    // One open document refuses the whole folder before the first file is deleted.
    if (harApneDokumenter(folder))
        return false;
    return SlettKatalog(folder, QStringLiteral("*.*"), true);
}

QStringList caseAttributeLines(const QString &navn, const QString &bruker, bool aktiv)
{
    const SysKonstanter &sys = KvernloKonstanter->SYS;
    // The clock is read once, so date and time belong to the same moment even around midnight. 5
    // March 2024 at 14:07 gives CreationDate=05.03.24 and CreationTime=14.07.
    const QDateTime now = tb::now();
    return {QStringLiteral("id=Kv"),
            QStringLiteral("Navn=") + navn,
            QStringLiteral("CreationDate=") + now.date().toString(QStringLiteral("dd.MM.yy")),
            QStringLiteral("CreationTime=") + now.time().toString(QStringLiteral("hh.mm")),
            QStringLiteral("Opprettet av=") + bruker,
            QStringLiteral("Aktiv=") + BoolToStr(aktiv),
            QStringLiteral("Versjon=") + sys.VersjonsNr + QLatin1Char('.') + sys.VersjonsVer};
}

// A failure is shown to the user but neither thrown nor returned: the caller carries on, and the
// new folder simply lacks this sub-folder.
void makeSubFolder(const QString &folder, const QString &name, const QString &advice)
{
    if (!tb::fs::mkpath(folder + QLatin1Char('/') + name))
        tb::msg::error(QStringLiteral("Feil ved oppretting av ") + folder + QLatin1Char('/') + name +
                       QStringLiteral(".\r\n") + advice);
}

// The user number of a folder name "Bruker<n>" (n without leading zeros); -1 otherwise.
int brukerNummer(const QString &name)
{
    if (!name.startsWith(tb::Paths::UserPrefix, Qt::CaseInsensitive))
        return -1;
    // Skips the six letters of "Bruker".
    const QString digits = name.mid(6);
    int n = -1;
    // Turning n back into text and comparing rejects every spelling but the plain one: "7" gives
    // 7, while "07" gives -1 because "7" differs from it. Two folders can thus not share a number
    // through different digits.
    if (!TryStrToInt(digits, n) || n < 0 || QString::number(n) != digits)
        return -1;
    return n;
}

} // namespace

// ---------------------------------------------------------------------------
// Cases

QString TunbytteRot()
{
    return tb::Paths::caseRoot();
}

// Makes a field fit in a line separated by ";": "a;b" becomes "a^:b" and a line break becomes
// "^#". The pair \r\n has to be replaced before the single characters, or one break would turn
// into two marks. A "^" already in the text is left as it is.
QString ListeFeltEscape(const QString &Felt)
{
    QString r = Felt;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("^#"));
    r.replace(QLatin1Char('\n'), QStringLiteral("^#"));
    r.replace(QLatin1Char('\r'), QStringLiteral("^#"));
    r.replace(QLatin1Char(';'), QStringLiteral("^:"));
    return r;
}

// Fetches column Kol, counted from 0, and undoes the escaping. Splitting at each ";" works because
// an escaped field holds none. A column beyond the end gives an empty string, just like an empty
// field.
QString ListeFelt(const QString &Linje, int Kol)
{
    if (Kol < 0)
        return QString();
    const QStringList felt = Linje.split(QLatin1Char(';'));
    return Kol < felt.size() ? StrToMemo(felt.at(Kol)) : QString();
}

namespace {

const QString kLastNumber = QStringLiteral("LastNumber");

// The counter of ParentDir/Info.txt, read strictly: missing or empty is 0,
// otherwise up to four digits below the template case's number. -1 (and why)
// when the file cannot be read or the counter is not such a number.
int readCaseCounter(const QString &counterFile, QString *why)
{
    // The file is loaded only if it exists, so a new root without Info.txt starts at 0, whereas a
    // file that is there but cannot be read is an error.
    tb::KeyValueList counter;
    if (tb::fs::exists(counterFile) && !counter.load(counterFile)) {
        *why = tb::fileErrorText(counterFile);
        return -1;
    }
    const QString raw = counter.value(kLastNumber);
    if (raw.isEmpty())
        return 0;
    // Padding to four digits lets the parser for folder names judge the counter too: "37" is
    // tested as the case prefix followed by "0037". Longer text is refused outright. 9998 is still
    // accepted, as it means that the numbers are used up; 9999 belongs to the template case and is
    // not a valid counter.
    const int n = raw.size() <= 4 ? tb::Paths::caseNumber(tb::Paths::CasePrefix + raw.rightJustified(4, u'0')) : -1;
    if (n < 0 || n >= kMalTunbytte) {
        *why = QStringLiteral("Telleren for tunbyttenumre i filen \"%1\" er ugyldig (LastNumber=%2).\r\n"
                              "Rett den til nummeret p\u00e5 det siste tunbyttet, eller kontakt "
                              "systemleverand\u00f8ren.")
                   .arg(counterFile, raw);
        return -1;
    }
    return n;
}

QString numbersUsedUp(const QString &counterFile)
{
    return QStringLiteral("Tunbyttenumrene er brukt opp: telleren i filen \"%1\" har n\u00e5dd %2.\r\n"
                          "Kontakt systemleverand\u00f8ren.")
        .arg(counterFile)
        .arg(kMalTunbytte - 1);
}

// True when folder is taken for good: a file, or a folder with something in
// it. An empty folder left behind is taken again.
bool slotTaken(const QString &path)
{
    const QFileInfo fi(path);
    // isSymLink is asked as well because a link with a missing target does not exist to QFileInfo,
    // yet occupies the name.
    if (!fi.exists() && !fi.isSymLink())
        return false;
    // Hidden and system entries have to be named in the filter; without them a folder holding just
    // a hidden file would look empty and be taken over. A link counts as taken even when it points
    // to an empty folder.
    return !fi.isDir() || fi.isSymLink() || !QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A hidden folder in root in which a new folder is built whole.
QString makeStagingFolder(const QString &root)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = root + QLatin1Char('/') + tb::Paths::NewFolderPrefix +
                             QString::number(QRandomGenerator::global()->generate64(), 36);
        // mkdir fails when the name exists, so success means that this call made the folder and
        // shares it with nobody. It does not create parents: root must exist. The limit of a
        // hundred attempts ends the loop when root cannot be written to, and the caller then gets
        // an empty string.
        if (QDir().mkdir(path))
            return path;
    }
    return QString();
}

// Moves the built folder to target unless target is taken (an empty folder
// is replaced when takeEmpty). Renaming is atomic: a folder appears whole
// under its name or not at all, and two workstations never get the same one.
enum class Move { Done, Taken, Failed };
Move moveInto(const QString &staging, const QString &target, bool takeEmpty)
{
    // With takeEmpty false any existing target is taken, even an empty folder; with true only a
    // filled folder, a file or a link is.
    if (slotTaken(target) || (!takeEmpty && QFileInfo::exists(target)))
        return Move::Taken;
    std::error_code ec;
    // Works because staging lies in the same root as the target: a rename does not copy between
    // volumes. The overload with ec reports failure in ec instead of throwing, which leaves the
    // caller to clean up staging.
    std::filesystem::rename(staging.toStdU16String(), target.toStdU16String(), ec);
    if (!ec)
        return Move::Done;
    // Another workstation may have filled the target between the check and the rename. Looking
    // again tells that case (Taken, the caller tries the next number) from a real fault (Failed,
    // the caller gives up).
    return slotTaken(target) ? Move::Taken : Move::Failed;
}

// Raises LastNumber to at least n; other lines stay.
void raiseCaseCounter(const QString &counterFile, int n)
{
    tb::KeyValueList counter;
    // An unreadable file must stop here: going on with an empty list would save over the other
    // lines.
    if (tb::fs::exists(counterFile) && !counter.load(counterFile))
        throw tb::EFileError(counterFile);
    int current = 0;
    const QString raw = counter.value(kLastNumber);
    // Text that is not a case number leaves current at 0 and is then replaced by n;
    // readCaseCounter is the one that refuses it.
    if (raw.size() <= 4)
        current = std::max(0, tb::Paths::caseNumber(tb::Paths::CasePrefix + raw.rightJustified(4, u'0')));
    // The counter is not lowered: with LastNumber=40, n=38 writes nothing while n=41 writes 41.
    // Two creations that finish in the opposite order of their numbers therefore leave the higher
    // one.
    if (current >= n && !raw.isEmpty())
        return;
    counter.setValue(kLastNumber, QString::number(n));
    if (!counter.save(counterFile))
        throw tb::EFileError(counterFile);
}

} // namespace

// Steps up from the counter to the first number whose folder is free, creating nothing and leaving
// the counter alone. With LastNumber=12 and a filled folder for 13, the answer is the path for 14.
// An empty string means a bad counter or no number left below 9999; the reason in why is not
// passed on.
QString LedigTunbytteKatalog(const QString &ParentDir)
{
    const QString parent = tb::fs::resolve(stripSlash(ParentDir));
    const QString counterFile = parent + QLatin1Char('/') + kInfo;
    QString why;
    int n = readCaseCounter(counterFile, &why);
    if (n < 0)
        return QString();
    for (;;) {
        ++n;
        if (n >= kMalTunbytte)
            return QString();
        const QString folder = tb::fs::resolve(parent + QLatin1Char('/') + caseFolderName(n));
        if (!slotTaken(folder))
            return folder;
    }
}

// Records the number of a case folder as used, in the Info.txt of its parent folder. Names without
// a case number, and number 0, are ignored.
void BrukTunbytteNummer(const QString &CaseFolder)
{
    const QString folder = stripSlash(CaseFolder);
    const int n = tb::Paths::caseNumber(tb::fs::fileName(folder));
    if (n <= 0)
        return;
    raiseCaseCounter(tb::fs::parentPath(folder) + QLatin1Char('/') + kInfo, n);
}

// Picks a free number and raises the counter to it, but does not create the folder; that is left
// to the caller. Later searches start above the number, so it is skipped even if the folder is
// never made.
QString NyTunbytteKatalog(const QString &ParentDir)
{
    const QString folder = LedigTunbytteKatalog(ParentDir);
    if (!folder.isEmpty())
        BrukTunbytteNummer(folder);
    return folder;
}

// Makes a new case owned by iBruker and returns its folder, or an empty string after a message. A
// file that cannot be written throws instead. The counter is checked before anything is built, so
// a refusal at that stage leaves nothing to clean up.
QString LagNyttTunbytte(const QString &iBruker)
{
    const QString root = TunbytteRot();
    if (!tb::fs::mkpath(root)) {
        tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, root));
        return QString();
    }
    const QString counterFile = root + QLatin1Char('/') + kInfo;
    QString why;
    const int last = readCaseCounter(counterFile, &why);
    if (last < 0) {
        tb::msg::error(why);
        return QString();
    }
    // The loop further down would find no number from here on; asking now spares building a case
    // in vain.
    if (last >= kMalTunbytte - 1) {
        tb::msg::error(numbersUsedUp(counterFile));
        return QString();
    }

    // The case is built whole in a hidden folder and then moved to its
    // number: a creation killed part-way leaves no half-made case.
    const QString staging = makeStagingFolder(root);
    if (staging.isEmpty()) {
        tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, root));
        return QString();
    }
    const QString advice =
        QStringLiteral("Vennligst opprett denne katalogen manuelt, eller kontakt systemleverand\u00f8ren.");
    // Only exceptions undo the staging folder. A sub-folder that could not be made has just been
    // reported by makeSubFolder, and the case is created without it.
    try {
        const QString info = staging + QLatin1Char('/') + kInfo;
        if (!tb::TextFile::writeLines(info, caseAttributeLines(QString(), iBruker, true)))
            throw tb::EFileError(info);
        makeSubFolder(staging, tb::Paths::DocumentsFolder, advice);
        makeSubFolder(staging, tb::Paths::OwnDocumentsFolder, advice);
        makeSubFolder(staging, tb::Paths::CalculationsFolder, advice);
        LoggFoerFil(staging + QLatin1Char('/') + tb::Paths::LogFile, QStringLiteral("Opprettet tunbyttet"));
    } catch (...) {
        tb::fs::removeTree(staging);
        throw;
    }

    // The counter only says where to begin; the rename decides who gets a number. If two
    // workstations both read 12, one becomes 13 and the other finds 13 taken and goes on to 14.
    for (int n = last + 1; n < kMalTunbytte; ++n) {
        const QString folder = tb::fs::resolve(root + QLatin1Char('/') + caseFolderName(n));
        switch (moveInto(staging, folder, true)) {
        case Move::Taken:
            // Continues the for loop with the next number; the staging folder is still whole and
            // is offered again.
            continue;
        case Move::Failed:
            tb::fs::removeTree(staging);
            tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, folder));
            return QString();
        // From here the case exists under its number. If the counter cannot be saved, the
        // exception leaves the finished case in place.
        case Move::Done:
            // The counter follows the folders: killed before this, the next
            // creation steps over the folder.
            raiseCaseCounter(counterFile, n);
            return folder;
        }
    }
    // Reached when the folders for all numbers above the counter, up to 9998, turned out to be
    // taken.
    tb::fs::removeTree(staging);
    tb::msg::error(numbersUsedUp(counterFile));
    return QString();
}

// Writes the template case straight into its fixed folder: there is no number to compete for, so
// no staging is needed. It is marked inactive and named "Min mal". Calling it again writes
// Info.txt anew with a fresh creation date.
QString LagAdminTunbytte(const QString &iBruker)
{
    const QString folder = tb::fs::resolve(TunbytteRot() + QLatin1Char('/') + caseFolderName(kMalTunbytte));
    tb::fs::mkpath(folder);
    const QString info = folder + QLatin1Char('/') + kInfo;
    if (!tb::TextFile::writeLines(info, caseAttributeLines(QStringLiteral("Min mal"), iBruker, false)))
        throw tb::EFileError(info);
    tb::fs::mkpath(folder + QStringLiteral("/Dokumenter"));
    return folder;
}

QList<QStringList> HentTunbytterFelt(bool Alle, bool Arkiverte, bool Aktive)
{
    // With no category asked for the answer is empty, so the case folders need not be read at all.
    if (!Alle && !Arkiverte && !Aktive)
        return {};
    // The Info.txt files are read side by side; what is kept is made here,
    // so that the other threads' memory is only borrowed while reading.
    TunbytteFiler filer(TunbytteRot());
    // The lambda borrows filer by reference and each call handles one index. All the calls must be
    // over before Felt collects the result.
    tb::parallelFor(filer.Antall(), [&filer](qsizetype i) { filer.Les(i); });
    return filer.Felt(Alle, Arkiverte, Aktive);
}

// The same list as text: one line per case, ended by \r\n, with escaped fields separated by ";".
// ListeFelt takes a field out of such a line again.
QString HentTunbytter(bool Alle, bool Arkiverte, bool Aktive)
{
    QString out;
    for (const QStringList &f : HentTunbytterFelt(Alle, Arkiverte, Aktive)) {
        for (qsizetype i = 0; i < f.size(); ++i) {
            if (i)
                out += QLatin1Char(';');
            out += ListeFeltEscape(f.at(i));
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

// Gives the text a reader would get back after Felt had been through a list line, so that values
// from HentTunbytterFelt can be compared with values taken by ListeFelt. Text without any of the
// four characters is returned directly, sparing both conversions.
QString ListeFeltRundtur(const QString &Felt)
{
    // Only "^", ";" and line breaks change on the way through a line.
    for (const QChar c : Felt) {
        if (c == QLatin1Char('^') || c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return StrToMemo(ListeFeltEscape(Felt));
    }
    return Felt;
}

// True only for a real folder, not a link, whose immediate parent is rot. Both are compared as
// canonical paths, so ".." and links higher up are worked out first. With rot "/d/saker",
// "/d/saker/../x" becomes "/d/x" with the parent "/d" and is refused; "/d/saker/a/b" is refused
// because its parent is "/d/saker/a".
bool ErDirekteUnderkatalog(const QString &rot, const QString &katalog)
{
    const QString k = tb::fs::resolve(stripSlash(katalog));
    const QFileInfo fi(k);
    if (k.isEmpty() || fi.isSymLink() || !fi.isDir())
        return false;
    const QString rotCanon = QFileInfo(tb::fs::resolve(stripSlash(rot))).canonicalFilePath();
    const QString canon = fi.canonicalFilePath();
    // A canonical path is empty when the path does not exist; without this test two missing
    // folders could not be told from a match. The root itself is not its own child.
    if (rotCanon.isEmpty() || canon.isEmpty() || canon == rotCanon)
        return false;
    return QFileInfo(canon).absolutePath() == rotCanon;
}

// Deletes a case in stages: documents, own documents, then the rest, with links to it in the
// users' files removed at the end. The answer is whether the folder is gone, so a partly deleted
// case gives false.
bool SlettTunbytte(const QString &Sti)
{
    const QString folder = tb::fs::resolve(stripSlash(Sti));
    // The path may come from a list line: delete nothing outside the case root.
    if (!tb::fs::isDir(folder) || !ErDirekteUnderkatalog(TunbytteRot(), folder)) {
        tb::msg::error(QStringLiteral("Kunne ikke slette tunbyttet"));
        return false;
    }
    // Linux would delete the documents an editor holds open: refuse before
    // anything is deleted, as the Windows delete refused them.
    const QString egneDok = tb::fs::join(folder, tb::Paths::OwnDocumentsFolder);
    if (tb::fs::isDir(egneDok) && harApneDokumenter(egneDok))
        return false;
    // A refusal here still leaves the own documents and the case's Info.txt untouched.
    if (!slettUnderkatalog(tb::Paths::documents(folder))) {
        tb::msg::error(VXRes::DokumenterOppe);
        return false;
    }
    if (!slettUnderkatalog(egneDok))
        return false;
    // The two document folders are gone by now, so this looks at what remains, such as the
    // calculations. An open file there keeps the rest in place, and the last line then answers
    // false.
    if (!harApneDokumenter(folder))
        SlettKatalog(folder, QStringLiteral("*.*"), true);
    // The links hold case numbers, so a folder without one in its name has none to remove.
    if (tb::Paths::caseNumber(tb::fs::fileName(folder)) >= 0)
        FjernMalLink(folder);
    return !QFileInfo::exists(folder);
}

// Goes through the link file of each user folder and drops the lines whose value is the last four
// characters of id. For a path ending in "0123" the line "x=0123" goes, whatever its key.
void FjernMalLink(const QString &id)
{
    const QString nr = stripSlash(id).right(4);
    const QString root = BrukerRot();
    for (const QString &name : tb::fs::list(root, QStringLiteral("*"), tb::fs::Entries::Dirs)) {
        const QString fil = tb::fs::resolve(root + QLatin1Char('/') + name + QLatin1Char('/') + tb::Paths::OwnTemplateLinksFile);
        tb::TextFile tf;
        if (!tb::fs::isFile(fil) || !tf.load(fil))
            continue;
        bool endret = false;
        // Runs backwards so that a removal does not shift the lines still to be visited. The
        // reference line points into the list and must not be used after removeAt.
        for (qsizetype i = tf.lines.size() - 1; i >= 0; --i) {
            const QString &line = tf.lines.at(i);
            if (line.contains(QLatin1Char('=')) && tb::KeyValueList::valueOf(line) == nr) {
                tf.lines.removeAt(i);
                endret = true;
            }
        }
        // Files without a match are not rewritten. A failed save throws, and the users not yet
        // reached keep their links.
        if (endret && !tf.save(fil))
            throw tb::EFileError(fil);
    }
}

// Gives cases a new owner. Tunbytte above 0 changes that one case whoever owns it; otherwise all
// cases owned by Fra are changed. The owner is stored as a user name, not a number, hence the two
// lookups.
void ByttEier(int Tunbytte, int Fra, int Til)
{
    // Both names are fetched before the loop: an unknown user throws here, before any case has
    // been changed.
    const QString fraNavn = IdTilBrukernavn(Fra);
    const QString tilNavn = IdTilBrukernavn(Til);
    const QString root = TunbytteRot();
    for (const QString &name : tb::fs::list(root, QStringLiteral("*"), tb::fs::Entries::Dirs)) {
        const int nr = tb::Paths::caseNumber(name);
        if (nr < 0)
            continue;
        const QString fil = root + QLatin1Char('/') + name + QLatin1Char('/') + kInfo;
        tb::KeyValueList attr;
        // A case whose Info.txt cannot be read is passed over, whereas a failed save below throws
        // and leaves the cases already handled with their new owner.
        if (!attr.load(fil))
            continue;
        const bool endre = Tunbytte > 0 ? nr == Tunbytte : attr.value(QStringLiteral("Opprettet av")) == fraNavn;
        if (!endre)
            continue;
        attr.setValue(QStringLiteral("Opprettet av"), tilNavn);
        if (!attr.save(fil))
            throw tb::EFileError(fil);
    }
}

// 0 stands for "no case number", since the -1 from caseNumber is lifted to 0.
int KatalogTilID(const QString &Katalog)
{
    return std::max(0, tb::Paths::caseNumber(tb::fs::fileName(stripSlash(Katalog))));
}

// Counts by folder name without opening Info.txt, so inactive and unreadable cases are included;
// the template case is not.
int AntTunbytterTotalt()
{
    int n = 0;
    for (const QString &name : tb::fs::list(TunbytteRot(), QStringLiteral("*"), tb::fs::Entries::Dirs)) {
        const int nr = tb::Paths::caseNumber(name);
        if (nr >= 0 && nr != kMalTunbytte)
            ++n;
    }
    return n;
}

int TellTyper()
{
    const QString folder = Sti(QStringLiteral("Type"));
    int n = 1;
    // Counts up to the first gap: with Type1, Type2 and Type4 present the answer is 2. The folder
    // from Sti already ends in "/", so the file name follows directly.
    while (tb::fs::isFile(folder + QStringLiteral("Type") + QString::number(n) + QStringLiteral(".txt")))
        ++n;
    return n - 1;
}

// ---------------------------------------------------------------------------
// Users

QString BrukerRot()
{
    return tb::Paths::userRoot();
}

// Proposes the lowest free number but creates nothing, so the same path is given again until
// someone makes the folder. LagNyBruker does not use it; it claims a number by renaming.
QString NyBrukerKatalog()
{
    const QString root = BrukerRot();
    for (int n = 1;; ++n) {
        const QString folder = tb::fs::resolve(root + QStringLiteral("/Bruker") + QString::number(n));
        if (!tb::fs::exists(folder))
            return folder;
    }
}

// Creates a user folder with its Info.txt and sub-folders. Bruker0 goes straight into its fixed
// folder; all others are staged and numbered.
void LagNyBruker(bool Bruker0, bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn,
                 int RavnlysID)
{
    const QStringList lines = {QStringLiteral("Brukernavn=") + BrukerNavn,
                               QStringLiteral("Navn=") + Navn,
                               QStringLiteral("AktivtTunbytte=0"),
                               QStringLiteral("HjelpDokument=False"),
                               QStringLiteral("DirekteExit=False"),
                               QStringLiteral("IndeksAar=True"),
                               QStringLiteral("Koffert="),
                               QStringLiteral("GamleEier="),
                               QStringLiteral("Admin=") + BoolToStr(IsAdmin),
                               QStringLiteral("EkstraRLAbo=") + BoolToStr(EkstraRLAbo),
                               QStringLiteral("RavnlysID=") + QString::number(RavnlysID)};
    // Shared by both ways of creating a user. Info.txt comes first and throws when it cannot be
    // written; a missing sub-folder is only reported.
    auto build = [&](const QString &folder) {
        const QString info = folder + QLatin1Char('/') + kInfo;
        if (!tb::TextFile::writeLines(info, lines))
            throw tb::EFileError(info);
        for (const QString &sub :
             {tb::Paths::UserDocumentsFolder, tb::Paths::PhrasesFolder, tb::Paths::ContactsFolder}) {
            const QString path = folder + QLatin1Char('/') + sub;
            if (!tb::fs::mkdirExclusive(path))
                tb::msg::error(QStringLiteral("Feil ved oppretting av ") + path +
                               QStringLiteral(".\r\nVennligst opprett denne katalogen manuelt."));
        }
    };
    if (Bruker0) {
        const QString folder = KvernloKonstanter->GetBruker0Dir();
        if (!tb::fs::mkpath(folder)) {
            tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, folder));
            return;
        }
        build(folder);
        return;
    }
    // Built whole in a hidden folder, then moved to the first free number:
    // users made at the same moment on other workstations each get their own.
    const QString root = BrukerRot();
    // Staging needs an existing root. Failure to make either one ends as an empty string and the
    // same message.
    const QString staging = tb::fs::mkpath(root) ? makeStagingFolder(root) : QString();
    if (staging.isEmpty()) {
        tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, root));
        return;
    }
    try {
        build(staging);
    } catch (...) {
        tb::fs::removeTree(staging);
        throw;
    }
    // Users have no counter, so the search starts at 1 each time and fills gaps: with Bruker1 and
    // Bruker3 present the new one becomes Bruker2. An empty user folder is left alone, as
    // takeEmpty is false. The loop ends when a move succeeds or fails for another reason than a
    // taken name.
    for (int n = 1;; ++n) {
        const QString folder = tb::fs::resolve(root + QLatin1Char('/') + tb::Paths::UserPrefix + QString::number(n));
        const Move m = moveInto(staging, folder, false);
        if (m == Move::Done)
            return;
        if (m == Move::Failed) {
            tb::fs::removeTree(staging);
            tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, folder));
            return;
        }
    }
}

// Lists the users as lines of escaped fields, ordered by number. Folders not named "Bruker" and a
// plain number are left out, as are those whose Info.txt cannot be read.
QStringList HentBrukere()
{
    const QString root = BrukerRot();
    std::vector<std::pair<int, QString>> brukere;
    for (const QString &name : tb::fs::list(root, tb::Paths::UserPrefix + QLatin1Char('*'), tb::fs::Entries::Dirs)) {
        const int n = brukerNummer(name);
        if (n >= 0)
            brukere.emplace_back(n, name);
    }
    // Sorted by number because order by name would put Bruker10 before Bruker2.
    std::stable_sort(brukere.begin(), brukere.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    tb::KeyValueList info;
    for (const auto &[n, name] : brukere) {
        const QString folder = root + QLatin1Char('/') + name;
        if (!info.load(folder + QLatin1Char('/') + kInfo))
            continue;
        // Readers pick these fields by position: 0 user name, 1 name, 2 empty, 3 folder, 4 Admin,
        // 5 EkstraRLAbo. The empty one has to stay, or the folder and the flags would shift.
        const QStringList f = {
            info.value(QStringLiteral("Brukernavn")), info.value(QStringLiteral("Navn")),       QString(), folder,
            info.value(QStringLiteral("Admin")),      info.value(QStringLiteral("EkstraRLAbo"))};
        QStringList esc;
        for (const QString &s : f)
            esc.append(ListeFeltEscape(s));
        out.append(esc.join(QLatin1Char(';')));
    }
    return out;
}

void EndreBrukerNavn(const QString &Katalog, const QString &BrukerNavn, const QString &Navn, bool IsAdmin,
                     bool EkstraRLAbo)
{
    const QString fil = tb::fs::resolve(stripSlash(Katalog) + QLatin1Char('/') + kInfo);
    tb::KeyValueList info;
    if (!info.load(fil))
        return;
    info.setValue(QStringLiteral("Brukernavn"), BrukerNavn);
    info.setValue(QStringLiteral("Navn"), Navn);
    info.setValue(QStringLiteral("Admin"), BoolToStr(IsAdmin));
    info.setValue(QStringLiteral("EkstraRLAbo"), BoolToStr(EkstraRLAbo));
    if (!info.save(fil))
        throw tb::EFileError(fil);
}

// Reads the number off the end of the path: ".../Bruker12" gives 12. No trailing digits, or more
// than an int can hold, gives -1. The name in front of the digits is not checked.
int HentBrukerID(const QString &Katalog)
{
    const QString s = stripSlash(Katalog);
    qsizetype i = s.size();
    // isDigit also accepts digits of other scripts; the limit of 128 keeps it to 0-9.
    while (i > 0 && s.at(i - 1).isDigit() && s.at(i - 1).unicode() < 128)
        --i;
    if (i == s.size())
        return -1;
    int n = -1;
    return TryStrToInt(s.mid(i), n) ? n : -1;
}

// Throws for an unknown user instead of giving an empty name. ByttEier depends on this, or cases
// could be given an empty owner.
QString IdTilBrukernavn(int id)
{
    const QString fil =
        tb::fs::resolve(BrukerRot() + QLatin1Char('/') + tb::Paths::UserPrefix + QString::number(id) + QLatin1Char('/') + kInfo);
    tb::KeyValueList info;
    if (!info.load(fil))
        throw tb::EFileError(fil);
    return info.value(QStringLiteral("Brukernavn"));
}

bool SlettBrukerKatalog(const QString &Katalog)
{
    const QString folder = tb::fs::resolve(stripSlash(Katalog));
    // Number 0 is refused together with names that are not user folders, so Bruker0 cannot be
    // deleted this way. Unlike SlettTunbytte, a refusal gives no message.
    if (!ErDirekteUnderkatalog(BrukerRot(), folder) || brukerNummer(tb::fs::fileName(folder)) <= 0)
        return false;
    if (harApneDokumenter(folder))
        return false;
    SlettKatalog(folder, QStringLiteral("*.*"), true);
    return !QFileInfo::exists(folder);
}

// Produces a one-way hash that cannot be turned back into the password. The text carries its own
// random salt and cost settings, so the same password gives a different result each time: check
// one with crypto_pwhash_str_verify, not by comparing texts.
QString KrypterPassord(const QString &s)
{
    // Runs once, on the first call. sodium_init answers 1 when the library was already set up, so
    // only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium");
    const QByteArray pw = s.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Deliberately slow and memory-hungry; it fails mainly when that memory cannot be had.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hash");
    return QString::fromLatin1(out);
}

// Maps a name to a folder, and an unknown name to an empty string. The EgneDok and Typer folders
// end in "/", Kontakter does not, so callers must add the slash only for the last one.
QString Sti(const QString &Valg)
{
    const QString bruker0 = KvernloKonstanter->GetBruker0Dir();
    const QString root = BrukerRot();
    // Only the exact value "0" selects the folder below Bruker0. The result of load is not needed:
    // a missing file or key gives another value, and the folder below the user root is used.
    auto felles = [&](const char *key) {
        tb::KeyValueList valg;
        valg.load(bruker0 + QStringLiteral("/Brukervalg.txt"));
        return valg.value(QLatin1String(key)) == QLatin1String("0");
    };
    if (Valg == QLatin1String("FellesEgneDok"))
        return tb::fs::resolve((felles("FellesEgneDok") ? bruker0 : root) + QStringLiteral("/EgneDok")) +
               QLatin1Char('/');
    if (Valg == QLatin1String("FellesKontakter"))
        return tb::fs::resolve((felles("FellesKontakter") ? bruker0 : root) + QStringLiteral("/Kontakter"));
    if (Valg == QLatin1String("Type"))
        return tb::fs::resolve(bruker0 + QStringLiteral("/Typer")) + QLatin1Char('/');
    return QString();
}

// Finds the lowest free Kontakt number without creating the file. The caller has to write it
// before asking again, or the same path comes back.
QString NyKontaktFil()
{
    const QString folder = Sti(QStringLiteral("FellesKontakter"));
    for (int n = 1;; ++n) {
        const QString fil =
            tb::fs::resolve(folder + QStringLiteral("/Kontakt") + QString::number(n) + QStringLiteral(".txt"));
        if (!tb::fs::exists(fil))
            return fil;
    }
}

// Answers yes to every option; the name is not looked at.
bool SystemValg(const QString &)
{
    return true;
}

// ---------------------------------------------------------------------------
// Calculation file

namespace {

// Where a key of the calculation file takes its value from.
struct KalkKilde {
    // Verdi copies a value, Dato shortens a date, Del300 takes one part of a comma-separated row,
    // Navn joins two values, Sum adds several and Aasete chooses between two keys. A new kind
    // needs its case in kalkVerdi.
    enum Art { Verdi, Dato, Del300, Navn, Sum, Aasete };
    const char *kalkNokkel;
    Art art;
    const char *sentral;         // key; for Navn the first name's key; for Sum the keys separated by ","
    // For Aasete it is the key used when 525 is not "True".
    const char *andre = nullptr; // Navn: the surname's key; Del300: the part number
};

// Calculation 6: cost-price statement.
const KalkKilde kKalk6[] = {
    {"Dato", KalkKilde::Dato, "358"},
    {"FNr", KalkKilde::Verdi, "203"},
    {"Navn", KalkKilde::Navn, "202", "201"},
    {"Adresse", KalkKilde::Verdi, "221"},
    {"PNr", KalkKilde::Verdi, "222"},
    {"PSted", KalkKilde::Verdi, "223"},
    {"Eiendom", KalkKilde::Del300, "300", "0"},
    {"GNr", KalkKilde::Del300, "300", "1"},
    {"BNr", KalkKilde::Del300, "300", "2"},
    {"TidligereEierNavn", KalkKilde::Navn, "102", "101"},
    {"FaktiskVederlag", KalkKilde::Sum, "512,513,514"},
};

// Calculation 7, single keys before the property objects.
const KalkKilde kKalk7Del1[] = {
    {"edtOverdragelsestidspunkt", KalkKilde::Dato, "358"},
    {"cbAasete", KalkKilde::Verdi, "352"},
    {"cbKjoperArveberettiget", KalkKilde::Verdi, "SI.Kjoper.Arveberettiget"},
    {"cbSelgerEidI10Ar", KalkKilde::Verdi, "SI.Selger.EidI10Ar"},
    {"edtB1", KalkKilde::Verdi, "SI.SaldoVerdi.FastEiendom"},
    {"edtB3", KalkKilde::Verdi, "SI.SaldoVerdi.Maskiner"},
    {"edtB2", KalkKilde::Verdi, "SI.SaldoVerdi.Buskap"},
    {"edtB4", KalkKilde::Verdi, "SI.SaldoVerdi.Varelager"},
    {"edtB5", KalkKilde::Verdi, "SI.SaldoVerdi.AndreVerdier"},
    {"edtOverdragelsesomkostninger", KalkKilde::Verdi, "521"},
};

// Calculation 7, single keys after the property objects.
const KalkKilde kKalk7Del2[] = {
    {"cbIkkeNaringAnnenSkattepliktigEiend1", KalkKilde::Verdi, "SI.IkkeNaring.AnnenSkattepliktigEiend1"},
    {"cbIkkeNaringAnnenSkattepliktigEiend2", KalkKilde::Verdi, "SI.IkkeNaring.AnnenSkattepliktigEiend2"},
    {"cbIkkeNaringAnnenSkattepliktigEiend3", KalkKilde::Verdi, "SI.IkkeNaring.AnnenSkattepliktigEiend3"},
    {"cbIkkeAaseteAnnenSkattepliktigEiend1", KalkKilde::Verdi, "SI.IkkeAasete.AnnenSkattepliktigEiend1"},
    {"cbIkkeAaseteAnnenSkattepliktigEiend2", KalkKilde::Verdi, "SI.IkkeAasete.AnnenSkattepliktigEiend2"},
    {"cbIkkeAaseteAnnenSkattepliktigEiend3", KalkKilde::Verdi, "SI.IkkeAasete.AnnenSkattepliktigEiend3"},
    {"edtKapBoDelsum", KalkKilde::Verdi, "SI.SpesifikasjonFastEiendom.KapitalisertBorettSUM"},
    {"edtA1", KalkKilde::Verdi, "501"},
    {"edtA3", KalkKilde::Verdi, "504"},
    {"edtA2", KalkKilde::Verdi, "503"},
    {"edtA4", KalkKilde::Verdi, "505"},
    {"edtA5", KalkKilde::Verdi, "506"},
    {"edtAasete", KalkKilde::Aasete, "502", "526"},
    {"edtA6", KalkKilde::Verdi, "512"},
    {"edtA7", KalkKilde::Verdi, "513"},
    {"edtA8", KalkKilde::Verdi, "514"},
    {"edtA9", KalkKilde::Sum, "515,523"},
    {"edtLatentSkatt", KalkKilde::Verdi, "631"},
    {"edtC1", KalkKilde::Verdi, "517"},
    {"edtD1", KalkKilde::Verdi, "518"},
    {"edtFullVerdiEiendom", KalkKilde::Verdi, "556"},
    {"rgFullverdi", KalkKilde::Verdi, "SI.VerdierOmkostninger.GrunnlagFullverdi"},
    {"rgAntKjopere", KalkKilde::Verdi, "557"},
    {"rgType", KalkKilde::Verdi, "553"},
    {"cbUtarving", KalkKilde::Verdi, "554"},
    {"cbLivsarving", KalkKilde::Verdi, "555"},
    {"edtAntArvinger", KalkKilde::Verdi, "558"},
    {"edtAntPant", KalkKilde::Verdi, "559"},
    {"edtAntKjop", KalkKilde::Verdi, "560"},
    {"cbFradrag", KalkKilde::Verdi, "561"},
    {"edtKostnaderRadgiver", KalkKilde::Verdi, "568"},
    {"edtKostnaderAdvokat", KalkKilde::Verdi, "569"},
};

// The property objects of calculation 7 with the central key of their value
// (null: "SI.Verdi." + object). Years of purchase for the first 35 only.
struct KalkObjekt {
    // Also the ending of the keys in both files, such as edtVerdiJord1 and SI.SaldoVerdi.Jord1, so
    // the spelling must match theirs.
    const char *navn;
    const char *verdi;
};
// The order counts: the three AnnenSkattepliktigEiend rows have no years of purchase and must stay
// last. A new object with years of purchase goes before them, and kKalk7ObjekterMedKjopsar is
// raised to match.
const KalkObjekt kKalk7Objekter[] = {
    {"Jord1", "588"},
    {"Jord2", "589"},
    {"Jord3", "590"},
    {"Melkekvote", "SI.SpesifikasjonFastEiendom.Melkekvote"},
    {"AnnetP1c", nullptr},
    {"Festeavgift", nullptr},
    {"EgenBolig", "580"},
    {"KarBolig", "SI.SpesifikasjonFastEiendom.KarBolig"},
    {"IkkeAvskivbar", nullptr},
    {"AndreBoliger1", "584"},
    {"AndreBoliger2", "585"},
    {"AndreBoliger3", "586"},
    {"BygningIkkeIBruk", nullptr},
    {"VannBolig", nullptr},
    {"AnnetP2g", nullptr},
    {"VannDrift", nullptr},
    {"NedgravdVanningsanlegg", nullptr},
    {"FasteTeknInst", "SI.SpesifikasjonFastEiendom.FasteTeknInst"},
    {"Driftsbygninger", "587"},
    {"AnnetP4b", nullptr},
    {"AnnetP4c", nullptr},
    {"AnnetP4d", nullptr},
    {"AnnetP4e", nullptr},
    {"Skog1", "591"},
    {"Skog2", "592"},
    {"Skog3", "593"},
    {"FestegrunnSkog", nullptr},
    {"SkogAnnetP3", nullptr},
    {"EgenHytte1", "581"},
    {"EgenHytte2", "582"},
    {"EgenHytte3", "583"},
    {"Skoghusvar", nullptr},
    {"DriftsbygnSkog", "SI.SpesifikasjonFastEiendom.DriftsbygnSkog"},
    {"SkogAnnetP7", nullptr},
    {"SkogAnnetP8", nullptr},
    {"AnnenSkattepliktigEiend1", "595"},
    {"AnnenSkattepliktigEiend2", "596"},
    {"AnnenSkattepliktigEiend3", nullptr},
};
constexpr int kKalk7ObjekterMedKjopsar = 35;

// Works out the text for one table row from the central data si.
QString kalkVerdi(const tb::KeyValueList &si, const KalkKilde &k)
{
    const QString sentral = QString::fromLatin1(k.sentral);
    switch (k.art) {
    case KalkKilde::Verdi:
        return si.value(sentral);
    case KalkKilde::Dato:
        return LangTilKortDato(UtenTomDatomaske(si.value(sentral)));
    case KalkKilde::Del300:
        // Parts are counted from 0: in "Haugen nordre,45,2" part 1 is "45".
        return ItemPart(si.value(sentral), QByteArray(k.andre).toInt(), u',');
    case KalkKilde::Navn:
        // The blank is added even if one of the names is missing.
        return si.value(sentral) + QLatin1Char(' ') + si.value(QString::fromLatin1(k.andre));
    case KalkKilde::Sum: {
        // Whole kroner added in 64 bits: no sum of 32-bit values overflows.
        qint64 sum = 0;
        // A missing amount counts as 0: with 512=100000, 513 empty and 514=25000 the result is
        // "125000". If all are missing the text is "0", not empty.
        for (const QString &n : sentral.split(QLatin1Char(',')))
            sum += myStrToInt(si.value(n), 0);
        return QString::number(sum);
    }
    case KalkKilde::Aasete:
        return si.value(QStringLiteral("525")) == QLatin1String("True") ? si.value(sentral)
                                                                        : si.value(QString::fromLatin1(k.andre));
    }
    // Not reached for the kinds above. Leaving out a default case lets the compiler warn about a
    // kind that the switch does not handle.
    return QString();
}

// N is deduced from the array, so the loop covers the whole table and rows can be added without
// keeping a length.
template <std::size_t N>
void settKalkNokler(tb::KeyValueList &kalk, const tb::KeyValueList &si, const KalkKilde (&tabell)[N])
{
    for (const KalkKilde &k : tabell)
        kalk.setValue(QString::fromLatin1(k.kalkNokkel), kalkVerdi(si, k));
}

// Calculation 6 names every buyer with birth number and share, and every
// property of the case.
void settKalk6Parter(tb::KeyValueList &kalk, const tb::KeyValueList &si)
{
    const QList<tb::Kjoper> kjopere = tb::Kjopere([&si](const QString &key) { return si.value(key); });
    // Needs at least one buyer in the list, as first() must not be called on an empty one. The
    // first buyer's name and birth number come from the kKalk6 table.
    kalk.setValue(QStringLiteral("Andel"), kjopere.first().andel);
    // With a single buyer the second is blank, and its three keys are still set. That clears a
    // second buyer left in the calculation file by an earlier export.
    const tb::Kjoper annen = kjopere.size() > 1 ? kjopere.at(1) : tb::Kjoper{};
    kalk.setValue(QStringLiteral("Navn2"), annen.navn);
    kalk.setValue(QStringLiteral("FNr2"), annen.fnr);
    kalk.setValue(QStringLiteral("Andel2"), annen.andel);

    // "Haugen nordre, gnr. 45, bnr. 2, ideell andel 1/1, Nord-Fron kommune",
    // one after the other.
    QStringList eiendommer;
    for (int i = 0; i < 50; ++i) {
        // Rows have the keys 300 to 349; i=7 gives "307". The first empty row ends the list, so
        // rows after a gap are not included.
        const QString rad = si.value(QStringLiteral("3%1").arg(i, 2, 10, QLatin1Char('0')));
        if (rad.isEmpty())
            break;
        const auto del = [&rad](int n) { return ItemPart(rad, n, u',').trimmed(); };
        QStringList deler;
        // Indexed by part number; part 0 is the property's name and gets no label. Empty parts are
        // skipped, so no label stands without a value. Part 10 is the municipality.
        const char *const ledd[] = {"", "gnr. ", "bnr. ", "fnr. ", "snr. ", "ideell andel "};
        for (int n = 0; n <= 5; ++n)
            if (!del(n).isEmpty())
                deler << QLatin1String(ledd[n]) + del(n);
        if (!del(10).isEmpty())
            deler << del(10) + QStringLiteral(" kommune");
        if (!deler.isEmpty())
            eiendommer << deler.join(QStringLiteral(", "));
    }
    kalk.setValue(QStringLiteral("Eiendommer"), eiendommer.join(QStringLiteral("; ")));
}

// Sets the keys in four passes, one kind at a time: values, cost prices, years of purchase and the
// non-depreciable marks.
void settKalk7Objekter(tb::KeyValueList &kalk, const tb::KeyValueList &si)
{
    for (const KalkObjekt &o : kKalk7Objekter) {
        const QString navn = QString::fromLatin1(o.navn);
        // Jord1 reads key 588, while AnnetP1c has no key of its own and reads SI.Verdi.AnnetP1c.
        const QString kilde = o.verdi ? QString::fromLatin1(o.verdi) : QStringLiteral("SI.Verdi.") + navn;
        kalk.setValue(QStringLiteral("edtVerdi") + navn, si.value(kilde));
    }
    for (const KalkObjekt &o : kKalk7Objekter) {
        const QString navn = QString::fromLatin1(o.navn);
        kalk.setValue(QStringLiteral("edtKostpris") + navn, si.value(QStringLiteral("SI.SaldoVerdi.") + navn));
    }
    // Goes by index to stop after the first 35 rows. The limit must not exceed the length of the
    // table.
    for (int i = 0; i < kKalk7ObjekterMedKjopsar; ++i) {
        const QString navn = QString::fromLatin1(kKalk7Objekter[i].navn);
        kalk.setValue(QStringLiteral("edtKjopsar") + navn, si.value(QStringLiteral("SI.Kjopsar.") + navn));
    }
    for (const KalkObjekt &o : kKalk7Objekter) {
        const QString navn = QString::fromLatin1(o.navn);
        kalk.setValue(QStringLiteral("cbIkkeAvskrivbar") + navn, si.value(QStringLiteral("SI.IkkeAvskrivbar.") + navn));
    }
}

} // namespace

// Copies central data of a case into a calculation file and keeps the keys it does not set. False
// means that the file name holds no number of 1 or more, and nothing has been written; a
// calculation file that cannot be read or saved throws.
bool EksportTilKalkyle(const QString &TunbytteSti, const QString &KalkyleSti, bool OverforeVerdier)
{
    // 1. The number: the two characters in front of the extension, the
    // second alone when the first is the "k" of "Kalk".
    QString nr = KalkyleSti.size() >= 6 ? KalkyleSti.mid(KalkyleSti.size() - 6, 2) : QString();
    // Counts on an extension of three letters: "Kalk12.txt" gives "12" at once, while "Kalk7.txt"
    // gives "k7" and becomes "7" here.
    if (nr.startsWith(QLatin1Char('k'), Qt::CaseInsensitive))
        nr = nr.mid(1);
    const int KalkyleNr = myStrToInt(nr, 0);
    if (KalkyleNr < 1)
        return false;

    // 2. and 3. The central data and the calculation file, empty when missing.
    tb::KeyValueList si;
    const QString sentral = tb::Paths::sentralFile(TunbytteSti);
    tb::SentralFil::les(sentral, si);
    tb::KeyValueList kalk;
    // An existing file that cannot be read stops the export, since saving an empty list over it
    // would lose the user's own entries.
    if (tb::fs::isFile(KalkyleSti) && !kalk.load(KalkyleSti))
        throw tb::EFileError(KalkyleSti);

    // 4. to 6.
    kalk.setValue(QStringLiteral("KalkyleNr"), QString::number(KalkyleNr));
    // The number and this name are written for every calculation, even without OverforeVerdier.
    // The tables are used for 6 and 7 only.
    kalk.setValue(QStringLiteral("Tunbytte"),
                  si.value(QStringLiteral("102")) + QLatin1Char(' ') + si.value(QStringLiteral("101")));
    if (OverforeVerdier && KalkyleNr == 6) {
        settKalkNokler(kalk, si, kKalk6);
        settKalk6Parter(kalk, si);
    } else if (OverforeVerdier && KalkyleNr == 7) {
        settKalkNokler(kalk, si, kKalk7Del1);
        settKalk7Objekter(kalk, si);
        settKalkNokler(kalk, si, kKalk7Del2);
    }

    // 7.
    const QString mappe = tb::fs::parentPath(KalkyleSti);
    // The folder may not exist yet, so it is made before saving. Either failure is reported as an
    // error on the calculation file.
    if (!QDir().mkpath(mappe) || !kalk.save(KalkyleSti))
        throw tb::EFileError(KalkyleSti);
    return true;
}
