// docgen <sources> <Dokumenter folder> [<report templates folder>]
//
// Writes the shipped document set from readable sources:
//   data/*.txt           data files, written in Windows-1252 with CR LF
//   Maler/, NMaler/      *.txt  Word templates, written as <name>.doc (.docx content)
//                        *.form PDF forms, written as <name>.pdf
// The output is the same byte for byte on every run: fixed zip times, a fixed
// entry order and a fixed PDF id.
//
// Template source: one paragraph per line (UTF-8). "# " starts a heading,
// "## " a bold line, "### " a sub-heading, "| a | b |" a table row (cells separated by "|"). In the
// text, {NAME} is a bookmark NAME at that place, {T:NAME} a text form field and
// {X:NAME} a check box, both inside a bookmark of their name; a tab character
// is a tab. A first line "!skjema" protects the document for form filling.
//
// A line "---" is a page break. A line "!tabell 40 20 20 20 [skrift=18]" gives
// the next table its column widths (per cent) and font size (half-points); a
// cell starting with ">" holds an amount, right-aligned in a fixed-pitch font.
// A line "!tabulator 40 70" gives the next paragraph left tab stops at those
// per cents of the text width.
//
// PDF form source: lines "kind|name|label|x|y|width|extra" (see lagPdf).
//
// With a third argument, the report templates of the calculations program
// (Rapporter/*.txt) are written into that folder as <name>.doc.

#include "TextFile.h"
#include "../common/Kildefil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

using kilde::lesUtf8;

// Throws when the file cannot be opened for writing or takes fewer bytes than given; main() turns
// that into exit status 1.
void skriv(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.exists() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
        return; // unchanged: keep the time stamp
    // The file may still be open from the comparison, and an open QFile cannot be opened again. On
    // a file that was never opened, close() does nothing.
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString xmlEsc(const QString &s)
{
    QString o = s;
    // The ampersand must go first: replaced after the others it would hit their entities too, and
    // "<" would end as "&amp;lt;".
    o.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    return o;
}

// ---------------------------------------------------------------------------
// Word templates

const char *kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Collects the body of word/document.xml while lagDocx() feeds it the source lines in order. A
// directive line writes nothing itself: its values wait in the neste members until the next table
// or plain paragraph takes them, so the result depends on the order of the avsnitt() calls.
struct Docx {
    QString body;
    // Id of the next bookmark. bokmerkeSlutt() advances it, which keeps the ids unique within a
    // document.
    int bookmarkId = 0;
    // Set from a first line "!skjema"; lagDocx() then writes the form protection into the settings
    // part.
    bool skjema = false;
    // Column widths (per cent of the text width) and font size (half-points)
    // of the next table, then of the table being written.
    QList<int> nesteBredder, bredder, nesteTab;
    // 0 means that the table has no size of its own and its text takes the size of the styles.
    int nesteSkrift = 0, skrift = 0;
    // As a set it holds a size once however many tables use it, so lagDocx() defines each pair of
    // styles only once.
    QSet<int> storrelser; // the table font sizes used

    // Turns plain text into runs that all carry the same properties. The text is split at tabs and
    // each part again at U+2011; the separators come back as elements in runs of their own, and
    // empty pieces write nothing. "a", tab, "b" thus gives three runs, and an empty text gives
    // none.
    QString run(const QString &text, bool bold = false, int halfPoints = 0) const
    {
        QString rpr;
        // Without bold or a size rpr stays empty, and the run takes its look from the style of its
        // paragraph.
        if (bold || halfPoints)
            rpr = "<w:rPr>" + QString(bold ? "<w:b/>" : "") +
                  (halfPoints ? QString("<w:sz w:val=\"%1\"/>").arg(halfPoints) : QString()) + "</w:rPr>";
        QString out;
        const QStringList parts = text.split('\t');
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                out += "<w:r>" + rpr + "<w:tab/></w:r>";
            // A non-breaking hyphen (U+2011) in the source is Word's own, so
            // that a code such as "RF-1013" is never broken at the line end.
            const QStringList biter = parts[i].split(QChar(0x2011));
            for (int j = 0; j < biter.size(); ++j) {
                if (j > 0)
                    out += "<w:r>" + rpr + "<w:noBreakHyphen/></w:r>";
                // xml:space="preserve" keeps blanks at the ends of a run, such as the one between
                // a word and the bookmark after it.
                if (!biter[j].isEmpty())
                    out += "<w:r>" + rpr + "<w:t xml:space=\"preserve\">" + xmlEsc(biter[j]) + "</w:t></w:r>";
            }
        }
        return out;
    }

    // Uses the current id without advancing it. The matching bokmerkeSlutt() has to be called
    // before the next start, or two bookmarks would share an id; bookmarks therefore do not nest.
    QString bokmerkeStart(const QString &name)
    {
        return QString("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(bookmarkId).arg(name);
    }
    QString bokmerkeSlutt() { return QString("<w:bookmarkEnd w:id=\"%1\"/>").arg(bookmarkId++); }

    // Builds a Word form field within a bookmark of the same name. Kind "X" makes a check box and
    // any other kind a text field. The runs must keep their order, begin, instruction, end, since
    // Word reads a field as the span between its marks.
    QString felt(const QString &kind, const QString &name)
    {
        QString o = bokmerkeStart(name);
        if (kind == "X") {
            o += "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
                 "\"/><w:enabled/><w:calcOnExit w:val=\"0\"/><w:checkBox><w:sizeAuto/><w:default w:val=\"0\"/>"
                 "</w:checkBox></w:ffData></w:fldChar></w:r>"
                 "<w:r><w:instrText xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r>"
                 "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
        } else {
            // Unlike the check box, a text field has a "separate" mark, and what stands between it
            // and the end mark is the field's visible content: five en spaces, so that an empty
            // field has some width.
            o += "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
                 "\"/><w:enabled/><w:calcOnExit w:val=\"0\"/><w:textInput/></w:ffData></w:fldChar></w:r>"
                 "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
                 "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                 "<w:r><w:t xml:space=\"preserve\">\u2002\u2002\u2002\u2002\u2002</w:t></w:r>"
                 "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
        }
        return o + bokmerkeSlutt();
    }

    // The runs of one line of text with its fields.
    QString innhold(const QString &line, bool bold = false, int halfPoints = 0)
    {
        // Group 1 is the field kind, empty for a plain bookmark, and group 2 the name. Braces
        // around something else, such as "{1}" or "{}", do not match and stay in the text as they
        // are.
        static const QRegularExpression re("\\{(?:([TX]):)?([A-Za-z][A-Za-z0-9_]*)\\}");
        QString out;
        qsizetype pos = 0;
        auto it = re.globalMatch(line);
        // Text and fields are written alternately. For "Navn: {T:NAVN}." the loop writes the run
        // "Navn: " and then the field, and moves pos behind the brace; the remaining "." is
        // written after the loop. A line without fields never enters the loop and is written whole
        // at the end.
        while (it.hasNext()) {
            const auto m = it.next();
            out += run(line.mid(pos, m.capturedStart() - pos), bold, halfPoints);
            if (m.captured(1).isEmpty()) {
                // Start before end: the operands of "+" have no fixed order.
                const QString start = bokmerkeStart(m.captured(2));
                out += start + bokmerkeSlutt();
            } else
                out += felt(m.captured(1), m.captured(2));
            pos = m.capturedEnd();
        }
        return out + run(line.mid(pos), bold, halfPoints);
    }

    // Per cent of the text width (A4 less two margins of 1417) in twips.
    static int twips(int prosent) { return (11906 - 2 * 1417) * prosent / 100; }

    // Adds one source line to body or stores a directive for later. The blank belongs to each
    // heading prefix, so "## x" does not match "# " and the order of the heading tests does not
    // matter. A line that fits no form becomes an ordinary paragraph, also when it is empty.
    void avsnitt(const QString &line)
    {
        if (line.startsWith("# ")) {
            body += "<w:p><w:pPr><w:pStyle w:val=\"Overskrift1\"/></w:pPr>" + innhold(line.mid(2)) + "</w:p>";
        } else if (line.startsWith("### ")) {
            body += "<w:p><w:pPr><w:pStyle w:val=\"Overskrift3\"/></w:pPr>" + innhold(line.mid(4)) + "</w:p>";
        } else if (line.startsWith("## ")) {
            body += "<w:p><w:pPr><w:pStyle w:val=\"Overskrift2\"/></w:pPr>" + innhold(line.mid(3)) + "</w:p>";
        } else if (line.startsWith("!tabell ")) {
            // "!tabell 40 20 20 20 [skrift=18]": the next table's column widths
            // in per cent of the text width, and its font size in half-points.
            nesteBredder.clear();
            // Both values are reset, so a second directive ahead of the same table replaces the
            // first one completely.
            nesteSkrift = 0;
            // The size may stand anywhere among the widths. A word that is no number is read as 0.
            for (const QString &t : line.mid(8).split(' ', Qt::SkipEmptyParts)) {
                if (t.startsWith("skrift="))
                    nesteSkrift = t.mid(7).toInt();
                else
                    nesteBredder.append(t.toInt());
            }
        } else if (line.startsWith("!tabulator ")) {
            nesteTab.clear();
            for (const QString &t : line.mid(11).split(' ', Qt::SkipEmptyParts))
                nesteTab.append(t.toInt());
        } else if (line.startsWith('|')) {
            // "| a | b |" splits into "", " a ", " b " and "". The first piece is dropped
            // unconditionally, the last only when blank, so the closing bar may be left out. A row
            // whose last cell is blank needs it, though: "| a | |" has two cells, but "| a |" and
            // "| a | " have one.
            QStringList cells = line.split('|');
            cells.removeFirst();
            if (!cells.isEmpty() && cells.last().trimmed().isEmpty())
                cells.removeLast();
            // Consecutive rows make one table.
            if (body.endsWith("</w:tbl>")) {
                // Cutting off the end tag reopens the table, and the end of this branch closes it
                // again, so body is well-formed after each call. A directive between two rows does
                // not part them, since it adds nothing to body; an empty line does, because it
                // becomes a paragraph.
                body.chop(int(strlen("</w:tbl>")));
            } else {
                // The waiting values now belong to this table, and the rows that follow read them
                // from bredder and skrift. Clearing the waiting ones leaves the next table without
                // widths or size unless it has a directive of its own.
                bredder = nesteBredder;
                skrift = nesteSkrift;
                if (skrift)
                    storrelser.insert(skrift);
                nesteBredder.clear();
                nesteSkrift = 0;
                QString grid;
                // The first row decides the number of grid columns; those beyond the given widths
                // get no width. A width of 40 becomes 9072 * 40 / 100 = 3628 twips, the fraction
                // being cut off.
                for (int i = 0; i < cells.size(); ++i)
                    grid += i < bredder.size() ? QString("<w:gridCol w:w=\"%1\"/>").arg(twips(bredder[i]))
                                               : QString("<w:gridCol/>");
                // The fixed layout, used only when widths are given, makes Word keep them instead
                // of fitting the columns to their content.
                body += "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/>" +
                        QString(bredder.isEmpty() ? "" : "<w:tblLayout w:type=\"fixed\"/>") +
                        "<w:tblBorders>"
                        "<w:top w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/>"
                        "<w:insideH w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr><w:tblGrid>" +
                        grid + "</w:tblGrid>";
            }
            // cantSplit keeps a row together on one page.
            body += "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
            for (int i = 0; i < cells.size(); ++i) {
                QString c = cells[i].trimmed();
                const QString tcPr =
                    i < bredder.size()
                        ? QString("<w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>").arg(twips(bredder[i]))
                        : QString();
                // ">" starts an amount: right-aligned in a fixed-pitch font, so
                // that amounts padded with blanks line up.
                // A table with a font size of its own takes it from a paragraph
                // style, so that the text a field is filled with keeps it.
                QString pPr;
                // The mark is tested after trimming, and the blanks behind it go too: "> 100,00"
                // is written as "100,00".
                if (c.startsWith('>')) {
                    c = c.mid(1).trimmed();
                    // The style names carry the size: 18 gives Belop18 here and Tabell18 for the
                    // other cells. lagDocx() defines these from storrelser, while the plain Belop
                    // stands in kStyles; the names must agree in all three places.
                    pPr = skrift ? QString("<w:pPr><w:pStyle w:val=\"Belop%1\"/></w:pPr>").arg(skrift)
                                 : QString("<w:pPr><w:pStyle w:val=\"Belop\"/></w:pPr>");
                } else if (skrift) {
                    pPr = QString("<w:pPr><w:pStyle w:val=\"Tabell%1\"/></w:pPr>").arg(skrift);
                }
                body += "<w:tc>" + tcPr + "<w:p>" + pPr + innhold(c, false, skrift) + "</w:p></w:tc>";
            }
            body += "</w:tr></w:tbl>";
        } else if (line == "---") {
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
        } else {
            QString pPr;
            // Only a plain paragraph takes the tab stops and uses them up. Headings, tables and
            // page breaks in between leave them waiting.
            if (!nesteTab.isEmpty()) {
                pPr = "<w:pPr><w:tabs>";
                for (int p : nesteTab)
                    pPr += QString("<w:tab w:val=\"left\" w:pos=\"%1\"/>").arg(twips(p));
                pPr += "</w:tabs></w:pPr>";
                nesteTab.clear();
            }
            body += "<w:p>" + pPr + innhold(line) + "</w:p>";
        }
    }
};

// The fixed part of word/styles.xml. Font sizes are in half-points, so 24 is 12 point. avsnitt()
// refers to the style ids, so a style renamed here must be renamed there, and lagDocx() inserts
// the styles for the table sizes in front of the closing w:styles tag, which has to occur exactly
// once.
const char *kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
    "w:cs=\"Times New Roman\"/><w:sz w:val=\"24\"/><w:lang w:val=\"nb-NO\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Overskrift1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:jc w:val=\"center\"/>"
    "<w:spacing w:before=\"240\" w:after=\"240\"/><w:outlineLvl w:val=\"0\"/></w:pPr>"
    "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Overskrift2\"><w:name w:val=\"heading 2\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"200\"/>"
    "<w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Overskrift3\"><w:name w:val=\"heading 3\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:keepNext/><w:spacing w:before=\"120\" "
    "w:after=\"60\"/><w:outlineLvl w:val=\"2\"/></w:pPr><w:rPr><w:b/><w:i/><w:sz w:val=\"22\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Belop\"><w:name w:val=\"Belop\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:after=\"0\"/><w:jc w:val=\"right\"/></w:pPr>"
    "<w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/><w:sz w:val=\"20\"/>"
    "</w:rPr></w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"NormalTabell\"><w:name w:val=\"Normal Table\"/>"
    "<w:tblPr><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
    "</w:tblCellMar></w:tblPr></w:style>"
    "</w:styles>";

// Adds one part to the archive, or throws when libzip refuses it. The entries stand in the order
// of the calls. The fixed stamp is a DOS date, which packs the years since 1980, the month and the
// day: 45 << 9, 1 << 5 and 1.
void leggTil(zip_t *z, const char *name, const QByteArray &data)
{
    // libzip reads the data only when zip_close() writes the archive, so it needs memory that
    // lives until then. The last argument of zip_source_buffer() hands it this copy, which it
    // releases with free(); the copy must therefore come from malloc().
    void *copy = std::malloc(size_t(data.size()));
    std::memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    zip_int64_t idx = src ? zip_file_add(z, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0)
        throw std::runtime_error(std::string("zip_file_add ") + name);
    // 1 January 2025, 00:00 (local time is not used: a fixed stamp)
    zip_file_set_dostime(z, zip_uint64_t(idx), 0, (45 << 9) | (1 << 5) | 1, 0);
    // The method and level are fixed as well, since they decide the compressed bytes.
    zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 9);
}

// Makes a .docx from a template source and returns its bytes. The archive is built in tmpPath,
// read back and removed; the caller passes the bytes to skriv(), which can then leave an unchanged
// document alone. tmpPath must lie in an existing folder, and a file of that name is lost.
QByteArray lagDocx(const QString &source, const QString &tmpPath)
{
    Docx d;
    QStringList lines = source.split('\n');
    // Sources may have CR LF line ends. A CR left in place would end up in the text and make the
    // comparisons with "!skjema" and "---" fail.
    for (QString &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    // A newline at the end of the source gives an empty last piece, which would otherwise become
    // an empty paragraph at the end of the document.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Only the whole first line counts. Further down "!skjema" is no directive, and avsnitt()
    // would write it as text.
    if (!lines.isEmpty() && lines.first() == "!skjema") {
        d.skjema = true;
        lines.removeFirst();
    }
    for (const QString &l : lines)
        d.avsnitt(l);
    if (lines.isEmpty())
        d.body = "<w:p/>";

    // Page size and margins are in twips. Docx::twips() computes with the same 11906 and 1417, so
    // a change here has to be made there too, or columns and tab stops no longer fit the text
    // width.
    const QByteArray document =
        (QString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"") + kW +
         "\"><w:body>" + d.body +
         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1417\" w:right=\"1417\" "
         "w:bottom=\"1417\" w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
         "</w:body></w:document>")
            .toUtf8();
    // With this protection in force Word lets the user fill in the form fields and keeps the rest
    // of the text locked.
    const QByteArray settings =
        (QString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:settings xmlns:w=\"") + kW + "\">" +
         (d.skjema ? "<w:documentProtection w:edit=\"forms\" w:enforcement=\"1\"/>" : "") +
         "<w:defaultTabStop w:val=\"708\"/></w:settings>")
            .toUtf8();
    // The part names listed here must be those given to leggTil() below, with a leading slash;
    // Word takes the kind of each part from this list.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "</Types>";
    // Leads from the package to the main document.
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // Leads from the document to its styles and settings. The targets are relative to the word
    // folder, unlike the one above.
    const QByteArray docRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
        "Target=\"settings.xml\"/></Relationships>";

    // A temporary file from an interrupted run must not become the base of this archive.
    QFile::remove(tmpPath);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(tmpPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error("zip_open");
    // The order of these calls is the entry order of the file, which has to stay the same for the
    // output to repeat.
    leggTil(z, "[Content_Types].xml", types);
    leggTil(z, "_rels/.rels", rels);
    leggTil(z, "word/document.xml", document);
    leggTil(z, "word/_rels/document.xml.rels", docRels);
    // The paragraph styles of the table font sizes: a field's text takes its
    // size from the style of its paragraph.
    QString stiler = QString::fromUtf8(kStyles);
    // Qt seeds its hashes differently for each process, so the order of a QSet can change from run
    // to run. Sorting keeps the style part the same.
    QList<int> storrelser(d.storrelser.begin(), d.storrelser.end());
    std::sort(storrelser.begin(), storrelser.end());
    QString ekstra;
    // arg() replaces every %1 at once: for size 18 this gives Belop18, which adds a size to Belop,
    // and Tabell18, based on Normal without space after the paragraph.
    for (int n : storrelser)
        ekstra += QString("<w:style w:type=\"paragraph\" w:styleId=\"Belop%1\"><w:name w:val=\"Belop%1\"/>"
                          "<w:basedOn w:val=\"Belop\"/><w:rPr><w:sz w:val=\"%1\"/></w:rPr></w:style>"
                          "<w:style w:type=\"paragraph\" w:styleId=\"Tabell%1\"><w:name w:val=\"Tabell%1\"/>"
                          "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:after=\"0\"/></w:pPr>"
                          "<w:rPr><w:sz w:val=\"%1\"/></w:rPr></w:style>")
                      .arg(n);
    // Without table sizes ekstra is empty and the styles stay as they are in kStyles.
    stiler.replace("</w:styles>", ekstra + "</w:styles>");
    leggTil(z, "word/styles.xml", stiler.toUtf8());
    leggTil(z, "word/settings.xml", settings);
    // The archive is written to disk only here, so reading it back has to come after this.
    if (zip_close(z) < 0)
        throw std::runtime_error("zip_close");
    QFile f(tmpPath);
    f.open(QIODevice::ReadOnly);
    const QByteArray out = f.readAll();
    f.close();
    QFile::remove(tmpPath);
    return out;
}

// ---------------------------------------------------------------------------
// PDF forms
//
// Lines of a form source (fields separated by "|"; coordinates in points from
// the lower left corner of an A4 page):
//   tittel|text                       the heading
//   tekst|x|y|text                    a line of text on the page
//   felt|name|label|x|y|width[|height] a text field under its label; a height
//                                     above one line makes a multi-line field
//                                     in a smaller font
//   fast|name|label|x|y|width|value   a read-only text field with a default value
//   kryss|name|label|x|y|on-state     a check box
//   radio|name|label|x|y|state1,state2 a radio group (one box per state; a
//                                     state "Kjoper:Kjøpar" shows a caption of its own)
//   valg|name|label|x|y|width|a,b,c   a combo box
//   knapp|name|caption|x|y|width      a push button
//   signatur|name|label|x|y|width     a signature field
// A name with a point ("Adr.Poststed") makes a parent field "Adr" with the kid.

std::string pdfTekst(const QString &s)
{
    // A PDF literal string in WinAnsi, as the Helvetica font here is encoded.
    const QByteArray b = tb::toWindows1252(s);
    std::string o = "(";
    for (char c : b) {
        // Parentheses and the backslash have a meaning inside a literal string and get a backslash
        // in front: the text "a(b)" becomes "(a\(b\))".
        if (c == '(' || c == ')' || c == '\\')
            o += '\\';
        o += c;
    }
    return o + ")";
}

// Writes a number for PDF operators without trailing zeros, so 56.0 becomes "56". Values must stay
// below a million, where %g changes to an exponent, a notation PDF does not have.
std::string num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Makes a one-page A4 form and returns its bytes by way of tmpPath, as lagDocx() does. Each source
// line adds drawing operators to content, a widget to annots and a field to fields, or several of
// these. A field has to be reachable both ways: from the page's /Annots to be shown, and from the
// form's /Fields to count as a field. Page and form are put together after the loop.
QByteArray lagPdf(const QString &source, const QString &tmpPath)
{
    QPDF pdf;
    pdf.emptyPDF();
    // Makes an indirect object, which several places can refer to. Fonts, page and fields need
    // that: a field is reached from the page as well as from the form.
    auto obj = [&](const std::string &s) { return pdf.makeIndirectObject(QPDFObjectHandle::parse(s)); };
    QPDFObjectHandle helv = obj("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    QPDFObjectHandle helvB =
        obj("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    QPDFObjectHandle zadb = obj("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");

    std::string content;
    // Adds a line of text at (x, y). F1 and F2 are only names here; the page resources after the
    // loop bind them to the normal and the bold font.
    auto tekst = [&](double x, double y, double size, const QString &t, bool bold) {
        content += "BT /" + std::string(bold ? "F2 " : "F1 ") + num(size) + " Tf " + num(x) + " " + num(y) + " Td " +
                   pdfTekst(t) + " Tj ET\n";
    };
    // Strokes a grey frame and sets the stroke colour back to black for what follows.
    auto ramme = [&](double x, double y, double w, double h) {
        content += "0.6 G 0.5 w " + num(x) + " " + num(y) + " " + num(w) + " " + num(h) + " re S 0 G\n";
    };

    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    // Parent fields already made, by name, so that a later kid joins the existing one.
    std::map<std::string, QPDFObjectHandle> parents;
    QPDFObjectHandle page = obj("<< /Type /Page /MediaBox [0 0 595 842] >>");

    // Names a field and puts it into the field tree. "Adr.Poststed" is cut at the first point: the
    // parent "Adr" is created on first use and listed in fields, while f is named "Poststed" and
    // goes into the parent's /Kids, not into fields. A reader joins the two into the full name
    // again. A name without a point goes straight into fields.
    auto leggFelt = [&](const QString &fullName, QPDFObjectHandle f) {
        const qsizetype dot = fullName.indexOf('.');
        if (dot < 0) {
            f.replaceKey("/T", QPDFObjectHandle::newUnicodeString(fullName.toStdString()));
            fields.appendItem(f);
            return;
        }
        const std::string parentName = fullName.left(dot).toStdString();
        auto it = parents.find(parentName);
        if (it == parents.end()) {
            QPDFObjectHandle p = obj("<< /Kids [] >>");
            p.replaceKey("/T", QPDFObjectHandle::newUnicodeString(parentName));
            fields.appendItem(p);
            it = parents.emplace(parentName, p).first;
        }
        f.replaceKey("/T", QPDFObjectHandle::newUnicodeString(fullName.mid(dot + 1).toStdString()));
        f.replaceKey("/Parent", it->second);
        it->second.getKey("/Kids").appendItem(f);
    };
    // A PDF rectangle holds two corners, not a size: rect(100, 200, 14, 14) gives [100 200 114
    // 214].
    auto rect = [](double x, double y, double w, double h) {
        return "[" + num(x) + " " + num(y) + " " + num(x + w) + " " + num(y + h) + "]";
    };
    // Makes the looks of one 14 x 14 point box: a stream for the on state and an empty one for
    // /Off. The key of the first is at the same time the value the field takes when the box is
    // chosen, so on is what a program reading the filled form sees.
    auto kryssAp = [&](const std::string &on, bool round) {
        QPDFObjectHandle onS = pdf.newStream(round ? "q 0 g 3.5 3.5 m 3.5 5.43 5.07 7 7 7 c 8.93 7 10.5 5.43 10.5 "
                                                     "3.5 c 10.5 1.57 8.93 0 7 0 c 5.07 0 3.5 1.57 3.5 3.5 c f Q"
                                                   : "q BT 0 g /ZaDb 10 Tf 1.5 2.5 Td (4) Tj ET Q");
        onS.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 14 14] >>"));
        onS.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
        // getKey() returns a handle to the dictionary held by the stream, so what is added through
        // it ends up in the stream itself. Setting zadb as a handle keeps it a reference to the
        // one shared font object.
        onS.getDict().getKey("/Resources").replaceKey("/Font", QPDFObjectHandle::newDictionary());
        onS.getDict().getKey("/Resources").getKey("/Font").replaceKey("/ZaDb", zadb);
        QPDFObjectHandle offS = pdf.newStream("");
        offS.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 14 14] >>"));
        QPDFObjectHandle n = QPDFObjectHandle::newDictionary();
        n.replaceKey("/" + on, onS);
        n.replaceKey("/Off", offS);
        QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
        ap.replaceKey("/N", n);
        return ap;
    };

    QStringList lines = source.split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        // Form sources may contain blank lines and lines starting with "//".
        if (line.isEmpty() || line.startsWith("//"))
            continue;
        const QStringList p = line.split('|');
        const QString kind = p.value(0);
        // Column i as a number. A missing column reads as an empty text and gives 0, which is how
        // the optional height of "felt" is left out.
        auto d = [&](int i) { return p.value(i).toDouble(); };
        if (kind == "tittel") {
            // The heading has a fixed place: y counts from the lower edge, so it stands 842 - 780
            // = 62 points below the top.
            tekst(56, 780, 16, p.value(1), true);
        } else if (kind == "tekst") {
            tekst(d(1), d(2), 10, p.value(3), false);
        } else if (kind == "kryss" || kind == "radio") {
            const QString name = p.value(1);
            const double x = d(3), y = d(4);
            // A check box covers x to x + 14, so its label begins 6 points to the right of it. In
            // a radio group the label begins at the same place and the boxes follow it.
            tekst(x + 20, y + 3, 10, p.value(2), false);
            if (kind == "kryss") {
                const std::string on = p.value(5).toStdString();
                // /V is the value of the field and /AS the look that is shown; both must name the
                // same state, here /Off, so the box starts empty.
                QPDFObjectHandle f = obj("<< /Type /Annot /Subtype /Widget /FT /Btn /V /Off /AS /Off /F 4 "
                                         "/MK << /BC [0 0 0] /CA (4) >> /DA (/ZaDb 0 Tf 0 g) /Rect " +
                                         rect(x, y, 14, 14) + " >>");
                f.replaceKey("/AP", kryssAp(on, false));
                f.replaceKey("/P", page);
                annots.appendItem(f);
                leggFelt(name, f);
            } else {
                // The group is a field without a place on the page. It holds the name and the
                // value, and each state becomes a widget among its kids. Only the parent goes
                // through leggFelt(); the kids go into annots and point back by /Parent.
                QPDFObjectHandle parent = obj("<< /FT /Btn /Ff 49152 /V /Off /Kids [] >>");
                // Text widths are estimated at 6 points a character. With x = 100 and the label
                // "Type" the first box stands at 100 + 20 + 24 = 144; its caption "Ja" starts at
                // 162, and the next box at 144 + 30 + 12 = 186.
                double xx = x + 20 + 6 * p.value(2).size();
                for (const QString &del : p.value(5).split(',')) {
                    // "Kjoper:Kjøpar" gives the state "Kjoper" and the caption "Kjøpar". The state
                    // becomes a PDF name and the field's value, the caption is only text on the
                    // page. Without a colon the state serves as both.
                    const QString state = del.section(':', 0, 0);
                    const QString caption = del.contains(':') ? del.section(':', 1) : state;
                    tekst(xx + 18, y + 3, 10, caption, false);
                    QPDFObjectHandle k = obj("<< /Type /Annot /Subtype /Widget /AS /Off /F 4 /MK << /BC [0 0 0] "
                                             "/CA (l) >> /DA (/ZaDb 0 Tf 0 g) /Rect " +
                                             rect(xx, y, 14, 14) + " >>");
                    k.replaceKey("/AP", kryssAp(state.toStdString(), true));
                    k.replaceKey("/Parent", parent);
                    k.replaceKey("/P", page);
                    parent.getKey("/Kids").appendItem(k);
                    annots.appendItem(k);
                    xx += 30 + 6 * caption.size();
                }
                leggFelt(name, parent);
            }
        } else {
            const QString name = p.value(1);
            const double x = d(3), y = d(4), w = d(5);
            // Only "felt" has a height in column 6; for "fast" and "valg" that column holds the
            // value or the choices. A height up to 18 still gives a one-line field of 18 points.
            const bool flerLinjer = kind == "felt" && d(6) > 18;
            const double h = kind == "signatur" ? 36 : flerLinjer ? d(6) : 18;
            // The label stands 4 points above the upper edge of the field, so it moves with the
            // height: for y = 600 it is at 622 over a one-line field and at 640 over a signature.
            // A push button gets its caption inside instead.
            if (kind != "knapp")
                tekst(x, y + h + 4, 8, p.value(2), false);
            // The dictionary stays open here; the branches below add the field type, and the
            // closing brackets follow when it is parsed.
            std::string dict = std::string("<< /Type /Annot /Subtype /Widget /F 4 /DA (/Helv ") +
                               (flerLinjer ? "9" : "10") + " Tf 0 g) /Rect " + rect(x, y, w, h);
            // Kinds that share a type in /FT differ by the flags in /Ff. A kind not known here
            // throws, so a misspelt line ends the run instead of silently leaving out a field.
            if (flerLinjer)
                dict += " /FT /Tx /Ff 4096 /V ()";
            else if (kind == "felt")
                dict += " /FT /Tx /V ()";
            else if (kind == "fast")
                dict += " /FT /Tx /Ff 1";
            else if (kind == "valg")
                dict += " /FT /Ch /Ff 131072";
            else if (kind == "knapp")
                dict += " /FT /Btn /Ff 65536 /MK << /BG [0.85 0.85 0.85] /BC [0 0 0] >>";
            else if (kind == "signatur")
                dict += " /FT /Sig";
            else
                throw std::runtime_error("unknown form line: " + line.toStdString());
            QPDFObjectHandle f = obj(dict + " >>");
            // Texts from the source are set as string objects instead of being put into dict,
            // where parentheses or backslashes in them would be read as PDF syntax.
            if (kind == "fast") {
                f.replaceKey("/V", QPDFObjectHandle::newUnicodeString(p.value(6).toStdString()));
                // /DV is the value a form reset goes back to; the same text as /V keeps the field
                // unchanged by a reset.
                f.replaceKey("/DV", QPDFObjectHandle::newUnicodeString(p.value(6).toStdString()));
            } else if (kind == "valg") {
                QPDFObjectHandle opt = QPDFObjectHandle::newArray();
                for (const QString &o : p.value(6).split(','))
                    opt.appendItem(QPDFObjectHandle::newUnicodeString(o.toStdString()));
                f.replaceKey("/Opt", opt);
                // The first choice is selected from the start. /Opt keeps the order of the source.
                f.replaceKey("/V", QPDFObjectHandle::newUnicodeString(p.value(6).split(',').value(0).toStdString()));
            } else if (kind == "knapp") {
                // The caption is stored with the button, for a viewer that draws it from /MK, and
                // is also written on the page beneath it.
                f.getKey("/MK").replaceKey("/CA", QPDFObjectHandle::newUnicodeString(p.value(2).toStdString()));
                tekst(x + 6, y + 5, 10, p.value(2), false);
            }
            // The widget has no border of its own, so the frame is part of the page. A push button
            // has its border in /MK.
            if (kind != "knapp")
                ramme(x, y, w, h);
            f.replaceKey("/P", page);
            annots.appendItem(f);
            leggFelt(name, f);
        }
    }

    // These names must match the operators collected in content, which ask for F1 and F2. The
    // fields do not look here: the names Helv and ZaDb in their /DA strings are found through the
    // form's /DR below.
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> >>");
    resources.getKey("/Font").replaceKey("/F1", helv);
    resources.getKey("/Font").replaceKey("/F2", helvB);
    page.replaceKey("/Resources", resources);
    // content must be complete by now, since the stream takes a copy of it.
    page.replaceKey("/Contents", pdf.newStream(content));
    page.replaceKey("/Annots", annots);
    QPDFPageDocumentHelper(pdf).addPage(page, false);

    // NeedAppearances asks the viewer to draw the fields. The text, choice, button and signature
    // fields are made without an appearance of their own; only the boxes from kryssAp() have one.
    QPDFObjectHandle form = obj("<< /NeedAppearances true /DA (/Helv 0 Tf 0 g) >>");
    form.replaceKey("/Fields", fields);
    QPDFObjectHandle dr = QPDFObjectHandle::parse("<< /Font << >> >>");
    dr.getKey("/Font").replaceKey("/Helv", helv);
    dr.getKey("/Font").replaceKey("/ZaDb", zadb);
    form.replaceKey("/DR", dr);
    pdf.getRoot().replaceKey("/AcroForm", form);

    const QByteArray tmpName = QFile::encodeName(tmpPath); // the writer keeps the pointer
    QPDFWriter w(pdf, tmpName.constData());
    // Otherwise each run would write a new document id, and skriv() would find every PDF changed.
    w.setStaticID(true);
    w.setCompressStreams(false);
    w.write();
    QFile f(tmpPath);
    f.open(QIODevice::ReadOnly);
    const QByteArray out = f.readAll();
    f.close();
    QFile::remove(tmpPath);
    return out;
}

} // namespace

// Returns 0 when everything is written, 1 after an error, which is printed, and 2 for a wrong
// number of arguments. The files are written one by one, so an error leaves those already finished
// in place.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: docgen <sources> <Dokumenter folder> [<report templates folder>]\n");
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    try {
        QDir().mkpath(out);
        // The data files land directly in the output folder, without a data folder there. As for
        // the other lists below, a missing source folder gives an empty list and no error.
        for (const QString &name : QDir(src + "/data").entryList({"*.txt"}, QDir::Files, QDir::Name)) {
            QStringList lines = tb::TextFile::splitLines(lesUtf8(src + "/data/" + name));
            skriv(out + "/" + name, tb::TextFile::encode(lines, tb::TextEncoding::Windows1252));
        }
        for (const char *folder : {"Maler", "NMaler"}) {
            const QString in = src + "/" + folder;
            const QString to = out + "/" + folder;
            QDir().mkpath(to);
            // A nynorsk template without its own source is the bokmål one.
            QStringList names = QDir(src + "/Maler").entryList({"*.txt", "*.form"}, QDir::Files, QDir::Name);
            // The names of both folders are joined. In the round for "Maler" they are the same
            // folder, so each name comes twice and removeDuplicates() leaves one.
            names += QDir(in).entryList({"*.txt", "*.form"}, QDir::Files, QDir::Name);
            names.removeDuplicates();
            for (const QString &name : names) {
                // Only the last suffix is cut off, so a name with several points keeps the others:
                // "a.b.txt" becomes "a.b.doc".
                const QString base = QFileInfo(name).completeBaseName();
                // The folder's own source wins. A template found only in Maler is written to both
                // output folders from the same source.
                const QString file = QFile::exists(in + "/" + name) ? in + "/" + name : src + "/Maler/" + name;
                // The templates of a folder use the same temporary file one after the other; each
                // maker removes it before returning its bytes.
                if (name.endsWith(".txt"))
                    skriv(to + "/" + base + ".doc", lagDocx(lesUtf8(file), to + "/.docgen.tmp"));
                else
                    skriv(to + "/" + base + ".pdf", lagPdf(lesUtf8(file), to + "/.docgen.tmp"));
            }
        }
        // The report templates go through lagDocx() like the others, so all the template syntax
        // works in them; PDF forms are not looked for here.
        if (argc == 4) {
            const QString rapporter = QString::fromLocal8Bit(argv[3]);
            QDir().mkpath(rapporter);
            for (const QString &name : QDir(src + "/Rapporter").entryList({"*.txt"}, QDir::Files, QDir::Name))
                skriv(rapporter + "/" + QFileInfo(name).completeBaseName() + ".doc",
                      lagDocx(lesUtf8(src + "/Rapporter/" + name), rapporter + "/.docgen.tmp"));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "docgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
