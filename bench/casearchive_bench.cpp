// Exporting and importing a large case (many small files, about 200 MB) as a
// zip archive, beside the zip and unzip programs on the same folder.
#include "CaseArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Starts the program directly, without a shell, and waits without a time limit, since -1 turns off
// the usual 30 seconds. The milliseconds returned include starting the process.
double run(const QString &program, const QStringList &args, const QString &cwd)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Sizes run from 8000 to 23999 bytes and average about 16000, so the default 12000 files come
    // to roughly 190 MB.
    const int files = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 12000;
    QTemporaryDir dir;
    const QString caseDir = dir.filePath("Tunbytte0001");
    // Documents compress like documents: text with some repetition.
    QRandomGenerator rng(7);
    qint64 total = 0;
    for (int i = 0; i < files; ++i) {
        // Spreads the files evenly over 40 folders, 300 in each by default.
        const QString sub = caseDir + QStringLiteral("/Dokumenter/Mappe%1").arg(i % 40);
        QDir().mkpath(sub);
        QByteArray bytes;
        // The generator has a fixed seed, so every run builds files of the same sizes and contents
        // and timings can be compared.
        const int size = 8000 + int(rng.bounded(16000));
        // Adds whole lines until the size is reached, so a file may end up to a line longer. The
        // total therefore counts the real bytes.
        while (bytes.size() < size)
            bytes += QByteArray::number(rng.generate()) + " Kjøpekontrakt fast eiendom, Nordgarden gnr. 12 bnr. 3\n";
        QFile f(sub + QStringLiteral("/Dok%1_v1.doc").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        total += bytes.size();
    }
    std::printf("case: %d files, %.1f MB\n", files, double(total) / 1e6);

    QElapsedTimer t;
    t.start();
    tb::CaseArchive::Pakk(caseDir, dir.filePath("eksport.zip"));
    const double ours = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    tb::CaseArchive::Pakkut(dir.filePath("eksport.zip"), dir.filePath("import"));
    const double oursIn = double(t.nsecsElapsed()) / 1e6;
    std::printf("export %.0f ms, import %.0f ms (archive %.1f MB)\n", ours, oursIn,
                double(QFile(dir.filePath("eksport.zip")).size()) / 1e6);

    // Both programs are needed. Without them the run still counts as successful, as its own
    // figures are already printed.
    if (QStandardPaths::findExecutable("zip").isEmpty() || QStandardPaths::findExecutable("unzip").isEmpty()) {
        std::printf("zip/unzip not installed: no comparison\n");
        return 0;
    }
    // Run inside the case folder with ".", so the entries get relative paths. The archive lies
    // outside that folder and cannot be packed into itself.
    const double zip = run("zip", {"-q", "-r", "-6", dir.filePath("zip.zip"), "."}, caseDir);
    QDir().mkpath(dir.filePath("unzip"));
    const double unzip = run("unzip", {"-q", dir.filePath("zip.zip"), "-d", dir.filePath("unzip")}, dir.path());
    std::printf("zip %.0f ms, unzip %.0f ms\n", zip, unzip);
    // Above 1 means CaseArchive took longer: 3000 ms against 2000 ms gives 1.50.
    std::printf("ratio export/zip %.2f, import/unzip %.2f\n", ours / zip, oursIn / unzip);
    return 0;
}
