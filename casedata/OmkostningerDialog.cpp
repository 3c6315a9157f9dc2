/*
 * Collects the basis for the costs of a transfer, calculates fees and totals, and can save or
 * print them. The case's stored data fill the model and the model fills the fields; after an edit
 * the fields are read into a copy, which replaces the model only when its calculation succeeds,
 * and the screen is painted from the model again. OK writes the model back to the case before
 * closing, and the report takes most of its figures from the texts on screen. The constructor
 * loads, calculates and paints before it connects the input signals, so filling the fields starts
 * no recalculation.
 */
#include "OmkostningerDialog.h"

#include "CheckedMath.h"
#include "Clock.h"
#include "FileSystem.h"
#include "HtmlMal.h"
#include "KeyValueList.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "PageSetupStore.h"
#include "Paths.h"
#include "ScreenFit.h"
#include "SentralData.h"
#include "SentralFelter.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "NettleserUtskrift.h"
#include "SmaaRutiner.h"
#include "VerdiVeiledere.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kOverflyt =
    QStringLiteral("Bel\u00f8pet er for stort: omkostningene kan ikke bli st\u00f8rre enn 2 147 483 647 kr.\n"
                   "Endringen er ikke tatt med, og tallene er som f\u00f8r.");

// With lesbar true the field takes input, with false it is a computed one that goes through
// SentralFelter::Lesefelt. Fields for at most two characters are 48 pixels wide at most, longer
// ones 120.
NumberEdit *tall(QWidget *parent, int lengde, bool lesbar)
{
    auto *e = new NumberEdit(parent);
    e->SetMaxLength(lengde);
    e->SetVisNull(!lesbar);
    e->setMaximumWidth(lengde > 2 ? 120 : 48);
    if (!lesbar)
        SentralFelter::Lesefelt(e);
    return e;
}

QToolButton *infoKnapp(QWidget *parent, const QString &tekst = QStringLiteral("?"))
{
    auto *b = new QToolButton(parent);
    b->setText(tekst);
    b->setAutoRaise(true);
    return b;
}

QString jaNei(bool b)
{
    return b ? QStringLiteral("Ja") : QStringLiteral("Nei");
}

// Gives a comparison that is true or false by itself, for the places where the report template
// needs a condition; jaNei gives the answer meant for reading.
QString betingelse(bool b)
{
    return b ? QStringLiteral("1==1") : QStringLiteral("1==0");
}

} // namespace

// iAntKjopereIndex counts from 0: 0 is one buyer, 1 is two. An overflow in the first calculation
// does not stop the dialog from opening; it is reported, and FGyldig is then not set.
OmkostningerDialog::OmkostningerDialog(const QString &caseFolder, bool iAasete, int iAntKjopereIndex,
                                                       int iFullVerdi, QWidget *parent)
    : QDialog(parent)
    , FKatalog(caseFolder)
{
    setWindowTitle(QStringLiteral("Beregning av omkostninger ved tunbyttet"));
    setWindowFlag(Qt::Tool);
    // Paired with restore() in the destructor, so the blank page setup lasts as long as the dialog
    // object.
    tb::PageSetupStore::blank();

    auto *hoved = new QVBoxLayout(this);
    // The figures scroll on a low screen; the buttons stay in sight.
    auto *innhold = new QWidget;
    auto *kropp = new QVBoxLayout(innhold);
    kropp->setContentsMargins(0, 0, 0, 0);
    hoved->addWidget(tb::wholeScrollArea(innhold, this), 1);

    // Inputs.
    auto *gbInn = new QGroupBox(QStringLiteral("Grunnlagsinformasjon"), this);
    auto *gi = new QGridLayout(gbInn);
    int rad = 0;

    auto *gbFullverdi = new QGroupBox(QStringLiteral("Grunnlag fullverdi"), gbInn);
    auto *lf = new QVBoxLayout(gbFullverdi);
    rgFullverdi = new QButtonGroup(this);
    rbFullverdiSentral = new QRadioButton(tb::Omkostningsberegning::fullverdiValg()[0], gbFullverdi);
    rbFullverdiAnnen = new QRadioButton(tb::Omkostningsberegning::fullverdiValg()[1], gbFullverdi);
    // The ids 0 and 1 are the values of the model's fullverdiIndeks and reach velgFullverdi()
    // unchanged, so they must follow the order of fullverdiValg().
    rgFullverdi->addButton(rbFullverdiSentral, 0);
    rgFullverdi->addButton(rbFullverdiAnnen, 1);
    lf->addWidget(rbFullverdiSentral);
    lf->addWidget(rbFullverdiAnnen);
    gi->addWidget(gbFullverdi, rad++, 0, 1, 3);

    edtFullVerdiEiendom = tall(gbInn, 10, true);
    gi->addWidget(new QLabel(QStringLiteral("Fullverdi eiendom:"), gbInn), rad, 0);
    gi->addWidget(edtFullVerdiEiendom, rad++, 1);
    btnInfoTinglys = infoKnapp(gbInn);
    btnInfoTinglys->setToolTip(QStringLiteral("Hjelp til beregning av dokumentavgift"));
    // rad was already moved on by the field before, so rad - 1 puts the button on that field's
    // row.
    gi->addWidget(btnInfoTinglys, rad - 1, 2);

    auto *gbKjopere = new QGroupBox(QStringLiteral("Antall kj\u00f8pere"), gbInn);
    auto *lk = new QHBoxLayout(gbKjopere);
    rgAntKjopere = new QButtonGroup(this);
    rbKjopere1 = new QRadioButton(QStringLiteral("1"), gbKjopere);
    rbKjopere2 = new QRadioButton(QStringLiteral("2"), gbKjopere);
    // The id is the model's index, one less than the number on the button.
    rgAntKjopere->addButton(rbKjopere1, 0);
    rgAntKjopere->addButton(rbKjopere2, 1);
    lk->addWidget(rbKjopere1);
    lk->addWidget(rbKjopere2);
    btnAntallKjopere = infoKnapp(gbKjopere, QStringLiteral("!"));
    lk->addWidget(btnAntallKjopere);
    lk->addStretch();
    gi->addWidget(gbKjopere, rad++, 0, 1, 3);

    auto *gbType = new QGroupBox(QStringLiteral("Type tunbytte"), gbInn);
    auto *lt = new QVBoxLayout(gbType);
    rgType = new QButtonGroup(this);
    // The button id is the position in typer(). LesFelter stores the checked id as the model's
    // type, and the report looks the name up by it, so the list and the ids must keep the same
    // order.
    for (int i = 0; i < 3; ++i) {
        rbType[i] = new QRadioButton(tb::Omkostningsberegning::typer()[i], gbType);
        rgType->addButton(rbType[i], i);
        lt->addWidget(rbType[i]);
    }
    gi->addWidget(gbType, rad++, 0, 1, 3);

    gbTillegg = new QGroupBox(QStringLiteral("Tilleggsinformasjon om arvinger"), gbInn);
    auto *la = new QVBoxLayout(gbTillegg);
    cbUtarving = new QCheckBox(QStringLiteral("Er det en utarving (ikke livsarving) som er kj\u00f8per?"), gbTillegg);
    cbLivsarving = new QCheckBox(QStringLiteral("Er det livsarvinger i uskifteboet?"), gbTillegg);
    la->addWidget(cbUtarving);
    la->addWidget(cbLivsarving);
    gi->addWidget(gbTillegg, rad++, 0, 1, 3);

    auto *gbDiverse = new QGroupBox(QStringLiteral("Diverse"), gbInn);
    auto *gd = new QGridLayout(gbDiverse);
    edtAntArvinger = tall(gbDiverse, 2, true);
    edtAntPant = tall(gbDiverse, 2, true);
    edtAntKjop = tall(gbDiverse, 2, true);
    edtKostnaderRadgiver = tall(gbDiverse, 10, true);
    edtKostnaderAdvokat = tall(gbDiverse, 10, true);
    // Counts are whole; no count or cost is negative.
    for (NumberEdit *e : {edtAntArvinger, edtAntPant, edtAntKjop})
        e->SetGrenser(0, 99, true);
    // No real upper limit is set here. Ten digits can be as much as 9 999 999 999, more than a
    // 32-bit sum can hold, so the overflow handling around beregn() is still needed.
    for (NumberEdit *e : {edtFullVerdiEiendom, edtKostnaderRadgiver, edtKostnaderAdvokat})
        e->SetGrenser(0, HUGE_VALL);
    SI561 = new QCheckBox(QStringLiteral("Skal dokumentavgiften trekkes i beregnet arveavgift?"), gbDiverse);
    btnDokumentavgift = infoKnapp(gbDiverse);
    int d = 0;
    gd->addWidget(new QLabel(QStringLiteral("Antall arvinger"), gbDiverse), d, 0);
    gd->addWidget(edtAntArvinger, d++, 1);
    gd->addWidget(new QLabel(QStringLiteral("Antall tinglyste pantobligasjoner"), gbDiverse), d, 0);
    gd->addWidget(edtAntPant, d++, 1);
    gd->addWidget(new QLabel(QStringLiteral("Antall tinglyste kj\u00f8pekontrakter"), gbDiverse), d, 0);
    gd->addWidget(edtAntKjop, d++, 1);
    gd->addWidget(SI561, d, 0);
    gd->addWidget(btnDokumentavgift, d++, 1, Qt::AlignLeft);
    gd->addWidget(new QLabel(QStringLiteral("Omkostninger til r\u00e5dgiver"), gbDiverse), d, 0);
    gd->addWidget(edtKostnaderRadgiver, d++, 1);
    gd->addWidget(new QLabel(QStringLiteral("Omkostninger til advokat"), gbDiverse), d, 0);
    gd->addWidget(edtKostnaderAdvokat, d++, 1);
    gi->addWidget(gbDiverse, rad++, 0, 1, 3);
    // Tab follows the rows: the question comes between the counts and the costs.
    QWidget::setTabOrder(edtAntKjop, SI561);
    // Each call places its second widget after its first, so the pairs have to be given in the
    // order Tab should follow. Left to the order of creation, both cost fields would come before
    // the question.
    QWidget::setTabOrder(SI561, btnDokumentavgift);
    QWidget::setTabOrder(btnDokumentavgift, edtKostnaderRadgiver);
    kropp->addWidget(gbInn);

    // Results.
    auto *gbUt = new QGroupBox(QStringLiteral("Grunnlagsinformasjon"), this);
    auto *gu = new QGridLayout(gbUt);
    int r = 0;
    // One sentence made of three labels without spacing. The amount in the middle can then change,
    // and have its own tooltip, while the words around it stay fixed.
    auto *avgRad = new QWidget(gbUt);
    auto *lar = new QHBoxLayout(avgRad);
    lar->setContentsMargins(0, 0, 0, 0);
    lar->setSpacing(0);
    lbAvgTekst = new QLabel(QStringLiteral("Dokumentavgift (avgiftsgrunnlag kr "), avgRad);
    lbAvg = new QLabel(avgRad);
    lbAvg->setToolTip(QStringLiteral("Vise utregningen"));
    lar->addWidget(lbAvgTekst);
    lar->addWidget(lbAvg);
    lar->addWidget(new QLabel(QStringLiteral(")"), avgRad));
    lar->addStretch();
    lbDokumentavgift = tall(gbUt, 10, false);
    btnFeilVedDokumentavgift = infoKnapp(gbUt, QStringLiteral("!"));
    gu->addWidget(avgRad, r, 0);
    gu->addWidget(lbDokumentavgift, r, 1);
    gu->addWidget(btnFeilVedDokumentavgift, r++, 2);
    lbTinglysningsgebyrSkjote = tall(gbUt, 10, false);
    gu->addWidget(new QLabel(QStringLiteral("Tinglysningsgebyr skj\u00f8te"), gbUt), r, 0);
    gu->addWidget(lbTinglysningsgebyrSkjote, r++, 1);
    // Adds a result row with a count inside its text and moves r on. The two pointers are
    // references because the lambda creates the widgets and stores them in the members passed in,
    // which Vis fills later.
    auto radMedAntall = [&](const QString &foran, const QString &etter, QLabel *&antall, NumberEdit *&felt) {
        auto *w = new QWidget(gbUt);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        antall = new QLabel(w);
        antall->setMinimumWidth(40);
        antall->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(new QLabel(foran, w));
        l->addWidget(antall);
        l->addWidget(new QLabel(etter, w));
        l->addStretch();
        felt = tall(gbUt, 10, false);
        gu->addWidget(w, r, 0);
        gu->addWidget(felt, r++, 1);
    };
    radMedAntall(QStringLiteral("Tinglyste pantobligasjoner  ("), QStringLiteral(" stk)"), lbAntPant, lbPant);
    radMedAntall(QStringLiteral("Tinglyste kj\u00f8pekontrakter   ("), QStringLiteral(" stk)"), lbAntKjop, lbKjop);
    lbSumAvg = tall(gbUt, 10, false);
    gu->addWidget(new QLabel(QStringLiteral("Sum avgifter \u00e5 betale Statens Kartverk"), gbUt), r, 0);
    gu->addWidget(lbSumAvg, r++, 1);
    Sum = tall(gbUt, 10, false);
    auto *sumTekst = new QLabel(QStringLiteral("Sum omkostninger"), gbUt);
    QFont fet = sumTekst->font();
    fet.setBold(true);
    sumTekst->setFont(fet);
    gu->addWidget(sumTekst, r, 0);
    gu->addWidget(Sum, r++, 1);
    lbOmkUtenDokavg = new QLabel(QStringLiteral("Omkostninger uten dokumentavgift"), gbUt);
    lbOmkUtenDokavgKr = new QLabel(QStringLiteral("kr"), gbUt);
    edtOmkUtenDokavg = tall(gbUt, 10, false);
    gu->addWidget(lbOmkUtenDokavg, r, 0);
    gu->addWidget(edtOmkUtenDokavg, r, 1);
    gu->addWidget(lbOmkUtenDokavgKr, r++, 2);
    kropp->addWidget(gbUt);

    auto *knapper = new QHBoxLayout;
    btnHjelpTilDokumentavgift = infoKnapp(this);
    btnHjelpTilDokumentavgift->setToolTip(QStringLiteral("Hjelp til beregning av dokumentavgift"));
    btnSkrivUt = new QPushButton(QStringLiteral("Skriv ut"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnAvbryt = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnOK->setDefault(true);
    knapper->addWidget(btnHjelpTilDokumentavgift);
    knapper->addWidget(btnSkrivUt);
    knapper->addStretch();
    knapper->addWidget(btnOK);
    knapper->addWidget(btnAvbryt);
    hoved->addLayout(knapper);

    // Stays hidden; SkrivUt hands it over as the browser to print with.
    PRINT_WebBrowser = new QTextBrowser(this);
    PRINT_WebBrowser->hide();

    // Load.
    FModell.aasete = iAasete;
    FModell.sideFullverdi = iFullVerdi;
    FModell.antKjopereIndeks = iAntKjopereIndex;
    // Without the constants object dokAvgSats keeps the value the model started with, and
    // lesSatser() is called without a file name. The rates must be in place before beregn() below.
    if (::KvernloKonstanter) {
        FModell.dokAvgSats = ::KvernloKonstanter->SATSER.DokAvg;
        FModell.lesSatser(::KvernloKonstanter->SatserDataFil());
    } else {
        FModell.lesSatser(QString());
    }
    tb::SentralData si(FKatalog);
    try {
        // A case without a folder or a stored file is no error and gives no message. After a
        // failed load the user is told and the dialog goes on; les() runs in all three cases.
        if (!FKatalog.isEmpty() && si.fileExists())
            si.load();
    } catch (const tb::ESentralData &e) {
        tb::msg::error(QString::fromUtf8(e.what()), this);
    }
    FModell.les(si);
    try {
        // FGyldig is set only when the calculation has come through, so after an overflow accept()
        // knows that it must calculate again before anything is saved.
        FModell.beregn();
        FGyldig = true;
    } catch (const tb::EIntOverflow &) {
        tb::msg::error(kOverflyt, this);
    }
    Vis();

    // Every field and choice recalculates.
    for (NumberEdit *e :
         {edtFullVerdiEiendom, edtAntArvinger, edtAntPant, edtAntKjop, edtKostnaderRadgiver, edtKostnaderAdvokat})
        connect(e, &NumberEdit::exited, this, [this] { Beregn(); });
    // Changing the source of the full value also changes the amount. velgFullverdi() works on a
    // copy of the fields, and only the choice and its amount are moved to FModell at this point.
    connect(rgFullverdi, &QButtonGroup::idClicked, this, [this](int id) {
        tb::Omkostningsberegning n = LesFelter();
        n.velgFullverdi(id);
        FModell.fullverdiIndeks = n.fullverdiIndeks;
        FModell.fullVerdi = n.fullVerdi;
        // Has to come before Beregn, which reads the amount from the field: without this repaint
        // it would read the old amount and undo the choice just made.
        Vis();
        Beregn();
    });
    connect(rgAntKjopere, &QButtonGroup::idClicked, this, [this] { Beregn(); });
    connect(rgType, &QButtonGroup::idClicked, this, [this] { Beregn(); });
    for (QCheckBox *c : {cbUtarving, cbLivsarving, SI561})
        connect(c, &QCheckBox::clicked, this, [this] { Beregn(); });

    connect(btnAntallKjopere, &QToolButton::clicked, this, [this] {
        tb::msg::info(QStringLiteral("OBS!\nTo kj\u00f8pere kan medf\u00f8re st\u00f8rre avgiftsgrunnlag enn en "
                                     "kj\u00f8per alene.\nTo kj\u00f8pere kan ogs\u00e5 ha odelsrettslige negative "
                                     "virkninger."),
                      this);
    });
    connect(btnDokumentavgift, &QToolButton::clicked, this, [this] {
        tb::msg::info(
            QStringLiteral(
                "Arveavgiftslovens \u00a720 gir fra 1.7.1999 adgang til \u00e5 kreve fradrag for innbetalt "
                "dokumentavgift i arveavgift ved arveavgiftsoppgj\u00f8r ved generasjonsskifte i familieeide "
                "bedrifter.\n\nDenne beregningen kan du foreta under optimaliseringskalkylen.\n\nDersom du trekker "
                "fra dokumentavgift i arveavgiften, vil ikke denne inng\u00e5 som omkostninger i tunbyttet"),
            this);
    });
    connect(btnFeilVedDokumentavgift, &QToolButton::clicked, this, [this] {
        tb::msg::info(QStringLiteral("FEIL:\nDu har huket av for \"Utdeling av uskiftebo\" eller \"Skifte\", men "
                                     "ingen arvinger er registrert!"),
                      this);
    });
    connect(btnHjelpTilDokumentavgift, &QToolButton::clicked, this,
            [] { FileUtils::Hjelp(QStringLiteral("Kalkyler\\Dokumentavgift og tinglysningsgebyr.htm")); });
    connect(btnInfoTinglys, &QToolButton::clicked, this, [] {
        FileUtils::Hjelp(QStringLiteral("Tunbytte\\Tinglysing av dokumenter med rettigheter i fast eiendom.htm"));
    });
    connect(btnSkrivUt, &QPushButton::clicked, this, [this] { SkrivUt(); });
    // Leads to the accept() below, which saves before it closes; the other button closes without
    // writing to the case.
    connect(btnOK, &QPushButton::clicked, this, &OmkostningerDialog::accept);
    connect(btnAvbryt, &QPushButton::clicked, this, &OmkostningerDialog::reject);
}

OmkostningerDialog::~OmkostningerDialog()
{
    tb::PageSetupStore::restore();
}

// Returns the sum of the costs, or -1 when the dialog was not accepted. iAntKjopereIndex is
// written only after OK, so a cancel leaves the caller's choice as it was.
int OmkostningerDialog::VisModalTun(const QString &caseFolder, bool iAasete, int &iAntKjopereIndex,
                                            int iFullVerdi, QWidget *parent)
{
    OmkostningerDialog d(caseFolder, iAasete, iAntKjopereIndex, iFullVerdi, parent);
    if (d.exec() != QDialog::Accepted)
        return -1;
    iAntKjopereIndex = d.FModell.antKjopereIndeks;
    return d.FModell.sum;
}

// Starts from a copy of FModell, so that what has no field on the form, such as the rates, iAasete
// and the full value from the page, follows along. Hidden controls are read like the visible ones.
tb::Omkostningsberegning OmkostningerDialog::LesFelter() const
{
    tb::Omkostningsberegning n = FModell;
    n.fullverdiIndeks = rbFullverdiAnnen->isChecked() ? 1 : 0;
    n.fullVerdi = edtFullVerdiEiendom->Verdi();
    n.antKjopereIndeks = rbKjopere2->isChecked() ? 1 : 0;
    // checkedId() is -1 when no button is chosen; that becomes type 0.
    n.type = std::max(0, rgType->checkedId());
    n.utarving = cbUtarving->isChecked();
    n.livsarving = cbLivsarving->isChecked();
    n.antArvinger = edtAntArvinger->Verdi();
    n.antPant = edtAntPant->Verdi();
    n.antKjop = edtAntKjop->Verdi();
    n.trekkDokavg = SI561->isChecked();
    n.radgiver = edtKostnaderRadgiver->Verdi();
    n.advokat = edtKostnaderAdvokat->Verdi();
    return n;
}

// The calculation and the repaint are handed over as two steps, together with the message for an
// overflow.
bool OmkostningerDialog::Beregn()
{
    tb::Omkostningsberegning n = LesFelter();
    return SentralFelter::BeregnUtenOverflyt(
        [&] {
            // Must come first: if it raises, the two assignments are skipped, and FModell and
            // FGyldig stay as the last successful calculation left them.
            n.beregn();
            FModell = n;
            FGyldig = true;
        },
        [this] { Vis(); }, kOverflyt, this);
}

// Paints everything from FModell, the input fields too. An entry that is not in the model is
// therefore replaced by the last accepted figure, and an edit has to go through LesFelter before
// this is called.
void OmkostningerDialog::Vis()
{
    const tb::Omkostningsberegning &m = FModell;
    // Holds back the signals of the choices until the method ends, so that setting them from the
    // model is not taken for a choice by the user.
    const QSignalBlocker b1(rgFullverdi), b2(rgAntKjopere), b3(rgType), b4(cbUtarving), b5(cbLivsarving), b6(SI561);
    (m.fullverdiIndeks == 1 ? rbFullverdiAnnen : rbFullverdiSentral)->setChecked(true);
    const bool annen = m.fullverdiIndeks == 1;
    // The amount can be typed only with the second choice. With the first it is read-only, left
    // out of the Tab order and given the button colour as background.
    edtFullVerdiEiendom->setReadOnly(!annen);
    edtFullVerdiEiendom->setFocusPolicy(annen ? Qt::StrongFocus : Qt::NoFocus);
    QPalette p = edtFullVerdiEiendom->palette();
    p.setColor(QPalette::Base, annen ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    edtFullVerdiEiendom->setPalette(p);
    edtFullVerdiEiendom->SetVerdi(m.fullVerdi);
    (m.antKjopereIndeks == 1 ? rbKjopere2 : rbKjopere1)->setChecked(true);
    // Keeps the array index valid: a type of 5 would check the last button. The model's own value
    // is not altered here.
    rbType[std::clamp(m.type, 0, 2)]->setChecked(true);
    cbUtarving->setChecked(m.utarving);
    cbLivsarving->setChecked(m.livsarving);
    edtAntArvinger->SetVerdi(m.antArvinger);
    edtAntPant->SetVerdi(m.antPant);
    edtAntKjop->SetVerdi(m.antKjop);
    SI561->setChecked(m.trekkDokavg);
    edtKostnaderRadgiver->SetVerdi(m.radgiver);
    edtKostnaderAdvokat->SetVerdi(m.advokat);

    // Visibility.
    lbOmkUtenDokavg->setVisible(m.visUtenDokavg());
    lbOmkUtenDokavgKr->setVisible(m.visUtenDokavg());
    edtOmkUtenDokavg->setVisible(m.visUtenDokavg());
    btnAntallKjopere->setVisible(m.visAntKjopereVarsel());
    // Hiding a control does not clear it. A tick set earlier stays in the model and comes back
    // when the control is shown again.
    gbTillegg->setVisible(m.visTillegg());
    cbUtarving->setVisible(m.visUtarving());
    cbLivsarving->setVisible(m.visLivsarving());
    SI561->setVisible(m.visTrekkDokavg);
    btnDokumentavgift->setVisible(m.visTrekkDokavg);
    // Appears together with the word "Feil" in place of the basis amount, and explains it when
    // clicked.
    btnFeilVedDokumentavgift->setVisible(m.grunnlagFeil);
    btnInfoTinglys->setVisible(m.visInfoTinglys());

    // Results.
    lbAvg->setText(m.grunnlagFeil ? QStringLiteral("Feil") : tb::formatNumberText(m.grunnlag, 0, true));
    lbDokumentavgift->SetVerdi(m.dokumentavgift);
    lbTinglysningsgebyrSkjote->SetVerdi(m.tingSkjote);
    // The counts stand inside a sentence in plain labels, so they are rounded to whole numbers and
    // turned into text here.
    lbAntPant->setText(QString::number(tb::roundToInt32(m.antPant)));
    lbAntKjop->setText(QString::number(tb::roundToInt32(m.antKjop)));
    lbPant->SetVerdi(m.pant);
    lbKjop->SetVerdi(m.kjop);
    lbSumAvg->SetVerdi(m.sumAvg);
    Sum->SetVerdi(m.sum);
    edtOmkUtenDokavg->SetVerdi(m.omkUtenDokavg);
}

// Once a calculation has succeeded FGyldig stays set, and OK saves the last accepted figures
// without calculating again. If none has, one more attempt is made. When that or the saving fails,
// the dialog stays open with the entries in place; the closing call comes last for that reason.
void OmkostningerDialog::accept()
{
    if (!FGyldig && !Beregn())
        return;
    try {
        SaveData();
    } catch (const std::exception &e) {
        tb::msg::error(QString::fromUtf8(e.what()), this);
        return;
    }
    QDialog::accept();
}

// Without a case folder nothing is written, and accept() still closes the dialog. Errors from
// loading or saving are not caught here but reported by accept().
void OmkostningerDialog::SaveData()
{
    if (FKatalog.isEmpty())
        return;
    tb::SentralData si(FKatalog);
    // The stored data are read afresh so that the model is written on top of what the case holds
    // now. If the reading raises, save() is not reached and the file is left alone.
    if (si.fileExists())
        si.load();
    FModell.skriv(si);
    si.save();
}

QString OmkostningerDialog::Malfil()
{
    return tb::Paths::in(tb::rapportMappe(), tb::Paths::TransferCostReportFile);
}

// Gives an empty name when there is no case folder or the info file cannot be loaded; the report
// is then made without it.
QString OmkostningerDialog::SelgerNavn() const
{
    // The register's seller name: the case attribute "Navn".
    tb::KeyValueList info;
    if (FKatalog.isEmpty() || !info.load(tb::Paths::infoFile(FKatalog)))
        return QString();
    return info.value(QStringLiteral("Navn"));
}

// Returns an empty text when the template file does not exist. Otherwise the template is read and
// each tag is replaced by what the lambda gives for it. Nothing is calculated here: the report
// shows the figures as they stand.
QString OmkostningerDialog::Rapport() const
{
    const QString mal = Malfil();
    if (!QFileInfo(mal).isFile())
        return QString();
    const tb::Omkostningsberegning &m = FModell;
    // Fetched once before the tags are filled, so the info file is not read again for each place
    // the name is used.
    const QString navn = SelgerNavn();
    // Takes the text as the field shows it, so printed figures have the same format as those on
    // screen.
    auto tekst = [](const NumberEdit *e) { return e->text().trimmed(); };
    auto tag = [&](const QString &t) -> QString {
        if (t == u"CSSFILE")
            return tb::Paths::in(tb::rapportMappe(), tb::Paths::ReportStyleFile);
        if (t == u"DATOTID")
            return tb::Clock::instance().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        if (t == u"SI_NAVN")
            return navn;
        if (t == u"SI_FULLVERDI")
            return tekst(edtFullVerdiEiendom);
        // value() gives an empty text for an index outside the list, so an unknown type leaves the
        // place blank.
        if (t == u"SI_TYPETUNBYTTE")
            return tb::Omkostningsberegning::typer().value(m.type);
        // The tags come in pairs: this one tells whether the question applies, and SI_TILLEGG1
        // below gives the answer. The test is the same one that shows or hides the tick box in
        // Vis.
        if (t == u"SI_VISTILEGG1")
            return betingelse(m.visUtarving());
        if (t == u"SI_VISTILEGG2")
            return betingelse(m.visLivsarving());
        if (t == u"SI_TILLEGG1")
            return jaNei(m.utarving);
        if (t == u"SI_TILLEGG2")
            return jaNei(m.livsarving);
        if (t == u"SI_ANTKJOPERE")
            return tb::Omkostningsberegning::kjopere().value(m.antKjopereIndeks);
        if (t == u"SI_ANTARVINGER")
            return tekst(edtAntArvinger);
        if (t == u"SI_ANTPANT")
            return tekst(edtAntPant);
        if (t == u"SI_ANTKONTR")
            return tekst(edtAntKjop);
        if (t == u"SI_TREKKIARVEAVGIFT")
            return jaNei(m.trekkDokavg);
        // Taken from the label and not from the model, so a faulty basis is printed as "Feil" too.
        if (t == u"SI_DOKUMENTAVGIFTGRUNNLAG")
            return lbAvg->text();
        if (t == u"SI_DOKUMENTAVGIFT")
            return tekst(lbDokumentavgift);
        if (t == u"SI_TINGSKJOTE")
            return tekst(lbTinglysningsgebyrSkjote);
        if (t == u"SI_TINGPANT")
            return tekst(lbPant);
        if (t == u"SI_TINGKONTRAKT")
            return tekst(lbKjop);
        if (t == u"SI_SUMTINGRETTEN")
            return tekst(lbSumAvg);
        if (t == u"SI_OMKRADGIVER")
            return tekst(edtKostnaderRadgiver);
        if (t == u"SI_OMKADVOKAT")
            return tekst(edtKostnaderAdvokat);
        if (t == u"SI_SUMOMKOSTNINGER")
            return tekst(Sum);
        // The same test that shows the total without the document fee on screen, so paper and
        // screen include that line in the same cases.
        if (t == u"SI_VISTREKKIARVEAVGIFT")
            return betingelse(m.visUtenDokavg());
        if (t == u"SI_SUMOMKOSTNINGERUTENDOKAVG")
            return tekst(edtOmkUtenDokavg);
        // A tag not known here is replaced by nothing.
        return QString();
    };
    return tb::fyllHtmlMal(tb::TextFile::readAll(mal), tag);
}

// Hands the report over as a function, so the text is built when SkrivUtRapport calls for it. The
// template path goes along separately, and pdfFil is passed on unchanged.
bool OmkostningerDialog::SkrivUt(const QString &pdfFil)
{
    return SkrivUtRapport(PRINT_WebBrowser, [this] { return Rapport(); }, Malfil(), this, pdfFil);
}
