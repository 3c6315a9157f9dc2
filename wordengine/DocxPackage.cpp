#include "DocxPackage.h"

#include "EOleException.h"
#include "EngineConfig.h"
#include "ZipWriter.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>

namespace tb::word {

namespace {

constexpr const char *kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char *kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

QString key(const QString &name)
{
    QString n = name;
    if (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return n.toCaseFolded();
}

QString stripSlash(const QString &name)
{
    return name.startsWith(QLatin1Char('/')) ? name.mid(1) : name;
}

// Resolves a relationship target against the folder of its source part.
QString resolveTarget(const QString &source, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts;
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        parts = source.left(slash).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &seg : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (seg == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (seg != QLatin1String("."))
            parts << seg;
    }
    return parts.join(QLatin1Char('/'));
}

QString relativeTarget(const QString &source, const QString &target)
{
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? source.left(slash + 1) : QString();
    if (!folder.isEmpty() && target.startsWith(folder))
        return target.mid(folder.size());
    return QLatin1Char('/') + target;
}

// The deepest nesting below root, or a figure over limit as soon as one is
// met. The library walks without recursion: a hostile depth cannot exhaust
// the stack.
int depthOf(const pugi::xml_node &root, int limit)
{
    struct Walker : pugi::xml_tree_walker {
        int limit = 0, maxDepth = 0;
        bool for_each(pugi::xml_node &) override
        {
            maxDepth = std::max(maxDepth, depth()); // the root's children count 0
            return maxDepth <= limit;
        }
    } walker;
    walker.limit = limit;
    const_cast<pugi::xml_node &>(root).traverse(walker);
    return walker.maxDepth;
}

// The decompressor, made once a thread on first use and kept.
libdeflate_decompressor *decompressor()
{
    struct Kept {
        libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
        ~Kept()
        {
            if (decompressor)
                libdeflate_free_decompressor(decompressor);
        }
    };
    thread_local Kept kept;
    return kept.decompressor;
}

// The DOS time and date of a stored entry, unchanged where the time cannot
// be one. The zip library made the time from those fields with the C
// library's local time, which turns it back here; the zip writer made just
// before has brought the library's time zone up to date, so the zone is not
// read again for each entry.
void dosTimeOf(time_t when, uint16_t &dosTime, uint16_t &dosDate)
{
    struct tm t;
#ifdef Q_OS_WIN
    if (localtime_s(&t, &when) != 0)
        return;
#else
    if (!localtime_r(&when, &t))
        return;
#endif
    const int year = t.tm_year + 1900;
    if (year < 1980 || year >= 2108)
        return;
    dosDate = uint16_t(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    dosTime = uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

const char *kEmptyContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "</Types>";
const char *kEmptyRootRels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                             "officeDocument\" Target=\"word/document.xml\"/>"
                             "</Relationships>";
const char *kEmptyDocRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
    "Target=\"settings.xml\"/>"
    "</Relationships>";
const char *kEmptyDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                             "<w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                             "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1417\" w:left=\"1417\" "
                             "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                             "</w:sectPr></w:body></w:document>";
const char *kEmptySettings = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";

} // namespace

namespace {
struct ByteWriter : pugi::xml_writer {
    QByteArray &out;
    explicit ByteWriter(QByteArray &o)
        : out(o)
    {}
    void write(const void *data, size_t size) override
    {
        const qsizetype at = out.size();
        if (at + qsizetype(size) > out.capacity())
            out.reserve(std::max(out.capacity() * 2, at + qsizetype(size)));
        out.append(static_cast<const char *>(data), qsizetype(size));
    }
};
} // namespace

QByteArray serializeXml(const pugi::xml_document &doc, qint64 sizeHint)
{
    QByteArray bytes("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    bytes.reserve(qsizetype(std::clamp<qint64>(sizeHint + sizeHint / 8 + 4096, 4096, 1 << 28)));
    ByteWriter writer(bytes);
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return bytes;
}

namespace {
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

void refuseDtd(const QByteArray &bytes, const QString &what)
{
    // OOXML never carries a DTD; refusing one keeps entity tricks out.
    // Looks for the rare '!' rather than the '<' of every tag.
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    for (size_t at = text.find('!', 1); at != std::string_view::npos; at = text.find('!', at + 1))
        if (text[at - 1] == '<' && (text.compare(at + 1, 7, "DOCTYPE") == 0 || text.compare(at + 1, 6, "ENTITY") == 0))
            EOleException::raise(err::DamagedFile, what);
}

void checkParsed(const pugi::xml_document &doc, const pugi::xml_parse_result &r, const QString &what, int maxDepth)
{
    if (!r || !doc.document_element())
        EOleException::raise(err::DamagedFile, what);
    if (maxDepth > 0 && depthOf(doc, maxDepth) > maxDepth)
        EOleException::raise(err::DamagedFile, what);
}
} // namespace

void parseXmlSafely(pugi::xml_document &doc, const QByteArray &bytes, const QString &what, int maxDepth)
{
    refuseDtd(bytes, what);
    checkParsed(doc, doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions), what, maxDepth);
}

void parseXmlSafelyInPlace(pugi::xml_document &doc, QByteArray &bytes, const QString &what, int maxDepth)
{
    refuseDtd(bytes, what);
    if (bytes.isEmpty()) { // nothing to parse in place; gives the same error as above
        checkParsed(doc, doc.load_buffer("", 0, kParseOptions), what, maxDepth);
        return;
    }
    checkParsed(doc, doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()), kParseOptions), what, maxDepth);
}

DocxPackage::DocxPackage() = default;

DocxPackage::~DocxPackage()
{
    if (m_archive)
        zip_discard(m_archive);
    else if (m_source)
        zip_source_free(m_source);
}

std::unique_ptr<DocxPackage> DocxPackage::fromBytes(const QByteArray &bytes, const QString &displayName)
{
    std::unique_ptr<DocxPackage> pkg(new DocxPackage());
    pkg->m_original = bytes;
    pkg->m_displayName = displayName;
    zip_error_t error;
    zip_error_init(&error);
    pkg->m_source =
        zip_source_buffer_create(pkg->m_original.constData(), zip_uint64_t(pkg->m_original.size()), 0, &error);
    if (!pkg->m_source) {
        zip_error_fini(&error);
        EOleException::raise(err::DamagedFile, displayName);
    }
    pkg->m_archive = zip_open_from_source(pkg->m_source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!pkg->m_archive)
        EOleException::raise(err::DamagedFile, displayName); // the source is freed with pkg
    const EngineConfig &cfg = EngineConfig::instance();
    const zip_int64_t n = zip_get_num_entries(pkg->m_archive, 0);
    if (n <= 0 || n > cfg.maxEntries)
        EOleException::raise(err::DamagedFile, displayName);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(pkg->m_archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            EOleException::raise(err::DamagedFile, displayName);
        if (st.valid & ZIP_STAT_ENCRYPTION_METHOD && st.encryption_method != ZIP_EM_NONE)
            EOleException::raise(err::Encrypted, displayName);
        const QString name = QString::fromUtf8(st.name);
        if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
            continue; // folder entries carry nothing
        const QString k = key(name);
        if (pkg->m_byKey.count(k))
            EOleException::raise(err::DamagedFile, displayName); // one name twice
        auto e = std::make_unique<Entry>();
        e->name = stripSlash(name);
        e->sourceIndex = i;
        e->size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        pkg->m_byKey[k] = pkg->m_entries.size();
        pkg->m_entries.push_back(std::move(e));
    }
    if (!pkg->hasPart(QStringLiteral("[Content_Types].xml")))
        EOleException::raise(err::UnknownFormat, displayName);
    return pkg;
}

std::unique_ptr<DocxPackage> DocxPackage::createEmpty()
{
    std::unique_ptr<DocxPackage> pkg(new DocxPackage());
    pkg->m_displayName = QStringLiteral("Dokument");
    pkg->createXmlPart(QStringLiteral("[Content_Types].xml"), kEmptyContentTypes);
    pkg->createXmlPart(QStringLiteral("_rels/.rels"), kEmptyRootRels);
    pkg->createXmlPart(QStringLiteral("word/document.xml"), kEmptyDocument);
    pkg->createXmlPart(QStringLiteral("word/_rels/document.xml.rels"), kEmptyDocRels);
    pkg->createXmlPart(QStringLiteral("word/settings.xml"), kEmptySettings);
    return pkg;
}

DocxPackage::Entry *DocxPackage::find(const QString &name)
{
    auto it = m_byKey.find(key(name));
    return it == m_byKey.end() ? nullptr : m_entries[it->second].get();
}

const DocxPackage::Entry *DocxPackage::find(const QString &name) const
{
    auto it = m_byKey.find(key(name));
    return it == m_byKey.end() ? nullptr : m_entries[it->second].get();
}

DocxPackage::Entry &DocxPackage::addEntry(const QString &name)
{
    if (Entry *e = find(name))
        return *e;
    auto e = std::make_unique<Entry>();
    e->name = stripSlash(name);
    m_byKey[key(name)] = m_entries.size();
    m_entries.push_back(std::move(e));
    return *m_entries.back();
}

bool DocxPackage::hasPart(const QString &name) const
{
    return find(name) != nullptr;
}

QByteArray DocxPackage::partBytes(const QString &name)
{
    Entry *e = find(name);
    if (!e)
        return {};
    if (e->xml && e->changed)
        return serializeXml(*e->xml);
    if (e->sourceIndex < 0 || e->changed)
        return e->bytes;
    const qint64 limit = EngineConfig::instance().maxPartBytes;
    if (e->size > limit)
        EOleException::raise(err::DamagedFile, m_displayName);
    QByteArray whole;
    if (readWhole(e->sourceIndex, limit, whole))
        return whole;
    zip_file_t *f = zip_fopen_index(m_archive, zip_uint64_t(e->sourceIndex), 0);
    if (!f)
        EOleException::raise(err::DamagedFile, m_displayName);
    QByteArray out;
    out.reserve(int(std::min<qint64>(e->size, limit)));
    char buf[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            zip_fclose(f);
            EOleException::raise(err::DamagedFile, m_displayName);
        }
        if (got == 0)
            break;
        out.append(buf, int(got));
        if (out.size() > limit) { // the directory may understate the size
            zip_fclose(f);
            EOleException::raise(err::DamagedFile, m_displayName);
        }
    }
    if (zip_fclose(f) != 0)
        EOleException::raise(err::DamagedFile, m_displayName);
    return out;
}

bool DocxPackage::readWhole(qint64 index, qint64 limit, QByteArray &out)
{
    zip_stat_t st;
    zip_stat_init(&st);
    const zip_uint64_t need = ZIP_STAT_COMP_SIZE | ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &st) != 0 || (st.valid & need) != need)
        return false;
    if ((st.comp_method != ZIP_CM_DEFLATE && st.comp_method != ZIP_CM_STORE) || st.size > zip_uint64_t(limit) ||
        st.comp_size > zip_uint64_t(m_original.size()) || st.size == 0)
        return false;
    zip_file_t *f = zip_fopen_index(m_archive, zip_uint64_t(index), ZIP_FL_COMPRESSED);
    if (!f)
        return false;
    QByteArray raw(qsizetype(st.comp_size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, raw.data(), st.comp_size);
    zip_fclose(f);
    if (got != zip_int64_t(st.comp_size))
        return false;
    if (st.comp_method == ZIP_CM_STORE) {
        if (st.comp_size != st.size)
            return false;
        out = std::move(raw);
    } else {
        libdeflate_decompressor *d = decompressor();
        if (!d)
            return false;
        out.resize(qsizetype(st.size));
        size_t actual = 0;
        const libdeflate_result r =
            libdeflate_deflate_decompress(d, raw.constData(), raw.size(), out.data(), size_t(st.size), &actual);
        if (r != LIBDEFLATE_SUCCESS || actual != size_t(st.size))
            return false;
    }
    return libdeflate_crc32(0, out.constData(), size_t(out.size())) == st.crc;
}

pugi::xml_document *DocxPackage::xml(const QString &name)
{
    return parsed(name, EngineConfig::instance().maxXmlDepth);
}

pugi::xml_document *DocxPackage::xmlUncheckedDepth(const QString &name)
{
    return parsed(name, 0);
}

pugi::xml_document *DocxPackage::parsed(const QString &name, int maxDepth)
{
    Entry *e = find(name);
    if (!e)
        return nullptr;
    if (!e->xml) {
        auto doc = std::make_unique<pugi::xml_document>();
        QByteArray text = partBytes(name); // parsed in place: saves a copy of the whole part
        parseXmlSafelyInPlace(*doc, text, m_displayName, maxDepth);
        e->xml = std::move(doc);
        e->parsed = std::move(text);
    }
    return e->xml.get();
}

pugi::xml_document &DocxPackage::createXmlPart(const QString &name, const char *xmlText)
{
    Entry &e = addEntry(name);
    if (e.xml)
        ++m_xmlVersion;
    e.xml = std::make_unique<pugi::xml_document>();
    e.parsed.clear();
    e.xml->load_string(xmlText, pugi::parse_default | pugi::parse_ws_pcdata_single);
    e.changed = true;
    return *e.xml;
}

void DocxPackage::setPartBytes(const QString &name, const QByteArray &bytes)
{
    Entry &e = addEntry(name);
    if (e.xml)
        ++m_xmlVersion;
    e.xml.reset();
    e.parsed.clear();
    e.bytes = bytes;
    e.changed = true;
}

void DocxPackage::markChanged(const QString &name)
{
    if (Entry *e = find(name))
        e->changed = true;
}

bool DocxPackage::changed() const
{
    for (const auto &e : m_entries)
        if (e->changed)
            return true;
    return false;
}

std::vector<QString> DocxPackage::partNames() const
{
    std::vector<QString> names;
    for (const auto &e : m_entries)
        names.push_back(e->name);
    return names;
}

QString DocxPackage::relsPartOf(const QString &source)
{
    if (source.isEmpty())
        return QStringLiteral("_rels/.rels");
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? source.left(slash + 1) : QString();
    const QString file = slash >= 0 ? source.mid(slash + 1) : source;
    return folder + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

QString DocxPackage::mainPart()
{
    const QString part = relatedPart(QString(), QStringLiteral("officeDocument"));
    if (part.isEmpty() || !hasPart(part))
        EOleException::raise(err::UnknownFormat, m_displayName);
    return part;
}

QString DocxPackage::relatedPart(const QString &source, const QString &relTypeSuffix)
{
    const QString cacheKey = source + QLatin1Char('\n') + relTypeSuffix;
    auto cached = m_relatedCache.find(cacheKey);
    if (cached != m_relatedCache.end())
        return cached->second;
    const QString found = findRelatedPart(source, relTypeSuffix);
    m_relatedCache[cacheKey] = found;
    return found;
}

QString DocxPackage::findRelatedPart(const QString &source, const QString &relTypeSuffix)
{
    pugi::xml_document *rels = xml(relsPartOf(source));
    if (!rels)
        return {};
    const QByteArray suffix = QByteArray("/") + relTypeSuffix.toUtf8();
    for (pugi::xml_node rel : rels->document_element().children("Relationship")) {
        const QByteArray type(rel.attribute("Type").value());
        if (!type.endsWith(suffix) || QByteArray(rel.attribute("TargetMode").value()) == "External")
            continue;
        const QString target = QString::fromUtf8(rel.attribute("Target").value());
        const QString resolved = resolveTarget(source, target);
        if (const Entry *e = find(resolved))
            return e->name;
        return resolved;
    }
    return {};
}

void DocxPackage::addRelationship(const QString &source, const QString &relType, const QString &targetPart)
{
    const QString relsName = relsPartOf(source);
    pugi::xml_document *rels = xml(relsName);
    if (!rels) {
        std::string text = std::string("<Relationships xmlns=\"") + kRelNs + "\"/>";
        rels = &createXmlPart(relsName, text.c_str());
    }
    pugi::xml_node root = rels->document_element();
    int next = 1;
    for (;;) {
        const std::string id = "rId" + std::to_string(next);
        bool used = false;
        for (pugi::xml_node rel : root.children("Relationship"))
            if (id == rel.attribute("Id").value())
                used = true;
        if (!used)
            break;
        ++next;
    }
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id") = ("rId" + std::to_string(next)).c_str();
    const std::string type =
        relType.contains(QLatin1Char('/')) ? relType.toStdString() : std::string(kRelBase) + relType.toStdString();
    rel.append_attribute("Type") = type.c_str();
    rel.append_attribute("Target") = relativeTarget(source, targetPart).toUtf8().constData();
    markChanged(relsName);
    m_relatedCache.clear();
}

void DocxPackage::ensureContentType(const QString &part, const QString &contentType)
{
    pugi::xml_document *types = xml(QStringLiteral("[Content_Types].xml"));
    if (!types)
        EOleException::raise(err::DamagedFile, m_displayName);
    pugi::xml_node root = types->document_element();
    const QString partName = QLatin1Char('/') + stripSlash(part);
    for (pugi::xml_node o : root.children("Override"))
        if (QString::fromUtf8(o.attribute("PartName").value()).compare(partName, Qt::CaseInsensitive) == 0)
            return;
    pugi::xml_node o = root.append_child("Override");
    o.append_attribute("PartName") = partName.toUtf8().constData();
    o.append_attribute("ContentType") = contentType.toUtf8().constData();
    markChanged(QStringLiteral("[Content_Types].xml"));
}

QByteArray DocxPackage::toBytes()
{
    // One pass: changed and new parts are serialised and deflated, every
    // other entry goes in with the compressed data it has in the source.
    ZipWriter zip;
    zip.reserve(m_original.size() + (1 << 16));
    QByteArray raw;
    struct {
        bool known = false;
        time_t mtime = 0;
        uint16_t dosTime = 0, dosDate = 0;
    } lastTime;
    for (const auto &e : m_entries) {
        bool ok;
        if (e->changed || e->sourceIndex < 0) {
            const QByteArray b = e->xml ? serializeXml(*e->xml, e->size) : e->bytes;
            ok = zip.addFile(e->name, b.constData(), b.size());
        } else {
            zip_stat_t st;
            zip_stat_init(&st);
            const zip_uint64_t need = ZIP_STAT_COMP_SIZE | ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
            if (zip_stat_index(m_archive, zip_uint64_t(e->sourceIndex), 0, &st) != 0 || (st.valid & need) != need ||
                st.comp_size > zip_uint64_t(m_original.size()))
                EOleException::raise(err::WriteFailed, m_displayName);
            zip_file_t *f = zip_fopen_index(m_archive, zip_uint64_t(e->sourceIndex), ZIP_FL_COMPRESSED);
            if (!f)
                EOleException::raise(err::WriteFailed, m_displayName);
            raw.resize(qsizetype(st.comp_size));
            const zip_int64_t got = st.comp_size ? zip_fread(f, raw.data(), st.comp_size) : 0;
            zip_fclose(f);
            if (got != zip_int64_t(st.comp_size))
                EOleException::raise(err::WriteFailed, m_displayName);
            uint16_t dosTime = 0, dosDate = (1 << 5) | 1; // 1980-01-01
            if (st.valid & ZIP_STAT_MTIME) {
                if (!lastTime.known || st.mtime != lastTime.mtime) { // the entries mostly share one time
                    lastTime = {true, st.mtime, dosTime, dosDate};
                    dosTimeOf(st.mtime, lastTime.dosTime, lastTime.dosDate);
                }
                dosTime = lastTime.dosTime;
                dosDate = lastTime.dosDate;
            }
            ok = zip.addRaw(e->name, st.comp_method, st.crc, st.size, raw.constData(), raw.size(), dosTime, dosDate);
        }
        if (!ok)
            EOleException::raise(err::WriteFailed, m_displayName);
    }
    QByteArray bytes;
    if (!zip.finish(bytes))
        EOleException::raise(err::WriteFailed, m_displayName);
    return bytes;
}

} // namespace tb::word
