#pragma once

// The contents of the help folder: its folders and pages as a tree, and the
// place of a page file in that tree.

#include <QString>
#include <QStringList>

#include <vector>

namespace tb::help {

struct HelpNode {
    QString text; // folder name, or page name without its extension
    bool folder = false;
    QString page; // the page shown for the node (a folder's own page, or empty)
    std::vector<HelpNode> children;
};

// A file name without its extension: when the name holds a "." that is not
// its last character, everything from the last "." on is removed.
QString FjernEtternavn(const QString &name);

// "%20" becomes a blank, then "%E6", "%F8" and "%E5" become "æ", "ø" and "å";
// nothing else is decoded.
QString DekodUrl(const QString &address);

// True for a page file name (".htm" or ".html", any letter case).
bool isHelpPage(const QString &name);

// The folders and pages below folder, in name order without regard to letter
// case. Dot-files and files that are not pages are skipped; a page named like
// its folder is that folder's page and no node of its own; a folder without
// pages (also in its sub-folders) and without its own page gives no node.
std::vector<HelpNode> KopierKatalogOGFilStruktur(const QString &folder);

// The path of node names from the top of the tree to page, a file below
// pagesFolder: "Kalkyler/Kalkylene.htm" gives {"Kalkyler", "Kalkylene"}.
// Empty when page does not lie below pagesFolder.
QStringList helpPagePlace(const QString &pagesFolder, const QString &page);

} // namespace tb::help
