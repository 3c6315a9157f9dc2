/*
 * Prints the document of a text browser, through a print dialog or straight to a PDF file.
 * SkrivUtRapport fetches the HTML, loads it into the browser and picks one of the two by whether
 * pdfFile is empty. A false result means nothing to print or a failed print.
 */
#include "NettleserUtskrift.h"

#include "MessageService.h"

#include "ProgressWindows.h"
#include "TextPrinter.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

bool showsDocument(const QTextBrowser *WB)
{
    // An empty document still counts when a source is set; only one with neither is refused.
    return WB && WB->document() && !(WB->document()->isEmpty() && WB->source().isEmpty());
}

bool printDocument(QTextBrowser *WB, QPrinter &printer)
{
    WB->document()->print(&printer);
    // print() returns nothing, so failure is read from the printer's state afterwards.
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

} // namespace

bool PrintWebBrowser(QTextBrowser *WB)
{
    if (!showsDocument(WB))
        return false;
    tb::ProgressWindows::Suspend suspend;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, WB);
    // Cancelling counts as true, so SkrivUtRapport does not report an error for it.
    if (dialog.exec() != QDialog::Accepted)
        return true;
    if (printDocument(WB, printer))
        return true;
    tb::TextPrinter::tellFailed(printer, WB);
    return false;
}

bool PrintWebBrowser(QTextBrowser *WB, const QString &pdfFile)
{
    if (!showsDocument(WB))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    return printDocument(WB, printer);
}

bool SkrivUtRapport(QTextBrowser *WB, const std::function<QString()> &rapport, const QString &malfil,
                    QWidget *parent, const QString &pdfFile)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString html = rapport();
    if (html.isEmpty()) {
        // Override cursors stack, so each way out needs one restore; here it comes before the
        // message, which would otherwise show a wait cursor.
        QApplication::restoreOverrideCursor();
        tb::msg::info(QStringLiteral("Finner ikke utskriftsmal:\n") + malfil, parent);
        return false;
    }
    WB->clear();
    WB->setHtml(html);
    const bool ok = pdfFile.isEmpty() ? PrintWebBrowser(WB) : PrintWebBrowser(WB, pdfFile);
    QApplication::restoreOverrideCursor();
    if (!ok)
        tb::msg::error(QStringLiteral("Kan ikke skrive ut"), parent);
    return ok;
}
