/*
 * Builds small .docx packages from WordprocessingML fragments and reads packages back for checks.
 * Fragments nest: run() supplies the text inside bookmarks, text fields and paragraphs, p() wraps
 * finished fragments, and write() stores the joined body. The readers fetch document.xml as raw
 * text or as plain paragraphs, or list the package's entries.
 */
#include "WordLayer_fixture.h"

#include "DocxBuilder.h"

#include <QByteArray>
#include <QFile>

#include <zip.h>

#include <pugixml.hpp>

namespace tb::test::docx {

namespace {

// Escapes angle brackets, ampersands and double quotes, so the result fits both element text and
// quoted attributes.
QString esc(const QString &t)
{
    return t.toHtmlEscaped();
}

} // namespace

QString run(const QString &text)
{
    // Without xml:space="preserve", leading and trailing blanks could be lost, such as those in
    // the default result of textField().
    return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(esc(text));
}

// Inserts inner as it stands, so it must already be well-formed XML; plain text goes through run()
// first.
QString p(const QString &inner)
{
    return QStringLiteral("<w:p>%1</w:p>").arg(inner);
}

QString para(const QString &text)
{
    return p(run(text));
}

QString bookmark(const QString &name, int id, const QString &text)
{
    // The id fills both places of %1 and ties start to end, so each bookmark in a document needs
    // its own. Name and text are filled in together, so a percent marker inside the name is not
    // replaced by the text.
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>%3<w:bookmarkEnd w:id=\"%1\"/>")
        .arg(id)
        .arg(esc(name), run(text));
}

QString textField(const QString &name, const QString &result)
{
    // Order matters: begin with the field data, the instruction, separate, the shown result, end.
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"%1\"/><w:enabled/>"
                          "<w:calcOnExit w:val=\"0\"/><w:textInput/></w:ffData></w:fldChar></w:r>"
                          "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>%2"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(esc(name), run(result));
}

QString checkField(const QString &name, bool checked)
{
    // Has no separate mark and no result run; the state lies in w:default as 1 or 0.
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"%1\"/><w:enabled/>"
                          "<w:calcOnExit w:val=\"0\"/><w:checkBox><w:sizeAuto/><w:default w:val=\"%2\"/>"
                          "</w:checkBox></w:ffData></w:fldChar></w:r>"
                          "<w:r><w:instrText xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(esc(name))
        .arg(checked ? 1 : 0);
}

QString pageBreak()
{
    return QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
}

void write(const QString &path, const QString &bodyXml)
{
    writeMinimalDocx(path, bodyXml);
}

QString documentXml(const QString &path)
{
    return QString::fromUtf8(docxEntry(path, "word/document.xml"));
}

QString bodyText(const QString &path)
{
    const QByteArray xml = docxEntry(path, "word/document.xml");
    pugi::xml_document doc;
    // Unparsable XML gives an empty string, the same as a body without text.
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return {};
    QStringList paras;
    // Matching by local name makes the check independent of the namespace prefix.
    for (pugi::xpath_node pn : doc.select_nodes("//*[local-name()='p']")) {
        QString text;
        // The leading dot limits the search to this paragraph. With pugixml's default parsing,
        // text made only of blanks is dropped, so a blank field result adds nothing.
        for (pugi::xpath_node tn : pn.node().select_nodes(".//*[local-name()='t']"))
            text += QString::fromUtf8(tn.node().text().get());
        paras << text;
    }
    return paras.join(QLatin1Char('\n'));
}

QStringList entries(const QString &path)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    // A package that cannot be opened gives an empty list.
    if (!z)
        return {};
    QStringList out;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    // Comes after the names are copied into QStrings, since libzip owns the returned pointers only
    // while the archive is open.
    zip_close(z);
    return out;
}

} // namespace tb::test::docx
