/*
 * Edits one valued part of a property in a modal dialog and writes the result back to the caller's
 * record. VisModal runs the whole course: FyllFra loads an existing record, the user edits, and
 * SkrivTil copies the fields back on OK. Three choices depend on each other in a chain: the
 * category decides the list of groups, the group decides the depreciation groups, and the
 * depreciation group decides the "Ikke avskrivbar" tick. A change at one level resets the levels
 * below it, so values must be set from the top down.
 */
#include "EiendomsobjektDialog.h"

#include "CheckedMath.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "VerdiVeiledere.h"
#include "Konvertering.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace VE = tb::VerdierEiendom;

namespace {

QToolButton *infoKnapp(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(QStringLiteral("?"));
    b->setAutoRaise(true);
    return b;
}

NumberEdit *tallfelt(QWidget *parent, int lengde, bool tusen = true)
{
    auto *e = new NumberEdit(parent);
    e->SetMaxLength(lengde);
    e->SetVisTusenskille(tusen);
    return e;
}

} // namespace

// Builds the form, then connects the signals, and last checks the first category, so that this
// check fills the dependent lists through the same handlers the user's clicks go through.
EiendomsobjektDialog::EiendomsobjektDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Spesifisering av full verdi fast eiendom"));
    auto *hoved = new QVBoxLayout(this);

    auto *gbNaring = new QGroupBox(QStringLiteral("N\u00e6ring"), this);
    auto *lNaring = new QHBoxLayout(gbNaring);
    rgNaring = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbNaring[i] = new QRadioButton(VE::kortnavn(i), gbNaring);
        // The button's id is its category number, 0 to 2, so checkedId() can be used directly as
        // NARINGSTYPE.
        rgNaring->addButton(rbNaring[i], i);
        lNaring->addWidget(rbNaring[i]);
    }
    lNaring->addStretch();
    hoved->addWidget(gbNaring);

    auto *g = new QGridLayout;
    int rad = 0;
    // Adds a label and its field on the next grid row and moves rad on, so the order of the calls
    // is the order on screen.
    auto etikett = [&](const QString &tekst, QWidget *felt, int span = 1) {
        g->addWidget(new QLabel(tekst, this), rad, 0);
        g->addWidget(felt, rad, 1, 1, span);
        ++rad;
    };
    cbGruppe = new QComboBox(this);
    cbGruppe->setEditable(true);
    cbGruppe->setMaxVisibleItems(24);
    // Free text is allowed, but pressing Enter must not add it to the list, which holds only the
    // groups of the chosen category.
    cbGruppe->setInsertPolicy(QComboBox::NoInsert);
    cbGruppe->setMinimumContentsLength(40);
    etikett(QStringLiteral("Gruppering (ref. til gammel kostprisoppgave)"), cbGruppe, 3);
    edBeskrivelse = new QLineEdit(this);
    etikett(QStringLiteral("Beskrivelse"), edBeskrivelse, 3);
    edFullverdi = tallfelt(this, 15);
    etikett(QStringLiteral("Full verdi"), edFullverdi);
    edSaldoverdi = tallfelt(this, 15);
    etikett(QStringLiteral("Selgers saldoverdi"), edSaldoverdi);
    edRegnskapskonto = new QLineEdit(this);
    // At most 15 characters typed; a longer stored account is shown whole.
    edRegnskapskonto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,15}")), edRegnskapskonto));
    etikett(QStringLiteral("Regnskapskonto"), edRegnskapskonto);
    cbSaldogruppe = new QComboBox(this);
    cbSaldogruppe->setEditable(true);
    cbSaldogruppe->setInsertPolicy(QComboBox::NoInsert);
    cbSaldogruppe->setMinimumContentsLength(18);
    etikett(QStringLiteral("Saldogruppe"), cbSaldogruppe);
    edByggeaar = new NumberEdit(this);
    edByggeaar->SetAarstall(1000, 2100, true); // empty when not known
    etikett(QStringLiteral("Bygge\u00e5r"), edByggeaar);
    // The full value cannot be negative, and no upper limit is set here.
    edFullverdi->SetGrenser(0, HUGE_VALL);
    edPaakostninger = tallfelt(this, 15);
    etikett(QStringLiteral("P\u00e5kostninger"), edPaakostninger);
    hoved->addLayout(g);

    auto *gFlagg = new QGridLayout;
    cbIkkeNaring = new QCheckBox(QStringLiteral("Ikke n\u00e6ring"), this);
    btnInfoIkkeNaring = infoKnapp(this);
    cbIkkeAasete = new QCheckBox(QStringLiteral("Ikke \u00e5sete"), this);
    btnInfoIkkeAasete = infoKnapp(this);
    cbFraRegnskapet = new QCheckBox(QStringLiteral("Fra regnskapet"), this);
    // Display only: it shows the record's IMPORTERT flag, and SkrivTil hands the same value back.
    cbFraRegnskapet->setEnabled(false);
    cbIkkeAvskrivbar = new QCheckBox(QStringLiteral("Ikke avskrivbar"), this);
    // Not for the user to set; SaldogruppeEndret derives it from the depreciation group.
    cbIkkeAvskrivbar->setEnabled(false);
    btnInfoAnnen = infoKnapp(this);
    gFlagg->addWidget(cbIkkeNaring, 0, 0);
    gFlagg->addWidget(btnInfoIkkeNaring, 0, 1);
    gFlagg->addWidget(cbIkkeAasete, 1, 0);
    gFlagg->addWidget(btnInfoIkkeAasete, 1, 1);
    gFlagg->addWidget(cbFraRegnskapet, 2, 0);
    gFlagg->addWidget(cbIkkeAvskrivbar, 3, 0);
    gFlagg->addWidget(new QLabel(QStringLiteral("Annen skattepliktig eiendom"), this), 0, 2);
    gFlagg->addWidget(btnInfoAnnen, 0, 3);
    gFlagg->setColumnStretch(4, 1);
    hoved->addLayout(gFlagg);

    auto *lVeiledere = new QHBoxLayout;
    const struct {
        const char16_t *tekst;
        const char *fil;
    } veiledere[] = {
        {u"Aktiv/passiv virksomhet", "2022-04-Info-om-Aktiv-og-passiv-virksomhet.pdf"},
        {u"Vis standard kontoplan", "2024-01-Standard-kontoplan.pdf"},
    };
    for (const auto &v : veiledere) {
        auto *b = new QToolButton(this);
        b->setText(QStringLiteral("PDF"));
        // The target "#" is only a placeholder. The label does not open links itself, so a click
        // arrives as linkActivated and opens the same guide as the button.
        auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromUtf16(v.tekst)), this);
        // The lambdas outlive the local table, so each captures its own copy of the file name.
        const QString fil = QString::fromLatin1(v.fil);
        connect(b, &QToolButton::clicked, this, [this, fil] { ApneVeileder(fil); });
        connect(l, &QLabel::linkActivated, this, [this, fil] { ApneVeileder(fil); });
        lVeiledere->addWidget(b);
        lVeiledere->addWidget(l);
    }
    lVeiledere->addStretch();
    hoved->addLayout(lVeiledere);

    auto *knapper = new QHBoxLayout;
    knapper->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    knapper->addWidget(btnOK);
    knapper->addWidget(btnAvbryt);
    hoved->addLayout(knapper);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    // Switching category toggles two buttons, one off and one on. Reacting only to the one going
    // on rebuilds the lists once, and not at all when FyllFra clears every button.
    connect(rgNaring, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            NaringEndret();
    });
    // This signal covers both picking an entry and typing, so free text updates the dependent
    // fields as well.
    connect(cbGruppe, &QComboBox::editTextChanged, this, &EiendomsobjektDialog::GruppeEndret);
    connect(cbSaldogruppe, &QComboBox::editTextChanged, this, &EiendomsobjektDialog::SaldogruppeEndret);
    connect(btnInfoIkkeNaring, &QToolButton::clicked, this, [this] {
        tb::msg::info(
            QStringLiteral(
                "Ved overdragelse av formuesobjekter i n\u00e6ring mot delvis vederlag (gavesalg) til en som er "
                "arveberettiget og vedkommendeovertar hele eller deler av virksomheten, kan overdrager velge \u00e5 "
                "unnlate inntektsoppgj\u00f8ret (jf. Sktl. \u00a79.7 6. ledd), og i stedet la reglene i \u00a79.7 3. "
                "ledd komme til anvendelse.\n\nInng\u00e5r det formuesobjekter i overdragelsen som ikke inng\u00e5r i "
                "noen virksomhet (de har alltid blitt beskattet som kapitalinntekt), s\u00e5 er det ikke adgang til "
                "\u00e5 unnlate inntektsoppgj\u00f8ret for selger/giver for disse formuesobjektene"),
            this);
    });
    connect(btnInfoIkkeAasete, &QToolButton::clicked, this, [this] {
        tb::msg::info(
            QStringLiteral("Annen skattepliktig eiendom uten \u00e5seterett:\n\nHuk av dersom denne delen av "
                           "eiendommen faller utenom \u00e5seteretten.\nF.eks. vannfallsrettigheter, sandtak, "
                           "torvtak mv."),
            this);
    });
    connect(btnInfoAnnen, &QToolButton::clicked, this, [this] {
        tb::msg::info(
            QStringLiteral("Annen skattepliktig eiendom:\n\nDe deler av eiendommen som er skattepliktig.\nF.eks. "
                           "festeomr\u00e5der, gartneri, golfbane, g\u00e5rdsturistme, ekstensiv hytteutleie, "
                           "vannfallsrettigheter, sandtak, torvtak mv.\n\nGjelder ogs\u00e5 landbrukseiendommer som "
                           "etter Skattelovens definisjon ikke er alminnelig jord og skogbrukseiendom."),
            this);
    });

    setTabOrder(edBeskrivelse, edFullverdi);
    setTabOrder(edFullverdi, edSaldoverdi);
    setTabOrder(edSaldoverdi, edRegnskapskonto);
    setTabOrder(edRegnskapskonto, cbSaldogruppe);
    setTabOrder(cbSaldogruppe, edByggeaar);
    setTabOrder(edByggeaar, edPaakostninger);
    setTabOrder(btnInfoIkkeNaring, btnInfoAnnen); // the first row of the flags, left to right

    // Has to come after the connections: the toggle runs NaringEndret, which fills the group lists
    // for the first time.
    rbNaring[0]->setChecked(true);
    // The number fields show their padded empty text, as after leaving them.
    for (NumberEdit *e : {edFullverdi, edSaldoverdi, edByggeaar, edPaakostninger})
        e->Vis();
}

// With no button checked the answer is 0, so the list lookups get a valid category. SkrivTil reads
// checkedId() itself, because there the difference between none and 0 matters.
int EiendomsobjektDialog::Naringstype() const
{
    return rgNaring->checkedId() < 0 ? 0 : rgNaring->checkedId();
}

void EiendomsobjektDialog::NaringEndret()
{
    // Clearing and refilling changes the edit text several times. With the signals blocked,
    // GruppeEndret runs once, at the end, for the final text.
    const QSignalBlocker b(cbGruppe);
    cbGruppe->clear();
    cbGruppe->addItems(VE::grupper(Naringstype()));
    cbGruppe->setCurrentIndex(cbGruppe->count() > 0 ? 0 : -1);
    GruppeEndret();
}

void EiendomsobjektDialog::GruppeEndret()
{
    // A negative number means that the group text is not known for this category. The list of
    // depreciation groups is then empty and none is preselected, but the user can still type one.
    const int post = VE::postnummer(Naringstype(), cbGruppe->currentText());
    int valgt = -1;
    const QStringList grupper = post < 0 ? QStringList() : VE::saldogrupper(post, &valgt);
    {
        const QSignalBlocker b(cbSaldogruppe);
        cbSaldogruppe->clear();
        cbSaldogruppe->addItems(grupper);
        // valgt is the entry saldogrupper proposes for this group; -1 means no proposal, and the
        // field is then left blank.
        cbSaldogruppe->setCurrentIndex(valgt);
        if (valgt < 0)
            cbSaldogruppe->setEditText(QString());
    }
    SaldogruppeEndret();
    // Whether a part lies outside business activity can only be chosen for the category Annet; the
    // two help buttons beside the flags are also hidden for the others.
    const bool annet = Naringstype() == VE::Annet;
    cbIkkeNaring->setEnabled(annet);
    btnInfoIkkeNaring->setVisible(annet);
    btnInfoIkkeAasete->setVisible(annet);
}

void EiendomsobjektDialog::SaldogruppeEndret()
{
    // The first entry in the list counts as not depreciable, and so does an empty field. Text that
    // is not in the list gives -1 and is therefore treated as depreciable.
    const qsizetype i = cbSaldogruppe->findText(cbSaldogruppe->currentText(), Qt::MatchExactly);
    cbIkkeAvskrivbar->setChecked(cbSaldogruppe->currentText().isEmpty() || i == 0);
}

void EiendomsobjektDialog::ApneVeileder(const QString &fil)
{
    tb::apneVeileder(fil, this);
}

// Goes from the top of the chain downwards: category, group, depreciation group. Setting the
// depreciation group any earlier would lose it, since GruppeEndret replaces it with the group's
// proposal.
void EiendomsobjektDialog::FyllFra(const tb::Verdier2020 &v)
{
    if (v.NARINGSTYPE >= 0 && v.NARINGSTYPE < 3) {
        // Checking a button that is already checked emits no toggle, so the lists have to be
        // rebuilt by a direct call.
        if (rbNaring[v.NARINGSTYPE]->isChecked())
            NaringEndret();
        else
            rbNaring[v.NARINGSTYPE]->setChecked(true);
    } else {
        // A category the dialog does not know: no choice and no group list.
        rgNaring->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is off
        // while the buttons are cleared.
        for (QRadioButton *r : rbNaring)
            r->setChecked(false);
        rgNaring->setExclusive(true);
        NaringEndret();
    }
    cbGruppe->setEditText(v.KOSTPRISOPPGAVE);
    // setEditText emits nothing when the text is already the one shown, so the depreciation groups
    // are refreshed explicitly.
    GruppeEndret();
    edBeskrivelse->setText(v.BESKRIVELSE);
    edFullverdi->SetVerdi(v.FULLVERDI);
    edSaldoverdi->SetVerdi(v.SALDOVERDI);
    edRegnskapskonto->setText(v.REGNSKAPSKONTO);
    cbSaldogruppe->setEditText(v.SALDOGRUPPE);
    int aar = 0;
    // The year is stored as text. Text that is not a whole number, an empty one included, sets the
    // field to 0.
    if (TryStrToInt(v.BYGGEAAR.trimmed(), aar))
        edByggeaar->SetVerdi(aar);
    else
        edByggeaar->SetVerdi(0);
    edPaakostninger->SetVerdi(v.PAAKAASTNING);
    cbIkkeNaring->setChecked(v.IKKENARING);
    cbIkkeAasete->setChecked(v.IKKEAASETE);
    cbFraRegnskapet->setChecked(v.IMPORTERT);
}

void EiendomsobjektDialog::SkrivTil(tb::Verdier2020 &v) const
{
    // The fields are gathered in a copy, because reading an amount with I() can throw on overflow.
    // The caller's record is then untouched, and members the dialog does not show, such as ID,
    // keep their values.
    tb::Verdier2020 r = v;
    // With no category checked the stored one is kept, so a record with a category outside 0 to 2
    // passes through unchanged.
    r.NARINGSTYPE = rgNaring->checkedId() < 0 ? v.NARINGSTYPE : rgNaring->checkedId();
    r.KOSTPRISOPPGAVE = cbGruppe->currentText();
    r.BESKRIVELSE = edBeskrivelse->text();
    r.FULLVERDI = edFullverdi->I();
    r.SALDOVERDI = edSaldoverdi->I();
    r.REGNSKAPSKONTO = edRegnskapskonto->text();
    r.SALDOGRUPPE = cbSaldogruppe->currentText();
    r.BYGGEAAR = edByggeaar->text();
    r.PAAKAASTNING = edPaakostninger->I();
    r.IKKENARING = cbIkkeNaring->isChecked();
    r.IKKEAASETE = cbIkkeAasete->isChecked();
    r.IMPORTERT = cbFraRegnskapet->isChecked();
    v = r;
}

// The outcome is reported through aVerdier.ID: 0 after Cancel or an amount that is too large,
// otherwise unchanged. A new object therefore needs a non-zero ID before the call if the caller is
// to tell OK from Cancel.
void EiendomsobjektDialog::VisModal(tb::Verdier2020 &aVerdier, QWidget *parent, bool aNytt)
{
    EiendomsobjektDialog d(parent);
    // With aNytt set, or without an ID, the dialog opens with its default choices and ignores what
    // the record holds.
    if (aVerdier.ID != 0 && !aNytt)
        d.FyllFra(aVerdier);
    if (d.exec() != QDialog::Accepted) {
        aVerdier.ID = 0;
        return;
    }
    try {
        d.SkrivTil(aVerdier);
    } catch (const tb::EIntOverflow &) {
        tb::msg::error(QStringLiteral("Et bel\u00f8p er for stort. Objektet er ikke endret."), parent);
        aVerdier.ID = 0;
    }
}
