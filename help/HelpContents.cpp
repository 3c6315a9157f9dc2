/*
 * Turns a folder of HTML pages into a tree of help nodes and finds where a given page sits in it.
 * KopierKatalogOGFilStruktur resolves the folder and lets readFolder recurse through it, each
 * level returning its nodes and handing the folder's own page back through a reference.
 * helpPagePlace works from paths alone, without the tree, and yields folder names followed by the
 * page name without its suffix.
 */
#include "HelpContents.h"

#include "FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tb::help {

QString FjernEtternavn(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name with no dot, or with its only last dot at the very end, comes back whole; "a.b.htm"
    // loses just the last part and gives "a.b".
    if (dot < 0 || dot == name.size() - 1)
        return name;
    return name.left(dot);
}

QString DekodUrl(const QString &address)
{
    QString s = address;
    // Only these four sequences are replaced; other percent escapes stay as they are.
    s.replace(QStringLiteral("%20"), QStringLiteral(" "));
    s.replace(QStringLiteral("%E6"), QStringLiteral("\u00e6"));
    s.replace(QStringLiteral("%F8"), QStringLiteral("\u00f8"));
    s.replace(QStringLiteral("%E5"), QStringLiteral("\u00e5"));
    return s;
}

bool isHelpPage(const QString &name)
{
    return name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

namespace {

// visited holds the folders on the way down, so a link back up ends the walk.
std::vector<HelpNode> readFolder(const QString &folder, QString &ownPage, QSet<QString> &visited)
{
    std::vector<HelpNode> nodes;
    const QString real = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist, such as a dangling link; such
    // a folder yields no nodes.
    if (real.isEmpty() || visited.contains(real))
        return nodes;
    visited.insert(real);

    const QString folderName = fs::fileName(folder);
    QSet<QString> pageNames;
    for (const QString &name : fs::list(folder, QStringLiteral("*"), fs::Entries::All)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (fs::isDir(path)) {
            HelpNode node;
            node.text = name;
            node.folder = true;
            // A page named like its folder, say Intro/Intro.htm, lands in node.page, so the folder
            // node itself opens it instead of listing it as a child.
            node.children = readFolder(path, node.page, visited);
            // Folders with neither pages below them nor a page of their own are left out of the
            // tree.
            if (!node.children.empty() || !node.page.isEmpty())
                nodes.push_back(std::move(node));
        } else if (isHelpPage(name)) {
            const QString text = FjernEtternavn(name);
            if (text.compare(folderName, Qt::CaseInsensitive) == 0) {
                // The first match in list order wins; a later one, such as Intro.html after
                // Intro.htm, is still skipped as a node.
                if (ownPage.isEmpty())
                    ownPage = path;
                continue;
            }
            // "X.htm" beside "X.html": one node, the first in name order.
            if (pageNames.contains(text.toCaseFolded()))
                continue;
            pageNames.insert(text.toCaseFolded());
            HelpNode node;
            node.text = text;
            node.page = path;
            nodes.push_back(std::move(node));
        }
    }
    // Taking the folder out again keeps the set to the current path, so a folder reached by two
    // separate links is listed under both.
    visited.remove(real);
    return nodes;
}

} // namespace

std::vector<HelpNode> KopierKatalogOGFilStruktur(const QString &folder)
{
    const QString resolved = fs::resolve(folder);
    if (!fs::isDir(resolved))
        return {};
    QString ownPage; // a page named like the pages folder itself is no node
    QSet<QString> visited;
    return readFolder(resolved, ownPage, visited);
}

QStringList helpPagePlace(const QString &pagesFolder, const QString &page)
{
    const QString root = QFileInfo(fs::resolve(pagesFolder)).canonicalFilePath();
    // A page that does not exist still has its place (its folder does).
    const QString resolved = fs::resolve(page);
    QString file = QFileInfo(resolved).canonicalFilePath();
    if (file.isEmpty()) {
        // Only the parent must exist here; its canonical path plus the file name keeps the result
        // comparable with root.
        const QString parent = QFileInfo(fs::parentPath(resolved)).canonicalFilePath();
        if (!parent.isEmpty())
            file = parent + QLatin1Char('/') + fs::fileName(resolved);
    }
    // The added slash stops a sibling such as /help/pages2 from passing as part of /help/pages.
    if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + QLatin1Char('/')))
        return {};
    // With root /help/pages, the file /help/pages/Start/First.htm gives "Start", "First.htm", and
    // then "Start", "First".
    QStringList parts = file.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    parts.last() = FjernEtternavn(parts.last());
    return parts;
}

} // namespace tb::help
