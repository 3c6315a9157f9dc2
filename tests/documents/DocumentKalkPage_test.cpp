// The calculation page: the export and the start of the calculations program
// (a stand-in program that records its arguments), versions and their
// history, the done mark and the log lines, and what is said when the
// program is missing or does not start.
#include "KalkSide.h"

#include "ChildProcess.h"
#include "FilLaas.h"
#include "Grab.h"
#include "KalkFil.h"
#include "KalkKommandolinje.h"
#include "KeyValueList.h"
#include "Laasformer.h"
#include "Nordgarden_fixture.h"
#include "ProgramDataTest.h"
#include "SentralData.h"
#include "SentralFil.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "KalkHjelpeside.h"
#include "gui_main.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>

#include <functional>
#include <iostream>
#include <optional>

#include <gtest/gtest.h>

namespace {

// TB_BINARY_DIR has to be a string literal set by the build, since it is joined to the next
// literal at compile time.
const QString kProgramdir = QStringLiteral(TB_BINARY_DIR "/programdir");

// Gives each test a program folder with help pages and a case folder with central data and an
// empty log. A test then makes a page with page(), presses its buttons by calling the handlers,
// and looks at the files, the log and the recorded messages.
class KalkPage : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the folders used below are built on what it sets up.
        ProgramDataTest::SetUp();
        KopierKatalog(kProgramdir + "/HJELP", prog + "/HJELP");
        caseDir = data + "/DATA/TUNBYTTER/Tunbytte0001";
        QDir().mkpath(caseDir + "/Kalkyler");
        tb::TextFile::writeLines(caseDir + "/Sentral.txt", tb::test::nordgardenSentral());
        // An empty log makes logText(0) give an empty string until something is logged.
        tb::TextFile::writeLines(caseDir + "/Logg.txt", {});
        konst->SetCurrTunbytteDir(caseDir);
        AktivtTunbytte->TunbytteAttributter.setValue("Navn", "Åse Nordgarden gård");
    }
    // The page is told what to show through the active document, so those fields must be set
    // before KalkSide is constructed. The caption comes back in the log texts, as in "Åpnet
    // kalkyle Skattepliktig gevinst".
    std::unique_ptr<KalkSide> page(const QString &kalk = "Kalk7", const QString &item = "dxItmKalk7_Optimalisering",
                                       const QString &caption = "Skattepliktig gevinst")
    {
        AktivtDokument->FDokument = caseDir + "/Kalkyler/" + kalk + ".txt";
        AktivtDokument->FKnappValgt = item;
        AktivtDokument->KnappCaption = caption;
        return std::make_unique<KalkSide>(CaseContext::active());
    }
    // A stand-in for the calculations program: writes each argument on a line.
    QString standIn()
    {
        const QString program = prog + "/Kalk";
        // The script writes to a .tmp file and renames it at the end, so the file the test waits
        // for never shows up half written. The single arg call fills in every %1 with the same
        // path.
        tb::test::writeBytes(program, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                                     "> \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                                          .arg(recorded)
                                          .toUtf8());
        // Without the execute right the program counts as one that cannot be started, which
        // another test relies on.
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }
    // The started program runs on its own, so its record is polled for up to ten seconds; an empty
    // list means none came. The record is deleted after reading, so that a second call waits for
    // the next start and does not see the old one again.
    QStringList waitForArguments()
    {
        QElapsedTimer t;
        t.start();
        while (!QFileInfo(recorded).isFile() && t.elapsed() < 10000)
            QThread::msleep(20);
        QFile f(recorded);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // The last line ends with \n, so the split leaves an empty piece at the end: "a\n" becomes
        // "a" and "", and only "a" is kept.
        lines.removeLast();
        f.close();
        f.remove();
        return lines;
    }
    QStringList caseLog() const { return tb::TextFile::readLines(caseDir + "/Logg.txt"); }
    QString logText(int i) const { return caseLog().value(i).section(", ", 2); }

    // The helpers read this when they are called, so a test may point it at another folder after
    // SetUp.
    QString caseDir;
    // Set while the fixture is constructed, before SetUp runs, so the temporary folder must exist
    // by then.
    QString recorded = tmp.path() + "/argumenter.txt";
};

TEST_F(KalkPage, OpeningExportsAndStartsTheProgramWithOneArgument)
{
    standIn();
    auto p = page();
    EXPECT_EQ(p->Status->text(), "Ikke opprettet på dette tunbyttet");
    EXPECT_TRUE(p->WebBrowser1->source().toLocalFile().endsWith("Kalkyler/Skattepliktig gevinst.htm"));
    p->resize(900, 520);
    tb::test::grabToPng(p.get(), "kalk-side");

    p->btnOpneClick();
    const QString fil = caseDir + "/Kalkyler/Kalk7.txt";
    // One argument, blanks and all: no quote and no blank between the parts.
    EXPECT_EQ(waitForArguments(), QStringList{"<Fil>" + QDir::toNativeSeparators(fil) + "<Navn>Åse Nordgarden gård"});
    // The export has written the calculation's number, the name put together from the central
    // data, and the amount in edtA6.
    tb::KeyValueList k;
    k.load(fil);
    EXPECT_EQ(k.value("KalkyleNr"), "7");
    EXPECT_EQ(k.value("Tunbytte"), "Åse Nordgarden");
    EXPECT_EQ(k.value("edtA6"), "1234");
    EXPECT_EQ(logText(0), "Åpnet kalkyle Skattepliktig gevinst");
    // An exact date and time is expected, which holds only while the clock is kept at that moment.
    EXPECT_EQ(p->Status->text(), "Åpnet sist  05.03.2025  14:07");

    // Done: the mark and its log line; the next opening transfers no values.
    p->cbFerdig->setChecked(true);
    EXPECT_EQ(AktivtTunbytte->KalkFerdig.value("dxItmKalk7_Optimalisering"), "True");
    EXPECT_EQ(logText(0), "Ferdig med Skattepliktig gevinst");
    // Field 512 now says 99. Since the calculation is marked done, edtA6 must stay at 1234, while
    // the name still follows the central data: 102 and 101 give "Per Bakken".
    tb::TextFile::writeLines(caseDir + "/Sentral.txt", {"101=Bakken", "102=Per", "512=99"});
    p->btnOpneClick();
    EXPECT_EQ(waitForArguments().size(), 1);
    k.load(fil);
    EXPECT_EQ(k.value("Tunbytte"), "Per Bakken");
    EXPECT_EQ(k.value("edtA6"), "1234");
    // Taking the mark away is not logged, so the number of lines is compared before and after.
    const int lines = caseLog().size();
    p->cbFerdig->setChecked(false);
    EXPECT_EQ(caseLog().size(), lines);

    // A page on a done calculation: ticked, nothing logged.
    AktivtTunbytte->KalkFerdig.setValue("dxItmKalk7_Optimalisering", "True");
    // The mark was put straight into the case's values, so the new page has to read it while it is
    // constructed. Ticking its own box at that point must not run the logging that a user's tick
    // does.
    auto q = page();
    EXPECT_TRUE(q->cbFerdig->isChecked());
    EXPECT_EQ(caseLog().size(), lines);
    EXPECT_TRUE(q->Status->text().startsWith("Endret sist  "));
}

// The recording shell takes the place of the desktop, so an address that leaves the pane is seen
// in shell.opened, while a local page shows as a new source in the browser.
TEST_F(KalkPage, HelpPaneLinksOpenTheirPageInThePaneAndAddressesInTheDesktop)
{
    tb::test::RecordingShellService shell;
    auto p = page();
    QTextBrowser *b = p->WebBrowser1;
    ASSERT_TRUE(b->source().toLocalFile().endsWith("Kalkyler/Skattepliktig gevinst.htm"));
    // The page's own "Se også" link, written with another letter case.
    ASSERT_TRUE(b->toHtml().contains("Hvordan bruke kalkylene"));
    // Emitting the signal stands for a click. The link has to be decoded from %20 and matched to
    // the file without regard to letter case, and the source then carries the name as it is on
    // disk.
    emit b->anchorClicked(QUrl("hvordan%20bruke%20KALKYLENE.htm"));
    EXPECT_TRUE(b->source().toLocalFile().endsWith("Kalkyler/Hvordan bruke kalkylene.htm"))
        << b->source().toString().toStdString();
    EXPECT_TRUE(b->toPlainText().contains("Hvordan bruke kalkylene"));
    EXPECT_TRUE(shell.opened.empty());

    // Web and mail addresses go to the desktop; a missing page does nothing.
    const QUrl side = b->source();
    emit b->anchorClicked(QUrl("https://www.skatteetaten.no/"));
    emit b->anchorClicked(QUrl("mailto:post@tunbytte.no"));
    emit b->anchorClicked(QUrl("Finnes%20ikke.htm"));
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0], QUrl("https://www.skatteetaten.no/"));
    EXPECT_EQ(shell.opened[1], QUrl("mailto:post@tunbytte.no"));
    // The source is still the page from before the three links, so neither the addresses nor the
    // missing page changed what the pane shows.
    EXPECT_EQ(b->source(), side);
}

// Every kind of lock at the four places of the page that check one, each
// question answered both ways. A calculations window or another program of
// this machine refuses: the page neither writes nor starts another window. A
// stale lock does not count. A lock of another machine cannot be checked
// from here: the user is asked, and Yes takes it over.
TEST_F(KalkPage, LockTable)
{
    // The program file must exist even though starts are read from the recording shell, because
    // the page reports a missing program and goes no further.
    standIn();
    tb::test::RecordingShellService shell;
    tb::test::Laasformer laaser;
    using Svar = tb::test::Laasformer::Svar;
    using Answer = tb::MessageService::Answer;
    // The values index stedNavn, so both must keep the same order.
    enum class Sted { Apne, ApneVersjon, Tilbakestill, SlettVersjon };
    const char *stedNavn[] = {"Åpne kalkyle", "Åpne valgt versjon", "Tilbakestille kalkyle", "Slette versjon"};
    const QString mappe = caseDir + "/Kalkyler";
    for (const Sted sted : {Sted::Apne, Sted::ApneVersjon, Sted::Tilbakestill, Sted::SlettVersjon}) {
        for (const auto &f : laaser.former()) {
            for (const Answer svar : {Answer::Yes, Answer::No}) {
                SCOPED_TRACE(std::string(stedNavn[int(sted)]) + " / " + f.navn +
                             (svar == Answer::Yes ? " / Ja" : " / Nei"));
                // All files are written anew in each round, since a round that goes through may
                // delete or change them. The history line is what gives the version list its row
                // 0.
                tb::test::writeBytes(mappe + "/Kalk7.txt", "KalkyleNr=7\r\nedtA6=5\r\n");
                tb::test::writeBytes(mappe + "/Kalk7_v1.txt", "KalkyleNr=7\r\nedtA6=4\r\n");
                tb::TextFile::writeLines(caseDir + "/KalkHistorikk.txt", {"KALK7=1;01.03.2025;v;Kalk7_v1.txt"});
                tb::TextFile::writeLines(caseDir + "/Logg.txt", {});
                // versjon tells which file the lock is on, the version or the calculation itself.
                // endrer marks the two actions that delete that file; these first ask for a
                // confirmation and start no program.
                const bool versjon = sted == Sted::ApneVersjon || sted == Sted::SlettVersjon;
                const bool endrer = sted == Sted::Tilbakestill || sted == Sted::SlettVersjon;
                const QString fil = mappe + (versjon ? "/Kalk7_v1.txt" : "/Kalk7.txt");
                const QString laas = tb::FilLaas::laasFil(fil);
                QFile::remove(laas);
                // Makes this form of lock on the file, after any older one is gone and before the
                // page is made.
                f.lag(fil);
                // The "-" stands for no lock file at all, so that a missing lock and an empty one
                // do not compare as equal.
                const QByteArray laasFoer = QFileInfo::exists(laas) ? tb::test::readBytes(laas) : "-";
                const QByteArray filFoer = tb::test::readBytes(fil);
                auto p = page();
                messages.clear();
                shell.started.clear();
                // Answers are used up in the order the questions come. For the two opening actions
                // the only possible question is the one about the lock.
                messages.answers = {svar};
                switch (sted) {
                case Sted::Apne:
                    p->btnOpneClick();
                    break;
                case Sted::ApneVersjon:
                    p->FilListe->setCurrentRow(0);
                    p->btnApneClick();
                    break;
                case Sted::Tilbakestill:
                    // The first Yes is for the confirmation, so the answer under test reaches the
                    // question about the lock.
                    messages.answers = {Answer::Yes, svar};
                    p->btnTilbakestillClick();
                    break;
                case Sted::SlettVersjon:
                    p->FilListe->setCurrentRow(0);
                    messages.answers = {Answer::Yes, svar};
                    p->btnSlettClick();
                    break;
                }
                // The action goes through when the lock does not count, or when the user was asked
                // and said Yes. A refused form stops it whatever answer is waiting.
                const bool utfort = f.svar == Svar::Fri || (f.svar == Svar::Sporsmal && svar == Answer::Yes);
                QStringList sporsmal = messages.texts("ask");
                // Takes the confirmation out of the list, so that what is left are questions about
                // the lock and can be counted alike for all four places.
                if (sted == Sted::Tilbakestill)
                    EXPECT_EQ(sporsmal.takeFirst(), "Vil du tilbakestille kalkylen?");
                if (sted == Sted::SlettVersjon)
                    EXPECT_EQ(sporsmal.takeFirst(), "Vil du slette denne versjonen?");
                const QStringList vist = messages.texts("show");
                // Prints one line per combination, so the run's output can be read as a table of
                // what the user is told.
                std::cout << stedNavn[int(sted)] << " / " << f.navn << ": "
                          << (messages.texts().isEmpty() ? "(ingen melding)"
                                                         : messages.texts().join(" | ").toStdString())
                          << std::endl;
                ASSERT_EQ(sporsmal.size(), f.svar == Svar::Sporsmal ? 1 : 0);
                ASSERT_EQ(vist.size(), f.svar == Svar::Nektet ? 1 : 0);
                // At most one of the two lists has a text after the checks above, so joining them
                // gives the one message, or an empty string for a lock that does not count.
                const QString tekst = sporsmal.value(0) + vist.value(0);
                for (const QString &t : f.tekst)
                    EXPECT_TRUE(tekst.contains(t)) << tekst.toStdString();
                if (f.svar != Svar::Fri && !endrer)
                    EXPECT_TRUE(tekst.contains(QDir::toNativeSeparators(fil))) << tekst.toStdString();
                if (f.navn == std::string("levende her") && !endrer)
                    EXPECT_EQ(tekst, "Kalkylen er allerede åpen i kalkyleprogrammet. Bruk det vinduet; den åpnes "
                                     "ikke en gang til.\r\n" +
                                         QDir::toNativeSeparators(fil));
                if (endrer) {
                    // Both actions remove the file they work on, so it must be gone exactly when
                    // the action went through.
                    EXPECT_EQ(QFileInfo::exists(fil), !utfort);
                } else {
                    ASSERT_EQ(shell.started.size(), utfort ? 1u : 0u);
                    if (utfort)
                        EXPECT_EQ(shell.started[0].arguments.value(0),
                                  "<Fil>" + QDir::toNativeSeparators(fil) + "<Navn>Åse Nordgarden gård");
                    // Only opening the calculation itself is logged. Opening a version goes
                    // through without a log line, so the log is empty there too.
                    EXPECT_EQ(logText(0), utfort && sted == Sted::Apne ? "Åpnet kalkyle Skattepliktig gevinst" : "");
                }
                if (!utfort) {
                    // Nothing written; the lock as it was.
                    EXPECT_EQ(tb::test::readBytes(fil), filFoer);
                    EXPECT_EQ(QFileInfo::exists(laas) ? tb::test::readBytes(laas) : "-", laasFoer);
                } else if (f.svar == Svar::Sporsmal) {
                    EXPECT_FALSE(QFileInfo::exists(laas)); // taken over: the calculations window takes it
                }
                // The removal at the start of a round covers only that round's own file, and the
                // next place may work on the other one.
                QFile::remove(laas);
            }
        }
    }
}

// The copy the calculations program writes when another program changed the
// file meanwhile becomes a version: listed, kept in the history, opened with
// "Åpne valgt versjon". Not while a window has the calculation open.
TEST_F(KalkPage, ConflictCopiesBecomeVersionsThatOpen)
{
    standIn();
    const QString mappe = caseDir + "/Kalkyler";
    tb::test::writeBytes(mappe + "/Kalk7.txt", "KalkyleNr=7\r\nedtA6=5\r\n");
    tb::test::writeBytes(mappe + "/Kalk7_konflikt1.txt", "KalkyleNr=7\r\nedtA6=6\r\n");
    tb::test::writeBytes(mappe + "/Kalk6_konflikt1.txt", "KalkyleNr=6\r\n"); // another calculation's
    {
        // Holds the lock as an open calculations window would. While it is held, a new page must
        // leave the conflict copy where it is and list nothing.
        tb::FilLaas apen(mappe + "/Kalk7.txt");
        ASSERT_EQ(apen.ta(), tb::FilLaas::Utfall::Tatt);
        auto p = page();
        EXPECT_EQ(p->FilListe->count(), 0);
        EXPECT_TRUE(QFileInfo(mappe + "/Kalk7_konflikt1.txt").isFile());
    }
    // The lock went with the block, so this page takes the copy in while it is constructed. The
    // file becomes Kalk7_v1.txt with its bytes unchanged, and the copy for Kalk6 stays for that
    // calculation's own page.
    auto p = page();
    ASSERT_EQ(p->FilListe->count(), 1);
    EXPECT_TRUE(p->FilListe->item(0)->text().contains("Konfliktkopi lagret av kalkyleprogrammet (Kalk7_konflikt1.txt)"))
        << p->FilListe->item(0)->text().toStdString();
    EXPECT_FALSE(QFileInfo(mappe + "/Kalk7_konflikt1.txt").exists());
    EXPECT_EQ(tb::test::readBytes(mappe + "/Kalk7_v1.txt"), QByteArray("KalkyleNr=7\r\nedtA6=6\r\n"));
    EXPECT_TRUE(QFileInfo(mappe + "/Kalk6_konflikt1.txt").isFile());
    // In the history at once, so a page that never closes loses nothing.
    EXPECT_TRUE(tb::TextFile::readAll(caseDir + "/KalkHistorikk.txt").contains("KALK7=1;"));

    p->FilListe->setCurrentRow(0);
    p->btnApneClick();
    EXPECT_EQ(waitForArguments(),
              QStringList{"<Fil>" + QDir::toNativeSeparators(mappe + "/Kalk7_v1.txt") + "<Navn>Åse Nordgarden gård"});
    EXPECT_TRUE(messages.texts().isEmpty());

    // One written while the page is shown is taken in when the calculation is opened.
    tb::test::writeBytes(mappe + "/kalk7_KONFLIKT2.txt", "KalkyleNr=7\r\nedtA6=7\r\n");
    p->btnOpneClick();
    // No message had come before this, so the one found is from the opening. The program is still
    // started afterwards, as the last line of the test shows.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], "Kalkyleprogrammet har lagret verdier i en egen fil fordi kalkylen ble endret av "
                                   "et annet program mens den var åpen. Filen er lagt inn som versjon 2 under "
                                   "«Historikk» og kan åpnes med «Åpne valgt versjon».");
    EXPECT_EQ(p->FilListe->count(), 2);
    EXPECT_EQ(tb::test::readBytes(mappe + "/Kalk7_v2.txt"), QByteArray("KalkyleNr=7\r\nedtA6=7\r\n"));
    EXPECT_EQ(waitForArguments().size(), 1);
}

// A Sentral.txt over the limit every reader keeps is not read: nothing is
// written into the calculation, the program is not started, and the message
// is the case window's.
TEST_F(KalkPage, ACentralDataFileOverTheLimitIsNotRead)
{
    standIn();
    const QString sentral = caseDir + "/Sentral.txt";
    // One byte more than the limit, the smallest size that has to be refused.
    tb::test::writeBytes(sentral, QByteArray(tb::SentralFil::MaxBytes + 1, 'x'));
    const QString fil = caseDir + "/Kalkyler/Kalk7.txt";
    tb::test::writeBytes(fil, "KalkyleNr=7\r\n");
    auto p = page();
    // Goes through the button itself, so its connection to the handler is tested as well.
    p->btnOpne->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], tb::SentralFil::forStor(sentral));
    tb::SentralData sd(caseDir);
    // The central data reader is given the same file and has to throw with the very text the page
    // showed, so the two cannot drift apart.
    try {
        sd.load();
        ADD_FAILURE() << "read";
    } catch (const tb::ESentralData &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), messages.texts()[0]);
    }
    EXPECT_EQ(tb::test::readBytes(fil), QByteArray("KalkyleNr=7\r\n"));
    EXPECT_FALSE(QFileInfo(recorded).exists());
    EXPECT_TRUE(caseLog().isEmpty());
}

// Follows one calculation through its life: no version before it exists, then opened, versioned,
// closed, read back from the history by a new page, its version deleted and the calculation reset.
TEST_F(KalkPage, VersionsHistoryAndReset)
{
    standIn();
    const QString fil = caseDir + "/Kalkyler/Kalk6.txt";
    {
        auto p = page("Kalk6", "dxItmKalk6_Kostprisfordeling", "Kostprisfordeling");
        EXPECT_TRUE(p->WebBrowser1->source().toLocalFile().endsWith("Kostprisfordeling.htm"));
        p->btnVersjonClick();
        EXPECT_EQ(messages.lastText(), "Kalkylen er ikke opprettet.\r\nDu må opprette en kalkyle før du kan lage en "
                                       "versjon av kalkylen.");
        p->btnOpneClick();
        // The arguments are not looked at, but the record must be read away, or the later wait
        // would return this start in place of the version's.
        waitForArguments();
        // One input for each call below: the first is the note for the version, and the null
        // string stands for a cancelled box, which must add nothing.
        messages.inputs = {"Før møtet med banken", QString()};
        p->btnVersjonClick();
        p->btnVersjonClick(); // cancelled
        // An item holds number, date, note and file name, parted by semicolons.
        EXPECT_EQ(p->Versjoner().FilListe, QStringList{"1;05.03.2025;Før møtet med banken;Kalk6_v1.txt"});
        EXPECT_EQ(tb::test::readBytes(caseDir + "/Kalkyler/Kalk6_v1.txt"), tb::test::readBytes(fil));
        EXPECT_EQ(logText(0), "Versjonere kalkyle Kostprisfordeling(Før møtet med banken)");

        // Opening a version: the version file, nothing exported or logged.
        const int lines = caseLog().size();
        p->btnApneClick();
        EXPECT_EQ(messages.lastText(), "Du må velge hvilken versjon du skal åpne.");
        p->FilListe->setCurrentRow(0);
        p->btnApneClick();
        EXPECT_EQ(waitForArguments(),
                  QStringList{"<Fil>" + QDir::toNativeSeparators(caseDir + "/Kalkyler/Kalk6_v1.txt") +
                              "<Navn>Åse Nordgarden gård"});
        EXPECT_EQ(caseLog().size(), lines);
        // Called by hand, before the history file is read below. There each item stands after its
        // calculation's name, as in "KALK6=1;...".
        p->FormClose();
    }
    EXPECT_EQ(tb::TextFile::readLines(caseDir + "/KalkHistorikk.txt"),
              QStringList{"KALK6=1;05.03.2025;Før møtet med banken;Kalk6_v1.txt"});

    // A new page knows the version only from the file, so its one row shows that the history was
    // both written and read.
    auto p = page("Kalk6", "dxItmKalk6_Kostprisfordeling", "Kostprisfordeling");
    ASSERT_EQ(p->FilListe->count(), 1);
    p->btnSlettClick();
    EXPECT_EQ(messages.lastText(), "Velg versjon som skal slettes.");
    p->FilListe->setCurrentRow(0);
    // Deleting asks first, so the Yes has to be in place before the call. The attempt above, with
    // no row chosen, ended in a message.
    messages.answers.push_back(tb::MessageService::Answer::Yes);
    p->btnSlettClick();
    EXPECT_FALSE(QFileInfo(caseDir + "/Kalkyler/Kalk6_v1.txt").exists());
    EXPECT_EQ(p->FilListe->count(), 0);

    messages.answers.push_back(tb::MessageService::Answer::Yes);
    p->btnTilbakestillClick();
    EXPECT_FALSE(QFileInfo(fil).exists());
    EXPECT_EQ(p->Status->text(), "Kalkylen er tilbakestilt");
    // A calculation never opened: asked, nothing changes.
    messages.answers.push_back(tb::MessageService::Answer::Yes);
    p->btnTilbakestillClick();
    EXPECT_EQ(messages.lastText(), "Vil du tilbakestille kalkylen?");
    EXPECT_EQ(p->Status->text(), "Kalkylen er tilbakestilt");
}

// A history item may only name a version file of its own calculation, directly in the Kalkyler
// folder. This is tested twice: when the page reads the history, and again when an item is deleted
// or opened.
TEST_F(KalkPage, HistoryItemsNamingOtherFilesAreDroppedAndRefused)
{
    standIn();
    const QString dir = caseDir + "/Kalkyler/";
    tb::TextFile::writeLines(dir + "Kalk7.txt", {"KalkyleNr=7"});
    tb::TextFile::writeLines(dir + "Kalk7_v1.txt", {"KalkyleNr=7"});
    tb::TextFile::writeLines(tmp.path() + "/Kalk7_v2.txt", {"utenfor"});
    // Only the first item keeps to the rule. The others lead out of the folder by a relative path,
    // by a full path, to the central data and to a version of Kalk6, and all four are dropped.
    tb::TextFile::writeLines(caseDir + "/KalkHistorikk.txt",
                             {"KALK7=1;01.01.2025;ok;Kalk7_v1.txt", "KALK7=2;01.01.2025;ut;../../../../Kalk7_v2.txt",
                              "KALK7=3;01.01.2025;abs;" + tmp.path() + "/Kalk7_v2.txt",
                              "KALK7=4;01.01.2025;annen;../Sentral.txt",
                              "KALK7=5;01.01.2025;annen kalkyle;Kalk6_v1.txt"});
    auto p = page();
    EXPECT_EQ(p->Versjoner().FilListe, QStringList{"1;01.01.2025;ok;Kalk7_v1.txt"});
    for (const QString &item : {QStringLiteral("2;x;y;../Sentral.txt"), QStringLiteral("2;x;y;/bin/sh"),
                                QStringLiteral("2;x;y;Kalk7_v1.exe"), QStringLiteral("2;x;y;sub/Kalk7_v1.txt")}) {
        // Puts the item in after the history was read, so that the check made on use is what meets
        // it. The list on screen gets a row as well, since both actions need a chosen one.
        p->Versjoner().FilListe = {item};
        p->FilListe->clear();
        p->FilListe->addItem("x");
        p->FilListe->setCurrentRow(0);
        messages.answers.push_back(tb::MessageService::Answer::Yes);
        p->btnSlettClick();
        p->btnApneClick();
        EXPECT_TRUE(messages.lastText().startsWith("Historikken peker på en fil")) << item.toStdString();
    }
    EXPECT_TRUE(QFileInfo(caseDir + "/Sentral.txt").isFile());
    EXPECT_TRUE(QFileInfo(tmp.path() + "/Kalk7_v2.txt").isFile());
    // A program runs on its own once started, so a wrongly started one is given a moment to leave
    // its record before the test looks for it.
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo(recorded).exists());
}

TEST_F(KalkPage, MissingOrFailingProgramIsReportedAndNotLogged)
{
    // standIn is not called, so the program folder has no Kalk file.
    auto p = page();
    p->btnOpneClick();
    EXPECT_EQ(messages.lastText(), "Finner ikke kalkyleprogrammet:\r\n" + QDir::toNativeSeparators(prog + "/Kalk"));
    EXPECT_TRUE(caseLog().isEmpty());
    EXPECT_EQ(p->Status->text(), "Ikke opprettet på dette tunbyttet");

    // A program file that cannot be started.
    tb::test::writeBytes(prog + "/Kalk", "ikke et program");
    // The file is there but has no execute right, so the page gets past the check for a missing
    // program and fails at the start itself, with another message.
    QFile(prog + "/Kalk").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    p->btnOpneClick();
    EXPECT_EQ(messages.lastText(),
              "Kalkyleprogrammet kunne ikke startes:\r\n" + QDir::toNativeSeparators(prog + "/Kalk"));
    EXPECT_TRUE(caseLog().isEmpty());

    // A name without a calculation number: nothing written, started or said.
    messages.clear();
    auto q = page("KalkX", "dxItmKalkX", "Ukjent");
    q->btnOpneClick();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_FALSE(QFileInfo(caseDir + "/Kalkyler/KalkX.txt").exists());
}

// What the calculations program makes of the page's file and parameter: the
// number from the file and its name, the path and the case name back from
// the text, also when the system splits it at blanks.
TEST_F(KalkPage, TheCalculationsProgramReadsTheFileAndParameter)
{
    standIn();
    // The folder name has blanks, and page() and konst must both point at it before the page is
    // made.
    caseDir = data + "/DATA/TUNBYTTER/Mappe med blanker";
    QDir().mkpath(caseDir + "/Kalkyler");
    konst->SetCurrTunbytteDir(caseDir);
    tb::TextFile::writeLines(caseDir + "/Sentral.txt", tb::test::nordgardenSentral());
    auto p = page();
    p->btnOpneClick();
    const QStringList args = waitForArguments();
    ASSERT_EQ(args.size(), 1);
    const QString fil = caseDir + "/Kalkyler/Kalk7.txt";
    // Read first as the one argument it was sent as, then cut at each blank. Two blanks in the
    // folder name and two in the case name alone give five pieces, and the path and name must come
    // out the same both ways.
    for (const QStringList &argumenter : {args, args.first().split(' ')}) {
        const tb::kalk::KalkKommandolinje k = tb::kalk::lesKommandolinje(argumenter);
        EXPECT_FALSE(k.standalone);
        EXPECT_EQ(k.fil, QDir::toNativeSeparators(fil));
        EXPECT_EQ(k.navn, "Åse Nordgarden gård");
        EXPECT_EQ(tb::kalk::kalkNrFraFilnavn(k.fil), 7);
    }
    EXPECT_EQ(tb::kalk::HentKalkyleNr(fil), 7);
    tb::kalk::KalkFil kalk;
    ASSERT_TRUE(kalk.load(fil));
    // Loads the exported file the way the calculations program does, and checks that a date, an
    // amount and the name come through under the names it looks them up by.
    const tb::kalk::KalkLinjer linjer = kalk.linjer(tb::kalk::KontrollRegister());
    EXPECT_EQ(linjer.value("edtOverdragelsestidspunkt"), "05.03.2025");
    EXPECT_EQ(linjer.value("edtA9"), "325000");
    EXPECT_EQ(linjer.value(tb::kalk::TunbytteKey), "Åse Nordgarden");
}

TEST(KalkHelp, HelpPageOfCalculationFile)
{
    EXPECT_EQ(GetHelpFileNameKalk("/sak/Kalkyler/Kalk7.txt"), "Skattepliktig gevinst.htm");
    EXPECT_EQ(GetHelpFileNameKalk("C:\\sak\\Kalkyler\\Kalk11.txt"), "Oppstartsverdier.htm");
    EXPECT_EQ(GetHelpFileNameKalk("Kalk9.txt"), "Oppskriving i uskifte.htm");
    EXPECT_EQ(GetHelpFileNameKalk("Kalk1.txt"), ""); // no such calculation
    EXPECT_EQ(GetHelpFileNameKalk("Kalk3.txt"), "");
    EXPECT_EQ(GetHelpFileNameKalk("Kalk7_v1.txt"), "");
    EXPECT_EQ(GetHelpFileNameKalk("Kalk12.txt"), "");
    EXPECT_EQ(GetHelpFileNameKalk("Kalk0.txt"), "");
    EXPECT_EQ(GetHelpFileNameKalk("KalkX.txt"), "");
}

} // namespace

TB_GUI_TEST_MAIN()
