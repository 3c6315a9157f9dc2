#include "KjoperSide.h"

#include "SentralFelter.h"
#include "HjelpStarter.h"
#include "Konstanter.h"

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
#include <QStyle>
#include <QVBoxLayout>

using namespace tb::SentralKey;
using SentralFelter::Merknad;
using SentralFelter::NyttFelt;
using SentralFelter::Rad;
using SentralFelter::Rutenett;

namespace {

QString k(QLatin1StringView key)
{
    return QString(key);
}

constexpr PartOpplysninger::Nokler nokler{
    .etternavn = KjoperEtternavn,
    .fornavn = KjoperFornavn,
    .fodselsnr = KjoperFodselsnr,
    .epost = KjoperEpost,
    .tlfMob = KjoperTlfMob,
    .ideellAndel = KjoperIdeellAndel,
    .sivilstatus = KjoperSivilstatus,
    .samboerNavn = KjoperSamboerNavn,
    .efEtternavn = KjoperEktefelleEtternavn,
    .efFornavn = KjoperEktefelleFornavn,
    .efFodselsnr = KjoperEktefelleFodselsnr,
    .efEpost = KjoperEktefelleEpost,
    .efTlfMob = KjoperEktefelleTlfMob,
    .efIdeellAndel = KjoperEktefelleIdeellAndel,
    .dodsdato = KjoperEktefelleDodsdato,
    .formuesforhold = KjoperFormuesforhold,
    .adresse = KjoperAdresse,
    .postnr = KjoperPostNr,
    .poststed = KjoperPostSted,
};

} // namespace

// ---------------------------------------------------------------------------
// The keys

const QStringList &KjoperOpplysninger::Statuser()
{
    static const QStringList s = {
        QStringLiteral("Ugift"),         QStringLiteral("Gift"),        QStringLiteral("Registrert partner"),
        QStringLiteral("Enke/enkemann"), QStringLiteral("S\u00f8sken"), QStringLiteral("Samboer")};
    return s;
}

KjoperOpplysninger KjoperOpplysninger::Les(const tb::SentralData &si)
{
    KjoperOpplysninger o;
    o.LesFelles(si, nokler, Statuser());
    o.arveberettiget = si.value(k(KjoperArveberettiget)) == QLatin1String("True");
    o.medeier = si.value(k(KjoperEktefelleMedeier)).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    return o;
}

void KjoperOpplysninger::Skriv(tb::SentralData &si) const
{
    SkrivPersoner(si, nokler);
    si.setBool(k(KjoperEktefelleMedeier), medeier);
    si.setValue(k(KjoperIdeellAndel), ideellAndel);
    si.setValue(k(KjoperEktefelleIdeellAndel), medeier ? efIdeellAndel : QString());
    SkrivAdresse(si, nokler);
    si.setBool(k(KjoperArveberettiget), arveberettiget);
    si.setValue(k(tb::SentralKey::AntallKjopere), AntallKjopere());
}

QString KjoperOpplysninger::AntallKjopere() const
{
    const bool to =
        sivilstatus == QStringLiteral("S\u00f8sken") || sivilstatus == QLatin1String("Samboer") ||
        ((sivilstatus == QLatin1String("Gift") || sivilstatus == QLatin1String("Registrert partner")) && medeier);
    return to ? QStringLiteral("2") : QStringLiteral("1");
}

KjoperAnnenVisning KjoperVisning(const QString &status)
{
    static const QList<QPair<QString, QString>> titler = {
        {QStringLiteral("Gift"), QStringLiteral("Kj\u00f8pers ektefelle")},
        {QStringLiteral("Registrert partner"), QStringLiteral("Kj\u00f8pers partner")},
        {QStringLiteral("Enke/enkemann"), QStringLiteral("Kj\u00f8pers avd\u00f8de ektefelle")},
        {QStringLiteral("S\u00f8sken"), QStringLiteral("Kj\u00f8pers s\u00f8ster/bror")},
        {QStringLiteral("Samboer"), QStringLiteral("Kj\u00f8pers samboer")},
    };
    KjoperAnnenVisning v;
    for (const auto &t : titler)
        if (t.first == status) {
            v.synlig = true;
            v.tittel = t.second;
        }
    if (!v.synlig)
        return v;
    v.dodsdato = status == QLatin1String("Enke/enkemann");
    v.medeier = !v.dodsdato;
    v.samboerInfo = status == QLatin1String("Samboer");
    return v;
}

// ---------------------------------------------------------------------------
// The page

QString KjoperSide::SamboerInfoFil()
{
    return KvernloKonstanter ? KvernloKonstanter->ProgPath(VXRes::HjelpKatalog + QStringLiteral("\\pdf\\Info\\") +
                                                           QStringLiteral("2023-01-Informasjon om samboere.pdf"))
                             : QString();
}

void KjoperSide::VisSamboerInfo()
{
    HjelpUtils::VisVeiledning(SamboerInfoFil(), this);
}

KjoperSide::KjoperSide(const CaseContext &context)
    : CasePage(context)
{
    setObjectName(QStringLiteral("TUN_frmSentralKjoper"));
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

    grpKjoper = new QGroupBox(QStringLiteral("Kj\u00f8per"), innhold);
    grpKjoper->setObjectName(QStringLiteral("grpKjoper"));
    auto *gk = Rutenett(grpKjoper);
    SI201 = NyttFelt(grpKjoper, "SI201");
    SI202 = NyttFelt(grpKjoper, "SI202");
    SI203 = NyttFelt(grpKjoper, "SI203", 11);
    SI227 = NyttFelt(grpKjoper, "SI227");
    SI224 = NyttFelt(grpKjoper, "SI224");
    SI217 = NyttFelt(grpKjoper, "SI217");
    SI217->setMaximumWidth(90);
    cbArveberettiget = new QCheckBox(QStringLiteral("Arveberettiget etter lov"), grpKjoper);
    cbArveberettiget->setObjectName(QStringLiteral("cbArveberettiget"));
    Rad(gk, QStringLiteral("Etternavn"), SI201);
    Rad(gk, QStringLiteral("Fornavn"), SI202);
    Rad(gk, QStringLiteral("F\u00f8dselsnr"), SI203);
    Rad(gk, QStringLiteral("E-post"), SI227);
    Rad(gk, QStringLiteral("Tlf mob"), SI224);
    Rad(gk, QStringLiteral("Ideell andel"), SI217, new QWidget(grpKjoper));
    gk->addWidget(cbArveberettiget, gk->rowCount(), 1);
    venstre->addWidget(grpKjoper);

    SI204 = new QGroupBox(QStringLiteral("Sivilstatus"), innhold);
    SI204->setObjectName(QStringLiteral("SI204"));
    auto *sv = new QVBoxLayout(SI204);
    grpStatus = new QButtonGroup(this);
    for (const QString &s : KjoperOpplysninger::Statuser()) {
        auto *r = new QRadioButton(s, SI204);
        grpStatus->addButton(r);
        sv->addWidget(r);
    }
    venstre->addWidget(SI204);
    auto *info = new QHBoxLayout;
    btnSamboerInfo = new QPushButton(innhold);
    btnSamboerInfo->setObjectName(QStringLiteral("btnSamboerInfo"));
    btnSamboerInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    lblSamboerInfo = new QLabel(QStringLiteral("<a href=\"#\">Informasjon om samboere</a>"), innhold);
    lblSamboerInfo->setObjectName(QStringLiteral("lblSamboerInfo"));
    info->addWidget(btnSamboerInfo);
    info->addWidget(lblSamboerInfo, 1);
    venstre->addLayout(info);
    venstre->addStretch(1);

    grpAnnen = new QGroupBox(QStringLiteral("Kj\u00f8pers ektefelle"), innhold);
    grpAnnen->setObjectName(QStringLiteral("grpAnnen"));
    auto *ge = Rutenett(grpAnnen);
    SI210 = NyttFelt(grpAnnen, "SI210");
    SI211 = NyttFelt(grpAnnen, "SI211");
    SI212 = NyttFelt(grpAnnen, "SI212", 11);
    edtEfEpost = NyttFelt(grpAnnen, "edtEfEpost");
    edtEfTlfMob = NyttFelt(grpAnnen, "edtEfTlfMob");
    Rad(ge, QStringLiteral("Etternavn"), SI210);
    Rad(ge, QStringLiteral("Fornavn"), SI211);
    Rad(ge, QStringLiteral("F\u00f8dselsnr"), SI212);
    Rad(ge, QStringLiteral("E-post"), edtEfEpost);
    Rad(ge, QStringLiteral("Tlf mob"), edtEfTlfMob);
    panMedeier = new QWidget(grpAnnen);
    panMedeier->setObjectName(QStringLiteral("panMedeier"));
    auto *gm = Rutenett(panMedeier);
    gm->setContentsMargins(0, 0, 0, 0);
    SI216 = new QCheckBox(QStringLiteral("Medeier i eiendom"), panMedeier);
    SI216->setObjectName(QStringLiteral("SI216"));
    SI216->setToolTip(QStringLiteral("Skal kj\u00f8pers ektefelle bli medeier i den/de faste eiendommer?"));
    SI218 = NyttFelt(panMedeier, "SI218");
    SI218->setMaximumWidth(90);
    gm->addWidget(SI216, 0, 1);
    Rad(gm, QStringLiteral("Ideell andel"), SI218, new QWidget(panMedeier));
    ge->addWidget(panMedeier, ge->rowCount(), 0, 1, 2);
    panDodsdato = new QWidget(grpAnnen);
    panDodsdato->setObjectName(QStringLiteral("panDodsdato"));
    auto *gd = Rutenett(panDodsdato);
    gd->setContentsMargins(0, 0, 0, 0);
    SI214 = SentralFelter::NyttDatofelt(panDodsdato, QStringLiteral("SI214"));
    Rad(gd, QStringLiteral("D\u00f8dsdato"), SI214, new QWidget(panDodsdato));
    ge->addWidget(panDodsdato, ge->rowCount(), 0, 1, 2);
    hoyre->addWidget(grpAnnen);

    grpAdresse = new QGroupBox(QStringLiteral("Adresse"), innhold);
    grpAdresse->setObjectName(QStringLiteral("grpAdresse"));
    auto *ga = Rutenett(grpAdresse);
    SI221 = NyttFelt(grpAdresse, "SI221");
    SI222 = NyttFelt(grpAdresse, "SI222", 4);
    SI222->setMaximumWidth(56);
    SI223 = NyttFelt(grpAdresse, "SI223");
    SI223->setReadOnly(true);
    SI223->setFocusPolicy(Qt::NoFocus);
    Rad(ga, QStringLiteral("Adresse"), SI221);
    Rad(ga, QStringLiteral("Poststed"), SI222, SI223);
    hoyre->addWidget(grpAdresse);

    // Never shown: the number of buyers (derived), and two keys carried
    // through.
    grpSkjult = new QGroupBox(QStringLiteral("Antall kj\u00f8pere"), innhold);
    grpSkjult->setObjectName(QStringLiteral("grpSkjult"));
    auto *gh = new QVBoxLayout(grpSkjult);
    rbEnKjoper = new QRadioButton(QStringLiteral("1"), grpSkjult);
    rbToKjopere = new QRadioButton(QStringLiteral("2"), grpSkjult);
    SI209 = NyttFelt(grpSkjult, "SI209");
    SI220 = new QComboBox(grpSkjult);
    SI220->setObjectName(QStringLiteral("SI220"));
    SI220->setEditable(true);
    SI220->addItems({QStringLiteral("S\u00e6reie"), QStringLiteral("Felleseie"), QStringLiteral("Uskiftebo")});
    for (QWidget *w : QList<QWidget *>{rbEnKjoper, rbToKjopere, SI209, SI220})
        gh->addWidget(w);
    grpSkjult->hide();
    hoyre->addWidget(grpSkjult);
    hoyre->addStretch(1);

    SentralFelter::SettTabRekkefolge(Felter());

    connect(SI203, &QLineEdit::textChanged, this, [this] { SentralFelter::MerkFodselsnr(SI203); });
    connect(SI212, &QLineEdit::textChanged, this, [this] { SentralFelter::MerkFodselsnr(SI212); });
    connect(SI222, &QLineEdit::textChanged, this,
            [this](const QString &nr) { SI223->setText(SentralFelter::Poststed(nr)); });
    connect(grpStatus, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            VisStatus(true);
    });
    connect(SI216, &QCheckBox::toggled, this, [this] { OppdaterAntall(); });
    connect(btnSamboerInfo, &QPushButton::clicked, this, [this] { VisSamboerInfo(); });
    connect(lblSamboerInfo, &QLabel::linkActivated, this, [this] { VisSamboerInfo(); });

    tb::SentralData si(Katalog());
    if (si.fileExists())
        si.load();
    VisOpplysninger(KjoperOpplysninger::Les(si));
}

QList<QWidget *> KjoperSide::Felter() const
{
    QList<QWidget *> f = {SI201, SI202, SI203, SI227, SI224, SI217, cbArveberettiget};
    for (QAbstractButton *b : grpStatus->buttons())
        f << b;
    f << QList<QWidget *>{btnSamboerInfo, SI210, SI211, SI212, edtEfEpost, edtEfTlfMob,
                          SI216,          SI218, SI214, SI221, SI222};
    return f;
}

void KjoperSide::VisStatus(bool valgt)
{
    QString status;
    if (QAbstractButton *b = grpStatus->checkedButton())
        status = b->text();
    const KjoperAnnenVisning v = KjoperVisning(status);
    grpAnnen->setVisible(v.synlig);
    grpAnnen->setTitle(v.tittel.isEmpty() ? QStringLiteral("Kj\u00f8pers ektefelle") : v.tittel);
    panMedeier->setVisible(v.medeier);
    panDodsdato->setVisible(v.dodsdato);
    btnSamboerInfo->setVisible(v.samboerInfo);
    lblSamboerInfo->setVisible(v.samboerInfo);
    if (valgt && status == QStringLiteral("S\u00f8sken"))
        SI216->setChecked(true);
    OppdaterAntall();
}

void KjoperSide::OppdaterAntall()
{
    const bool to = Opplysninger().AntallKjopere() == QLatin1String("2");
    (to ? rbToKjopere : rbEnKjoper)->setChecked(true);
}

QString KjoperSide::AntallKjopere() const
{
    return rbToKjopere->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
}

KjoperOpplysninger KjoperSide::Opplysninger() const
{
    KjoperOpplysninger o;
    o.etternavn = SI201->text();
    o.fornavn = SI202->text();
    o.fodselsnr = SI203->text();
    o.epost = SI227->text();
    o.tlfMob = SI224->text();
    o.ideellAndel = SI217->text();
    o.arveberettiget = cbArveberettiget->isChecked();
    if (QAbstractButton *b = grpStatus->checkedButton())
        o.sivilstatus = b->text();
    o.samboerNavn = SI209->text();
    o.efEtternavn = SI210->text();
    o.efFornavn = SI211->text();
    o.efFodselsnr = SI212->text();
    o.efEpost = edtEfEpost->text();
    o.efTlfMob = edtEfTlfMob->text();
    o.medeier = SI216->isChecked();
    o.efIdeellAndel = SI218->text();
    o.dodsdato = SentralFelter::DatoTekst(SI214);
    o.formuesforhold = SI220->currentText();
    o.adresse = SI221->text();
    o.postnr = SI222->text();
    o.poststed = SI223->text();
    return o;
}

void KjoperSide::VisOpplysninger(const KjoperOpplysninger &o)
{
    SI201->setText(o.etternavn);
    SI202->setText(o.fornavn);
    SI203->setText(o.fodselsnr);
    SI227->setText(o.epost);
    SI224->setText(o.tlfMob);
    SI217->setText(o.ideellAndel);
    cbArveberettiget->setChecked(o.arveberettiget);
    SI209->setText(o.samboerNavn);
    SI210->setText(o.efEtternavn);
    SI211->setText(o.efFornavn);
    SI212->setText(o.efFodselsnr);
    edtEfEpost->setText(o.efEpost);
    edtEfTlfMob->setText(o.efTlfMob);
    SI216->setChecked(o.medeier);
    SI218->setText(o.efIdeellAndel);
    SI214->setText(o.dodsdato);
    SI220->setCurrentText(o.formuesforhold);
    SI221->setText(o.adresse);
    SI222->setText(o.postnr);
    SI223->setText(SentralFelter::Poststed(o.postnr));
    SentralFelter::MerkFodselsnr(SI203);
    SentralFelter::MerkFodselsnr(SI212);
    // The stored status is laid out as a click lays it out.
    {
        const QSignalBlocker blokk(grpStatus);
        for (QAbstractButton *b : grpStatus->buttons())
            if (b->text() == o.sivilstatus)
                b->setChecked(true);
    }
    VisStatus(true);
}

void KjoperSide::FormClose()
{
    const QString katalog = Katalog();
    if (katalog.isEmpty())
        return;
    tb::SentralData si(katalog);
    if (si.fileExists())
        si.load();
    Opplysninger().Skriv(si);
    si.save();
}
