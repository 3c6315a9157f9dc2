#include "KaarSelgerDialog.h"

#include "NumberEdit.h"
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

KaarSelgerDialog::KaarSelgerDialog(const QString &caseFolder, QWidget *parent)
    : KaarDialog(caseFolder, false, QStringLiteral("Aldersberegning selger"),
                  QStringLiteral("Aldersberegning selgers ektefelle"), parent)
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
    VelgKjonn(innehaver, FSentral.value(KjonnSelger), true);
    VelgKjonn(ektefelle, FSentral.value(KjonnEktefelle), false);
    edAarligBo->SetVerdi(myStrToInt(FSentral.value(AarligBo), 0));
    edAarligAnnet->SetVerdi(myStrToInt(FSentral.value(AarligAnnet), 0));
    edEndeligBo->SetVerdi(myStrToInt(FSentral.value(EndeligBo), 0));
    edEndeligAnnet->SetVerdi(myStrToInt(FSentral.value(EndeligAnnet), 0));
    Start();
}

QString KaarSelgerDialog::FodselsdatoInnehaver() const
{
    return innehaver.lbFodselsdato->text();
}

QString KaarSelgerDialog::FodselsdatoEktefelle() const
{
    return ektefelle.lbFodselsdato->text();
}

void KaarSelgerDialog::SkrivNokler()
{
    FSentral.setValue(AarligBo, QString::number(edAarligBo->I()));
    FSentral.setValue(AarligAnnet, QString::number(edAarligAnnet->I()));
    FSentral.setBool(SaerligSelger, innehaver.cbSaerlig->isChecked());
    FSentral.setValue(KjonnSelger, Kjonn(innehaver));
    FSentral.setValue(EndeligBo, QString::number(edEndeligBo->I()));
    FSentral.setValue(EndeligAnnet, QString::number(edEndeligAnnet->I()));
    if (EktefelleVist()) {
        FSentral.setBool(SaerligEktefelle, ektefelle.cbSaerlig->isChecked());
        FSentral.setValue(KjonnEktefelle, Kjonn(ektefelle));
    }
}

bool KaarSelgerDialog::VisModal(const QString &caseFolder, tb::VerdierKaar1 &iVerdier, QWidget *parent)
{
    KaarSelgerDialog d(caseFolder, parent);
    d.exec();
    if (!d.FLagret)
        return false;
    iVerdier.KapBoDelsum1 = d.FModell.endeligBo;
    iVerdier.KapAnnetKarDelsum1 = d.FModell.endeligAnnet;
    iVerdier.SI515 = d.FModell.endeligTotal();
    return true;
}
