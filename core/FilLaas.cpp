#include "FilLaas.h"

#include "FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <limits>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tb {

namespace {

struct Eier {
    bool lest = false; // the lock names a process
    qint64 pid = 0;
    QString program;
    QString maskin;
};

bool lesHele(const QString &path, QByteArray &ut)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    ut = f.read(4096);
    return f.error() == QFileDevice::NoError;
}

// The lock's lines: process number, program, machine.
Eier tolk(const QByteArray &innhold)
{
    Eier e;
    const QList<QByteArray> linjer = innhold.split('\n');
    bool ok = false;
    e.pid = linjer.value(0).trimmed().toLongLong(&ok);
    if (!ok || e.pid <= 0)
        return e;
    e.lest = true;
    e.program = QString::fromUtf8(linjer.value(1).trimmed());
    e.maskin = QString::fromUtf8(linjer.value(2).trimmed());
    return e;
}

QString programNavn()
{
    return QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : QString();
}

bool dennemaskin(const QString &maskin)
{
    return maskin.isEmpty() || maskin == QSysInfo::machineHostName();
}

// The process runs, and runs program (a number taken again after a restart
// by another program does not count).
bool kjorer(qint64 pid, const QString &program)
{
#ifdef Q_OS_UNIX
    if (pid > std::numeric_limits<pid_t>::max())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
#ifdef Q_OS_LINUX
    QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    if (!program.isEmpty() && !exe.isEmpty() && QFileInfo(exe).fileName() != program)
        return false;
#else
    Q_UNUSED(program);
#endif
    return true;
#elif defined(Q_OS_WIN)
    Q_UNUSED(program);
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD kode = 0;
    const bool lever = GetExitCodeProcess(h, &kode) && kode == STILL_ACTIVE;
    CloseHandle(h);
    return lever;
#else
    Q_UNUSED(pid);
    Q_UNUSED(program);
    return true;
#endif
}

bool foreldet(const QByteArray &innhold)
{
    // Nothing but blanks and zero bytes (what a crash can leave of a
    // file being written) names nobody.
    if (std::all_of(innhold.begin(), innhold.end(), [](char c) { return c == '\0' || std::isspace(uchar(c)); }))
        return true;
    const Eier e = tolk(innhold);
    return e.lest && dennemaskin(e.maskin) && !kjorer(e.pid, e.program);
}

QString grunn(int feil)
{
    switch (feil) {
#ifdef Q_OS_UNIX
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("disken er full");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("mappen er skrivebeskyttet");
#endif
    default:
        return QStringLiteral("mappen kan ikke skrives til");
    }
}

// A name beside the lock for writing it, or for moving a stale one away;
// ".<name>.tbtmp" and six letters, so one left by a kill is cleared as the
// temporary files of a save are.
QString hjelpeNavn(const QString &lock)
{
    static const char tegn[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(tegn[QRandomGenerator::global()->bounded(int(sizeof tegn - 1))]);
    return fs::parentPath(lock) + QStringLiteral("/.") + fs::fileName(lock) + QStringLiteral(".tbtmp") + s;
}

enum class Plassering { Plassert, Finnes, Feil };

// Puts from in place as to unless to exists.
Plassering leggPaaPlass(const QString &from, const QString &to, int *feil)
{
#ifdef Q_OS_UNIX
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::link(a.constData(), b.constData()) == 0)
        return Plassering::Plassert;
    if (errno == EEXIST)
        return Plassering::Finnes;
#ifdef Q_OS_LINUX
    // A file system without hard links.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
        const QString kopi = hjelpeNavn(to);
        if (!QFile::copy(from, kopi)) {
            *feil = EIO;
            return Plassering::Feil;
        }
        if (::renameat2(AT_FDCWD, QFile::encodeName(kopi).constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) ==
            0)
            return Plassering::Plassert;
        const int e = errno;
        QFile::remove(kopi);
        if (e == EEXIST)
            return Plassering::Finnes;
        *feil = e;
        return Plassering::Feil;
    }
#endif
    *feil = errno;
    return Plassering::Feil;
#else
    // Moved, not copied; from is gone when it was placed.
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()), MOVEFILE_WRITE_THROUGH))
        return Plassering::Plassert;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)
        return Plassering::Finnes;
    *feil = EIO;
    return Plassering::Feil;
#endif
}

// Writes the lock whole beside its place, then puts it there unless a lock
// is there already.
Plassering skriv(const QString &lock, QString *hvorfor)
{
    const QByteArray innhold = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                               programNavn().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    const QString tmp = hjelpeNavn(lock);
    int feil = 0;
#ifdef Q_OS_UNIX
    const QByteArray navn = QFile::encodeName(tmp);
    const int fd = ::open(navn.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    if (!ok)
        feil = errno;
    errno = ENOSPC; // a short write sets none
    if (ok && (::write(fd, innhold.constData(), size_t(innhold.size())) != innhold.size() || ::fsync(fd) != 0)) {
        feil = errno;
        ok = false;
    }
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        feil = errno;
        ok = false;
    }
#else
    QFile f(tmp);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(innhold) == innhold.size() && f.flush();
    f.close();
    if (!ok)
        feil = EIO;
#endif
    Plassering p = Plassering::Feil;
    if (ok)
        p = leggPaaPlass(tmp, lock, &feil);
    if (QFileInfo::exists(tmp))
        QFile::remove(tmp);
    if (p == Plassering::Feil && hvorfor)
        *hvorfor = grunn(feil);
    return p;
}

// Moves a stale lock out of the way. A lock that another process put in
// its place meanwhile is put back.
void fjern(const QString &lock, bool bareForeldet)
{
    const QString bort = hjelpeNavn(lock);
    if (!QFile::rename(lock, bort)) {
        QFile::remove(lock); // a file system that cannot rename it
        return;
    }
    QByteArray innhold;
    const bool lest = lesHele(bort, innhold);
    if (bareForeldet && lest && !foreldet(innhold)) {
        int feil = 0;
        leggPaaPlass(bort, lock, &feil);
    }
    QFile::remove(bort);
}

} // namespace

QString FilLaas::laasFil(const QString &file)
{
    const QString real = fs::resolve(file);
    const QString dir = fs::parentPath(real);
    return (dir.isEmpty() ? QString() : dir + QLatin1Char('/')) + QLatin1String(".~lock.") + fs::fileName(real) +
           QLatin1Char('#');
}

bool FilLaas::erForeldet(const QString &lockPath)
{
    QByteArray innhold;
    if (!lesHele(lockPath, innhold))
        return QFileInfo(lockPath).isFile();
    return foreldet(innhold);
}

FilLaas::FilLaas(const QString &file)
    : m_file(file)
{}

FilLaas::~FilLaas()
{
    slipp();
}

FilLaas::Utfall FilLaas::ta()
{
    if (m_holdes)
        return Utfall::Tatt;
    m_feil.clear();
    const QString lock = laasFil(m_file);
    for (int forsok = 0; forsok < 5; ++forsok) {
        switch (skriv(lock, &m_feil)) {
        case Plassering::Plassert:
            m_holdes = true;
            return Utfall::Tatt;
        case Plassering::Feil:
            return Utfall::KanIkkeSkrive;
        case Plassering::Finnes:
            break;
        }
        if (!erForeldet(lock)) {
            bool her = true;
            holder(m_file, &her);
            return her ? Utfall::ApenHer : Utfall::ApenAnnenMaskin;
        }
        fjern(lock, true);
    }
    return Utfall::ApenHer;
}

bool FilLaas::taOver()
{
    const Utfall u = ta();
    if (u == Utfall::Tatt)
        return true;
    if (u == Utfall::KanIkkeSkrive)
        return false;
    const QString lock = laasFil(m_file);
    fjern(lock, false);
    m_holdes = skriv(lock, &m_feil) == Plassering::Plassert;
    return m_holdes;
}

void FilLaas::slipp()
{
    if (!m_holdes)
        return;
    m_holdes = false;
    const QString lock = laasFil(m_file);
    QByteArray innhold;
    if (!lesHele(lock, innhold))
        return;
    const Eier e = tolk(innhold);
    if (e.lest && e.pid == QCoreApplication::applicationPid() && dennemaskin(e.maskin))
        QFile::remove(lock);
}

QString FilLaas::holder(const QString &file, bool *dennemaskinen)
{
    const QString lock = laasFil(file);
    if (!QFileInfo(lock).isFile() || erForeldet(lock))
        return QString();
    QByteArray innhold;
    lesHele(lock, innhold);
    const Eier e = tolk(innhold);
    const bool her = !e.lest || dennemaskin(e.maskin);
    if (dennemaskinen)
        *dennemaskinen = her;
    return her ? QStringLiteral("denne maskinen") : e.maskin;
}

bool FilLaas::erLaast(const QString &file)
{
    const QString lock = laasFil(file);
    return QFileInfo(lock).isFile() && !erForeldet(lock);
}

} // namespace tb
