/*
 * Fills the shared annuity dialog with the seller and, when the stored civil status is married or
 * registered partner, the spouse. The constructor loads the central data, sets the birth-date
 * labels and then starts the first calculation. The overrides supply the identity numbers and
 * write the dialog's keys back into the central data.
 */
#include "KaarSelgerDialog.h"

#include "Konvertering.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace {

const QLatin1StringView AarligBo{"602"};
const QLatin1StringView AarligAnnet{"603"};
const QLatin1StringView SaerligSelger{"604"};
const QLatin1StringView SaerligEktefelle{"605"};
const QLatin1StringView EndeligBo{"607"};
const QLatin1StringView EndeligAnnet{"608"};
const QLatin1StringView KjonnSelger{"609"};
const QLatin1StringView KjonnEktefelle{"610"};

} // namespace

// The six keys fill Nokler by position and share one type, so a swapped pair would still compile
// and store values under the wrong key.
KaarSelgerDialog::KaarSelgerDialog(const QString &caseFolder, QWidget *parent)
    : KaarDialog(caseFolder, false, QStringLiteral("Aldersberegning selger"),
                 QStringLiteral("Aldersberegning selgers ektefelle"),
                 {KjonnSelger, KjonnEktefelle, AarligBo, AarligAnnet, EndeligBo, EndeligAnnet}, parent)
{
    Les();
    const QString status = tb::normalizedSivilstatus(FSentral.value(tb::SentralKey::SelgerSivilstatus));
    const bool gift = status == u"Gift" || status == u"Registrert partner";
    VisEktefelle(gift);
    // The first six digits of the identity number (in either stored form).
    auto fodt = [this](QLatin1StringView key) { return DDMMYY2DDMMYYYY(FSentral.identityNumber(key).left(6)); };
    innehaver.lbFodselsdato->setText(fodt(tb::SentralKey::SelgerFodselsnr));
    if (gift)
        ektefelle.lbFodselsdato->setText(fodt(tb::SentralKey::SelgerEktefelleFodselsnr));
    // Comes last, since the first calculation takes the ages from the birth dates set above.
    Start();
}

void KaarSelgerDialog::SkrivNokler()
{
    SkrivAarlige();
    FSentral.setBool(SaerligSelger, innehaver.cbSaerlig->isChecked());
    FSentral.setValue(KjonnSelger, Kjonn(innehaver));
    SkrivEndelige();
    // With the spouse hidden these two keys are not written here, so values stored earlier for the
    // spouse stay.
    if (EktefelleVist()) {
        FSentral.setBool(SaerligEktefelle, ektefelle.cbSaerlig->isChecked());
        FSentral.setValue(KjonnEktefelle, Kjonn(ektefelle));
    }
}

QString KaarSelgerDialog::Fodselsnr(bool ektefelle) const
{
    return FSentral.identityNumber(ektefelle ? tb::SentralKey::SelgerEktefelleFodselsnr
                                             : tb::SentralKey::SelgerFodselsnr);
}

bool KaarSelgerDialog::VisModal(const QString &caseFolder, tb::VerdierKaar1 &iVerdier, QWidget *parent)
{
    KaarSelgerDialog d(caseFolder, parent);
    return d.Kjor(iVerdier.KapBoDelsum1, iVerdier.KapAnnetKarDelsum1, iVerdier.SI515);
}
