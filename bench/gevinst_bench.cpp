// One full calculation pass of the taxable-gain form (calculation 7) on its
// control register, with the realistic farm of the tests loaded from its
// calculation file. Target: under 5 ms a pass.
// Run by hand: ./gevinst_bench [passes]

#include "GevinstBeregning.h"
#include "KalkFil.h"
#include "Optimalisering2020Kontroller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int antall = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;

    tb::kalk::KontrollRegister reg;
    tb::kalk::leggTilOptimalisering2020Kontroller(reg);
    tb::kalk::KalkFil fil;
    if (!fil.load(QStringLiteral(TB_SOURCE_DIR "/tests/kalk/fixtures/gevinst/Kalk7_eldre_inn.txt"))) {
        std::fprintf(stderr, "fixture missing\n");
        return 1;
    }
    tb::kalk::LesKomponentverdier(reg, fil.linjer(reg));

    double best = 1e9, sum = 0;
    for (int run = 0; run < antall; ++run) {
        QElapsedTimer t;
        t.start();
        // As the window does it: a calculation object on the register.
        tb::kalk::GevinstBeregning b(reg);
        b.Beregn();
        const double ms = t.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        sum += ms;
    }
    std::printf("gevinst pass: best %.3f ms, mean %.3f ms over %d passes (target < 5 ms); total %d\n", best,
                sum / antall, antall, reg[QStringLiteral("edtTotalsumSamlet")].I());
    return 0;
}
