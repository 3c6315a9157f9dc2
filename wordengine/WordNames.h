#pragma once

#include <pugixml.hpp>

#include <QString>

#include <cstring>
#include <string>

namespace tb::word {

inline constexpr const char *kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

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
    const char *local(pugi::xml_node n) const
    {
        const char *name = n.name();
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
    std::string q(const char *localName) const { return m_prefix + localName; }
    pugi::xml_node child(pugi::xml_node n, const char *localName) const { return n.child(q(localName).c_str()); }
    pugi::xml_attribute attr(pugi::xml_node n, const char *localName) const
    {
        return n.attribute(q(localName).c_str());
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
    std::string m_prefix;
};

bool onOffValue(const char *value); // "1", "true", "on" and empty give true

// UTF-16 length of UTF-8 text.
int utf16Length(const char *utf8);
// Byte offset in UTF-8 text of the given UTF-16 offset (clamped).
size_t utf8OffsetOf(const char *utf8, int utf16Offset);

} // namespace tb::word
