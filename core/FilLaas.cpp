#include "FilLaas.h"

#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace tb {

QString FilLaas::laasFil(const QString &file)
{
    const QString real = fs::resolve(file);
    const QString dir = fs::parentPath(real);
    return (dir.isEmpty() ? QString() : dir + QLatin1Char('/')) + QLatin1String(".~lock.") + fs::fileName(real) +
           QLatin1Char('#');
}

FilLaas::FilLaas(const QString &file)
    : m_file(file)
{}

FilLaas::~FilLaas()
{
    slipp();
}

bool FilLaas::ta()
{
    if (holdes())
        return true;
    m_lock = std::make_unique<QLockFile>(laasFil(m_file));
    // Never stale by age: a calculation may stay open for days. A lock of a
    // process of this machine that no longer runs is stale.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

bool FilLaas::taOver()
{
    if (ta())
        return true;
    m_lock->removeStaleLockFile();
    QFile::remove(laasFil(m_file));
    return m_lock->tryLock(0);
}

void FilLaas::slipp()
{
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
    m_lock.reset();
}

QString FilLaas::holder(const QString &file, bool *dennemaskinen)
{
    QLockFile lf(laasFil(file));
    lf.setStaleLockTime(0);
    qint64 pid = 0;
    QString host, app;
    if (!QFileInfo::exists(laasFil(file)) || !lf.getLockInfo(&pid, &host, &app))
        return QString();
    const bool her = host.isEmpty() || host == QSysInfo::machineHostName();
    if (dennemaskinen)
        *dennemaskinen = her;
    return her ? QStringLiteral("denne maskinen") : host;
}

bool FilLaas::erLaast(const QString &file)
{
    if (!QFileInfo::exists(laasFil(file)))
        return false;
    QLockFile lf(laasFil(file));
    lf.setStaleLockTime(0);
    if (!lf.tryLock(0))
        return true;
    lf.unlock(); // a stale one is gone now too
    return false;
}

} // namespace tb
