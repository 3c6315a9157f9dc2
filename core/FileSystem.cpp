/*
 * Turns path text with either slash and any letter case into the spelling found on disk, and
 * builds listing, creating, deleting and in-use checks on that. normalize works on the text alone;
 * resolve then asks the disk, and functions such as list, mkpath and removeTree work on its
 * result. Lookups are not cached, so a resolved path describes the disk as it was at that moment.
 * The in-use checks join two sources: lock files beside the documents, judged through FilLaas, and
 * a probe function that can be installed at run time, which is the one changeable state held here.
 */
#include "FileSystem.h"

#include "FilLaas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

#include <algorithm>
#include <atomic>

namespace tb::fs {

namespace {

// Null until setOpenDocumentProbe is called. Readers load it once into a local and test that copy,
// so the pointer they call is the one they tested even if another thread replaces it in between.
std::atomic<OpenDocumentProbe> g_probe{nullptr};

// The tie-break makes the order total: "A.txt" and "a.txt" compare equal without case, then
// "A.txt" comes first by code value. Without it, the pick among such names would depend on the
// order in which the folder lists them.
bool lessName(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The names in dir that equal name without regard to letter case; *read
// tells whether the folder could be read.
QStringList matchingNames(const QString &dir, const QString &name, bool *read = nullptr)
{
    QStringList out;
    // Set before the folder is opened, so the early return below already reports an unreadable
    // folder.
    if (read)
        *read = false;
#ifdef Q_OS_UNIX
    // The folder's raw entries: no file information, no sorting.
    DIR *d = ::opendir(QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir).constData());
    if (!d)
        return out;
    if (read)
        *read = true;
    while (const dirent *e = ::readdir(d)) {
        const QString n = QFile::decodeName(e->d_name);
        if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0)
            out << n;
    }
    ::closedir(d);
#else
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (read)
        *read = d.exists();
    for (const QString &e : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            out << e;
#endif
    return out;
}

// The entry of dir whose name equals name, exact spelling first.
QString findEntry(const QString &dir, const QString &name)
{
    // An empty dir means the current folder. Putting a slash in front of name then would look in
    // the root instead.
    const QString exact = dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
    // Saves reading the folder when the spelling is right. On a file system that ignores case this
    // succeeds for other spellings too, and name comes back as the caller wrote it.
    if (QFileInfo::exists(exact))
        return name;
    QStringList found = matchingNames(dir, name);
    if (found.isEmpty())
        return QString();
    std::sort(found.begin(), found.end(), lessName);
    return found.first();
}

} // namespace

QString normalize(const QString &path)
{
    // Most paths need nothing done.
    if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1String("//")))
        return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Tested after the backslashes are turned, so a leading "\\" counts as well. The loop below
    // folds that pair too, which is why it has to be remembered here.
    const bool unc = p.startsWith(QLatin1String("//"));
    // One pass only halves a run of slashes: "a////b" becomes "a//b" and needs a second pass to
    // become "a/b".
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    if (unc)
        p.prepend(QLatin1Char('/'));
    return p;
}

// Compares with the names the folder really lists, unlike findEntry, which first asks whether the
// path exists. The result is therefore the stored spelling even on a file system that ignores
// case.
QString entryName(const QString &folder, const QString &name, bool *folderRead)
{
    QStringList found = matchingNames(folder, name, folderRead);
    if (found.contains(name))
        return name;
    std::sort(found.begin(), found.end(), lessName);
    return found.value(0);
}

bool hasDotSegment(const QString &path)
{
    qsizetype start = 0;
    // The bound includes path.size() so that an empty segment after a closing "/" is still
    // visited; start then becomes size + 1 and ends the loop. For "a/.." the segments are 0 to 1
    // and 2 to 4, and the second gives true.
    while (start <= path.size()) {
        qsizetype end = path.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = path.size();
        const QStringView part = QStringView(path).mid(start, end - start);
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return true;
        start = end + 1;
    }
    return false;
}

QString resolve(const QString &path)
{
    const QString p = normalize(path);
    if (p.isEmpty())
        return p;
    // "." and ".." are taken by their spelling, as Windows does: "a/../b" is
    // "b" whether or not "a" exists, and a folder link followed by ".." leads
    // back to the folder that holds the link.
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const bool unc = p.startsWith(QLatin1String("//"));
    QStringList parts;
    for (const QString &part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // A relative path keeps the ".." it cannot fold, an absolute one drops it at the root:
            // "a/../../b" becomes "../b", while "/../b" becomes "/b". A kept ".." must not be
            // removed by the next one, or "../.." would shrink to nothing.
            if (!parts.isEmpty() && parts.last() != QLatin1String(".."))
                parts.removeLast();
            else if (!absolute)
                parts.append(part);
            continue;
        }
        parts.append(part);
    }
    const QString root = unc ? QStringLiteral("//") : absolute ? QStringLiteral("/") : QString();
    QString current = root;
    const QString joined = parts.join(QLatin1Char('/'));
    const qsizetype slash = joined.lastIndexOf(QLatin1Char('/'));
    // Three routes from cheap to costly: the whole path exists as spelled, only its last name
    // needs a lookup, or each segment is looked up from the root on.
    if (QFileInfo::exists(root + joined))
        current += joined;
    else if (slash > 0 && !parts.contains(QLatin1String("..")) && QFileInfo::exists(root + joined.left(slash))) {
        // The folder is spelled right (the usual case): look up the last name only.
        current += joined.left(slash);
        const QString found = findEntry(current, parts.last());
        current += QLatin1Char('/') + (found.isEmpty() ? parts.last() : found);
    } else {
        // Once one segment is not found, nothing below it can exist, so the rest are taken as
        // written without reading more folders. With "Data" on disk, "data/new/x" becomes
        // "Data/new/x".
        bool missing = false;
        for (const QString &part : parts) {
            QString name = part;
            if (!missing && part != QLatin1String("..")) {
                const QString found = findEntry(current, part);
                if (found.isEmpty())
                    missing = true;
                else
                    name = found;
            }
            if (!current.isEmpty() && !current.endsWith(QLatin1Char('/')))
                current += QLatin1Char('/');
            current += name;
        }
    }
    // A relative path such as "a/.." folds to nothing; "." keeps it pointing at the current
    // folder.
    if (current.isEmpty())
        current = QStringLiteral(".");
    // Splitting dropped a closing slash. It is put back because fileName and parentPath give other
    // results with it than without.
    if (p.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}

QString join(const QString &base, const QString &part)
{
    // With no base, part is resolved alone; a "/" in front would make a relative part absolute.
    if (base.isEmpty())
        return resolve(part);
    if (part.isEmpty())
        return resolve(base);
    return resolve(base + QLatin1Char('/') + part);
}

QString join(const QString &base, const QString &part1, const QString &part2)
{
    return join(join(base, part1), part2);
}

bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(resolve(path)).isFile();
}

bool isDir(const QString &path)
{
    return !path.isEmpty() && QFileInfo(resolve(path)).isDir();
}

bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(resolve(path));
}

// Keeps the last "*" seen and, on a mismatch, lets it take one more character. For "abcb" and
// "a*b", the "*" first takes nothing and "b" matches; "c" then finds the mask used up, so the "*"
// grows to "b", then "bc", and the last "b" ends both texts.
bool matchesMask(const QString &name, const QString &mask)
{
    if (mask.isEmpty() || mask == QLatin1String("*") || mask == QLatin1String("*.*"))
        return true;
    // Iterative wildcard match, letter case ignored.
    const QString n = name.toLower();
    const QString m = mask.toLower();
    qsizetype ni = 0, mi = 0, star = -1, mark = 0;
    while (ni < n.size()) {
        if (mi < m.size() && (m[mi] == QLatin1Char('?') || m[mi] == n[ni])) {
            ++ni;
            ++mi;
        } else if (mi < m.size() && m[mi] == QLatin1Char('*')) {
            // star remembers where the "*" stands and mark the first character it has not taken.
            // An earlier "*" need not be tried again once a later one is reached.
            star = mi++;
            mark = ni;
        } else if (star >= 0) {
            mi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty text, so "ab" fits "ab**".
    while (mi < m.size() && m[mi] == QLatin1Char('*'))
        ++mi;
    if (mi == m.size())
        return true;
    // "name.*" also matches "name" without a dot, as on Windows.
    return m.mid(mi) == QLatin1String(".*");
}

QStringList list(const QString &folder, const QString &mask, Entries which)
{
    QDir d(resolve(folder));
    if (!d.exists())
        return {};
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // Entries is a scoped enum without bit operators, hence the casts. All is 3, so both tests
    // hold: 3 & 1 is 1 and 3 & 2 is 2.
    if (static_cast<int>(which) & static_cast<int>(Entries::Files))
        filters |= QDir::Files;
    if (static_cast<int>(which) & static_cast<int>(Entries::Dirs))
        filters |= QDir::Dirs;
    QStringList out;
    const QStringList names = d.entryList(filters, QDir::NoSort);
    for (const QString &n : names) {
        // The Hidden filter lets dot names through, so they are dropped by name here. Entries
        // hidden by a Windows attribute stay in the list.
        if (n.startsWith(QLatin1Char('.')))
            continue;
        if (matchesMask(n, mask))
            out.append(n);
    }
    std::sort(out.begin(), out.end(), lessName);
    return out;
}

QStringList entryNames(const QString &folder)
{
    const QString dir = resolve(folder);
    QStringList out;
#ifdef Q_OS_UNIX
    DIR *d = ::opendir(QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir).constData());
    if (!d)
        return out;
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        // Matches exactly "." and ".."; names such as ".a" or "..." are kept.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        out << QFile::decodeName(n);
    }
    ::closedir(d);
#else
    out = QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
#endif
    return out;
}

bool nameLess(const QString &a, const QString &b)
{
    return lessName(a, b);
}

bool mkpath(const QString &path)
{
    const QString real = resolve(path);
    if (QFileInfo(real).isDir())
        return true;
    return QDir().mkpath(real);
}

// Resolving first makes an existing "case" block a new "Case", which a case-sensitive file system
// would accept as a second folder. Missing parents are not created, so the call then fails.
bool mkdirExclusive(const QString &path)
{
    const QString real = resolve(path);
    if (QFileInfo::exists(real))
        return false;
    // QDir::mkdir fails when the folder appeared meanwhile (mkdir(2) is atomic).
    return QDir().mkdir(real);
}

bool removeFile(const QString &path)
{
    const QString real = resolve(path);
    // isFile follows links and is false for a link whose target is gone; the second test lets such
    // a link be deleted too.
    if (!QFileInfo(real).isFile() && !QFileInfo(real).isSymLink())
        return false;
    return QFile::remove(real);
}

bool removeTree(const QString &path)
{
    const QString real = resolve(path);
    QFileInfo fi(real);
    if (!fi.exists())
        return true;
    // A link to a folder is removed as a link, so the folder it leads to keeps its contents.
    if (!fi.isDir() || fi.isSymLink())
        return QFile::remove(real);
    // The outcome is read from the disk afterwards rather than from this call's result.
    QDir(real).removeRecursively();
    return !QFileInfo::exists(real);
}

// A path that ends in a slash has an empty last segment: "a/b/" gives "" here and "a/b" from
// parentPath.
QString fileName(const QString &path)
{
    const QString p = normalize(path);
    const qsizetype i = p.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? p : p.mid(i + 1);
}

// Empty for a bare name, which the callers here read as the current folder; "/a" gives "/" so that
// the root is not lost.
QString parentPath(const QString &path)
{
    const QString p = normalize(path);
    const qsizetype i = p.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return QString();
    if (i == 0)
        return QStringLiteral("/");
    return p.left(i);
}

// The steps build on each other: replace, trim, fall back, then check for device names on the
// trimmed text. " a:b. " becomes "a-b", "..." gives fallback, and "con.txt" becomes "_con.txt".
QString oneFileName(const QString &text, const QString &fallback)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        const bool bad = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
        r += bad ? QChar(u'-') : c;
    }
    qsizetype from = 0, to = r.size();
    while (from < to && (r.at(from) == u' ' || r.at(from) == u'.'))
        ++from;
    while (to > from && (r.at(to - 1) == u' ' || r.at(to - 1) == u'.'))
        --to;
    r = r.mid(from, to - from);
    if (r.isEmpty())
        return fallback;
    static const QStringList device{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                    QStringLiteral("NUL")};
    // Only the part before the first point counts, in upper case, so "nul.tar.gz" is caught as
    // well. The length test limits the numbered devices to one digit: "COM1" gets the prefix,
    // "COM10" does not.
    const QString stem = r.section(u'.', 0, 0).toUpper();
    if (device.contains(stem) ||
        (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
         stem.at(3).isDigit()))
        r.prepend(u'_');
    return r;
}

void setOpenDocumentProbe(OpenDocumentProbe probe)
{
    g_probe.store(probe);
}

bool isOpenByEditor(const QString &path)
{
    const QString real = resolve(path);
    const QString dir = parentPath(real);
    // For "docs/a.odt" this gives "docs/.~lock.a.odt#". It is resolved in turn, since the lock's
    // letter case may differ from the document's.
    const QString lock = (dir.isEmpty() ? QString() : dir + QLatin1Char('/')) + QLatin1String(".~lock.") +
                         fileName(real) + QLatin1Char('#');
    const QString lockReal = resolve(lock);
    // A lock its crashed program left behind does not hold the file.
    if (QFileInfo(lockReal).isFile() && !FilLaas::erForeldet(lockReal))
        return true;
    if (auto probe = g_probe.load())
        return probe(real);
    return false;
}

bool folderHasOpenDocuments(const QString &folder)
{
    const QString real = resolve(folder);
    QDir d(real);
    if (!d.exists())
        return false;
    // Hidden is needed because lock names begin with a point. One pass looks for locks by name, so
    // a live lock counts without a check for its document.
    const QStringList names = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : names) {
        if (FilLaas::erLaasNavn(n) && !FilLaas::erForeldet(real + QLatin1Char('/') + n))
            return true;
        if (auto probe = g_probe.load()) {
            if (probe(real + QLatin1Char('/') + n))
                return true;
        }
    }
    return false;
}

bool treeHasOpenDocuments(const QString &folder)
{
    const QString real = resolve(folder);
    if (folderHasOpenDocuments(real))
        return true;
    for (const QString &sub : list(real, QStringLiteral("*"), Entries::Dirs)) {
        const QString path = real + QLatin1Char('/') + sub;
        // Skipping links keeps the search inside the tree and stops a link to a parent folder from
        // recursing without end.
        if (!QFileInfo(path).isSymLink() && treeHasOpenDocuments(path))
            return true;
    }
    return false;
}

} // namespace tb::fs
