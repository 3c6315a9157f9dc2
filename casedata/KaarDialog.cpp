/*
 * Calculates the capital value of life-annuity rights from yearly amounts, ages, sex and factor
 * tables, and lets the user settle the final values. A derived dialog calls Les, fills its own
 * fields and then calls Start. After that, edits go through Beregn or BeregnTotal into FModell,
 * and Beregn's results go on to the labels and total fields. The final values live apart from the
 * calculated ones, and BekreftEndelige compares them when the user presses OK. Kjor hands the
 * result to the caller only after a successful save.
 */
#include "KaarDialog.h"

#include "CheckedMath.h"
#include "Clock.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Modulus11.h"
#include "NumberEdit.h"
#include "PageSetupStore.h"
#include "Paths.h"
#include "TextFile.h"
#include "NettleserUtskrift.h"
#include "Konvertering.h"
#include "VerdiVeiledere.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared by Beregn and BeregnTotal, which both calculate on a copy of FModell and store it only
// when the sums fit.
const QString Overflyt = QStringLiteral("Bel\u00f8pene er for store til \u00e5 beregnes.\nK\u00e5rverdien er ikke "
                                        "endret.");

void rod(QLabel *l, bool on)
{
    l->setStyleSheet(on ? QStringLiteral("color: red;") : QString());
}

NumberEdit *belop(QWidget *parent, bool lesbar)
{
    auto *e = new NumberEdit(parent);
    e->SetMaxLength(11);
    e->SetVisNull(true);
    e->setMaximumWidth(120);
    e->setReadOnly(!lesbar);
    if (!lesbar)
        e->setFocusPolicy(Qt::NoFocus); // computed: Tab passes it
    // Only the lower limit is real, since HUGE_VALL is infinity. Sums too large for an integer
    // show up later as EIntOverflow.
    e->SetGrenser(0, HUGE_VALL);        // no right has a negative value
    return e;
}

} // namespace

KaarDialog::KaarDialog(const QString &caseFolder, bool datofelt, const QString &innehaverTittel,
                       const QString &ektefelleTittel, const Nokler &nokler, QWidget *parent)
    : QDialog(parent)
    , FNokler(nokler)
    , FSentral(caseFolder)
{
    setWindowTitle(QStringLiteral("Beregning av total verdi av k\u00e5rrettigheter"));
    // Paired with restore in the destructor, so the blank page setup lasts as long as the dialog
    // object, however it is closed.
    tb::PageSetupStore::blank();
    auto *hoved = new QHBoxLayout(this);

    pcInfo = new QTabWidget(this);
    wbOmKaar = new QTextBrowser(pcInfo);
    wbFaktorer = new QTextBrowser(pcInfo);
    for (QTextBrowser *b : {wbOmKaar, wbFaktorer}) {
        // A click on a link must not replace the help page, as the dialog has no button to go
        // back.
        b->setOpenLinks(false);
    }
    pcInfo->addTab(wbOmKaar, QStringLiteral("Om k\u00e5r (samt brutto k\u00e5r og netto k\u00e5r)"));
    pcInfo->addTab(wbFaktorer, QStringLiteral("Kapitaliseringsfaktorer"));
    // Both tab titles whole, side by side.
    pcInfo->tabBar()->setElideMode(Qt::ElideNone);
    // The tabs decide the width once they need more than 300: a bar asking for 420 gives a minimum
    // of 428.
    pcInfo->setMinimumWidth(std::max(300, pcInfo->tabBar()->sizeHint().width() + 8));
    const QString hjelp = tb::hjelpMappe();
    wbOmKaar->setSource(QUrl::fromLocalFile(
        tb::Paths::in(tb::fs::join(hjelp, tb::Paths::HelpPagesFolder), tb::Paths::LifeAnnuityHelpPage)));
    wbFaktorer->setSource(QUrl::fromLocalFile(
        tb::Paths::in(tb::fs::join(hjelp, tb::Paths::HelpOtherFolder), tb::Paths::CapitalisationHelpPage)));
    hoved->addWidget(pcInfo, 1);

    auto *hoyre = new QVBoxLayout;
    // Kept as a member so that a derived dialog can put its own groups into this column.
    FKolonne = hoyre;
    auto *personer = new QHBoxLayout;
    ByggPerson(innehaver, innehaverTittel, datofelt);
    ByggPerson(ektefelle, ektefelleTittel, datofelt);
    personer->addWidget(innehaver.gb);
    personer->addWidget(ektefelle.gb);
    hoyre->addLayout(personer);

    auto *gb = new QGroupBox(QStringLiteral("Beregning"), this);
    auto *g = new QGridLayout(gb);
    g->addWidget(new QLabel(QStringLiteral("\u00c5rlig verdi"), gb), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Faktor"), gb), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Total verdi"), gb), 0, 3);
    edAarligBo = belop(gb, true);
    edAarligAnnet = belop(gb, true);
    lbFaktorBo = new QLabel(gb);
    lbFaktorAnnet = new QLabel(gb);
    edTotalBo = belop(gb, false);
    edTotalAnnet = belop(gb, false);
    g->addWidget(new QLabel(QStringLiteral("K\u00e5rrettigheter boverdi"), gb), 1, 0);
    g->addWidget(edAarligBo, 1, 1);
    g->addWidget(lbFaktorBo, 1, 2);
    g->addWidget(edTotalBo, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("K\u00e5rrettigheter - annet"), gb), 2, 0);
    g->addWidget(edAarligAnnet, 2, 1);
    g->addWidget(lbFaktorAnnet, 2, 2);
    g->addWidget(edTotalAnnet, 2, 3);
    btnBruk = new QPushButton(QStringLiteral("Bruk de beregnede verdiene"), gb);
    g->addWidget(btnBruk, 3, 3);
    hoyre->addWidget(gb);

    auto *gbE = new QGroupBox(QStringLiteral("Endelige verdier"), this);
    auto *ge = new QGridLayout(gbE);
    edEndeligBo = belop(gbE, true);
    edEndeligAnnet = belop(gbE, true);
    edEndeligTotal = belop(gbE, false);
    ge->addWidget(new QLabel(QStringLiteral("K\u00e5rrettigheter boverdi"), gbE), 0, 0);
    ge->addWidget(edEndeligBo, 0, 1);
    ge->addWidget(new QLabel(QStringLiteral("K\u00e5rrettigheter - annet"), gbE), 1, 0);
    ge->addWidget(edEndeligAnnet, 1, 1);
    auto *lTot = new QLabel(QStringLiteral("Total verdi av k\u00e5rrettigheter"), gbE);
    QFont f = lTot->font();
    f.setBold(true);
    lTot->setFont(f);
    ge->addWidget(lTot, 2, 0);
    ge->addWidget(edEndeligTotal, 2, 1);
    hoyre->addWidget(gbE);

    auto *knapper = new QHBoxLayout;
    btnSkrivUt = new QPushButton(QStringLiteral("&Skriv ut"), this);
    btnAvbryt = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    knapper->addWidget(btnSkrivUt);
    knapper->addStretch();
    knapper->addWidget(btnOK);
    knapper->addWidget(btnAvbryt);
    hoyre->addLayout(knapper);
    hoyre->addStretch();
    hoved->addLayout(hoyre, 2);

    // Not part of any layout and never shown: SkrivUt uses it to hold the report while printing.
    wbUtskrift = new QTextBrowser(this);
    wbUtskrift->hide();

    connect(edAarligBo, &NumberEdit::exited, this, [this] { Beregn(); });
    connect(edAarligAnnet, &NumberEdit::exited, this, [this] { Beregn(); });
    // Leaving a final value updates the sum and then notes the calculated totals of that moment.
    // BekreftEndelige uses the note to see that the user chose the values with these totals in
    // view.
    for (NumberEdit *e : {edEndeligBo, edEndeligAnnet})
        connect(e, &NumberEdit::exited, this, [this] {
            BeregnTotal();
            EndeligeSatt();
        });
    // The clicked signal comes from the user alone. With toggled, VelgKjonn's setChecked would
    // start a calculation during filling, and each change would start two, one per button.
    for (PersonFelt *p : {&innehaver, &ektefelle})
        for (QRadioButton *r : {p->rbMann, p->rbKvinne})
            connect(r, &QRadioButton::clicked, this, [this] { Beregn(); });
    connect(btnBruk, &QPushButton::clicked, this, &KaarDialog::BrukBeregnede);
    connect(btnSkrivUt, &QPushButton::clicked, this, [this] { SkrivUt(); });
    connect(btnOK, &QPushButton::clicked, this, &KaarDialog::accept);
    connect(btnAvbryt, &QPushButton::clicked, this, &KaarDialog::reject);
}

KaarDialog::~KaarDialog()
{
    tb::PageSetupStore::restore();
}

// Builds one person's group row by row. Either the date edit or the date label is created, and
// Fodselsdato tests the edit's pointer to know which one to read. The holder and the spouse get
// the same rows, so the remaining code can treat them alike.
void KaarDialog::ByggPerson(PersonFelt &p, const QString &tittel, bool datofelt)
{
    p.gb = new QGroupBox(tittel, this);
    auto *g = new QGridLayout(p.gb);
    int rad = 0;
    // The long captions wrap where the two persons share a narrow screen.
    auto linje = [&](const QString &tekst, QWidget *w) {
        auto *l = new QLabel(tekst, p.gb);
        l->setWordWrap(true);
        g->addWidget(l, rad, 0);
        g->addWidget(w, rad, 1);
        ++rad;
    };
    p.lbOverdragelse = new QLabel(p.gb);
    linje(QStringLiteral("Overdragelsestidspunkt:"), p.lbOverdragelse);
    if (datofelt) {
        p.edFodselsdato = new QLineEdit(p.gb);
        p.edFodselsdato->setInputMask(QStringLiteral("99.99.9999"));
        linje(QStringLiteral("F\u00f8dselsdato:"), p.edFodselsdato);
    } else {
        p.lbFodselsdato = new QLabel(p.gb);
        linje(QStringLiteral("F\u00f8dselsdato:"), p.lbFodselsdato);
    }
    p.lbAlder = new QLabel(p.gb);
    linje(QStringLiteral("Alder:"), p.lbAlder);
    auto *kjonn = new QWidget(p.gb);
    auto *hk = new QVBoxLayout(kjonn); // one above the other: a narrow column
    hk->setContentsMargins(0, 0, 0, 0);
    p.rbMann = new QRadioButton(QStringLiteral("Mann"), kjonn);
    p.rbKvinne = new QRadioButton(QStringLiteral("Kvinne"), kjonn);
    hk->addWidget(p.rbMann);
    hk->addWidget(p.rbKvinne);
    linje(QStringLiteral("Kj\u00f8nn:"), kjonn);
    p.cbSaerlig = new QCheckBox(QStringLiteral("S\u00e6rlig grunn til kapitalisering fra en yngre alder?"), p.gb);
    // Hidden but still in use: Start ticks it, Beregn passes its state to the calculation and
    // Rapport prints it as Ja or Nei.
    p.cbSaerlig->hide();
    // Spans both columns, and the increment moves rad on so that the next linje starts on the row
    // below.
    g->addWidget(p.cbSaerlig, rad++, 0, 1, 2);
    // The numbers here and in the two fields below are only starting texts; VisPerson replaces
    // them after a successful calculation.
    p.lbBasisAlder = new QLabel(QStringLiteral("62"), p.gb);
    linje(QStringLiteral("Kapitalisering inntreffer i alder:"), p.lbBasisAlder);
    p.lbAarIgjen = new QLabel(QStringLiteral("20"), p.gb);
    linje(QStringLiteral("Forventede gjenlevende lever\u00e5r:"), p.lbAarIgjen);
    p.lbFaktor = new QLabel(QStringLiteral("10,70"), p.gb);
    linje(QStringLiteral("Faktor for kapitalverdi:"), p.lbFaktor);
}

bool KaarDialog::EktefelleVist() const
{
    // isHidden tells what VisEktefelle set. isVisible would be false until the dialog itself is on
    // screen, and the first calculation in Start would then leave out the spouse.
    return !ektefelle.gb->isHidden();
}

void KaarDialog::VisEktefelle(bool vis)
{
    ektefelle.gb->setHidden(!vis);
}

// The stored sex goes first, then the one read from the birth number, and last the given default.
// Start passes true for the holder and false for the spouse, so with nothing known they become
// Mann and Kvinne.
void KaarDialog::VelgKjonn(PersonFelt &p, const QString &lagret, const QString &fodselsnr, bool mannVedUkjent)
{
    if (lagret == p.rbMann->text())
        p.rbMann->setChecked(true);
    else if (lagret == p.rbKvinne->text())
        p.rbKvinne->setChecked(true);
    else
        (MannEtterPersNr(fodselsnr).value_or(mannVedUkjent) ? p.rbMann : p.rbKvinne)->setChecked(true);
}

// Returns the button's caption, which is also what is stored and what VelgKjonn compares with. A
// changed caption would no longer match the sex in existing cases.
QString KaarDialog::Kjonn(const PersonFelt &p)
{
    return p.rbKvinne->isChecked() ? p.rbKvinne->text() : p.rbMann->text();
}

QString KaarDialog::Fodselsdato(const PersonFelt &p)
{
    return p.edFodselsdato ? p.edFodselsdato->text() : p.lbFodselsdato->text();
}

// Must run before Start, which needs both the case values and the factor tables. A failed load is
// reported and the dialog still opens.
void KaarDialog::Les()
{
    try {
        FSentral.load();
    } catch (const tb::ESentralData &e) {
        tb::msg::error(QString::fromUtf8(e.what()), this);
    }
    FTabeller = tb::KaarTabeller::les(tb::tabellMappe());
    const QString dato = LangTilKortDato(FSentral.value(tb::SentralKey::Overdragelsestidspunkt));
    // Tells the user once, at opening, that today's date is used; Referansedato and OppdaterAlder
    // make the same fallback without a message.
    if (!SjekkDatoGyldighet(dato, 10))
        tb::msg::info(QStringLiteral("Overdragelsesdato er ikke angitt.\nDagens dato blir benyttet i beregningene."),
                      this);
}

// Has three outcomes: an empty string for a blank date, the date as dd.MM.yyyy when accepted, and
// nullopt with a text in melding when refused. The caller must tell the empty string from nullopt,
// since a blank date is allowed.
std::optional<QString> KaarDialog::LesFodselsdato(const QString &tekst, const QDate &referanse, QString *melding)
{
    melding->clear();
    if (ErTomDato(tekst))
        return QString();
    const QString t = tekst.trimmed();
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d|\\d\\d\\d\\d)$"));
    const QRegularExpressionMatch m = form.match(t);
    QDate dato;
    if (m.hasMatch()) {
        const int d = m.captured(1).toInt();
        const int mnd = m.captured(2).toInt();
        int aar = m.captured(3).toInt();
        // With a reference date in 2024 the century is 2000. The year 10 becomes 2010 and stays,
        // while 55 becomes 2055, lies after the reference and drops to 1955. Someone aged a
        // hundred or more therefore needs a four-digit year.
        if (m.captured(3).size() == 2) {
            // The century that puts the birth before the reference date.
            aar += referanse.year() / 100 * 100;
            if (!QDate(aar, mnd, d).isValid() || QDate(aar, mnd, d) > referanse)
                aar -= 100;
        }
        dato = QDate(aar, mnd, d);
    }
    if (!dato.isValid()) {
        *melding = DatoFeil(tekst.size() < 10 ? tekst.leftJustified(10) : tekst, 10);
        // DatoFeil may find nothing to say about a text that the pattern refused, and the user
        // must still learn why the old value returned.
        if (melding->isEmpty())
            *melding = QStringLiteral("\u00ab%1\u00bb er ikke en gyldig dato.\nFeltet har f\u00e5tt tilbake verdien "
                                      "det hadde.")
                           .arg(t);
        return std::nullopt;
    }
    // A birth on the reference date itself is accepted; only a later one is refused.
    if (dato > referanse) {
        *melding = QStringLiteral("F\u00f8dselsdatoen %1 ligger etter overdragelsestidspunktet %2.\nFeltet har "
                                  "f\u00e5tt tilbake verdien det hadde.")
                       .arg(dato.toString(QStringLiteral("dd.MM.yyyy")), referanse.toString(QStringLiteral("dd.MM.yyyy")));
        return std::nullopt;
    }
    // Written out in full, so a two-digit year is shown with the century that was chosen for it.
    return dato.toString(QStringLiteral("dd.MM.yyyy"));
}

// Uses the same date and the same fallback as OppdaterAlder, so a birth date accepted against it
// cannot lie after the day the ages are counted to.
QDate KaarDialog::Referansedato() const
{
    const QString dato = LangTilKortDato(FSentral.value(tb::SentralKey::Overdragelsestidspunkt));
    if (SjekkDatoGyldighet(dato, 10))
        return QDate::fromString(dato, QStringLiteral("dd.MM.yyyy"));
    return tb::today();
}

// Writes the ages straight into FModell, so it has to run before Beregn takes its copy.
void KaarDialog::OppdaterAlder()
{
    // Without a real transfer date the ages are counted to today, as the
    // opening message says; the date then shows in red.
    FOverdragelse = LangTilKortDato(FSentral.value(tb::SentralKey::Overdragelsestidspunkt));
    const bool rodt = !SjekkDatoGyldighet(FOverdragelse, 10);
    if (rodt)
        FOverdragelse = tb::today().toString(QStringLiteral("dd.MM.yyyy"));
    for (PersonFelt *p : {&innehaver, &ektefelle}) {
        p->lbOverdragelse->setText(FOverdragelse);
        rod(p->lbOverdragelse, rodt);
    }
    // An unreadable or blank birth date clears the label and gives no age at all, which the
    // calculation can tell from an age of 0.
    auto alder = [this](const QString &fodt, QLabel *vis) -> std::optional<int> {
        if (!SjekkDatoGyldighet(fodt, 10)) {
            vis->clear();
            return std::nullopt;
        }
        const int a = BerAlder(FOverdragelse, fodt);
        vis->setText(QString::number(a));
        return a;
    };
    FModell.innehaver.alder = alder(Fodselsdato(innehaver), innehaver.lbAlder);
    // A hidden spouse keeps the age last counted; Beregn tells the calculation through
    // medEktefelle whether the spouse takes part.
    if (EktefelleVist())
        FModell.ektefelle.alder = alder(Fodselsdato(ektefelle), ektefelle.lbAlder);
}

// Called by the derived constructor after its fields are filled, not by the base constructor:
// Beregn calls the virtual FoerBeregning, and during base construction that call would not reach
// the derived class.
void KaarDialog::Start()
{
    VelgKjonn(innehaver, FSentral.value(FNokler.kjonnInnehaver), Fodselsnr(false), true);
    VelgKjonn(ektefelle, FSentral.value(FNokler.kjonnEktefelle), Fodselsnr(true), false);
    // A missing or unreadable amount starts as 0.
    edAarligBo->SetVerdi(myStrToInt(FSentral.value(FNokler.aarligBo), 0));
    edAarligAnnet->SetVerdi(myStrToInt(FSentral.value(FNokler.aarligAnnet), 0));
    edEndeligBo->SetVerdi(myStrToInt(FSentral.value(FNokler.endeligBo), 0));
    edEndeligAnnet->SetVerdi(myStrToInt(FSentral.value(FNokler.endeligAnnet), 0));
    // The boxes are hidden: the basis age is the real age whenever it is
    // known, for the spouse too, however the marriage was entered.
    innehaver.cbSaerlig->setChecked(true);
    ektefelle.cbSaerlig->setChecked(true);
    OppdaterAlder();
    // The order matters: BeregnTotal puts the stored final values into the model that Beregn has
    // just replaced, and EndeligeSatt then notes the fresh totals. Final values stored earlier
    // thus count as chosen, and OK asks about them only if the totals change while the dialog is
    // open.
    Beregn();
    BeregnTotal();
    EndeligeSatt();
}

// Remembers which calculated totals applied when the final values were last set, by the user or by
// the button.
void KaarDialog::EndeligeSatt()
{
    FBoVedEndelige = FModell.totalBo;
    FAnnetVedEndelige = FModell.totalAnnet;
}

// Decides whether the final values may be saved; false means that the user cancelled. Say the
// total is 100 000 and the user enters 90 000: the totals are unchanged since then, so nothing is
// asked. If a new yearly amount then raises the total to 120 000, the question comes.
bool KaarDialog::BekreftEndelige()
{
    const std::int32_t bo = edEndeligBo->I(), annet = edEndeligAnnet->I();
    if (FModell.totalBo == 0 && FModell.totalAnnet == 0)
        return true; // nothing computed
    // Both values must match; one equal and one different goes on to the tests below.
    if (bo == FModell.totalBo && annet == FModell.totalAnnet)
        return true;
    // With no final values entered, the calculated ones are taken without a question. If just one
    // of them is 0, this does not apply.
    if (bo == 0 && annet == 0) {
        BrukBeregnede();
        return true;
    }
    if (FModell.totalBo == FBoVedEndelige && FModell.totalAnnet == FAnnetVedEndelige)
        return true; // set with these totals in view
    auto kr = [](std::int32_t v) { return Tusenskille(v, true); };
    const QString tekst =
        QStringLiteral("De endelige verdiene er ikke de beregnede:\n\nK\u00e5rrettigheter boverdi: %1 (beregnet "
                       "%2)\nK\u00e5rrettigheter - annet: %3 (beregnet %4)\n\nVil du bruke de beregnede "
                       "verdiene?\n\nJa: de beregnede verdiene brukes.\nNei: de endelige verdiene blir st\u00e5ende.")
            .arg(kr(bo), kr(FModell.totalBo), kr(annet), kr(FModell.totalAnnet));
    const auto svar =
        tb::MessageService::instance().ask(windowTitle(), tekst, true, tb::MessageService::Answer::Yes, this);
    // Only Cancel stops the saving. With No the final values stay as entered, and accept goes on.
    if (svar == tb::MessageService::Answer::Cancel)
        return false;
    if (svar == tb::MessageService::Answer::Yes)
        BrukBeregnede();
    return true;
}

// Runs the whole calculation from the fields. A missing table entry or an overflow gives a message
// and false, and the previous results stay both in FModell and on screen.
bool KaarDialog::Beregn()
{
    FoerBeregning();
    // The copy is taken after FoerBeregning, so it has the new ages. It replaces FModell only once
    // beregn has succeeded, so a half-finished result is never shown or saved.
    tb::Kaarberegning m = FModell;
    try {
        m.innehaver.mann = innehaver.rbMann->isChecked();
        m.innehaver.saerligGrunn = innehaver.cbSaerlig->isChecked();
        m.ektefelle.mann = ektefelle.rbMann->isChecked();
        m.ektefelle.saerligGrunn = ektefelle.cbSaerlig->isChecked();
        m.medEktefelle = EktefelleVist();
        m.aarligBo = edAarligBo->I();
        m.aarligAnnet = edAarligAnnet->I();
        m.beregn(FTabeller);
    } catch (const tb::EKaarTabell &e) {
        tb::msg::error(e.melding(), this);
        return false;
    } catch (const tb::EIntOverflow &) {
        tb::msg::error(Overflyt, this);
        return false;
    }
    FModell = m;
    VisResultat();
    return true;
}

void KaarDialog::VisPerson(PersonFelt &p, const tb::Kaarberegning::Person &m, bool brukt)
{
    p.lbBasisAlder->setText(m.basisAlder);
    p.lbAarIgjen->setText(m.aarIgjen);
    p.lbFaktor->setText(m.faktor);
    // Red marks the factor that the totals are based on. VisResultat passes opposite values for
    // the two persons, so one of them is marked at a time.
    rod(p.lbFaktor, brukt);
}

void KaarDialog::VisResultat()
{
    VisPerson(innehaver, FModell.innehaver, !FModell.ektefellensFaktor);
    VisPerson(ektefelle, FModell.ektefelle, FModell.ektefellensFaktor);
    const QString f = tb::Kaarberegning::faktorVist(FModell.faktorBrukt);
    // No factor: nothing to show.
    lbFaktorBo->setText(FModell.faktorBrukt == 0 ? QString() : f);
    // One factor applies to both kinds of right, and for that reason Rapport reads just the first
    // label.
    lbFaktorAnnet->setText(lbFaktorBo->text());
    edTotalBo->SetVerdi(FModell.totalBo);
    edTotalAnnet->SetVerdi(FModell.totalAnnet);
}

// Adds the final values as they stand in the fields. The sum is worked out before FModell is
// replaced, so on overflow the model and the shown total keep their earlier values.
void KaarDialog::BeregnTotal()
{
    try {
        tb::Kaarberegning m = FModell;
        m.endeligBo = edEndeligBo->I();
        m.endeligAnnet = edEndeligAnnet->I();
        edEndeligTotal->SetVerdi(m.endeligTotal());
        FModell = m;
    } catch (const tb::EIntOverflow &) {
        tb::msg::error(Overflyt, this);
    }
}

// EndeligeSatt comes last so that BekreftEndelige regards these values as set against the current
// totals.
void KaarDialog::BrukBeregnede()
{
    edEndeligBo->SetVerdi(FModell.totalBo);
    edEndeligAnnet->SetVerdi(FModell.totalAnnet);
    BeregnTotal();
    EndeligeSatt();
}

// Meant for a derived SkrivNokler. The amounts are stored as plain digits without thousands
// separators, the form Start reads back.
void KaarDialog::SkrivAarlige()
{
    FSentral.setValue(FNokler.aarligBo, QString::number(edAarligBo->I()));
    FSentral.setValue(FNokler.aarligAnnet, QString::number(edAarligAnnet->I()));
}

void KaarDialog::SkrivEndelige()
{
    FSentral.setValue(FNokler.endeligBo, QString::number(edEndeligBo->I()));
    FSentral.setValue(FNokler.endeligAnnet, QString::number(edEndeligAnnet->I()));
}

// The order protects the case file: the derived class checks its fields, the sum is refreshed, the
// user confirms the final values, and only then are keys written. Each early return leaves the
// dialog open.
void KaarDialog::accept()
{
    if (!FoerLagring())
        return;
    BeregnTotal();
    if (!BekreftEndelige())
        return;
    try {
        FModell.endeligTotal();
    } catch (const tb::EIntOverflow &) {
        return; // the message was shown; the dialog stays open
    }
    SkrivNokler();
    try {
        FSentral.save();
    } catch (const tb::ESentralData &e) {
        // When the file cannot be written, the dialog stays open with the entries intact and
        // FLagret is not set, so the user can try again or cancel.
        tb::msg::error(QString::fromUtf8(e.what()), this);
        return;
    }
    FLagret = true;
    QDialog::accept();
}

// Shows the dialog and waits. FLagret, set only after a successful save, decides the result, and
// without it the three references are left alone. The values come from FModell, where BeregnTotal
// put them.
bool KaarDialog::Kjor(std::int32_t &endeligBo, std::int32_t &endeligAnnet, std::int32_t &endeligTotal)
{
    exec();
    if (!FLagret)
        return false;
    endeligBo = FModell.endeligBo;
    endeligAnnet = FModell.endeligAnnet;
    endeligTotal = FModell.endeligTotal();
    return true;
}

// Fills the report template with what the dialog shows at the moment, saved or not. An empty
// string means that the template file does not exist.
QString KaarDialog::Rapport() const
{
    const QString mappe = tb::rapportMappe();
    const QString mal = tb::Paths::in(mappe, tb::Paths::LifeAnnuityReportFile);
    if (!QFileInfo(mal).isFile())
        return QString();
    const QString tekst = tb::TextFile::readAll(mal);
    // Called with a tag name from the template and returns its text. Most answers come from the
    // labels and fields, so the paper shows the same rounding and number format as the screen.
    auto tag = [&](const QString &navn) -> QString {
        const bool gift = EktefelleVist();
        auto jaNei = [](const QCheckBox *c) { return c->isChecked() ? QStringLiteral("Ja") : QStringLiteral("Nei"); };
        const PersonFelt &e = ektefelle;
        const PersonFelt &i = innehaver;
        if (navn == u"CSSFILE")
            return tb::Paths::in(mappe, tb::Paths::ReportStyleFile);
        if (navn == u"DATOTID")
            return tb::Clock::instance().now().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        if (navn == u"SI_NAVN")
            return (FSentral.value(tb::SentralKey::SelgerFornavn) + u' ' +
                    FSentral.value(tb::SentralKey::SelgerEtternavn))
                .trimmed();
        if (navn == u"SI_FDATO")
            return Fodselsdato(i);
        if (navn == u"SI_OVERDRAGELSE")
            return i.lbOverdragelse->text();
        if (navn == u"SI_ALDER")
            return i.lbAlder->text();
        if (navn == u"SI_KAPYNG")
            return jaNei(i.cbSaerlig);
        if (navn == u"SI_KAPALDER")
            return i.lbBasisAlder->text();
        if (navn == u"SI_KJONN")
            return Kjonn(i);
        if (navn == u"SI_GJENLEV")
            return i.lbAarIgjen->text();
        if (navn == u"SI_FAKTOR")
            return i.lbFaktor->text();
        // Given as a comparison that is true or false, not as Ja or Nei, so the template can use
        // it as a condition.
        if (navn == u"SI_GIFT")
            return gift ? QStringLiteral("1==1") : QStringLiteral("1==0");
        if (navn == u"SI_EFDATO")
            return Fodselsdato(e);
        if (navn == u"SI_EALDER")
            return e.lbAlder->text();
        if (navn == u"SI_EKAPYNG")
            return jaNei(e.cbSaerlig);
        if (navn == u"SI_EKAPALDER")
            return e.lbBasisAlder->text();
        if (navn == u"SI_EKJONN")
            return Kjonn(e);
        if (navn == u"SI_EGJENLEV")
            return e.lbAarIgjen->text();
        if (navn == u"SI_EFAKTOR")
            return e.lbFaktor->text();
        if (navn == u"SI_KAPFAKTORBRUK")
            return lbFaktorBo->text();
        if (navn == u"SI_VERDIUTEN")
            return edAarligBo->text().trimmed();
        if (navn == u"SI_VERDIMED")
            return edAarligAnnet->text().trimmed();
        if (navn == u"SI_TOTALVERDIUTEN")
            return edTotalBo->text().trimmed();
        if (navn == u"SI_TOTALVERDIMED")
            return edTotalAnnet->text().trimmed();
        if (navn == u"SI_ENDELIGTOTALVERDIUTEN")
            return edEndeligBo->text().trimmed();
        if (navn == u"SI_ENDELIGTOTALVERDIMED")
            return edEndeligAnnet->text().trimmed();
        if (navn == u"SI_ENDELIGTOTALVERDISUM")
            return edEndeligTotal->text().trimmed();
        // An unknown tag becomes empty text, so its name does not end up in the printed report.
        return QString();
    };
    return tb::Kaarberegning::fyllMal(tekst, tag);
}

// Rapport is passed as a function to be called by SkrivUtRapport, along with the template's path,
// the hidden browser and the PDF file name.
bool KaarDialog::SkrivUt(const QString &pdfFil)
{
    return SkrivUtRapport(
        wbUtskrift, [this] { return Rapport(); },
        tb::fs::join(tb::rapportMappe(), tb::Paths::LifeAnnuityReportFile), this, pdfFil);
}
