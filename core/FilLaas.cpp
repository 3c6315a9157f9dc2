/*
 * Takes, judges and clears the lock files that lie beside documents. ta() has skriv write the
 * content under a helper name and leggPaaPlass put it in place only where no lock exists. When one
 * does, klassifiser decides whom it names, and fjern moves a stale one away before the next
 * attempt. The same klassifiser stands behind lesLaas, erForeldet and taBort, so they agree on
 * what a readable lock means. m_holdes records that this object placed the lock, and slipp, which
 * the destructor also calls, does nothing without it.
 */
#include "FilLaas.h"

#include "FileError.h"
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

using Eier = FilLaas::Eier;

// This system's lock: process number, program, machine, one a line.
struct Linjer {
    qint64 pid = 0;
    QString program;
    QString maskin;
};

bool lesHele(const QString &path, QByteArray &ut)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // At most 4096 bytes are read, so a large file under a lock's name costs no more than a small
    // one.
    ut = f.read(4096);
    return f.error() == QFileDevice::NoError;
}

// "4711\nprog\npc1\n" gives 4711, "prog" and "pc1". The last two lines may be missing: value()
// then gives an empty array, and the fields stay empty.
bool tolk(const QByteArray &innhold, Linjer &l)
{
    const QList<QByteArray> linjer = innhold.split('\n');
    bool ok = false;
    l.pid = linjer.value(0).trimmed().toLongLong(&ok);
    // Zero and negative numbers must not reach kill() in kjorer, where they stand for process
    // groups instead of one process.
    if (!ok || l.pid <= 0)
        return false;
    l.program = QString::fromUtf8(linjer.value(1).trimmed());
    l.maskin = QString::fromUtf8(linjer.value(2).trimmed());
    return true;
}

// The office programs' lock: five fields separated by "," and ended by ";",
// a "\" escaping the character after it: full name, user name, machine,
// time ("dd.mm.yyyy hh:mm"), profile.
bool tolkKontor(const QByteArray &innhold, Eier &e)
{
    const QString t = QString::fromUtf8(innhold);
    QStringList felt;
    QString del;
    bool slutt = false;
    for (qsizetype i = 0; i < t.size() && !slutt; ++i) {
        const QChar c = t.at(i);
        // The escaped character is taken unseen, so "A\,B,kari,pc1,05.03.2025 14:07,p;" gives five
        // fields, the first being "A,B".
        if (c == QLatin1Char('\\') && i + 1 < t.size()) {
            del += t.at(++i);
        } else if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
            felt << del.trimmed();
            del.clear();
            slutt = c == QLatin1Char(';');
        } else {
            del += c;
        }
    }
    // Without the closing ";" the text may be cut short, and without a machine nobody could be
    // named, so both are refused.
    if (!slutt || felt.size() != 5 || felt.at(2).isEmpty())
        return false;
    e.bruker = felt.at(0).isEmpty() ? felt.at(1) : felt.at(0);
    e.maskin = felt.at(2);
    // A time that does not parse leaves tid invalid, and klassifiser then uses the lock file's own
    // time.
    e.tid = QDateTime::fromString(felt.at(3), QStringLiteral("dd.MM.yyyy hh:mm"));
    return true;
}

QString programNavn()
{
    // The file path needs an application object. An empty name in the lock makes kjorer go by the
    // process number alone.
    return QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : QString();
}

bool dennemaskin(const QString &maskin)
{
    // A machine may be named with its domain or without it.
    const QString her = QSysInfo::machineHostName();
    // An empty name counts as this machine. Otherwise the full names or their first parts must
    // match, so "pc1.kontor" equals "PC1".
    return maskin.isEmpty() || maskin.compare(her, Qt::CaseInsensitive) == 0 ||
           maskin.section(QLatin1Char('.'), 0, 0).compare(her.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive) ==
               0;
}

// The process runs, and runs program (a number taken again after a restart
// by another program does not count).
bool kjorer(qint64 pid, const QString &program)
{
#ifdef Q_OS_UNIX
    // A larger number would be cut by the cast to pid_t and could then point at some other
    // process.
    if (pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 sends nothing and only tests that the process exists. EPERM means that it does, but
    // belongs to another user.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
#ifdef Q_OS_LINUX
    QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // Linux adds these ten characters when the program file was removed or replaced while running,
    // as in an upgrade. Left on, they would make a live holder look like another program.
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    // An unreadable link leaves exe empty, and the process then counts as the holder.
    if (!program.isEmpty() && !exe.isEmpty() && QFileInfo(exe).fileName() != program)
        return false;
#else
    Q_UNUSED(program);
#endif
    return true;
#elif defined(Q_OS_WIN)
    Q_UNUSED(program);
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // A process that may not be opened still exists, so denied access counts as running.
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

// Who the lock at lock holding innhold names.
Eier klassifiser(const QString &lock, const QByteArray &innhold)
{
    Eier e;
    e.laas = lock;
    Linjer l;
    // The process format is tried first. When its process has ended here, art keeps its default
    // Ingen and the office format is not tried.
    if (tolk(innhold, l)) {
        e.maskin = l.maskin;
        e.her = dennemaskin(l.maskin);
        // A process of this machine is checked; one of another cannot be.
        if (!e.her || kjorer(l.pid, l.program))
            e.art = Eier::Art::Program;
    } else if (tolkKontor(innhold, e)) {
        e.her = dennemaskin(e.maskin);
        e.art = Eier::Art::AnnetProgram;
    }
    // Anything else names nobody: empty, zero bytes (what a crash can leave
    // of a file being written), or no format known here.
    if (e.art != Eier::Art::Ingen && !e.tid.isValid())
        e.tid = QFileInfo(lock).lastModified();
    return e;
}

// The path serves only to fill in the lock's name and time. The verdict rests on innhold, so fjern
// can pass bytes it read from the moved file.
bool foreldet(const QString &lock, const QByteArray &innhold)
{
    return klassifiser(lock, innhold).art == Eier::Art::Ingen;
}

QString grunn(int feil, const QString &lock)
{
    const QString cause = writeFailureCause(feil, fs::parentPath(lock));
    return cause.isEmpty() ? QStringLiteral("mappen kan ikke skrives til") : cause;
}

// A name beside the lock for writing it, or for moving a stale one away;
// ".<name>.tbtmp" and six letters, so one left by a kill is cleared as the
// temporary files of a save are.
QString hjelpeNavn(const QString &lock)
{
    // sizeof counts the closing zero byte too, so one is taken off: 62 characters, with indexes 0
    // to 61.
    static const char tegn[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(tegn[QRandomGenerator::global()->bounded(int(sizeof tegn - 1))]);
    // Staying in the lock's own folder keeps the later link or rename within one file system.
    return fs::parentPath(lock) + QStringLiteral("/.") + fs::fileName(lock) + QStringLiteral(".tbtmp") + s;
}

// Finnes is kept apart from Feil so that ta() looks at the lock in place instead of giving up.
enum class Plassering { Plassert, Finnes, Feil };

// Puts from in place as to unless to exists.
Plassering leggPaaPlass(const QString &from, const QString &to, int *feil)
{
#ifdef Q_OS_UNIX
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    // link() fails when the target exists, so test and placing are one step, and of two processes
    // only one wins. from stays as a second name, which the caller removes.
    if (::link(a.constData(), b.constData()) == 0)
        return Plassering::Plassert;
    if (errno == EEXIST)
        return Plassering::Finnes;
#ifdef Q_OS_LINUX
    // A file system without hard links.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
        // The copy is what gets renamed, so from stays behind here as it does after link().
        // RENAME_NOREPLACE keeps the refusal of an existing target.
        const QString kopi = hjelpeNavn(to);
        if (!QFile::copy(from, kopi)) {
            *feil = EIO;
            return Plassering::Feil;
        }
        if (::renameat2(AT_FDCWD, QFile::encodeName(kopi).constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) ==
            0)
            return Plassering::Plassert;
        // Saved at once, since removing the copy may change errno.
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
    // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target, which is reported as
    // Finnes.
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
    // The order of the lines must match what tolk reads: number, program, machine.
    const QByteArray innhold = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                               programNavn().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    const QString tmp = hjelpeNavn(lock);
    int feil = 0;
#ifdef Q_OS_UNIX
    const QByteArray navn = QFile::encodeName(tmp);
    // O_EXCL refuses a helper name already in use, and O_CLOEXEC keeps started programs from
    // inheriting the descriptor.
    const int fd = ::open(navn.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    if (!ok)
        feil = errno;
    errno = ENOSPC; // a short write sets none
    // fsync comes before the placing, so the lock's name does not appear ahead of its content on
    // disk.
    if (ok && (::write(fd, innhold.constData(), size_t(innhold.size())) != innhold.size() || ::fsync(fd) != 0)) {
        feil = errno;
        ok = false;
    }
    // The file is closed after a failed write too, but feil then keeps the first cause.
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
    // After link() the helper is a second name for the lock and has to go; after a move on Windows
    // it is already gone.
    if (QFileInfo::exists(tmp))
        QFile::remove(tmp);
    if (p == Plassering::Feil && hvorfor)
        *hvorfor = grunn(feil, lock);
    return p;
}

// Moves a stale lock out of the way. A lock that another process put in
// its place meanwhile is put back.
void fjern(const QString &lock, bool bareForeldet)
{
    // The lock is moved first and judged afterwards, so the verdict concerns the very file that
    // was taken away, even if it changed since the caller read it.
    const QString bort = hjelpeNavn(lock);
    if (!QFile::rename(lock, bort)) {
        QFile::remove(lock); // a file system that cannot rename it
        return;
    }
    QByteArray innhold;
    const bool lest = lesHele(bort, innhold);
    // With bareForeldet false, as from taOver and taBort, the lock goes whoever it names. The
    // putting back does not overwrite a lock placed in the meantime.
    if (bareForeldet && lest && !foreldet(lock, innhold)) {
        int feil = 0;
        leggPaaPlass(bort, lock, &feil);
    }
    QFile::remove(bort);
}

} // namespace

QString FilLaas::laasFil(const QString &file)
{
    // Taking, reading and releasing all get the name here, from the resolved path, so they meet at
    // the same file. "dir/Brev.txt" gives "dir/.~lock.Brev.txt#".
    const QString real = fs::resolve(file);
    const QString dir = fs::parentPath(real);
    return (dir.isEmpty() ? QString() : dir + QLatin1Char('/')) + QLatin1String(".~lock.") + fs::fileName(real) +
           QLatin1Char('#');
}

bool FilLaas::erLaasNavn(const QString &name)
{
    // The prefix has seven characters and the "#" is the eighth, so ".~lock.#", with no file name
    // inside, is refused.
    return name.size() > 8 && name.startsWith(QLatin1String(".~lock.")) && name.endsWith(QLatin1Char('#'));
}

bool FilLaas::erForeldet(const QString &lockPath)
{
    QByteArray innhold;
    // A lock that exists but cannot be read is stale; a missing one is not.
    if (!lesHele(lockPath, innhold))
        return QFileInfo(lockPath).isFile();
    return foreldet(lockPath, innhold);
}

FilLaas::Eier FilLaas::lesLaas(const QString &lockPath)
{
    QByteArray innhold;
    if (!QFileInfo(lockPath).isFile() || !lesHele(lockPath, innhold)) {
        Eier e;
        e.laas = lockPath;
        return e;
    }
    return klassifiser(lockPath, innhold);
}

QList<FilLaas::Eier> FilLaas::iMappe(const QString &folder)
{
    QList<Eier> ut;
    const QString real = fs::resolve(folder);
    const QDir d(real);
    // Lock names begin with a dot, so without QDir::Hidden they would be left out on Unix.
    for (const QString &n : d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!erLaasNavn(n))
            continue;
        const Eier e = lesLaas(real + QLatin1Char('/') + n);
        if (e.art != Eier::Art::Ingen)
            ut << e;
    }
    for (const QString &sub : d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = real + QLatin1Char('/') + sub;
        // Following a linked folder could lead out of the tree or round in a circle.
        if (!QFileInfo(path).isSymLink())
            ut << iMappe(path);
    }
    return ut;
}

void FilLaas::taBort(const QString &lockPath)
{
    QByteArray innhold;
    if (!lesHele(lockPath, innhold))
        return;
    // Judged anew, since the lock may have changed since the caller last read it. Program together
    // with her means that kjorer found the process running.
    const Eier e = klassifiser(lockPath, innhold);
    if (e.art == Eier::Art::Program && e.her)
        return;
    fjern(lockPath, false);
}

QString FilLaas::Eier::hvor() const
{
    const QString maskinen =
        her ? QStringLiteral("p\u00e5 denne maskinen") : QStringLiteral("p\u00e5 maskinen ") + maskin;
    if (art != Art::AnnetProgram)
        return maskinen;
    return QStringLiteral("i et annet program, av brukeren ") + bruker + QStringLiteral(", ") + maskinen;
}

QString FilLaas::Eier::siden() const
{
    if (!tid.isValid())
        return QString();
    return QStringLiteral("l\u00e5st ") + tid.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" kl. ") +
           tid.toString(QStringLiteral("hh.mm"));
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
    // A second call while holding must stop here, or it would find its own lock and report
    // ApenHer.
    if (m_holdes)
        return Utfall::Tatt;
    m_feil.clear();
    const QString lock = laasFil(m_file);
    // Each round that does not return has cleared a stale lock, but another process may place its
    // own before the next. Five rounds bound that contest, and losing them all counts as open
    // here.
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
        const Eier e = lesLaas(lock);
        if (e.art == Eier::Art::AnnetProgram)
            return Utfall::ApenAnnetProgram;
        if (e.art == Eier::Art::Program)
            return e.her ? Utfall::ApenHer : Utfall::ApenAnnenMaskin;
        fjern(lock, true);
    }
    return Utfall::ApenHer;
}

bool FilLaas::taOver()
{
    // A free or stale lock is taken the ordinary way; only a lock that still names a holder is
    // removed by force below.
    const Utfall u = ta();
    if (u == Utfall::Tatt)
        return true;
    if (u == Utfall::KanIkkeSkrive)
        return false;
    const QString lock = laasFil(m_file);
    fjern(lock, false);
    // Another process may get in between fjern and skriv. Its lock then stays, the result is false
    // and m_feil is empty.
    m_holdes = skriv(lock, &m_feil) == Plassering::Plassert;
    return m_holdes;
}

void FilLaas::slipp()
{
    if (!m_holdes)
        return;
    // Cleared before the early returns, so a later call, such as the destructor's, does nothing.
    m_holdes = false;
    const QString lock = laasFil(m_file);
    QByteArray innhold;
    if (!lesHele(lock, innhold))
        return;
    Linjer l;
    // The machine is compared as well, because a process on another machine can have the same
    // number.
    if (tolk(innhold, l) && l.pid == QCoreApplication::applicationPid() && dennemaskin(l.maskin))
        QFile::remove(lock);
}

QString FilLaas::holder(const QString &file, bool *dennemaskinen)
{
    const Eier e = eier(file);
    if (e.art == Eier::Art::Ingen)
        return QString();
    // Written only when there is a holder, so the caller must give the variable a value
    // beforehand.
    if (dennemaskinen)
        *dennemaskinen = e.her;
    return e.her ? QStringLiteral("denne maskinen") : e.maskin;
}

bool FilLaas::erLaast(const QString &file)
{
    const QString lock = laasFil(file);
    // erForeldet answers false for a missing file as well, so without the isFile test an unlocked
    // file would count as locked.
    return QFileInfo(lock).isFile() && !erForeldet(lock);
}

} // namespace tb
