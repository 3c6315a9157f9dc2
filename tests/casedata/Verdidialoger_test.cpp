// The values page's dialogs driven offscreen: property values, property
// object, life-annuity capitalisation (both), latent tax and timber account.

#include "Konvertering.h"
#include "NumberEdit.h"
#include "PageSetupStore.h"
#include "ProgramDataTest.h"
#include "SentralData.h"
#include "SentralFelter.h"
#include "ValueDialogs_fixture.h"
#include "EiendomsobjektDialog.h"
#include "EiendomsverdierDialog.h"
#include "KaarSelgerDialog.h"
#include "KaarAndreDialog.h"
#include "LatentSkattDialog.h"
#include "SkogkontoDialog.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <QFileInfo>

#include <cmath>
#include <deque>
#include <functional>

using namespace tb;
using tb::test::readBytes;
using tb::test::writeBytes;

namespace {

using valuetest::naarApen;
using valuetest::u;

// Gives each test its own case folder and a private copy of the few program files the dialogs
// read, so a test can delete tables or templates without touching the source tree.
class VerdiDialogTest : public tb::test::ProgramDataTest {
protected:
    QString sak;

    void SetUp() override
    {
        // The paths below come from the base class, so a failure there has to stop this set-up as
        // well.
        ASSERT_NO_FATAL_FAILURE(ProgramDataTest::SetUp());
        sak = data + u("/TUNBYTTER/Tunbytte0007");
        QDir().mkpath(sak);
        for (const char *f : {"TABELLER/KaarAarIgjen.txt", "TABELLER/KaarFaktor.txt", "RAPPORTER/BeregningAvKår.html",
                              "RAPPORTER/Rapporter.css", "HJELP/HTML/Ord og uttrykk/Kår.htm",
                              "HJELP/Annet/Lov om avgift på arv og visse gaver_13.htm"}) {
            const QString navn = QString::fromUtf8(f);
            writeBytes(prog + u("/") + navn, readBytes(test::sourceDir() + u("/programdir/") + navn));
        }
        // Page settings go to a file in the temporary folder, so the tests neither read nor change
        // those of the user running them.
        PageSetupStore::setSettingsFile(tmp.path() + u("/sideoppsett.ini"));
    }
    void TearDown() override
    {
        // The settings path is reset before the base class cleans up, in the reverse order of the
        // set-up.
        PageSetupStore::setSettingsFile(QString());
        ProgramDataTest::TearDown();
    }

    // Loads before it writes, so a call changes only the keys it names; a later call in the same
    // test can replace one key and keep the others, as well as what a dialog has stored.
    void sentral(const QList<std::pair<const char *, const char *>> &verdier)
    {
        SentralData s(sak);
        s.load();
        for (const auto &[k, v] : verdier)
            s.setValue(QString::fromUtf8(k), QString::fromUtf8(v));
        s.save();
    }
    QString verdiFil() const { return sak + u("/SentralVerdierEiendom.csv"); }
};

} // namespace

// ---------------------------------------------------------------------------
// Guides of the dialogs

TEST_F(VerdiDialogTest, GuideLinksOpenTheShippedGuidesAndAMissingOneIsTold)
{
    // Records the addresses the dialogs ask to have opened, so no PDF viewer starts and the test
    // can look at the paths.
    test::RecordingShellService shell;
    const QString info = valuetest::kopierVeiledere(prog);
    ASSERT_FALSE(info.isEmpty()) << "build the target programdir";

    LatentSkattDialog latent(sak);
    SkogkontoDialog skog(sak);
    EiendomsverdierDialog eiendom(sak);
    EiendomsobjektDialog objekt;
    const QList<QWidget *> dialoger = {&latent, &skog, &eiendom, &objekt};
    // Finds the links by the anchor tag in the label text, so a new guide link in a dialog is
    // covered without being listed here.
    auto lenker = [](QWidget *d) {
        QList<QLabel *> ut;
        for (QLabel *l : d->findChildren<QLabel *>())
            if (l->text().contains(u("<a ")))
                ut << l;
        return ut;
    };
    for (QWidget *d : dialoger) {
        SCOPED_TRACE(d->metaObject()->className());
        const QList<QLabel *> l = lenker(d);
        ASSERT_FALSE(l.isEmpty());
        for (QLabel *lenke : l) {
            shell.opened.clear();
            // Emits the signal a click on the link would give; this saves finding the link's
            // position inside the label.
            emit lenke->linkActivated(u("#"));
            ASSERT_EQ(shell.opened.size(), 1u) << lenke->text().toStdString();
            const QString fil = shell.opened[0].toLocalFile();
            EXPECT_TRUE(fil.startsWith(info)) << fil.toStdString();
            EXPECT_TRUE(readBytes(fil).startsWith("%PDF-")) << fil.toStdString();
        }
    }
    // The links that worked must not have shown a message as well; this also shows that the
    // messages checked below come from the missing files.
    EXPECT_TRUE(messages.entries.empty());

    // Without the guides each link says which file is missing and where.
    QDir(prog + u("/HJELP")).removeRecursively();
    shell.opened.clear();
    for (QWidget *d : dialoger) {
        messages.clear();
        // One link for each dialog is enough here, and clearing the messages first ties the single
        // entry to this dialog.
        emit lenker(d).first()->linkActivated(u("#"));
        ASSERT_EQ(messages.entries.size(), 1u) << d->metaObject()->className();
        EXPECT_TRUE(messages.lastText().startsWith(u("Finner ikke veiledningen \u00ab")));
        EXPECT_TRUE(messages.lastText().contains(info + u("/"))) << messages.lastText().toStdString();
    }
    EXPECT_TRUE(shell.opened.empty());
}

// ---------------------------------------------------------------------------
// Property object dialog

TEST_F(VerdiDialogTest, ObjectDialogNewObjectConfirmedAtOnce)
{
    Verdier2020 v;
    v.ID = 9;
    // The area and the gain are not edited in this dialog; they are set here to show that
    // confirming leaves them as they were.
    v.AREAL = u("3 daa");
    v.GEVINST = 11;
    // VisModal does not return until the dialog is closed, so the steps to carry out in it are
    // handed over beforehand and run once it is open. They must end by closing the dialog, or the
    // test would hang.
    naarApen<EiendomsobjektDialog>([](auto *d) {
        EXPECT_FALSE(d->cbIkkeNaring->isEnabled());
        EXPECT_TRUE(d->cbIkkeAvskrivbar->isChecked());
        test::grabToPng(d, u("DetaljerVerdiEiendom2020NyttObjekt_nytt"));
        d->btnOK->click();
    });
    EiendomsobjektDialog::VisModal(v, nullptr, true);
    EXPECT_EQ(v.ID, 9);
    EXPECT_EQ(v.NARINGSTYPE, 0);
    EXPECT_EQ(v.KOSTPRISOPPGAVE, u("1a) Jord, grøfter mv"));
    EXPECT_EQ(v.SALDOGRUPPE, QString());
    // An untouched year field gives four spaces, not an empty string.
    EXPECT_EQ(v.BYGGEAAR, u("    "));
    EXPECT_EQ(v.FULLVERDI, 0);
    EXPECT_EQ(v.AREAL, u("3 daa"));
    EXPECT_EQ(v.GEVINST, 11);
}

TEST_F(VerdiDialogTest, ObjectDialogCloseBoxGivesIdZeroAndChangesNothing)
{
    Verdier2020 v;
    v.ID = 4;
    v.BESKRIVELSE = u("Fjøs");
    naarApen<EiendomsobjektDialog>([](auto *d) {
        d->edBeskrivelse->setText(u("Endret"));
        d->close();
    });
    EiendomsobjektDialog::VisModal(v);
    // ID 0 is how the caller learns that the dialog was left without OK; the changed description
    // must not have reached the object.
    EXPECT_EQ(v.ID, 0);
    EXPECT_EQ(v.BESKRIVELSE, u("Fjøs"));
}

TEST_F(VerdiDialogTest, ObjectDialogGroupsOfferTheirDepreciationGroups)
{
    EiendomsobjektDialog d;
    d.cbGruppe->setCurrentText(u("3c) Annet avskrivbart anlegg"));
    // Choosing a group refills the list of depreciation groups and picks that group's default,
    // which here is depreciable, so the box for non-depreciable is cleared.
    EXPECT_EQ(d.cbSaldogruppe->count(), 4);
    EXPECT_EQ(d.cbSaldogruppe->currentText(), u("Saldo H (>20 år)"));
    EXPECT_FALSE(d.cbIkkeAvskrivbar->isChecked());

    d.rbNaring[2]->setChecked(true);
    EXPECT_EQ(d.cbGruppe->currentText(), u("1) Annen fast eiendom (ikke jord/skog) 1"));
    EXPECT_EQ(d.cbSaldogruppe->count(), 5);
    EXPECT_EQ(d.cbSaldogruppe->currentText(), u("Ikke avskrivbar"));
    EXPECT_TRUE(d.cbIkkeNaring->isEnabled());
    d.cbIkkeNaring->setChecked(true);

    d.rbNaring[0]->setChecked(true);
    // Back at the first type the box is locked but keeps its tick, and the tick is still written
    // to the object.
    EXPECT_FALSE(d.cbIkkeNaring->isEnabled());
    EXPECT_TRUE(d.cbIkkeNaring->isChecked());
    Verdier2020 v;
    d.SkrivTil(v);
    EXPECT_TRUE(v.IKKENARING);
}

TEST_F(VerdiDialogTest, ObjectDialogShowsStoredValuesOverTheGroupsDefaults)
{
    Verdier2020 v;
    v.ID = 3;
    v.NARINGSTYPE = 0;
    v.KOSTPRISOPPGAVE = u("4b) Driftsbygning 1");
    v.SALDOGRUPPE = u("Saldo J");
    v.BYGGEAAR = u("1987");
    v.FULLVERDI = 1250000;
    v.IMPORTERT = true;
    v.REGNSKAPSKONTO = u("1120 Driftsbygninger");
    EiendomsobjektDialog d;
    // Selecting the group sets its default depreciation group, so the stored "Saldo J" has to be
    // put in after that, or merely opening an object would change it.
    d.FyllFra(v);
    EXPECT_EQ(d.cbSaldogruppe->currentText(), u("Saldo J"));
    EXPECT_FALSE(d.cbIkkeAvskrivbar->isChecked());
    EXPECT_TRUE(d.cbFraRegnskapet->isChecked());
    EXPECT_FALSE(d.cbFraRegnskapet->isEnabled());
    d.show();
    // Moving the focus in and out of the year field runs what happens when a field is left; an
    // object only looked at must come back equal to the stored one.
    d.edByggeaar->setFocus();
    d.edBeskrivelse->setFocus();
    Verdier2020 back = v;
    d.SkrivTil(back);
    EXPECT_EQ(back, v);

    Verdier2020 gammel;
    gammel.ID = 1;
    gammel.NARINGSTYPE = 1;
    // A group that offers no depreciation groups: the list stays empty, yet the stored text is
    // shown, so an old value is not lost when the object is opened.
    gammel.KOSTPRISOPPGAVE = u("7) Annet");
    gammel.SALDOGRUPPE = u("Saldo D");
    d.FyllFra(gammel);
    EXPECT_EQ(d.cbGruppe->currentText(), u("7) Annet"));
    EXPECT_EQ(d.cbSaldogruppe->count(), 0);
    EXPECT_EQ(d.cbSaldogruppe->currentText(), u("Saldo D"));
}

// ---------------------------------------------------------------------------
// Property value dialog

TEST_F(VerdiDialogTest, PropertyDialogStandardSetWrittenOnClose)
{
    naarApen<EiendomsverdierDialog>([](auto *d) {
        EXPECT_EQ(d->AntallRader(), 8);
        EXPECT_EQ(d->Overskrifter(), (QStringList{u("Jordbruk"), u("Skogbruk"), u("Annet")}));
        // Closing by the window's close box counts as finishing: VisModal returns true and the
        // eight standard objects are written.
        d->close();
    });
    VerdierFastEiendomOld old;
    // A leftover in the caller's older structure; it must be overwritten with the dialog's 0 and
    // not survive the call.
    old[VerdierFastEiendomOld::Jord1].FULLVERDI = 5;
    EXPECT_TRUE(EiendomsverdierDialog::VisModal(sak, old, true));
    EXPECT_EQ(test::readText(verdiFil()).size(), 8);
    EXPECT_EQ(old[VerdierFastEiendomOld::Jord1].FULLVERDI, 0);
}

TEST_F(VerdiDialogTest, PropertyDialogFirstConversionKeepsIkkeNaring)
{
    // There is no property value file yet, so the objects are made from these older keys: the
    // dwelling, the first other property with its flag, and the land. That gives three rows and no
    // standard set.
    sentral({{"580", "1800000"}, {"595", "250000"}, {"598", "True"}, {"SI.SaldoVerdi.Jord1", "40000"}});
    naarApen<EiendomsverdierDialog>([](auto *d) {
        EXPECT_EQ(d->AntallRader(), 3);
        d->btnOK->click();
    });
    VerdierFastEiendomOld old;
    ASSERT_TRUE(EiendomsverdierDialog::VisModal(sak, old, false));
    EXPECT_TRUE(old[VerdierFastEiendomOld::AnnenSkattepliktigEiend1].IKKENARING);
    EXPECT_EQ(old[VerdierFastEiendomOld::AnnenSkattepliktigEiend1].FULLVERDI, 250000);
    EXPECT_EQ(old[VerdierFastEiendomOld::EgenBolig].FULLVERDI, 1800000);
    EXPECT_EQ(old[VerdierFastEiendomOld::Jord1].SALDOVERDI, 40000);
}

TEST_F(VerdiDialogTest, PropertyDialogImportSplitEditDelete)
{
    // The two B1 posts cancel out, so one import adds just the A4a object with a balance value of
    // 310000.
    writeBytes(sak + u("/Import/Import.csv"), "POST3-A4a=310000\r\nPOST3-B1=120000\r\nPOST3-B1=-120000\r\n");
    // The file is in the Windows single-byte encoding, so å and ø are written as the bytes E5 and
    // F8.
    writeBytes(verdiFil(), "1;0;4a) Husdyrbygg (over 20 \xE5r);Fj\xF8s;1500000;0;;1978;;False;False;False;;0;0\r\n");
    // The object dialog: a split takes 100 000 off, an edit renames.
    EiendomsverdierDialog::SettObjektdialog([](Verdier2020 &v, QWidget *, bool) {
        // Only the object being split is altered; the hook leaves others as they are.
        if (v.BESKRIVELSE == u("Fjøs")) {
            v.BESKRIVELSE = u("Redskapshus");
            v.FULLVERDI = 100000;
        }
    });
    naarApen<EiendomsverdierDialog>([this](auto *d) {
        d->btnImport->click();
        EXPECT_EQ(d->Modell().liste.size(), 2);
        d->Splitt(1);
        EXPECT_EQ(d->Modell().liste.size(), 3);
        // The split moves value without creating any: 1400000 stays and 100000 goes to the new
        // object, and the imported object has no full value.
        EXPECT_EQ(d->edSumFullverdi->I(), 1500000);
        EXPECT_EQ(d->edSumSaldoverdi->I(), 310000);
        test::grabToPng(d, u("DetaljerVerdiEiendom2020"));
        // Removes the remainder of the split object. Two are left, and the second import brings
        // the count back to three.
        d->Slett(1);
        d->btnImport->click(); // again: the same objects once more
        EXPECT_EQ(d->Modell().liste.size(), 3);
        d->btnOK->click();
    });
    VerdierFastEiendomOld old;
    ASSERT_TRUE(EiendomsverdierDialog::VisModal(sak, old, true));
    // The replacement is shared by later dialogs as well, so it has to be taken away again or it
    // would act in the tests that follow.
    EiendomsverdierDialog::SettObjektdialog({});
    EXPECT_EQ(messages.texts(u("ask")).size(), 3);
    const QList<Verdier2020> lagret = VerdierEiendomFil(sak).load();
    ASSERT_EQ(lagret.size(), 3);
    // Both imported objects are kept and add up in the older structure, 2 x 310000 = 620000; the
    // full value comes from the split-off object alone.
    EXPECT_EQ(old[VerdierFastEiendomOld::Driftsbygninger].SALDOVERDI, 620000);
    EXPECT_EQ(old[VerdierFastEiendomOld::Driftsbygninger].FULLVERDI, 100000);
}

// A shifted line of an older version: the dialog tells it and asks; No
// keeps the line in the file untouched, Yes lets it go when the dialog closes.
// Its values never reach the sums.
TEST_F(VerdiDialogTest, PropertyDialogTellsOfAShiftedLine)
{
    // The semicolon inside the description is read as a separator and gives the line one field too
    // many, which moves the values after it one place.
    const QByteArray skadet = "2;0;2a) V\xE5ningshus;Hus; tilbygg;1800000;0;;1975;;False;False;False;;0;0";
    // The literal is broken after \xF8 because f is a hexadecimal digit too and would otherwise be
    // read as part of the escape.
    const QByteArray fil = "1;0;1a) Jord, gr\xF8" "fter mv;Innmark;850000;40000;;;;False;False;False;;0;0\r\n" +
                           skadet + "\r\n";
    for (const auto svar : {MessageService::Answer::No, MessageService::Answer::Yes}) {
        SCOPED_TRACE(svar == MessageService::Answer::Yes ? "Ja" : "Nei");
        messages.clear();
        // Written anew in each round, since the answer Yes removes the damaged line from the file.
        writeBytes(verdiFil(), fil);
        messages.answers = {svar};
        naarApen<EiendomsverdierDialog>([](auto *d) {
            EXPECT_EQ(d->Modell().liste.size(), 1);
            d->btnOK->click();
        });
        VerdierFastEiendomOld old;
        ASSERT_TRUE(EiendomsverdierDialog::VisModal(sak, old, true));
        const QStringList spurt = messages.texts(u("ask"));
        ASSERT_EQ(spurt.size(), 1);
        EXPECT_TRUE(spurt[0].contains(u("Linje 2: 2;0;2a) Våningshus;Hus; tilbygg"))) << spurt[0].toStdString();
        // Were the shifted line read as an object, its 1800000 would show up under the dwelling.
        EXPECT_EQ(old[VerdierFastEiendomOld::EgenBolig].FULLVERDI, 0);
        EXPECT_EQ(old[VerdierFastEiendomOld::Jord1].FULLVERDI, 850000);
        // No must keep the line byte for byte, although the dialog has rewritten the file around
        // it.
        EXPECT_EQ(readBytes(verdiFil()).contains(skadet), svar == MessageService::Answer::No);
        EXPECT_EQ(VerdierEiendomFil(sak).load().size(), 1);
    }
}

// The calculations write the property value file (an improvement cost)
// while the dialog is open: OK must not drop that without a word.
TEST_F(VerdiDialogTest, PropertyDialogKeepsWhatAnotherProgramWroteMeanwhile)
{
    const QByteArray fil = "1;0;4a) Husdyrbygg (over 20 \xE5r);Fj\xF8s;1500000;0;;1978;;False;False;False;;0;0\r\n";
    // Plays the other program: it reads the file, sets the improvement cost and saves, all while
    // the dialog still holds the older content.
    auto kalkSkriver = [this] {
        VerdierEiendomFil kalk(sak);
        QList<Verdier2020> l = kalk.load();
        l[0].PAAKAASTNING = 350000;
        kalk.save(l);
    };
    auto paakostning = [this] { return VerdierEiendomFil(sak).load().value(0).PAAKAASTNING; };
    // Stands in for the object dialog and makes an edit visible as a new description.
    EiendomsverdierDialog::SettObjektdialog([](Verdier2020 &v, QWidget *, bool) { v.BESKRIVELSE = u("Låve"); });

    const struct {
        const char *what;
        bool edit;                            // the user changes an object in the dialog
        // The number of answers is also the number of questions expected, so an empty list means
        // the dialog must not ask.
        std::deque<MessageService::Answer> answers; // to the question, when asked
        int expectedCost;
        QString expectedText;
    } cases[] = {
        {"nothing changed in the dialog", false, {}, 350000, u("Fjøs")},
        {"changed, the file's values kept", true, {MessageService::Answer::No}, 350000, u("Fjøs")},
        {"changed, the user writes over them", true, {MessageService::Answer::Yes}, 0, u("Låve")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(verdiFil(), fil);
        messages.clear();
        messages.answers = c.answers;
        naarApen<EiendomsverdierDialog>([&](auto *d) {
            if (c.edit)
                d->Endre(1);
            // Comes after the user's edit and before OK, so at OK the dialog has both an unsaved
            // change and a file that is no longer the one it read.
            kalkSkriver();
            d->btnOK->click();
            // Only the answer No leaves the dialog open. It has then loaded the file again and
            // dropped the edit, and the second OK closes it without another question.
            if (d->isVisible()) {
                // Kept open, showing what the file holds now.
                EXPECT_EQ(d->Modell().liste.value(0).PAAKAASTNING, 350000);
                EXPECT_EQ(d->Modell().liste.value(0).BESKRIVELSE, u("Fjøs"));
                d->btnOK->click();
            }
            if (d->isVisible()) {
                ADD_FAILURE() << "still open";
                // Closes a dialog that hangs on, so that VisModal returns and the failure is
                // reported instead of the test run standing still.
                d->reject();
            }
        });
        VerdierFastEiendomOld old;
        EXPECT_TRUE(EiendomsverdierDialog::VisModal(sak, old, true));
        EXPECT_EQ(size_t(messages.texts(u("ask")).size()), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_TRUE(messages.texts(u("ask")).value(0).contains(u("endret i et annet program")));
        }
        EXPECT_EQ(paakostning(), c.expectedCost);
        EXPECT_EQ(VerdierEiendomFil(sak).load().value(0).BESKRIVELSE, c.expectedText);
    }
    EiendomsverdierDialog::SettObjektdialog({});
}

TEST_F(VerdiDialogTest, PropertyDialogDeletingTheLastObjectBringsTheStandardSetBack)
{
    writeBytes(verdiFil(), "5;2;x;;1;2;;;;False;False;False;;0;0\r\n");
    naarApen<EiendomsverdierDialog>([](auto *d) {
        // Removing the only object leaves the list empty, and the standard set is put in at once,
        // while the dialog is still open; closing then writes those eight lines.
        d->Slett(5);
        EXPECT_EQ(d->AntallRader(), 8);
        d->close();
    });
    VerdierFastEiendomOld old;
    EiendomsverdierDialog::VisModal(sak, old, true);
    EXPECT_EQ(test::readText(verdiFil()).size(), 8);
}

// ---------------------------------------------------------------------------
// Life-annuity capitalisation

TEST_F(VerdiDialogTest, SellerAnnuityOkWritesKeysAndHandsBackTheFinalValues)
{
    sentral({{"358", "05.januar 2024"},
             {"101", "Lien"},
             {"102", "Kari"},
             {"103", "12035412345"},
             {"104", "Registert partner"},
             {"112", "01016012445"},
             {"609", "Kvinne"},
             {"602", "24000"},
             {"603", "12000"}});
    naarApen<KaarSelgerDialog>([](auto *d) {
        EXPECT_TRUE(d->EktefelleVist());
        // Ages are counted to the transfer date: born in March 1954, the holder is still 69 on 5
        // January 2024, while the spouse, born on 1 January 1960, has turned 64.
        EXPECT_EQ(d->innehaver.lbAlder->text(), u("69"));
        EXPECT_EQ(d->ektefelle.lbAlder->text(), u("64"));
        EXPECT_EQ(d->ektefelle.lbBasisAlder->text(), u("64"));
        // The holder's stored sex goes before the birth number, whose ninth digit, 3, would give a
        // man. The spouse has no stored sex, and the digit 4 gives a woman.
        EXPECT_TRUE(d->innehaver.rbKvinne->isChecked());
        EXPECT_TRUE(d->ektefelle.rbKvinne->isChecked());
        const auto &m = d->Modell();
        EXPECT_EQ(d->edTotalBo->I(), m.totalBo);
        // nearbyint rounds halves to even in the default rounding mode, the same rule as the
        // calculation; std::round could differ by one.
        EXPECT_EQ(m.totalBo, static_cast<std::int32_t>(std::nearbyint(24000 * m.faktorBrukt)));
        // Copies the computed figures into the final values, which are the ones handed back and
        // stored.
        d->btnBruk->click();
        EXPECT_EQ(d->edEndeligTotal->I(), m.totalBo + m.totalAnnet);
        test::grabToPng(d, u("TUN_frmSentralKaar"));
        d->btnOK->click();
    });
    VerdierKaar1 r;
    ASSERT_TRUE(KaarSelgerDialog::VisModal(sak, r));
    EXPECT_EQ(r.SI515, r.KapBoDelsum1 + r.KapAnnetKarDelsum1);
    EXPECT_GT(r.KapBoDelsum1, 0);
    SentralData s(sak);
    s.load();
    EXPECT_EQ(s.value(u("607")), QString::number(r.KapBoDelsum1));
    EXPECT_EQ(s.value(u("604")), u("True"));
    // The sex that was only derived from the spouse's number is stored under 610 by OK, so it is
    // fixed from then on.
    EXPECT_EQ(s.value(u("610")), u("Kvinne"));
    EXPECT_EQ(PageSetupStore::blankers(), 0);
}

// Without a stored sex the birth number says it (the ninth digit: odd for a
// man, even for a woman); a stored sex wins, and without a readable number
// the holder is a man and the spouse a woman.
TEST_F(VerdiDialogTest, SellerAnnuitySexComesFromTheBirthNumber)
{
    struct C {
        const char *fnr, *lagret;
        // The ninth digit is 4 in the numbers that give a woman and 3 in those that give a man.
        // The number with ten digits cannot be read, so the default applies.
        bool kvinne;
    } cases[] = {{"12035412445", "", true},       {"12035412345", "", false}, {"12035412445", "Mann", false},
                 {"12035412345", "Kvinne", true}, {"1203541244", "", false},  {"", "", false}};
    for (const C &c : cases) {
        SCOPED_TRACE(std::string(c.fnr) + "/" + c.lagret);
        // Holder and spouse get the same number and stored sex, so one row tests both, and they
        // differ only where the defaults apply.
        sentral({{"358", "05.januar 2024"},
                 {"103", c.fnr},
                 {"104", "Gift"},
                 {"112", c.fnr},
                 {"609", c.lagret},
                 {"610", c.lagret},
                 {"602", "24000"}});
        bool kvinne = false, ektefelleKvinne = false;
        std::int32_t total = 0;
        naarApen<KaarSelgerDialog>([&](auto *d) {
            kvinne = d->innehaver.rbKvinne->isChecked();
            ektefelleKvinne = d->ektefelle.rbKvinne->isChecked();
            total = d->Modell().totalBo;
            // Cancelling keeps the derived sex out of the case file, where it would count as
            // stored.
            d->btnAvbryt->click();
        });
        VerdierKaar1 r;
        KaarSelgerDialog::VisModal(sak, r);
        EXPECT_EQ(kvinne, c.kvinne);
        // The spouse's default without a number is a woman.
        EXPECT_EQ(ektefelleKvinne, QByteArray(c.fnr).size() == 11 ? c.kvinne : true);
        // Without a readable number there is no age and so no factor, and no total can be
        // expected.
        if (QByteArray(c.fnr).size() == 11)
            EXPECT_GT(total, 0);
    }
}

// OK keeps the computed figures: they fill empty final values; final values
// set before the figures last changed stay only when the user says so.
TEST_F(VerdiDialogTest, SellerAnnuityOkKeepsTheComputedFigures)
{
    sentral({{"358", "05.januar 2024"}, {"103", "12035412445"}, {"104", "Ugift"}});
    std::int32_t beregnet = 0;
    naarApen<KaarSelgerDialog>([&](auto *d) {
        d->edAarligBo->SetVerdi(60000);
        d->Beregn();
        beregnet = d->Modell().totalBo;
        d->btnOK->click(); // "Bruk de beregnede verdiene" not pressed
    });
    VerdierKaar1 r;
    ASSERT_TRUE(KaarSelgerDialog::VisModal(sak, r));
    EXPECT_GT(beregnet, 60000);
    EXPECT_EQ(r.KapBoDelsum1, beregnet);
    // No other annual benefit is entered, so the sum equals the single computed figure.
    EXPECT_EQ(r.SI515, beregnet);
    EXPECT_TRUE(messages.texts("ask").isEmpty());
    SentralData s(sak);
    s.load();
    EXPECT_EQ(s.value(u("607")), QString::number(beregnet));

    // Opened again and left as it was: no question.
    naarApen<KaarSelgerDialog>([&](auto *d) { d->btnOK->click(); });
    ASSERT_TRUE(KaarSelgerDialog::VisModal(sak, r));
    EXPECT_TRUE(messages.texts("ask").isEmpty());

    // The annual value changed: "Avbryt" keeps the dialog open, "Nei" keeps
    // the final value, "Ja" takes the new figure.
    for (const auto svar : {MessageService::Answer::No, MessageService::Answer::Yes}) {
        // The answers are used in turn: Cancel goes to the first OK, which leaves the dialog open,
        // and the second OK gets the answer being tested.
        messages.answers = {MessageService::Answer::Cancel, svar};
        std::int32_t ny = 0;
        naarApen<KaarSelgerDialog>([&](auto *d) {
            // Each round uses a new annual amount, so the figures differ from those the final
            // value was last set with, and the question has to come.
            d->edAarligBo->SetVerdi(svar == MessageService::Answer::No ? 30000 : 35000);
            d->Beregn();
            ny = d->Modell().totalBo;
            d->btnOK->click();
            EXPECT_TRUE(d->isVisible());
            d->btnOK->click();
        });
        // Taken before VisModal, which overwrites r; the question must quote this earlier final
        // value.
        const std::int32_t foer = r.KapBoDelsum1;
        ASSERT_TRUE(KaarSelgerDialog::VisModal(sak, r));
        EXPECT_EQ(r.KapBoDelsum1, svar == MessageService::Answer::Yes ? ny : foer);
        EXPECT_TRUE(messages.lastText().contains(Tusenskille(foer, true))) << messages.lastText().toStdString();
    }
    // The list of messages is not cleared, so the last step compares the number of questions
    // before and after.
    const qsizetype spurt = messages.texts("ask").size();

    // A final value typed with the figures in view is the user's: no question.
    naarApen<KaarSelgerDialog>([&](auto *d) {
        d->edAarligBo->SetVerdi(40000);
        d->Beregn();
        // Entering and leaving the field as a user would marks the value as typed after the last
        // calculation; the order of Beregn and typing is what makes the question unnecessary.
        d->edEndeligBo->setFocus();
        d->edEndeligBo->SetVerdi(250000);
        emit d->edEndeligBo->exited();
        d->btnOK->click();
    });
    ASSERT_TRUE(KaarSelgerDialog::VisModal(sak, r));
    EXPECT_EQ(r.KapBoDelsum1, 250000);
    EXPECT_EQ(messages.texts("ask").size(), spurt);
}

TEST_F(VerdiDialogTest, SellerAnnuityCancelHandsBackNothing)
{
    sentral({{"358", "05.januar 2024"}, {"103", "12035412345"}, {"104", "Ugift"}, {"602", "1000"}});
    const QByteArray foer = readBytes(sak + u("/Sentral.txt"));
    naarApen<KaarSelgerDialog>([](auto *d) {
        EXPECT_FALSE(d->EktefelleVist());
        d->edEndeligBo->SetVerdi(777);
        d->btnAvbryt->click();
    });
    VerdierKaar1 r;
    // A value of the caller's that must survive, since a cancelled dialog may not write to r.
    r.SI515 = 5;
    EXPECT_FALSE(KaarSelgerDialog::VisModal(sak, r));
    EXPECT_EQ(r.SI515, 5);
    // Compared as bytes, so even a rewrite with the same values in another order would show.
    EXPECT_EQ(readBytes(sak + u("/Sentral.txt")), foer);
}

TEST_F(VerdiDialogTest, OtherHolderSpouseTickedLaterIsCapitalisedFromItsAge)
{
    // The spouse's birth date is the unreadable "x" and 623 says not married, so the dialog opens
    // without the spouse part.
    sentral({{"358", "05.januar 2024"},
             {"620", "01.02.1950"},
             {"621", "Mann"},
             {"623", "False"},
             {"624", "x"},
             {"625", "Kvinne"},
             {"626", "False"},
             {"627", "20000"}});
    naarApen<KaarAndreDialog>([](auto *d) {
        EXPECT_FALSE(d->EktefelleVist());
        d->btnRegistrereEktefelle->click();
        EXPECT_TRUE(d->EktefelleVist());
        EXPECT_FALSE(d->btnRegistrereEktefelle->isVisible());
        d->ektefelle.edFodselsdato->setText(u("15.06.1969"));
        d->Beregn();
        EXPECT_EQ(d->ektefelle.lbAlder->text(), u("54"));
        // Born in June 1969, the spouse is 54 on 5 January 2024, and the basis stays 54 instead of
        // being raised to 62. Key 626, stored as False before, ends as True.
        EXPECT_EQ(d->ektefelle.lbBasisAlder->text(), u("54"));
        test::grabToPng(d, u("TUN_frmSentralKaarAndre"));
        d->btnOK->click();
    });
    VerdierKaar2 r;
    ASSERT_TRUE(KaarAndreDialog::VisModal(sak, r));
    SentralData s(sak);
    s.load();
    EXPECT_EQ(s.value(u("623")), u("True"));
    EXPECT_EQ(s.value(u("624")), u("15.06.1969"));
    EXPECT_EQ(s.value(u("626")), u("True"));

    // Not married: OK removes the spouse's keys.
    naarApen<KaarAndreDialog>([](auto *d) {
        d->cbGift->setChecked(false);
        d->btnOK->click();
    });
    ASSERT_TRUE(KaarAndreDialog::VisModal(sak, r));
    // Reads the file again into the same object, so the checks below also need load to drop keys
    // that are no longer in the file.
    s.load();
    EXPECT_FALSE(s.contains(u("624")));
    EXPECT_FALSE(s.contains(u("625")));
    EXPECT_FALSE(s.contains(u("626")));
    EXPECT_EQ(s.value(u("623")), u("False"));
}

// The other holder's name and birth number are kept beside the dialog's
// other keys; an older case without them opens with empty fields and OK
// writes no empty key; a birth number that fails the check is marked.
TEST_F(VerdiDialogTest, OtherHoldersNameAndBirthNumberAreKept)
{
    sentral({{"358", "05.januar 2024"}, {"620", "03.04.1958"}, {"621", "Kvinne"}, {"623", "False"}, {"628", "12000"}});
    naarApen<KaarAndreDialog>([](auto *d) {
        EXPECT_EQ(d->edNavn->text(), u(""));
        EXPECT_EQ(d->edFodselsnr->text(), u(""));
        d->btnOK->click();
    });
    VerdierKaar2 r;
    ASSERT_TRUE(KaarAndreDialog::VisModal(sak, r));
    SentralData s(sak);
    s.load();
    // The keys must be missing altogether: an older case that is opened and confirmed gets no
    // empty entries for the new fields.
    EXPECT_FALSE(s.contains(u("618")));
    EXPECT_FALSE(s.contains(u("619")));
    EXPECT_EQ(s.value(u("628")), u("12000"));

    naarApen<KaarAndreDialog>([](auto *d) {
        // The blanks around the name are trimmed away before it is stored.
        d->edNavn->setText(u(" Solveig Bakken "));
        d->edFodselsnr->setText(u("03045810028"));
        // The two numbers differ only in the last digit, a check digit, so the mark has to come
        // from calculating it; the mark goes away as soon as the number is right.
        EXPECT_TRUE(SentralFelter::ErMerket(d->edFodselsnr));
        d->edFodselsnr->setText(u("03045810029"));
        EXPECT_FALSE(SentralFelter::ErMerket(d->edFodselsnr));
        d->resize(1024, 768);
        test::grabToPng(d, u("TUN_frmSentralKaarAndre_rettighetshaver"));
        d->btnOK->click();
    });
    ASSERT_TRUE(KaarAndreDialog::VisModal(sak, r));
    s.load();
    EXPECT_EQ(s.value(u("618")), u("Solveig Bakken"));
    EXPECT_EQ(s.value(u("619")), u("03045810029"));
    EXPECT_EQ(s.value(u("620")), u("03.04.1958"));

    // Shown again; cancelling keeps them.
    naarApen<KaarAndreDialog>([](auto *d) {
        EXPECT_EQ(d->edNavn->text(), u("Solveig Bakken"));
        EXPECT_EQ(d->edFodselsnr->text(), u("03045810029"));
        d->edNavn->clear();
        d->btnAvbryt->click();
    });
    EXPECT_FALSE(KaarAndreDialog::VisModal(sak, r));
    s.load();
    EXPECT_EQ(s.value(u("618")), u("Solveig Bakken"));
}

TEST_F(VerdiDialogTest, AnnuityWithoutTransferDateOrTablesSaysSo)
{
    // These are the fixture's copies, so removing them affects this test alone. The case has no
    // transfer date either.
    QFile::remove(prog + u("/TABELLER/KaarFaktor.txt"));
    QFile::remove(prog + u("/RAPPORTER/BeregningAvKår.html"));
    sentral({{"103", "12035412345"}});
    naarApen<KaarSelgerDialog>([](auto *d) {
        // Printing fails because the template is gone, and says so; its message comes last, after
        // those about the date and the factor table from opening the dialog.
        EXPECT_FALSE(d->SkrivUt(QDir::temp().filePath(u("ikke.pdf"))));
        d->close();
    });
    VerdierKaar1 r;
    EXPECT_FALSE(KaarSelgerDialog::VisModal(sak, r));
    const QStringList t = messages.texts();
    ASSERT_GE(t.size(), 3);
    EXPECT_TRUE(t[0].startsWith(u("Overdragelsesdato er ikke angitt.")));
    EXPECT_TRUE(t[1].contains(u("Finner ikke tabellen KaarFaktor.txt")));
    EXPECT_TRUE(t.last().startsWith(u("Finner ikke utskriftsmal:\n")));
}

TEST_F(VerdiDialogTest, AnnuityWithoutTransferDateCountsToToday)
{
    // An older case: the empty transfer date stored as its mask text. The
    // clock says 5 March 2025.
    sentral({{"358", "  .  .    "}, {"103", "12035412345"}, {"104", "Ugift"}, {"602", "50000"}, {"603", "12000"}});
    tb::Kaarberegning utenDato;
    naarApen<KaarSelgerDialog>([&](auto *d) {
        // Born on 12 March 1954, the holder is 70 on 5 March 2025 and turns 71 a week later, so
        // the age shows that the day and month are counted too.
        EXPECT_EQ(d->innehaver.lbOverdragelse->text(), u("05.03.2025"));
        EXPECT_EQ(d->innehaver.lbAlder->text(), u("70"));
        // Keeps a copy of the model, since the dialog is gone when the second run with a typed
        // date is compared with it.
        utenDato = d->Modell();
        d->btnOK->click();
    });
    VerdierKaar1 r;
    ASSERT_TRUE(KaarSelgerDialog::VisModal(sak, r));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts().first(),
              u("Overdragelsesdato er ikke angitt.\nDagens dato blir benyttet i beregningene."));
    // OK must not carry the mask text on into the file.
    EXPECT_FALSE(readBytes(sak + u("/Sentral.txt")).contains(".  ."));

    // The same figures as with today's date typed in.
    sentral({{"358", "05.mars 2025"}});
    messages.clear();
    naarApen<KaarSelgerDialog>([&](auto *d) {
        EXPECT_EQ(d->innehaver.lbAlder->text(), u("70"));
        EXPECT_EQ(d->Modell().totalBo, utenDato.totalBo);
        EXPECT_EQ(d->Modell().totalAnnet, utenDato.totalAnnet);
        d->btnAvbryt->click();
    });
    // Cancelled, so the result does not matter; the call is needed to run the checks above.
    KaarSelgerDialog::VisModal(sak, r);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_GT(utenDato.totalBo, 0);
    EXPECT_LT(utenDato.totalBo, 50000 * 20); // a real factor, not one for an age below zero
}

TEST_F(VerdiDialogTest, AnnuityReportIsPrinted)
{
    sentral({{"358", "05.januar 2024"}, {"101", "Lien"}, {"102", "Kari"}, {"103", "12035412345"}, {"602", "24000"}});
    // The report is made straight from the dialog's data, so the dialog is never shown here.
    KaarSelgerDialog d(sak);
    const QString html = d.Rapport();
    EXPECT_TRUE(html.contains(u("Kari Lien")));
    // The birth date is worked out from the birth number, including the century for the two-digit
    // year 54.
    EXPECT_TRUE(html.contains(u("12.03.1954")));
    // A remaining "<#" would be a placeholder of the template that was not filled in.
    EXPECT_FALSE(html.contains(u("<#")));
    const QString pdf = tmp.filePath(u("kaar.pdf"));
    EXPECT_TRUE(d.SkrivUt(pdf));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

// ---------------------------------------------------------------------------
// Latent tax and timber account

TEST_F(VerdiDialogTest, LatentTaxKeepsEntriesHoweverClosed)
{
    VerdierLatentSkatt v = VerdierLatentSkatt::standard();
    v.Verdi[7] = 1000000;
    v.SkattPst[7] = 220000;
    naarApen<LatentSkattDialog>([](auto *d) {
        EXPECT_EQ(d->edNaverdi[7]->I(), 190497);
        EXPECT_EQ(d->edSum->I(), -190497);
        d->edVerdi[0]->SetVerdi(500000);
        d->Beregn();
        test::grabToPng(d, u("DetaljerVerdiLatentSkatt"));
        // Closes without OK; the entries are still handed back and VisModal returns true.
        d->close();
    });
    ASSERT_TRUE(LatentSkattDialog::VisModal(sak, v));
    EXPECT_EQ(v.Verdi[0], 500000);
    EXPECT_EQ(v.SkattNominell[0], 192000);
    EXPECT_EQ(v.LatentSkattNV[7], 190497);
    EXPECT_EQ(v.SUM_LatentSkattNV, v.LatentSkattNV[0] - 190497);
}

TEST_F(VerdiDialogTest, TimberAccountDefaultsAndWritesItsKeys)
{
    naarApen<SkogkontoDialog>([](auto *d) {
        EXPECT_EQ(d->edTunbytteAar->I(), 2018);
        for (NumberEdit *e : d->edInntekt)
            e->SetVerdi(100000);
        d->Beregn();
        // The fourth row keeps 20 % of its 100000 untaxed; with 80000, 60000 and 40000 from the
        // others this makes the 200000 handed back.
        EXPECT_EQ(d->edUbeskattet[3]->I(), 20000);
        test::grabToPng(d, u("DetaljerVerdiLSSkog"));
        d->close();
    });
    std::int32_t verdi = 0;
    ASSERT_TRUE(SkogkontoDialog::VisModal(sak, verdi));
    EXPECT_EQ(verdi, 200000);
    SentralData s(sak);
    ASSERT_TRUE(s.load());
    // The year was not touched in the dialog, so the defaults are stored along with the entered
    // incomes.
    EXPECT_EQ(s.value(u("SI.VerdierLatentSkatt.Forste")), u("2000"));
    EXPECT_EQ(s.value(u("SI.VerdierLatentSkatt.FaktiskInntekt4")), u("100000"));
}

TEST_F(VerdiDialogTest, PropertyDialogValueFieldsOpenTheObjectInsteadOfTakingTyping)
{
    writeBytes(verdiFil(), "1;0;4a) Husdyrbygg (over 20 \xE5r);Fj\xF8s;0;0;;1978;;False;False;False;;0;0\r\n");
    QList<std::int32_t> apnet;
    // Notes which object was to be opened and sets its value, so the test needs no second dialog
    // and can see both that it was asked for and that the result came back.
    EiendomsverdierDialog::SettObjektdialog([&](Verdier2020 &v, QWidget *, bool) {
        apnet << v.ID;
        v.FULLVERDI = 350000;
    });
    EiendomsverdierDialog d(sak);
    d.ByggRutenett(true);
    d.show();
    // Offscreen there is no window manager to activate the window, and key presses and focus
    // depend on an active one.
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();

    // Fields are named by kind and object ID. They are looked up anew at each use, so no pointer
    // is kept across an edit that may rebuild the grid.
    auto felt = [&d](const char *navn) { return d.findChild<NumberEdit *>(u(navn)); };
    ASSERT_TRUE(felt("full_1"));
    EXPECT_TRUE(felt("full_1")->isReadOnly());

    // A double click on either value field.
    QTest::mouseDClick(felt("saldo_1"), Qt::LeftButton);
    QApplication::processEvents();
    // Exactly one entry: the double click must open the object once, not once for each press.
    EXPECT_EQ(apnet, QList<std::int32_t>({1}));
    EXPECT_EQ(felt("full_1")->I(), 350000);

    // Typing a figure or Return in a value field: the object's dialog, and the
    // property dialog stays open.
    for (int tast : {int(Qt::Key_5), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        apnet.clear();
        felt("full_1")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(felt("full_1"), Qt::Key(tast));
        QApplication::processEvents();
        EXPECT_EQ(apnet, QList<std::int32_t>({1})) << tast;
        // Return would normally press a dialog's default button; here it must stay with the field
        // and not close the property dialog.
        EXPECT_TRUE(d.isVisible()) << tast;
    }
    EiendomsverdierDialog::SettObjektdialog({});
    d.btnOK->click();
    ASSERT_EQ(VerdierEiendomFil(sak).load().size(), 1);
    // The value set through the object dialog is what OK writes, although the field itself cannot
    // be typed in.
    EXPECT_EQ(VerdierEiendomFil(sak).load().first().FULLVERDI, 350000);
}

// Supplies the program's main function; widgets need an application object before the first of
// them is made.
TB_GUI_TEST_MAIN()
