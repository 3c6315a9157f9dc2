// The field engine over the largest shipped template and the demo case:
// open, transfer every code, save, as the Word document page does. Prints the
// median beside one LibreOffice conversion of the same file, and the peak
// memory. Needs the build's program folder (target "programdir").
#include "bench_fieldfill.h"

#include "FieldEngine.h"
#include "OfficeRunner.h"
#include "SentralData.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "WordInterface.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using tb::word::OfficeRunner;

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin. It lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString prog = QStringLiteral(TB_BINARY_DIR "/programdir");
    // This file stands as the sign that the program folder has been built.
    if (!QFileInfo(prog + "/Dokumenter/Bokmerker.txt").isFile()) {
        std::printf("build the programdir target first\n");
        return 1;
    }
    QTemporaryDir dir;
    KvernloInnstillinger konst(prog);
    konst.SetDataDir(dir.path());
    // The global points at a local object, so konst must live until the shared state is released
    // at the end. The data folder is temporary, which keeps the run away from real cases.
    KvernloKonstanter = &konst;
    InitialiserVXGlobals();

    // The largest shipped Word template.
    QString largest;
    qint64 size = 0;
    // Keeps the largest size so far; among equals the first one found stays.
    for (const QFileInfo &fi : QDir(prog + "/Dokumenter/Maler").entryInfoList({"*.doc"}, QDir::Files))
        if (fi.size() > size && fi.fileName() != "Fraser.doc") {
            size = fi.size();
            largest = fi.fileName();
        }
    // Drops the first three characters and everything from the first dot: Dok101.doc gives DOK101.
    const QString id = "DOK" + largest.mid(3).section('.', 0, 0);
    const QString caseDir = writeDemoCase(dir.path());
    tb::SentralData sentral(caseDir);
    sentral.load();
    const FieldEngine::Mapping mapping = FieldEngine::Mapping::Les(prog + "/Dokumenter");

    // Made once and reused, so its construction is not part of the timings. The same holds for the
    // central data and the mapping above.
    MyWordInterface word(16);
    std::vector<double> runs;
    int codes = 0;
    for (int i = 0; i < 15; ++i) {
        const QString file = caseDir + "/Dokumenter/" + largest;
        // QFile::copy does not overwrite, so without the removal later runs would work on a
        // document that is already filled.
        QFile::remove(file);
        QFile::copy(prog + "/Dokumenter/Maler/" + largest, file);
        // Starts after the copying, but before the engine is built, so each run includes the
        // making of a new engine.
        QElapsedTimer t;
        t.start();
        FieldEngine e(sentral, mapping, id, QStringLiteral("Ola Rådgiver"));
        fillShippedTemplate(e, word, file, largest);
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
        // Counts the semicolons in the list of codes, after the run's time has been taken.
        codes = int(e.GenererValgteBokMerker().count(';'));
    }
    std::sort(runs.begin(), runs.end());
    // With 15 sorted runs this is index 7, the middle one, so a slow first run hardly affects it.
    const double median = runs[runs.size() / 2];
    std::printf("%s (%lld bytes, %d codes): open + fill + save median %.1f ms (min %.1f, max %.1f)\n",
                qPrintable(largest), static_cast<long long>(size), codes, median, runs.front(), runs.back());

    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux reports ru_maxrss in kilobytes. It is the highest value for this process so far, not
    // for one run, and is read before the conversion below.
    std::printf("peak memory: %.1f MB\n", double(ru.ru_maxrss) / 1024.0);

    if (!OfficeRunner::officeAvailable()) {
        std::printf("LibreOffice not installed: no comparison\n");
        FrigjorVXGlobals();
        return 0;
    }
    QElapsedTimer t;
    t.start();
    // Converts the untouched template, once, so this figure is a single sample beside a median.
    const QByteArray pdf = OfficeRunner::convert(prog + "/Dokumenter/Maler/" + largest, "pdf", "pdf");
    const double office = double(t.nsecsElapsed()) / 1e6;
    std::printf("LibreOffice headless conversion of the same file to PDF: %.1f ms (%lld bytes)\n", office,
                static_cast<long long>(pdf.size()));
    // Shows how many fills fit in one conversion: 3000 ms against a median of 30 ms prints 100 x.
    std::printf("ratio: %.0f x\n", office / median);
    FrigjorVXGlobals();
    return 0;
}
