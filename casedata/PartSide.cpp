/*
 * Builds the shared parts of a two-column page and moves text between its widgets and a
 * PartOpplysninger. The builder methods create groups, rows and panels, and hand the fields back
 * through pointers or return values. FBind, the two edtEf fields and the status group must all be
 * set before LesFelles or VisFelles runs, since both use them without a null check. VisAnnen
 * likewise needs both panels to have been built.
 */
#include "PartSide.h"

#include "SentralFelter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

PartSide::PartSide(const CaseContext &context, const QString &navn)
    : CasePage(context)
{
    setObjectName(navn);
    FInnhold = SentralFelter::Innhold(this);
    auto *kolonner = new QHBoxLayout(FInnhold);
    kolonner->setContentsMargins(12, 10, 12, 10);
    kolonner->setSpacing(14);
    FVenstre = new QVBoxLayout;
    FHoyre = new QVBoxLayout;
    FVenstre->setSpacing(6);
    FHoyre->setSpacing(6);
    kolonner->addLayout(FVenstre, 1);
    kolonner->addLayout(FHoyre, 1);
}

// The box belongs to FInnhold but is in no layout yet; the caller has to place it in a column.
QGroupBox *PartSide::Gruppe(const QString &tittel, const char *navn) const
{
    auto *g = new QGroupBox(tittel, FInnhold);
    g->setObjectName(QString::fromLatin1(navn));
    return g;
}

// Each entry pairs the address of a field pointer with an object name, and the new widget is
// stored through that address. The entries must follow the order of titler, because index 2 is the
// one that gets the special field for a fødselsnr.
QGridLayout *PartSide::Personrader(QGroupBox *boks, const std::array<Felt, 5> &felter)
{
    static const QString titler[] = {QStringLiteral("Etternavn"), QStringLiteral("Fornavn"),
                                     QStringLiteral("F\u00f8dselsnr"), QStringLiteral("E-post"),
                                     QStringLiteral("Tlf mob")};
    auto *g = SentralFelter::Rutenett(boks);
    for (std::size_t i = 0; i < felter.size(); ++i)
        *felter[i].first = i == 2 ? SentralFelter::NyttFodselsnrfelt(boks, felter[i].second)
                                  : SentralFelter::NyttFelt(boks, felter[i].second);
    for (std::size_t i = 0; i < felter.size(); ++i)
        SentralFelter::Rad(g, titler[i], *felter[i].first);
    return g;
}

QLineEdit *PartSide::Andelrad(QWidget *boks, QGridLayout *g, const char *navn, const QString &merknad)
{
    QLineEdit *andel = SentralFelter::NyttFelt(boks, navn);
    andel->setMaximumWidth(90);
    // An empty widget stands in for a missing remark, so the row has the same parts either way.
    QWidget *etter = nullptr;
    if (merknad.isEmpty())
        etter = new QWidget(boks);
    else
        etter = SentralFelter::Merknad(boks, merknad);
    SentralFelter::Rad(g, QStringLiteral("Ideell andel"), andel, etter);
    return andel;
}

QGroupBox *PartSide::Statusgruppe(const char *navn, const QStringList &statuser)
{
    QGroupBox *boks = Gruppe(QStringLiteral("Sivilstatus"), navn);
    auto *sv = new QVBoxLayout(boks);
    grpStatus = new QButtonGroup(this);
    // The button's text is the status value itself: Status() returns it and VisFelles searches for
    // it. The texts must therefore match the list that the stored status is checked against on
    // reading.
    for (const QString &s : statuser) {
        auto *r = new QRadioButton(s, boks);
        grpStatus->addButton(r);
        sv->addWidget(r);
    }
    FVenstre->addWidget(boks);
    return boks;
}

QGridLayout *PartSide::Medeierpanel(QGroupBox *annen, QGridLayout *g)
{
    panMedeier = new QWidget(annen);
    panMedeier->setObjectName(QStringLiteral("panMedeier"));
    auto *gm = SentralFelter::Rutenett(panMedeier);
    gm->setContentsMargins(0, 0, 0, 0);
    // rowCount() is the first row after those in use, so a grid with rows 0 to 4 gets the panel in
    // row 5, across both columns. Fields put in the returned grid are shown and hidden together
    // with the panel.
    g->addWidget(panMedeier, g->rowCount(), 0, 1, 2);
    return gm;
}

// Wraps the date row in a panel of its own, so that VisAnnen can hide label and field in one step.
// The field is returned for the caller to bind.
QLineEdit *PartSide::Dodsdatopanel(QGroupBox *annen, QGridLayout *g, const QString &navn)
{
    panDodsdato = new QWidget(annen);
    panDodsdato->setObjectName(QStringLiteral("panDodsdato"));
    auto *gd = SentralFelter::Rutenett(panDodsdato);
    gd->setContentsMargins(0, 0, 0, 0);
    QLineEdit *dato = SentralFelter::NyttDatofelt(panDodsdato, navn);
    SentralFelter::Rad(gd, QStringLiteral("D\u00f8dsdato"), dato, new QWidget(panDodsdato));
    g->addWidget(panDodsdato, g->rowCount(), 0, 1, 2);
    return dato;
}

void PartSide::Adressegruppe(const std::array<Felt, 3> &felter)
{
    grpAdresse = Gruppe(QStringLiteral("Adresse"), "grpAdresse");
    auto *ga = SentralFelter::Rutenett(grpAdresse);
    QLineEdit *adresse = *felter[0].first = SentralFelter::NyttFelt(grpAdresse, felter[0].second);
    QLineEdit *postnr = *felter[1].first = SentralFelter::NyttFelt(grpAdresse, felter[1].second, 4);
    postnr->setMaximumWidth(56);
    QLineEdit *poststed = *felter[2].first = SentralFelter::NyttFelt(grpAdresse, felter[2].second);
    // The town is derived from the postal code, so it can be neither typed in nor reached with the
    // Tab key.
    poststed->setReadOnly(true);
    poststed->setFocusPolicy(Qt::NoFocus);
    SentralFelter::Rad(ga, QStringLiteral("Adresse"), adresse);
    SentralFelter::Rad(ga, QStringLiteral("Poststed"), postnr, poststed);
    FHoyre->addWidget(grpAdresse);
    // textChanged also fires when the code is set by the program, not just when the user types.
    connect(postnr, &QLineEdit::textChanged, this,
            [poststed](const QString &nr) { poststed->setText(SentralFelter::Poststed(nr)); });
}

QComboBox *PartSide::Formuesforhold(QWidget *forelder, const char *navn)
{
    auto *c = new QComboBox(forelder);
    c->setObjectName(QString::fromLatin1(navn));
    // Editable, so that VisFelles can show a stored text outside the three items; setCurrentText
    // ignores an unlisted text in a box that is not editable.
    c->setEditable(true);
    c->addItems({QStringLiteral("S\u00e6reie"), QStringLiteral("Felleseie"), QStringLiteral("Uskiftebo")});
    return c;
}

// Hidden fields are read too, so details of the second person survive while their panel is out of
// sight.
void PartSide::LesFelles(PartOpplysninger &o) const
{
    const Bindinger &b = FBind;
    o.etternavn = b.etternavn->text();
    o.fornavn = b.fornavn->text();
    o.fodselsnr = b.fodselsnr->text();
    o.epost = b.epost->text();
    o.tlfMob = b.tlfMob->text();
    o.ideellAndel = b.ideellAndel->text();
    o.sivilstatus = Status();
    o.samboerNavn = b.samboerNavn->text();
    o.efEtternavn = b.efEtternavn->text();
    o.efFornavn = b.efFornavn->text();
    o.efFodselsnr = b.efFodselsnr->text();
    o.efEpost = edtEfEpost->text();
    o.efTlfMob = edtEfTlfMob->text();
    o.efIdeellAndel = b.efIdeellAndel->text();
    o.dodsdato = SentralFelter::DatoTekst(b.dodsdato);
    o.formuesforhold = b.formuesforhold->currentText();
    o.adresse = b.adresse->text();
    o.postnr = b.postnr->text();
    o.poststed = b.poststed->text();
}

void PartSide::VisFelles(const PartOpplysninger &o)
{
    const Bindinger &b = FBind;
    b.etternavn->setText(o.etternavn);
    b.fornavn->setText(o.fornavn);
    b.fodselsnr->setText(o.fodselsnr);
    b.epost->setText(o.epost);
    b.tlfMob->setText(o.tlfMob);
    b.ideellAndel->setText(o.ideellAndel);
    b.samboerNavn->setText(o.samboerNavn);
    b.efEtternavn->setText(o.efEtternavn);
    b.efFornavn->setText(o.efFornavn);
    b.efFodselsnr->setText(o.efFodselsnr);
    edtEfEpost->setText(o.efEpost);
    edtEfTlfMob->setText(o.efTlfMob);
    b.efIdeellAndel->setText(o.efIdeellAndel);
    b.dodsdato->setText(o.dodsdato);
    b.formuesforhold->setCurrentText(o.formuesforhold);
    b.adresse->setText(o.adresse);
    b.postnr->setText(o.postnr);
    // Looked up again because setText emits no textChanged when the code is the same as before.
    // The stored o.poststed is not shown; the next LesFelles returns the looked-up town instead.
    b.poststed->setText(SentralFelter::Poststed(o.postnr));
    // Must follow the setText calls above, so that the marking applies to the numbers just loaded.
    SentralFelter::MerkFodselsnr(b.fodselsnr);
    SentralFelter::MerkFodselsnr(b.efFodselsnr);
    // Holds back the group's own signals until the method returns, so slots connected to grpStatus
    // do not run during loading. Whoever calls this has to update the status-dependent parts
    // afterwards.
    const QSignalBlocker blokk(grpStatus);
    for (QAbstractButton *k : grpStatus->buttons())
        if (k->text() == o.sivilstatus)
            k->setChecked(true);
}

QString PartSide::Status() const
{
    if (QAbstractButton *b = grpStatus->checkedButton())
        return b->text();
    return QString();
}

// Shows the second person's group as the status requires, without clearing any field. An empty
// v.tittel gives the standard title. panel is the page's own extra panel and may be null, in which
// case eget has no effect.
void PartSide::VisAnnen(QGroupBox *annen, const QString &standardTittel, const AnnenVisning &v, QWidget *panel,
                        bool eget)
{
    annen->setVisible(v.synlig);
    annen->setTitle(v.tittel.isEmpty() ? standardTittel : v.tittel);
    panMedeier->setVisible(v.medeier);
    if (panel)
        panel->setVisible(eget);
    panDodsdato->setVisible(v.dodsdato);
}
