/*
 * Keeps a text file as raw lines and splits a line at its first "=" only when a key is asked for.
 * Lookups and changes go through indexOfName, so they agree on which line a key means; save reuses
 * the encoding that load found.
 */
#include "KeyValueList.h"

namespace tb {

// The old lines and encoding are replaced even when loading fails.
bool KeyValueList::load(const QString &path)
{
    TextFile f;
    const bool ok = f.load(path);
    m_lines = f.lines;
    m_encoding = f.encoding;
    return ok;
}

bool KeyValueList::save(const QString &path) const
{
    TextFile f;
    f.lines = m_lines;
    f.encoding = m_encoding;
    return f.save(path);
}

QString KeyValueList::nameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QString KeyValueList::valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

qsizetype KeyValueList::indexOfName(const QString &key) const
{
    // Only the key's length of each line is looked at: a line of many
    // megabytes costs no more than a short one.
    const qsizetype n = key.size();
    // A name ends at the first "=", so such a key has no line; untested, "a=b" would match
    // "a=b=c".
    if (key.contains(QLatin1Char('=')))
        return -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &l = m_lines.at(i);
        if (l.size() > n && l.at(n) == QLatin1Char('=') &&
            QStringView(l).left(n).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString KeyValueList::value(const QString &key) const
{
    const qsizetype i = indexOfName(key);
    return i < 0 ? QString() : valueOf(m_lines.at(i));
}

void KeyValueList::setValue(const QString &key, const QString &value)
{
    const qsizetype i = indexOfName(key);
    // An empty value for a missing key changes nothing.
    if (value.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    const QString line = key + QLatin1Char('=') + value;
    if (i >= 0)
        m_lines[i] = line;
    else
        m_lines.append(line);
}

} // namespace tb
