#include "KaarAndreDialog.h"

#include "MessageService.h"
#include "Konvertering.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QLatin1StringView FodtInnehaver{"620"};
const QLatin1StringView KjonnInnehaver{"621"};
const QLatin1StringView SaerligInnehaver{"622"};
const QLatin1StringView Gift{"623"};
const QLatin1StringView FodtEktefelle{"624"};
const QLatin1StringView KjonnEktefelle{"625"};
const QLatin1StringView SaerligEktefelle{"626"};
const QLatin1StringView AarligBo{"627"};
const QLatin1StringView AarligAnnet{"628"};
const QLatin1StringView EndeligBo{"629"};
const QLatin1StringView EndeligAnnet{"630"};

} // namespace

KaarAndreDialog::KaarAndreDialog(const QString &caseFolder, QWidget *parent)
    : KaarDialog(caseFolder, true, QStringLiteral("Aldersberegning"), QStringLiteral("Aldersberegning ektefelle"),
                 {KjonnInnehaver, KjonnEktefelle, AarligBo, AarligAnnet, EndeligBo, EndeligAnnet}, parent)
{
    auto *g = qobject_cast<QGridLayout *>(innehaver.gb->layout());
    cbGift = new QCheckBox(QStringLiteral("Gift"), innehaver.gb);
    btnRegistrereEktefelle = new QPushButton(QStringLiteral("Registrere ektefelle"), innehaver.gb);
    const int rad = g->rowCount();
    g->addWidget(cbGift, rad, 0);
    g->addWidget(btnRegistrereEktefelle, rad, 1);
    // Tab reaches them in the holder's group, after the sex.
    QWidget::setTabOrder(innehaver.rbKvinne, cbGift);
    QWidget::setTabOrder(cbGift, btnRegistrereEktefelle);
    connect(cbGift, &QCheckBox::toggled, this, &KaarAndreDialog::GiftEndret);
    connect(btnRegistrereEktefelle, &QPushButton::clicked, this, [this] { cbGift->setChecked(true); });
    innehaver.edFodselsdato->installEventFilter(this);
    ektefelle.edFodselsdato->installEventFilter(this);

    Les();
    innehaver.edFodselsdato->setText(FSentral.value(FodtInnehaver));
    cbGift->setChecked(StrToBool(FSentral.value(Gift)));
    GiftEndret();
    ektefelle.edFodselsdato->setText(FSentral.value(FodtEktefelle));
    // What was stored stands until the user changes it (an unreadable date
    // gives no age and no factor).
    FGodInnehaver = innehaver.edFodselsdato->displayText();
    FGodEktefelle = ektefelle.edFodselsdato->displayText();
    Start();
}

void KaarAndreDialog::GiftEndret()
{
    VisEktefelle(cbGift->isChecked());
    btnRegistrereEktefelle->setVisible(!cbGift->isChecked());
}

bool KaarAndreDialog::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && (o == innehaver.edFodselsdato || o == ektefelle.edFodselsdato)) {
        // The window losing the front, or a menu, is no leaving.
        const auto grunn = static_cast<QFocusEvent *>(e)->reason();
        if (grunn != Qt::ActiveWindowFocusReason && grunn != Qt::PopupFocusReason)
            Beregn();
    }
    return KaarDialog::eventFilter(o, e);
}

void KaarAndreDialog::FoerBeregning()
{
    SjekkDatoer();
    OppdaterAlder();
}

bool KaarAndreDialog::FoerLagring()
{
    const QString for1 = innehaver.edFodselsdato->displayText();
    const QString for2 = ektefelle.edFodselsdato->displayText();
    const bool ok = SjekkDatoer();
    if (for1 != innehaver.edFodselsdato->displayText() || for2 != ektefelle.edFodselsdato->displayText())
        Beregn();
    return ok;
}

bool KaarAndreDialog::SjekkDatoer()
{
    bool ok = true;
    const QDate referanse = Referansedato();
    const std::pair<QLineEdit *, QString *> felter[] = {{innehaver.edFodselsdato, &FGodInnehaver},
                                                        {ektefelle.edFodselsdato, &FGodEktefelle}};
    for (const auto &[felt, god] : felter) {
        if (felt->displayText() == *god || (felt == ektefelle.edFodselsdato && !EktefelleVist()))
            continue;
        QString melding;
        const std::optional<QString> dato = LesFodselsdato(felt->displayText(), referanse, &melding);
        if (!dato) {
            felt->setText(*god);
            tb::msg::warning(melding, this);
            ok = false;
            continue;
        }
        felt->setText(*dato);
        *god = felt->displayText();
    }
    return ok;
}

void KaarAndreDialog::SkrivNokler()
{
    FSentral.setValue(KjonnInnehaver, Kjonn(innehaver));
    FSentral.setDate(FodtInnehaver, innehaver.edFodselsdato->displayText());
    FSentral.setBool(SaerligInnehaver, innehaver.cbSaerlig->isChecked());
    FSentral.setBool(Gift, cbGift->isChecked());
    if (cbGift->isChecked()) {
        FSentral.setValue(KjonnEktefelle, Kjonn(ektefelle));
        FSentral.setDate(FodtEktefelle, ektefelle.edFodselsdato->displayText());
        FSentral.setBool(SaerligEktefelle, ektefelle.cbSaerlig->isChecked());
    } else {
        FSentral.remove(KjonnEktefelle);
        FSentral.remove(FodtEktefelle);
        FSentral.remove(SaerligEktefelle);
    }
    SkrivAarlige();
    SkrivEndelige();
}

bool KaarAndreDialog::VisModal(const QString &caseFolder, tb::VerdierKaar2 &iVerdier, QWidget *parent)
{
    KaarAndreDialog d(caseFolder, parent);
    return d.Kjor(iVerdier.KapBoDelsum2, iVerdier.KapAnnetKarDelsum2, iVerdier.SI523);
}
