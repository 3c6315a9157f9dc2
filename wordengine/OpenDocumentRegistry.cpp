/*
 * Counts how often the engine holds a document open, in one process-wide table guarded by g_mutex,
 * and looks for an editor's lock file beside a document. Paths are resolved and reduced to one
 * key, so links and other spellings of a file meet in one entry. acquire() returns the key that
 * releaseKey() needs later; the isDocumentOpen functions ask the table first, then the disk.
 */
#include "OpenDocumentRegistry.h"

#include "FilLaas.h"
#include "FileSystem.h"

#include <QDir>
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
QString keyOfResolved(const QString &resolved)
{
    const QFileInfo fi(resolved);
    const QString canonical = fi.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so a document not yet saved
    // gets its key from the absolute path.
    return OpenDocumentRegistry::keyOfRealPath(canonical.isEmpty() ? fi.absoluteFilePath() : canonical);
}
QString keyOf(const QString &path)
{
    return keyOfResolved(tb::fs::resolve(path));
}
QString lockFileOfResolved(const QString &resolved)
{
    const QFileInfo fi(resolved);
    return fi.absolutePath() + QStringLiteral("/.~lock.") + fi.fileName() + QLatin1Char('#');
}
bool probe(const QString &path)
{
    return OpenDocumentRegistry::isOpenInEngine(path);
}
} // namespace

QString OpenDocumentRegistry::acquire(const QString &path, const QString &known)
{
    QString key = known.isEmpty() ? keyOf(path) : known;
    QMutexLocker lock(&g_mutex);
    ++openPaths()[key];
    return key;
}

void OpenDocumentRegistry::releaseKey(const QString &key)
{
    QMutexLocker lock(&g_mutex);
    auto it = openPaths().find(key);
    // Two acquires of one key need two releases before the entry goes; an unknown key is ignored.
    if (it != openPaths().end() && --it.value() <= 0)
        openPaths().erase(it);
}

QString OpenDocumentRegistry::keyOfRealPath(const QString &real)
{
    // "Rapport.docx" and "rapport.docx" in one folder share a key.
    return QDir::cleanPath(real).toCaseFolded();
}

bool OpenDocumentRegistry::isOpenInEngine(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    return openPaths().contains(keyOf(path));
}

QString OpenDocumentRegistry::lockFilePath(const QString &path)
{
    return lockFileOfResolved(tb::fs::resolve(path));
}

bool OpenDocumentRegistry::isLockedByEditor(const QString &path)
{
    const QString lock = lockFilePath(path);
    return QFileInfo(lock).isFile() && !tb::FilLaas::erForeldet(lock);
}

void OpenDocumentRegistry::installCoreProbe()
{
    tb::fs::setOpenDocumentProbe(&probe);
}

bool isDocumentOpen(const QString &path, QString *key)
{
    return isResolvedDocumentOpen(tb::fs::resolve(path), key);
}

bool isResolvedDocumentOpen(const QString &resolved, QString *key)
{
    // One lookup of the name serves both questions (a missing file costs a
    // listing of its folder).
    const QString k = keyOfResolved(resolved);
    if (key)
        *key = k;
    {
        // The mutex covers the table alone and is let go before the lock file is looked for on
        // disk.
        QMutexLocker lock(&g_mutex);
        if (openPaths().contains(k))
            return true;
    }
    const QString lock = lockFileOfResolved(resolved);
    return QFileInfo(lock).isFile() && !tb::FilLaas::erForeldet(lock);
}

} // namespace tb::word
