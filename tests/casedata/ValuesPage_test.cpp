// The values and settlement page and the transfer-cost dialog driven
// offscreen through the case window: what they load, show, calculate and
// save, cancelled dialogs, overflow, and the printed cost report.

#include "ValuesCase_fixture.h"

#include "NumberEdit.h"
#include "PageSetupStore.h"
#include "SentralData.h"
#include "TestSupport.h"
#include "ValueDialogs_fixture.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "KaarSelgerDialog.h"
#include "LatentSkattDialog.h"
#include "OmkostningerDialog.h"
#include "VerdierSide.h"
#include "TunbytteVindu.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <functional>

using tb::test::readBytes;
using tb::test::writeBytes;

namespace {

using valuetest::naarApen;
using valuetest::u;

// Types into a number field and leaves it for another.
void skriv(NumberEdit *e, const QString &tekst, QWidget *neste)
{
    // Focus has to move in this order because the page takes in a typed amount when the field
    // loses focus, and setText alone does not cause that. The first processEvents lets the field
    // finish gaining focus before its text is replaced. The second lets the reaction to leaving it
    // (reading, recalculating, a refusal message) run before the caller checks anything. The
    // window must be active for this, so a dialog that is not run modally has to be shown and
    // activated first.
    e->setFocus();
    QApplication::processEvents();
    e->setText(tekst);
    neste->setFocus();
    QApplication::processEvents();
}

// The field's text without padding ("2 200 000" with U+00A0 between thousands).
QString vist(const NumberEdit *e)
{
    // Works on a copy of the text, so the field is untouched. With the no-break spaces turned into
    // ordinary ones, the expected strings in the tests can be typed plainly.
    return e->text().trimmed().replace(QChar(0x00A0), u' ');
}

// Shared helpers for the page tests. The usual order is skrivSentral, openValues, edits through
// the widgets, leave, and then lesSentral. The case file must be written before the page opens,
// since the page loads its figures then, and changes on the page reach the file when it is left.
class ValuesPage : public ValuesCaseTest {
protected:
    tb::SentralData lesSentral() const
    {
        // A fresh object loads the case file from disk, so the tests compare what was really
        // stored and not what the page still holds in memory. Calling this before leave shows the
        // file as it was before the page saved.
        tb::SentralData si(caseDir());
        si.load();
        return si;
    }

    VerdierSide *openValues()
    {
        // The window must be open before the page can be shown through its menu item. Callers
        // check the pointer with ASSERT_TRUE before using it, so that a page that fails to appear
        // ends the test instead of crashing it.
        openWindow();
        return show<VerdierSide>("dxItmVerdierOppgjor");
    }
};

void klikk(QWidget *w)
{
    // Press and release are built by hand because the targets are number fields and labels, which
    // have no click() as buttons do. The release reports no buttons still held, as a real one
    // does. sendEvent delivers at once and does not take ownership, so the events can live on the
    // stack. If the click opens a modal dialog, naarApen must have been called beforehand.
    QMouseEvent trykk(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent slipp(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &trykk);
    QApplication::sendEvent(w, &slipp);
}

} // namespace

// Pins the full set of keys in the case file after an untouched visit. The expected list is the
// three seeded keys plus those the page adds, so a key that is added, dropped or renamed in the
// page must be changed here too.
TEST_F(ValuesPage, LeavingThePageSavesExactlyItsKeysSorted)
{
    // "101" and "300" are not the page's own keys. They are seeded to show that saving keeps
    // foreign lines, and "557" to show that the number of buyers is read into the radio buttons.
    skrivSentral({u("101=Nordmann"), u("557=2"), u("300=Kvernlo,12,3,,,,,,,,,,,,")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->rbKjopere2->isChecked());
    leave();

    QStringList forventet = {u("101"), u("557"), u("300")};
    for (const char *k : {"352",
                          "525",
                          "500",
                          "501",
                          "502",
                          "503",
                          "504",
                          "505",
                          "506",
                          "507",
                          "512",
                          "513",
                          "514",
                          "515",
                          "516",
                          "517",
                          "518",
                          "520",
                          "521",
                          "523",
                          "526",
                          "527",
                          "528",
                          "530",
                          "631",
                          "607",
                          "608",
                          "629",
                          "630",
                          "SI.SpesifikasjonFastEiendom.KapitalisertBorettSUM",
                          "SI.SpesifikasjonFastEiendom.KapitalisertAnnetKarSUM",
                          "SI.Kjoper.Arveberettiget",
                          "SI.Selger.EidI10Ar",
                          "SI.SaldoVerdi.FastEiendom",
                          "SI.SaldoVerdi.Maskiner",
                          "SI.SaldoVerdi.Buskap",
                          "SI.SaldoVerdi.Varelager",
                          "SI.SaldoVerdi.AndreVerdier",
                          "SI.VurderingArvGave.Arv",
                          "SI.VurderingArvGave.Gave",
                          "SI.VurderingArvGave.ArvCopy",
                          "SI.VurderingArvGave.GaveCopy",
                          "SI.NyVerdiregistrering",
                          "SI.VerdierLatentSkatt.SUM_LatentSkattNV"})
        forventet << u(k);
    // Eleven rows of six fields give 66 keys. The row number is padded to two digits, so the first
    // is SI.VerdierLatentSkatt.Verdi01 and the last SI.VerdierLatentSkatt.SkattPst11.
    for (int i = 1; i <= 11; ++i)
        for (const char *f : {"Verdi", "SkattNominell", "LatentSkattNV", "AntAar", "NeddiskontPst", "SkattPst"})
            forventet << QStringLiteral("SI.VerdierLatentSkatt.%1%2").arg(u(f)).arg(i, 2, 10, QLatin1Char('0'));
    // The old keys of the full values.
    for (const char *k : {"588",
                          "589",
                          "590",
                          "580",
                          "584",
                          "585",
                          "586",
                          "587",
                          "591",
                          "592",
                          "593",
                          "581",
                          "582",
                          "583",
                          "595",
                          "596",
                          "SI.SpesifikasjonFastEiendom.Melkekvote",
                          "SI.SpesifikasjonFastEiendom.KarBolig",
                          "SI.SpesifikasjonFastEiendom.FasteTeknInst",
                          "SI.SpesifikasjonFastEiendom.DriftsbygnSkog"})
        forventet << u(k);
    // Every slot under its stored name (pinned in the core table's own test).
    for (int s = 0; s < tb::VerdierFastEiendomOld::SlotCount; ++s) {
        // The names come from the core table, so a new slot is covered without editing this test.
        // A slot whose name starts with AnnenSkattepliktigEiend gives five keys (Verdi,
        // SaldoVerdi, IkkeAvskrivbar, IkkeNaring, IkkeAasete), and another slot gives four, with
        // Kjopsar in place of the last two.
        const QString n = tb::VerdierFastEiendomOld::navn(static_cast<tb::VerdierFastEiendomOld::Slot>(s));
        forventet << u("SI.Verdi.") + n << u("SI.SaldoVerdi.") + n << u("SI.IkkeAvskrivbar.") + n;
        if (n.startsWith(u("AnnenSkattepliktigEiend")))
            forventet << u("SI.IkkeNaring.") + n << u("SI.IkkeAasete.") + n;
        else
            forventet << u("SI.Kjopsar.") + n;
    }

    const tb::SentralData si = lesSentral();
    QStringList noekler;
    for (const QString &l : si.lines())
        noekler << l.section(u'=', 0, 0);
    // Comparing sets ignores order and names the keys that differ. A set swallows duplicates,
    // though, so the size check on the next line is needed to catch a key written twice.
    EXPECT_EQ(QSet<QString>(noekler.begin(), noekler.end()), QSet<QString>(forventet.begin(), forventet.end()));
    EXPECT_EQ(noekler.size(), forventet.size());
    QStringList sortert = si.lines();
    // The file counts as sorted if sorting a copy changes nothing. Whole lines are compared
    // without regard to case, and the stable sort keeps lines that compare equal in their present
    // order, so such a pair cannot fail the test by being swapped.
    std::stable_sort(sortert.begin(), sortert.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(si.lines(), sortert);
    EXPECT_EQ(si.value(u("557")), u("2")); // read, never written by the page
    EXPECT_EQ(si.value(u("352")), u("True"));
    // No tax rate was seeded, so this value is a default that the page wrote out by itself.
    EXPECT_EQ(si.value(u("SI.VerdierLatentSkatt.SkattPst08")), u("22"));
}

// Follows one case from typed figures through the cost dialog to the stored keys. The amounts are
// chosen so that each total can be checked by hand, and later expectations build on earlier
// entries, so changing one input shifts several results.
TEST_F(ValuesPage, NewUserCaseWithTwoProperties)
{
    // A farm and a cabin property in the property list; their values go into
    // the slots through the hidden view, the other values on the page.
    skrivSentral({u("101=Nordmann"), u("102=Ola"), u("300=Kvernlo,12,3,,,,,,,,,,,,"), u("301=Hytta,12,9,,,,,,,,,,,,")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->gbBereging->isVisible());
    // The slot fields are hidden until the property label is double-clicked. The same event object
    // is sent again further down to hide them, which shows that the double click toggles the view.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), p->lbFastEiendom->mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p->lbFastEiendom, &dbl);
    EXPECT_TRUE(p->gbBereging->isVisible());
    EXPECT_TRUE(p->gbKaarbolig->isVisible());
    using S = tb::VerdierFastEiendomOld;
    auto &jord = p->plassFelt[S::Jord1];
    auto &drift = p->plassFelt[S::Driftsbygninger];
    auto &hytte = p->plassFelt[S::AnnenSkattepliktigEiend1];
    skriv(jord.verdi, u("1200000"), drift.verdi);
    skriv(drift.verdi, u("600000"), hytte.verdi);
    skriv(hytte.verdi, u("400000"), p->SI504);
    // Clicked after the cabin's value is in place, this takes its 400 000 out of the basis for the
    // åsete deduction while leaving it in the property total.
    hytte.ikkeAasete->click();
    skriv(p->SI504, u("350000"), p->SI503);
    skriv(p->SI503, u("220000"), p->SI512);
    skriv(p->SI512, u("600000"), p->SI513);
    skriv(p->SI513, u("900000"), p->edtDiffArv);
    skriv(p->edtDiffArv, u("500000"), p->edtDiffGave);
    // The last amount also needs a field to move on to, otherwise it would not be taken in before
    // the checks below.
    skriv(p->edtDiffGave, u("320000"), p->SI504);

    // The property total is 1 200 000 + 600 000 + 400 000.
    EXPECT_EQ(vist(p->SI501), u("2 200 000"));
    EXPECT_EQ(vist(p->SI502), u("450 000")); // 25 % of 1 800 000: the cabin is "Ikke åsete"
    // 2 200 000 + 350 000 + 220 000, the property total plus the two other values typed on the
    // page.
    EXPECT_EQ(vist(p->SI507), u("2 770 000"));
    // The åsete deduction counts on this side too: 450 000 + 600 000 + 900 000.
    EXPECT_EQ(vist(p->SI530), u("1 950 000"));
    // 2 770 000 − 1 950 000. The user has split this difference into 500 000 and 320 000, which
    // add up to it exactly, so the control sum below is 0.
    EXPECT_EQ(vist(p->SI516), u("820 000"));
    EXPECT_EQ(vist(p->edtDiffKontrollsum), u("0"));
    EXPECT_TRUE(p->cb75pst->isChecked());
    EXPECT_EQ(p->cb75pst->text(), u("Vederlaget er under 75%"));
    EXPECT_EQ(p->lbInfoVederlag3->text(), u("54,15")); // (1 950 000 − 450 000) / 2 770 000
    EXPECT_TRUE(p->lbArvEllerGave->isVisible());
    EXPECT_FALSE(p->SI526->isVisible()); // standard åsete: no contract column

    // The costs: one mortgage deed and the adviser.
    naarApen<OmkostningerDialog>([](OmkostningerDialog *d) {
        // The dialog takes its value from the page's current total, although nothing has been
        // saved yet at this point.
        EXPECT_EQ(vist(d->edtFullVerdiEiendom), u("2 200 000"));
        skriv(d->edtAntPant, u("1"), d->edtKostnaderRadgiver);
        skriv(d->edtKostnaderRadgiver, u("15000"), d->edtKostnaderAdvokat);
        // Not an estate: the basis is the full value.
        EXPECT_EQ(d->lbAvg->text().replace(QChar(0x00A0), u' '), u("2 200 000"));
        // The duty is 2,5 % of 2 200 000. The sum below adds 585 for the deed, 585 for the one
        // mortgage and 15 000 for the adviser: 55 000 + 585 + 585 + 15 000 = 71 170.
        EXPECT_EQ(vist(d->lbDokumentavgift), u("55 000"));
        EXPECT_EQ(vist(d->Sum), u("71 170"));
        tb::test::grabToPng(d, u("TDetaljerVerdiOmkostninger"));
        d->btnOK->click();
    });
    // The click returns when the dialog has closed, so the callback had to be registered first,
    // and the cost field can be checked right after.
    p->btnOmkostninger->click();
    EXPECT_EQ(vist(p->SI521), u("71 170"));
    QApplication::sendEvent(p->lbFastEiendom, &dbl);
    EXPECT_FALSE(p->gbBereging->isVisible());
    EXPECT_FALSE(p->gbKaarbolig->isVisible());
    screenshot(p, "TTUN_frmSentralVerdier");
    if (auto *sa = p->findChild<QScrollArea *>())
        tb::test::grabToPng(sa->widget(), u("TTUN_frmSentralVerdier_hele"));
    leave();

    const tb::SentralData si = lesSentral();
    EXPECT_EQ(si.value(u("501")), u("2200000"));
    // Two stored figures are derived: "500" is the property total less the deduction, 2 200 000 −
    // 450 000, and "520" is the two other values together, 350 000 + 220 000.
    EXPECT_EQ(si.value(u("500")), u("1750000"));
    EXPECT_EQ(si.value(u("520")), u("570000"));
    EXPECT_EQ(si.value(u("516")), u("820000"));
    EXPECT_EQ(si.value(u("521")), u("71170"));
    EXPECT_EQ(si.value(u("SI.Verdi.Jord1")), u("1200000"));
    // The amount typed for Jord1 is stored twice, under its slot name and under the old key "588".
    // Other tests seed "588" alone to give the page a property value.
    EXPECT_EQ(si.value(u("588")), u("1200000"));
    EXPECT_EQ(si.value(u("SI.IkkeAasete.AnnenSkattepliktigEiend1")), u("True"));
    EXPECT_EQ(si.value(u("563")), u("55000"));
    // The page works with the property's value but must leave its line in the property list
    // exactly as it was.
    EXPECT_EQ(si.value(u("301")), u("Hytta,12,9,,,,,,,,,,,,"));
}

TEST_F(ValuesPage, CancelledAnnuityDialogHandsBackNothing)
{
    skrivSentral({u("515=100000"), u("607=60000"), u("358=05.januar 2024"), u("103=12035412345"), u("104=Ugift"),
                  u("602=1000")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    naarApen<KaarSelgerDialog>([](KaarSelgerDialog *d) {
        // The figure is changed before cancelling, since a dialog closed untouched could not show
        // whether anything leaks back.
        d->edEndeligBo->SetVerdi(777);
        d->btnAvbryt->click();
    });
    klikk(p->SI515);
    // Model and field are checked before leaving the page, and the file after, so a value handed
    // back by mistake would be caught whether or not it was shown.
    EXPECT_EQ(p->Modell().kaar1, 100'000);
    EXPECT_EQ(vist(p->SI515), u("100 000"));
    EXPECT_EQ(p->Modell().kapBo1, 60'000);
    leave();
    EXPECT_EQ(lesSentral().value(u("515")), u("100000"));
}

TEST_F(ValuesPage, ContractColumnAndPercentageBox)
{
    // "352" True with "525" False is the combination that brings up the contract column. The
    // stored deduction is 300 000 of 2 000 000, hence the 15,0 % shown.
    skrivSentral({u("352=True"), u("525=False"), u("588=2000000"), u("526=300000")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->SI526->isVisible());
    EXPECT_TRUE(p->panStandardAasete->isVisible());
    EXPECT_EQ(p->lbAasetePst->text(), u("15,0"));
    screenshot(p, "TTUN_frmSentralVerdier_kontrakt");
    // Cancelled: the contract's deduction stays.
    messages.inputs.push_back(QString());
    klikk(p->lbAasetePst);
    EXPECT_EQ(p->Modell().aaseteKontrakt, 300'000);
    messages.inputs.push_back(u("12,5"));
    p->lbAasetePstClick();
    // 12,5 % of 2 000 000.
    EXPECT_EQ(vist(p->SI526), u("250 000"));
    messages.inputs.push_back(u("tolv"));
    p->lbAasetePstClick();
    // "tolv" is not a number, and the box then falls back on the fixture's rate of 25 %, giving
    // 500 000. A number outside the range is handled differently, see the test of the percentage
    // box further down.
    EXPECT_EQ(vist(p->SI526), u("500 000")); // the åsete rate
    // Cash typed in the contract column reaches the main column.
    skriv(p->SI512copy, u("100000"), p->SI513);
    EXPECT_EQ(vist(p->SI512), u("100 000"));
    // The contract deduction of 500 000 plus the 100 000 in cash. The main total must agree with
    // the contract column, as both describe the same settlement.
    EXPECT_EQ(vist(p->SI527), u("600 000"));
    EXPECT_EQ(vist(p->SI530), u("600 000"));
    // The stored status boxes toggle and take their captions; the 75 % box
    // is the calculation's.
    EXPECT_FALSE(p->cbSelgerEidI10Ar->isChecked());
    p->cbSelgerEidI10Ar->click();
    EXPECT_EQ(p->cbSelgerEidI10Ar->text(), u("Har eid eiendommen i minst 10 år"));
    // The state is read first because the point is that a click leaves it as it was, whichever way
    // the calculation had set it.
    const bool under = p->cb75pst->isChecked();
    p->cb75pst->click();
    EXPECT_EQ(p->cb75pst->isChecked(), under);
    // No åsete right: the standard deduction, the column hides.
    p->SI352_Nei->click();
    EXPECT_TRUE(p->SI525_Ja->isChecked());
    EXPECT_FALSE(p->SI526->isVisible());
    EXPECT_EQ(vist(p->SI502), u("0"));
    leave();
    EXPECT_EQ(lesSentral().value(u("SI.Selger.EidI10Ar")), u("True"));
    EXPECT_EQ(lesSentral().value(u("352")), u("False"));
    EXPECT_EQ(lesSentral().value(u("525")), u("True"));
}

TEST_F(ValuesPage, OverflowIsRefusedWithAMessageAndNothingHalfSaved)
{
    skrivSentral({u("588=1000000"), u("512=500000")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    // 1 000 000 + 2 000 000 000 still fits in a signed 32-bit number, whose limit is 2 147 483
    // 647. The next entry would bring the total to 4 001 000 000, which does not.
    skriv(p->SI503, u("2000000000"), p->SI504);
    EXPECT_EQ(vist(p->SI507), u("2 001 000 000"));
    messages.clear();
    skriv(p->SI504, u("2000000000"), p->SI505);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(u("Beløpet er for stort"))) << messages.texts()[0].toStdString();
    // The refused amount is set to 0 and the total goes back to its last valid figure, so field
    // and total still agree when the page is saved.
    EXPECT_EQ(p->SI504->Verdi(), 0);
    EXPECT_EQ(vist(p->SI504), QString()); // a typed field shows 0 as empty
    EXPECT_EQ(vist(p->SI507), u("2 001 000 000"));
    leave();
    const tb::SentralData si = lesSentral();
    EXPECT_EQ(si.value(u("504")), u("0"));
    EXPECT_EQ(si.value(u("503")), u("2000000000"));
    EXPECT_EQ(si.value(u("507")), u("2001000000"));
}

TEST_F(ValuesPage, CancelledCostDialogLeavesCostsAndBuyers)
{
    skrivSentral({u("521=5000"), u("557=1"), u("588=1000000")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    // Read after the page has opened and compared before it is left, because leaving makes the
    // page save and would change the file for reasons that have nothing to do with the dialog.
    const QByteArray foer = sentralBytes();
    naarApen<OmkostningerDialog>([](OmkostningerDialog *d) {
        d->rbKjopere2->click();
        // isHidden looks at the widget's own flag, so it does not depend on whether the parents
        // are on screen. The button needs both two buyers and a transfer type other than "Annet".
        EXPECT_TRUE(d->btnAntallKjopere->isHidden()); // "Annet"
        d->rbType[0]->click();
        EXPECT_FALSE(d->btnAntallKjopere->isHidden());
        d->btnAvbryt->click();
    });
    p->btnOmkostninger->click();
    EXPECT_EQ(sentralBytes(), foer);
    EXPECT_EQ(vist(p->SI521), u("5 000"));
    EXPECT_TRUE(p->rbKjopere1->isChecked());
}

// ---------------------------------------------------------------------------
// The dialog on its own

TEST_F(ValuesPage, DialogOkWritesItsKeysAndReturnsTheSum)
{
    openCase();
    // "556" is seeded with an amount that differs from the one passed to the dialog, so the check
    // below can tell which of them is used. "561" must be set beforehand for its box to be shown.
    skrivSentral({u("101=Nordmann"), u("556=800000"), u("561=True"), u("564=0")});
    naarApen<OmkostningerDialog>([](OmkostningerDialog *d) {
        EXPECT_FALSE(d->SI561->isHidden());
        EXPECT_FALSE(d->lbOmkUtenDokavg->isHidden());
        EXPECT_EQ(vist(d->edtFullVerdiEiendom), u("2 000 000")); // the page's value, not "556"
        d->rbFullverdiAnnen->click();
        EXPECT_EQ(vist(d->edtFullVerdiEiendom), u("2 000 000"));
        EXPECT_FALSE(d->edtFullVerdiEiendom->isReadOnly());
        d->rbKjopere2->click();
        skriv(d->edtAntPant, u("3"), d->edtAntKjop);
        skriv(d->edtAntKjop, u("1"), d->edtKostnaderAdvokat);
        skriv(d->edtKostnaderAdvokat, u("10000"), d->edtKostnaderRadgiver);
        EXPECT_EQ(vist(d->lbPant), u("1 755"));
        EXPECT_EQ(d->lbAntPant->text(), u("3"));
        d->btnOK->click();
    });
    int indeks = 0;
    // indeks is passed by reference and counts from 0: choosing two buyers gives 1 here, while
    // "557" stores the number of buyers itself, "2".
    const int sum = OmkostningerDialog::VisModalTun(caseDir(), false, indeks, 2'000'000);
    // Duty 50 000, deed 585, mortgages 3 × 585, one contract 585, lawyer 10 000.
    EXPECT_EQ(sum, 50'000 + 585 + 1'755 + 585 + 10'000);
    EXPECT_EQ(indeks, 1);
    const tb::SentralData si = lesSentral();
    EXPECT_EQ(si.value(u("SI.VerdierOmkostninger.GrunnlagFullverdi")), u("Annen, spesifisert verdi"));
    EXPECT_EQ(si.value(u("553")), u("Annet"));
    EXPECT_EQ(si.value(u("556")), u("2000000"));
    EXPECT_EQ(si.value(u("557")), u("2"));
    EXPECT_EQ(si.value(u("562")), u("2000000"));
    EXPECT_EQ(si.value(u("563")), u("50000"));
    EXPECT_EQ(si.value(u("565")), u("1755"));
    // The duty and the fees without the lawyer: 50 000 + 585 + 1 755 + 585. "570" is the opposite
    // cut, everything except the duty, which is 12 925 here.
    EXPECT_EQ(si.value(u("567")), u("52925"));
    EXPECT_EQ(si.value(u("570")), QString::number(sum - 50'000));
}

TEST_F(ValuesPage, DialogAvbrytWritesNothing)
{
    openCase();
    skrivSentral({u("556=800000"), u("568=1000")});
    const QByteArray foer = sentralBytes();
    // The page setup header is blanked while the dialog is open and put back when it closes. The
    // text set here must therefore return unchanged after a cancel, and the count of active
    // blankers must be back at 0, or later prints would lose their header.
    tb::PageSetupStore::setValue(tb::PageSetupStore::Header, u("&w&bSide &p"));
    naarApen<OmkostningerDialog>([](OmkostningerDialog *d) {
        EXPECT_EQ(tb::PageSetupStore::value(tb::PageSetupStore::Header), QString());
        skriv(d->edtKostnaderRadgiver, u("99000"), d->edtKostnaderAdvokat);
        d->rbKjopere2->click();
        d->btnAvbryt->click();
    });
    int indeks = 0;
    // Cancel is reported as -1, which cannot be confused with a sum of 0. indeks must keep its old
    // value even though two buyers were chosen in the dialog.
    EXPECT_EQ(OmkostningerDialog::VisModalTun(caseDir(), false, indeks, 1'000'000), -1);
    EXPECT_EQ(indeks, 0);
    EXPECT_EQ(sentralBytes(), foer);
    EXPECT_EQ(tb::PageSetupStore::value(tb::PageSetupStore::Header), u("&w&bSide &p"));
    EXPECT_EQ(tb::PageSetupStore::blankers(), 0);
}

TEST_F(ValuesPage, EstateWithoutHeirsShowsTheError)
{
    openCase();
    skrivSentral({u("553=Skifte (dødsbo)")});
    // Built directly and never run modally, so the dialog's fields can be read as they stand after
    // loading. Without heirs no basis can be worked out: the label says so, the duty is 0, and the
    // sum is the 585 for the deed alone.
    OmkostningerDialog d(caseDir(), true, 0, 1'000'000);
    EXPECT_EQ(d.lbAvg->text(), u("Feil"));
    EXPECT_EQ(vist(d.lbDokumentavgift), u("0"));
    EXPECT_FALSE(d.btnFeilVedDokumentavgift->isHidden());
    EXPECT_EQ(vist(d.Sum), u("585"));
    messages.clear();
    d.btnFeilVedDokumentavgift->click();
    EXPECT_EQ(messages.lastText(), u("FEIL:\nDu har huket av for \"Utdeling av uskiftebo\" eller \"Skifte\", men ingen "
                                     "arvinger er registrert!"));
}

TEST_F(ValuesPage, ReportPrintsNamesAsTypedAndOnlyTheSectionsThatApply)
{
    // The name holds characters that mean something in HTML, and the report is made from an HTML
    // template. They must come out in print as typed and not be taken for markup. The register is
    // written before the case is opened.
    writeCase(1, u("Per Hansen & <Sønn>")); // the register's seller name
    openCase();
    skrivSentral({u("553=Utdeling fra uskiftebo"), u("554=True"), u("558=2"), u("561=True"), u("568=15000")});
    OmkostningerDialog d(caseDir(), true, 0, 1'000'000);
    const QString pdf = tmp.path() + u("/Omkostninger.pdf");
    ASSERT_TRUE(d.SkrivUt(pdf));
    // Checks the text of the finished PDF and needs the pdftotext program. With -layout the
    // columns keep their spacing, which the check of the sum line below relies on.
    const QString tekst = tb::test::runProgram(u("pdftotext"), {u("-layout"), pdf, u("-")});
    EXPECT_TRUE(tekst.contains(u("Selger: Per Hansen & <Sønn>"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u("Utdeling fra uskiftebo")));
    EXPECT_TRUE(tekst.contains(u("Er det en utarving (ikke livsarving) som er kjøper?")));
    EXPECT_TRUE(tekst.contains(u("Er det livsarvinger i uskifteboet?")));
    EXPECT_TRUE(tekst.contains(u("Omkostninger uten dokumentavgift")));
    // 1 000 000, an heir who is not a descendant, two heirs: basis 875 000
    // (no åsete reduction), duty 21 875 cut to 21 870.
    EXPECT_TRUE(tekst.contains(u("Dokumentavgift (avgiftsgrunnlag kr 875 000)"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u("21 870")));
    // 21 870 for the duty, 585 for the deed and 15 000 for the adviser.
    EXPECT_TRUE(tekst.contains(u("Sum omkostninger                                37 455")));
    // Copied now because the next print writes to the same path.
    writeBytes(QDir::tempPath() + u("/tunbytte-screenshots/Omkostninger.pdf"), readBytes(pdf));

    // "Annet": neither heirs' line is printed, nor the line without duty.
    d.rbType[2]->click();
    d.SI561->click();
    ASSERT_TRUE(d.SkrivUt(pdf));
    const QString annet = tb::test::runProgram(u("pdftotext"), {u("-layout"), pdf, u("-")});
    EXPECT_FALSE(annet.contains(u("utarving")));
    EXPECT_FALSE(annet.contains(u("livsarvinger")));
    EXPECT_FALSE(annet.contains(u("Omkostninger uten dokumentavgift")));
    EXPECT_TRUE(annet.contains(u("Sum omkostninger")));

    // Removes the copy the fixture placed in the program folder. The dialog stays open, so this
    // also shows that the template is looked up at each print.
    QFile::remove(prog + u("/RAPPORTER/Omkostninger.html"));
    messages.clear();
    EXPECT_FALSE(d.SkrivUt(pdf));
    EXPECT_TRUE(messages.lastText().startsWith(u("Finner ikke utskriftsmal:\n")));
    EXPECT_TRUE(messages.lastText().endsWith(u("Omkostninger.html")));
}

TEST_F(ValuesPage, EveryGuideLinkOpensItsShippedGuideAndAMissingOneIsTold)
{
    const QString info = valuetest::kopierVeiledere(prog);
    ASSERT_FALSE(info.isEmpty()) << "build the target programdir";
    skrivSentral({u("101=Nordmann")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    // The labels are collected from the box itself, so a new link there is included, but the count
    // below must then be raised. Five come from the box and the sixth is added by hand.
    QList<QLabel *> lenker = p->gbArveavgiftsreform->findChildren<QLabel *>();
    lenker << p->lbArvEllerGave;
    ASSERT_EQ(lenker.size(), 6);
    for (QLabel *l : lenker) {
        shell.opened.clear();
        // The signal is emitted directly, which works even for a label that is hidden. "#" names
        // no document, so the guide has to follow from which label sent it.
        emit l->linkActivated(u("#"));
        // Checked with ASSERT because the next line reads the first entry.
        ASSERT_EQ(shell.opened.size(), 1u) << l->text().toStdString();
        EXPECT_TRUE(readBytes(shell.opened[0].toLocalFile()).startsWith("%PDF-")) << l->text().toStdString();
    }
    EXPECT_TRUE(messages.entries.empty());

    QFile::remove(info + u("/2022-04-ArvOgGaver.pdf"));
    shell.opened.clear();
    emit p->lbArvEllerGave->linkActivated(u("#"));
    EXPECT_TRUE(shell.opened.empty());
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(u("Finner ikke veiledningen \u00ab2022-04-ArvOgGaver.pdf\u00bb")));
    EXPECT_TRUE(messages.lastText().contains(info + u("/2022-04-ArvOgGaver.pdf")));
}

TEST_F(ValuesPage, GuidesImportHintAndTaxationMessage)
{
    skrivSentral({u("101=Nordmann")});
    // The import file must be there before the page opens, since the hint is checked straight
    // after opening.
    writeBytes(caseDir() + u("/Import/Import.csv"), "1;100000\r\n");
    writeBytes(prog + u("/HJELP/pdf/Info/2022-04-ArvOgGaver.pdf"), "%PDF-1.4\n");
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->lbImport->isHidden()); // no balance value yet, accounts ready
    EXPECT_TRUE(p->lbArvEllerGave->isHidden());
    // With a value and nothing in the settlement there is a difference to explain, and the link
    // about inheritance or gift appears.
    skriv(p->SI504, u("100000"), p->SI503);
    EXPECT_FALSE(p->lbArvEllerGave->isHidden());
    shell.opened.clear();
    emit p->lbArvEllerGave->linkActivated(u("#"));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(shell.opened[0].toLocalFile().endsWith(u("/HJELP/pdf/Info/2022-04-ArvOgGaver.pdf")));
    messages.clear();
    p->btnIkkeHaGevinst->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(u("latente skatteansvar.  Denne skatten")));
}

TEST_F(ValuesPage, DialogOverflowIsRefusedAndOkWaitsForGoodFigures)
{
    openCase();
    skrivSentral({u("556=800000")});
    OmkostningerDialog d(caseDir(), false, 0, 1'000'000);
    d.show();
    // This dialog is not run modally, so it must be made the active window by hand for the focus
    // changes in skriv to take effect.
    QApplication::setActiveWindow(&d);
    skriv(d.edtKostnaderRadgiver, u("2147400000"), d.edtKostnaderAdvokat);
    // 2 147 400 000 + 25 000 in duty + 585 for the deed. That leaves 58 062 up to the 32-bit
    // limit, so the 100 000 typed next is too much although it is a small amount in itself.
    EXPECT_EQ(vist(d.Sum), u("2 147 425 585"));
    const QString sum = vist(d.Sum);
    messages.clear();
    skriv(d.edtKostnaderAdvokat, u("100000"), d.edtKostnaderRadgiver);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(u("Beløpet er for stort")));
    EXPECT_EQ(d.edtKostnaderAdvokat->Verdi(), 0);
    EXPECT_EQ(vist(d.Sum), sum);
    // OK stores the accepted amount and a 0 for the refused one. The dialog object outlives its
    // closing here, so its buttons can still be used below.
    d.btnOK->click();
    EXPECT_EQ(lesSentral().value(u("568")), u("2147400000"));
    EXPECT_EQ(lesSentral().value(u("569")), u("0"));

    // The warnings of two buyers and of the inheritance-tax deduction.
    messages.clear();
    d.rbType[1]->click();
    d.rbKjopere2->click();
    ASSERT_FALSE(d.btnAntallKjopere->isHidden());
    d.btnAntallKjopere->click();
    EXPECT_EQ(messages.lastText(), u("OBS!\nTo kjøpere kan medføre større avgiftsgrunnlag enn en kjøper alene.\n"
                                     "To kjøpere kan også ha odelsrettslige negative virkninger."));
    EXPECT_TRUE(d.SI561->isHidden()); // "561" was not set when the dialog opened
}

TEST_F(ValuesPage, LatentTaxComesBackIntoTheSettlementAndIsStoredByThePage)
{
    skrivSentral({u("588=1000000")});
    VerdierSide *p = openValues();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Modell().latent.AntAar[0], 5); // the record's defaults
    naarApen<LatentSkattDialog>([](LatentSkattDialog *d) {
        // SetVerdi puts the number in without typing, so the calculation is called by hand before
        // OK.
        d->edVerdi[0]->SetVerdi(100'000);
        d->Beregn();
        d->btnOK->click();
    });
    klikk(p->SI631);
    const std::int32_t sum = p->Modell().latent.SUM_LatentSkattNV;
    // The exact tax is not pinned here. The test asks that it is not 0, as the comparisons below
    // would otherwise pass even if nothing had been carried over.
    EXPECT_NE(sum, 0);
    EXPECT_EQ(p->Modell().latentSkatt, sum);
    EXPECT_EQ(p->SI631->I(), sum);
    // The åsete deduction, 25 % of 1 000 000, is the one other amount in the settlement.
    EXPECT_EQ(p->SI530->I(), 250'000 + sum);
    leave();
    const tb::SentralData si = lesSentral();
    EXPECT_EQ(si.value(u("631")), QString::number(sum));
    EXPECT_EQ(si.value(u("SI.VerdierLatentSkatt.Verdi01")), u("100000"));
    EXPECT_EQ(si.value(u("SI.VerdierLatentSkatt.SUM_LatentSkattNV")), QString::number(sum));
}

TEST_F(ValuesPage, TypedAmountsAreReadAsMeantOrRefusedKeepingTheLastGoodValue)
{
    const struct {
        const char *skrevet; // "_" is a no-break space
        const char *lagret;  // "504" after leaving the page
        bool avvist;
    } cases[] = {
        {"350 000", "350000", false},    {"350_000", "350000", false},    {"350.000", "350000", false},
        {"350000,-", "350000", false},   {"kr 350 000", "350000", false}, {"kr 350000", "350000", false},
        {"tre hundre", "120000", true},  {"35O000", "120000", true},      {"350,000,0", "120000", true},
        {"", "0", false}, // emptied on purpose
    };
    for (const auto &c : cases) {
        // The file is written anew for every case, so a refused entry is measured against 120000
        // and not against what the previous round stored.
        skrivSentral({u("504=120000")});
        messages.clear();
        auto *p = openValues();
        ASSERT_TRUE(p);
        const QString skrevet = u(c.skrevet).replace(u'_', QChar(0x00A0));
        skriv(p->SI504, skrevet, p->SI503);
        leave();
        const tb::SentralData si = lesSentral();
        EXPECT_EQ(si.value(u("504")).toStdString(), c.lagret) << c.skrevet;
        // This local list hides the helper function vist for the rest of the loop body.
        const QStringList vist = messages.texts();
        if (c.avvist) {
            ASSERT_EQ(vist.size(), 1) << c.skrevet;
            EXPECT_EQ(vist.first(), u("«") + skrevet + u("» kan ikke leses som et tall.\nSkriv tallet med sifre, "
                                                            "for eksempel 350 000, og bruk komma foran desimaler "
                                                            "(12,5).\nFeltet har fått tilbake verdien det hadde."));
        } else {
            EXPECT_TRUE(vist.isEmpty()) << c.skrevet << ": " << vist.join('|').toStdString();
        }
    }
}

TEST_F(ValuesPage, ThePercentageBoxRefusesWhatIsNoPercentage)
{
    // The first five answers are either outside 0 to 100 or not finite, and must leave the stored
    // 300 000 alone. "nan", "inf" and "1e30" are included because a number parser may accept them.
    // "tolv" differs from these: it gives the rate's 500 000 without a message.
    const struct {
        const char *svar;
        const char *lagret526;
        bool avvist;
    } cases[] = {
        {"-5", "300000", true},  {"nan", "300000", true}, {"inf", "300000", true},    {"1e30", "300000", true},
        {"100,5", "300000", true}, {"12,5", "250000", false}, {"12,5 %", "250000", false},
        {"tolv", "500000", false}, // no number: the åsete rate
    };
    for (const auto &c : cases) {
        skrivSentral({u("352=True"), u("525=False"), u("588=2000000"), u("526=300000")});
        messages.clear();
        auto *p = openValues();
        ASSERT_TRUE(p);
        messages.inputs.push_back(u(c.svar));
        klikk(p->lbAasetePst);
        leave();
        EXPECT_EQ(lesSentral().value(u("526")).toStdString(), c.lagret526) << c.svar;
        const QStringList vist = messages.texts(u("show"));
        if (c.avvist) {
            ASSERT_EQ(vist.size(), 1) << c.svar;
            EXPECT_EQ(vist.first(), u("«") + u(c.svar) + u("» er ikke en prosent. Skriv et tall fra 0 til 100, for "
                                                           "eksempel 12,5.\nÅseteavslaget i kjøpekontrakten er ikke "
                                                           "endret."));
        } else {
            EXPECT_TRUE(vist.isEmpty()) << c.svar << ": " << vist.join('|').toStdString();
        }
    }
}

TB_GUI_TEST_MAIN()
