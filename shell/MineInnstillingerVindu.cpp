/*
 * Shows the active user's settings on two tab pages and writes them back to AktivBruker when the
 * dialog closes. The widgets are filled from BrukerAttributter at construction; after that,
 * changes live in the widgets, and an accepted new password in FNyttPassord, until done calls
 * lagreValg. Closing therefore saves the choices however it happens, and the cancel button
 * concerns the password box alone. AktivBruker must be set before the dialog is made and stay so
 * until it has closed.
 */
#include "MineInnstillingerVindu.h"

#include "VinduTopp.h"
#include "MessageService.h"
#include "Datamappe.h"
#include "AktivTilstand.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Text before the bar becomes the tooltip and text after it the status tip; without a bar both get
// the whole text. "|Tilbake til kontor" thus gives an empty tooltip and the status tip "Tilbake
// til kontor".
void hint(QWidget *w, const QString &h)
{
    const qsizetype bar = h.indexOf(QLatin1Char('|'));
    w->setToolTip(bar < 0 ? h : h.left(bar));
    w->setStatusTip(bar < 0 ? h : h.mid(bar + 1));
}

QString attr(const QString &key)
{
    return AktivBruker->BrukerAttributter.value(key);
}

} // namespace

MineInnstillingerVindu::MineInnstillingerVindu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTR_frmBruker"));
    setWindowTitle(QStringLiteral("Tunbytte  |  Mine innstillinger"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(560, 460);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    layout->addWidget(VinduTopp(this, QStringLiteral("Mine innstillinger"), QStringLiteral("Brukerstyrte valg og preferanser")));

    pcSider = new QTabWidget(this);
    layout->addWidget(pcSider, 1);

    // Page 1: user information and password.
    auto *side1 = new QWidget;
    auto *s1 = new QVBoxLayout(side1);
    auto *rad1 = new QHBoxLayout;
    rad1->addWidget(new QLabel(QStringLiteral("Brukernavn:"), side1));
    lblBrukernavn = new QLabel(side1);
    lblBrukernavn->setObjectName(QStringLiteral("lblBrukernavn"));
    rad1->addWidget(lblBrukernavn, 1);
    s1->addLayout(rad1);
    auto *rad2 = new QHBoxLayout;
    rad2->addWidget(new QLabel(QStringLiteral("Navn:"), side1));
    lblNavn = new QLabel(side1);
    lblNavn->setObjectName(QStringLiteral("lblNavn"));
    rad2->addWidget(lblNavn, 1);
    s1->addLayout(rad2);
    s1->addWidget(new QLabel(QStringLiteral("(endres av systemadministrator)"), side1));
    btnForandrePassord = new QPushButton(QStringLiteral("Forandre passord .."), side1);
    btnForandrePassord->setAutoDefault(false);
    s1->addWidget(btnForandrePassord, 0, Qt::AlignLeft);
    gbPassord = new QGroupBox(QStringLiteral("Passord"), side1);
    auto *gl = new QVBoxLayout(gbPassord);
    gl->addWidget(new QLabel(QStringLiteral("Skriv inn nytt passord"), gbPassord));
    NewPass1 = new QLineEdit(gbPassord);
    NewPass1->setObjectName(QStringLiteral("NewPass1"));
    NewPass1->setEchoMode(QLineEdit::Password);
    gl->addWidget(NewPass1);
    gl->addWidget(new QLabel(QStringLiteral("Gjenta passord"), gbPassord));
    NewPass2 = new QLineEdit(gbPassord);
    NewPass2->setObjectName(QStringLiteral("NewPass2"));
    NewPass2->setEchoMode(QLineEdit::Password);
    gl->addWidget(NewPass2);
    auto *pk = new QHBoxLayout;
    btnLagre = new QPushButton(QStringLiteral("Lagre"), gbPassord);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), gbPassord);
    btnLagre->setAutoDefault(false);
    btnAvbryt->setAutoDefault(false);
    pk->addStretch();
    pk->addWidget(btnLagre);
    pk->addWidget(btnAvbryt);
    gl->addLayout(pk);
    // Hidden until ForandrePassord shows it, and hidden again once a password is accepted or
    // cancelled.
    gbPassord->hide();
    s1->addWidget(gbPassord);
    s1->addStretch();
    pcSider->addTab(side1, QStringLiteral("Brukerinformasjon"));
    pcSider->setTabToolTip(0, QStringLiteral("Endre passord"));

    // Page 2: choices.
    auto *side2 = new QWidget;
    auto *s2 = new QVBoxLayout(side2);
    auto *gbPref = new QGroupBox(QStringLiteral("Preferanser"), side2);
    auto *pl = new QVBoxLayout(gbPref);
    cbDirekteExit =
        new QCheckBox(QStringLiteral("Jeg vil avslutte hele Tunbytte n\u00e5r jeg g\u00e5r ut av administrering "
                                     "av tunbytter (ikke g\u00e5 til hovedmeny)"),
                      gbPref);
    cbVeiviser = new QCheckBox(QStringLiteral("Jeg vil ha veiviseren fremme"), gbPref);
    cbMaalForm = new QCheckBox(
        QStringLiteral("Jeg vil for hvert tunbytte bli spurt om m\u00e5lform (bokm\u00e5l vs nynorsk)"), gbPref);
    for (QCheckBox *c : {cbDirekteExit, cbVeiviser, cbMaalForm})
        pl->addWidget(c);
    pl->addSpacing(8);
    pl->addWidget(new QLabel(QStringLiteral("Preferert m\u00e5lform"), gbPref));
    // The two radio buttons share gbPref as parent, which makes Qt treat them as one exclusive
    // pair. The check boxes in the same group are not affected.
    rbBokmaal = new QRadioButton(QStringLiteral("Bokm\u00e5l"), gbPref);
    rbNynorsk = new QRadioButton(QStringLiteral("Nynorsk"), gbPref);
    pl->addWidget(rbBokmaal);
    pl->addWidget(rbNynorsk);
    s2->addWidget(gbPref);
    s2->addStretch();
    pcSider->addTab(side2, QStringLiteral("Spr\u00e5kform og andre brukerstyrte valg"));
    pcSider->setTabToolTip(1, QStringLiteral("Angi brukervalg for programflyt og valg"));

    auto *knapper = new QHBoxLayout;
    knapper->setContentsMargins(8, 0, 8, 0);
    btnHjelp = new QPushButton(QStringLiteral("Hjelp"), this);
    hint(btnHjelp, QStringLiteral("|\u00c5pne hjelp om brukerprofil"));
    btnHjelp->setAutoDefault(false);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    hint(btnLukk, QStringLiteral("|Tilbake til kontor"));
    // Enter closes the dialog at first. While the password box is open this role passes to
    // btnLagre, and it comes back when the box closes.
    btnLukk->setDefault(true);
    knapper->addWidget(btnHjelp);
    knapper->addStretch();
    knapper->addWidget(btnLukk);
    layout->addLayout(knapper);

    connect(btnForandrePassord, &QPushButton::clicked, this, &MineInnstillingerVindu::ForandrePassord);
    connect(btnLagre, &QPushButton::clicked, this, &MineInnstillingerVindu::acLagreNyttPassord);
    connect(btnAvbryt, &QPushButton::clicked, this, &MineInnstillingerVindu::acAvbrytNyttPassord);
    connect(btnLukk, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnHjelp, &QPushButton::clicked, this, &MineInnstillingerVindu::acHjelp);

    // Opening.
    pcSider->setCurrentIndex(0);
    lblBrukernavn->setText(attr(QStringLiteral("Brukernavn")));
    lblNavn->setText(attr(QStringLiteral("Navn")));
    // Only the exact text "True" checks the box; "true" or an empty value leaves it unchecked.
    cbDirekteExit->setChecked(attr(QStringLiteral("DirekteExit")) == QLatin1String("True"));
    cbVeiviser->setChecked(StrToBoolDefTrue(attr(QStringLiteral("VisHjelper"))));
    // This attribute says whether to ask about the language for each case. The preferred language
    // itself is kept in the attribute read next.
    cbMaalForm->setChecked(StrToBool(attr(QStringLiteral("M\u00e5lform"))));
    const bool bokmaal = StrToBoolDefTrue(attr(QStringLiteral("Bokm\u00e5l")));
    rbBokmaal->setChecked(bokmaal);
    // Set as the opposite of the other button, so one of the pair is always chosen whatever the
    // attribute holds.
    rbNynorsk->setChecked(!bokmaal);
}

MineInnstillingerVindu::~MineInnstillingerVindu()
{
    // Overwrites the plain-text password kept in the member before its memory is released. The
    // fill keeps the length.
    FNyttPassord.fill(QLatin1Char(' '));
}

void MineInnstillingerVindu::VisModal(QWidget *parent)
{
    MineInnstillingerVindu frm(parent);
    frm.exec();
}

void MineInnstillingerVindu::ForandrePassord()
{
    gbPassord->show();
    // Makes Enter in the password fields save the password instead of closing the dialog, as a
    // dialog has one default button at a time.
    btnLagre->setDefault(true);
    NewPass1->setFocus();
}

void MineInnstillingerVindu::acLagreNyttPassord()
{
    // The comparison is exact, including case. Two empty fields are equal too, and count as
    // choosing an empty password.
    if (NewPass1->text() != NewPass2->text()) {
        tb::msg::info(QStringLiteral("De nye passordene er ikke identiske"), this);
        NewPass1->setFocus();
    } else {
        FNyttPassord = NewPass1->text();
        // Tells a chosen empty password from no change at all, which FNyttPassord alone could not.
        // Nothing reaches the user's attributes until the dialog closes.
        FHarNyttPassord = true;
        gbPassord->hide();
        btnLagre->setDefault(false);
        btnLukk->setDefault(true);
    }
    // Done in both branches: after a mismatch both fields must be typed again, and after a match
    // the text does not remain in the hidden box.
    NewPass1->clear();
    NewPass2->clear();
}

// Drops only what is typed now. A password accepted earlier in the same dialog stays in
// FNyttPassord and is still written on closing.
void MineInnstillingerVindu::acAvbrytNyttPassord()
{
    NewPass1->clear();
    NewPass2->clear();
    gbPassord->hide();
    btnLagre->setDefault(false);
    btnLukk->setDefault(true);
}

void MineInnstillingerVindu::acHjelp()
{
    FileUtils::Hjelp(QStringLiteral("Administrering av tunbytter\\Mine innstillinger.htm"));
}

void MineInnstillingerVindu::lagreValg()
{
    tb::KeyValueList &a = AktivBruker->BrukerAttributter;
    // Without a new password the stored one is left alone. An empty one is stored as an empty
    // string and does not go through KrypterPassord.
    if (FHarNyttPassord)
        a.setValue(QStringLiteral("Passord"), FNyttPassord.isEmpty() ? QString() : KrypterPassord(FNyttPassord));
    // The constructor compares this attribute with "True", so BoolToStr has to give exactly that
    // text for a checked box to come back checked.
    a.setValue(QStringLiteral("DirekteExit"), BoolToStr(cbDirekteExit->isChecked()));
    a.setValue(QStringLiteral("VisHjelper"), BoolToStr(cbVeiviser->isChecked()));
    a.setValue(QStringLiteral("M\u00e5lform"), BoolToStr(cbMaalForm->isChecked()));
    // One value covers both radio buttons, since rbNynorsk is the opposite.
    a.setValue(QStringLiteral("Bokm\u00e5l"), BoolToStr(rbBokmaal->isChecked()));
}

// The close button, Escape and the title bar's cross all end here in a QDialog, so the settings
// are saved whatever r is.
void MineInnstillingerVindu::done(int r)
{
    if (!FLagret) {
        // Set before the writing, so a second call to done closes the dialog without storing
        // again.
        FLagret = true;
        lagreValg();
    }
    // Called last, so the attributes are already updated when the dialog hides and exec returns to
    // the caller.
    QDialog::done(r);
}
