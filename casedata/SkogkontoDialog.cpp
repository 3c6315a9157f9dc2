/*
 * Shows a case's timber-account figures and works out the over-/underheng from them. Les fills the
 * fields from the central data, Beregn carries them into a tb::Tommerkonto, calculates and shows
 * the results, and Lagre writes the model back. Lagre reads the model and not the fields, so what
 * was typed last is stored only if Beregn has succeeded first. VisModal runs these steps in order
 * around the dialog.
 */
#include "SkogkontoDialog.h"

#include "CheckedMath.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "SentralData.h"
#include "VerdiVeiledere.h"
#include "Konvertering.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString nokkel(const char *navn)
{
    return QString(tb::SentralKey::PrefixVerdierLatentSkatt) + QLatin1String(navn);
}

// rad counts from 1 to 4, one more than the array index: row 4 has the key ending in
// "FaktiskInntekt4" and sits at index 3.
QString inntektNokkel(int rad)
{
    return QString(tb::SentralKey::PrefixVerdierLatentSkatt) + QStringLiteral("FaktiskInntekt%1").arg(rad);
}

const QString Overflyt = QStringLiteral("Bel\u00f8pene er for store til \u00e5 beregnes.\nOver-/underhenget er ikke "
                                        "endret.");

} // namespace

SkogkontoDialog::SkogkontoDialog(const QString &caseFolder, QWidget *parent)
    : QDialog(parent)
    , FKatalog(caseFolder)
{
    setWindowTitle(QStringLiteral("Detaljer om t\u00f8mmerkonto"));
    auto *hoved = new QVBoxLayout(this);
    auto *tittel = new QLabel(QStringLiteral("Beregning av over-/underheng"), this);
    QFont f = tittel->font();
    f.setBold(true);
    tittel->setFont(f);
    hoved->addWidget(tittel);

    auto *g = new QGridLayout;
    auto aar = [this] {
        auto *e = new NumberEdit(this);
        e->SetAarstall(1900, 2100);
        return e;
    };
    edTunbytteAar = aar();
    edForste = aar();
    edOppstart = aar();
    g->addWidget(new QLabel(QStringLiteral("Tunbytte\u00e5r"), this), 0, 0);
    g->addWidget(edTunbytteAar, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("F\u00f8rste hele eie\u00e5r"), this), 1, 0);
    g->addWidget(edForste, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Oppstarts\u00e5r for gj.sn.likning"), this), 2, 0);
    g->addWidget(edOppstart, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Faktisk inntekt"), this), 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Full verdi"), this), 3, 2);
    for (int rad = 4; rad >= 1; --rad) {
        const int linje = 4 + (4 - rad);
        g->addWidget(new QLabel(QString::number(2017 - rad), this), linje, 0);
        auto *inn = new NumberEdit(this);
        inn->SetMaxLength(14);
        auto *ut = new NumberEdit(this);
        ut->SetMaxLength(14);
        ut->setReadOnly(true);
        // The result fields are skipped by tab and click, so focus moves between the inputs only.
        ut->setFocusPolicy(Qt::NoFocus);
        edInntekt[rad - 1] = inn;
        edUbeskattet[rad - 1] = ut;
        g->addWidget(inn, linje, 1);
        g->addWidget(ut, linje, 2);
    }
    edOverUnderheng = new NumberEdit(this);
    edOverUnderheng->SetMaxLength(14);
    edOverUnderheng->setReadOnly(true);
    edOverUnderheng->setFocusPolicy(Qt::NoFocus);
    edOverUnderheng->SetVisNull(true);
    g->addWidget(new QLabel(QStringLiteral("Over-/underheng"), this), 8, 0);
    g->addWidget(edOverUnderheng, 8, 2);
    hoved->addLayout(g);

    btnOK = tb::bunnrad(this, hoved,
                        {{QStringLiteral("Skogbeskatning - Skogkurs veileder"),
                          QStringLiteral("2018-01-Veileder-skogbeskatning.pdf")}});

    // Connected last, because Beregn reads every one of these fields and they must all exist. The
    // result fields are left out, as Beregn itself fills them.
    for (NumberEdit *e : {edTunbytteAar, edForste, edOppstart, edInntekt[0], edInntekt[1], edInntekt[2], edInntekt[3]})
        connect(e, &NumberEdit::exited, this, [this] { Beregn(); });
}

bool SkogkontoDialog::Les()
{
    tb::SentralData s(FKatalog);
    try {
        s.load();
    } catch (const tb::ESentralData &e) {
        tb::msg::error(QString::fromUtf8(e.what()), this);
        return false;
    }
    edTunbytteAar->SetVerdi(myStrToInt(s.value(nokkel("TunbytteAar")), 2018));
    edForste->SetVerdi(myStrToInt(s.value(nokkel("Forste")), 2000));
    edOppstart->SetVerdi(myStrToInt(s.value(nokkel("Oppstart")), 2000));
    for (int rad = 1; rad <= 4; ++rad)
        edInntekt[rad - 1]->SetVerdi(myStrToInt(s.value(inntektNokkel(rad)), 0));
    // Saved figures that overflow make this false as well, and VisModal then returns without
    // showing the dialog.
    return Beregn();
}

bool SkogkontoDialog::Beregn()
{
    try {
        // The work is done on a copy, so an overflow part way leaves FModell with its last
        // complete result.
        tb::Tommerkonto t = FModell;
        t.tunbytteAar = edTunbytteAar->I();
        t.forsteHeleEieaar = edForste->I();
        t.oppstartsaar = edOppstart->I();
        for (int k = 0; k < 4; ++k)
            t.faktiskInntekt[k] = edInntekt[k]->I();
        t.beregn();
        FModell = t;
    } catch (const tb::EIntOverflow &) {
        tb::msg::error(Overflyt, this);
        return false;
    }
    // Reached only after a successful calculation. After an overflow the result fields keep their
    // earlier figures while the inputs keep what was typed.
    for (int k = 0; k < 4; ++k)
        edUbeskattet[k]->SetVerdi(FModell.ubeskattet[k]);
    edOverUnderheng->SetVerdi(FModell.overUnderheng);
    return true;
}

bool SkogkontoDialog::Lagre()
{
    tb::SentralData s(FKatalog);
    try {
        // The file is read afresh, so the seven values are laid over its present content and not
        // over what Les saw before the dialog opened.
        s.load();
        s.setValue(nokkel("TunbytteAar"), QString::number(FModell.tunbytteAar));
        s.setValue(nokkel("Forste"), QString::number(FModell.forsteHeleEieaar));
        s.setValue(nokkel("Oppstart"), QString::number(FModell.oppstartsaar));
        // The order of writing does not matter, since each row has its own key.
        for (int rad = 4; rad >= 1; --rad)
            s.setValue(inntektNokkel(rad), QString::number(FModell.faktiskInntekt[rad - 1]));
        s.save();
    } catch (const tb::ESentralData &e) {
        tb::msg::error(QString::fromUtf8(e.what()), this);
        return false;
    }
    return true;
}

bool SkogkontoDialog::VisModal(const QString &caseFolder, std::int32_t &iVerdi, QWidget *parent)
{
    SkogkontoDialog d(caseFolder, parent);
    if (!d.Les())
        return false;
    d.exec();
    // Calculates once more, since the dialog can close while a field is still being edited. If
    // that overflows, Lagre is not run and the file stays as it was.
    if (!d.Beregn() || !d.Lagre())
        return false;
    // Set only after the save has succeeded, so the caller's figure and the stored ones change
    // together.
    iVerdi = d.FModell.overUnderheng;
    return true;
}
