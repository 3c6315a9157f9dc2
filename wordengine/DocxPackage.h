#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <vector>

struct zip;
struct zip_source;

namespace tb::word {

// An OOXML package read from a zip archive. Parts are read on demand; XML
// parts are parsed on demand and written back only when changed, every other
// entry is copied raw (byte for byte, compressed data untouched).
class DocxPackage {
public:
    ~DocxPackage();
    DocxPackage(const DocxPackage &) = delete;
    DocxPackage &operator=(const DocxPackage &) = delete;

    // Throws EOleException(DamagedFile) for a file that is no sound package.
    static std::unique_ptr<DocxPackage> fromBytes(const QByteArray &bytes, const QString &displayName);
    // A new package with one empty paragraph.
    static std::unique_ptr<DocxPackage> createEmpty();

    bool hasPart(const QString &name) const;
    // Raw content of a part (empty when missing). Throws DamagedFile on a
    // read error or a part over the size limit.
    QByteArray partBytes(const QString &name);
    // The parsed XML of a part, nullptr when the part is missing. Throws
    // DamagedFile for XML that is not well formed, holds a DTD or nests too deep.
    pugi::xml_document *xml(const QString &name);
    // The same without the depth check, for a caller that walks the whole
    // tree at once and checks the depth on the way (nothing else may walk
    // it before).
    pugi::xml_document *xmlUncheckedDepth(const QString &name);
    // Creates (or replaces) an XML part from text; marks it changed.
    pugi::xml_document &createXmlPart(const QString &name, const char *xmlText);
    // Creates (or replaces) a part from raw bytes; XML is parsed on demand.
    void setPartBytes(const QString &name, const QByteArray &bytes);
    void markChanged(const QString &name);
    bool changed() const;
    // Increases whenever a part's parsed XML is replaced or dropped, so that
    // nodes kept from an earlier xml() call may be gone.
    int xmlVersion() const { return m_xmlVersion; }

    // The main document part ("word/document.xml" in nearly every package).
    QString mainPart();
    // The part related to `source` by a relationship of type `relType`
    // (the last path segment of the type URI is enough); empty when none.
    QString relatedPart(const QString &source, const QString &relTypeSuffix);
    void addRelationship(const QString &source, const QString &relType, const QString &targetPart);
    void ensureContentType(const QString &part, const QString &contentType);

    // The package as zip bytes.
    QByteArray toBytes();
    // The names of all entries, in archive order.
    std::vector<QString> partNames() const;

private:
    DocxPackage();
    struct Entry {
        QString name;
        qint64 sourceIndex = -1; // index in the source archive, -1 for new parts
        qint64 size = 0;
        std::unique_ptr<pugi::xml_document> xml;
        // The text the XML was parsed from in place; xml points into it.
        QByteArray parsed;
        QByteArray bytes; // new or replaced content
        bool changed = false;
    };
    Entry *find(const QString &name);
    pugi::xml_document *parsed(const QString &name, int maxDepth);
    const Entry *find(const QString &name) const;
    Entry &addEntry(const QString &name);
    // A stored or deflated entry read in one go, its size and CRC checked;
    // false sends the caller the general way.
    bool readWhole(qint64 index, qint64 limit, QByteArray &out);
    static QString relsPartOf(const QString &source);
    QString findRelatedPart(const QString &source, const QString &relTypeSuffix);
    std::map<QString, QString> m_relatedCache;

    QByteArray m_original;
    zip_source *m_source = nullptr;
    struct zip *m_archive = nullptr;
    QString m_displayName;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::map<QString, size_t> m_byKey; // case-folded name -> entry index
    int m_xmlVersion = 0;
};

// Serialises XML the way the engine writes parts (UTF-8, no indentation).
// sizeHint: about how long the text will be (its size when read, say).
QByteArray serializeXml(const pugi::xml_document &doc, qint64 sizeHint = 0);
// Parses with the engine's safety rules; throws DamagedFile with `what`.
void parseXmlSafely(pugi::xml_document &doc, const QByteArray &bytes, const QString &what, int maxDepth);
// The same, parsing in place: the document points into `bytes`, which the
// caller keeps unchanged for the document's life. maxDepth 0: no depth check.
void parseXmlSafelyInPlace(pugi::xml_document &doc, QByteArray &bytes, const QString &what, int maxDepth);

} // namespace tb::word
