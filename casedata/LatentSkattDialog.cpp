/*
 * Puts eleven input rows and a sum on a grid and keeps them in step with one calculation model.
 * Figures go from the caller's record into the fields, from the fields into a copy of the model,
 * and back to the screen once that copy has been calculated without overflow. VisModal runs the
 * whole course: Fyll, Beregn, the event loop, Beregn again, then the copy back. Beregn reads the
 * fields, so Fyll has to come first.
 */
#include "LatentSkattDialog.h"

#include "CheckedMath.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "SkogkontoDialog.h"
#include "VerdiVeiledere.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Overflyt = QStringLiteral("Bel\u00f8pene er for store til \u00e5 beregnes.\nLatent skatt er ikke "
                                        "endret.");

// With lesbar true the user can type in the field; with false it is a read-only field for a
// computed figure.
NumberEdit *felt(QWidget *parent, int desimaler, bool lesbar, int lengde = 14)
{
    auto *e = new NumberEdit(parent);
    e->SetDesimaler(desimaler);
    e->SetMaxLength(lengde);
    e->SetVisNull(true);
    e->setReadOnly(!lesbar);
    if (!lesbar)
        e->setFocusPolicy(Qt::NoFocus); // computed: Tab passes it
    return e;
}

// Changes the text colour only, so a grey field can still be edited. Both colours come from the
// application's palette, and switching back does not depend on what the field had before.
void settGraa(NumberEdit *e, bool graa)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, graa ? QApplication::palette().color(QPalette::Disabled, QPalette::WindowText)
                                    : QApplication::palette().color(QPalette::Text));
    e->setPalette(p);
}

} // namespace

LatentSkattDialog::LatentSkattDialog(const QString &caseFolder, QWidget *parent)
    : QDialog(parent)
    , FKatalog(caseFolder)
{
    setWindowTitle(QStringLiteral("Latent skatt"));
    auto *hoved = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    const char16_t *const overskrifter[] = {u"Verdi\nskatteposisjon",  u"Skatt (%) Alm + PI",
                                            u"Nominell skatt",         u"Ant \u00e5r",
                                            u"Neddiskont.\nrente (%)", u"N\u00e5verdi\nlatent skatt"};
    for (int k = 0; k < 6; ++k) {
        auto *l = new QLabel(QString::fromUtf16(overskrifter[k]), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        g->addWidget(l, 0, k + 1);
    }
    int rad = 1;
    for (int i : tb::LatentSkattBeregning::visningsrekkefolge()) {
        g->addWidget(new QLabel(tb::LatentSkattBeregning::ledetekst(i), this), rad, 0);
        edVerdi[i] = felt(this, 0, true);
        edSkattPst[i] = felt(this, 2, true, 8);
        edNominell[i] = felt(this, 0, false);
        edAntAar[i] = felt(this, 0, true, 4);
        edRente[i] = felt(this, 2, true, 8);
        edNaverdi[i] = felt(this, 0, false);
        // Rates are percentages; a negative one would turn the line's sign.
        edSkattPst[i]->SetGrenser(0, 100);
        edRente[i]->SetGrenser(0, 100);
        edAntAar[i]->SetGrenser(0, 999);
        NumberEdit *kolonne[] = {edVerdi[i], edSkattPst[i], edNominell[i], edAntAar[i], edRente[i], edNaverdi[i]};
        for (int k = 0; k < 6; ++k)
            g->addWidget(kolonne[k], rad, k + 1);
        connect(edVerdi[i], &NumberEdit::exited, this, [this] { Beregn(); });
        // Leaving one of these fields takes the grey off that field alone; the other two in the
        // row keep their colour.
        for (NumberEdit *e : {edSkattPst[i], edAntAar[i], edRente[i]})
            connect(e, &NumberEdit::exited, this, [this, e] {
                settGraa(e, false);
                Beregn();
            });
        if (i == 10) {
            btnTommerkonto = new QToolButton(this);
            btnTommerkonto->setText(QStringLiteral("..."));
            btnTommerkonto->setToolTip(QStringLiteral("Detaljer om t\u00f8mmerkonto"));
            g->addWidget(btnTommerkonto, rad, 7);
            connect(btnTommerkonto, &QToolButton::clicked, this, &LatentSkattDialog::Tommerkonto);
        }
        ++rad;
    }
    edSum = felt(this, 0, false);
    auto *lSum = new QLabel(QStringLiteral("Sum latent skatt"), this);
    QFont f = lSum->font();
    f.setBold(true);
    lSum->setFont(f);
    g->addWidget(lSum, rad, 0);
    // Column 6 holds the present values, so the sum stands under the figures it adds.
    g->addWidget(edSum, rad, 6);
    hoved->addLayout(g);

    const struct {
        const char16_t *tekst;
        const char *fil;
    } veiledere[] = {
        {u"Skatteetatens beregningsmodell for latent skatt", "2014-11-Skatteetaten-BeregningsmodellLatentSkatt.pdf"},
        {u"Tunbytte AS sin kommentarer til temaet", "2021-09-TunbytteAS-LatentSkatt.pdf"},
        {u"Info om postene i dette skjermbildet", "2021-09-TunbytteAS-LatentSkattInfoOmPostene.pdf"},
        {u"Skogbeskatning - Skogkurs veileder", "2018-01-Veileder-skogbeskatning.pdf"},
    };
    auto *gv = new QGridLayout;
    int vr = 0;
    for (const auto &v : veiledere) {
        const auto [b, l] = tb::veilederLenke(QString::fromUtf16(v.tekst), QString::fromLatin1(v.fil), this);
        gv->addWidget(b, vr, 0);
        gv->addWidget(l, vr, 1);
        ++vr;
    }
    gv->setColumnStretch(2, 1);
    hoved->addLayout(gv);

    btnOK = tb::bunnrad(this, hoved);
}

// Rows with an amount of 0 get grey rates and years. Nothing is calculated here: the results shown
// are those fra() left in the model, until Beregn has run.
void LatentSkattDialog::Fyll(const tb::VerdierLatentSkatt &v)
{
    FModell.fra(v);
    for (int i = 0; i < Linjer; ++i) {
        const auto &l = FModell.linjer[i];
        edVerdi[i]->SetVerdi(l.verdi);
        edSkattPst[i]->SetVerdi(l.skattPst);
        edAntAar[i]->SetVerdi(l.antAar);
        edRente[i]->SetVerdi(l.neddiskontPst);
        for (NumberEdit *e : {edSkattPst[i], edAntAar[i], edRente[i]})
            settGraa(e, l.verdi == 0);
    }
    Vis();
}

// Works on the copy m and assigns it to FModell only after beregn() has returned. An overflow
// therefore leaves the model and the shown results as they were, while the input fields keep what
// the user typed and can be corrected.
bool LatentSkattDialog::Beregn()
{
    try {
        tb::LatentSkattBeregning m = FModell;
        for (int i = 0; i < Linjer; ++i) {
            auto &l = m.linjer[i];
            l.verdi = edVerdi[i]->I();
            l.skattPst = edSkattPst[i]->Verdi();
            l.antAar = edAntAar[i]->Verdi();
            l.neddiskontPst = edRente[i]->Verdi();
        }
        m.beregn();
        FModell = m;
    } catch (const tb::EIntOverflow &) {
        tb::msg::error(Overflyt, this);
        return false;
    }
    Vis();
    return true;
}

// Writes the results only. The input fields are left alone, so showing new results never reformats
// or replaces an entry.
void LatentSkattDialog::Vis()
{
    for (int i = 0; i < Linjer; ++i) {
        edNominell[i]->SetVerdi(FModell.linjer[i].nominell);
        edNaverdi[i]->SetVerdi(FModell.linjer[i].naverdi);
    }
    edSum->SetVerdi(FModell.sum);
}

void LatentSkattDialog::Tommerkonto()
{
    std::int32_t verdi = 0;
    if (!SkogkontoDialog::VisModal(FKatalog, verdi, this))
        return;
    edVerdi[10]->SetVerdi(verdi);
    settGraa(edSkattPst[10], false);
    settGraa(edAntAar[10], false);
    settGraa(edRente[10], false);
    Beregn();
}

bool LatentSkattDialog::VisModal(const QString &caseFolder, tb::VerdierLatentSkatt &iVerdier, QWidget *parent)
{
    LatentSkattDialog d(caseFolder, parent);
    d.Fyll(iVerdier);
    // The return value is not used: after an overflow message the dialog still opens, so that the
    // figures can be corrected.
    d.Beregn();
    d.exec();
    // The result of exec() is ignored because every way of closing keeps the entries. This last
    // reading takes the fields as they stand at closing; if they overflow, iVerdier is not
    // touched.
    if (!d.Beregn())
        return false;
    try {
        d.FModell.til(iVerdier);
    } catch (const tb::EIntOverflow &) {
        tb::msg::error(Overflyt, parent);
        return false;
    }
    return true;
}
