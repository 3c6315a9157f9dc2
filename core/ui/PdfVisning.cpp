/*
 * Keeps a PDF in memory, shows it in a scrolling view and prints its pages as images. visFil reads
 * a file and hands the bytes to visData, which keeps them in m_data and loads the document through
 * m_buffer, so both must stay in place while the document is open. skrivUt prepares the printer
 * and skrivTil draws the pages.
 */
#include "PdfVisning.h"

#include "FileSystem.h"
#include "ProgressWindows.h"
#include "TextPrinter.h"

#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

namespace tb {

QPdfView *PdfVisning::lagView(QPdfDocument *doc)
{
    auto *v = new QPdfView(this);
    v->setObjectName(QStringLiteral("pdfView"));
    v->setPageMode(QPdfView::PageMode::MultiPage);
    v->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    v->setDocument(doc);
    return v;
}

PdfVisning::PdfVisning(QWidget *parent)
    : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    document = new QPdfDocument(this);
    view = lagView(document);
    lay->addWidget(view);
}

PdfVisning::~PdfVisning()
{
    // View and document are child objects, deleted by the QWidget base after m_buffer and m_data
    // are gone. Closing here releases the buffer while it still exists.
    view->setDocument(nullptr);
    document->close();
}

bool PdfVisning::visData(const QByteArray &data)
{
    // A new document each time, in the same view: a new document drops the
    // pages the view rendered of the one before, while every view made
    // leaves memory behind inside the library.
    auto *ny = new QPdfDocument(this);
    // The view moves to the new document before the old one is deleted, and the old one is closed
    // before the buffer it reads from is reused.
    view->setDocument(ny);
    document->close();
    delete document;
    document = ny;
    // QBuffer ignores setBuffer while it is open.
    m_buffer.close();
    m_data = data;
    m_buffer.setBuffer(&m_data);
    m_buffer.open(QIODevice::ReadOnly);
    document->load(&m_buffer);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) {
        tom();
        return false;
    }
    return true;
}

bool PdfVisning::visFil(const QString &path)
{
    QFile f(fs::resolve(path));
    if (!f.open(QIODevice::ReadOnly)) {
        tom();
        return false;
    }
    return visData(f.readAll());
}

void PdfVisning::tom()
{
    document->close();
    m_buffer.close();
    m_data.clear();
}

bool PdfVisning::harDokument() const
{
    return document->status() == QPdfDocument::Status::Ready && document->pageCount() > 0;
}

int PdfVisning::sider() const
{
    return harDokument() ? document->pageCount() : 0;
}

bool PdfVisning::skrivTil(QPrinter &printer)
{
    if (!harDokument())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The pages the dialog chose (from 1); all when none.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    // Turns pages counted from 1 into indexes from 0: pages 2 to 4 of a three-page document give
    // first 1 and last 2.
    const int first = range ? printer.fromPage() - 1 : 0;
    const int last = range && printer.toPage() > 0 ? std::min(printer.toPage(), document->pageCount()) - 1
                                                   : document->pageCount() - 1;
    for (int i = first; i <= last; ++i) {
        // The painter starts on a fresh page, so a new one is asked for only between pages.
        if (i > first && !printer.newPage())
            return false;
        const QRect mal = painter.viewport();
        const QSizeF punkt = document->pagePointSize(i);
        // The largest size that fits: 600 by 800 points in a viewport of 6000 by 9000 gives 6000
        // by 8000.
        QSize storrelse = punkt.scaled(mal.size(), Qt::KeepAspectRatio).toSize();
        const QImage bilde = document->render(i, storrelse);
        painter.drawImage(QRect(mal.topLeft(), storrelse), bilde);
    }
    return painter.end();
}

bool PdfVisning::skrivUt(QWidget *parent)
{
    if (!harDokument())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const QString redirect = TextPrinter::pdfRedirect();
    if (!redirect.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(redirect);
        return skrivTil(printer);
    }
    // Lives until the method returns, so it also covers the printing and the failure message.
    ProgressWindows::Suspend suspend;
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, sider());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (skrivTil(printer))
        return true;
    TextPrinter::tellFailed(printer, parent);
    return false;
}

} // namespace tb
