/*
 * Fills the two-person annuity dialog from one set of numbered keys and adds a marriage switch and
 * editable birth dates. The constructor loads the case, fills the fields and then calls Start,
 * which does the first calculation. Leaving a birth-date field runs Beregn, which comes back here
 * through FoerBeregning to check the dates and refresh the ages. On OK the base class calls
 * FoerLagring and then SkrivNokler. FGodInnehaver and FGodEktefelle carry the last accepted text
 * of each date between these calls.
 */
#include "KaarAndreDialog.h"

#include "MessageService.h"
#include "Konvertering.h"
#include "SentralFelter.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// SkrivNokler removes 624, 625 and 626 when the marriage box is off; the other keys here are
// written at every save.
const QLatin1StringView NavnInnehaver{"618"};
const QLatin1StringView FodselsnrInnehaver{"619"};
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

// The keys in braces go by position, sex, yearly and final values, so their order must match the
// base class's Nokler. The true asks ByggPerson for editable birth dates, which the event filter
// and SjekkDatoer depend on.
KaarAndreDialog::KaarAndreDialog(const QString &caseFolder, QWidget *parent)
    : KaarDialog(caseFolder, true, QStringLiteral("Aldersberegning"), QStringLiteral("Aldersberegning ektefelle"),
                 {KjonnInnehaver, KjonnEktefelle, AarligBo, AarligAnnet, EndeligBo, EndeligAnnet}, parent)
{
    // The holder's name and birth number above the age groups.
    auto *gbHaver = new QGroupBox(QStringLiteral("Rettighetshaver"), this);
    auto *gh = new QGridLayout(gbHaver);
    edNavn = SentralFelter::NyttFelt(gbHaver, "edNavn");
    edFodselsnr = SentralFelter::NyttFelt(gbHaver, "edFodselsnr", 11);
    edFodselsnr->setMinimumWidth(edFodselsnr->fontMetrics().horizontalAdvance(QStringLiteral("000000000000")) + 12);
    gh->addWidget(new QLabel(QStringLiteral("Navn:"), gbHaver), 0, 0);
    gh->addWidget(edNavn, 0, 1);
    gh->addWidget(new QLabel(QStringLiteral("F\u00f8dselsnummer:"), gbHaver), 0, 2);
    gh->addWidget(edFodselsnr, 0, 3);
    gh->setColumnStretch(1, 2);
    gh->setColumnStretch(3, 1);
    // The base constructor has already filled this column, so index 0 puts the group above both
    // persons.
    FKolonne->insertWidget(0, gbHaver);
    // Connected before the stored number is set further down, so that one is marked as well as a
    // typed one.
    connect(edFodselsnr, &QLineEdit::textChanged, this, [this] { SentralFelter::MerkFodselsnr(edFodselsnr); });

    // Relies on ByggPerson giving the group a grid layout. rowCount is then the first free row,
    // below the factor.
    auto *g = qobject_cast<QGridLayout *>(innehaver.gb->layout());
    cbGift = new QCheckBox(QStringLiteral("Gift"), innehaver.gb);
    btnRegistrereEktefelle = new QPushButton(QStringLiteral("Registrere ektefelle"), innehaver.gb);
    const int rad = g->rowCount();
    g->addWidget(cbGift, rad, 0);
    g->addWidget(btnRegistrereEktefelle, rad, 1);
    // Tab reaches the name and birth number just before the birth date, and
    // the marriage in the holder's group after the sex.
    QWidget::setTabOrder(innehaver.edFodselsdato->previousInFocusChain(), edNavn);
    QWidget::setTabOrder(edNavn, edFodselsnr);
    QWidget::setTabOrder(innehaver.rbKvinne, cbGift);
    QWidget::setTabOrder(cbGift, btnRegistrereEktefelle);
    connect(cbGift, &QCheckBox::toggled, this, &KaarAndreDialog::GiftEndret);
    // The button only ticks the box; the toggled signal then shows the spouse and hides the
    // button.
    connect(btnRegistrereEktefelle, &QPushButton::clicked, this, [this] { cbGift->setChecked(true); });
    innehaver.edFodselsdato->installEventFilter(this);
    ektefelle.edFodselsdato->installEventFilter(this);

    // The case must be loaded before any value is read from FSentral below.
    Les();
    edNavn->setText(FSentral.value(NavnInnehaver));
    edFodselsnr->setText(FSentral.value(FodselsnrInnehaver));
    innehaver.edFodselsdato->setText(FSentral.value(FodtInnehaver));
    cbGift->setChecked(StrToBool(FSentral.value(Gift)));
    // Called directly because setChecked sends no toggled signal when the box already has that
    // state, as with an unmarried holder.
    GiftEndret();
    ektefelle.edFodselsdato->setText(FSentral.value(FodtEktefelle));
    // What was stored stands until the user changes it (an unreadable date
    // gives no age and no factor).
    FGodInnehaver = innehaver.edFodselsdato->displayText();
    // Must be set before Start: its Beregn runs SjekkDatoer, which would otherwise take the stored
    // dates for new input.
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
        // Without this test a refused date could be reported when the user merely switches to
        // another program or opens the context menu.
        if (grunn != Qt::ActiveWindowFocusReason && grunn != Qt::PopupFocusReason)
            Beregn();
    }
    return KaarDialog::eventFilter(o, e);
}

// The dates are checked first, so the ages are counted from accepted texts and not from a refused
// one.
void KaarAndreDialog::FoerBeregning()
{
    SjekkDatoer();
    OppdaterAlder();
}

bool KaarAndreDialog::FoerLagring()
{
    const QString for1 = innehaver.edFodselsdato->displayText();
    const QString for2 = ektefelle.edFodselsdato->displayText();
    // A false result makes accept return, so the dialog stays open with the restored date in view
    // and nothing is saved.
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
        // An untouched field is skipped, even if its stored text is unreadable. A hidden spouse is
        // skipped too, so a date nobody sees cannot block saving.
        if (felt->displayText() == *god || (felt == ektefelle.edFodselsdato && !EktefelleVist()))
            continue;
        QString melding;
        const std::optional<QString> dato = LesFodselsdato(felt->displayText(), referanse, &melding);
        if (!dato) {
            // The old text goes back before the message opens. A check started while the message
            // stands then finds the field unchanged and does not warn again.
            felt->setText(*god);
            tb::msg::warning(melding, this);
            ok = false;
            continue;
        }
        // The text is read back through displayText because the input mask adds dots and blanks.
        // An empty date becomes a blank mask, and the comparison above needs that same form.
        felt->setText(*dato);
        *god = felt->displayText();
    }
    return ok;
}

void KaarAndreDialog::SkrivNokler()
{
    FSentral.setValue(NavnInnehaver, edNavn->text().trimmed());
    FSentral.setValue(FodselsnrInnehaver, edFodselsnr->text().trimmed());
    FSentral.setValue(KjonnInnehaver, Kjonn(innehaver));
    FSentral.setDate(FodtInnehaver, innehaver.edFodselsdato->displayText());
    FSentral.setBool(SaerligInnehaver, innehaver.cbSaerlig->isChecked());
    FSentral.setBool(Gift, cbGift->isChecked());
    if (cbGift->isChecked()) {
        FSentral.setValue(KjonnEktefelle, Kjonn(ektefelle));
        FSentral.setDate(FodtEktefelle, ektefelle.edFodselsdato->displayText());
        FSentral.setBool(SaerligEktefelle, ektefelle.cbSaerlig->isChecked());
    } else {
        // Removing the keys keeps an earlier spouse's data from staying in the case file after the
        // marriage is unticked.
        FSentral.remove(KjonnEktefelle);
        FSentral.remove(FodtEktefelle);
        FSentral.remove(SaerligEktefelle);
    }
    SkrivAarlige();
    SkrivEndelige();
}

// The three members of iVerdier change only when the dialog was saved; after a cancel the result
// is false and they keep their values.
bool KaarAndreDialog::VisModal(const QString &caseFolder, tb::VerdierKaar2 &iVerdier, QWidget *parent)
{
    KaarAndreDialog d(caseFolder, parent);
    return d.Kjor(iVerdier.KapBoDelsum2, iVerdier.KapAnnetKarDelsum2, iVerdier.SI523);
}
