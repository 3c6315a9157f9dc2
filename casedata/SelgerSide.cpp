/*
 * Carries the seller's details between the page's widgets and the keys of the case's central data
 * file, with a plain struct in between that needs no window. On opening, the constructor builds
 * and binds the widgets, connects the rules, then loads the file and passes it through Les and
 * VisOpplysninger to the screen. On closing, Opplysninger reads the widgets back and Skriv puts
 * them into a newly loaded copy, which is saved. The marital status steers which spouse panels
 * show. The case's name attributes live in the shared AktivtTunbytte, which may be null.
 */
#include "SelgerSide.h"

#include "SentralFelter.h"
#include "Konstanter.h"
#include "AktivTilstand.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tb::SentralKey;

namespace {

QString k(QLatin1StringView key)
{
    return QString(key);
}

// Any text other than "True" in some letter case gives false, the empty text included.
bool sannUtenStorBokstav(const QString &v)
{
    return v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

// Tells the shared base code which key belongs to which common field. Keys that exist for the
// seller alone are handled directly in Les and Skriv. Designated initialisers must follow the
// order in which the members are declared.
constexpr PartOpplysninger::Nokler nokler{
    .etternavn = SelgerEtternavn,
    .fornavn = SelgerFornavn,
    .fodselsnr = SelgerFodselsnr,
    .epost = SelgerEpost,
    .tlfMob = SelgerTlfMob,
    .ideellAndel = SelgerIdeellAndel,
    .sivilstatus = SelgerSivilstatus,
    .samboerNavn = SelgerSamboerNavn,
    .efEtternavn = SelgerEktefelleEtternavn,
    .efFornavn = SelgerEktefelleFornavn,
    .efFodselsnr = SelgerEktefelleFodselsnr,
    .efEpost = SelgerEktefelleEpost,
    .efTlfMob = SelgerEktefelleTlfMob,
    .efIdeellAndel = SelgerEktefelleIdeellAndel,
    .dodsdato = SelgerEktefelleDodsdato,
    .formuesforhold = SelgerFormuesforhold,
    .adresse = SelgerAdresse,
    .postnr = SelgerPostNr,
    .poststed = SelgerPostSted,
};

} // namespace

// ---------------------------------------------------------------------------
// The keys

const QStringList &SelgerOpplysninger::Statuser()
{
    // These texts label the status buttons and are also compared literally in
    // SelgerEktefelleVisning, so a changed spelling must be changed there too.
    static const QStringList s = {QStringLiteral("Ugift"), QStringLiteral("Gift"), QStringLiteral("Registrert partner"),
                                  QStringLiteral("Enke/enkemann")};
    return s;
}

SelgerOpplysninger SelgerOpplysninger::Les(const tb::SentralData &si, bool filFinnes)
{
    SelgerOpplysninger o;
    // Without a file the member initialisers stand, so title holder, both sellers and shared home
    // start as true. With a file those flags are overwritten, and a text that is not "True" turns
    // them false.
    if (!filFinnes)
        return o;
    o.LesFelles(si, nokler, Statuser());
    o.hjemmelsinnehaver = sannUtenStorBokstav(si.value(k(SelgerHjemmelsinnehaver)));
    o.efHjemmelsinnehaver = sannUtenStorBokstav(si.value(k(SelgerEktefelleHjemmelsinnehaver)));
    o.beggeSelgere = sannUtenStorBokstav(si.value(k(BeggeEktefellerSelgere)));
    o.fellesBolig = sannUtenStorBokstav(si.value(k(FellesBolig)));
    // Compared letter for letter, unlike the flags above: "true" counts as ticked there but not
    // here.
    o.eidI10Ar = si.value(k(SelgerEidI10Ar)) == QLatin1String("True");
    o.onskerSkattefritt = si.value(k(SelgerOnskerSkattefritt)) == QLatin1String("True");
    return o;
}

// The order of the calls decides where new keys land, since a new key goes at the end of the list
// while a known key keeps its line.
void SelgerOpplysninger::Skriv(tb::SentralData &si) const
{
    SkrivPersoner(si, nokler);
    si.setBool(k(SelgerHjemmelsinnehaver), hjemmelsinnehaver);
    si.setBool(k(SelgerEktefelleHjemmelsinnehaver), efHjemmelsinnehaver);
    si.setValue(k(SelgerIdeellAndel), ideellAndel);
    si.setBool(k(BeggeEktefellerSelgere), beggeSelgere);
    // The spouse's share counts only when both sell. With "1/2" typed but SI119b chosen, the empty
    // text removes key 118.
    si.setValue(k(SelgerEktefelleIdeellAndel), beggeSelgere ? efIdeellAndel : QString());
    SkrivAdresse(si, nokler);
    si.setBool(k(FellesBolig), fellesBolig);
    si.setBool(k(SelgerEidI10Ar), eidI10Ar);
    si.setBool(k(SelgerOnskerSkattefritt), onskerSkattefritt);
}

// Translates a status into the parts of the spouse group to show. "Gift" gives co-owner and
// signing panels, "Enke/enkemann" gives the date of death instead, and "Ugift" or an unknown text
// leaves the default-constructed value.
EktefelleVisning SelgerEktefelleVisning(const QString &status)
{
    EktefelleVisning v;
    if (status == QLatin1String("Gift") || status == QLatin1String("Registrert partner")) {
        v.synlig = v.medeier = v.signering = true;
        v.tittel =
            status == QLatin1String("Gift") ? QStringLiteral("Selgers ektefelle") : QStringLiteral("Selgers partner");
    } else if (status == QLatin1String("Enke/enkemann")) {
        v.synlig = v.dodsdato = true;
        v.tittel = QStringLiteral("Selgers avd\u00f8de ektefelle");
    }
    return v;
}

// ---------------------------------------------------------------------------
// The page

SelgerSide::SelgerSide(const CaseContext &context)
    : PartSide(context, QStringLiteral("TUN_frmSentralSelger"))
{
    // Left: case name, tax questions, seller, status.
    auto *navnRad = new QHBoxLayout;
    navnRad->addWidget(new QLabel(QStringLiteral("Tunbyttenavn"), FInnhold));
    edtTunbytteNavn = SentralFelter::NyttFelt(FInnhold, "edtTunbytteNavn");
    navnRad->addWidget(edtTunbytteNavn, 1);
    FVenstre->addLayout(navnRad);
    cbEidI10Ar = new QCheckBox(QStringLiteral("Selger har eid eiendommen i minst 10 \u00e5r"), FInnhold);
    cbEidI10Ar->setObjectName(QStringLiteral("cbEidI10Ar"));
    cbOnskerSkattefritt = new QCheckBox(QStringLiteral("Selger \u00f8nsker skattefrihet (for selger)"), FInnhold);
    cbOnskerSkattefritt->setObjectName(QStringLiteral("cbOnskerSkattefritt"));
    FVenstre->addWidget(cbEidI10Ar);
    FVenstre->addWidget(cbOnskerSkattefritt);
    SentralFelter::HoldPlass(cbOnskerSkattefritt);

    grpSelger = Gruppe(QStringLiteral("Selger"), "grpSelger");
    // Takes the addresses of the member pointers because the helper creates the fields and fills
    // the pointers in. The grid it returns is used to append further rows.
    auto *gs = Personrader(
        grpSelger, {{{&SI101, "SI101"}, {&SI102, "SI102"}, {&SI103, "SI103"}, {&SI127, "SI127"}, {&SI124, "SI124"}}});
    SI115 = new QCheckBox(QStringLiteral("Hjemmelsinnehaver"), grpSelger);
    SI115->setObjectName(QStringLiteral("SI115"));
    // rowCount() is the index just past the last row, so the box lands below the person fields.
    gs->addWidget(SI115, gs->rowCount(), 1);
    SI117 = Andelrad(grpSelger, gs, "SI117", QStringLiteral("(f.eks. 1/2)"));
    SI117->setToolTip(QStringLiteral("Forutsetter lik andel i alle eiendommer"));
    FVenstre->addWidget(grpSelger);

    SI104 = Statusgruppe("SI104", SelgerOpplysninger::Statuser());
    FVenstre->addStretch(1);

    // Right: spouse, address, and the groups that are never shown.
    grpEktefelle = Gruppe(QStringLiteral("Selgers ektefelle"), "grpEktefelle");
    auto *ge = Personrader(grpEktefelle, {{{&SI110, "SI110"},
                                           {&SI111, "SI111"},
                                           {&SI112, "SI112"},
                                           {&edtEfEpost, "edtEfEpost"},
                                           {&edtEfTlfMob, "edtEfTlfMob"}}});
    auto *gm = Medeierpanel(grpEktefelle, ge);
    SI116 = new QCheckBox(QStringLiteral("Hjemmelsinnehaver"), panMedeier);
    SI116->setObjectName(QStringLiteral("SI116"));
    gm->addWidget(SI116, 0, 1);
    SI118 = Andelrad(panMedeier, gm, "SI118", QStringLiteral("(f.eks. 1/2)"));
    SI114 = Dodsdatopanel(grpEktefelle, ge, QStringLiteral("SI114"));
    // A widowed seller may sit in undivided estate: the choice shows with the
    // date of death.
    // The note goes under the choice: beside it the page would scroll
    // sideways at 1024 x 768.
    SI120 = Formuesforhold(panDodsdato, "SI120");
    // The cast is unchecked: panDodsdato must already have a layout, and it must be a QGridLayout.
    auto *gd = static_cast<QGridLayout *>(panDodsdato->layout());
    SentralFelter::Rad(gd, QStringLiteral("Formuesforhold"), SI120);
    gd->addWidget(SentralFelter::Merknad(panDodsdato, QStringLiteral("(Fyll evt. inn egen tekst)")), gd->rowCount(), 1);

    panSignering = new QWidget(grpEktefelle);
    panSignering->setObjectName(QStringLiteral("panSignering"));
    auto *sg = new QVBoxLayout(panSignering);
    sg->setContentsMargins(0, 4, 0, 0);
    // Radio buttons with the same parent exclude each other in Qt, so this pair needs no button
    // group. Only the state of SI119a is read back; SI119b stands for its opposite.
    SI119a = new QRadioButton(QStringLiteral("Begge ektefeller er selgere"), panSignering);
    SI119a->setObjectName(QStringLiteral("SI119a"));
    SI119b = new QRadioButton(QStringLiteral("Ektefellen er kun medundertegner"), panSignering);
    SI119b->setObjectName(QStringLiteral("SI119b"));
    SI140 = new QCheckBox(QStringLiteral("Bruker ektefellene felles bolig?"), panSignering);
    SI140->setObjectName(QStringLiteral("SI140"));
    sg->addWidget(SI119a);
    sg->addWidget(SI119b);
    sg->addWidget(SI140);
    ge->addWidget(panSignering, ge->rowCount(), 0, 1, 2);
    FHoyre->addWidget(grpEktefelle);

    Adressegruppe({{{&SI121, "SI121"}, {&SI122, "SI122"}, {&SI123, "SI123"}}});

    grpSamboer = Gruppe(QStringLiteral("Samboer"), "grpSamboer");
    auto *gsb = SentralFelter::Rutenett(grpSamboer);
    SI109 = SentralFelter::NyttFelt(grpSamboer, "SI109");
    SentralFelter::Rad(gsb, QStringLiteral("Evt samboers navn"), SI109);
    // The group stays hidden, yet SI109 is still bound below as samboerNavn.
    grpSamboer->hide();
    FHoyre->addWidget(grpSamboer);
    FHoyre->addStretch(1);

    // Felter() reads the member pointers and the status buttons, so every field must exist by now.
    SentralFelter::SettTabRekkefolge(Felter());
    // Hands the common fields to the base class, which has to know them before VisOpplysninger
    // runs. The spouse's e-mail and mobile fields are inherited members and the status is read
    // through Status(), so none of them is listed.
    Bind({.etternavn = SI101,
          .fornavn = SI102,
          .fodselsnr = SI103,
          .epost = SI127,
          .tlfMob = SI124,
          .ideellAndel = SI117,
          .samboerNavn = SI109,
          .efEtternavn = SI110,
          .efFornavn = SI111,
          .efFodselsnr = SI112,
          .efIdeellAndel = SI118,
          .dodsdato = SI114,
          .formuesforhold = SI120,
          .adresse = SI121,
          .postnr = SI122,
          .poststed = SI123});

    // Rules.
    connect(cbEidI10Ar, &QCheckBox::toggled, cbOnskerSkattefritt, &QWidget::setVisible);
    // A change of status toggles two buttons, one off and one on. Reacting to the one going on
    // updates the spouse group once, when the new choice is in place.
    connect(grpStatus, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            VisStatus();
    });
    // The surname and first name make up the case's "Navn", so eventFilter watches for the focus
    // leaving either of them.
    SI101->installEventFilter(this);
    SI102->installEventFilter(this);

    // Opening.
    edtTunbytteNavn->setText(AktivtTunbytte ? AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Tunbytte"))
                                            : QString());
    tb::SentralData si(Katalog());
    // load() throws for an empty folder, but fileExists() is false then and the short circuit
    // skips it. A file that exists but is refused still raises ESentralData out of the
    // constructor.
    const bool finnes = si.fileExists() && si.load();
    VisOpplysninger(SelgerOpplysninger::Les(si, finnes));
    // Must follow VisOpplysninger, because the name is composed from what the widgets hold.
    SettNavn();
}

// The sequence here is the tab order. SI109 is left out, as its group is hidden.
QList<QWidget *> SelgerSide::Felter() const
{
    QList<QWidget *> f = {edtTunbytteNavn, cbEidI10Ar, cbOnskerSkattefritt, SI101, SI102, SI103, SI127, SI124,
                          SI115,           SI117};
    for (QAbstractButton *b : grpStatus->buttons())
        f << b;
    f << QList<QWidget *>{SI110, SI111, SI112,  edtEfEpost, edtEfTlfMob, SI116, SI118,
                          SI114, SI120, SI119a, SI119b,     SI140,       SI121, SI122};
    return f;
}

bool SelgerSide::eventFilter(QObject *o, QEvent *e)
{
    // Updates the name when the user leaves the field rather than at every keystroke. The event is
    // not consumed here but passed on to the base class.
    if (e->type() == QEvent::FocusOut && (o == SI101 || o == SI102))
        SettNavn();
    return CasePage::eventFilter(o, e);
}

// Changes the attribute in memory and then notifies through the callback, if one is set. Saving to
// disk is left to FormClose.
void SelgerSide::SettNavn()
{
    if (!AktivtTunbytte)
        return;
    AktivtTunbytte->TunbytteAttributter.setValue(QStringLiteral("Navn"), Opplysninger().Navn());
    if (FContext.caseNameChanged)
        FContext.caseNameChanged();
}

void SelgerSide::VisStatus()
{
    const EktefelleVisning v = SelgerEktefelleVisning(Status());
    // The signing panel is specific to the seller and not part of AnnenVisning, hence the separate
    // arguments for it.
    VisAnnen(grpEktefelle, QStringLiteral("Selgers ektefelle"), v, panSignering, v.signering);
}

// The flags are read whether or not their widgets are visible. An unmarried seller on a page with
// default values therefore still yields beggeSelgere as true, from the hidden SI119a.
SelgerOpplysninger SelgerSide::Opplysninger() const
{
    SelgerOpplysninger o;
    LesFelles(o);
    o.eidI10Ar = cbEidI10Ar->isChecked();
    o.onskerSkattefritt = cbOnskerSkattefritt->isChecked();
    o.hjemmelsinnehaver = SI115->isChecked();
    o.efHjemmelsinnehaver = SI116->isChecked();
    o.beggeSelgere = SI119a->isChecked();
    o.fellesBolig = SI140->isChecked();
    return o;
}

void SelgerSide::VisOpplysninger(const SelgerOpplysninger &o)
{
    cbEidI10Ar->setChecked(o.eidI10Ar);
    cbOnskerSkattefritt->setChecked(o.onskerSkattefritt);
    // toggled is emitted only on a change. A box that was unticked and stays so sends nothing, and
    // the second question would remain visible without this line.
    cbOnskerSkattefritt->setVisible(o.eidI10Ar);
    VisFelles(o);
    SI115->setChecked(o.hjemmelsinnehaver);
    SI116->setChecked(o.efHjemmelsinnehaver);
    (o.beggeSelgere ? SI119a : SI119b)->setChecked(true);
    SI140->setChecked(o.fellesBolig);
    // Needed besides the toggle handler, which stays silent when no status button goes on, for
    // instance when the status shown is the one already chosen. It follows VisFelles so that
    // Status() gives the new value.
    VisStatus();
}

void SelgerSide::FormClose()
{
    // Without a case folder nothing is stored, the case attributes included; going on would make
    // save() throw.
    const QString katalog = Katalog();
    if (katalog.isEmpty())
        return;
    // 1. The case attributes.
    if (AktivtTunbytte) {
        // Picks up a name edited since the last focus change, before the attributes are saved.
        SettNavn();
        AktivtTunbytte->TunbytteAttributter.setValue(QStringLiteral("Tunbytte"), edtTunbytteNavn->text());
        AktivtTunbytte->LagreTunbytteAttributter();
    }
    // 2. A fresh copy of the file with the page's keys.
    tb::SentralData si(katalog);
    // Loading again keeps what has been written to other keys since this page opened. A missing
    // file leaves an empty list, and save() creates the file. If load() throws, nothing is written
    // to the file, though the case attributes are already saved.
    if (si.fileExists())
        si.load();
    Opplysninger().Skriv(si);
    si.save();
}
