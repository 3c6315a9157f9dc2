/*
 * Builds delimited list items from separate strings and cuts single fields out of them again.
 */
#include "ListeBoks.h"

#include "Konvertering.h"

#include <stdexcept>

ListeBoks::ListeBoks(QWidget *parent)
    : QListWidget(parent)
{}

QString ListeBoks::ItemPart(int aIndex, int aCol) const
{
    if (aIndex < 0 || aIndex >= count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(aIndex) + ")");
    // The :: is needed: without it the member of the same name hides the free function.
    return ::ItemPart(item(aIndex)->text(), aCol, Delimiter());
}

int ListeBoks::AddLine(const QStringList &aStrings)
{
    QString line;
    for (const QString &s : aStrings) {
        line += EscapeListField(s);
        line += Delimiter();
    }
    addItem(line);
    return count() - 1;
}
