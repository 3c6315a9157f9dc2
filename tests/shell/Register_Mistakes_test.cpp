// The register, the log editor and the program's start under a user's
// ordinary mistakes and an office's ordinary faults.

#include "Register_fixture.h"
#include "Shell_fixture.h"

#include "ChecklistPanel.h"
#include "KvernloPages.h"
#include "QtTranslation.h"
#include "Oppstart.h"
#include "OppdateringsSjekk.h"
#include "RegisterSide.h"
#include "EndreLoggVindu.h"
#include "Hovedvindu.h"
#include "TunbytteVindu.h"
#include "gui_main.h"

#include <httplib.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>

#include <iostream>

using namespace registertest;

class RegisterMistakes : public RegisterTest {};

TEST_F(RegisterMistakes, ACaseDeletedElsewhereShowsOneErrorKeepsTheNoteAndLetsTheUserGoOn)
{
    RegisterSide f;
    f.show();
    selectName(f, QStringLiteral("Haugen g\u00e5rd"));
    // The note is only typed here. Moving to another case is what makes the panel try to save, so
    // the folder has to disappear between this line and the next selection.
    f.panSjekkliste->memHusk->setPlainText(QStringLiteral("Ring advokaten"));
    // Another workstation deletes the case meanwhile.
    QDir(casePath(1)).removeRecursively();

    selectName(f, QStringLiteral("Bakke nordre"));
    // The checklist and the note fail together but give one message, which names both. The check
    // is fatal because the lines below read that message.
    ASSERT_EQ(messages.entries.size(), 1u);
    // The folder is gone, and is named so: no link is involved.
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Sjekklisten og huskelappen ble ikke lagret.\r\n")));
    EXPECT_TRUE(messages.lastText().endsWith(
        QStringLiteral(": mappen den skal ligge i finnes ikke (den kan v\u00e6re slettet eller flyttet).")))
        << messages.lastText().toStdString();
    // A failed save must not hold the user back: the panel follows the list's current row, and the
    // note shown is the new case's own two lines, not the text that could not be saved.
    EXPECT_EQ(f.panSjekkliste->Katalog(), DM_TunbytteOversikt->Current().TunbytteKatalog);
    EXPECT_EQ(f.panSjekkliste->Huskelapp(), (QStringList{"Ring banken", "Takst kommer i april"}));

    // Back on the deleted case the unsaved text is still there; no new error.
    selectName(f, QStringLiteral("Haugen g\u00e5rd"));
    EXPECT_EQ(f.panSjekkliste->memHusk->toPlainText(), QStringLiteral("Ring advokaten"));
    // Leaving the deleted case a second time would be a new occasion to save the same text. The
    // count staying at 1 shows that the failure is not reported over again.
    selectName(f, QStringLiteral("Enga"));
    selectName(f, QStringLiteral("Haugen g\u00e5rd"));
    EXPECT_EQ(messages.entries.size(), 1u);

    // "Avslutt" gets through: the preferences are written.
    f.acAvslutt->trigger();
    // Quitting with the note still unsaved adds no message either, so the count covers the whole
    // visit.
    EXPECT_EQ(messages.entries.size(), 1u) << messages.lastText().toStdString();
    EXPECT_TRUE(QFileInfo(userPath() + QStringLiteral("/Preferanser.txt")).isFile());
}

// Another workstation deletes a case while this one lists it, or has it
// open. No case window opens on a case that is gone, text typed into a case
// that went away is reported lost, naming the cause, and nothing is written
// outside the data folder: the program runs in an empty folder here, which
// stays empty.
TEST_F(RegisterMistakes, ACaseDeletedOnAnotherMachine)
{
    // An empty folder is made the current directory, so a file written to a relative path by
    // mistake would turn up in it and be seen at the end.
    QTemporaryDir arbeid;
    const QString foer = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(arbeid.path()));
    delete DM_TunbytteOversikt; // the container makes its own
    DM_TunbytteOversikt = nullptr;
    RegistrerKvernloSider();
    {
        Hovedvindu c;
        c.VisForm(vxformsTunbytteOversikt);
        auto *r = qobject_cast<RegisterSide *>(c.CurrentForm());
        ASSERT_TRUE(r);
        selectName(*r, QStringLiteral("Berg"));
        r->panSjekkliste->memHusk->setPlainText(QStringLiteral("Ring advokaten"));
        // The folder goes after the window has listed the case and taken the note, but before the
        // case is opened, so the row on screen is out of date when acFortsette runs.
        QDir(casePath(5)).removeRecursively();
        messages.clear();
        r->acFortsette->trigger();
        QCoreApplication::processEvents();
        // The whole list is compared, not just the last text, so a second message about the typed
        // note would also fail here.
        EXPECT_EQ(messages.texts(),
                  QStringList{"Tunbyttet finnes ikke lenger:\r\nKnut Berg (Tunbytte0005)\r\n\r\nDet kan v\u00e6re "
                              "slettet eller flyttet fra en annen maskin. Listen over tunbytter er oppdatert."});
        EXPECT_EQ(c.CurrentFormKind(), vxformsTunbytteOversikt);
        // The fixture lists 12 active cases. One is deleted and the list is read again, which
        // leaves 11.
        EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 11);
        EXPECT_FALSE(DM_TunbytteOversikt->LocateKatalog(tb::fs::resolve(casePath(5))));
        // The attempt to open the case, or to save its note, must not create the folder again.
        EXPECT_FALSE(QFileInfo::exists(casePath(5)));

        // Deleted while its window is open, after text was typed in its journal.
        r = qobject_cast<RegisterSide *>(c.CurrentForm());
        ASSERT_TRUE(r);
        selectName(*r, QStringLiteral("Bakke nordre"));
        r->acFortsette->trigger();
        QCoreApplication::processEvents();
        auto *cw = qobject_cast<TunbytteVindu *>(c.CurrentForm());
        ASSERT_TRUE(cw);
        // The journal edit is found by its object name on the page the case window currently
        // shows.
        auto *journal = cw->CurrForm()->findChild<QPlainTextEdit *>(QStringLiteral("SI001"));
        ASSERT_TRUE(journal);
        journal->setPlainText(QStringLiteral("Ringte banken om l\u00e5net"));
        // The text is in the edit but not on disk when the folder goes, so actionBack meets a page
        // it can no longer save.
        QDir(casePath(2)).removeRecursively();
        messages.clear();
        cw->actionBack();
        QCoreApplication::processEvents();
        const QStringList sett = messages.texts();
        std::cout << sett.join(" | ").toStdString() << std::endl;
        const QString borte = QStringLiteral(": mappen den skal ligge i finnes ikke (den kan v\u00e6re slettet eller "
                                             "flyttet).");
        ASSERT_FALSE(sett.isEmpty());
        // More than one file may fail on the way out, so the number of messages is left open, but
        // each of them has to give the deleted folder as the cause.
        for (const QString &t : sett)
            EXPECT_TRUE(t.contains(borte)) << t.toStdString();
        // filter keeps the messages that contain the whole text, so exactly one must name both the
        // page and Sentral.txt by its full path.
        EXPECT_EQ(sett.filter(QStringLiteral("Det som ble skrevet p\u00e5 siden \u00abInnhenting av data\u00bb, ble "
                                             "ikke lagret og er tapt.\r\nKan ikke skrive filen \"") +
                              tb::fs::resolve(casePath(2)) + QStringLiteral("/Sentral.txt\"") + borte)
                      .size(),
                  1);
        EXPECT_EQ(c.CurrentFormKind(), vxformsTunbytteOversikt);
        EXPECT_FALSE(QFileInfo::exists(casePath(2)));
    }
    // Objects handed to deleteLater are not destroyed by processEvents when no event loop is
    // running. Sending the deferred deletes here lets their destructors finish before the folder
    // is inspected.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Hidden entries are included so that dot files count as well.
    EXPECT_EQ(QDir(arbeid.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The directory is left before arbeid is destroyed, since QTemporaryDir removes it then.
    QDir::setCurrent(foer);
    // Empty entries replace the pages registered above, so later tests in this process do not
    // inherit them.
    Hovedvindu::RegisterPage(vxformsTunbytteOversikt, {});
    Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, {});
    DM_TunbytteOversikt = new TunbytteOversikt; // for TearDown
}

TEST_F(RegisterMistakes, AHiddenChecklistKeepsTheWidthItHadWhenShown)
{
    const QString pref = userPath() + QStringLiteral("/Preferanser.txt");
    {
        RegisterSide f;
        f.resize(1000, 600);
        f.show();
        QApplication::processEvents();
        // The total is measured after layout, because the splitter handle and margins take part of
        // the 1000 pixels. If the panes add up to 990, the sizes become 670 and 320.
        const int total = f.splitter->sizes().value(0) + f.splitter->sizes().value(1);
        f.splitter->setSizes({total - 320, 320});
        // QSplitter reports 0 for a hidden pane, so the width saved on quitting has to be the one
        // from before the panel was hidden.
        f.cbVisSjekkliste->setChecked(false);
        QApplication::processEvents();
        f.acAvslutt->trigger();
    }
    // section(';', 1) returns what follows the first semicolon: "670;320" gives "320".
    EXPECT_EQ(valueIn(pref, QStringLiteral("KTR_frmMain_Bredde")).section(QLatin1Char(';'), 1), QStringLiteral("320"));
    EXPECT_EQ(valueIn(pref, QStringLiteral("VisSjekkliste")), QStringLiteral("False"));

    // The next run starts with the panel hidden, saves again and shows it.
    for (int run = 0; run < 2; ++run) {
        // The first round loads what was saved with the panel hidden. The second loads what a run
        // that never showed the panel wrote, so a width lost in rewriting would show there.
        RegisterSide f;
        f.resize(1000, 600);
        f.show();
        QApplication::processEvents();
        f.acAvslutt->trigger();
        EXPECT_EQ(valueIn(pref, QStringLiteral("KTR_frmMain_Bredde")).section(QLatin1Char(';'), 1),
                  QStringLiteral("320"))
            << run;
    }
    RegisterSide f;
    f.resize(1000, 600);
    f.show();
    f.cbVisSjekkliste->setChecked(true);
    QApplication::processEvents();
    // Two pixels of slack allow for rounding when the splitter shares out the space.
    EXPECT_NEAR(f.panSjekkliste->width(), 320, 2);
}

TEST_F(RegisterMistakes, PrintingTheLogWithoutAPrinterOffersPrintingToAFile)
{
    // With a printer installed the dialog would not be in the state this test is about.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    AktivBruker->HentBrukerAttributter();
    EndreLoggVindu f;
    f.SetLoggType(QStringLiteral("KTR_BRUKER"));
    f.show();
    QStringList valg;
    bool dialog = false;
    // The click below blocks in the modal dialog's own event loop. The timer is therefore set
    // first, and fires once that loop runs.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        // When no print dialog is up, the flag stays false and the test fails on it below instead
        // of using a null pointer.
        if (!d)
            return;
        dialog = true;
        // The entries of all combo boxes are collected, so the test does not depend on which of
        // them holds the printers.
        for (const QComboBox *c : d->findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                valg << c->itemText(i);
        // Closing the dialog is what lets click() return.
        d->reject();
    });
    f.btnSkrivUt->click();
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(valg.contains(QStringLiteral("Skriv ut til fil (PDF)"))) << valg.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();
}

TEST_F(RegisterMistakes, TheOfficeAddressWithTheShippedWebServiceSettingsIsSavedHere)
{
    // Both keys are present but blank, so no service is configured.
    tb::test::writeText1252(prog + QStringLiteral("/Webtjeneste.txt"),
                            {QStringLiteral("Adresse="), QStringLiteral("Tilgangsnokkel=")});
    RegistrerKontorSender();
    KvernloKonstanter->KONTOR = {QStringLiteral("Agro Regnskap AS"), QString(), QStringLiteral("7500"),
                                 QStringLiteral("Stj\u00f8rdal")};
    KvernloKonstanter->LagreKONTOR();
    // The sender is removed at once so that later tests do not call it.
    SettKontorSender({});
    EXPECT_EQ(valueIn(userPath() + QStringLiteral("/Kontor.txt"), QStringLiteral("KtrNavn")),
              QStringLiteral("Agro Regnskap AS"));
    // The local save succeeds and the user is still told, once, that the address was not sent.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.lastText(), VXRes::KontorIkkeSendt);
}

TEST(ProgramStart, CaptionsAreExactlyTheWindowsOwn)
{
    InitialiserApplikasjon(*qApp);
    // No display name of our own: Qt then appends nothing to a caption.
    const QString name = QCoreApplication::applicationName();
    // applicationDisplayName falls back on the application name when none has been set. That it
    // follows this change proves that the start sets none.
    QCoreApplication::setApplicationName(QStringLiteral("Annet"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Annet"));
    QCoreApplication::setApplicationName(name);
}

TEST(ProgramStart, QtsOwnDialogsSpeakNorwegian)
{
    ASSERT_TRUE(tb::installNorwegianQtTexts());
    QDialogButtonBox knapper(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Close);
    EXPECT_EQ(knapper.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Avbryt"));
    // The ampersand marks the shortcut letter and is stripped, so only the word is compared.
    EXPECT_EQ(knapper.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
    EXPECT_EQ(knapper.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nei"));
    EXPECT_EQ(knapper.button(QDialogButtonBox::Save)->text(), QStringLiteral("Lagre"));
    EXPECT_EQ(knapper.button(QDialogButtonBox::Close)->text(), QStringLiteral("Lukk"));

    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.resize(560, 420);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Skriv ut"));
    QStringList tekster;
    for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
        tekster << b->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(tekster.contains(QStringLiteral("Skriv ut"))) << tekster.join('|').toStdString();
    EXPECT_TRUE(tekster.contains(QStringLiteral("Avbryt"))) << tekster.join('|').toStdString();
    // Finding the Norwegian words is not enough, as an untranslated button could stand beside
    // them.
    EXPECT_FALSE(tekster.contains(QStringLiteral("Cancel")));
    const QString png = tb::test::grabToPng(&dialog, QStringLiteral("printdialog_nb"));
    EXPECT_TRUE(QFileInfo(png).isFile());
    dialog.close();
}

TEST(ProgramStart, TheVersionFileIsFetchedOnce)
{
    tb::test::RecordingMessageService messages;
    tb::test::RecordingShellService shell;
    shelltest::StandIn server;
    server.get(UpdateMgr::VersjonsSti().toStdString(),
               [](const httplib::Request &, httplib::Response &res) { res.set_content("2020001\r\n", "text/plain"); });
    server.start();
    // The probe answers yes whatever network the machine has, so the fetch is attempted.
    UpdateMgr::SetConnectionProbe([] { return true; });
    shelltest::Installasjon inst;
    inst.settInstallasjon({"Oppdateringsserver=" + server.base(), "Tidsavbrudd=2000"});
    inst.start();
    ASSERT_TRUE(DoStartupConfig());
    {
        Hovedvindu container;
        container.show();
        QApplication::processEvents();
        container.VisForm(vxformsTunbytteOppstart);
        QApplication::processEvents();
        container.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UpdateMgr::SetConnectionProbe({});
    // The count covers the startup configuration, the main window with its start page, and the
    // closing, so a second fetch from any of them would make it 2.
    EXPECT_EQ(server.hits.load(), 1);
}

TB_GUI_TEST_MAIN()
