/*
 * Collects the fields of the case folders' Info.txt files in steps that can be run apart. The
 * constructor lists and sorts the folder names and sizes two arrays beside them, so one index i
 * means the same case everywhere. Les(i) may fill slot i beforehand; Felt(i) then parses those
 * bytes, or loads the file itself when Les did not run or did not succeed. The Felt without an
 * index goes through the cases in sorted order.
 */
#include "TunbytteFiler.h"
#include "Paths.h"

#include "FileSystem.h"
#include "KeyValueList.h"
#include "TextFile.h"

#include <algorithm>

TunbytteFiler::TunbytteFiler(const QString &root)
    : m_root(root)
{
    // Only "Tunbytte" and four digits is a case; a copied "Tunbytte12345"
    // or "Backup0006" would be taken for another case's number. The names
    // are taken raw: what is no folder has no Info.txt to read.
    m_navn = tb::fs::entryNames(m_root);
    m_navn.removeIf([](const QString &name) { return tb::Paths::caseNumber(name) < 0; });
    std::sort(m_navn.begin(), m_navn.end(), tb::fs::nameLess);
    // Both arrays get their full size here, so threads working on different i write to separate
    // elements and nothing is reallocated under them.
    m_bytes.resize(size_t(m_navn.size()));
    m_lest.resize(size_t(m_navn.size()), 0);
}

QString TunbytteFiler::Katalog(qsizetype i) const
{
    return m_root + QLatin1Char('/') + m_navn.at(i);
}

bool TunbytteFiler::ErKatalog(qsizetype i, const QString &katalog) const
{
    const QString &name = m_navn.at(i);
    const QStringView k(katalog);
    // The length is compared first, which keeps at() in range: root "/data" and "Tunbytte0012"
    // need 5 + 1 + 12 = 18 characters.
    return k.size() == m_root.size() + 1 + name.size() && k.startsWith(m_root) && k.at(m_root.size()) == u'/' &&
           k.endsWith(name);
}

void TunbytteFiler::Les(qsizetype i)
{
    m_lest[size_t(i)] =
        tb::TextFile::readSpelled(Katalog(i) + QLatin1Char('/') + tb::Paths::InfoFile, m_bytes[size_t(i)]);
}

bool TunbytteFiler::Felt(qsizetype i, bool Alle, bool Arkiverte, bool Aktive, QStringList &felt, tb::TextFile &info)
{
    const QString &name = m_navn.at(i);
    const QString folder = Katalog(i);
    const QString path = folder + QLatin1Char('/') + tb::Paths::InfoFile;
    const bool ok = m_lest[size_t(i)] ? info.loadRead(path, m_bytes[size_t(i)]) : info.load(path);
    // Releases the bytes once parsed while m_lest keeps its value, so a second call for the same i
    // would parse empty bytes.
    m_bytes[size_t(i)] = QByteArray();
    if (!ok)
        return false;
    const tb::KeyValueList attr(info.lines);
    const bool erMal = name.compare(tb::Paths::TemplateCaseName, Qt::CaseInsensitive) == 0;
    // The first flag set decides, in the order Alle, Arkiverte, Aktive; each has its own column
    // order.
    if (Alle) {
        if (erMal)
            return false;
        felt = {folder, attr.value(QStringLiteral("Navn")), attr.value(QStringLiteral("CreationDate")),
                attr.value(QStringLiteral("CreationTime"))};
    } else if (Arkiverte) {
        if (erMal || attr.value(QStringLiteral("Aktiv")) != QLatin1String("False"))
            return false;
        const QString tunbytte = attr.value(QStringLiteral("Tunbytte"));
        // A CreationDate ending in "19" gives the year "2019".
        felt = {tunbytte, QStringLiteral("20") + attr.value(QStringLiteral("CreationDate")).right(2), folder,
                attr.value(QStringLiteral("Navn")), tunbytte};
    } else if (Aktive) {
        if (attr.value(QStringLiteral("Aktiv")) != QLatin1String("True"))
            return false;
        felt = {attr.value(QStringLiteral("Navn")),
                attr.value(QStringLiteral("CreationDate")),
                attr.value(QStringLiteral("Opprettet av")),
                folder,
                name.right(4),
                attr.value(QStringLiteral("Tunbytte"))};
    } else {
        return false;
    }
    return true;
}

QList<QStringList> TunbytteFiler::Felt(bool Alle, bool Arkiverte, bool Aktive)
{
    if (!Alle && !Arkiverte && !Aktive)
        return {};
    QList<QStringList> out;
    out.reserve(m_navn.size());
    QStringList felt;
    tb::TextFile info;
    for (qsizetype i = 0; i < m_navn.size(); ++i)
        if (Felt(i, Alle, Arkiverte, Aktive, felt, info))
            out.append(std::move(felt));
    return out;
}
