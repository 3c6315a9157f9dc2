#pragma once

// The print dialog as a choice of printer, copies and collation, for print
// jobs that another program carries out (the word processor).

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tb {

struct PrinterChoice {
    QString printer; // as named in the platform's printer list
    int copies = 1;
    bool collate = true;
};

// Shows the print dialog; nullopt when cancelled.
std::optional<PrinterChoice> choosePrinter(QWidget *parent);

// Tests: answers in place of the dialog while set; empty restores the dialog.
void setPrinterChooser(std::function<std::optional<PrinterChoice>()> chooser);

} // namespace tb
