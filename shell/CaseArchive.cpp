/*
 * Packs a folder into one zip file with libzip and unpacks such a file into a new folder. Both
 * reading routes open the archive through aapne and let undersok go through its directory, which
 * gives a list of entries with cleaned names and declared sizes. Pakkut then makes the target
 * folder and hands the file entries to skrivFil, which holds the data to those declared sizes.
 * Pakk lists the folder first, registers folders and files, and does the real reading and writing
 * in zip_close. Failures found here are thrown as ECaseArchive, and the smart pointers release the
 * libzip handles on the way out.
 */
#include "CaseArchive.h"

#include "FilLaas.h"
#include "FileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QStringDecoder>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tb {

namespace {

// DOS code page 865 (Nordic), bytes 0x80..0xFF.
constexpr char16_t kCp865[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00A4, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The score DekodNavn uses to choose between two code pages: a wrong guess tends to turn letters
// into box lines or signs, which do not count.
int bokstaver(const QString &s)
{
    return int(std::count_if(s.begin(), s.end(), [](QChar c) { return c.isLetter(); }));
}

const QString kUlesbar = QStringLiteral("Filen %1 kan ikke leses som et pakket tunbytte.");

// For an archive that can be read but breaks a rule; kUlesbar is for one that cannot be read. Both
// values go into one arg call, so a "%1" inside a file name is not taken for a placeholder.
[[noreturn]] void avvis(const QString &arkiv, const QString &grunn)
{
    throw ECaseArchive(QStringLiteral("Filen %1 blir ikke importert: %2").arg(arkiv, grunn));
}

// zip_discard closes without writing. An exception in Pakk therefore drops the pending entries and
// leaves an existing file at zipPath as it was.
struct ZipCloser {
    void operator()(zip_t *z) const
    {
        if (z)
            zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t *f) const
    {
        if (f)
            zip_fclose(f);
    }
};

// An export killed part-way leaves the archive's temporary file beside it:
// its name and a dot with six letters or digits. Those of zipPath that
// nothing has written to for ten minutes go before it is written again.
void fjernAvbrutteEksporter(const QString &zipPath)
{
    const QFileInfo fi(zipPath);
    const QString start = fi.fileName() + QLatin1Char('.');
    const QDateTime grense = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QDir dir = fi.absoluteDir();
    for (const QString &navn : dir.entryList({start + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        const QStringView hale = QStringView(navn).mid(start.size());
        // The pattern lets through six characters of whatever kind, so they are checked here:
        // "sak.zip.a1B2c3" matches, "sak.zip.old-01" does not because of the dash.
        const bool temp = std::all_of(hale.begin(), hale.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        });
        if (temp && QFileInfo(dir.filePath(navn)).lastModified().toUTC() < grense)
            QFile::remove(dir.filePath(navn));
    }
}

ZipPtr aapne(const QString &zipPath)
{
    int err = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's own records with each other at opening and
    // fail if they disagree. The error code is not passed on; the user gets one message for every
    // cause.
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        throw ECaseArchive(kUlesbar.arg(zipPath));
    return ZipPtr(z);
}

// The index is kept because navn has been decoded and rebuilt, and need no longer match the name
// stored in the archive.
struct Oppforing {
    zip_uint64_t index;
    QString navn; // relative, "/"-separated, no trailing "/"
    bool mappe;
    qint64 storrelse;
    time_t mtime;
};

// One pass over the directory that throws at the first broken rule. No content is unpacked here:
// the sizes are those the archive declares, and skrivFil later checks the real data against them.
std::vector<Oppforing> undersok(zip_t *z, const QString &zipPath, const CaseArchiveLimits &limits)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0)
        throw ECaseArchive(kUlesbar.arg(zipPath));
    if (n > limits.maxEntries)
        avvis(zipPath, QStringLiteral("den har for mange filer (%1).").arg(n));
    std::vector<Oppforing> ut;
    ut.reserve(size_t(n));
    qint64 total = 0;
    qint64 pakket = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto idx = zip_uint64_t(i);
        const char *raw = zip_get_name(z, idx, ZIP_FL_ENC_RAW);
        zip_stat_t st;
        if (!raw || zip_stat_index(z, idx, 0, &st) != 0)
            throw ECaseArchive(kUlesbar.arg(zipPath));
        // The raw bytes are passed without a flag, so the name counts as UTF-8 only if its bytes
        // are valid as such. Backslashes are turned next, before the path checks, so that "\x" and
        // "C:\x" are caught like "/x" and "C:/x".
        QString navn = CaseArchive::DekodNavn(QByteArray(raw), false);
        navn.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString vist = navn;
        if (navn.isEmpty() || navn.startsWith(QLatin1Char('/')) ||
            (navn.size() >= 2 && navn.at(1) == QLatin1Char(':') && navn.at(0).isLetter()))
            avvis(zipPath, QStringLiteral("\"%1\" har en fullstendig sti.").arg(vist));
        for (QChar c : navn)
            if (c.unicode() < 0x20 || c == QLatin1Char(':'))
                avvis(zipPath, QStringLiteral("\"%1\" har et ugyldig tegn i navnet.").arg(vist));
        const bool mappe = navn.endsWith(QLatin1Char('/'));
        QStringList deler;
        // Empty and "." parts are dropped, so "a//./b" becomes "a/b". A ".." refuses the archive
        // even where the path would end up inside the folder again.
        for (const QString &d : navn.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (d == QLatin1String(".."))
                avvis(zipPath, QStringLiteral("\"%1\" peker ut av tunbyttets mappe.").arg(vist));
            if (d != QLatin1String("."))
                deler << d;
        }
        // Nothing is left of "./", which only means the case folder itself and is skipped. A file
        // entry named "." has no usable name and is refused.
        if (deler.isEmpty()) {
            if (mappe)
                continue;
            avvis(zipPath, QStringLiteral("\"%1\" har et ugyldig navn.").arg(vist));
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        if (zip_file_get_external_attributes(z, idx, 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX) {
            // For entries made on Unix the upper 16 bits hold the file mode. Its type bits must
            // say regular file (0100000), folder (0040000) or nothing; a symbolic link has 0120000
            // and is refused.
            const zip_uint32_t type = (attr >> 16) & 0170000;
            if (type != 0 && type != 0100000 && type != 0040000)
                avvis(zipPath, QStringLiteral("\"%1\" er en lenke eller en spesialfil.").arg(vist));
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            avvis(zipPath, QStringLiteral("\"%1\" er kryptert.").arg(vist));
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            throw ECaseArchive(kUlesbar.arg(zipPath));
        // Compared while still unsigned, before the cast below, so a huge declared size cannot
        // turn negative and slip past the later sums.
        if (st.size > zip_uint64_t(limits.maxTotalBytes))
            avvis(zipPath, QStringLiteral("\"%1\" er for stor.").arg(vist));
        const auto storrelse = qint64(st.size);
        // With the default limits, 20 MiB packed to 100 KiB gives 20971520 / 102400 = 204, over
        // 200, and is refused; 10 MiB is under the floor and is not tested. The max avoids
        // dividing by a packed size of 0.
        if (storrelse > limits.ratioFloor && storrelse / std::max<qint64>(1, qint64(st.comp_size)) > limits.maxRatio)
            avvis(zipPath, QStringLiteral("\"%1\" pakkes ut til en unormalt stor fil.").arg(vist));
        total += storrelse;
        pakket += qint64(st.comp_size);
        if (total > limits.maxTotalBytes)
            avvis(zipPath, QStringLiteral("innholdet er for stort (over %1 MB utpakket).")
                               .arg(limits.maxTotalBytes >> 20));
        ut.push_back(
            {idx, deler.join(QLatin1Char('/')), mappe, storrelse, (st.valid & ZIP_STAT_MTIME) ? st.mtime : time_t(0)});
    }
    // Many entries, each small enough on its own, may still expand together.
    if (total > limits.ratioFloor && total / std::max<qint64>(1, pakket) > limits.maxRatio)
        avvis(zipPath, QStringLiteral("innholdet pakkes ut til unormalt mye (%1 MB av %2 MB pakket).")
                           .arg(total >> 20)
                           .arg(qMax<qint64>(1, pakket >> 20)));
    return ut;
}

// buf is lent by the caller and reused from file to file. A failure can leave a partial file
// behind, which Pakkut removes along with the whole target.
void skrivFil(zip_t *z, const Oppforing &o, const QString &sti, const QString &zipPath, std::vector<char> &buf)
{
    QFile ut(sti);
    if (QFileInfo(sti).isSymLink() || !ut.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 skrive filen %1.").arg(sti));
    std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z, o.index, 0));
    if (!f)
        throw ECaseArchive(kUlesbar.arg(zipPath));
    qint64 skrevet = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buf.data(), buf.size());
        if (n < 0)
            throw ECaseArchive(QStringLiteral("Filen %1 er skadet (%2).").arg(zipPath, o.navn));
        if (n == 0)
            break;
        skrevet += n;
        // Tested before the write, so no more than the declared size reaches the disk, and the
        // total that undersok approved still holds. Too little data is caught after the loop.
        if (skrevet > o.storrelse)
            avvis(zipPath, QStringLiteral("\"%1\" er st\u00f8rre enn arkivet oppgir.").arg(o.navn));
        if (ut.write(buf.data(), n) != n)
            throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 skrive filen %1.").arg(sti));
    }
    if (skrevet != o.storrelse)
        throw ECaseArchive(QStringLiteral("Filen %1 er skadet (%2).").arg(zipPath, o.navn));
    // QFile buffers its writes, so a full disk may show only here.
    if (!ut.flush())
        throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 skrive filen %1.").arg(sti));
    ut.close();
    if (o.mtime > 0)
        QFile(sti).setFileTime(QDateTime::fromSecsSinceEpoch(o.mtime), QFileDevice::FileModificationTime);
}

} // namespace

QString CaseArchive::DekodNavn(const QByteArray &raw, bool utf8Flag)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts only when its result becomes a QString, so this must stay a QString and
    // come before hasError. Stateless makes a sequence cut off at the end count as an error.
    const QString somUtf8 = utf8(raw);
    if (utf8Flag || !utf8.hasError())
        return somUtf8;
    QString dos;
    dos.reserve(raw.size());
    for (char c : raw) {
        // char may be signed; without the cast a byte over 0x7F would give a negative index into
        // the table.
        const auto b = uchar(c);
        dos.append(b < 0x80 ? QChar(b) : QChar(kCp865[b - 0x80]));
    }
    QStringDecoder cp1252("windows-1252");
    const QString win = cp1252(raw);
    // "S", byte 0x9B, "knad" has six letters as DOS (0x9B is ø) and five as Windows, so DOS wins.
    // Byte 0xE5 is a letter in both (σ and å), and a tie goes to Windows.
    return bokstaver(dos) > bokstaver(win) ? dos : win;
}

// Writes nothing to disk. Pakkut runs the same checks itself, so calling this first only serves to
// refuse early. The slash that undersok strips from folder names is put back.
QStringList CaseArchive::Undersok(const QString &zipPath, const CaseArchiveLimits &limits)
{
    ZipPtr z = aapne(zipPath);
    QStringList ut;
    for (const Oppforing &o : undersok(z.get(), zipPath, limits))
        ut << (o.mappe ? o.navn + QLatin1Char('/') : o.navn);
    return ut;
}

void CaseArchive::Pakkut(const QString &zipPath, const QString &target, const CaseArchiveLimits &limits)
{
    ZipPtr z = aapne(zipPath);
    const std::vector<Oppforing> oppf = undersok(z.get(), zipPath, limits);
    qint64 total = 0;
    for (const Oppforing &o : oppf)
        total += o.storrelse;

    const QString parent = fs::parentPath(target);
    const QStorageInfo disk(parent);
    // Asked of the parent, since target does not exist yet. 16 MiB is kept as a margin, and the
    // test is skipped when the free space is unknown.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && total + (qint64(16) << 20) > disk.bytesAvailable())
        avvis(zipPath, QStringLiteral("det er ikke plass til innholdet p\u00e5 disken."));

    // Stands outside the try: if the folder cannot be made, removeTree below is not reached and
    // whatever already lies at target is left alone.
    if (!fs::mkdirExclusive(target))
        throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 opprette mappen %1.").arg(target));
    // Needs the folder to exist, as the canonical path is otherwise empty. The final slash keeps a
    // neighbour such as "sak2" from passing as a folder below "sak".
    const QString rot = QFileInfo(target).canonicalFilePath() + QLatin1Char('/');
    std::vector<char> buf(256 * 1024);
    // Folders already made and checked, by their name in lower case: one
    // look-up per folder, not one per entry.
    QHash<QString, QString> mapper;
    QHash<QString, QString> filer;
    try {
        for (const Oppforing &o : oppf) {
            // A folder entry names itself; for a file the last part is cut off: "a/b/c.txt" gives
            // "a/b", and "c.txt" gives an empty name, which means target.
            const QString relMappe = o.mappe ? o.navn : o.navn.section(QLatin1Char('/'), 0, -2);
            QString mappe = mapper.value(relMappe.toLower());
            if (mappe.isEmpty()) {
                mappe = relMappe.isEmpty() ? target : fs::resolve(target + QLatin1Char('/') + relMappe);
                if (!fs::mkpath(mappe))
                    throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 opprette mappen %1.").arg(mappe));
                // Only folders this routine made lie below target: check anyway.
                if (!(QFileInfo(mappe).canonicalFilePath() + QLatin1Char('/')).startsWith(rot))
                    avvis(zipPath, QStringLiteral("\"%1\" peker ut av tunbyttets mappe.").arg(o.navn));
                // Stored only after the check above, so a hit needs no new one. "Brev/a" and
                // "brev/b" share a key and both land in the folder spelled as it was first met.
                mapper.insert(relMappe.toLower(), mappe);
            }
            // A lock says a file was open where the case was packed; here
            // nothing holds it (the export leaves them out as well).
            if (!o.mappe && FilLaas::erLaasNavn(o.navn.section(QLatin1Char('/'), -1)))
                continue;
            if (!o.mappe) {
                // The folder is new and only this routine writes into it: a
                // name met before in other letters is the same file.
                const QString nokkel = o.navn.toLower();
                // "Brev.odt" followed by "brev.odt" gets the first path again, and the later entry
                // overwrites the earlier one.
                QString sti = filer.value(nokkel);
                if (sti.isEmpty()) {
                    sti = mappe + QLatin1Char('/') + o.navn.section(QLatin1Char('/'), -1);
                    filer.insert(nokkel, sti);
                }
                skrivFil(z.get(), o, sti, zipPath, buf);
            }
        }
    } catch (...) {
        // Runs for every kind of exception, then passes it on unchanged, so the caller never finds
        // a half-filled target.
        fs::removeTree(target);
        throw;
    }
}

void CaseArchive::Pakk(const QString &folder, const QString &zipPath)
{
#ifdef __GLIBC__
    // Every entry gets its own deflate state of about 270 KB. With glibc's
    // defaults each one is mapped, zeroed and unmapped again, which made a
    // case of many small files several times slower than the zip program.
    // Keeping such blocks on the heap makes them reusable.
    static const bool tuned = [] {
        // Blocks under 4 MiB now come from the heap, and up to 64 MiB of free memory at its top is
        // kept. This applies to the whole process, and the static makes it happen once.
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)tuned;
#endif
    const QString base = fs::resolve(folder);
    if (!fs::isDir(base))
        throw ECaseArchive(QStringLiteral("Mappe [%1] finnes ikke").arg(base));
    QStringList mapper, filer;
    // Without QDir::Hidden the iterator passes over dot-files and does not enter dot-folders; this
    // is what keeps lock files out of the archive.
    QDirIterator it(base, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir bd(base);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // Otherwise the content of the linked file, perhaps from outside the folder, would be
        // packed.
        if (fi.isSymLink())
            continue;
        const QString rel = bd.relativeFilePath(fi.filePath());
        (fi.isDir() ? mapper : filer) << rel;
    }
    // Makes the order of entries follow the names, not the order in which the file system happens
    // to list them.
    mapper.sort(Qt::CaseInsensitive);
    filer.sort(Qt::CaseInsensitive);

    fjernAvbrutteEksporter(zipPath);
    int err = 0;
    ZipPtr z(zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err));
    if (!z)
        throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 skrive filen %1.").arg(zipPath));
    // Folders get entries of their own so that empty ones are there again after unpacking.
    for (const QString &m : mapper)
        if (zip_dir_add(z.get(), (m + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 pakke %1.").arg(m));
    for (const QString &f : filer) {
        // Only describes the source, from offset 0 to the end of the file. The content is read in
        // zip_close, so the files must stay in place until then.
        zip_source_t *src = zip_source_file(z.get(), QFile::encodeName(bd.filePath(f)).constData(), 0, -1);
        if (!src)
            throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 lese filen %1.").arg(bd.filePath(f)));
        const zip_int64_t idx = zip_file_add(z.get(), f.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it still
            // belongs to this code.
            zip_source_free(src);
            throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 pakke %1.").arg(f));
        }
        zip_set_file_compression(z.get(), zip_uint64_t(idx), ZIP_CM_DEFLATE, 6);
    }
    // libzip writes a temporary file and renames it over zipPath at close.
    if (zip_close(z.get()) < 0) {
        // A failed close leaves the handle open, so the reason is fetched before the throw lets
        // ZipPtr discard it.
        const QString grunn = QString::fromUtf8(zip_strerror(z.get()));
        throw ECaseArchive(QStringLiteral("Klarte ikke \u00e5 skrive filen %1 (%2).").arg(zipPath, grunn));
    }
    // A successful zip_close has already freed the handle; without release, ZipCloser would free
    // it a second time.
    z.release();
}

} // namespace tb
