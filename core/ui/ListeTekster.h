#pragma once

// Reading a whole text file, and one text owned by each row of a list view.

#include <QString>
#include <Qt>

class QTreeWidget;

// The role under which a list view row (a top-level QTreeWidgetItem) owns its
// text, in column 0. A row owns a text when this data holds a string.
inline constexpr int ListItemStrRole = Qt::UserRole + 100;

// The whole file as lines, each ended by CR LF; empty when the file is missing.
QString FileToStr(const QString &aFilename);

// The text owned by row aIndex (-1: the selected row); empty when there is no
// such row or it owns no text.
QString GetListItemStr(const QTreeWidget *aList, int aIndex);
// Replaces the text owned by row aIndex (-1: the selected row); nothing
// happens when there is no such row or it owns no text.
void SetListItemStr(QTreeWidget *aList, int aIndex, const QString &aValue);
