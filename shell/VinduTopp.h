#pragma once

#include <QString>

class QWidget;

// The white band at the top of the register's dialogs: a bold title and a
// line under it.
QWidget *VinduTopp(QWidget *parent, const QString &tittel, const QString &undertekst);
