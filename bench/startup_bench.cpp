// Time from the start of Kvernlo to its first shown window, on an empty data
// folder (the first start: template case, office user, rates and case types
// are made). Runs the program's own start-up steps in-process on a copy of
// programdir/; the version check is off (no server set up).
//
// Usage: startup_bench [rounds]   (QT_QPA_PLATFORM=offscreen without a display)

#include "Konstanter.h"
#include "AktivTilstand.h"
#include "Oppstart.h"
#include "Hovedvindu.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Copies the files below from, hidden ones too, with their relative paths. Folders are made only
// as the parents of files, so empty ones are left out.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // With from = "/a/programdir", the file "/a/programdir/X/y.txt" leaves "/X/y.txt" to put
        // after to. This needs from without a closing slash, as programDir() returns it.
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).path());
        QFile::copy(src, dst);
    }
}

QString programDir()
{
    // The environment variable wins; without it the folder is found from the path this source file
    // was compiled under.
    const QByteArray env = qgetenv("TB_SOURCE_DIR");
    const QString src =
        env.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/.." : QString::fromLocal8Bit(env);
    return QDir(src + "/programdir").absolutePath();
}

// Runs the event loop until the window is exposed, or gives up after about five seconds. The
// exposure arrives as an event, so waiting without processEvents would never see it.
bool waitExposed(QWidget &w)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // windowHandle() is null until the native window has been made.
        if (w.windowHandle() && w.windowHandle()->isExposed())
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer appTimer;
    appTimer.start();
    QApplication app(argc, argv);
    const qint64 appMs = appTimer.elapsed();
    InitialiserApplikasjon(app);
    // Text that is not a number counts as 0 and is raised to 1, so times has an entry for front()
    // and the median.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QTemporaryDir dir;
        const QString prog = dir.path() + "/program";
        const QString data = dir.path() + "/data";
        // Each round has its own program copy and an empty data folder, so no round gains from the
        // one before. The copying is done before the clock starts.
        copyTree(programDir(), prog);
        QFile::remove(prog + "/Installasjon.txt");
        QDir().mkpath(data);
        QFile n(prog + "/Nettverk.txt");
        n.open(QIODevice::WriteOnly);
        n.write(("Nettverk=1\r\nServer=" + data + "\r\n").toUtf8());
        // Closing flushes the buffer, so the settings read below find the whole text.
        n.close();

        QElapsedTimer t;
        t.start();
        KvernloKonstanter = new KvernloInnstillinger(prog);
        KvernloKonstanter->HentAlt();
        InitialiserVXGlobals();
        if (!DoStartupConfig()) {
            std::fprintf(stderr, "start-up failed\n");
            return 1;
        }
        {
            Hovedvindu container;
            container.show();
            if (!waitExposed(container)) {
                std::fprintf(stderr, "window not shown\n");
                return 1;
            }
            // Taken while the window still lives, so its destruction is not counted. The block
            // then ends before the globals are released.
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        FrigjorVXGlobals();
        FrigjorVXConstants();
    }
    std::sort(times.begin(), times.end());
    std::printf("QApplication: %lld ms (once per process)\n", static_cast<long long>(appMs));
    // The median is the upper middle for an even count: with 4 rounds it is index 2, the third
    // fastest.
    std::printf("first start to first shown window, %d rounds: min %.1f ms, median %.1f ms, max %.1f ms\n", rounds,
                times.front(), times[times.size() / 2], times.back());
    return 0;
}
