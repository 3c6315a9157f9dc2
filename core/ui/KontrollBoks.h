#pragma once

// Routines over a box of input controls (a group box or frame whose direct
// child widgets are the controls). Each control carries a tag:
//   1   a data control: one field of the box's record line, emptied by TomFelter;
//   >1  a control that only locking and unlocking act on;
//   0   left alone (field captions, for instance).
// The fields of the record line come in the box's field order, which must be
// the screen order of the data controls (top to bottom, then left to right).
// A window declares it with SettDataFelter(box, {...}) in screen order, or
// sets the "tag" and "fieldOrder" properties itself. A box whose data
// controls carry no field order is ordered by their geometry, which Qt knows
// only once the box is laid out.
//
// Control kinds: QLineEdit (also NumberEdit; a masked edit gives its
// displayed text), QPlainTextEdit / QTextEdit (memo), QComboBox, QCheckBox,
// QLabel (also NumberLabel) and QPushButton. A data control of another kind,
// and a combo box, keeps its field position with an empty value and is not set.
//
// Delimiter characters in values: with "," or ";" every value, a memo's
// included, is written in the record codec (EncodeRecordField), so that
// neither a delimiter nor a line break shifts the fields.

#include <QChar>
#include <QColor>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QWidget;

// Tag of a control: the dynamic property "tag", 0 when missing.
int Tag(const QWidget *control);
void SettTag(QWidget *control, int tag);

// Field order of a data control: the dynamic property "fieldOrder", -1 when missing.
int FeltRekkefolge(const QWidget *control);
void SettFeltRekkefolge(QWidget *control, int order);

// Marks fields as the box's data controls (tag 1), in the given order, which
// must be their order on screen.
void SettDataFelter(QWidget *box, std::initializer_list<QWidget *> fields);

// The direct child widgets of box (the box's controls, by child index).
QList<QWidget *> BoksKontroller(const QWidget *box);

// Colours of the fields: locked (button face), open (window), marked (info background).
QColor SperretFarge();
QColor ApenFarge();
QColor MerketFarge();

void SperrFelter(QWidget *Box);
void OpneFelter(QWidget *Box);
void TomFelter(QWidget *Box);

// One entry per data control, "child index;key1;key2", in field order. The
// keys are the field order and 0 when the box declares one, else Top and Left.
QStringList LagSortertKomponentListe(const QWidget *Box);
// The data controls of box sorted by their geometry (Top, then Left); a window
// test compares it with the declared order of a laid-out box.
QList<QWidget *> SkjermRekkefolge(const QWidget *Box);
// The data controls of box in field order.
QList<QWidget *> FeltKontroller(const QWidget *Box);

QString DetaljTilListe(const QWidget *Box, QChar Delimiter);
void ListeTilDetalj(QWidget *Box, const QString &data, QChar Delimiter);

// Marks the edits and memos whose text contains data (case-sensitive).
void MerkFelt(QWidget *Box, const QString &data);
