#include "WordNames.h"

#include <bit>
#include <cstdint>

namespace tb::word {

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
    return !*v || std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0 || std::strcmp(v, "on") == 0;
}

QString WordNames::val(pugi::xml_node n, const char *childName, const QString &def) const
{
    pugi::xml_node c = child(n, childName);
    if (!c)
        return def;
    pugi::xml_attribute a = attr(c, "val");
    return a ? QString::fromUtf8(a.value()) : def;
}

bool WordNames::onOff(pugi::xml_node n, const char *childName) const
{
    pugi::xml_node c = child(n, childName);
    if (!c)
        return false;
    return onOffValue(attr(c, "val").value());
}

pugi::xml_node WordNames::ensureChild(pugi::xml_node n, const char *localName) const
{
    pugi::xml_node c = child(n, localName);
    return c ? c : n.append_child(q(localName).c_str());
}

void WordNames::setAttr(pugi::xml_node n, const char *localName, const char *value) const
{
    const std::string name = q(localName);
    pugi::xml_attribute a = n.attribute(name.c_str());
    if (!a)
        a = n.append_attribute(name.c_str());
    a.set_value(value);
}

void WordNames::addAttr(pugi::xml_node n, const char *localName, const char *value) const
{
    char name[64];
    const size_t a = m_prefix.size(), b = std::strlen(localName);
    if (a + b >= sizeof name) {
        setAttr(n, localName, value);
        return;
    }
    std::memcpy(name, m_prefix.data(), a);
    std::memcpy(name + a, localName, b + 1);
    n.append_attribute(name).set_value(value);
}

int utf16Length(const char *s)
{
    // UTF-16 units: every byte that is no continuation byte (10xxxxxx) is
    // one, a four-byte lead (11110xxx) one more. Eight bytes at a time.
    const size_t len = std::strlen(s);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    size_t n = len;
    size_t i = 0;
    constexpr uint64_t high = 0x8080808080808080ull;
    for (; i + 8 <= len; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (!(w & high))
            continue;
        // Continuation: bit 7 set and bit 6 clear. Four-byte lead: bits 7-4 set.
        const uint64_t cont = w & ~(w << 1) & high;
        const uint64_t lead4 = w & (w << 1) & (w << 2) & (w << 3) & high;
        n -= size_t(std::popcount(cont));
        n += size_t(std::popcount(lead4));
    }
    for (; i < len; ++i) {
        if ((p[i] & 0xC0) == 0x80)
            --n;
        if (p[i] >= 0xF0)
            ++n;
    }
    return int(n);
}

size_t utf8OffsetOf(const char *s, int target)
{
    int n = 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    size_t i = 0;
    while (p[i] && n < target) {
        const unsigned char c = p[i];
        n += c >= 0xF0 ? 2 : 1;
        ++i;
        while (p[i] && (p[i] & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

} // namespace tb::word
