#pragma once

// Prints the page shown in an embedded browser.

#include <QString>

#include <functional>

class QTextBrowser;
class QWidget;

// Shows the print dialog and prints WB's document. False when there is no
// browser or it shows no document, or printing failed; true when printed or
// when the user cancelled the dialog.
bool PrintWebBrowser(QTextBrowser *WB);

// Prints to a PDF file without a dialog (tests and "save as PDF"); same result rules.
bool PrintWebBrowser(QTextBrowser *WB, const QString &pdfFile);

// Prints a report through WB under the wait cursor: rapport() gives its HTML,
// empty when the template malfil is missing, which is then said; a failed
// print says "Kan ikke skrive ut". With pdfFile, to that file without a dialog.
bool SkrivUtRapport(QTextBrowser *WB, const std::function<QString()> &rapport, const QString &malfil,
                    QWidget *parent, const QString &pdfFile = QString());
