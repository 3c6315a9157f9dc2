#pragma once

// The print dialog as a choice of printer (or PDF file), copies, collation
// and pages, for print jobs that another program carries out (the word
// processor).

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace tb {

struct PrinterChoice {
    QString printer; // as named in the platform's printer list
    int copies = 1;
    bool collate = true;
    QString outputFile; // "Skriv ut til fil (PDF)": the file; the printer is then empty
    int fromPage = 0;   // the pages chosen (from 1); 0: all
    int toPage = 0;
};

// Shows the print dialog; nullopt when cancelled.
std::optional<PrinterChoice> choosePrinter(QWidget *parent);
// What the print dialog left in printer.
PrinterChoice choiceOf(const QPrinter &printer);

// Tests: answers in place of the dialog while set; empty restores the dialog.
void setPrinterChooser(std::function<std::optional<PrinterChoice>()> chooser);

} // namespace tb
