/*
 * Builds a Word document from strings of raw XML and times the engine filling it. The two
 * functions are tied together just by the names of bookmarks and fields, so a change of numbering
 * in one must be made in the other. A bookmark that is missing is skipped by the fill, but the 50
 * fields are fetched without a test and must all be there.
 */
#pragma once

// The benchmarks' template: a document of at least 40 pages with the given
// number of bookmarks (SI10000, SI10001, ...) over "XXXXXX" in bold, and 50
// text form fields (SF100 to SF149) with bookmarks of their own; and its fill
// through the engine.

#include "DocxPackage.h"
#include "WordEngine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <string>

// Nine bookmarks a page; at least 40 pages.
inline QByteArray makeTemplate(int bookmarks = 300, bool quiet = false)
{
    std::string body;
    int bookmark = 0, field = 0;
    // Rounds up to whole pages. 300 bookmarks need 308 / 9 = 34 pages and are raised to 40, while
    // 3000 need 3008 / 9 = 334.
    const int pages = std::max(40, (bookmarks + 8) / 9);
    for (int page = 0; page < pages; ++page) {
        for (int para = 0; para < 25; ++para) {
            body += "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Times New "
                    "Roman\"/><w:sz w:val=\"24\"/></w:rPr>"
                    "<w:t xml:space=\"preserve\">Avsnitt " +
                    std::to_string(para) + " på side " + std::to_string(page) +
                    " med vanlig tekst som fyller linjen slik en avtale gjør. </w:t></w:r>";
            // Paragraphs 0, 3, 6 up to 24 carry a bookmark, which gives the nine a page that the
            // page count relies on. With 300 bookmarks, 33 pages are full and the next holds the
            // last three.
            if (para % 3 == 0 && bookmark < bookmarks) {
                const std::string id = std::to_string(bookmark);
                body += "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"SI" + std::to_string(10000 + bookmark) +
                        "\"/><w:r><w:rPr><w:b/></w:rPr><w:t>XXXXXX</w:t></w:r><w:bookmarkEnd w:id=\"" + id + "\"/>";
                ++bookmark;
            } else if (para % 3 == 1 && field < 50 && page % 4 != 3) {
                // Paragraphs 1, 4 up to 22 can hold a field, eight a page, and every fourth page
                // has none. Pages 0 to 2 and 4 to 6 take 48 and page 8 the last two, so the
                // minimum of 40 pages always has room for all 50.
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
        // The break goes between pages only; one after the last would add an empty page.
        if (page < pages - 1)
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    }
    auto pkg = tb::word::DocxPackage::createEmpty();
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                            body + "<w:sectPr/></w:body></w:document>";
    pkg->createXmlPart(QStringLiteral("word/document.xml"), doc.c_str());
    if (!quiet)
        std::printf("template: %d bookmarks, %d form fields, %zu bytes of document XML\n", bookmark, field, doc.size());
    return pkg->toBytes();
}

// Opens the template, sets the first `bookmarks` bookmarks with a comment
// each as the Word layer does, fills the 50 form fields, deletes every
// comment and saves to `out`; returns the milliseconds taken.
inline double fillTemplate(const QString &path, const QString &out, int bookmarks)
{
    using namespace tb::word;
    QElapsedTimer t;
    // Started before the engine's Application is made, so its set-up counts in the result, as do
    // saving and closing.
    t.start();
    Application app;
    Document &d = app.documents().open(path);
    Bookmarks bm = d.bookmarks();
    const QString comment = QStringLiteral("Denne informasjonen hentes fra sentrale data i Tunbytte");
    for (int i = 0; i < bookmarks; ++i) {
        const QString name = QStringLiteral("SI%1").arg(10000 + i);
        // Lets the caller ask for more bookmarks than the template holds.
        if (!bm.exists(name))
            continue;
        Range r = bm.item(name).range();
        r.setText(QStringLiteral("Verdi nr. %1 æøå").arg(i));
        r.select();
        // Sets the name again over the newly written text. The range is then looked up afresh by
        // name, so that the comment is attached to what the bookmark covers now.
        bm.add(name, d.selection().range());
        Range s = bm.item(name).range();
        (void)s.start();
        d.comments().add(s, comment);
    }
    FormFields ff = d.formFields();
    for (int i = 0; i < 50; ++i)
        ff.item(QStringLiteral("SF%1").arg(100 + i)).setResult(QStringLiteral("Felt %1").arg(i));
    // Comments are added above just to be removed here, so the measured time includes both.
    d.deleteAllComments();
    d.saveAs(out);
    d.close(false);
    return double(t.nsecsElapsed()) / 1e6;
}
