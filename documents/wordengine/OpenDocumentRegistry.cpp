/*
 * Counts how many holders in this process have each document open, in one map guarded by one
 * mutex. Every acquire that should end needs its own release, and isOpenInEngine asks only whether
 * an entry exists. isDocumentOpen joins that answer with a check for a lock file on disk, while
 * installCoreProbe hands the in-process answer alone to the file system layer.
 */
#include "OpenDocumentRegistry.h"

#include "FileSystem.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace tb::word {

namespace {
QMutex g_mutex;
QHash<QString, int> &openPaths()
{
    static QHash<QString, int> paths;
    return paths;
}
QString keyOf(const QString &path)
{
    const QFileInfo fi(tb::fs::resolve(path));
    const QString canonical = fi.canonicalFilePath();
    // The canonical path is empty when the file does not exist, so the absolute path stands in.
    // Case folding makes "A.docx" and "a.docx" one key.
    return (canonical.isEmpty() ? fi.absoluteFilePath() : canonical).toCaseFolded();
}
bool probe(const QString &path)
{
    return OpenDocumentRegistry::isOpenInEngine(path);
}
} // namespace

bool OpenDocumentRegistry::acquire(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    int &count = openPaths()[keyOf(path)];
    // True only for the first holder; a second acquire raises the count to 2 and returns false.
    return ++count == 1;
}

void OpenDocumentRegistry::release(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    auto it = openPaths().find(keyOf(path));
    // An unknown path is ignored. The entry must go at zero because isOpenInEngine tests presence,
    // not the count.
    if (it != openPaths().end() && --it.value() <= 0)
        openPaths().erase(it);
}

bool OpenDocumentRegistry::isOpenInEngine(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    return openPaths().contains(keyOf(path));
}

QString OpenDocumentRegistry::lockFilePath(const QString &path)
{
    const QFileInfo fi(tb::fs::resolve(path));
    return fi.absolutePath() + QStringLiteral("/.~lock.") + fi.fileName() + QLatin1Char('#');
}

bool OpenDocumentRegistry::isLockedByEditor(const QString &path)
{
    return QFileInfo(lockFilePath(path)).isFile();
}

void OpenDocumentRegistry::installCoreProbe()
{
    tb::fs::setOpenDocumentProbe(&probe);
}

bool isDocumentOpen(const QString &path)
{
    return OpenDocumentRegistry::isOpenInEngine(path) || OpenDocumentRegistry::isLockedByEditor(path);
}

} // namespace tb::word
