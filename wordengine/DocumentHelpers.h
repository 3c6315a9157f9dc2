#pragma once

// Small routines shared by the parts of the document core.

#include "DocxPackage.h"
#include "StoryModel.h"
#include "WordNames.h"

#include <cstring>

namespace tb::word {

// Visits the elements of the main story (text boxes and drawings excluded)
// in document order, without recursion. The walk runs inside the XML
// library (one call a node instead of one per step); f must not change the tree.
template <class F>
void forEachStoryElement(pugi::xml_node root, const WordNames &names, F &&f)
{
    struct Walker : pugi::xml_tree_walker {
        Walker(const WordNames &n, F &fn)
            : names(n)
            , visit(fn)
        {}
        const WordNames &names;
        F &visit;
        int skipBelow = -1; // depth of a subtree left out, -1 when none
        bool for_each(pugi::xml_node &n) override
        {
            const int d = depth();
            if (skipBelow >= 0) {
                if (d > skipBelow)
                    return true;
                skipBelow = -1;
            }
            if (n.type() != pugi::node_element)
                return true;
            const char *l = names.local(n);
            const bool skip =
                l ? (l[0] == 't' || l[0] == 'd' || l[0] == 'p') &&
                        (!std::strcmp(l, "txbxContent") || !std::strcmp(l, "drawing") || !std::strcmp(l, "pict"))
                  : std::strstr(n.name(), ":AlternateContent") != nullptr;
            // Keep in step with the marks the story index counts.
            if (skip)
                skipBelow = d;
            else
                visit(n);
            return true;
        }
    } walker(names, f);
    root.traverse(walker);
}

// Calls f(node, tag) for every bookmark mark, comment mark and comment
// reference of the main story (text boxes and drawings excluded), in
// document order: from the story index, or where the index does not hold
// them all, from the tree. f must not change the tree.
template <class F>
void forEachMark(StoryModel &story, const WordNames &names, F &&f)
{
    if (story.marksIndexed()) {
        story.forEachIndexedMark(f);
        return;
    }
    forEachStoryElement(story.body(), names, [&](pugi::xml_node n) {
        const char *l = names.local(n);
        if (l && (l[0] == 'b' || l[0] == 'c'))
            if (const Tag t = WordNames::tagOf(l); isBookmarkOrCommentTag(t))
                f(n, t);
    });
}

// Moves a bookmark end past the comment range ends, comment reference runs
// and empty runs that follow it directly. None of them holds text, so the
// bookmark's text stays the same; LibreOffice then keeps a bookmark that
// ends a paragraph whole on import (with a comment anchor before it in the
// paragraph it otherwise ends the bookmark one character short).
void settleBookmarkEnd(const WordNames &names, pugi::xml_node bookmarkEnd);

// A bookmark or field name case-folded, as the tables key them (names are
// nearly always ASCII, folded here without the general routine).
QString foldedName(const QString &name);
// A hash of the case-folded name, and whether two names are the same once
// folded, without building the folded names where they are ASCII.
size_t foldedNameHash(const QString &name);
bool sameFoldedName(const QString &a, const QString &b);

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
