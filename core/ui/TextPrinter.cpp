/*
 * Collects styled lines and draws them as pages. The print methods all end in render, which
 * measures each line in the printer's own pixels, wraps it, and starts a new page when the next
 * row no longer fits. The lines are read and never used up, so one object can be printed several
 * times. One process-wide redirect path is checked before a dialog or printer is touched; while it
 * is set, the dialog and default-printer routes write that PDF file instead.
 */
#include "TextPrinter.h"

#include "MessageService.h"
#include "ProgressWindows.h"
#include "AktivTilstand.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <climits>

namespace tb {

namespace {

// A static inside the function is built at the first call, so it does not depend on the order in
// which other files' globals are set up. The same reference serves reading and writing.
QString &redirect()
{
    static QString file;
    return file;
}

// The footer lines up its parts with runs of blanks, which needs a fixed-pitch font. The style
// hint and the fixed-pitch flag steer Qt to a similar font when the named family is not installed.
QFont fontFor(TextPrinter::Style style)
{
    QFont f(TextPrinter::fontFamily());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    switch (style) {
    case TextPrinter::Style::Heading:
        f.setPointSize(12);
        f.setBold(true);
        break;
    case TextPrinter::Style::BoldLine:
        f.setPointSize(10);
        f.setBold(true);
        break;
    case TextPrinter::Style::Line:
        f.setPointSize(10);
        break;
    case TextPrinter::Style::Footer:
        f.setPointSize(8);
        break;
    }
    return f;
}

// text in lines no wider than width: broken after the last blank that fits,
// or inside a word longer than a line; the lines after the first keep the
// first's indent.
QStringList wrapped(const QString &text, const QFontMetricsF &fm, qreal width)
{
    if (text.isEmpty() || fm.horizontalAdvance(text) <= width)
        return {text};
    qsizetype indentLength = 0;
    while (indentLength < text.size() && text.at(indentLength) == u' ')
        ++indentLength;
    QString indent = text.left(indentLength);
    // Ten wide letters must fit beside the indent. Without this, a deep indent could leave room
    // for hardly a character on each following line.
    if (fm.horizontalAdvance(indent + QStringLiteral("MMMMMMMMMM")) > width)
        indent.clear(); // an indent that leaves no room is dropped
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (fm.horizontalAdvance(rest) <= width) {
            out << rest;
            break;
        }
        // The longest head that fits, at least one character.
        qsizetype fits = 1;
        // The head grows one character at a time and starts at one, so even a width narrower than
        // a single letter makes progress.
        while (fits < rest.size() && fm.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        qsizetype cut = fits;
        // Looks one character past the head, so a blank right after the last fitting letter counts
        // as a break. With room for three letters, "abc def" gives fits 3 and blank 3: "abc" goes
        // out and "def" is left.
        const qsizetype blank = rest.left(fits + 1).lastIndexOf(u' ');
        // A blank inside the indent is no break. Cutting there would put out blanks alone, and the
        // indent added again below would bring back the same rest, so the loop would not end.
        if (blank > qsizetype(out.isEmpty() ? indentLength : indent.size()))
            cut = blank;
        out << rest.left(cut);
        QString next = rest.mid(cut);
        // The blanks at the break are dropped, so the next line starts at the indent and trailing
        // blanks give no extra line.
        while (next.startsWith(u' '))
            next.remove(0, 1);
        if (next.isEmpty())
            break;
        rest = indent + next;
    }
    return out;
}

bool finished(const QPrinter &printer)
{
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

} // namespace

void TextPrinter::add(const QString &text, Style style)
{
    m_lines.push_back({text, style});
}

void TextPrinter::add(const QStringList &texts, Style style)
{
    for (const QString &t : texts)
        add(t, style);
}

void TextPrinter::addEmpty(int count, Style style)
{
    for (int i = 0; i < count; ++i)
        add(QString(), style);
}

QStringList TextPrinter::texts() const
{
    QStringList out;
    for (const Line &l : m_lines)
        out << l.text;
    return out;
}

bool TextPrinter::render(QPrinter &printer) const
{
    // Set before the painter begins and before the page is measured, so that the width and height
    // below are those of a portrait page.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the corner of the printable area, so only the size of that area is
    // used. It is in device pixels, like the font metrics made for this printer below.
    const QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // The pages the dialog chose (from 1); all when none.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int first = range ? printer.fromPage() : 1;
    const int last = range && printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    int pageNo = 1;
    // True once a page inside the range has been drawn on. begin has already opened the first
    // sheet, so newPage must wait until then. For pages 2 to 3, the step from 1 to 2 asks for no
    // new sheet, the step from 2 to 3 does, and the step to 4 stops.
    bool drawn = false;
    qreal y = 0;
    bool stopped = false;
    // Lines on pages before the range are laid out too, without being drawn; otherwise the page
    // numbers would not match those of a full printout.
    for (const Line &line : m_lines) {
        const QFont font = fontFor(line.style);
        painter.setFont(font);
        const QFontMetricsF fm(font, &printer);
        const qreal h = fm.lineSpacing();
        // A line wider than the page goes on over more lines.
        for (const QString &part : wrapped(line.text, fm, page.width())) {
            // The test on y keeps a line taller than the page from leaving an empty page before
            // it.
            if (y > 0 && y + h > page.height()) {
                ++pageNo;
                if (pageNo > last || (drawn && pageNo >= first && !printer.newPage())) {
                    stopped = true;
                    break;
                }
                y = 0;
            }
            if (pageNo >= first) {
                drawn = true;
                // Empty lines draw nothing but still move y by the height of their style.
                if (!part.isEmpty())
                    painter.drawText(QPointF(0, y + fm.ascent()), part);
            }
            y += h;
        }
        // The break above leaves just the loop over the parts; this one leaves the loop over the
        // lines.
        if (stopped)
            break;
    }
    // Ended before the state is read, because finishing the job can itself fail.
    painter.end();
    return finished(printer);
}

bool TextPrinter::printToPdf(const QString &pdfFile) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    return render(printer);
}

bool TextPrinter::printWithDialog(QWidget *parent) const
{
    if (!redirect().isEmpty())
        return printToPdf(redirect());
    // Lives until the function returns, so it covers the failure box as well as the print dialog.
    ProgressWindows::Suspend suspend;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // The number of pages is first known in render, so the dialog gets a wide range. A last page
    // beyond the end just prints to the end.
    dialog.setMinMax(1, 9999);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (render(printer))
        return true;
    tellFailed(printer, parent);
    return false;
}

// Shows no message on failure, unlike printWithDialog; the caller gets false and can call
// tellFailed itself.
bool TextPrinter::printDefault() const
{
    if (!redirect().isEmpty())
        return printToPdf(redirect());
    QPrinter printer(QPrinter::HighResolution);
    return render(printer);
}

void TextPrinter::tellFailed(const QPrinter &printer, QWidget *parent)
{
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    msg::error(toFile ? QStringLiteral("Utskriften mislyktes: filen kunne ikke skrives:\r\n") +
                            QDir::toNativeSeparators(printer.outputFileName())
                      : QStringLiteral("Utskriften mislyktes: skriveren \u00ab%1\u00bb tok ikke imot utskriften. Se "
                                       "at skriveren er satt opp og sl\u00e5tt p\u00e5.")
                            .arg(printer.printerName()),
               parent);
}

bool TextPrinter::printerAvailable()
{
    return !redirect().isEmpty() || !QPrinterInfo::defaultPrinter().isNull() ||
           !QPrinterInfo::availablePrinters().isEmpty();
}

void TextPrinter::setPdfRedirect(const QString &pdfFile)
{
    redirect() = pdfFile;
}

QString TextPrinter::pdfRedirect()
{
    return redirect();
}

QString TextPrinter::footer(const QString &userName, const QDateTime &moment, const QString &tail, bool shortTime)
{
    // The Norwegian long or short time and short date forms, whatever the
    // process locale.
    return QStringLiteral("   ") + userName + QString(8, QLatin1Char(' ')) +
           moment.time().toString(shortTime ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss")) +
           QString(2, QLatin1Char(' ')) +
           moment.date().toString(QStringLiteral("dd.MM.yyyy")) + QString(10, QLatin1Char(' ')) + tail;
}

QString TextPrinter::activeUserName()
{
    return AktivBruker ? AktivBruker->Visningsnavn() : QString();
}

} // namespace tb
