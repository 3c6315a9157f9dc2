// Fills a 40-page template (300 bookmarks, 50 form fields) the way the Word
// layer does and saves it; prints the time beside one LibreOffice conversion.
// Then fills templates of 300, 1,000 and 3,000 bookmarks through the Word
// layer, to show how the time grows with the number of bookmarks.
//
//   wordengine_bench [--runs N] [--no-office] [--no-growth] [template-file]
//
// With a file name the 300-bookmark template is written there and the program
// stops (for profiling with other tools).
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

// Nine bookmarks a page; at least 40 pages.
static QByteArray makeTemplate(int bookmarks = 300, bool quiet = false)
{
    std::string body;
    int bookmark = 0, field = 0;
    const int pages = std::max(40, (bookmarks + 8) / 9);
    for (int page = 0; page < pages; ++page) {
        for (int para = 0; para < 25; ++para) {
            body += "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Times New "
                    "Roman\"/><w:sz w:val=\"24\"/></w:rPr>"
                    "<w:t xml:space=\"preserve\">Avsnitt " +
                    std::to_string(para) + " på side " + std::to_string(page) +
                    " med vanlig tekst som fyller linjen slik en avtale gjør. </w:t></w:r>";
            if (para % 3 == 0 && bookmark < bookmarks) {
                const std::string id = std::to_string(bookmark);
                body += "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"SI" + std::to_string(10000 + bookmark) +
                        "\"/><w:r><w:rPr><w:b/></w:rPr><w:t>XXXXXX</w:t></w:r><w:bookmarkEnd w:id=\"" + id + "\"/>";
                ++bookmark;
            } else if (para % 3 == 1 && field < 50 && page % 4 != 3) {
                const std::string name = "SF" + std::to_string(100 + field);
                body += "<w:bookmarkStart w:id=\"" + std::to_string(1000 + field) + "\" w:name=\"" + name +
                        "\"/>"
                        "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" +
                        name +
                        "\"/><w:enabled/><w:textInput/></w:ffData></w:fldChar></w:r><w:r><w:instrText "
                        "xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
                        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>     </w:t></w:r><w:r><w:fldChar "
                        "w:fldCharType=\"end\"/></w:r>"
                        "<w:bookmarkEnd w:id=\"" +
                        std::to_string(1000 + field) + "\"/>";
                ++field;
            }
            body += "<w:r><w:t xml:space=\"preserve\"> Slutt.</w:t></w:r></w:p>";
        }
        if (page < pages - 1)
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    }
    auto pkg = DocxPackage::createEmpty();
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                            body + "<w:sectPr/></w:body></w:document>";
    pkg->createXmlPart(QStringLiteral("word/document.xml"), doc.c_str());
    if (!quiet)
        std::printf("template: %d bookmarks, %d form fields, %zu bytes of document XML\n", bookmark, field, doc.size());
    return pkg->toBytes();
}

static double fillOnce(const QString &path, const QString &out)
{
    QElapsedTimer t;
    t.start();
    Application app;
    Document &d = app.documents().open(path);
    Bookmarks bm = d.bookmarks();
    const QString comment = QStringLiteral("Denne informasjonen hentes fra sentrale data i Tunbytte");
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("SI%1").arg(10000 + i);
        if (!bm.exists(name))
            continue;
        Range r = bm.item(name).range();
        r.setText(QStringLiteral("Verdi nr. %1 æøå").arg(i));
        r.select();
        bm.add(name, d.selection().range());
        Range s = bm.item(name).range();
        (void)s.start();
        d.comments().add(s, comment);
    }
    FormFields ff = d.formFields();
    for (int i = 0; i < 50; ++i)
        ff.item(QStringLiteral("SF%1").arg(100 + i)).setResult(QStringLiteral("Felt %1").arg(i));
    d.deleteAllComments();
    d.saveAs(out);
    d.close(false);
    return double(t.nsecsElapsed()) / 1e6;
}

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
        runs.push_back(fillOnce(path, dir.filePath(QStringLiteral("Fylt%1.doc").arg(i))));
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
