// Lists 5,000 case folders with HentTunbytter (active and archived forms).
// Run by hand: ./hentTunbytter_bench [cases]

#include "bench_cases.h"

#include "Datamappe.h"
#include "Konstanter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int cases = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir tmp;
    KvernloInnstillinger konst(tmp.path());
    konst.HentSYS();
    // The global points at a stack object, so it is set back to null at the end, while konst still
    // exists.
    KvernloKonstanter = &konst;

    for (int n = 1; n <= cases; ++n)
        writeBenchCase(tmp.path(), n);

    const char *forms[] = {"Aktive", "Arkiverte", "Alle"};
    // f turns on one flag at a time, in the reverse order of the arguments: f = 0 gives (false,
    // false, true) for Aktive and f = 2 gives (true, false, false) for Alle.
    for (int f = 0; f < 3; ++f) {
        double best = 1e9;
        qsizetype lines = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            const QString list = HentTunbytter(f == 2, f == 1, f == 0);
            best = std::min(best, t.nsecsElapsed() / 1e9);
            // Counted after the clock is read, so the search for line ends is not part of the
            // time.
            lines = list.count(QStringLiteral("\r\n"));
        }
        std::printf("HentTunbytter %-9s %d folders, %lld lines: best of 5 %.3f s (target < 0.300 s)\n", forms[f], cases,
                    static_cast<long long>(lines), best);
    }
    KvernloKonstanter = nullptr;
    return 0;
}
