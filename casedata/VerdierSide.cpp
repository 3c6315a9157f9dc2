/*
 * Builds the page where a property transfer's values, settlement and purchase contract figures are
 * entered, calculated and stored. The constructor creates the widgets with Bygg and fills them
 * with Last. From then on a change runs one way: LesFelter copies FModell and lays the typed
 * fields over it, Ta recalculates the copy and makes it the new FModell, and Vis writes FModell
 * back to the widgets. The dialogs put their figures into such a copy before Ta. Lagre stores
 * FModell, not the widgets, so a figure has to pass through Ta before it can be saved.
 */
#include "VerdierSide.h"

#include "CheckedMath.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "Paths.h"
#include "SentralData.h"
#include "SentralFelter.h"
#include "Konstanter.h"
#include "EiendomsverdierDialog.h"
#include "KaarSelgerDialog.h"
#include "KaarAndreDialog.h"
#include "LatentSkattDialog.h"
#include "OmkostningerDialog.h"
#include "VerdiVeiledere.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kOverflyt =
    QStringLiteral("Bel\u00f8pet er for stort: en sum p\u00e5 siden kan ikke bli st\u00f8rre enn 2 147 483 647 kr.\n"
                   "Endringen er ikke tatt med, og tallene er som f\u00f8r.");

// lengde also picks the width: 10 characters give 100 pixels, the 4 of a year field give 52. A
// field that is not skrivbar becomes a display field; LesFelter does not read those, so their
// figures have to come from the model.
NumberEdit *belop(QWidget *parent, bool skrivbar, int lengde = 10, bool tusen = true)
{
    auto *e = new NumberEdit(parent);
    e->SetMaxLength(lengde);
    e->SetVisTusenskille(tusen);
    e->setFixedWidth(lengde > 4 ? 100 : 52);
    if (!skrivbar) {
        e->SetVisNull(true);
        SentralFelter::Lesefelt(e);
    }
    return e;
}

// A field filled by a dialog: a click opens it.
NumberEdit *dialogFelt(QWidget *parent)
{
    // Created as a display field, so its figure comes from the model. The cursor alone opens
    // nothing: Bygg has to install the page's event filter on the field, and eventFilter picks the
    // dialog. The keyboard route is the "..." button, since these fields are not in the tab order
    // list.
    NumberEdit *e = belop(parent, false);
    e->setCursor(Qt::PointingHandCursor);
    return e;
}

QToolButton *knapp(QWidget *parent, const QString &tekst, const QString &hint = QString())
{
    auto *b = new QToolButton(parent);
    b->setText(tekst);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// The number or the word "Nei".
void visDifferanse(NumberEdit *e, long double v, bool nei)
{
    // The word is set after the number so that it is what stays in the field. LesFelter does not
    // read these fields, so "Nei" cannot come back as a number.
    e->SetVerdi(v);
    if (nei)
        e->setText(QStringLiteral("Nei"));
}

struct Veileder {
    int tag;
    const char *tekst;
    const char *fil;
};

const Veileder kVeiledere[] = {
    {1, "LigningsABC: Skatteposisjoner: Formuesobjekt og Virksomhet",
     "2021-09-LigningsABC2021-SkatteposisjonerFormuesobjektVirksomhet.pdf"},
    {2, "LigningsABC: Arv og gave - inngangsverdi og kontinuitet", "2021-09-LigningsABC2021-ArvOgGaver.pdf"},
    {3, "Aktuelt lovverk om kontinuitet", "2021-09-Skatteloven-AktuelleParagrafer.pdf"},
    {4, "Skatteetatens beregningsmodell for latent skatt", "2014-11-Skatteetaten-BeregningsmodellLatentSkatt.pdf"},
    {5, "Tunbytte AS sin kommentarer til temaet", "2021-09-TunbytteAS-LatentSkatt.pdf"},
};

} // namespace

// Bygg has to come first: Last writes to the fields through Vis and would meet pointers not yet
// set.
VerdierSide::VerdierSide(const CaseContext &context)
    : CasePage(context)
{
    setObjectName(QStringLiteral("TTUN_frmSentralVerdier"));
    Bygg();
    Last();
}

// The rate comes from the context's settings when there are any, else from the program-wide ones,
// and is 0 with neither. Ta asks again at each calculation, so a changed rate counts from the next
// one.
int VerdierSide::AaseteSats() const
{
    KvernloInnstillinger *k = FContext.settings ? FContext.settings : ::KvernloKonstanter;
    return k ? k->SATSER.Aasete : 0;
}

// Creates the widgets once and then connects them; the stored figures come later, from Vis. The
// hidden groups must exist even if the user never sees them, because LesFelter and Vis use their
// fields on each pass.
void VerdierSide::Bygg()
{
    QWidget *innhold = SentralFelter::Innhold(this);
    innhold->setStatusTip(QStringLiteral("Skriv inn n\u00f8kkelverdiene for eiendommen"));
    auto *hoved = new QVBoxLayout(innhold);
    auto *topp = new QHBoxLayout;
    hoved->addLayout(topp);

    // The values and settlement grid: label, main column, second column
    // (balance values above, the purchase contract below), extra.
    auto *gbVerdier = new QGroupBox(QStringLiteral("Verdier og oppgj\u00f8r"), innhold);
    auto *g = new QGridLayout(gbVerdier);
    int r = 0;
    auto overskrift = [&](const QString &tekst, int kol) {
        auto *l = new QLabel(QStringLiteral("<b>%1</b>").arg(tekst), gbVerdier);
        g->addWidget(l, r, kol);
        return l;
    };
    overskrift(QStringLiteral("Full verdi"), 1);
    overskrift(QStringLiteral("Selgers saldoverdi"), 2);
    ++r;
    // Adds one line and moves on to the next row, while overskrift leaves r alone so that two
    // headings can share a row. b and c may be null and leave their column empty, as for the
    // transfer costs, which have a button but no second figure.
    auto rad = [&](QLabel *etikett, NumberEdit *a, QWidget *b, QWidget *c = nullptr) {
        g->addWidget(etikett, r, 0);
        g->addWidget(a, r, 1);
        if (b)
            g->addWidget(b, r, 2);
        if (c)
            g->addWidget(c, r, 3, Qt::AlignLeft);
        ++r;
    };
    auto etikett = [&](const QString &t) { return new QLabel(t, gbVerdier); };

    lbFastEiendom = etikett(QStringLiteral("Full verdi fast eiendom"));
    lbFastEiendom->installEventFilter(this);
    SI501 = dialogFelt(gbVerdier);
    SISaldoVerdiFastEiendom = dialogFelt(gbVerdier);
    btnFullVerdiFastEiendom2020 = knapp(gbVerdier, QStringLiteral("..."), QStringLiteral("Registrer eiendomsverdier"));
    rad(lbFastEiendom, SI501, SISaldoVerdiFastEiendom, btnFullVerdiFastEiendom2020);
    // The note stands over the labels, beside the column headings, and
    // wraps: it never widens the page.
    lbImport = new QLabel(QStringLiteral("Regnskapstall er klare til import!"), gbVerdier);
    lbImport->setStyleSheet(QStringLiteral("color:#b00000"));
    lbImport->setWordWrap(true);
    g->addWidget(lbImport, 0, 0);
    SI504 = belop(gbVerdier, true);
    SISaldoVerdiMaskiner = belop(gbVerdier, true);
    rad(etikett(QStringLiteral("Maskiner/redskap")), SI504, SISaldoVerdiMaskiner);
    SI503 = belop(gbVerdier, true);
    SISaldoVerdiBuskap = belop(gbVerdier, true);
    rad(etikett(QStringLiteral("Buskap")), SI503, SISaldoVerdiBuskap);
    SI505 = belop(gbVerdier, true);
    SISaldoVerdiVarelager = belop(gbVerdier, true);
    rad(etikett(QStringLiteral("Varelager mv")), SI505, SISaldoVerdiVarelager);
    SI506 = belop(gbVerdier, true);
    SISaldoVerdiAndreVerdier = belop(gbVerdier, true);
    rad(etikett(QStringLiteral("Andre verdier")), SI506, SISaldoVerdiAndreVerdier);
    SI507 = belop(gbVerdier, false);
    SISaldoVerdiSUM = belop(gbVerdier, false);
    auto *sumVerdier = etikett(QStringLiteral("<b>Sum verdier</b>"));
    rad(sumVerdier, SI507, SISaldoVerdiSUM);

    g->setRowMinimumHeight(r++, 10);
    lbStandardAasete = overskrift(QStringLiteral("Standard \u00e5sete"), 1);
    panStandardAasete = overskrift(QStringLiteral("For kj\u00f8pekontrakt"), 2);
    FKontrakt << lbStandardAasete << panStandardAasete;
    ++r;
    // Enlists a field in the contract column and hands it back, so it can be created and
    // registered in one expression. A contract field left out of FKontrakt would stay visible when
    // Synlighet hides the rest of its column.
    auto kontrakt = [&](NumberEdit *e) {
        FKontrakt << e;
        return e;
    };
    SI502 = belop(gbVerdier, false);
    SI526 = kontrakt(belop(gbVerdier, true));
    rad(etikett(QStringLiteral("\u00c5seteavslag jmfr arv.loven \u00a7 14")), SI502, SI526);
    // Both fields show the same model figure, kontant. The left one is read by LesFelter, the copy
    // by SIcopyExit; after either, Vis brings the two into line. The two debt lines below work
    // alike.
    SI512 = belop(gbVerdier, true);
    SI512copy = kontrakt(belop(gbVerdier, true));
    rad(etikett(QStringLiteral("Kontantbetaling")), SI512, SI512copy);
    SI513 = belop(gbVerdier, true);
    SI513copy = kontrakt(belop(gbVerdier, true));
    rad(etikett(QStringLiteral("Gjeldsovertakelse")), SI513, SI513copy);
    SI514 = belop(gbVerdier, true);
    SI514copy = kontrakt(belop(gbVerdier, true));
    rad(etikett(QStringLiteral("Gjeld til selger (panteobligasjon)")), SI514, SI514copy);
    // This field and its copy show FModell.kaar1, which AapneKaar1 fills. Since LesFelter does not
    // read the field, the figure is carried from one calculation to the next in the model copy.
    SI515 = dialogFelt(gbVerdier);
    SI515copy = kontrakt(dialogFelt(gbVerdier));
    btnKaar = knapp(gbVerdier, QStringLiteral("..."), QStringLiteral("Beregning av k\u00e5r"));
    rad(etikett(QStringLiteral("K\u00e5r")), SI515, SI515copy, btnKaar);
    SI523 = dialogFelt(gbVerdier);
    SI523copy = kontrakt(dialogFelt(gbVerdier));
    btnKaarAndre = knapp(gbVerdier, QStringLiteral("..."), QStringLiteral("Beregning av k\u00e5r 2"));
    rad(etikett(QStringLiteral("K\u00e5r 2")), SI523, SI523copy, btnKaarAndre);
    SI631 = dialogFelt(gbVerdier);
    SI631copy = kontrakt(dialogFelt(gbVerdier));
    btnLatentSkatt = knapp(gbVerdier, QStringLiteral("..."), QStringLiteral("Beregning av latent skatt"));
    btnIkkeHaGevinst = knapp(gbVerdier, QStringLiteral("?"), QStringLiteral("Om latent skatt"));
    {
        auto *w = new QWidget(gbVerdier);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(btnLatentSkatt);
        l->addWidget(btnIkkeHaGevinst);
        rad(etikett(QStringLiteral("Latent skatt")), SI631, SI631copy, w);
    }
    SI530 = belop(gbVerdier, false);
    SI527 = kontrakt(belop(gbVerdier, false));
    rad(etikett(QStringLiteral("<b>Sum oppgjort</b>")), SI530, SI527);
    SI516 = belop(gbVerdier, false);
    SI528 = kontrakt(belop(gbVerdier, false));
    rad(etikett(QStringLiteral("Differanse")), SI516, SI528);
    edtDiffArv = belop(gbVerdier, true);
    edtDiffArvCopy = kontrakt(belop(gbVerdier, true));
    rad(etikett(QStringLiteral("...herav arv")), edtDiffArv, edtDiffArvCopy);
    edtDiffGave = belop(gbVerdier, true);
    edtDiffGaveCopy = kontrakt(belop(gbVerdier, true));
    rad(etikett(QStringLiteral("...herav gave")), edtDiffGave, edtDiffGaveCopy);
    edtDiffKontrollsum = belop(gbVerdier, false);
    edtDiffKontrollsumCopy = kontrakt(belop(gbVerdier, false));
    rad(etikett(QStringLiteral("Kontrollsum")), edtDiffKontrollsum, edtDiffKontrollsumCopy);
    g->setRowMinimumHeight(r++, 10);
    SI521 = belop(gbVerdier, false);
    btnOmkostninger = knapp(gbVerdier, QStringLiteral("..."), QStringLiteral("Beregning av omkostninger"));
    auto *omk = etikett(QStringLiteral("Overdragelsesomkostninger"));
    omk->setToolTip(QStringLiteral("Beregning av omkostninger"));
    rad(omk, SI521, nullptr, btnOmkostninger);

    lbAasetePst = new QLabel(gbVerdier);
    lbAasetePst->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbAasetePst->setCursor(Qt::PointingHandCursor);
    lbAasetePstTekst = new QLabel(QStringLiteral("% av full verdi"), gbVerdier);
    lbAasetePstTekst->setCursor(Qt::PointingHandCursor);
    lbAasetePst->installEventFilter(this);
    lbAasetePstTekst->installEventFilter(this);
    {
        auto *w = new QWidget(gbVerdier);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(lbAasetePst);
        l->addWidget(lbAasetePstTekst);
        g->addWidget(w, r++, 2);
        FKontrakt << w;
    }
    gbVerdier->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    topp->addWidget(gbVerdier, 0, Qt::AlignTop);

    // Status boxes.
    auto *hoyre = new QVBoxLayout;
    auto *gbStatus = new QGroupBox(QStringLiteral("Status"), innhold);
    auto *ls = new QVBoxLayout(gbStatus);
    cbKjoperArveberettiget = new QCheckBox(gbStatus);
    cbKjoperArveberettiget->setToolTip(QStringLiteral("Registreres i skjermbildet for kj\u00f8per"));
    cbSelgerEidI10Ar = new QCheckBox(gbStatus);
    cbSelgerEidI10Ar->setToolTip(QStringLiteral("Registreres i skjermbildet for selger"));
    cb75pst = new QCheckBox(QStringLiteral("Vederlaget er under 75%"), gbStatus);
    cb75pst->setToolTip(QStringLiteral("Beregnes i dette skjermbildet"));
    // Without focus the boxes are skipped by the tab key, but a mouse click still works and leads
    // to Beregn. For cb75pst that click does not last: LesFelter does not read it, and Vis sets it
    // again from under75.
    for (QCheckBox *c : {cbKjoperArveberettiget, cbSelgerEidI10Ar, cb75pst}) {
        c->setFocusPolicy(Qt::NoFocus);
        ls->addWidget(c);
    }
    auto *vederlag = new QHBoxLayout;
    // The calculation of the taxable gain leaves the capitalised residence
    // right out of both (the 2014 rules): the label says which this is.
    lbVederlag = new QLabel(QStringLiteral("Vederlag med kap. borett"), gbStatus);
    lbVederlag->setToolTip(
        QStringLiteral("Oppgjort uten \u00e5sete i prosent av sum verdier, med kapitalisert borett i vederlaget.\n"
                       "Kalkylen Skattepliktig gevinst regner etter arveavgiftsreformen 2014 uten kapitalisert "
                       "borett, b\u00e5de i vederlaget og i verdiene, og viser derfor en lavere prosent."));
    lbInfoVederlag3 = new QLabel(gbStatus);
    lbVederlagPst = new QLabel(QStringLiteral("%"), gbStatus);
    vederlag->addWidget(lbVederlag);
    vederlag->addWidget(lbInfoVederlag3);
    vederlag->addWidget(lbVederlagPst);
    vederlag->addStretch();
    ls->addLayout(vederlag);
    hoyre->addWidget(gbStatus);

    // Vis shows this box only while at least one of its two figures is not 0, so clearing both
    // makes it disappear after the recalculation.
    gbLikningsverdi = new QGroupBox(QStringLiteral("Likningsverdi"), innhold);
    auto *gl = new QGridLayout(gbLikningsverdi);
    SI517 = belop(gbLikningsverdi, true);
    SI518 = belop(gbLikningsverdi, true);
    gl->addWidget(new QLabel(QStringLiteral("Jord"), gbLikningsverdi), 0, 0);
    gl->addWidget(SI517, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("Skog"), gbLikningsverdi), 1, 0);
    gl->addWidget(SI518, 1, 1);
    hoyre->addWidget(gbLikningsverdi);

    gbArveavgiftsreform = new QGroupBox(QStringLiteral("Informasjon om arveavgiftsreformen 2014"), innhold);
    auto *lg = new QGridLayout(gbArveavgiftsreform);
    int vr = 0;
    for (const Veileder &v : kVeiledere) {
        const QString fil = QString::fromLatin1(v.fil);
        auto *b = knapp(gbArveavgiftsreform, QStringLiteral("\u25b8"));
        auto *l =
            new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromUtf8(v.tekst)), gbArveavgiftsreform);
        l->setProperty("tag", v.tag);
        l->setWordWrap(true);
        tb::kobleVeileder(b, l, fil, this);
        lg->addWidget(b, vr, 0);
        lg->addWidget(l, vr++, 1);
    }

    panHjelpeknapper = new QWidget(innhold);
    auto *lh = new QHBoxLayout(panHjelpeknapper);
    lh->setContentsMargins(0, 0, 0, 0);
    btnDifferanse = knapp(panHjelpeknapper, QStringLiteral("\u25b8"));
    lbArvEllerGave = new QLabel(QStringLiteral("<a href=\"#\">Arv eller gave...</a>"), panHjelpeknapper);
    const QString hint = QStringLiteral("Mer om arv/gave og hvordan st\u00f8rrelsen p\u00e5 arv eller gave avhenger av "
                                        "hvordan k\u00e5rverdier og overdragelsesomkostninger er beregnet");
    btnDifferanse->setToolTip(hint);
    lbArvEllerGave->setToolTip(hint);
    lh->addWidget(btnDifferanse);
    lh->addWidget(lbArvEllerGave);
    lh->addStretch();
    tb::kobleVeileder(btnDifferanse, lbArvEllerGave, QStringLiteral("2022-04-ArvOgGaver.pdf"), this);
    hoyre->addWidget(panHjelpeknapper);
    hoyre->addStretch();
    auto *hoyreSide = new QWidget(innhold);
    // hoyre was filled while it belonged to no widget. Installing it here makes hoyreSide the
    // parent of the boxes already in it, so they move as one column.
    hoyreSide->setLayout(hoyre);
    hoyre->setContentsMargins(0, 0, 0, 0);
    hoyreSide->setMaximumWidth(300);
    topp->addStretch();
    auto *veiledere = FVeiledere = new QBoxLayout(QBoxLayout::LeftToRight);
    veiledere->addWidget(hoyreSide, 0, Qt::AlignTop | Qt::AlignLeft);
    veiledere->addWidget(gbArveavgiftsreform, 0, Qt::AlignTop | Qt::AlignLeft);
    veiledere->addStretch();
    hoved->addLayout(veiledere);

    // Hidden parts.
    rgAntKjopere = new QGroupBox(QStringLiteral("Antall kj\u00f8pere"), innhold);
    auto *lk = new QHBoxLayout(rgAntKjopere);
    rbKjopere1 = new QRadioButton(QStringLiteral("1"), rgAntKjopere);
    rbKjopere2 = new QRadioButton(QStringLiteral("2"), rgAntKjopere);
    rbKjopere1->setChecked(true);
    lk->addWidget(rbKjopere1);
    lk->addWidget(rbKjopere2);
    rgAntKjopere->hide();

    gbAasete = new QGroupBox(QStringLiteral("\u00c5seterett"), innhold);
    auto *la = new QGridLayout(gbAasete);
    la->addWidget(new QLabel(QStringLiteral("Har kj\u00f8per \u00e5seterett til eiendommen?"), gbAasete), 0, 0);
    SI352_Nei = new QRadioButton(QStringLiteral("Nei"), gbAasete);
    SI352_Ja = new QRadioButton(QStringLiteral("Ja"), gbAasete);
    la->addWidget(SI352_Nei, 0, 1);
    la->addWidget(SI352_Ja, 0, 2);
    la->addWidget(new QLabel(QStringLiteral("Skal standard \u00e5seteavslag brukes?"), gbAasete), 1, 0);
    SI525_Nei = new QRadioButton(QStringLiteral("Nei"), gbAasete);
    SI525_Ja = new QRadioButton(QStringLiteral("Ja"), gbAasete);
    la->addWidget(SI525_Nei, 1, 1);
    la->addWidget(SI525_Ja, 1, 2);
    // All four buttons share one parent, and Qt would let only one of them be checked at a time.
    // The two groups make each question exclusive by itself and must exist before the setChecked
    // calls, or checking SI525_Ja would clear SI352_Ja.
    auto *g352 = new QButtonGroup(gbAasete);
    g352->addButton(SI352_Nei);
    g352->addButton(SI352_Ja);
    auto *g525 = new QButtonGroup(gbAasete);
    g525->addButton(SI525_Nei);
    g525->addButton(SI525_Ja);
    SI352_Ja->setChecked(true);
    SI525_Ja->setChecked(true);
    gbAasete->hide();

    gbBereging = new QGroupBox(QStringLiteral("SKJULTE FELTER - Spesifisering av full verdi fast eiendom"), innhold);
    auto *gb = new QGridLayout(gbBereging);
    int br = 0;
    // The count is taken before the label is added, so it gives the next free column: the first
    // title sees 0, the third 2, the last 6. This works only while the grid holds nothing else.
    for (const char *t : {"", "Full verdi", "Kostpris/saldo", "Kj\xc3\xb8psar", "", "", ""})
        gb->addWidget(new QLabel(QString::fromUtf8(t), gbBereging), br, gb->count() % 7);
    ++br;
    for (int s = 0; s < tb::Verdioppgjor::AntallPlasser; ++s) {
        PlassFelt &p = plassFelt[s];
        const QString navn = tb::VerdierFastEiendomOld::navn(static_cast<tb::Verdioppgjor::Slot>(s));
        p.verdi = belop(gbBereging, true);
        p.verdi->setObjectName(QStringLiteral("edtVerdi") + navn);
        p.kostpris = belop(gbBereging, true);
        p.kostpris->setObjectName(QStringLiteral("edtKostpris") + navn);
        p.kostpris->setToolTip(tb::Verdioppgjor::kostprisHint(s));
        gb->addWidget(new QLabel(tb::Verdioppgjor::plassTekst(s), gbBereging), br, 0);
        gb->addWidget(p.verdi, br, 1);
        gb->addWidget(p.kostpris, br, 2);
        // Other property has no purchase year, and only other property has the two extra check
        // boxes made below. Code that walks plassFelt therefore has to test these pointers before
        // using them.
        if (!tb::Verdioppgjor::annenEiendom(s)) {
            // Four characters without a thousands separator, so that 1998 is not shown as 1 998.
            p.kjopsar = belop(gbBereging, true, 4, false);
            p.kjopsar->setObjectName(QStringLiteral("edtKjopsar") + navn);
            p.kjopsar->setToolTip(QStringLiteral("Kj\u00f8ps\u00e5r"));
            gb->addWidget(p.kjopsar, br, 3);
        }
        p.ikkeAvskrivbar = new QCheckBox(QStringLiteral("Ikke avskrivbar"), gbBereging);
        gb->addWidget(p.ikkeAvskrivbar, br, 4);
        if (tb::Verdioppgjor::annenEiendom(s)) {
            p.ikkeNaring = new QCheckBox(QStringLiteral("Ikke n\u00e6ring"), gbBereging);
            p.ikkeAasete = new QCheckBox(QStringLiteral("Ikke \u00e5sete"), gbBereging);
            gb->addWidget(p.ikkeNaring, br, 5);
            gb->addWidget(p.ikkeAasete, br, 6);
        }
        ++br;
        // Slot numbers and rows drift apart here: up to this slot, slot s stands in row s + 1, but
        // the subtotal takes a row of its own, so the later slots stand in row s + 2.
        if (s == tb::VerdierFastEiendomOld::SkogAnnetP8) {
            edtSumVerdiAlmLandbruk = belop(gbBereging, false);
            edtSumKostprisAlmLandbruk = belop(gbBereging, false);
            gb->addWidget(new QLabel(QStringLiteral("<b>Sum alm.landbruk</b>"), gbBereging), br, 0);
            gb->addWidget(edtSumVerdiAlmLandbruk, br, 1);
            gb->addWidget(edtSumKostprisAlmLandbruk, br++, 2);
        }
    }
    edtSumVerdiAnnenSkattepliktigEiend = belop(gbBereging, false);
    edtSumKostprisAnnenSkattepliktigEiend = belop(gbBereging, false);
    gb->addWidget(new QLabel(QStringLiteral("<b>Sum annen sk.pl.</b>"), gbBereging), br, 0);
    gb->addWidget(edtSumVerdiAnnenSkattepliktigEiend, br, 1);
    gb->addWidget(edtSumKostprisAnnenSkattepliktigEiend, br++, 2);
    cbKonvertert = new QCheckBox(QStringLiteral("Gamle tall importert"), gbBereging);
    btnSave = new QPushButton(QStringLiteral("Lagre"), gbBereging);
    gb->addWidget(cbKonvertert, br, 0);
    gb->addWidget(btnSave, br, 1);
    gbBereging->hide();

    gbKaarbolig = new QGroupBox(QStringLiteral("K\u00e5rbolig"), innhold);
    auto *gk = new QGridLayout(gbKaarbolig);
    edtKapBoDelsum1 = belop(gbKaarbolig, true);
    edtKapBoDelsum2 = belop(gbKaarbolig, true);
    edtKapBoDelsum = belop(gbKaarbolig, false);
    edtKapAnnetKarDelsum1 = belop(gbKaarbolig, true);
    edtKapAnnetKarDelsum2 = belop(gbKaarbolig, true);
    edtKapAnnetKarDelsum = belop(gbKaarbolig, false);
    gk->addWidget(new QLabel(QStringLiteral("Uten reduksjon"), gbKaarbolig), 0, 1);
    gk->addWidget(new QLabel(QStringLiteral("Med reduksjon"), gbKaarbolig), 0, 2);
    gk->addWidget(new QLabel(QStringLiteral("K\u00e5r 1"), gbKaarbolig), 1, 0);
    gk->addWidget(edtKapBoDelsum1, 1, 1);
    gk->addWidget(edtKapAnnetKarDelsum1, 1, 2);
    gk->addWidget(new QLabel(QStringLiteral("K\u00e5r 2"), gbKaarbolig), 2, 0);
    gk->addWidget(edtKapBoDelsum2, 2, 1);
    gk->addWidget(edtKapAnnetKarDelsum2, 2, 2);
    gk->addWidget(new QLabel(QStringLiteral("Sum"), gbKaarbolig), 3, 0);
    gk->addWidget(edtKapBoDelsum, 3, 1);
    gk->addWidget(edtKapAnnetKarDelsum, 3, 2);
    gbKaarbolig->hide();

    auto *skjult = new QHBoxLayout;
    skjult->addWidget(gbBereging);
    skjult->addWidget(gbKaarbolig, 0, Qt::AlignTop);
    skjult->addStretch();
    hoved->addLayout(skjult);
    hoved->addWidget(rgAntKjopere);
    hoved->addWidget(gbAasete);
    hoved->addStretch();

    // Row by row, as the grid reads: each asset's full value, then its
    // balance value; each settlement line, then its contract figure.
    SentralFelter::SettTabRekkefolge({btnFullVerdiFastEiendom2020,
                                      SI504,
                                      SISaldoVerdiMaskiner,
                                      SI503,
                                      SISaldoVerdiBuskap,
                                      SI505,
                                      SISaldoVerdiVarelager,
                                      SI506,
                                      SISaldoVerdiAndreVerdier,
                                      SI526,
                                      SI512,
                                      SI512copy,
                                      SI513,
                                      SI513copy,
                                      SI514,
                                      SI514copy,
                                      btnKaar,
                                      btnKaarAndre,
                                      btnLatentSkatt,
                                      btnIkkeHaGevinst,
                                      edtDiffArv,
                                      edtDiffArvCopy,
                                      edtDiffGave,
                                      edtDiffGaveCopy,
                                      btnOmkostninger});

    // No full value, payment, deduction or assessed value is negative (a
    // balance value, inheritance or gift part may be).
    for (NumberEdit *e : {SI504, SI503, SI505, SI506, SI512, SI513, SI514, SI512copy, SI513copy, SI514copy, SI526,
                           SI517, SI518})
        e->SetGrenser(0, HUGE_VALL);

    // Every typed field recalculates when it is left.
    QList<NumberEdit *> skrivbare = {SI504,
                                      SI503,
                                      SI505,
                                      SI506,
                                      SISaldoVerdiMaskiner,
                                      SISaldoVerdiBuskap,
                                      SISaldoVerdiVarelager,
                                      SISaldoVerdiAndreVerdier,
                                      SI512,
                                      SI513,
                                      SI514,
                                      edtDiffArv,
                                      edtDiffGave,
                                      SI526,
                                      SI517,
                                      SI518,
                                      edtKapBoDelsum1,
                                      edtKapBoDelsum2,
                                      edtKapAnnetKarDelsum1,
                                      edtKapAnnetKarDelsum2};
    for (const PlassFelt &p : plassFelt)
        for (NumberEdit *e : {p.verdi, p.kostpris, p.kjopsar})
            if (e)
                skrivbare << e;
    for (NumberEdit *e : skrivbare)
        connect(e, &NumberEdit::exited, this, [this] { Beregn(); });
    // The copies need their own handler. Through Beregn, LesFelter would read only the main
    // fields, and Vis would then overwrite the typed copy with the old figure. SI526 is not such a
    // copy, since LesFelter reads it directly.
    for (NumberEdit *e : {SI512copy, SI513copy, SI514copy, edtDiffArvCopy, edtDiffGaveCopy})
        connect(e, &NumberEdit::exited, this, &VerdierSide::SIcopyExit);
    for (const PlassFelt &p : plassFelt)
        for (QCheckBox *c : {p.ikkeAvskrivbar, p.ikkeNaring, p.ikkeAasete})
            if (c)
                connect(c, &QCheckBox::clicked, this, [this] { Beregn(); });
    // The signal used is clicked, which setChecked does not emit. Vis can therefore set the boxes
    // without starting another calculation.
    for (QCheckBox *c : {cbKjoperArveberettiget, cbSelgerEidI10Ar, cb75pst, cbKonvertert})
        connect(c, &QCheckBox::clicked, this, [this] { Beregn(); });
    for (QRadioButton *b : {SI352_Nei, SI352_Ja, SI525_Nei, SI525_Ja})
        connect(b, &QRadioButton::clicked, this, [this] {
            // Synlighet must come first, since it may change the second answer: with SI352_Nei and
            // SI525_Nei checked it moves the latter to SI525_Ja, and LesFelter then reads
            // standardAasete as true.
            Synlighet();
            Beregn();
        });
    for (NumberEdit *e : {SI501, SISaldoVerdiFastEiendom, SI515, SI515copy, SI523, SI523copy, SI631, SI631copy})
        e->installEventFilter(this);
    connect(btnFullVerdiFastEiendom2020, &QToolButton::clicked, this, &VerdierSide::AapneEiendomsverdier);
    connect(btnKaar, &QToolButton::clicked, this, &VerdierSide::AapneKaar1);
    connect(btnKaarAndre, &QToolButton::clicked, this, &VerdierSide::AapneKaar2);
    connect(btnLatentSkatt, &QToolButton::clicked, this, &VerdierSide::AapneLatentSkatt);
    connect(btnOmkostninger, &QToolButton::clicked, this, &VerdierSide::AapneOmkostninger);
    connect(btnIkkeHaGevinst, &QToolButton::clicked, this, [this] {
        tb::msg::info(
            QStringLiteral("Etter bortfallet av arveavgift og medf\u00f8lgende endringer i skatteloven skal "
                           "arvelater/giver/selger ensidig avgj\u00f8re at tunbyttet skal gjennomf\u00f8res med "
                           "skattemessig kontinuitet for arving/mottaker/kj\u00f8per. Dette medf\u00f8rer at den nye "
                           "eier vil overta forrige eiers uoppgjorte skattemessige posisjoner med p\u00e5f\u00f8lgende "
                           "latente skatteansvar.  Denne skatten vil da bli et vederlag for nye eier som m\u00e5 komme "
                           "til uttrykk i kj\u00f8pekontrakten."),
            this);
    });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a failed save has to be caught and
        // shown here.
        try {
            Lagre();
        } catch (const std::exception &e) {
            tb::msg::error(QString::fromUtf8(e.what()), this);
        }
    });
}

// Places the status column and the guide box side by side when both fit at their smallest width,
// otherwise one above the other. With spacing 6, margins 9 and 9, and minimum widths 280 and 400
// the need is 704: a room of 706 keeps the row, 690 stacks it. The trailing stretch has no widget
// and adds nothing.
void VerdierSide::resizeEvent(QResizeEvent *e)
{
    CasePage::resizeEvent(e);
    if (!FVeiledere)
        return;
    auto *scroll = findChild<QScrollArea *>(QStringLiteral("scroll"));
    if (!scroll || !scroll->widget())
        return;
    int behov = FVeiledere->spacing();
    const QMargins m = scroll->widget()->layout()->contentsMargins();
    behov += m.left() + m.right();
    for (int i = 0; i < FVeiledere->count(); ++i)
        if (QWidget *w = FVeiledere->itemAt(i)->widget())
            behov += w->minimumSizeHint().width();
    // The scroll bar's width is taken off whether or not the bar is showing. Otherwise stacking,
    // which makes the page taller and may bring the bar out, would change the room that the choice
    // rests on.
    const int rom = scroll->width() - scroll->verticalScrollBar()->sizeHint().width();
    const auto retning = rom >= behov ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (FVeiledere->direction() != retning)
        FVeiledere->setDirection(retning);
}

// Reads the case's stored figures into FModell and shows them. With no case folder, or no file in
// it yet, the page shows FModell as constructed and nothing is calculated.
void VerdierSide::Last()
{
    const QString katalog = FContext.caseFolder;
    tb::SentralData si(katalog);
    bool fil = false;
    if (!katalog.isEmpty() && si.fileExists()) {
        si.load();
        fil = true;
    }
    if (fil) {
        FModell.les(si);
        FLastet = true;
        // The hint names the accounting import's values file.
        const QString import =
            tb::Paths::in(tb::fs::join(katalog, tb::Paths::ImportFolder), tb::Paths::ImportValuesFile);
        // The note appears only when the stored balance value of the property is 0 and the import
        // file exists. It is decided once, here, and later recalculations do not change it.
        lbImport->setVisible(FModell.saldoFastEiendom == 0 && tb::fs::isFile(import));
    } else {
        lbImport->hide();
    }
    // The fields must be filled before Beregn reads them; the other way round, LesFelter would lay
    // empty fields over the figures just loaded.
    Vis();
    if (fil)
        Beregn();
}

tb::Verdioppgjor VerdierSide::LesFelter() const
{
    tb::Verdioppgjor m = FModell;
    // A field read here must also be written in Vis. If Vis missed one, the field would still be
    // empty after loading, and the Beregn that follows would replace the stored figure with what
    // the empty field gives.
    m.maskiner = SI504->Verdi();
    m.buskap = SI503->Verdi();
    m.varelager = SI505->Verdi();
    m.andreVerdier = SI506->Verdi();
    m.saldoMaskiner = SISaldoVerdiMaskiner->Verdi();
    m.saldoBuskap = SISaldoVerdiBuskap->Verdi();
    m.saldoVarelager = SISaldoVerdiVarelager->Verdi();
    m.saldoAndreVerdier = SISaldoVerdiAndreVerdier->Verdi();
    m.kontant = SI512->Verdi();
    m.gjeld = SI513->Verdi();
    m.gjeldSelger = SI514->Verdi();
    m.diffArv = edtDiffArv->Verdi();
    m.diffGave = edtDiffGave->Verdi();
    // Read also while the contract column is hidden. The field keeps its figure then, so hiding
    // the column does not lose it.
    m.aaseteKontrakt = SI526->Verdi();
    m.likningJord = SI517->Verdi();
    m.likningSkog = SI518->Verdi();
    m.kapBo1 = edtKapBoDelsum1->Verdi();
    m.kapBo2 = edtKapBoDelsum2->Verdi();
    m.kapAnnet1 = edtKapAnnetKarDelsum1->Verdi();
    m.kapAnnet2 = edtKapAnnetKarDelsum2->Verdi();
    m.aasete = SI352_Ja->isChecked();
    m.standardAasete = SI525_Ja->isChecked();
    m.kjoperArveberettiget = cbKjoperArveberettiget->isChecked();
    m.selgerEidI10Ar = cbSelgerEidI10Ar->isChecked();
    m.konvertert = cbKonvertert->isChecked();
    m.antKjopereIndeks = rbKjopere2->isChecked() ? 1 : 0;
    for (int s = 0; s < tb::Verdioppgjor::AntallPlasser; ++s) {
        const PlassFelt &f = plassFelt[s];
        tb::VerdiPlass &p = m.plasser[s];
        p.verdi = f.verdi->Verdi();
        p.kostpris = f.kostpris->Verdi();
        if (f.kjopsar)
            p.kjopsar = f.kjopsar->Verdi();
        p.ikkeAvskrivbar = f.ikkeAvskrivbar->isChecked();
        if (f.ikkeNaring) {
            p.ikkeNaring = f.ikkeNaring->isChecked();
            p.ikkeAasete = f.ikkeAasete->isChecked();
        }
    }
    return m;
}

void VerdierSide::Vis()
{
    const tb::Verdioppgjor &m = FModell;
    SI501->SetVerdi(m.fullVerdi);
    SI504->SetVerdi(m.maskiner);
    SI503->SetVerdi(m.buskap);
    SI505->SetVerdi(m.varelager);
    SI506->SetVerdi(m.andreVerdier);
    SI507->SetVerdi(m.sumVerdier);
    SISaldoVerdiFastEiendom->SetVerdi(m.saldoFastEiendom);
    SISaldoVerdiMaskiner->SetVerdi(m.saldoMaskiner);
    SISaldoVerdiBuskap->SetVerdi(m.saldoBuskap);
    SISaldoVerdiVarelager->SetVerdi(m.saldoVarelager);
    SISaldoVerdiAndreVerdier->SetVerdi(m.saldoAndreVerdier);
    SISaldoVerdiSUM->SetVerdi(m.saldoSum);
    SI502->SetVerdi(m.aaseteavslag);
    SI512->SetVerdi(m.kontant);
    SI513->SetVerdi(m.gjeld);
    SI514->SetVerdi(m.gjeldSelger);
    SI515->SetVerdi(m.kaar1);
    SI523->SetVerdi(m.kaar2);
    SI631->SetVerdi(m.latentSkatt);
    SI530->SetVerdi(m.sumOppgjort);
    visDifferanse(SI516, m.differanse, m.differanseNei);
    edtDiffArv->SetVerdi(m.diffArv);
    edtDiffGave->SetVerdi(m.diffGave);
    edtDiffKontrollsum->SetVerdi(m.kontrollsum);
    SI521->SetVerdi(m.omkostninger);
    SI526->SetVerdi(m.aaseteKontrakt);
    SI512copy->SetVerdi(m.kontant);
    SI513copy->SetVerdi(m.gjeld);
    SI514copy->SetVerdi(m.gjeldSelger);
    SI515copy->SetVerdi(m.kaar1);
    SI523copy->SetVerdi(m.kaar2);
    SI631copy->SetVerdi(m.latentSkatt);
    SI527->SetVerdi(m.sumKontrakt);
    visDifferanse(SI528, m.diffKontrakt, m.diffKontraktNei);
    // Here the copies have figures of their own in the model, unlike the payments above, which
    // show one figure twice.
    edtDiffArvCopy->SetVerdi(m.diffArvCopy);
    edtDiffGaveCopy->SetVerdi(m.diffGaveCopy);
    edtDiffKontrollsumCopy->SetVerdi(m.kontrollsumKontrakt);
    lbAasetePst->setText(tb::formatNumberText(m.aasetePst, 1, true));
    SI517->SetVerdi(m.likningJord);
    SI518->SetVerdi(m.likningSkog);
    for (int s = 0; s < tb::Verdioppgjor::AntallPlasser; ++s) {
        const PlassFelt &f = plassFelt[s];
        const tb::VerdiPlass &p = m.plasser[s];
        f.verdi->SetVerdi(p.verdi);
        f.kostpris->SetVerdi(p.kostpris);
        if (f.kjopsar)
            f.kjopsar->SetVerdi(p.kjopsar);
        f.ikkeAvskrivbar->setChecked(p.ikkeAvskrivbar);
        if (f.ikkeNaring) {
            f.ikkeNaring->setChecked(p.ikkeNaring);
            f.ikkeAasete->setChecked(p.ikkeAasete);
        }
    }
    edtSumVerdiAlmLandbruk->SetVerdi(m.sumVerdiAlm);
    edtSumVerdiAnnenSkattepliktigEiend->SetVerdi(m.sumVerdiAnnen);
    edtSumKostprisAlmLandbruk->SetVerdi(m.sumKostAlm);
    edtSumKostprisAnnenSkattepliktigEiend->SetVerdi(m.sumKostAnnen);
    cbKonvertert->setChecked(m.konvertert);
    edtKapBoDelsum1->SetVerdi(m.kapBo1);
    edtKapBoDelsum2->SetVerdi(m.kapBo2);
    edtKapBoDelsum->SetVerdi(m.kapBoSum);
    edtKapAnnetKarDelsum1->SetVerdi(m.kapAnnet1);
    edtKapAnnetKarDelsum2->SetVerdi(m.kapAnnet2);
    edtKapAnnetKarDelsum->SetVerdi(m.kapAnnetSum);
    (m.aasete ? SI352_Ja : SI352_Nei)->setChecked(true);
    (m.standardAasete ? SI525_Ja : SI525_Nei)->setChecked(true);
    (m.antKjopereIndeks == 1 ? rbKjopere2 : rbKjopere1)->setChecked(true);

    cbKjoperArveberettiget->setChecked(m.kjoperArveberettiget);
    cbKjoperArveberettiget->setText(m.tekstArveberettiget());
    cbSelgerEidI10Ar->setChecked(m.selgerEidI10Ar);
    cbSelgerEidI10Ar->setText(m.tekstEidI10Ar());
    cb75pst->setChecked(m.under75);
    cb75pst->setText(m.tekst75());
    lbInfoVederlag3->setText(tb::formatNumberText(m.vederlagPst, 2, true));
    for (QWidget *w : {static_cast<QWidget *>(lbVederlag), static_cast<QWidget *>(lbInfoVederlag3),
                       static_cast<QWidget *>(lbVederlagPst)})
        w->setVisible(m.vederlagVist);
    btnDifferanse->setVisible(m.visArvEllerGave);
    lbArvEllerGave->setVisible(m.visArvEllerGave);
    gbLikningsverdi->setVisible(m.likningJord != 0 || m.likningSkog != 0);
    Synlighet();
}

// Follows the two radio answers and has to run after either changes. The contract column is open
// only with SI352_Ja and SI525_Nei both checked.
void VerdierSide::Synlighet()
{
    // Without an åsete right the standard deduction is used.
    if (SI352_Nei->isChecked())
        SI525_Ja->setChecked(true);
    const bool kontrakt = SI525_Nei->isChecked();
    for (QWidget *w : FKontrakt)
        w->setVisible(kontrakt);
}

// Takes a changed copy into use, or leaves FModell as it was. ny is passed by value, so the
// calculation can work on it freely without touching the caller's figures. The return value is
// passed on from BeregnUtenOverflyt.
bool VerdierSide::Ta(tb::Verdioppgjor ny)
{
    return SentralFelter::BeregnUtenOverflyt(
        [&] {
            // FModell is assigned only after beregn has returned. An exception leaves the lambda
            // before that line, and the old figures are still there for Vis to show.
            ny.beregn(AaseteSats());
            FModell = ny;
        },
        [this] { Vis(); }, kOverflyt, this);
}

bool VerdierSide::Beregn()
{
    return Ta(LesFelter());
}

// Lays all the copies over the main fields, whichever copy was left. The payments not edited agree
// already, because leaving a main field runs Beregn, whose Vis updates its copy. SI631copy is a
// display field and only hands back the model's own latent tax.
void VerdierSide::SIcopyExit()
{
    tb::Verdioppgjor m = LesFelter();
    try {
        // hel makes a whole number of the field's figure and can overflow, for example on 3 000
        // 000 000, which is above 2 147 483 647. This happens before Ta is reached, so the
        // overflow has to be caught in this method.
        m.kontant = tb::Verdioppgjor::hel(SI512copy->Verdi());
        m.gjeld = tb::Verdioppgjor::hel(SI513copy->Verdi());
        m.gjeldSelger = tb::Verdioppgjor::hel(SI514copy->Verdi());
        m.latentSkatt = tb::Verdioppgjor::hel(SI631copy->Verdi());
        m.diffArv = tb::Verdioppgjor::hel(edtDiffArvCopy->Verdi());
        m.diffGave = tb::Verdioppgjor::hel(edtDiffGaveCopy->Verdi());
    } catch (const tb::EIntOverflow &) {
        // The old figures go back into the fields before the message appears, so its statement
        // that nothing has changed matches the page behind it.
        Vis();
        tb::msg::error(kOverflyt, this);
        return;
    }
    Ta(m);
}

// Turns a typed percentage into the contract's deduction. Only the amount, aaseteKontrakt, is put
// into the model copy; aasetePst is not set here.
void VerdierSide::lbAasetePstClick()
{
    const QString forslag = tb::formatNumberText(FModell.aasetePst, 1, false);
    const std::optional<QString> svar = tb::MessageService::instance().input(
        QStringLiteral("\u00c5seteavslag"), QStringLiteral("Skriv inn prosent"), forslag, this);
    // Cancelled: the contract's deduction stays as it is.
    if (!svar)
        return;
    const std::optional<long double> prosent = tb::Verdioppgjor::lesProsent(*svar, AaseteSats());
    if (!prosent) {
        tb::msg::warning(tb::Verdioppgjor::prosentFeil(*svar), this);
        return;
    }
    tb::Verdioppgjor m = LesFelter();
    // A full value of 4 000 000 and 12.5 percent give 500 000. The arithmetic is in long double:
    // for 200 000 000 the product before the division is 2 500 000 000, more than a 32-bit int
    // holds.
    m.aaseteKontrakt = static_cast<long double>(m.fullVerdi) * *prosent / 100.0L;
    Ta(m);
}

void VerdierSide::AapneEiendomsverdier()
{
    tb::Verdioppgjor m = LesFelter();
    tb::VerdierFastEiendomOld gammel;
    try {
        gammel = m.gammelStruktur();
    } catch (const tb::EIntOverflow &) {}
    // Both gammel and m are local, so whatever a cancelled dialog wrote to them is dropped and
    // FModell stays as it was.
    if (!EiendomsverdierDialog::VisModal(FContext.caseFolder, gammel, m.konvertert, this))
        return;
    m.fraGammelStruktur(gammel);
    Ta(m);
}

void VerdierSide::AapneKaar1()
{
    tb::VerdierKaar1 v;
    // Only a confirmed dialog hands its figures back.
    if (!KaarSelgerDialog::VisModal(FContext.caseFolder, v, this)) {
        // Even a cancelled dialog ends with a recalculation, but from the page's own fields; v is
        // dropped.
        Beregn();
        return;
    }
    tb::Verdioppgjor m = LesFelter();
    m.kaar1 = v.SI515;
    m.kapBo1 = v.KapBoDelsum1;
    m.kapAnnet1 = v.KapAnnetKarDelsum1;
    Ta(m);
}

void VerdierSide::AapneKaar2()
{
    tb::VerdierKaar2 v;
    if (!KaarAndreDialog::VisModal(FContext.caseFolder, v, this)) {
        Beregn();
        return;
    }
    tb::Verdioppgjor m = LesFelter();
    m.kaar2 = v.SI523;
    m.kapBo2 = v.KapBoDelsum2;
    m.kapAnnet2 = v.KapAnnetKarDelsum2;
    Ta(m);
}

void VerdierSide::AapneLatentSkatt()
{
    tb::Verdioppgjor m = LesFelter();
    // The dialog works on a copy of the breakdown, so a cancel cannot disturb the one in the
    // model. Breakdown and sum are taken over together; otherwise the next opening would start
    // from figures that do not match the sum on the page.
    tb::VerdierLatentSkatt v = m.latent;
    if (LatentSkattDialog::VisModal(FContext.caseFolder, v, this)) {
        m.latent = v;
        m.latentSkatt = v.SUM_LatentSkattNV;
    }
    Ta(m);
}

void VerdierSide::AapneOmkostninger()
{
    tb::Verdioppgjor m = LesFelter();
    int indeks = m.antKjopereIndeks;
    const int sum = OmkostningerDialog::VisModalTun(FContext.caseFolder, m.aasete, indeks, m.fullVerdi, this);
    m.antKjopereIndeks = indeks;
    // A negative result means there is no sum to take, and the costs stay as they were; 0 is a sum
    // like any other and replaces them.
    if (sum >= 0)
        m.omkostninger = sum;
    Ta(m);
}

void VerdierSide::VisSkjulteFelter()
{
    const bool vis = !gbBereging->isVisible();
    gbBereging->setVisible(vis);
    gbKaarbolig->setVisible(vis);
}

// Gives labels and display fields their mouse actions. Returning true ends the event here; the
// rest goes on to CasePage. A new dialog field needs both a case here and the filter installed in
// Bygg.
bool VerdierSide::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && o == lbFastEiendom) {
        VisSkjulteFelter();
        return true;
    }
    // Acts on the release of the left button only, so a right click still reaches the field. The
    // type is tested first, which is what makes the cast to QMouseEvent valid.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        if (o == lbAasetePst || o == lbAasetePstTekst) {
            lbAasetePstClick();
            return true;
        }
        if (o == SI501 || o == SISaldoVerdiFastEiendom) {
            AapneEiendomsverdier();
            return true;
        }
        if (o == SI515 || o == SI515copy) {
            AapneKaar1();
            return true;
        }
        if (o == SI523 || o == SI523copy) {
            AapneKaar2();
            return true;
        }
        if (o == SI631 || o == SI631copy) {
            AapneLatentSkatt();
            return true;
        }
    }
    return CasePage::eventFilter(o, e);
}

// Writes FModell to the case's file without reading the fields, so a figure still being typed is
// not included until its field has been left. Without a case folder there is nowhere to store it,
// and nothing happens.
void VerdierSide::Lagre()
{
    const QString katalog = FContext.caseFolder;
    if (katalog.isEmpty())
        return;
    tb::SentralData si(katalog);
    // An existing file is read first, so that entries this page does not write are still there
    // when the file is saved again.
    if (si.fileExists())
        si.load();
    FModell.skriv(si);
    tb::Verdioppgjor::sorter(si);
    si.save();
}

// Closing saves without asking. An exception from the save goes on to the caller; only the btnSave
// handler catches it.
void VerdierSide::FormClose()
{
    Lagre();
}
