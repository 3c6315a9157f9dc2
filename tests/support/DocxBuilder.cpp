/*
 * Packs a body of WordprocessingML into a three-part zip package with libzip and reads single
 * entries back. The writer passes each part to addEntry, which only queues it in the open archive;
 * zip_close then puts the package on disk. Writing fails with an exception, while reading a file
 * or entry that can't be found gives an empty array.
 */
#include "DocxBuilder.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace tb::test {

namespace {

const char *kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

// Target is relative to the package root and has no leading slash, while PartName above has one;
// both must match the entry name writeMinimalDocx uses for the document.
const char *kRels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                    "Target=\"word/document.xml\"/>"
                    "</Relationships>";

void addEntry(zip_t *z, const char *name, const QByteArray &data)
{
    // libzip keeps the buffer until zip_close: copy it into malloc'd memory it frees.
    void *copy = std::malloc(size_t(data.size()));
    std::memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    // The result is the entry's index, so 0 is a success for the first entry and only a negative
    // value is a failure.
    if (!src || zip_file_add(z, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
        throw std::runtime_error("zip_file_add failed");
}

} // namespace

void writeMinimalDocx(const QString &path, const QString &bodyXml)
{
    // bodyXml goes in unescaped, so it must already be well-formed XML using the w: prefix. A
    // percent sign in it stays as it is, since arg is called once.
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
    // The queued data is written here, so a full disk shows at this call and not at the adds.
    if (zip_close(z) < 0)
        throw std::runtime_error("zip_close failed");
}

QByteArray docxEntry(const QString &path, const char *name)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, ZIP_FL_NOCASE, &st) == 0) {
        zip_file_t *f = zip_fopen(z, name, ZIP_FL_NOCASE);
        // st.size is the uncompressed size, so one read can fill the whole buffer.
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

} // namespace tb::test
