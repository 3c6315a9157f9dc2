#include "FilOperasjoner.h"

#include "FilLaas.h"
#include "FileSystem.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint64 kBlock = 2048;

QString stripSlash(const QString &path)
{
    QString p = tb::fs::normalize(path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// Every entry of folder, dot-files included (hidden files count here), in name order.
QStringList allEntries(const QString &folder, QDir::Filters kind)
{
    QStringList names = QDir(folder).entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// The owner's write bit stands for the absence of Windows' read-only attribute.
bool isReadOnly(const QString &path)
{
    return !(QFile::permissions(path) & QFileDevice::WriteOwner);
}

// Whether a file in folder may be deleted now: not a document open in an
// editor, and not the lock file of such a document.
bool inUse(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (tb::FilLaas::erLaasNavn(name)) {
        const QString doc = name.mid(7, name.size() - 8);
        return QFileInfo(folder + QLatin1Char('/') + doc).isFile() && !tb::FilLaas::erForeldet(path);
    }
    return tb::fs::isOpenByEditor(path);
}

// Deletes one file; on failure clears its attributes and tries once more.
bool deleteOne(const QString &folder, const QString &name)
{
    if (inUse(folder, name))
        return false;
    const QString path = folder + QLatin1Char('/') + name;
    if (QFile::remove(path))
        return true;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return QFile::remove(path);
}

void emptyFolder(const QString &folder, const QString &mask, bool recursive)
{
    for (const QString &name : allEntries(folder, QDir::Files)) {
        if (tb::fs::matchesMask(name, mask))
            deleteOne(folder, name);
    }
    if (!recursive)
        return;
    for (const QString &name : allEntries(folder, QDir::Dirs)) {
        const QString sub = folder + QLatin1Char('/') + name;
        if (QFileInfo(sub).isSymLink()) {
            QFile::remove(sub);
            continue;
        }
        emptyFolder(sub, mask, true);
        QDir().rmdir(sub);
    }
}

// Copies every entry, hidden ones too; an editor's lock files stay behind.
// False when anything else, at any depth, was not copied.
bool copyTree(const QString &src, const QString &dest, const QString &skip)
{
    bool ok = true;
    for (const QString &name : allEntries(src, QDir::Dirs | QDir::Files)) {
        const QString from = src + QLatin1Char('/') + name;
        const QString to = tb::fs::join(dest, name);
        if (QFileInfo(from).isDir()) {
            // A destination inside the source is not copied into itself.
            if (QFileInfo(from).absoluteFilePath() == skip)
                continue;
            if (!tb::fs::mkpath(to) || !copyTree(from, to, skip))
                ok = false;
        } else if (tb::FilLaas::erLaasNavn(name)) {
            continue;
        } else if (!FileCopy(from, to)) {
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool FileCopy(const QString &Source, const QString &Dest)
{
    const QString src = tb::fs::resolve(Source);
    const QString dst = tb::fs::resolve(Dest);
    if (src.compare(dst, Qt::CaseInsensitive) == 0)
        return false;
    const QFileInfo srcInfo(src);
    if (srcInfo.exists() && QFileInfo(dst).exists() &&
        srcInfo.canonicalFilePath() == QFileInfo(dst).canonicalFilePath())
        return false;

    tb::fs::mkpath(tb::fs::parentPath(dst));

    QFile in(src);
    if (!srcInfo.isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    if (QFileInfo(dst).exists() && (QFileInfo(dst).isDir() || isReadOnly(dst) || tb::fs::isOpenByEditor(dst)))
        return false;

    // Written under a hidden temporary name and renamed whole: a copy cut
    // short leaves the old file, and a killed one a temporary file that the
    // next opening of the case removes.
    tb::SaveFile out(dst);
    if (!out.open())
        return false;
    char buf[kBlock];
    for (;;) {
        const qint64 n = in.read(buf, kBlock);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!out.write(buf, n))
            return false;
    }
    in.close();
    if (!out.commit())
        return false;

    QFile::setPermissions(dst, QFile::permissions(src) | QFileDevice::WriteOwner);
    QFile copy(dst);
    if (copy.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        copy.setFileTime(srcInfo.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool KopierKatalog(const QString &Src, const QString &Dest)
{
    const QString src = tb::fs::resolve(stripSlash(Src));
    const QString dest = stripSlash(Dest);
    const QString skip = QFileInfo(tb::fs::resolve(dest)).absoluteFilePath();
    return copyTree(src, dest, skip);
}

bool SlettKatalog(const QString &Katalog, const QString &Maske, bool Rekursivt)
{
    const QString dir = tb::fs::resolve(stripSlash(Katalog));
    const QFileInfo info(dir);
    if (!info.isDir())
        return false;
    emptyFolder(dir, Maske, Rekursivt);
    return QDir().rmdir(dir) && !QFileInfo::exists(dir);
}

bool SlettFil(const QString &Fil)
{
    const QString path = tb::fs::resolve(Fil);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return false;
    if (!inUse(tb::fs::parentPath(path), tb::fs::fileName(path)))
        QFile::remove(path);
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

bool SlettFilMaske(const QString &Katalog, const QString &FilMaske)
{
    const QString dir = tb::fs::resolve(stripSlash(Katalog));
    if (!QFileInfo(dir).isDir())
        return true;
    bool ok = true;
    for (const QString &name : allEntries(dir, QDir::Files)) {
        if (!tb::fs::matchesMask(name, FilMaske))
            continue;
        const QString path = dir + QLatin1Char('/') + name;
        if (inUse(dir, name) || !QFile::remove(path))
            ok = false;
    }
    return ok;
}

QString ExtractFileNameOnly(const QString &Filnavn)
{
    const QString name = tb::fs::fileName(Filnavn);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
