// The log editor on the user log and on the current row's case log.

#include "Register_fixture.h"

#include "EndreLoggVindu.h"
#include "gui_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace registertest;

// Drives the log editor through its widgets and checks both the list on screen and the text file
// left behind when the window closes. A test gives the window its log type, which decides the
// file, then shows it, edits and closes it. Log lines have fixed positions for date, time and
// text, and the fields and the selected line must mirror each other through selecting, typing,
// moving and deleting. SetUp leaves a known four-line log in the current case. New lines and
// printouts are compared with constant times, so the tests need a clock that stands still.
class EndreLogg : public RegisterTest {
protected:
    // The base SetUp comes first because the paths and global objects used here come from it. The
    // case list must be loaded before a window is given KTR_TUN, since that type takes its file
    // from the current row.
    void SetUp() override
    {
        RegisterTest::SetUp();
        AktivBruker->HentBrukerAttributter();
        DM_TunbytteOversikt->HentTunbytteOversikt(); // current row: case 1
        // Three lines have the full layout; "kort" ends before the position where the text begins
        // and so covers the short-line case.
        tb::test::writeText1252(casePath(1) + QStringLiteral("/Logg.txt"),
                                {QStringLiteral("04.03.25, 10.15, Dokument Skj\u00f8te \u00e5pnet"),
                                 QStringLiteral("03.03.25, 09.00, \u00c5pnet tunbyttet Ola Nordmann"),
                                 QStringLiteral("kort"), QStringLiteral("14.02.24, 09.30, Opprettet tunbyttet")});
    }
    QString logg() const { return casePath(1) + QStringLiteral("/Logg.txt"); }
};

TEST_F(EndreLogg, EditsMovesDeletesAndWritesTheCaseLogOnClose)
{
    EndreLoggVindu f;
    f.SetLoggType(QStringLiteral("KTR_TUN"));
    // Both sides go through the same path resolution, so the comparison does not depend on how the
    // temporary folder is spelled.
    EXPECT_EQ(f.LoggFil(), tb::fs::resolve(logg()));
    f.show();
    // Stops the test if the count is wrong, because item(n) returns null for a missing row and
    // would be dereferenced below.
    ASSERT_EQ(f.lstLogg->count(), 4);
    EXPECT_TRUE(f.edtTekst->text().isEmpty());

    // Selecting fills the fields from characters 1-8, 11-15 and 18 on.
    f.lstLogg->setCurrentRow(1);
    // The separators fill the gaps: 8 characters of date, ", " at 9-10, 5 characters of time, ", "
    // at 16-17, so the text begins at 18.
    EXPECT_EQ(f.edtDato->text(), QStringLiteral("03.03.25"));
    EXPECT_EQ(f.edtTidspunkt->text(), QStringLiteral("09.00"));
    EXPECT_EQ(f.edtTekst->text(), QStringLiteral("\u00c5pnet tunbyttet Ola Nordmann"));
    // A line shorter than 18 characters: no text.
    f.lstLogg->setCurrentRow(2);
    EXPECT_TRUE(f.edtTekst->text().isEmpty());
    // Filling the fields from a selected line must not count as an edit; otherwise this line would
    // be rebuilt in the fixed layout with blanks for date and time.
    EXPECT_EQ(f.lstLogg->item(2)->text(), QStringLiteral("kort")); // selecting changes nothing

    // Typing rewrites the selected line; blanks stand for unfilled positions.
    f.lstLogg->setCurrentRow(1);
    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it.
    f.edtTekst->selectAll();
    QTest::keyClicks(f.edtTekst, QStringLiteral("Ringte selger"));
    EXPECT_EQ(f.lstLogg->item(1)->text(), QStringLiteral("03.03.25, 09.00, Ringte selger"));
    // clear() and setText() emit textChanged but not textEdited, so the line has to follow changes
    // made from code as well as typed ones.
    f.edtTidspunkt->clear();
    // The emptied time still takes five positions, two blanks, a point and two blanks, so the text
    // stays at character 18.
    EXPECT_EQ(f.lstLogg->item(1)->text(), QStringLiteral("03.03.25,   .  , Ringte selger"));
    f.edtTidspunkt->setText(QStringLiteral("09.45"));

    // Moving: the top line up and the bottom line down change nothing.
    f.lstLogg->setCurrentRow(0);
    f.btnOpp->click();
    EXPECT_EQ(f.lstLogg->currentRow(), 0);
    // The selection follows the moved line. Rows 0 and 1 have swapped places, so the line that was
    // on top is now found at index 1.
    f.btnNed->click();
    EXPECT_EQ(f.lstLogg->currentRow(), 1);
    EXPECT_EQ(f.lstLogg->item(1)->text(), QStringLiteral("04.03.25, 10.15, Dokument Skj\u00f8te \u00e5pnet"));
    f.lstLogg->setCurrentRow(3);
    f.btnNed->click();
    EXPECT_EQ(f.lstLogg->currentRow(), 3);

    // Adding above the selection: today's date, the time, an empty text.
    f.lstLogg->setCurrentRow(1);
    f.btnLeggTil->click();
    EXPECT_EQ(f.lstLogg->currentRow(), 1);
    // The line is 8 + 2 + 5 + 2 = 17 characters. The trailing blank belongs to the layout and must
    // survive, so that text typed later begins at 18.
    EXPECT_EQ(f.lstLogg->item(1)->text(), QStringLiteral("05.03.25, 14.07, "));
    EXPECT_EQ(f.lstLogg->count(), 5);

    // Deleting the last line selects the new last one.
    f.lstLogg->setCurrentRow(4);
    // Index 4 is the oldest entry, pushed down from 3 by the added line. After the deletion the
    // selection falls back to 3, where "kort" gives an empty text field and must again stay
    // unchanged.
    f.btnSlett->click();
    EXPECT_EQ(f.lstLogg->currentRow(), 3);
    EXPECT_EQ(f.edtTekst->text(), QString());
    EXPECT_EQ(f.lstLogg->item(3)->text(), QStringLiteral("kort"));

    f.resize(760, 420);
    f.lstLogg->setCurrentRow(0);
    tb::test::grabToPng(&f, QStringLiteral("register-endrelogg"));

    f.btnTilbake->click();
    // The file has the list's order from the top: the edited line moved up, the added line, the
    // line moved down, and "kort". The deleted entry is gone.
    EXPECT_EQ(tb::test::readText(logg()), (QStringList{"03.03.25, 09.45, Ringte selger", "05.03.25, 14.07, ",
                                                       "04.03.25, 10.15, Dokument Skj\u00f8te \u00e5pnet", "kort"}));
}

// Empties the list from the top. The loop ends only because every click removes the selected row
// and the remaining rows move up.
TEST_F(EndreLogg, DeletingEveryLineAndClosingLeavesAnEmptyLog)
{
    EndreLoggVindu f;
    f.SetLoggType(QStringLiteral("KTR_TUN"));
    f.show();
    while (f.lstLogg->count() > 0) {
        f.lstLogg->setCurrentRow(0);
        f.btnSlett->click();
    }
    EXPECT_EQ(f.lstLogg->currentRow(), -1);
    // displayText() keeps the blanks of the input mask, whereas text() would strip them and leave
    // just the points.
    EXPECT_EQ(f.edtDato->displayText(), QStringLiteral("  .  .  "));
    EXPECT_TRUE(f.edtTekst->text().isEmpty());
    f.btnSlett->click(); // nothing selected: nothing happens
    f.close();
    EXPECT_TRUE(QFileInfo(logg()).isFile());
    // The file stays but has no bytes, not even a line break for an empty line.
    EXPECT_EQ(QFileInfo(logg()).size(), 0);
}

// Opens four windows in turn. The current row is changed before SetLoggType, because the case's
// folder is looked up from that row.
TEST_F(EndreLogg, UserLogThroughVisModalAndCaseWithoutLog)
{
    tb::test::writeText1252(userPath() + QStringLiteral("/Logg.txt"), {QStringLiteral("01.03.25, 08.00, Start")});
    // The modal window: add a line, then close it.
    QTimer::singleShot(0, [] {
        // VisModal does not return until the window is closed, so this work is queued beforehand
        // and runs inside the modal event loop.
        auto *f = qobject_cast<EndreLoggVindu *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Tunbytte  |  Endre logg"));
        f->btnLeggTil->click();
        // The added line is the selected one, so the text goes into it and not into the existing
        // line, which ends up below.
        f->edtTekst->setText(QStringLiteral("Notat"));
        f->close();
    });
    EndreLoggVindu::VisModal(QStringLiteral("KTR_BRUKER"));
    EXPECT_EQ(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")),
              (QStringList{"05.03.25, 14.07, Notat", "01.03.25, 08.00, Start"}));

    // A case without a log: an empty list, and closing makes an empty file.
    DM_TunbytteOversikt->SetCurrentRow(4);
    const QString fil = DM_TunbytteOversikt->Current().TunbytteKatalog + QStringLiteral("/Logg.txt");
    // Without this precondition the check after closing would prove nothing, as the file could
    // have been there already.
    ASSERT_FALSE(QFileInfo::exists(fil));
    EndreLoggVindu f;
    f.SetLoggType(QStringLiteral("KTR_TUN"));
    f.show();
    EXPECT_EQ(f.lstLogg->count(), 0);
    f.close();
    EXPECT_TRUE(QFileInfo(fil).isFile());

    // A log that cannot be written: the error is shown and the window still
    // closes (nothing escapes the event handler).
    DM_TunbytteOversikt->SetCurrentRow(5);
    const QString sperret = DM_TunbytteOversikt->Current().TunbytteKatalog + QStringLiteral("/Logg.txt");
    // A folder with the file's name makes opening it for writing fail whatever rights the user
    // running the test has.
    ASSERT_TRUE(QDir().mkpath(sperret)); // a folder where the file should be
    messages.clear();
    {
        EndreLoggVindu h;
        h.SetLoggType(QStringLiteral("KTR_TUN"));
        h.show();
        h.btnLeggTil->click();
        h.close();
        EXPECT_FALSE(h.isVisible());
        // One failure gives exactly one box. The list was cleared just before, so older messages
        // do not count.
        ASSERT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
    }

    // Any other type reads and writes nothing.
    EndreLoggVindu g;
    g.SetLoggType(QStringLiteral("KTR_ANNET"));
    g.show();
    g.close();
    // With an empty path there is no file to read on opening or to write on closing.
    EXPECT_TRUE(g.LoggFil().isEmpty());
}

// Checks the composed lines first and then the same content in a real PDF. The first entry's text
// is 70 + 5 = 75 characters, and its end mark shows whether a long text is cut.
TEST_F(EndreLogg, PrintsTheLogWithHeadingColumnsAndFooter)
{
    tb::test::writeText1252(
        logg(), {QStringLiteral("04.03.25, 10.15, ") + QString(70, QLatin1Char('x')) + QStringLiteral("SLUTT"),
                 QStringLiteral("03.03.25, 09.00, \u00c5pnet tunbyttet Ola Nordmann")});
    EndreLoggVindu f;
    f.SetLoggType(QStringLiteral("KTR_TUN"));
    f.show();
    const QStringList lines = f.Utskrift().texts();
    EXPECT_EQ(lines.value(3), QStringLiteral("  Utskrift av logg"));
    // Heading and rows share columns: date from 4, time from 14, text from 21. The heading is
    // padded to 25 + 55 = 80 characters, while the long row runs on to 20 + 75 = 95.
    EXPECT_EQ(lines.value(5), QStringLiteral("   Dato      Kl     Tekst") + QString(55, QLatin1Char(' ')));
    EXPECT_EQ(lines.value(6),
              QStringLiteral("   04.03.25  10.15  ") + QString(70, QLatin1Char('x')) + QStringLiteral("SLUTT"));
    EXPECT_EQ(lines.last(),
              QStringLiteral("   Kari R\u00e5dgiver        14:07:31  05.03.2025          Datautskrift fra Tunbytte"));

    // The line checks above have already run, so a machine without the tool loses just the PDF
    // part.
    if (!tb::test::haveProgram(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext missing";
    const QString pdf = tmp.path() + QStringLiteral("/logg.pdf");
    // Must be set before the click, so that the printout ends in a file the test can read.
    tb::TextPrinter::setPdfRedirect(pdf);
    f.btnSkrivUt->click();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Utskrift av logg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Dato\\s+Kl\\s+Tekst"))));
    EXPECT_TRUE(text.contains(QStringLiteral("SLUTT"))); // a long text printed whole
    // Text extraction does not keep the number of blanks between columns, hence \s+ in the
    // patterns.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("03\\.03\\.25\\s+09\\.00\\s+\u00c5pnet tunbyttet"))));
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("Kari R\u00e5dgiver\\s+14:07:31\\s+05\\.03\\.2025\\s+Datautskrift fra Tunbytte"))));
}

// The cases build on each other: "linje" is the line after that step, so the date accepted in the
// third case is the one the fourth must keep.
TEST_F(EndreLogg, AHalfTypedOrImpossibleDateIsRefusedAndTheLineKeepsItsDate)
{
    EndreLoggVindu f;
    f.SetLoggType(QStringLiteral("KTR_TUN"));
    f.show();
    // The date is checked when the field loses focus, and focus events need an active window.
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    f.lstLogg->setCurrentRow(1);
    const struct {
        const char *sifre;
        const char *linje; // line 1 afterwards
        // Start of the expected message, or null when the date is accepted and no box may appear.
        const char *melding;
    } cases[] = {
        {"310226", "03.03.25, 09.00, \u00c5pnet tunbyttet Ola Nordmann",
         "\u00ab31.02.26\u00bb er ikke en gyldig dato.\nSkriv datoen som dd.mm.\u00e5\u00e5, for eksempel 01.03.24."},
        {"0103", "03.03.25, 09.00, \u00c5pnet tunbyttet Ola Nordmann", "Datoen \u00ab01.03.\u00bb er ikke fullstendig."},
        {"290224", "29.02.24, 09.00, \u00c5pnet tunbyttet Ola Nordmann", nullptr},
        {"311324", "29.02.24, 09.00, \u00c5pnet tunbyttet Ola Nordmann", "\u00ab31.13.24\u00bb er ikke en gyldig dato."},
    };
    for (const auto &c : cases) {
        messages.clear();
        f.edtDato->setFocus(Qt::MouseFocusReason);
        f.edtDato->selectAll();
        // In a masked field the digits go in at the cursor, so the old ones are deleted and the
        // cursor is sent to the first position before typing.
        QTest::keyClick(f.edtDato, Qt::Key_Delete);
        QTest::keyClick(f.edtDato, Qt::Key_Home);
        // Only digits are typed because the points belong to the mask: "310226" becomes day 31 of
        // month 02, which does not exist, while "290224" is a valid leap day.
        QTest::keyClicks(f.edtDato, QString::fromLatin1(c.sifre));
        // Leaving the date field is what sets off the check.
        f.edtTekst->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(f.lstLogg->item(1)->text(), QString::fromUtf8(c.linje)) << c.sifre;
        const QStringList vist = messages.texts(QStringLiteral("show"));
        if (c.melding) {
            ASSERT_EQ(vist.size(), 1) << c.sifre;
            EXPECT_TRUE(vist.first().startsWith(QString::fromUtf8(c.melding))) << vist.first().toStdString();
        } else {
            EXPECT_TRUE(vist.isEmpty()) << c.sifre;
        }
    }

    // Closed while an impossible date is still in the field: refused too.
    messages.clear();
    f.edtDato->setFocus(Qt::MouseFocusReason);
    f.edtDato->selectAll();
    QTest::keyClick(f.edtDato, Qt::Key_Delete);
    QTest::keyClick(f.edtDato, Qt::Key_Home);
    QTest::keyClicks(f.edtDato, QStringLiteral("300225"));
    // click() called from code does not move the focus, so closing itself must check the pending
    // date. Day 30 of month 02 is refused with one message, and the file gets the last accepted
    // date.
    f.btnTilbake->click();
    EXPECT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
    EXPECT_EQ(tb::test::readText(logg()).value(1), QStringLiteral("29.02.24, 09.00, \u00c5pnet tunbyttet Ola Nordmann"));
}

TB_GUI_TEST_MAIN()
