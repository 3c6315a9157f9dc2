/*
 * Maps WordprocessingML names to tags, reads and writes elements and attributes under a part's own
 * prefix, and converts between UTF-8 and UTF-16 positions. Tag lookup starts in the header's
 * tagOf(), which settles the commonest names and passes the others to tagOfOther(), where a hash
 * table built at compile time is searched. forRoot() finds the prefix, and the element and
 * attribute helpers build their qualified names from it, so a WordNames object fits the part whose
 * root it was made from.
 */
#include "WordNames.h"

#include <cstdint>

namespace tb::word {

namespace {

struct TagName {
    const char *name;
    Tag tag;
};

// The order affects only the order within a chain. One-letter names are settled in tagOf() and
// two-letter names before the table search in tagOfOther(), so a new name of that length must be
// added there too; an entry here would not be found.
constexpr TagName kTagNames[] = {{"body", Tag::Body},
                                 {"p", Tag::P},
                                 {"r", Tag::R},
                                 {"tbl", Tag::Tbl},
                                 {"tr", Tag::Tr},
                                 {"tc", Tag::Tc},
                                 {"sdt", Tag::Sdt},
                                 {"sdtContent", Tag::SdtContent},
                                 {"customXml", Tag::CustomXml},
                                 {"fldSimple", Tag::FldSimple},
                                 {"txbxContent", Tag::TxbxContent},
                                 {"pPr", Tag::PPr},
                                 {"rPr", Tag::RPr},
                                 {"sectPr", Tag::SectPr},
                                 {"tblPr", Tag::TblPr},
                                 {"tblGrid", Tag::TblGrid},
                                 {"trPr", Tag::TrPr},
                                 {"tcPr", Tag::TcPr},
                                 {"sdtPr", Tag::SdtPr},
                                 {"sdtEndPr", Tag::SdtEndPr},
                                 {"proofErr", Tag::ProofErr},
                                 {"t", Tag::T},
                                 {"delText", Tag::DelText},
                                 {"instrText", Tag::InstrText},
                                 {"delInstrText", Tag::DelInstrText},
                                 {"tab", Tag::Tab},
                                 {"ptab", Tag::PTab},
                                 {"br", Tag::Br},
                                 {"cr", Tag::Cr},
                                 {"fldChar", Tag::FldChar},
                                 {"commentReference", Tag::CommentReference},
                                 {"drawing", Tag::Drawing},
                                 {"pict", Tag::Pict},
                                 {"object", Tag::Object},
                                 {"sym", Tag::Sym},
                                 {"footnoteReference", Tag::FootnoteReference},
                                 {"endnoteReference", Tag::EndnoteReference},
                                 {"noBreakHyphen", Tag::NoBreakHyphen},
                                 {"softHyphen", Tag::SoftHyphen},
                                 {"separator", Tag::Separator},
                                 {"continuationSeparator", Tag::ContinuationSeparator},
                                 {"pgNum", Tag::PgNum},
                                 {"dayShort", Tag::DayShort},
                                 {"dayLong", Tag::DayLong},
                                 {"monthShort", Tag::MonthShort},
                                 {"monthLong", Tag::MonthLong},
                                 {"yearShort", Tag::YearShort},
                                 {"yearLong", Tag::YearLong},
                                 {"annotationRef", Tag::AnnotationRef},
                                 {"footnoteRef", Tag::FootnoteRef},
                                 {"endnoteRef", Tag::EndnoteRef},
                                 {"ruby", Tag::Ruby},
                                 {"bookmarkStart", Tag::BookmarkStart},
                                 {"bookmarkEnd", Tag::BookmarkEnd},
                                 {"commentRangeStart", Tag::CommentRangeStart},
                                 {"commentRangeEnd", Tag::CommentRangeEnd},
                                 {"permStart", Tag::PermStart},
                                 {"permEnd", Tag::PermEnd},
                                 {"moveFromRangeStart", Tag::MoveFromRangeStart},
                                 {"moveFromRangeEnd", Tag::MoveFromRangeEnd},
                                 {"moveToRangeStart", Tag::MoveToRangeStart},
                                 {"moveToRangeEnd", Tag::MoveToRangeEnd}};

constexpr size_t kTagCount = sizeof kTagNames / sizeof kTagNames[0];

// Names are chained by a key of their first two characters.
constexpr unsigned keyOf(const char *s)
{
    // For "tbl", 116 * 31 + 98 = 3694, and the low eight bits give 110; "tblPr" and "tblGrid"
    // share that key. Unrelated names can collide as well: "t" and "yearShort" both give 12, so a
    // match needs the full comparison.
    return (unsigned(uint8_t(s[0])) * 31u + uint8_t(s[1])) & 255u;
}

// head: by key, an index into kTagNames plus one, or 0; next chains the
// names of one key.
struct TagTable {
    uint8_t head[256] = {};
    uint8_t next[kTagCount] = {};
};

constexpr TagTable makeTagTable()
{
    TagTable t;
    // Runs backwards because each entry is pushed to the front of its chain, which leaves the
    // chains in table order. For key 110 the head is 4 ("tbl", index 3), followed by 15 ("tblPr"),
    // 16 ("tblGrid") and 0.
    for (size_t i = kTagCount; i-- > 0;) {
        uint8_t &head = t.head[keyOf(kTagNames[i].name)];
        t.next[i] = head;
        head = uint8_t(i + 1);
    }
    return t;
}

// Index plus one has to fit in a uint8_t, with 0 kept free as the end of a chain.
static_assert(kTagCount < 255);
constexpr TagTable kTagTable = makeTagTable();

} // namespace

Tag WordNames::tagOfOther(const char *l)
{
    // The short names without the table.
    if (!l[0])
        return Tag::Other;
    // Reading l[2] relies on tagOf() having dealt with one-letter names: l[1] is then a real
    // character and l[2] at worst the terminator.
    if (!l[2]) {
        if (l[1] == 'r')
            return l[0] == 't' ? Tag::Tr : l[0] == 'b' ? Tag::Br : l[0] == 'c' ? Tag::Cr : Tag::Other;
        return l[0] == 't' && l[1] == 'c' ? Tag::Tc : Tag::Other;
    }
    for (uint8_t e = kTagTable.head[keyOf(l)]; e; e = kTagTable.next[e - 1]) {
        const char *name = kTagNames[e - 1].name;
        // Stops at the first difference and succeeds only when both strings end together. "tbl"
        // against "tblPr" differs at k = 3, terminator against 'P', and the search moves on.
        for (size_t k = 0; name[k] == l[k]; ++k)
            if (!name[k])
                return kTagNames[e - 1].tag;
    }
    return Tag::Other;
}

// The first attribute whose value is the namespace decides. xmlns:ns0 gives the prefix "ns0:" with
// its colon, a plain xmlns gives an empty prefix, and a root that declares neither keeps the
// default "w:".
WordNames WordNames::forRoot(pugi::xml_node root)
{
    WordNames n;
    for (pugi::xml_attribute a : root.attributes()) {
        if (std::strcmp(a.value(), kWordNs) != 0)
            continue;
        const char *name = a.name();
        if (std::strcmp(name, "xmlns") == 0) {
            n.m_prefix.clear();
            return n;
        }
        if (std::strncmp(name, "xmlns:", 6) == 0) {
            n.m_prefix = std::string(name + 6) + ":";
            return n;
        }
    }
    return n;
}

bool onOffValue(const char *v)
{
    // The comparison is case-sensitive, so "True" counts as off, as do "0" and "false".
    return !*v || std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0 || std::strcmp(v, "on") == 0;
}

QString WordNames::val(pugi::xml_node n, const char *childName, const QString &def) const
{
    pugi::xml_node c = child(n, childName);
    if (!c)
        return def;
    pugi::xml_attribute a = attr(c, "val");
    // An attribute that is present but empty gives an empty string, not def.
    return a ? QString::fromUtf8(a.value()) : def;
}

bool WordNames::onOff(pugi::xml_node n, const char *childName) const
{
    pugi::xml_node c = child(n, childName);
    if (!c)
        return false;
    // A missing attribute reads as an empty string in pugixml, which onOffValue() takes as true;
    // that is how a bare element switches the property on.
    return onOffValue(attr(c, "val").value());
}

pugi::xml_node WordNames::ensureChild(pugi::xml_node n, const char *localName) const
{
    pugi::xml_node c = child(n, localName);
    // A new child goes after the existing ones, so a caller that needs it elsewhere in the element
    // order has to see to that itself.
    return c ? c : n.append_child(Qualified(m_prefix, localName).c_str());
}

void WordNames::setAttr(pugi::xml_node n, const char *localName, const char *value) const
{
    const Qualified name(m_prefix, localName);
    pugi::xml_attribute a = n.attribute(name.c_str());
    if (!a)
        a = n.append_attribute(name.c_str());
    a.set_value(value);
}

// Calling this for a name the node already has would leave two attributes of that name; setAttr()
// is the one that replaces.
void WordNames::addAttr(pugi::xml_node n, const char *localName, const char *value) const
{
    char name[64];
    const size_t a = m_prefix.size(), b = std::strlen(localName);
    // Prefix and name may take 63 bytes together, leaving one for the terminator that the second
    // memcpy brings along with b + 1. Longer names go through setAttr().
    if (a + b >= sizeof name) {
        setAttr(n, localName, value);
        return;
    }
    std::memcpy(name, m_prefix.data(), a);
    std::memcpy(name + a, localName, b + 1);
    // pugixml copies the name and value, so the stack buffer need not outlive the call.
    n.append_attribute(name).set_value(value);
}

int utf16Length(const char *s)
{
    // UTF-16 units: every byte that is no continuation byte (10xxxxxx) is
    // one, a four-byte lead (11110xxx) one more. Eight bytes at a time, the
    // last few in a word padded with zeros (which count as neither).
    const size_t len = std::strlen(s);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    constexpr uint64_t high = 0x8080808080808080ull;
    // The number of bytes whose bit 7 is set in a word holding only bits 7.
    const auto count = [](uint64_t bits) { return size_t(((bits >> 7) * 0x0101010101010101ull) >> 56); };
    // Starts from the byte count and corrects it. "aé€😀" has 10 bytes, 6 of them continuation
    // bytes and one a four-byte lead: 10 - 6 + 1 = 5 units.
    size_t n = len;
    // Shifting left by one to three brings a byte's bits 6 to 4 up to its bit 7, and the mask
    // drops what spills into the neighbour. Only totals matter, so the machine's byte order makes
    // no difference. A pure ASCII word returns early, as it needs no correction.
    const auto word = [&](uint64_t w) {
        if (!(w & high))
            return;
        // Continuation: bit 7 set and bit 6 clear. Four-byte lead: bits 7-4 set.
        n -= count(w & ~(w << 1) & high);
        n += count(w & (w << 1) & (w << 2) & (w << 3) & high);
    };
    size_t i = 0;
    for (; i + 8 <= len; i += 8) {
        uint64_t w;
        // memcpy reads the word without requiring p + i to be aligned.
        std::memcpy(&w, p + i, 8);
        word(w);
    }
    if (i < len) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, len - i);
        word(w);
    }
    return int(n);
}

// Moves by whole characters, so the result does not split a UTF-8 sequence. In "aé😀b" target 2
// gives byte 3; target 3 falls inside the surrogate pair and gives byte 7, after the character. A
// target of zero or less gives 0, and one past the end gives the byte length.
size_t utf8OffsetOf(const char *s, int target)
{
    int n = 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    size_t i = 0;
    while (p[i] && n < target) {
        const unsigned char c = p[i];
        // Lead bytes from 0xF0 up begin characters that need a surrogate pair, hence two units.
        n += c >= 0xF0 ? 2 : 1;
        ++i;
        while (p[i] && (p[i] & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

} // namespace tb::word
