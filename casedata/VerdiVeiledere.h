#pragma once

// The PDF guides and the tables of the values page's dialogs in the program
// folder.

#include <QString>

#include <QList>

#include <utility>

class QAbstractButton;
class QBoxLayout;
class QDialog;
class QPushButton;
class QLabel;
class QToolButton;
class QWidget;

namespace tb {

// {program folder}/HJELP/pdf/Info/fil (found without regard to letter case).
QString veilederPdf(const QString &fil);
// Opens the guide with the program associated with PDF files; a missing
// guide is told.
void apneVeileder(const QString &fil, QWidget *parent = nullptr);
// Clicking the button or the label's link opens the guide (messages to eier).
void kobleVeileder(QAbstractButton *knapp, QLabel *lenke, const QString &fil, QWidget *eier);
// A "PDF" button and a link with the text, children of eier, that open the
// guide; the caller lays them out.
std::pair<QToolButton *, QLabel *> veilederLenke(const QString &tekst, const QString &fil, QWidget *eier);
// The bottom row of a value dialog, added to hoved: a link per guide
// {text, file}, then the default "OK" button that accepts the dialog.
QPushButton *bunnrad(QDialog *dialog, QBoxLayout *hoved, const QList<std::pair<QString, QString>> &veiledere = {});
// {program folder}/TABELLER and {program folder}/RAPPORTER.
QString tabellMappe();
QString rapportMappe();
// {program folder}/HJELP.
QString hjelpMappe();

} // namespace tb
