// One full recalculation of a case's values with 50 property value objects:
// the property value file read, sorted, summed and mapped into the older
// structure and written back; the latent tax, the timber account and the
// life-annuity capitalisation from the shipped tables.
// Run by hand: ./verdier_bench [objects]

#include "Eiendomsverdier.h"
#include "Kaarberegning.h"
#include "LatentSkattBeregning.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int antall = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    QTemporaryDir tmp;

    tb::Eiendomsverdier e;
    for (int i = 0; i < antall; ++i) {
        // The types go round 0, 1, 2, and the remainder below keeps the group index within the
        // list of that type, whatever its length.
        const int type = i % 3;
        const QStringList &grupper = tb::VerdierEiendom::grupper(type);
        tb::Verdier2020 v;
        v.ID = i + 1;
        v.NARINGSTYPE = type;
        v.KOSTPRISOPPGAVE = grupper.at(i % grupper.size());
        v.BESKRIVELSE = QStringLiteral("Objekt %1; del").arg(i);
        // The steps give each object its own amounts: i = 2 gets 115838 as full value and 27142 as
        // balance value.
        v.FULLVERDI = 100000 + 7919 * i;
        v.SALDOVERDI = 20000 + 3571 * i;
        v.BYGGEAAR = QString::number(1950 + i);
        e.liste << v;
    }
    // The file must be there before the first timed run loads it. Each run saves again, so later
    // runs read what the one before wrote.
    tb::VerdierEiendomFil(tmp.path()).save(e.liste);
    // Read once, outside the clock: the capitalisation is timed without the reading of its tables.
    const auto tabeller = tb::KaarTabeller::les(QStringLiteral(TB_SOURCE_DIR "/programdir/TABELLER"));

    double best = 1e9;
    std::int64_t kontroll = 0;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer t;
        t.start();
        tb::VerdierEiendomFil fil(tmp.path());
        tb::Eiendomsverdier m;
        m.liste = fil.load();
        m.sorter();
        const auto gammel = m.gammelStruktur();
        // Adds results from each run to a total that is printed at the end, so the compiler cannot
        // drop the calculations as unused.
        kontroll += m.sumFullverdi() + m.sumSaldoverdi() + gammel[tb::VerdierFastEiendomOld::Jord1].FULLVERDI;
        fil.save(m.liste);

        tb::LatentSkattBeregning l;
        l.fra(tb::VerdierLatentSkatt::standard());
        for (int i = 0; i < l.Linjer; ++i)
            l.linjer[i].verdi = 100000 * (i + 1);
        tb::Tommerkonto tk;
        tk.faktiskInntekt = {100000, 90000, 80000, 70000};
        tk.beregn();
        l.linjer[10].verdi = tk.overUnderheng;
        l.beregn();

        tb::Kaarberegning k;
        k.innehaver.alder = 69;
        k.medEktefelle = true;
        k.ektefelle.alder = 64;
        k.ektefelle.mann = false;
        k.aarligBo = 24000;
        k.aarligAnnet = 12000;
        k.beregn(tabeller);
        kontroll += l.sum + k.totalBo;
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    std::printf("Full recalculation with %d property objects: best of 20 %.3f ms (target < 5 ms) [%lld]\n", antall,
                best, static_cast<long long>(kontroll));
    return 0;
}
