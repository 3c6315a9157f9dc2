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
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tb::SentralKey;

namespace {

QString k(QLatin1StringView key)
{
    return QString(key);
}

bool sannUtenStorBokstav(const QString &v)
{
    return v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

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
    static const QStringList s = {QStringLiteral("Ugift"), QStringLiteral("Gift"), QStringLiteral("Registrert partner"),
                                  QStringLiteral("Enke/enkemann")};
    return s;
}

SelgerOpplysninger SelgerOpplysninger::Les(const tb::SentralData &si, bool filFinnes)
{
    SelgerOpplysninger o;
    if (!filFinnes)
        return o;
    o.LesFelles(si, nokler, Statuser());
    o.hjemmelsinnehaver = sannUtenStorBokstav(si.value(k(SelgerHjemmelsinnehaver)));
    o.efHjemmelsinnehaver = sannUtenStorBokstav(si.value(k(SelgerEktefelleHjemmelsinnehaver)));
    o.beggeSelgere = sannUtenStorBokstav(si.value(k(BeggeEktefellerSelgere)));
    o.fellesBolig = sannUtenStorBokstav(si.value(k(FellesBolig)));
    o.eidI10Ar = si.value(k(SelgerEidI10Ar)) == QLatin1String("True");
    o.onskerSkattefritt = si.value(k(SelgerOnskerSkattefritt)) == QLatin1String("True");
    return o;
}

void SelgerOpplysninger::Skriv(tb::SentralData &si) const
{
    SkrivPersoner(si, nokler);
    si.setBool(k(SelgerHjemmelsinnehaver), hjemmelsinnehaver);
    si.setBool(k(SelgerEktefelleHjemmelsinnehaver), efHjemmelsinnehaver);
    si.setValue(k(SelgerIdeellAndel), ideellAndel);
    si.setBool(k(BeggeEktefellerSelgere), beggeSelgere);
    si.setValue(k(SelgerEktefelleIdeellAndel), beggeSelgere ? efIdeellAndel : QString());
    SkrivAdresse(si, nokler);
    si.setBool(k(FellesBolig), fellesBolig);
    si.setBool(k(SelgerEidI10Ar), eidI10Ar);
    si.setBool(k(SelgerOnskerSkattefritt), onskerSkattefritt);
}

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
    : CasePage(context)
{
    setObjectName(QStringLiteral("TUN_frmSentralSelger"));
    QWidget *innhold = SentralFelter::Innhold(this);
    auto *kolonner = new QHBoxLayout(innhold);
    kolonner->setContentsMargins(12, 10, 12, 10);
    kolonner->setSpacing(14);
    auto *venstre = new QVBoxLayout;
    auto *hoyre = new QVBoxLayout;
    venstre->setSpacing(6);
    hoyre->setSpacing(6);
    kolonner->addLayout(venstre, 1);
    kolonner->addLayout(hoyre, 1);

    // Left: case name, tax questions, seller, status.
    auto *navnRad = new QHBoxLayout;
    navnRad->addWidget(new QLabel(QStringLiteral("Tunbyttenavn"), innhold));
    edtTunbytteNavn = SentralFelter::NyttFelt(innhold, "edtTunbytteNavn");
    navnRad->addWidget(edtTunbytteNavn, 1);
    venstre->addLayout(navnRad);
    cbEidI10Ar = new QCheckBox(QStringLiteral("Selger har eid eiendommen i minst 10 \u00e5r"), innhold);
    cbEidI10Ar->setObjectName(QStringLiteral("cbEidI10Ar"));
    cbOnskerSkattefritt = new QCheckBox(QStringLiteral("Selger \u00f8nsker skattefrihet (for selger)"), innhold);
    cbOnskerSkattefritt->setObjectName(QStringLiteral("cbOnskerSkattefritt"));
    venstre->addWidget(cbEidI10Ar);
    venstre->addWidget(cbOnskerSkattefritt);
    SentralFelter::HoldPlass(cbOnskerSkattefritt);

    grpSelger = new QGroupBox(QStringLiteral("Selger"), innhold);
    grpSelger->setObjectName(QStringLiteral("grpSelger"));
    auto *gs = SentralFelter::Rutenett(grpSelger);
    SI101 = SentralFelter::NyttFelt(grpSelger, "SI101");
    SI102 = SentralFelter::NyttFelt(grpSelger, "SI102");
    SI103 = SentralFelter::NyttFelt(grpSelger, "SI103", 11);
    SI127 = SentralFelter::NyttFelt(grpSelger, "SI127");
    SI124 = SentralFelter::NyttFelt(grpSelger, "SI124");
    SI115 = new QCheckBox(QStringLiteral("Hjemmelsinnehaver"), grpSelger);
    SI115->setObjectName(QStringLiteral("SI115"));
    SI117 = SentralFelter::NyttFelt(grpSelger, "SI117");
    SI117->setToolTip(QStringLiteral("Forutsetter lik andel i alle eiendommer"));
    SI117->setMaximumWidth(90);
    SentralFelter::Rad(gs, QStringLiteral("Etternavn"), SI101);
    SentralFelter::Rad(gs, QStringLiteral("Fornavn"), SI102);
    SentralFelter::Rad(gs, QStringLiteral("F\u00f8dselsnr"), SI103);
    SentralFelter::Rad(gs, QStringLiteral("E-post"), SI127);
    SentralFelter::Rad(gs, QStringLiteral("Tlf mob"), SI124);
    gs->addWidget(SI115, gs->rowCount(), 1);
    SentralFelter::Rad(gs, QStringLiteral("Ideell andel"), SI117,
                       SentralFelter::Merknad(grpSelger, QStringLiteral("(f.eks. 1/2)")));
    venstre->addWidget(grpSelger);

    SI104 = new QGroupBox(QStringLiteral("Sivilstatus"), innhold);
    SI104->setObjectName(QStringLiteral("SI104"));
    auto *sv = new QVBoxLayout(SI104);
    grpStatus = new QButtonGroup(this);
    for (const QString &s : SelgerOpplysninger::Statuser()) {
        auto *r = new QRadioButton(s, SI104);
        grpStatus->addButton(r);
        sv->addWidget(r);
    }
    venstre->addWidget(SI104);
    venstre->addStretch(1);

    // Right: spouse, address, and the groups that are never shown.
    grpEktefelle = new QGroupBox(QStringLiteral("Selgers ektefelle"), innhold);
    grpEktefelle->setObjectName(QStringLiteral("grpEktefelle"));
    auto *ge = SentralFelter::Rutenett(grpEktefelle);
    SI110 = SentralFelter::NyttFelt(grpEktefelle, "SI110");
    SI111 = SentralFelter::NyttFelt(grpEktefelle, "SI111");
    SI112 = SentralFelter::NyttFelt(grpEktefelle, "SI112", 11);
    edtEfEpost = SentralFelter::NyttFelt(grpEktefelle, "edtEfEpost");
    edtEfTlfMob = SentralFelter::NyttFelt(grpEktefelle, "edtEfTlfMob");
    SentralFelter::Rad(ge, QStringLiteral("Etternavn"), SI110);
    SentralFelter::Rad(ge, QStringLiteral("Fornavn"), SI111);
    SentralFelter::Rad(ge, QStringLiteral("F\u00f8dselsnr"), SI112);
    SentralFelter::Rad(ge, QStringLiteral("E-post"), edtEfEpost);
    SentralFelter::Rad(ge, QStringLiteral("Tlf mob"), edtEfTlfMob);

    panMedeier = new QWidget(grpEktefelle);
    panMedeier->setObjectName(QStringLiteral("panMedeier"));
    auto *gm = SentralFelter::Rutenett(panMedeier);
    gm->setContentsMargins(0, 0, 0, 0);
    SI116 = new QCheckBox(QStringLiteral("Hjemmelsinnehaver"), panMedeier);
    SI116->setObjectName(QStringLiteral("SI116"));
    SI118 = SentralFelter::NyttFelt(panMedeier, "SI118");
    SI118->setMaximumWidth(90);
    gm->addWidget(SI116, 0, 1);
    SentralFelter::Rad(gm, QStringLiteral("Ideell andel"), SI118,
                       SentralFelter::Merknad(panMedeier, QStringLiteral("(f.eks. 1/2)")));
    ge->addWidget(panMedeier, ge->rowCount(), 0, 1, 2);

    panDodsdato = new QWidget(grpEktefelle);
    panDodsdato->setObjectName(QStringLiteral("panDodsdato"));
    auto *gd = SentralFelter::Rutenett(panDodsdato);
    gd->setContentsMargins(0, 0, 0, 0);
    SI114 = SentralFelter::NyttDatofelt(panDodsdato, QStringLiteral("SI114"));
    SentralFelter::Rad(gd, QStringLiteral("D\u00f8dsdato"), SI114, new QWidget(panDodsdato));
    ge->addWidget(panDodsdato, ge->rowCount(), 0, 1, 2);

    panSignering = new QWidget(grpEktefelle);
    panSignering->setObjectName(QStringLiteral("panSignering"));
    auto *sg = new QVBoxLayout(panSignering);
    sg->setContentsMargins(0, 4, 0, 0);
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
    hoyre->addWidget(grpEktefelle);

    grpAdresse = new QGroupBox(QStringLiteral("Adresse"), innhold);
    grpAdresse->setObjectName(QStringLiteral("grpAdresse"));
    auto *ga = SentralFelter::Rutenett(grpAdresse);
    SI121 = SentralFelter::NyttFelt(grpAdresse, "SI121");
    SI122 = SentralFelter::NyttFelt(grpAdresse, "SI122", 4);
    SI122->setMaximumWidth(56);
    SI123 = SentralFelter::NyttFelt(grpAdresse, "SI123");
    SI123->setReadOnly(true);
    SI123->setFocusPolicy(Qt::NoFocus);
    SentralFelter::Rad(ga, QStringLiteral("Adresse"), SI121);
    SentralFelter::Rad(ga, QStringLiteral("Poststed"), SI122, SI123);
    hoyre->addWidget(grpAdresse);

    grpSamboer = new QGroupBox(QStringLiteral("Samboer"), innhold);
    grpSamboer->setObjectName(QStringLiteral("grpSamboer"));
    auto *gsb = SentralFelter::Rutenett(grpSamboer);
    SI109 = SentralFelter::NyttFelt(grpSamboer, "SI109");
    SentralFelter::Rad(gsb, QStringLiteral("Evt samboers navn"), SI109);
    SI120 = new QComboBox(grpSamboer);
    SI120->setObjectName(QStringLiteral("SI120"));
    SI120->setEditable(true);
    SI120->addItems({QStringLiteral("S\u00e6reie"), QStringLiteral("Felleseie"), QStringLiteral("Uskiftebo")});
    SentralFelter::Rad(gsb, QStringLiteral("Formuesforhold"), SI120,
                       SentralFelter::Merknad(grpSamboer, QStringLiteral("(Fyll evt. inn egen tekst)")));
    grpSamboer->hide();
    hoyre->addWidget(grpSamboer);
    hoyre->addStretch(1);

    SentralFelter::SettTabRekkefolge(Felter());

    // Rules.
    connect(SI103, &QLineEdit::textChanged, this, [this] { SentralFelter::MerkFodselsnr(SI103); });
    connect(SI112, &QLineEdit::textChanged, this, [this] { SentralFelter::MerkFodselsnr(SI112); });
    connect(SI122, &QLineEdit::textChanged, this,
            [this](const QString &nr) { SI123->setText(SentralFelter::Poststed(nr)); });
    connect(cbEidI10Ar, &QCheckBox::toggled, cbOnskerSkattefritt, &QWidget::setVisible);
    connect(grpStatus, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            VisStatus();
    });
    SI101->installEventFilter(this);
    SI102->installEventFilter(this);

    // Opening.
    edtTunbytteNavn->setText(AktivtTunbytte ? AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Tunbytte"))
                                            : QString());
    tb::SentralData si(Katalog());
    const bool finnes = si.fileExists() && si.load();
    VisOpplysninger(SelgerOpplysninger::Les(si, finnes));
    SettNavn();
}

QList<QWidget *> SelgerSide::Felter() const
{
    QList<QWidget *> f = {edtTunbytteNavn, cbEidI10Ar, cbOnskerSkattefritt, SI101, SI102, SI103, SI127, SI124,
                          SI115,           SI117};
    for (QAbstractButton *b : grpStatus->buttons())
        f << b;
    f << QList<QWidget *>{SI110, SI111,  SI112,  edtEfEpost, edtEfTlfMob, SI116, SI118,
                          SI114, SI119a, SI119b, SI140,      SI121,       SI122};
    return f;
}

bool SelgerSide::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && (o == SI101 || o == SI102))
        SettNavn();
    return CasePage::eventFilter(o, e);
}

void SelgerSide::SettNavn()
{
    if (AktivtTunbytte)
        AktivtTunbytte->TunbytteAttributter.setValue(QStringLiteral("Navn"), Opplysninger().Navn());
}

void SelgerSide::VisStatus()
{
    QString status;
    if (QAbstractButton *b = grpStatus->checkedButton())
        status = b->text();
    const EktefelleVisning v = SelgerEktefelleVisning(status);
    grpEktefelle->setVisible(v.synlig);
    grpEktefelle->setTitle(v.tittel.isEmpty() ? QStringLiteral("Selgers ektefelle") : v.tittel);
    panMedeier->setVisible(v.medeier);
    panSignering->setVisible(v.signering);
    panDodsdato->setVisible(v.dodsdato);
}

SelgerOpplysninger SelgerSide::Opplysninger() const
{
    SelgerOpplysninger o;
    o.eidI10Ar = cbEidI10Ar->isChecked();
    o.onskerSkattefritt = cbOnskerSkattefritt->isChecked();
    o.etternavn = SI101->text();
    o.fornavn = SI102->text();
    o.fodselsnr = SI103->text();
    o.epost = SI127->text();
    o.tlfMob = SI124->text();
    o.hjemmelsinnehaver = SI115->isChecked();
    o.ideellAndel = SI117->text();
    if (QAbstractButton *b = grpStatus->checkedButton())
        o.sivilstatus = b->text();
    o.samboerNavn = SI109->text();
    o.efEtternavn = SI110->text();
    o.efFornavn = SI111->text();
    o.efFodselsnr = SI112->text();
    o.efEpost = edtEfEpost->text();
    o.efTlfMob = edtEfTlfMob->text();
    o.efHjemmelsinnehaver = SI116->isChecked();
    o.efIdeellAndel = SI118->text();
    o.dodsdato = SentralFelter::DatoTekst(SI114);
    o.beggeSelgere = SI119a->isChecked();
    o.fellesBolig = SI140->isChecked();
    o.formuesforhold = SI120->currentText();
    o.adresse = SI121->text();
    o.postnr = SI122->text();
    o.poststed = SI123->text();
    return o;
}

void SelgerSide::VisOpplysninger(const SelgerOpplysninger &o)
{
    cbEidI10Ar->setChecked(o.eidI10Ar);
    cbOnskerSkattefritt->setChecked(o.onskerSkattefritt);
    cbOnskerSkattefritt->setVisible(o.eidI10Ar);
    SI101->setText(o.etternavn);
    SI102->setText(o.fornavn);
    SI103->setText(o.fodselsnr);
    SI127->setText(o.epost);
    SI124->setText(o.tlfMob);
    SI115->setChecked(o.hjemmelsinnehaver);
    SI117->setText(o.ideellAndel);
    for (QAbstractButton *b : grpStatus->buttons())
        if (b->text() == o.sivilstatus)
            b->setChecked(true);
    SI109->setText(o.samboerNavn);
    SI110->setText(o.efEtternavn);
    SI111->setText(o.efFornavn);
    SI112->setText(o.efFodselsnr);
    edtEfEpost->setText(o.efEpost);
    edtEfTlfMob->setText(o.efTlfMob);
    SI116->setChecked(o.efHjemmelsinnehaver);
    SI118->setText(o.efIdeellAndel);
    SI114->setText(o.dodsdato);
    (o.beggeSelgere ? SI119a : SI119b)->setChecked(true);
    SI140->setChecked(o.fellesBolig);
    SI120->setCurrentText(o.formuesforhold);
    SI121->setText(o.adresse);
    SI122->setText(o.postnr);
    // The postal place is looked up, not read.
    SI123->setText(SentralFelter::Poststed(o.postnr));
    SentralFelter::MerkFodselsnr(SI103);
    SentralFelter::MerkFodselsnr(SI112);
    VisStatus();
}

void SelgerSide::FormClose()
{
    const QString katalog = Katalog();
    if (katalog.isEmpty())
        return;
    // 1. The case attributes.
    if (AktivtTunbytte) {
        SettNavn();
        AktivtTunbytte->TunbytteAttributter.setValue(QStringLiteral("Tunbytte"), edtTunbytteNavn->text());
        AktivtTunbytte->LagreTunbytteAttributter();
    }
    // 2. A fresh copy of the file with the page's keys.
    tb::SentralData si(katalog);
    if (si.fileExists())
        si.load();
    Opplysninger().Skriv(si);
    si.save();
}
