#include "WordLayer_fixture.h"

#include <QByteArray>
#include <QFile>

#include <zip.h>

#include <pugixml.hpp>

#include <stdexcept>

namespace tb::test::docx {

namespace {

QString esc(const QString &t)
{
    return t.toHtmlEscaped();
}

const char *kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char *kRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

void addEntry(zip_t *z, const char *name, const QByteArray &data)
{
    // libzip keeps the buffer until zip_close: copy it into malloc'd memory it frees.
    void *copy = malloc(size_t(data.size()));
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    if (!src || zip_file_add(z, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
        throw std::runtime_error("zip_file_add failed");
}

QByteArray readEntry(const QString &path, const char *name)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, ZIP_FL_NOCASE, &st) == 0) {
        zip_file_t *f = zip_fopen(z, name, ZIP_FL_NOCASE);
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

} // namespace

QString run(const QString &text)
{
    return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(esc(text));
}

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
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>%3<w:bookmarkEnd w:id=\"%1\"/>")
        .arg(id)
        .arg(esc(name), run(text));
}

QString textField(const QString &name, const QString &result)
{
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"%1\"/><w:enabled/>"
                          "<w:calcOnExit w:val=\"0\"/><w:textInput/></w:ffData></w:fldChar></w:r>"
                          "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>%2"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(esc(name), run(result));
}

QString checkField(const QString &name, bool checked)
{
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
    const QByteArray document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:body>%1<w:sectPr/></w:body></w:document>")
            .arg(bodyXml)
            .toUtf8();
    QFile::remove(path);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error("zip_open failed");
    addEntry(z, "[Content_Types].xml", QByteArray(kContentTypes));
    addEntry(z, "_rels/.rels", QByteArray(kRels));
    addEntry(z, "word/document.xml", document);
    if (zip_close(z) < 0)
        throw std::runtime_error("zip_close failed");
}

QString documentXml(const QString &path)
{
    return QString::fromUtf8(readEntry(path, "word/document.xml"));
}

QString bodyText(const QString &path)
{
    const QByteArray xml = readEntry(path, "word/document.xml");
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return {};
    QStringList paras;
    for (pugi::xpath_node pn : doc.select_nodes("//*[local-name()='p']")) {
        QString text;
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
    if (!z)
        return {};
    QStringList out;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return out;
}

} // namespace tb::test::docx
