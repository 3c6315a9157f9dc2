#include "DocumentHelpers.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tb::word {

namespace {

char16_t asciiLower(char16_t u)
{
    return u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u;
}

// Whether a name holds characters beyond ASCII (-1), ASCII capitals only (1)
// or nothing to fold (0).
int foldKind(const QString &name)
{
    bool upper = false;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return -1;
        upper = upper || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }
    return upper ? 1 : 0;
}

void foldAscii(const QString &name, QChar *out)
{
    for (const QChar c : name)
        *out++ = QChar(asciiLower(c.unicode()));
}

} // namespace

QString foldedName(const QString &name)
{
    switch (foldKind(name)) {
    case -1:
        return name.toCaseFolded();
    case 0:
        return name;
    }
    QString folded(name.size(), Qt::Uninitialized);
    foldAscii(name, folded.data());
    return folded;
}

size_t foldedNameHash(const QString &name)
{
    // FNV-1a over the folded UTF-16 units; an ASCII name folded on the way.
    constexpr size_t basis = size_t(14695981039346656037ull), prime = size_t(1099511628211ull);
    size_t h = basis;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            h = basis;
            for (const QChar f : name.toCaseFolded())
                h = (h ^ f.unicode()) * prime;
            return h;
        }
        h = (h ^ asciiLower(c.unicode())) * prime;
    }
    return h;
}

bool sameFoldedName(const QString &a, const QString &b)
{
    // ASCII folds unit for unit, so a difference in an ASCII start decides;
    // anything beyond ASCII is compared through the general routine.
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *x = a.constData(), *y = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = x[i].unicode(), v = y[i].unicode();
        if (u >= 0x80 || v >= 0x80)
            return foldedName(a) == foldedName(b);
        if (asciiLower(u) != asciiLower(v))
            return false;
    }
    if (a.size() == b.size())
        return true;
    const QString &longer = a.size() > b.size() ? a : b;
    for (qsizetype i = n; i < longer.size(); ++i)
        if (longer[i].unicode() >= 0x80)
            return foldedName(a) == foldedName(b);
    return false;
}

long long idOf(const WordNames &names, pugi::xml_node n)
{
    // w:id leads a mark's attributes as they are written; else it is looked up.
    pugi::xml_attribute a = n.first_attribute();
    const char *l = a ? names.localOf(a.name()) : nullptr;
    if (!l || std::strcmp(l, "id") != 0)
        a = names.attr(n, "id");
    const char *s = a.value();
    const char *e = s + std::strlen(s);
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (s < e && space(*s))
        ++s;
    while (e > s && space(e[-1]))
        --e;
    if (e - s > 1 && *s == '+' && s[1] >= '0' && s[1] <= '9')
        ++s;
    long long v = 0;
    const auto r = std::from_chars(s, e, v);
    return s < e && r.ec == std::errc() && r.ptr == e ? v : -1;
}

void settleBookmarkEnd(const WordNames &names, pugi::xml_node bookmarkEnd)
{
    // A run holding nothing but its properties and perhaps a comment reference.
    auto textless = [&](pugi::xml_node run) {
        for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) {
                const Tag t = names.tag(c);
                if (t != Tag::RPr && t != Tag::CommentReference)
                    return false;
            }
        return true;
    };
    pugi::xml_node last;
    for (pugi::xml_node n = bookmarkEnd.next_sibling(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        const Tag t = names.tag(n);
        if (t != Tag::CommentRangeEnd && !(t == Tag::R && textless(n)))
            break;
        last = n;
    }
    if (last)
        last.parent().insert_move_after(bookmarkEnd, last);
}

pugi::xml_node relatedRoot(DocxPackage &pkg, const QString &mainPart, const char *type, bool create)
{
    const QString name = QLatin1String(type);
    QString part = pkg.relatedPart(mainPart, name);
    if (!part.isEmpty() && pkg.hasPart(part))
        return pkg.xml(part)->document_element();
    if (!create)
        return {};
    part = QStringLiteral("word/%1.xml").arg(name);
    for (int i = 2; pkg.hasPart(part); ++i)
        part = QStringLiteral("word/%1%2.xml").arg(name).arg(i);
    const QByteArray root =
        QByteArray("<w:") + type + " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";
    pkg.createXmlPart(part, root.constData());
    pkg.addRelationship(mainPart, name, part);
    pkg.ensureContentType(
        part, QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.%1+xml").arg(name));
    return pkg.xml(part)->document_element();
}

QString xmlSafeText(const QString &text)
{
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || c >= 0xD800)
            break;
    }
    if (i == text.size())
        return text;
    QString out = text.left(i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20) {
            const bool kept = c == u'\t' || c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C;
            out += kept ? QChar(c) : QChar(u' ');
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                out += text[i];
                out += text[++i];
            }
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            continue;
        } else {
            out += QChar(c);
        }
    }
    return out;
}

} // namespace tb::word
