#include "FileExtensionFilterBuilderUnit.h"

namespace {

// Strict delimited text: only the delimiter separates, and an item is
// quoted (inner quotes doubled) only when it holds the delimiter or a quote.
QString strictDelimited(const QStringList &items, QChar delimiter)
{
    QStringList out;
    for (const QString &item : items) {
        if (item.contains(delimiter) || item.contains(u'"')) {
            QString q = item;
            q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            out << u'"' + q + u'"';
        } else {
            out << item;
        }
    }
    return out.join(delimiter);
}

} // namespace

QString &FileExtensionFilterBuilder::GetStringBuilder()
{
    if (!FStringBuilder)
        FStringBuilder.emplace();
    return *FStringBuilder;
}

void FileExtensionFilterBuilder::AddFilter(const QStringList &Extensions, const QString &Description)
{
    QStringList readable;
    QStringList plain;
    for (const QString &ext : Extensions) {
        readable << QStringLiteral(" ") + ext;
        plain << ext;
    }
    const QString entry =
        QStringLiteral("%1 (%2)|%3").arg(Description, strictDelimited(readable, u','), strictDelimited(plain, u';'));
    QString &sb = GetStringBuilder();
    if (!sb.isEmpty())
        sb += u'|';
    sb += entry;
}

QString FileExtensionFilterBuilder::ToString() const
{
    return FStringBuilder ? *FStringBuilder : QString();
}
