#pragma once

#include "TextFile.h"

#include <QString>
#include <QStringList>

namespace tb {

// An ordered list of key=value lines, read and written whole. A key is
// matched without regard to letter case; the value is the text after the
// first "=" unchanged; a missing key reads as ""; setting "" removes the
// line; a new key goes at the end; lines without "=" are kept as they are.
class KeyValueList {
public:
    KeyValueList() = default;
    explicit KeyValueList(const QStringList &lines)
        : m_lines(lines)
    {}

    bool load(const QString &path);
    bool save(const QString &path) const;

    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    bool contains(const QString &key) const { return indexOfName(key) >= 0; }
    void remove(const QString &key) { setValue(key, QString()); }
    // Index of the first line whose name equals key, or -1.
    qsizetype indexOfName(const QString &key) const;

    static QString nameOf(const QString &line);
    static QString valueOf(const QString &line);

    QStringList &lines() { return m_lines; }
    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    void clear() { m_lines.clear(); }
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding e) { m_encoding = e; }

private:
    QStringList m_lines;
    TextEncoding m_encoding = TextEncoding::Windows1252;
};

} // namespace tb
