// Fills a 40-page template (300 bookmarks, 50 form fields) the way the Word
// layer does and saves it; prints the time beside one LibreOffice conversion.
// Then fills templates of 300, 1,000 and 3,000 bookmarks through the Word
// layer, to show how the time grows with the number of bookmarks.
//
//   wordengine_bench [--runs N] [--no-office] [--no-growth] [template-file]
//
// With a file name the 300-bookmark template is written there and the program
// stops (for profiling with other tools).
#include "bench_template.h"

#include "DocxPackage.h"
#include "OfficeRunner.h"
#include "WordEngine.h"
#include "WordInterface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace tb::word;

// What the document page does through the Word layer: open, remove the
// comments, fill every bookmark with a comment and every form field, save.
static double fillThroughWordLayer(const QString &path, int bookmarks)
{
    QElapsedTimer t;
    t.start();
    MyWordInterface word(16);
    word.OpenDoc(path, QStringLiteral("Avtale"));
    word.FjernAlleKommentarer();
    const QString comment = QStringLiteral("Denne informasjonen hentes fra sentrale data i Tunbytte");
    for (int i = 0; i < bookmarks; ++i)
        word.SettTekstDokument(QStringLiteral("SI%1").arg(10000 + i), QStringLiteral("Verdi nr. %1 æøå").arg(i),
                               comment, QString());
    for (int i = 0; i < 50; ++i)
        word.SettTekstSkjema(QStringLiteral("SF%1").arg(100 + i), QStringLiteral("Felt %1").arg(i));
    word.SaveDoc();
    word.CloseDocument(false);
    return double(t.nsecsElapsed()) / 1e6;
}

static double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    int repeats = 7;
    bool office = true, growth = true;
    QString templateFile;
    const QStringList args = qapp.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            repeats = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--no-office"))
            office = false;
        else if (args[i] == QLatin1String("--no-growth"))
            growth = false;
        else
            templateFile = args[i];
    }
    const QString path = templateFile.isEmpty() ? dir.filePath(QStringLiteral("Mal.doc")) : templateFile;
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(makeTemplate());
    }
    if (!templateFile.isEmpty())
        return 0;
    std::vector<double> runs;
    for (int i = 0; i < repeats; ++i)
        runs.push_back(fillTemplate(path, dir.filePath(QStringLiteral("Fylt%1.doc").arg(i)), 300));
    std::sort(runs.begin(), runs.end());
    const double fillMedian = median(runs);
    std::printf("engine open + fill 300 bookmarks (with comments) + 50 form fields + save: median %.1f ms (min %.1f, "
                "max %.1f)\n",
                fillMedian, runs.front(), runs.back());

    // Growth with the number of bookmarks, through the Word layer.
    for (const int n : {300, 1000, 3000}) {
        if (!growth)
            break;
        const QString grown = dir.filePath(QStringLiteral("Mal%1.doc").arg(n));
        const QByteArray bytes = makeTemplate(n, true);
        std::vector<double> times;
        for (int i = 0; i < std::min(repeats, 5); ++i) {
            QFile f(grown);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            f.close();
            times.push_back(fillThroughWordLayer(grown, n));
        }
        std::printf("Word layer fill of %4d bookmarks (with comments) + 50 form fields: median %.1f ms (%.3f ms per "
                    "bookmark)\n",
                    n, median(times), median(times) / n);
    }

    if (!office)
        return 0;
    if (!OfficeRunner::officeAvailable()) {
        std::printf("LibreOffice not installed: no comparison\n");
        return 0;
    }
    QElapsedTimer t;
    t.start();
    const QByteArray pdf = OfficeRunner::convert(path, QStringLiteral("pdf"), QStringLiteral("pdf"));
    const double officeTime = double(t.nsecsElapsed()) / 1e6;
    std::printf("LibreOffice headless conversion of the same file to PDF: %.1f ms (%lld bytes)\n", officeTime,
                static_cast<long long>(pdf.size()));
    std::printf("ratio: %.0f x\n", officeTime / fillMedian);
    return 0;
}
