#include "PrinterChoice.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tb {

namespace {
std::function<std::optional<PrinterChoice>()> &chooserHook()
{
    static std::function<std::optional<PrinterChoice>()> hook;
    return hook;
}
} // namespace

std::optional<PrinterChoice> choosePrinter(QWidget *parent)
{
    if (chooserHook())
        return chooserHook()();
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PrinterChoice{printer.printerName(), printer.copyCount(), printer.collateCopies()};
}

void setPrinterChooser(std::function<std::optional<PrinterChoice>()> chooser)
{
    chooserHook() = std::move(chooser);
}

} // namespace tb
