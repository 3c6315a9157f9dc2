/*
 * Moves a buyer and a possible second person between the case's central data and a form. Les and
 * Skriv translate between keys and a KjoperOpplysninger, while Opplysninger and VisOpplysninger
 * translate between that record and the widgets. The own status and the co-buyer are separate
 * choices on screen but compete for one status field in the record, where the co-buyer wins. A new
 * choice first runs VisStatus to lay out the form; a click then runs ValgKlikket, which may ask
 * what to do with a person already entered. People moved out wait in FTilAndrePersoner until
 * FormClose saves them.
 */
#include "KjoperSide.h"

#include "SentralFelter.h"
#include "HjelpStarter.h"
#include "Konstanter.h"
#include "MessageService.h"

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
#include <QSignalBlocker>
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

const QStringList &KjoperOpplysninger::EgneStatuser()
{
    static const QStringList s = {QStringLiteral("Ugift"), QStringLiteral("Gift"), QStringLiteral("Registrert partner"),
                                  QStringLiteral("Enke/enkemann")};
    return s;
}

const QStringList &KjoperOpplysninger::Medkjopere()
{
    static const QStringList s = {QStringLiteral("S\u00f8sken"), QStringLiteral("Samboer")};
    return s;
}

// With a co-buyer in the status key, the own status comes from its separate key; otherwise the two
// are the same. A sivilstatus of "Samboer" with "Gift" in the separate key gives egenStatus
// "Gift", while a sivilstatus of "Gift" gives "Gift" for both, whatever the separate key holds.
KjoperOpplysninger KjoperOpplysninger::Les(const tb::SentralData &si)
{
    KjoperOpplysninger o;
    o.LesFelles(si, nokler, Statuser());
    // A case stored before the own status was kept apart has none.
    const QString egen = Medkjopere().contains(o.sivilstatus)
                             ? tb::normalizedSivilstatus(si.value(k(KjoperEgenSivilstatus)))
                             : o.sivilstatus;
    o.egenStatus = EgneStatuser().contains(egen) ? egen : QString();
    o.arveberettiget = si.value(k(KjoperArveberettiget)) == QLatin1String("True");
    o.medeier = si.value(k(KjoperEktefelleMedeier)).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    return o;
}

void KjoperOpplysninger::Skriv(tb::SentralData &si) const
{
    SkrivPersoner(si, nokler);
    // Written blank when there is no co-buyer, so an own status from an earlier save cannot linger
    // beside the one in the main key.
    si.setValue(k(KjoperEgenSivilstatus), Medkjopere().contains(sivilstatus) ? egenStatus : QString());
    si.setBool(k(KjoperEktefelleMedeier), medeier);
    si.setValue(k(KjoperIdeellAndel), ideellAndel);
    si.setValue(k(KjoperEktefelleIdeellAndel), medeier ? efIdeellAndel : QString());
    SkrivAdresse(si, nokler);
    si.setBool(k(KjoperArveberettiget), arveberettiget);
    si.setValue(k(tb::SentralKey::AntallKjopere), AntallKjopere());
    if (!tilAndrePersoner.isEmpty()) {
        // The list is read at the time of writing and grows inside the loop, because nextPersonNr
        // works from the rows so far: without the append, two persons moved together would be
        // numbered from the same rows. The loop variable is a copy, since this method is const and
        // must leave tilAndrePersoner as it is.
        QStringList rader = si.readPersoner();
        for (tb::PersonRecord p : tilAndrePersoner) {
            p.personNr = QString::number(tb::PersonRecord::nextPersonNr(rader));
            rader << p.toRecord();
        }
        si.writePersoner(rader);
    }
}

QString KjoperOpplysninger::AntallKjopere() const
{
    // A sibling or cohabitant counts whether or not medeier is set; a spouse or partner counts
    // only with it. For a widow or widower medeier is ignored, so the answer stays "1".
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
    // A status without a title, such as "Ugift" or an empty one, leaves through the early return
    // with the default view. The others show the group, with the death date for "Enke/enkemann"
    // and the co-owner choice for the rest.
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

// A living spouse, a partner and a deceased spouse share one role, so ValgKlikket asks nothing on
// a change from "Gift" to "Enke/enkemann", but does on one from "Gift" to "Samboer" if the fields
// are filled.
QString KjoperRolle(const QString &status)
{
    if (KjoperOpplysninger::Medkjopere().contains(status))
        return status;
    if (status == QLatin1String("Gift") || status == QLatin1String("Registrert partner") ||
        status == QLatin1String("Enke/enkemann"))
        return QStringLiteral("ektefelle");
    return QString();
}

QString KjoperEktefelleMerknad(const QString &egenStatus, const QString &status)
{
    if (!KjoperOpplysninger::Medkjopere().contains(status))
        return QString();
    const QString hvem = egenStatus == QLatin1String("Gift")                 ? QStringLiteral("ektefelle")
                         : egenStatus == QLatin1String("Registrert partner") ? QStringLiteral("partner")
                         : egenStatus == QLatin1String("Enke/enkemann")      ? QStringLiteral("avd\u00f8de ektefelle")
                                                                             : QString();
    if (hvem.isEmpty())
        return QString();
    return QStringLiteral("Kj\u00f8pers %1 f\u00f8res under \u00abAndre personer\u00bb.").arg(hvem);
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

    SI204 = Statusgruppe("SI204", KjoperOpplysninger::EgneStatuser());
    // A sibling or cohabitant who takes over with the buyer, whatever the
    // buyer's own status.
    grpMedkjoper = Gruppe(QStringLiteral("Medkj\u00f8per"), "grpMedkjoper");
    auto *mv = new QVBoxLayout(grpMedkjoper);
    grpMedkjoperValg = new QButtonGroup(this);
    rbIngenMedkjoper = new QRadioButton(QStringLiteral("Ingen, eller ektefelle/partner"), grpMedkjoper);
    rbIngenMedkjoper->setObjectName(QStringLiteral("rbIngenMedkjoper"));
    rbSosken = new QRadioButton(QStringLiteral("S\u00f8sken"), grpMedkjoper);
    rbSosken->setObjectName(QStringLiteral("rbSosken"));
    rbSamboer = new QRadioButton(QStringLiteral("Samboer"), grpMedkjoper);
    rbSamboer->setObjectName(QStringLiteral("rbSamboer"));
    for (QRadioButton *r : {rbIngenMedkjoper, rbSosken, rbSamboer}) {
        grpMedkjoperValg->addButton(r);
        mv->addWidget(r);
    }
    // Set before the groups are connected further down, so it does not run VisStatus on a form
    // whose later widgets are still null.
    rbIngenMedkjoper->setChecked(true);
    FVenstre->addWidget(grpMedkjoper);
    auto *info = new QHBoxLayout;
    btnSamboerInfo = new QPushButton(FInnhold);
    btnSamboerInfo->setObjectName(QStringLiteral("btnSamboerInfo"));
    btnSamboerInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    lblSamboerInfo = new QLabel(QStringLiteral("<a href=\"#\">Informasjon om samboere</a>"), FInnhold);
    lblSamboerInfo->setObjectName(QStringLiteral("lblSamboerInfo"));
    info->addWidget(btnSamboerInfo);
    info->addWidget(lblSamboerInfo, 1);
    FVenstre->addLayout(info);
    lblEktefelleMerknad = SentralFelter::Merknad(FInnhold, QString());
    lblEktefelleMerknad->setObjectName(QStringLiteral("lblEktefelleMerknad"));
    lblEktefelleMerknad->setWordWrap(true);
    FVenstre->addWidget(lblEktefelleMerknad);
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

    for (QButtonGroup *g : {grpStatus, grpMedkjoperValg}) {
        // An exclusive change toggles two buttons, one off and one on; acting on the second alone
        // lays the form out once, with the new choice in place. Toggling also fires for setChecked
        // in code, whereas buttonClicked needs a click and comes after the toggle, so ValgKlikket
        // sees the new status and loading data asks nothing.
        connect(g, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
            if (on)
                VisStatus(true);
        });
        connect(g, &QButtonGroup::buttonClicked, this, [this] { ValgKlikket(); });
    }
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
    for (QAbstractButton *b : grpMedkjoperValg->buttons())
        f << b;
    f << QList<QWidget *>{btnSamboerInfo, SI210, SI211, SI212, edtEfEpost, edtEfTlfMob,
                          SI216,          SI218, SI214, SI221, SI222};
    return f;
}

QString KjoperSide::Medkjoper() const
{
    // The button's caption doubles as the stored status, so the texts of rbSosken and rbSamboer
    // must stay equal to the entries of Medkjopere; a changed caption would no longer be
    // recognised as a co-buyer.
    QAbstractButton *b = grpMedkjoperValg->checkedButton();
    return b && b != rbIngenMedkjoper ? b->text() : QString();
}

void KjoperSide::VisStatus(bool valgt)
{
    const KjoperOpplysninger o = Opplysninger();
    const KjoperAnnenVisning v = KjoperVisning(o.sivilstatus);
    VisAnnen(grpAnnen, QStringLiteral("Kj\u00f8pers ektefelle"), v);
    btnSamboerInfo->setVisible(v.samboerInfo);
    lblSamboerInfo->setVisible(v.samboerInfo);
    const QString merknad = KjoperEktefelleMerknad(o.egenStatus, o.sivilstatus);
    lblEktefelleMerknad->setText(merknad);
    lblEktefelleMerknad->setVisible(!merknad.isEmpty());
    // A sibling starts out as co-owner. ValgKlikket passes false when it takes a choice back, so
    // the tick it restores is not overridden here; loading passes true, so a stored sibling comes
    // up ticked whatever medeier held.
    if (valgt && o.sivilstatus == QStringLiteral("S\u00f8sken"))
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

// Blanks do not count as content, nor do the share in SI218 or the date in SI214: with only those
// filled, ValgKlikket asks nothing.
bool KjoperSide::HarAnnenPerson() const
{
    for (const QLineEdit *e : {SI210, SI211, SI212, edtEfEpost, edtEfTlfMob})
        if (!e->text().trimmed().isEmpty())
            return true;
    return false;
}

void KjoperSide::HuskValg()
{
    FValgtEgen = Status();
    FValgtMedkjoper = Medkjoper();
    FValgtMedeier = SI216->isChecked();
    const QString status = Opplysninger().sivilstatus;
    const QString rolle = KjoperRolle(status);
    // Hidden fields keep whom they held: the next choice that shows them
    // asks about that person.
    if (!rolle.isEmpty()) {
        // With a spouse entered, going from "Gift" to "Ugift" keeps FRolle at "ektefelle"; going
        // on to "Samboer" then differs from it and brings up the question.
        FRolle = rolle;
        FRolleTittel = KjoperVisning(status).tittel;
    }
}

void KjoperSide::ValgKlikket()
{
    const QString status = Opplysninger().sivilstatus;
    const QString rolle = KjoperRolle(status);
    // No question when the new choice hides the fields, when no role has been recorded yet, when
    // the role is unchanged or when the fields are empty; the choice is then accepted at once.
    if (rolle.isEmpty() || FRolle.isEmpty() || rolle == FRolle || !HarAnnenPerson()) {
        HuskValg();
        return;
    }
    const QString navn = (SI211->text().trimmed() + QLatin1Char(' ') + SI210->text().trimmed()).trimmed();
    const QString hvem = navn.isEmpty() ? QStringLiteral("personen") : navn;
    QString forst = hvem;
    forst[0] = forst[0].toUpper();
    // FRolleTittel still holds the title of the last accepted role, while blir is taken from the
    // new status: moving from "Gift" to "Samboer" gives "kjøpers ektefelle" and "kjøpers samboer".
    const QString var = FRolleTittel.toLower();
    const QString blir = KjoperVisning(status).tittel.toLower();
    const QString tekst =
        QStringLiteral("%4 st\u00e5r i feltene for %1. N\u00e5 skal feltene brukes for %3.\n\nVil du flytte %2 "
                       "til \u00abAndre personer\u00bb og t\u00f8mme feltene?\n\nJa: %4 flyttes til \u00abAndre "
                       "personer\u00bb som %1.\nNei: %4 blir st\u00e5ende som %3.\nAvbryt: valget blir ikke "
                       "endret.")
            .arg(var, hvem, blir, forst);
    const auto svar = tb::MessageService::instance().ask(tb::MessageService::appTitle(), tekst, true,
                                                         tb::MessageService::Answer::Yes, this);
    if (svar == tb::MessageService::Answer::Cancel) {
        for (QAbstractButton *b : grpStatus->buttons())
            if (b->text() == FValgtEgen)
                b->setChecked(true);
        // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
        // for a moment to return to no status at all. That sends no toggle with "on" set, hence
        // the explicit VisStatus at the end of this branch.
        if (FValgtEgen.isEmpty() && grpStatus->checkedButton()) {
            grpStatus->setExclusive(false);
            grpStatus->checkedButton()->setChecked(false);
            grpStatus->setExclusive(true);
        }
        (FValgtMedkjoper == rbSosken->text()    ? rbSosken
         : FValgtMedkjoper == rbSamboer->text() ? rbSamboer
                                                : rbIngenMedkjoper)
            ->setChecked(true);
        // Has to come after the radio buttons: checking rbSosken again runs VisStatus(true), which
        // ticks SI216.
        SI216->setChecked(FValgtMedeier);
        VisStatus(false);
        return;
    }
    // The move must precede HuskValg, which replaces FRolle and FRolleTittel with the new role;
    // FlyttAnnenPerson needs the old ones. On a no, the fields stay as they are and HuskValg just
    // records them under the new role.
    if (svar == tb::MessageService::Answer::Yes)
        FlyttAnnenPerson();
    HuskValg();
}

void KjoperSide::FlyttAnnenPerson()
{
    tb::PersonRecord p;
    p.etternavn = SI210->text().trimmed();
    p.fornavn = SI211->text().trimmed();
    p.tlf = edtEfTlfMob->text().trimmed();
    p.epost = edtEfEpost->text().trimmed();
    p.familiestatus = FRolleTittel;
    // A spouse or cohabitant lives with the buyer.
    if (FRolle != QStringLiteral("S\u00f8sken")) {
        p.adresse = SI221->text();
        p.postNr = SI222->text();
    }
    if (!SI212->text().trimmed().isEmpty())
        p.merknad = tb::PersonRecord::fodselsnrMerknad(SI212->text().trimmed());
    FTilAndrePersoner << p;
    for (QLineEdit *e : {SI210, SI211, SI212, edtEfEpost, edtEfTlfMob, SI218})
        e->clear();
    SI214->setText(QString());
}

KjoperOpplysninger KjoperSide::Opplysninger() const
{
    KjoperOpplysninger o;
    LesFelles(o);
    // LesFelles leaves the buyer's own status in sivilstatus, so it is copied before a co-buyer
    // takes its place. "Gift" with rbSamboer checked ends as egenStatus "Gift" and sivilstatus
    // "Samboer"; without a co-buyer both are "Gift".
    o.egenStatus = o.sivilstatus;
    const QString medkjoper = Medkjoper();
    if (!medkjoper.isEmpty())
        o.sivilstatus = medkjoper;
    o.arveberettiget = cbArveberettiget->isChecked();
    o.medeier = SI216->isChecked();
    o.tilAndrePersoner = FTilAndrePersoner;
    return o;
}

void KjoperSide::VisOpplysninger(const KjoperOpplysninger &o)
{
    KjoperOpplysninger egen = o;
    // The status group shows the own status, so VisFelles gets a copy in which it replaces a
    // co-buyer; the co-buyer is shown by the radio buttons below.
    egen.sivilstatus = o.egenStatus;
    VisFelles(egen);
    {
        // Keeps the toggle handler from laying out the form before the heir box and SI216 are set;
        // VisStatus(true) does it once they are.
        const QSignalBlocker blokk(grpMedkjoperValg);
        (o.sivilstatus == rbSosken->text()    ? rbSosken
         : o.sivilstatus == rbSamboer->text() ? rbSamboer
                                              : rbIngenMedkjoper)
            ->setChecked(true);
    }
    cbArveberettiget->setChecked(o.arveberettiget);
    SI216->setChecked(o.medeier);
    FTilAndrePersoner = o.tilAndrePersoner;
    // The stored status is laid out as a click lays it out.
    VisStatus(true);
    // HuskValg leaves FRolle alone when the new data shows no second person, so it is cleared
    // first; otherwise a role from the data shown before would survive and could prompt a
    // question.
    FRolle.clear();
    HuskValg();
}

void KjoperSide::FormClose()
{
    const QString katalog = Katalog();
    if (katalog.isEmpty())
        return;
    // Loading again, instead of reusing what the constructor read, keeps keys that were saved
    // while the page was open; Skriv then puts this page's keys on top.
    tb::SentralData si(katalog);
    if (si.fileExists())
        si.load();
    Opplysninger().Skriv(si);
    si.save();
    // Skriv appends these persons, so leaving them queued would add them a second time at the next
    // FormClose.
    FTilAndrePersoner.clear();
}
