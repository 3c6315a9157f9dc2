/*
 * Assembles a zip package in memory from a piece of WordprocessingML plus optional extra parts,
 * and lets a test store it, reopen it and query its XML. The way out goes from makeDocx through
 * writeFile to a path, which writeDocx does in one call. The way back starts at a path the engine
 * has saved to: partOf loads the package through DocxPackage, and documentOf wraps the main part
 * in Xml for XPath checks. The functions share no state beyond the namespace text, so the files on
 * disk are the link between the two halves.
 */
#pragma once

// Builds small .docx packages from XML text and reads parts back, for the
// document engine's tests.
#include "DocxPackage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace wordtest {

// Binds the prefixes w and r on the root element, so body fragments can use both without declaring
// them.
inline const char *kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

inline std::string documentXml(const std::string &body)
{
    // The section properties close the body, so callers pass just the paragraphs and tables that
    // stand before them.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") + kW +
           "><w:body>" + body + "<w:sectPr/></w:body></w:document>";
}

// The bytes a kept zip source holds after its archive was closed; frees it.
inline QByteArray takeSourceBytes(zip_source_t *src)
{
    // Asked after the archive is closed, so the size is that of the finished zip and the array can
    // be made to fit before reading.
    zip_stat_t st;
    zip_source_stat(src, &st);
    QByteArray bytes(qsizetype(st.size), '\0');
    zip_source_open(src);
    zip_source_read(src, bytes.data(), st.size);
    zip_source_close(src);
    // Gives up the reference makeDocx took with zip_source_keep; src must not be used after this.
    zip_source_free(src);
    return bytes;
}

// parts: name -> content; [Content_Types].xml, _rels/.rels and the document
// relationships are made unless given.
inline QByteArray makeDocx(const std::string &body, std::map<std::string, std::string> parts = {},
                           const std::string &docRels = "")
{
    // emplace leaves an existing key alone, so a part from the caller wins over the one made here.
    // If parts already holds word/document.xml, body has no effect.
    parts.emplace("word/document.xml", documentXml(body));
    parts.emplace(
        "[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>");
    parts.emplace("_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "officeDocument\" Target=\"word/document.xml\"/>"
                                 "</Relationships>");
    // docRels is the inner XML of this part, and is likewise ignored when the caller brings the
    // whole part.
    parts.emplace("word/_rels/document.xml.rels",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                      docRels + "</Relationships>");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive releases its source; this extra reference keeps the written buffer
    // readable afterwards.
    zip_source_keep(out);
    zip_t *za = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    // With a last argument of 0, zip_source_buffer neither copies nor frees the data, and libzip
    // reads it in zip_close. The strings must therefore stay where they are until then; without
    // the reserve, a growing vector would move them, and short strings carry their characters
    // along.
    std::vector<std::string> keep;
    keep.reserve(parts.size());
    for (const auto &[name, content] : parts) {
        keep.push_back(content);
        zip_source_t *s = zip_source_buffer(za, keep.back().data(), keep.back().size(), 0);
        zip_file_add(za, name.c_str(), s, 0);
    }
    // The zip is written into out here, so the bytes can be taken only after this call.
    zip_close(za);
    zip_error_fini(&error);
    return takeSourceBytes(out);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// One part of a saved package, raw.
inline QByteArray partOf(const QString &docxPath, const QString &part)
{
    auto pkg = tb::word::DocxPackage::fromBytes(readFile(docxPath), docxPath);
    return pkg->partBytes(part);
}

struct Xml {
    pugi::xml_document doc;
    explicit Xml(const QByteArray &bytes)
    {
        // The extra flag keeps text made of blanks when it is its parent's sole child: <w:t>
        // </w:t> still reads as one blank, while indentation between elements is dropped.
        doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
    }
    size_t count(const char *xpath) const { return doc.select_nodes(xpath).size(); }
    std::string text(const char *xpath) const
    {
        std::string out;
        // A hit is either a node or an attribute. For an element only its direct text counts, so
        // the path should end at w:t, not at w:p. Several hits run together without a separator.
        for (auto n : doc.select_nodes(xpath))
            out += n.node() ? n.node().child_value() : n.attribute().value();
        return out;
    }
};

// Writes the package makeDocx builds to path; returns path.
inline QString writeDocx(const QString &path, const std::string &body, std::map<std::string, std::string> parts = {},
                         const std::string &docRels = "")
{
    writeFile(path, makeDocx(body, std::move(parts), docRels));
    return path;
}

// Each xpath selects as many nodes of x as given.
inline void expectCounts(const Xml &x, std::initializer_list<std::pair<const char *, size_t>> counts)
{
    // EXPECT lets the remaining pairs be checked after a mismatch, and the xpath in the message
    // tells which one failed.
    for (const auto &[xpath, n] : counts)
        EXPECT_EQ(x.count(xpath), n) << xpath;
}

// The main document part of a saved package.
inline Xml documentOf(const QString &docxPath)
{
    return Xml(partOf(docxPath, QStringLiteral("word/document.xml")));
}

} // namespace wordtest
