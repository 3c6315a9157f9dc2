#pragma once

#include <pugixml.hpp>

#include <QString>

#include <cstdint>
#include <cstring>
#include <string>

namespace tb::word {

inline constexpr const char *kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The WordprocessingML elements the engine tells apart. A walk looks a
// node's name up once and compares tags from then on.
enum class Tag : uint8_t {
    Other, // any other name, or a node outside the namespace
    // Structure
    Body,
    P,
    R,
    Tbl,
    Tr,
    Tc,
    Sdt,
    SdtContent,
    CustomXml,
    FldSimple,
    TxbxContent,
    // Properties and other content the story does not count
    PPr,
    RPr,
    SectPr,
    TblPr,
    TblGrid,
    TrPr,
    TcPr,
    SdtPr,
    SdtEndPr,
    ProofErr,
    // Run content
    T,
    DelText,
    InstrText,
    DelInstrText,
    Tab,
    PTab,
    Br,
    Cr,
    FldChar,
    CommentReference,
    // Objects: one position each
    Drawing,
    Pict,
    Object,
    Sym,
    FootnoteReference,
    EndnoteReference,
    NoBreakHyphen,
    SoftHyphen,
    Separator,
    ContinuationSeparator,
    PgNum,
    DayShort,
    DayLong,
    MonthShort,
    MonthLong,
    YearShort,
    YearLong,
    AnnotationRef,
    FootnoteRef,
    EndnoteRef,
    Ruby,
    // Range marks
    BookmarkStart,
    BookmarkEnd,
    CommentRangeStart,
    CommentRangeEnd,
    PermStart,
    PermEnd,
    MoveFromRangeStart,
    MoveFromRangeEnd,
    MoveToRangeStart,
    MoveToRangeEnd,
};

// Range marks: they take no position in the story.
inline bool isMarkTag(Tag t)
{
    return t >= Tag::BookmarkStart;
}
// Content that takes one position in the story and is not looked into.
inline bool isObjectTag(Tag t)
{
    return t >= Tag::Drawing && t <= Tag::Ruby;
}
// The marks and references of bookmarks and comments.
inline bool isBookmarkOrCommentTag(Tag t)
{
    return (t >= Tag::BookmarkStart && t <= Tag::CommentRangeEnd) || t == Tag::CommentReference;
}

// Element names of WordprocessingML under the prefix that a part declares
// for it ("w:" almost always, but any prefix or the default namespace is legal).
class WordNames {
public:
    WordNames()
        : m_prefix("w:")
    {}
    // Reads the prefix from the root element's declarations.
    static WordNames forRoot(pugi::xml_node root);

    const std::string &prefix() const { return m_prefix; }
    // The local name when the node is in the WordprocessingML namespace, else nullptr.
    const char *local(pugi::xml_node n) const { return localOf(n.name()); }
    // The same for a qualified name.
    const char *localOf(const char *name) const
    {
        if (m_prefix.empty())
            return std::strchr(name, ':') ? nullptr : name;
        if (m_prefix.size() == 2) // "w:", nearly always
            return name[0] == m_prefix[0] && name[0] && name[1] == m_prefix[1] ? name + 2 : nullptr;
        return std::strncmp(name, m_prefix.c_str(), m_prefix.size()) == 0 ? name + m_prefix.size() : nullptr;
    }
    bool is(pugi::xml_node n, const char *localName) const
    {
        const char *l = local(n);
        return l && std::strcmp(l, localName) == 0;
    }
    Tag tag(pugi::xml_node n) const
    {
        const char *l = local(n);
        return l ? tagOf(l) : Tag::Other;
    }
    // The tag of a local name; the one-letter names and the paragraph's and
    // run's properties, most of any document, without a call.
    static Tag tagOf(const char *localName)
    {
        const char c = localName[0];
        if (c && !localName[1])
            return c == 'p' ? Tag::P : c == 'r' ? Tag::R : c == 't' ? Tag::T : Tag::Other;
        if ((c == 'r' || c == 'p') && localName[1] == 'P' && localName[2] == 'r' && !localName[3])
            return c == 'r' ? Tag::RPr : Tag::PPr;
        return tagOfOther(localName);
    }
    std::string q(const char *localName) const { return m_prefix + localName; }
    // The same in a buffer of its own: no allocation for the names the
    // engine looks up.
    class Qualified {
    public:
        Qualified(const std::string &prefix, const char *localName)
        {
            const size_t a = prefix.size(), b = std::strlen(localName);
            if (a + b < sizeof m_buf) {
                std::memcpy(m_buf, prefix.data(), a);
                std::memcpy(m_buf + a, localName, b + 1);
            } else {
                m_long = prefix + localName;
            }
        }
        const char *c_str() const { return m_long.empty() ? m_buf : m_long.c_str(); }

    private:
        char m_buf[40];
        std::string m_long;
    };
    pugi::xml_node child(pugi::xml_node n, const char *localName) const
    {
        return n.child(Qualified(m_prefix, localName).c_str());
    }
    pugi::xml_attribute attr(pugi::xml_node n, const char *localName) const
    {
        return n.attribute(Qualified(m_prefix, localName).c_str());
    }
    // w:val of a child element, or def when the child or attribute is missing.
    QString val(pugi::xml_node n, const char *childName, const QString &def = {}) const;
    // An on/off property: missing child false; child without w:val true.
    bool onOff(pugi::xml_node n, const char *childName) const;
    pugi::xml_node ensureChild(pugi::xml_node n, const char *localName) const;
    void setAttr(pugi::xml_node n, const char *localName, const char *value) const;
    // For a node just made: appends without looking for an attribute to replace.
    void addAttr(pugi::xml_node n, const char *localName, const char *value) const;

private:
    static Tag tagOfOther(const char *localName); // the names tagOf() leaves
    std::string m_prefix;
};

bool onOffValue(const char *value); // "1", "true", "on" and empty give true

// UTF-16 length of UTF-8 text.
int utf16Length(const char *utf8);
// Byte offset in UTF-8 text of the given UTF-16 offset (clamped).
size_t utf8OffsetOf(const char *utf8, int utf16Offset);

} // namespace tb::word
