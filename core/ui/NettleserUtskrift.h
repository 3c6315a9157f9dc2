#pragma once

// Prints the page shown in an embedded browser.

#include <QString>

class QTextBrowser;

// Shows the print dialog and prints WB's document. False when there is no
// browser or it shows no document, or printing failed; true when printed or
// when the user cancelled the dialog.
bool PrintWebBrowser(QTextBrowser *WB);

// Prints to a PDF file without a dialog (tests and "save as PDF"); same result rules.
bool PrintWebBrowser(QTextBrowser *WB, const QString &pdfFile);
