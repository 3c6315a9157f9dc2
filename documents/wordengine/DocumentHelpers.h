#pragma once

// Small routines shared by the parts of the document core.

#include "DocxPackage.h"
#include "WordNames.h"

#include <cstring>

namespace tb::word {

// Visits the elements of the main story (text boxes and drawings excluded)
// in document order, without recursion.
template <class F>
void forEachStoryElement(pugi::xml_node root, const WordNames &names, F &&f)
{
    pugi::xml_node n = root.first_child();
    while (n) {
        bool descend = n.type() == pugi::node_element;
        if (descend) {
            const char *l = names.local(n);
            if (l && (l[0] == 't' || l[0] == 'd' || l[0] == 'p') &&
                (!std::strcmp(l, "txbxContent") || !std::strcmp(l, "drawing") || !std::strcmp(l, "pict")))
                descend = false;
            else if (!l && std::strstr(n.name(), ":AlternateContent"))
                descend = false;
            else
                f(n);
        }
        if (descend && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// The numeric w:id of a mark, or -1.
long long idOf(const WordNames &names, pugi::xml_node n);

// The root element of the main part's related part of this type (e.g.
// "settings": relationship type, element w:settings, part word/settings.xml).
// With create, an empty part is added when there is none.
pugi::xml_node relatedRoot(DocxPackage &pkg, const QString &mainPart, const char *type, bool create);

// Text as XML 1.0 can hold it: U+FFFE, U+FFFF and unpaired surrogates are
// dropped, control characters other than tab, line feed, carriage return,
// vertical tab and form feed (line and page breaks in a story) become spaces.
QString xmlSafeText(const QString &text);

} // namespace tb::word
