// Writes what the engine makes of every shipped Word template filled with the
// demo case, and of the benchmark template filled with 30 and 300 bookmarks,
// to a folder: one .xml file a document holding its XML parts in name order.
// Two builds' folders are compared with diff to show that an engine change
// leaves every byte as it was. The clock is fixed, so comment dates agree.
// Needs the build's program folder (target "programdir").
//
//   fill_golden_bench OUTDIR
#include "bench_fieldfill.h"
#include "bench_template.h"

#include "Clock.h"
#include "DocxPackage.h"
#include "FieldEngine.h"
#include "SentralData.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "WordInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QTimeZone>

#include <algorithm>
#include <cstdio>

namespace {

// The XML parts of a .docx, each after a line naming it.
bool dumpParts(const QString &docx, const QString &target)
{
    QFile in(docx);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    auto pkg = tb::word::DocxPackage::fromBytes(in.readAll(), docx);
    QByteArray out;
    std::vector<QString> names = pkg->partNames();
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        out += "==== " + name.toUtf8() + "\n" + pkg->partBytes(name) + "\n";
    }
    QFile f(target);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::printf("usage: fill_golden_bench OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    const QString prog = QStringLiteral(TB_BINARY_DIR "/programdir");
    if (!QFileInfo(prog + "/Dokumenter/Bokmerker.txt").isFile()) {
        std::printf("build the programdir target first\n");
        return 1;
    }
    const tb::FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(9, 30), QTimeZone::utc()));
    tb::Clock::setInstance(&clock);
    QTemporaryDir dir;
    KvernloInnstillinger konst(prog);
    konst.SetDataDir(dir.path());
    KvernloKonstanter = &konst;
    InitialiserVXGlobals();

    const QString caseDir = writeDemoCase(dir.path());
    tb::SentralData sentral(caseDir);
    sentral.load();
    const FieldEngine::Mapping mapping = FieldEngine::Mapping::Les(prog + "/Dokumenter");
    MyWordInterface word(16);
    int written = 0;
    for (const QString &name : QDir(prog + "/Dokumenter/Maler").entryList({"*.doc"}, QDir::Files, QDir::Name)) {
        const QString file = caseDir + "/Dokumenter/" + name;
        QFile::remove(file);
        QFile::copy(prog + "/Dokumenter/Maler/" + name, file);
        const QString id = "DOK" + name.mid(3).section('.', 0, 0);
        FieldEngine e(sentral, mapping, id, QStringLiteral("Ola Rådgiver"));
        fillShippedTemplate(e, word, file, name);
        written += dumpParts(file, outDir + "/" + name + ".xml");
    }
    for (const int bookmarks : {30, 300}) {
        const QString path = dir.filePath(QStringLiteral("Mal%1.docx").arg(bookmarks));
        const QString out = dir.filePath(QStringLiteral("Fylt%1.docx").arg(bookmarks));
        QFile f(path);
        const QByteArray bytes = makeTemplate(bookmarks, true);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
        f.close();
        fillTemplate(path, out, bookmarks);
        written += dumpParts(out, outDir + QStringLiteral("/Mal%1.xml").arg(bookmarks));
    }
    std::printf("%d documents written to %s\n", written, qPrintable(outDir));
    FrigjorVXGlobals();
    tb::Clock::setInstance(nullptr);
    return 0;
}
