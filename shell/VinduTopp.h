#pragma once

#include <QString>

class QLabel;
class QWidget;

// The white band at the top of the register's dialogs: a bold title and a
// line under it (none when undertekst is empty).
QWidget *VinduTopp(QWidget *parent, const QString &tittel, const QString &undertekst);
// The white band alone, for a top that holds more.
QWidget *HvitBand(QWidget *parent);
// A label in bold, storre points larger than its font.
QLabel *FetTekst(const QString &tekst, QWidget *parent, int storre = 0);
