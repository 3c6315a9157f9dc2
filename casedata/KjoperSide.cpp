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
    : PartSide(context, QStringLiteral("TUN_frmSentralKjoper"))
{
    grpKjoper = Gruppe(QStringLiteral("Kj\u00f8per"), "grpKjoper");
    auto *gk = Personrader(
        grpKjoper, {{{&SI201, "SI201"}, {&SI202, "SI202"}, {&SI203, "SI203"}, {&SI227, "SI227"}, {&SI224, "SI224"}}});
    SI217 = Andelrad(grpKjoper, gk, "SI217");
    cbArveberettiget = new QCheckBox(QStringLiteral("Arveberettiget etter lov"), grpKjoper);
    cbArveberettiget->setObjectName(QStringLiteral("cbArveberettiget"));
    gk->addWidget(cbArveberettiget, gk->rowCount(), 1);
    FVenstre->addWidget(grpKjoper);

    SI204 = Statusgruppe("SI204", KjoperOpplysninger::Statuser());
    auto *info = new QHBoxLayout;
    btnSamboerInfo = new QPushButton(FInnhold);
    btnSamboerInfo->setObjectName(QStringLiteral("btnSamboerInfo"));
    btnSamboerInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    lblSamboerInfo = new QLabel(QStringLiteral("<a href=\"#\">Informasjon om samboere</a>"), FInnhold);
    lblSamboerInfo->setObjectName(QStringLiteral("lblSamboerInfo"));
    info->addWidget(btnSamboerInfo);
    info->addWidget(lblSamboerInfo, 1);
    FVenstre->addLayout(info);
    FVenstre->addStretch(1);

    grpAnnen = Gruppe(QStringLiteral("Kj\u00f8pers ektefelle"), "grpAnnen");
    auto *ge = Personrader(grpAnnen, {{{&SI210, "SI210"},
                                       {&SI211, "SI211"},
                                       {&SI212, "SI212"},
                                       {&edtEfEpost, "edtEfEpost"},
                                       {&edtEfTlfMob, "edtEfTlfMob"}}});
    auto *gm = Medeierpanel(grpAnnen, ge);
    SI216 = new QCheckBox(QStringLiteral("Medeier i eiendom"), panMedeier);
    SI216->setObjectName(QStringLiteral("SI216"));
    SI216->setToolTip(QStringLiteral("Skal kj\u00f8pers ektefelle bli medeier i den/de faste eiendommer?"));
    gm->addWidget(SI216, 0, 1);
    SI218 = Andelrad(panMedeier, gm, "SI218");
    SI214 = Dodsdatopanel(grpAnnen, ge, QStringLiteral("SI214"));
    FHoyre->addWidget(grpAnnen);

    Adressegruppe({{{&SI221, "SI221"}, {&SI222, "SI222"}, {&SI223, "SI223"}}});

    // Never shown: the number of buyers (derived), and two keys carried
    // through.
    grpSkjult = Gruppe(QStringLiteral("Antall kj\u00f8pere"), "grpSkjult");
    auto *gh = new QVBoxLayout(grpSkjult);
    rbEnKjoper = new QRadioButton(QStringLiteral("1"), grpSkjult);
    rbToKjopere = new QRadioButton(QStringLiteral("2"), grpSkjult);
    SI209 = SentralFelter::NyttFelt(grpSkjult, "SI209");
    SI220 = Formuesforhold(grpSkjult, "SI220");
    for (QWidget *w : QList<QWidget *>{rbEnKjoper, rbToKjopere, SI209, SI220})
        gh->addWidget(w);
    grpSkjult->hide();
    FHoyre->addWidget(grpSkjult);
    FHoyre->addStretch(1);

    SentralFelter::SettTabRekkefolge(Felter());
    Bind({.etternavn = SI201,
          .fornavn = SI202,
          .fodselsnr = SI203,
          .epost = SI227,
          .tlfMob = SI224,
          .ideellAndel = SI217,
          .samboerNavn = SI209,
          .efEtternavn = SI210,
          .efFornavn = SI211,
          .efFodselsnr = SI212,
          .efIdeellAndel = SI218,
          .dodsdato = SI214,
          .formuesforhold = SI220,
          .adresse = SI221,
          .postnr = SI222,
          .poststed = SI223});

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
    const QString status = Status();
    const KjoperAnnenVisning v = KjoperVisning(status);
    VisAnnen(grpAnnen, QStringLiteral("Kj\u00f8pers ektefelle"), v);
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
    LesFelles(o);
    o.arveberettiget = cbArveberettiget->isChecked();
    o.medeier = SI216->isChecked();
    return o;
}

void KjoperSide::VisOpplysninger(const KjoperOpplysninger &o)
{
    VisFelles(o);
    cbArveberettiget->setChecked(o.arveberettiget);
    SI216->setChecked(o.medeier);
    // The stored status is laid out as a click lays it out.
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
