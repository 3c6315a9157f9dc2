// The libraries' allowed directions (cmake/layers.txt) against the tree's
// includes and the build's links.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct Row {
    QString target;
    QString folder;
    QStringList links;
};

struct Table {
    QList<Row> rows;

    const Row *byTarget(const QString &t) const
    {
        for (const Row &r : rows)
            if (r.target == t)
                return &r;
        return nullptr;
    }
    // The library whose folder is exactly folder (libraries before programs).
    const Row *byFolder(const QString &folder) const
    {
        for (const Row &r : rows)
            if (r.folder == folder && r.target.startsWith(QLatin1String("tb_")))
                return &r;
        return nullptr;
    }
    // Every library target reaches through its rows, itself included.
    QSet<QString> reach(const QString &target) const
    {
        QSet<QString> seen;
        QStringList todo{target};
        while (!todo.isEmpty()) {
            const QString t = todo.takeLast();
            if (seen.contains(t))
                continue;
            seen.insert(t);
            if (const Row *r = byTarget(t))
                for (const QString &l : r->links)
                    if (byTarget(l))
                        todo << l;
        }
        return seen;
    }
};

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

Table readTable(const QString &path)
{
    Table t;
    for (QString line : readLines(path)) {
        line = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        t.rows.append({parts.value(0), parts.value(1), parts.mid(2)});
    }
    return t;
}

// Targets that lie on a cycle of the table's rows.
QStringList cycles(const Table &t)
{
    QStringList out;
    for (const Row &r : t.rows)
        for (const QString &l : r.links)
            if (t.byTarget(l) && l != r.target && t.reach(l).contains(r.target))
                out << r.target + QStringLiteral(" <-> ") + l;
    return out;
}

// The row folder that holds the path (relative to the root): the longest row
// folder it lies in; empty when none.
QString owningFolder(const Table &t, const QString &path)
{
    QString best;
    for (const Row &r : t.rows)
        if ((path == r.folder || path.startsWith(r.folder + QLatin1Char('/'))) && r.folder.size() > best.size())
            best = r.folder;
    return best;
}

// The source files (relative to the root) a row folder holds itself: those of
// its sub-folders too, except sub-folders that are the folder of another row.
QStringList ownFiles(const QString &root, const Table &t, const QString &folder, const QStringList &patterns)
{
    QStringList out;
    const QDir base(root);
    QDirIterator it(root + QLatin1Char('/') + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = base.relativeFilePath(it.next());
        if (owningFolder(t, QFileInfo(rel).path()) == folder)
            out << rel;
    }
    out.sort();
    return out;
}

// Includes of our headers that a file's library may not use: "file: header (owner)".
QStringList includeViolations(const QString &root, const Table &t)
{
    // Where each header of ours lives.
    QMap<QString, QString> owner; // header name -> library
    for (const Row &r : t.rows) {
        if (!r.target.startsWith(QLatin1String("tb_")))
            continue;
        for (const QString &h : ownFiles(root, t, r.folder, {QStringLiteral("*.h")}))
            owner.insert(QFileInfo(h).fileName(), r.target);
    }
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList out;
    for (const Row &r : t.rows) {
        // A program's folder holds its wiring library too: a file is judged by its own folder's library.
        const Row *mine = t.byFolder(r.folder);
        if (mine && mine != &r)
            continue;
        const QSet<QString> allowed = t.reach(r.target);
        for (const QString &name : ownFiles(root, t, r.folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
            for (const QString &line : readLines(root + QLatin1Char('/') + name)) {
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                const QString header = QFileInfo(m.captured(1)).fileName();
                const QString lib = owner.value(header);
                if (!lib.isEmpty() && !allowed.contains(lib))
                    out << name + QStringLiteral(": ") + header + QStringLiteral(" (") + lib + QLatin1Char(')');
            }
        }
    }
    out.removeDuplicates();
    return out;
}

// Links of the build that the table does not allow: "target: link".
QStringList linkViolations(const QStringList &linkLines, const Table &t)
{
    QStringList out;
    for (const QString &line : linkLines) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon < 0)
            continue;
        const QString target = line.left(colon);
        const Row *r = t.byTarget(target);
        if (!r) {
            out << target + QStringLiteral(": not in the table");
            continue;
        }
        for (const QString &l : line.mid(colon + 2).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!r->links.contains(l))
                out << target + QStringLiteral(": ") + l;
    }
    return out;
}

// Source files and types whose names carry a unit prefix, a dotted name or a
// "T" type prefix: "path: name".
QStringList namingViolations(const QString &root, const QStringList &folders)
{
    static const QRegularExpression type(
        QStringLiteral("^\\s*(?:class|struct|enum(?:\\s+class)?)\\s+(T(?:[A-Z]|frm|cx|dm|vx|my)\\w*)"));
    QStringList out;
    const QDir base(root);
    for (const QString &folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = base.relativeFilePath(it.next());
            const QString stem = QFileInfo(rel).completeBaseName();
            if (stem.startsWith(QLatin1Char('_')) || stem.contains(QLatin1Char('.')))
                out << rel + QStringLiteral(": ") + QFileInfo(rel).fileName();
            for (const QString &line : readLines(root + QLatin1Char('/') + rel)) {
                const QRegularExpressionMatch m = type.match(line);
                if (m.hasMatch())
                    out << rel + QStringLiteral(": ") + m.captured(1);
            }
        }
    }
    out.sort();
    return out;
}

QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("TB_SOURCE_DIR").isEmpty() ? QByteArray(TB_SOURCE_DIR)
                                                                     : qgetenv("TB_SOURCE_DIR"));
}

void write(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

TEST(Layers, TableHasNoCycle)
{
    const Table t = readTable(sourceDir() + QStringLiteral("/cmake/layers.txt"));
    ASSERT_FALSE(t.rows.isEmpty());
    EXPECT_EQ(cycles(t).join(QLatin1Char('\n')).toStdString(), "");
}

TEST(Layers, TreeIncludesFollowTheTable)
{
    const Table t = readTable(sourceDir() + QStringLiteral("/cmake/layers.txt"));
    EXPECT_EQ(includeViolations(sourceDir(), t).join(QLatin1Char('\n')).toStdString(), "");
}

TEST(Layers, BuildLinksFollowTheTable)
{
    const Table t = readTable(sourceDir() + QStringLiteral("/cmake/layers.txt"));
    const QStringList links = readLines(QStringLiteral(TB_BINARY_DIR "/library-links.txt"));
    ASSERT_GT(links.size(), 10);
    EXPECT_EQ(linkViolations(links, t).join(QLatin1Char('\n')).toStdString(), "");
}

// The checks themselves catch a wrong include, a wrong link and a cycle.
TEST(Layers, ChecksCatchWrongDirections)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    write(root + "/layers.txt", "tb_core core Qt6::Core\n"
                                "tb_shell shell tb_core\n"
                                "tb_casedata casedata tb_core\n");
    write(root + "/core/Core.h", "#pragma once\n");
    write(root + "/shell/Register.h", "#pragma once\n#include \"Core.h\"\n");
    write(root + "/casedata/CaseWindow.cpp", "#include \"Core.h\"\n#include <QWidget>\n");
    const Table t = readTable(root + "/layers.txt");
    EXPECT_EQ(includeViolations(root, t), QStringList());

    // casedata reaching sideways into shell, and core reaching up.
    write(root + "/casedata/CaseWindow.cpp", "#include \"Core.h\"\n#include \"Register.h\"\n");
    write(root + "/core/Core.cpp", "  #  include \"shell/Register.h\"\n");
    EXPECT_EQ(includeViolations(root, t),
              QStringList({"core/Core.cpp: Register.h (tb_shell)", "casedata/CaseWindow.cpp: Register.h (tb_shell)"}));

    EXPECT_EQ(linkViolations({"tb_core: Qt6::Core", "tb_shell: tb_core;Qt6::Network", "tb_casedata: tb_core;tb_shell",
                              "tb_new: tb_core"},
                             t),
              QStringList({"tb_shell: Qt6::Network", "tb_casedata: tb_shell", "tb_new: not in the table"}));

    write(root + "/layers.txt", "tb_core core tb_shell\ntb_shell shell tb_core\n");
    EXPECT_EQ(cycles(readTable(root + "/layers.txt")), QStringList({"tb_core <-> tb_shell", "tb_shell <-> tb_core"}));
}

// A sub-folder belongs to its parent's library unless it is a row of its own:
// both its headers and its includes are judged so.
TEST(Layers, SubFoldersAreJudgedByTheirLibrary)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    write(root + "/layers.txt", "tb_core core Qt6::Core\n"
                                "tb_common common tb_core\n"
                                "tb_shell shell tb_core tb_common\n"
                                "tb_kalk kalk tb_core\n");
    write(root + "/core/Core.h", "#pragma once\n");
    write(root + "/common/CaseList.h", "#pragma once\n#include \"Core.h\"\n");
    write(root + "/shell/Register.cpp", "#include \"CaseList.h\"\n");
    write(root + "/kalk/Host.h", "#pragma once\n#include \"Core.h\"\n");
    write(root + "/kalk/gain/Gain.cpp", "#include \"Host.h\"\n#include \"Core.h\"\n");
    write(root + "/kalk/gain/deep/Grid.h", "#include \"Gain.h\"\n");
    const Table t = readTable(root + "/layers.txt");
    EXPECT_EQ(includeViolations(root, t), QStringList());

    // A calculation's sub-folder reaching into the register; the register reaching
    // a header that lives in a sub-folder of the calculations' library.
    write(root + "/kalk/gain/Gain.cpp", "#include \"Host.h\"\n#include \"CaseList.h\"\n");
    write(root + "/kalk/gain/Gain.h", "#pragma once\n");
    write(root + "/shell/Register.cpp", "#include \"CaseList.h\"\n#include \"gain/Gain.h\"\n");
    EXPECT_EQ(includeViolations(root, t),
              QStringList({"shell/Register.cpp: Gain.h (tb_kalk)", "kalk/gain/Gain.cpp: CaseList.h (tb_common)"}));

    // A row nested in another row's folder is its own library: common may not
    // reach up into shell although it lies inside it.
    write(root + "/layers.txt", "tb_core core Qt6::Core\n"
                                "tb_common shell/common tb_core\n"
                                "tb_shell shell tb_core tb_common\n");
    write(root + "/shell/Register.cpp", "#include \"CaseList.h\"\n");
    write(root + "/shell/Register.h", "#pragma once\n");
    write(root + "/shell/common/CaseList.h", "#pragma once\n#include \"Register.h\"\n");
    EXPECT_EQ(includeViolations(root, readTable(root + "/layers.txt")),
              QStringList({"shell/common/CaseList.h: Register.h (tb_shell)"}));
}

// Every source file is named as what it holds, every class without a prefix.
TEST(Layers, SourcesHavePlainNames)
{
    const Table t = readTable(sourceDir() + QStringLiteral("/cmake/layers.txt"));
    QStringList folders{QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("tools")};
    for (const Row &r : t.rows)
        folders << r.folder;
    folders.removeDuplicates();
    EXPECT_EQ(namingViolations(sourceDir(), folders).join(QLatin1Char('\n')).toStdString(), "");
}

TEST(Layers, NamingCheckCatchesPrefixesAndDots)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    write(root + "/core/Konvertering.h", "#pragma once\nclass Table;\nstruct Tilfelle {};\nclass TextFile {\n};\n");
    write(root + "/core/SelgerSide.cpp", "// class TFoo in a comment\nenum class Type { A };\n");
    EXPECT_EQ(namingViolations(root, {QStringLiteral("core")}), QStringList());

    write(root + "/core/VX.Utils.Foo.h", "#pragma once\n");
    write(root + "/core/_frmBar.cpp", "class TfrmBar : public QWidget {\n");
    write(root + "/core/Side.h", "  struct TSide {};\nenum TVerdi { A };\nclass TcxListe;\n");
    EXPECT_EQ(namingViolations(root, {QStringLiteral("core")}),
              QStringList({"core/Side.h: TSide", "core/Side.h: TVerdi", "core/Side.h: TcxListe",
                           "core/VX.Utils.Foo.h: VX.Utils.Foo.h", "core/_frmBar.cpp: TfrmBar",
                           "core/_frmBar.cpp: _frmBar.cpp"}));
}

} // namespace
