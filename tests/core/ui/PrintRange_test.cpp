// The pages chosen in the print dialog: the plain-text printout and the PDF
// viewer print only those (Qt leaves the range to the program).
#include "PdfVisning.h"
#include "TestSupport.h"
#include "TextPrinter.h"
#include "gui_main.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three pages of numbered lines.
tb::TextPrinter threePages()
{
    tb::TextPrinter p;
    // Enough lines to fill at least three pages; the test measures the real number, since it
    // depends on the page layout.
    for (int i = 1; i <= 200; ++i)
        p.add(QStringLiteral("Linje %1").arg(i), tb::TextPrinter::Style::Line);
    return p;
}

// Gives -1 when pdfinfo reports no page count, so a missing or unreadable file can never match an
// expected number.
int pagesOf(const QString &pdf)
{
    const QString info = tb::test::runProgram(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void toPdf(QPrinter &printer, const QString &file, int from, int to)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // With from at 0 the range is left untouched and the whole document is printed.
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
}

TEST(PrintRange, OnlyTheChosenPagesArePrinted)
{
    if (!tb::test::haveProgram(QStringLiteral("pdftotext")) || !tb::test::haveProgram(QStringLiteral("pdfinfo")))
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString all = dir.filePath(QStringLiteral("alle.pdf"));
    {
        // The inner block ends the printer before pdfinfo opens its file.
        QPrinter printer;
        toPdf(printer, all, 0, 0);
        ASSERT_TRUE(threePages().render(printer));
    }
    const int total = pagesOf(all);
    ASSERT_GE(total, 3);

    // With three pages in all, 2 to 3 gives two pages, and 3 to 8 gives only the last, since the
    // range is cut at the end of the document.
    const struct {
        int from, to, pages;
    } cases[] = {{2, 2, 1}, {2, total, total - 1}, {total, total + 5, 1}, {1, 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.from).arg(c.to).toStdString());
        const QString text = dir.filePath(QStringLiteral("tekst.pdf"));
        {
            QPrinter printer;
            toPdf(printer, text, c.from, c.to);
            ASSERT_TRUE(threePages().render(printer));
        }
        EXPECT_EQ(pagesOf(text), c.pages);
        const QString got = tb::test::runProgram(QStringLiteral("pdftotext"), {text, QStringLiteral("-")});
        // The word boundary keeps "Linje 10" and "Linje 100" from matching. The first line stands
        // on page 1 alone, so it may appear only when the range starts there.
        EXPECT_EQ(got.contains(QRegularExpression(QStringLiteral("\\bLinje 1\\b"))), c.from == 1) << got.toStdString();

        tb::PdfVisning viewer;
        // The viewer gets the complete file, so it must pick out the pages itself.
        ASSERT_TRUE(viewer.visFil(all));
        const QString viewed = dir.filePath(QStringLiteral("visning.pdf"));
        {
            QPrinter printer;
            toPdf(printer, viewed, c.from, c.to);
            ASSERT_TRUE(viewer.skrivTil(printer));
        }
        EXPECT_EQ(pagesOf(viewed), c.pages);
    }
}

} // namespace

TB_GUI_TEST_MAIN()
