/*
 * Loads text files into one string, and reads or replaces a string stored on a tree widget's
 * top-level rows. Both row functions find the item through row and test it with ownsText before
 * touching it.
 */
#include "ListeTekster.h"

#include "TextFile.h"

#include <QTreeWidget>

namespace {

QTreeWidgetItem *row(const QTreeWidget *list, int index)
{
    if (!list)
        return nullptr;
    // With several rows selected the topmost wins; other negative indexes give null.
    if (index == -1) {
        // The first selected row, as the list view reports its selection.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->isSelected())
                return list->topLevelItem(i);
        return nullptr;
    }
    if (index < 0 || index >= list->topLevelItemCount())
        return nullptr;
    return list->topLevelItem(index);
}

bool ownsText(const QTreeWidgetItem *item)
{
    // The exact type counts: a row with no data under the role fails, so SetListItemStr can
    // replace a text but not give a row its first one.
    return item && item->data(0, ListItemStrRole).typeId() == QMetaType::QString;
}

} // namespace

QString FileToStr(const QString &aFilename)
{
    tb::TextFile file;
    if (!file.load(aFilename))
        return QString();
    QString text;
    for (const QString &line : file.lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString GetListItemStr(const QTreeWidget *aList, int aIndex)
{
    const QTreeWidgetItem *item = row(aList, aIndex);
    return ownsText(item) ? item->data(0, ListItemStrRole).toString() : QString();
}

void SetListItemStr(QTreeWidget *aList, int aIndex, const QString &aValue)
{
    QTreeWidgetItem *item = row(aList, aIndex);
    if (ownsText(item))
        item->setData(0, ListItemStrRole, aValue);
}
