#pragma once

// The program's list box: items are delimited records (fields separated by
// the list's delimiter, ","), read a field at a time and added from fields.

#include <QListWidget>
#include <QStringList>

class ListeBoks : public QListWidget {
    Q_OBJECT

public:
    explicit ListeBoks(QWidget *parent = nullptr);

    // The item delimiter: ",".
    QChar Delimiter() const { return u','; }
    // Field aCol (0-based) of item aIndex; an index outside the list raises
    // std::out_of_range.
    QString ItemPart(int aIndex, int aCol) const;
    // Adds one item made of the strings, each followed by the delimiter
    // ("a", "b" give "a,b,"; a delimiter inside a string is escaped so that
    // ItemPart reads it back), and returns its index.
    int AddLine(const QStringList &aStrings);
};
