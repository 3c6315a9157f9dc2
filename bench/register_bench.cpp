// Opens the case register over 5,000 case folders (90 % of them active) and
// reports the time to create and show it and the peak resident memory, and
// the window's first show beside the listing of the same cases with the
// reading of their files (target: within 1.2 times).
// Run by hand: ./register_bench [cases]

#include "bench_cases.h"

#include "TextFile.h"
#include "Datamappe.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "RegisterSide.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Takes the peak resident memory in kB from the VmHWM line of procfs; -1 when the file or the line
// is not there.
long peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // "VmHWM:   51200 kB" loses its six-character label and the blanks around it, and the part
    // before the first space gives 51200.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is built, which picks the platform plugin. A value already in
    // the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int cases = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir tmp;
    KvernloInnstillinger konst(tmp.path());
    konst.HentSYS();
    konst.SetDataDir(tmp.path());
    KvernloKonstanter = &konst;
    InitialiserVXGlobals();

    for (int n = 1; n <= cases; ++n) {
        const QString folder = writeBenchCase(tmp.path(), n);
        // Every third case gets a checklist file, 1666 of 5000, so the folders do not all hold the
        // same files.
        if (n % 3 == 0)
            tb::TextFile::writeLines(
                folder + QStringLiteral("/Sjekkliste.txt"),
                {QStringLiteral("Skrevet ut sp\u00f8rreskjema=True"), QStringLiteral("Sendt sp\u00f8rreskjema=False")});
    }
    const QString bruker = tmp.path() + QStringLiteral("/DATA/BRUKERE/Bruker0");
    QDir().mkpath(bruker);
    tb::TextFile::writeLines(bruker + QStringLiteral("/Info.txt"),
                             {QStringLiteral("Navn=Kari"), QStringLiteral("AktivtTunbytte=2500"),
                              QStringLiteral("TBO.SorteringTunbyttenavn=soAscending"),
                              QStringLiteral("TBO.SorteringEOpprettetdato=soDescending")});

    // Shared by the listing runs and by the register windows below, so it must outlive them;
    // deleted by hand before the other globals are released.
    DM_TunbytteOversikt = new TunbytteOversikt;
    // Where the time goes: the listing alone, and the listing with the model.
    double liste = 1e9, modell = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        const QString linjer = HentTunbytter(false, false, true);
        liste = std::min(liste, t.nsecsElapsed() / 1e9);
        // The clock starts again from zero, so modell holds HentTunbytteOversikt alone and not the
        // plain listing just timed.
        t.restart();
        DM_TunbytteOversikt->HentTunbytteOversikt();
        modell = std::min(modell, t.nsecsElapsed() / 1e9);
    }
    double best = 1e9, first = 0;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        auto *f = new RegisterSide;
        f->show();
        // Handles the events that show() queued, so the work they start falls inside the measured
        // time.
        QCoreApplication::processEvents();
        best = std::min(best, t.nsecsElapsed() / 1e9);
        // best was 1e9 before this run, so after the first run it equals that run's own time.
        // Later runs may lower best but leave first alone.
        if (run == 0)
            first = best;
        // Read after the clock has stopped, as is the deletion of the window, so neither adds to
        // the time.
        rows = DM_TunbytteOversikt->RecordCount();
        delete f;
    }
    // Whole megabytes: 51200 kB prints as 50, and the -1 of a failed reading prints as 0. The peak
    // covers the whole process, the making of the case files included.
    std::printf("Register over %d case folders (%d active, sorted by two keys): first %.3f s, best of 5 %.3f s "
                "(target < 0.25 s); peak RSS %ld MB (target <= 50 MB)\n"
                "  case listing %.3f s (target < 0.1 s), listing and model %.3f s\n",
                cases, rows, first, best, peakRssKb() / 1024, liste, modell);
    // first is a single run while modell is the best of five: 0.24 s against 0.20 s prints 1.20.
    std::printf("  first show %.3f s against the listing with the cases' files %.3f s: %.2f times (target <= 1.2)\n",
                first, modell, first / modell);
    delete DM_TunbytteOversikt;
    FrigjorVXGlobals();
    KvernloKonstanter = nullptr;
    return 0;
}
