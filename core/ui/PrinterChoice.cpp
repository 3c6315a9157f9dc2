/*
 * Turns the answers of the print dialog into a plain PrinterChoice. choosePrinter asks the
 * installed hook if there is one; otherwise it suspends the progress windows, shows the dialog and
 * passes the printer to choiceOf.
 */
#include "PrinterChoice.h"

#include "ProgressWindows.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace tb {

namespace {
std::function<std::optional<PrinterChoice>()> &chooserHook()
{
    // Built on first use, so installing a hook does not depend on the initialization order of
    // statics.
    static std::function<std::optional<PrinterChoice>()> hook;
    return hook;
}
} // namespace

std::optional<PrinterChoice> choosePrinter(QWidget *parent)
{
    if (chooserHook())
        return chooserHook()();
    ProgressWindows::Suspend suspend;
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, 9999);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return choiceOf(printer);
}

PrinterChoice choiceOf(const QPrinter &printer)
{
    PrinterChoice c;
    // PDF format without a file name is treated as a printer.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    c.outputFile = toFile ? printer.outputFileName() : QString();
    c.printer = toFile ? QString() : printer.printerName();
    c.copies = std::max(1, printer.copyCount());
    c.collate = printer.collateCopies();
    // Otherwise both bounds keep their 0, which stands for all pages.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        c.fromPage = printer.fromPage();
        c.toPage = printer.toPage();
    }
    return c;
}

void setPrinterChooser(std::function<std::optional<PrinterChoice>()> chooser)
{
    chooserHook() = std::move(chooser);
}

} // namespace tb
