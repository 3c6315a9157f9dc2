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

// Includes of our headers that a file's library may not use: "file: header (owner)".
QStringList includeViolations(const QString &root, const Table &t)
{
    // Where each header of ours lives.
    QMap<QString, QString> owner; // header name -> library
    for (const Row &r : t.rows) {
        if (!r.target.startsWith(QLatin1String("tb_")))
            continue;
        const QDir dir(root + QLatin1Char('/') + r.folder);
        for (const QString &h : dir.entryList({QStringLiteral("*.h")}, QDir::Files))
            owner.insert(h, r.target);
    }
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList out;
    for (const Row &r : t.rows) {
        const QDir dir(root + QLatin1Char('/') + r.folder);
        const QSet<QString> allowed = t.reach(r.target);
        for (const QString &name : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
            // A program's folder holds its wiring library too: a file is judged by its own folder's library.
            const Row *mine = t.byFolder(r.folder);
            if (mine && mine != &r)
                continue;
            for (const QString &line : readLines(dir.filePath(name))) {
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                const QString header = QFileInfo(m.captured(1)).fileName();
                const QString lib = owner.value(header);
                if (!lib.isEmpty() && !allowed.contains(lib))
                    out << r.folder + QLatin1Char('/') + name + QStringLiteral(": ") + header + QStringLiteral(" (") +
                               lib + QLatin1Char(')');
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

} // namespace
