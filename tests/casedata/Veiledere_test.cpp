// The PDF guides of the program folder (<build>/programdir/HJELP/pdf): every
// guide file the programs name in their code is shipped there as a readable
// PDF with its title, the handbook and guide menus find theirs, and the
// generator writes the same bytes again.

#include "FileSystem.h"
#include "TestSupport.h"
#include "TunbytteVindu.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points into the build tree, not the source tree, so the tests see what the programdir target
// produced and need that target built first.
const QString kPdf = QStringLiteral(TB_BINARY_DIR "/programdir/HJELP/pdf");
// The order matters twice: finn returns the first hit in this order, and the menu test picks the
// handbook and guidance folders as entries 2 and 1.
const QStringList kMapper = {QStringLiteral("Info"), QStringLiteral("Rettledninger"),
                             QStringLiteral("H\u00e5ndb\u00f8ker")};

// File names "<name>.pdf" written as string literals in the programs' code.
QSet<QString> veiledereIKoden()
{
    // A set, so a guide named in several source files is checked once.
    QSet<QString> navn;
    // The class between the quotes shuts out slash, backslash and asterisk, so a path, a filter
    // such as "*.pdf" or a literal with an escape sequence is not taken for a guide name.
    static const QRegularExpression re(QStringLiteral("\"([^\"/\\\\*]+\\.pdf)\""));
    // The tests folder is not searched, so the names written in this test cannot satisfy it by
    // themselves.
    for (const char *mappe : {"casedata", "shell", "kalk", "core", "apps", "help"}) {
        QDirIterator it(QStringLiteral(TB_SOURCE_DIR "/") + QLatin1String(mappe), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = QString::fromUtf8(tb::test::readBytes(it.next()));
            auto m = re.globalMatch(text);
            while (m.hasNext())
                navn.insert(m.next().captured(1));
        }
    }
    return navn;
}

// Gives the full path of the first folder that holds the file, or an empty string when none does;
// the caller turns the empty string into a failure.
QString finn(const QString &navn)
{
    for (const QString &m : kMapper) {
        const QString sti = tb::fs::join(kPdf, m, navn);
        if (tb::fs::isFile(sti))
            return sti;
    }
    return QString();
}

// Trims the ends and turns each run of whitespace into one space, so a title that pdftotext breaks
// over two lines still equals the one-line title from pdfinfo.
QString enkel(QString s)
{
    return s.simplified();
}

// The PDF's title and text; the text begins with the title.
void sjekkPdf(const QString &sti)
{
    SCOPED_TRACE(sti.toStdString());
    EXPECT_TRUE(tb::test::readBytes(sti).startsWith("%PDF-"));
    const QString info = tb::test::runProgram(QStringLiteral("pdfinfo"), {sti});
    const QRegularExpressionMatch tittel =
        QRegularExpression(QStringLiteral("^Title:\\s+(.+)$"), QRegularExpression::MultilineOption).match(info);
    // A fatal failure leaves only this helper, so a guide without a title does not keep the caller
    // from checking the next one.
    ASSERT_TRUE(tittel.hasMatch()) << info.toStdString();
    // Without a Pages line the capture is empty and toInt gives 0, which the lower limit of one
    // page then rejects.
    const int sider = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                          .match(info)
                          .captured(1)
                          .toInt();
    EXPECT_GE(sider, 1);
    EXPECT_LE(sider, 4);
    // The "-" makes pdftotext write to standard output instead of a file beside the PDF.
    const QString tekst = enkel(tb::test::runProgram(QStringLiteral("pdftotext"), {sti, QStringLiteral("-")}));
    EXPECT_TRUE(tekst.startsWith(enkel(tittel.captured(1)))) << tekst.left(120).toStdString();
    EXPECT_GT(tekst.size(), 1200) << "a page of content";
    // Norwegian letters come through as text.
    EXPECT_TRUE(tekst.contains(QRegularExpression(QStringLiteral("[\u00e6\u00f8\u00e5\u00c6\u00d8\u00c5]"))));
}

TEST(Veiledere, EveryGuideTheProgramsOpenIsShippedAsAReadablePdf)
{
    if (!tb::test::haveProgram(QStringLiteral("pdftotext")) || !tb::test::haveProgram(QStringLiteral("pdfinfo")))
        GTEST_SKIP() << "poppler-utils missing";
    ASSERT_TRUE(QDir(kPdf).exists()) << "build the target programdir";
    const QSet<QString> navn = veiledereIKoden();
    // The values page, its dialogs, the buyer and import pages, the start
    // menu and the cost-price form name their guides.
    for (const char *kjent : {"2022-04-ArvOgGaver.pdf", "2023-01-Informasjon om samboere.pdf",
                              "Pressemelding 2021-02-01.pdf", "RF-1014B Kostprisoppgaven landbrukseiendom.pdf"})
        EXPECT_TRUE(navn.contains(QString::fromUtf8(kjent))) << kjent;
    for (const QString &n : navn) {
        SCOPED_TRACE(n.toStdString());
        const QString sti = finn(n);
        // This fatal check stands in the test body itself, so the first guide not found ends the
        // whole test.
        ASSERT_FALSE(sti.isEmpty()) << "not shipped";
        sjekkPdf(sti);
    }
}

TEST(Veiledere, EveryShippedGuideIsReadableAndTheMenusListThem)
{
    if (!tb::test::haveProgram(QStringLiteral("pdftotext")) || !tb::test::haveProgram(QStringLiteral("pdfinfo")))
        GTEST_SKIP() << "poppler-utils missing";
    for (const QString &m : kMapper)
        for (const QString &f : tb::fs::list(tb::fs::join(kPdf, m), QStringLiteral("*.pdf")))
            sjekkPdf(tb::fs::join(kPdf, m, f));
    EXPECT_FALSE(TunbytteVindu::PdfMeny(tb::fs::join(kPdf, kMapper[2]), true).isEmpty());
    EXPECT_TRUE(TunbytteVindu::PdfMeny(tb::fs::join(kPdf, kMapper[1]), false)
                    .contains(QStringLiteral("RF-1014B Kostprisoppgaven landbrukseiendom.pdf")));
}

TEST(Veiledere, GeneratorIsReproducible)
{
    QTemporaryDir tmp;
    tb::test::runProgram(QStringLiteral(TB_BINARY_DIR "/tools/guidegen/guidegen"),
                         {QStringLiteral(TB_SOURCE_DIR "/tools/guidegen/kilder"), tmp.path()}, 120000);
    // Counts the compared files: had the generator written nothing, the loops would have no rounds
    // and the test would pass without comparing.
    int filer = 0;
    for (const QString &m : kMapper)
        for (const QString &f : tb::fs::list(tmp.path() + QLatin1Char('/') + m, QStringLiteral("*.pdf"))) {
            SCOPED_TRACE(f.toStdString());
            ++filer;
            // Compares byte for byte, so a creation time or random identifier in the generated PDF
            // would fail here.
            EXPECT_EQ(tb::test::readBytes(tmp.path() + QLatin1Char('/') + m + QLatin1Char('/') + f),
                      tb::test::readBytes(tb::fs::join(kPdf, m, f)));
        }
    EXPECT_GT(filer, 0);
}

} // namespace
