// Fills a 40-page template (300 bookmarks, 50 form fields) the way the Word
// layer does and saves it; prints the time beside one LibreOffice conversion.
#include "DocxPackage.h"
#include "OfficeRunner.h"
#include "WordEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace tb::word;

static QByteArray makeTemplate()
{
    std::string body;
    int bookmark = 0, field = 0;
    for (int page = 0; page < 40; ++page) {
        for (int para = 0; para < 25; ++para) {
            body += "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Times New "
                    "Roman\"/><w:sz w:val=\"24\"/></w:rPr>"
                    "<w:t xml:space=\"preserve\">Avsnitt " +
                    std::to_string(para) + " på side " + std::to_string(page) +
                    " med vanlig tekst som fyller linjen slik en avtale gjør. </w:t></w:r>";
            if (para % 3 == 0 && bookmark < 300) {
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
        if (page < 39)
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    }
    auto pkg = DocxPackage::createEmpty();
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                            body + "<w:sectPr/></w:body></w:document>";
    pkg->createXmlPart(QStringLiteral("word/document.xml"), doc.c_str());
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

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    // With a file name: write the template there (for profiling) and stop.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("Mal.doc"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(makeTemplate());
    }
    if (argc > 1)
        return 0;
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i)
        runs.push_back(fillOnce(path, dir.filePath(QStringLiteral("Fylt%1.doc").arg(i))));
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    std::printf("engine open + fill 300 bookmarks (with comments) + 50 form fields + save: median %.1f ms (min %.1f, "
                "max %.1f)\n",
                median, runs.front(), runs.back());
    if (!OfficeRunner::officeAvailable()) {
        std::printf("LibreOffice not installed: no comparison\n");
        return 0;
    }
    QElapsedTimer t;
    t.start();
    const QByteArray pdf = OfficeRunner::convert(path, QStringLiteral("pdf"), QStringLiteral("pdf"));
    const double office = double(t.nsecsElapsed()) / 1e6;
    std::printf("LibreOffice headless conversion of the same file to PDF: %.1f ms (%lld bytes)\n", office,
                static_cast<long long>(pdf.size()));
    std::printf("ratio: %.0f x\n", office / median);
    return 0;
}
