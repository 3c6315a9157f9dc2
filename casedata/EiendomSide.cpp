/*
 * Shows a case's stored answers about the property and the handover as buttons and fields, and
 * stores them again when the page closes. EiendomSporsmal carries the answers between the two
 * sides: Les and Skriv exchange them with the stored data, VisSporsmal and Sporsmal with the
 * widgets. Regler keeps the dependent question and the note in step with the buttons. FSi is
 * loaded while the page is built and replaced once a save has gone through.
 */
#include "EiendomSide.h"

#include "SentralFelter.h"
#include "Konstanter.h"
#include "Konvertering.h"

#include <QButtonGroup>
#include <QGridLayout>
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

} // namespace

// A missing value has a default that depends on the comparison: the first three answers are yes
// unless stored as "False", while beholderAnnen is no unless stored as "True".
EiendomSporsmal EiendomSporsmal::Les(const tb::SentralData &si)
{
    EiendomSporsmal s;
    s.odelsrett = si.value(k(KjoperOdelsrett)) != QLatin1String("False");
    s.aaseterett = si.value(k(KjoperAaseterett)) != QLatin1String("False");
    s.standardAvslag = si.value(k(StandardAaseteavslag)) != QLatin1String("False");
    // Runs after standardAvslag is read, so that a stored "False" for both åsete right and
    // standard deduction still comes out with the deduction on.
    s.SettAaseterett(s.aaseterett);
    s.beholderAnnen = si.value(k(SelgerBeholderAnnenEiendom)) == QLatin1String("True");
    const QString betaler = si.value(k(BetalerOmkostninger));
    // Anything but "Selger", an empty value included, counts as the buyer.
    s.betaler = betaler == QLatin1String("Selger") ? betaler : QStringLiteral("Kj\u00f8per");
    s.overdragelse = si.longDateAsShort(k(Overdragelsestidspunkt));
    s.underskrevetSted = si.value(k(UnderskrevetSted));
    s.underskrevetDato = si.value(k(UnderskrevetDato));
    return s;
}

// Without åsete right the standard deduction is on. Giving the right back leaves standardAvslag as
// it is, so an earlier "no" does not return.
void EiendomSporsmal::SettAaseterett(bool ja)
{
    aaseterett = ja;
    if (!ja)
        standardAvslag = true;
}

void EiendomSporsmal::Skriv(tb::SentralData &si, int aar) const
{
    si.setBool(k(KjoperOdelsrett), odelsrett);
    si.setBool(k(KjoperAaseterett), aaseterett);
    si.setBool(k(StandardAaseteavslag), standardAvslag);
    si.setBool(k(SelgerBeholderAnnenEiendom), beholderAnnen);
    si.setValue(k(BetalerOmkostninger), betaler);
    si.setLongDate(k(Overdragelsestidspunkt), overdragelse);
    si.setValue(k(UnderskrevetSted), underskrevetSted);
    si.setDate(k(UnderskrevetDato), underskrevetDato);
    // Without a date the place stands alone.
    const QString dato = tb::storedDateText(underskrevetDato);
    // The place "Oslo" with a date becomes "Oslo, den " followed by the date in its long form.
    si.setValue(k(UnderskrevetStedOgDato),
                dato.isEmpty() ? underskrevetSted : underskrevetSted + QStringLiteral(", den ") + KortTilLangDato(dato));
    // The date is read back in its stored form, so this must come after setLongDate above. The
    // last four characters are taken as the year; a text shorter than five characters or starting
    // with a space has none, and aar is used instead.
    const QString lagret = si.value(k(Overdragelsestidspunkt));
    si.setValue(k(OverdragelsesAar),
                lagret.size() >= 5 && !lagret.startsWith(u' ') ? lagret.right(4) : SifferTilString(aar, 4));
}

// ---------------------------------------------------------------------------

namespace {

// A question with "Nei" and "Ja" on one row.
QWidget *sporsmal(QWidget *parent, const QString &tekst, const char *navn, QRadioButton *&nei, QRadioButton *&ja)
{
    // The row belongs to parent and owns its label, buttons and group. nei and ja are set to the
    // new buttons for the caller to keep, and remain valid only as long as the row does.
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(navn));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(tekst, w);
    // The answers of all questions line up.
    l->setFixedWidth(l->fontMetrics().horizontalAdvance(
                         QStringLiteral("Beholder selger annen fast eiendom etter denne overdragelse? ")) +
                     8);
    h->addWidget(l);
    h->addSpacing(12);
    nei = new QRadioButton(QStringLiteral("Nei"), w);
    ja = new QRadioButton(QStringLiteral("Ja"), w);
    // The group makes the two answers exclude each other: checking one unchecks the other, and
    // both then send toggled.
    auto *g = new QButtonGroup(w);
    g->addButton(nei);
    g->addButton(ja);
    h->addWidget(nei);
    h->addWidget(ja);
    h->addStretch(1);
    return w;
}

} // namespace

// Builds the widgets first, then connects the rules, and loads and shows the answers last, since
// VisSporsmal and Regler use nearly every widget made here.
EiendomSide::EiendomSide(const CaseContext &context)
    : CasePage(context)
    , FSi(Katalog())
{
    setObjectName(QStringLiteral("TUN_frmSentralEiendom"));
    QWidget *innhold = SentralFelter::Innhold(this);
    auto *root = new QVBoxLayout(innhold);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);
    root->addWidget(
        sporsmal(innhold, QStringLiteral("Har kj\u00f8per odelsrett til eiendommen?"), "pan351", rb351Nei, rb351Ja));
    root->addWidget(sporsmal(innhold, QStringLiteral("Har kj\u00f8per \u00e5seterett til eiendommen?"), "pan352",
                             rb352Nei, rb352Ja));
    pan525 = sporsmal(innhold, QStringLiteral("Skal standard \u00e5seteavslag brukes?"), "pan525", rb525Nei, rb525Ja);
    root->addWidget(pan525);
    root->addWidget(sporsmal(innhold, QStringLiteral("Beholder selger annen fast eiendom etter denne overdragelse? "),
                             "pan353", rb353Nei, rb353Ja));
    lblJordlov = new QLabel(QStringLiteral("Erkl\u00e6ring fra kommunen om at overdragelsen ikke f\u00f8rer til deling "
                                           "av drifts-enhet m\u00e5 innhentes, jfr. jordloven \u00a7 12 fjerde ledd."),
                            innhold);
    lblJordlov->setObjectName(QStringLiteral("lblJordlov"));
    lblJordlov->setWordWrap(true);
    QFont f = lblJordlov->font();
    f.setBold(true);
    lblJordlov->setFont(f);
    root->addWidget(lblJordlov);

    panKostnader = new QWidget(innhold);
    panKostnader->setObjectName(QStringLiteral("panKostnader"));
    auto *g = new QGridLayout(panKostnader);
    g->setContentsMargins(0, 6, 0, 0);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    g->addWidget(
        new QLabel(QStringLiteral("Hvem skal betale omkostningene i forbindelse med tunbyttet?"), panKostnader), 0, 0,
        1, 2);
    auto *betaler = new QHBoxLayout;
    rbSelger = new QRadioButton(QStringLiteral("Selger"), panKostnader);
    rbKjoper = new QRadioButton(QStringLiteral("Kj\u00f8per"), panKostnader);
    auto *bg = new QButtonGroup(panKostnader);
    bg->addButton(rbSelger);
    bg->addButton(rbKjoper);
    betaler->addWidget(rbSelger);
    betaler->addWidget(rbKjoper);
    betaler->addStretch(1);
    g->addLayout(betaler, 1, 0, 1, 2);
    SI358 = SentralFelter::NyttDatofelt(panKostnader, QStringLiteral("SI358"));
    SI360 = SentralFelter::NyttDatofelt(panKostnader, QStringLiteral("SI360"));
    SI359 = SentralFelter::NyttFelt(panKostnader, "SI359");
    SI359->setMinimumWidth(220);
    g->addWidget(new QLabel(QStringLiteral("Overdragelsestidspunkt"), panKostnader), 2, 0);
    g->addWidget(SI358, 2, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Tunbytte underskrevet dato"), panKostnader), 3, 0);
    g->addWidget(SI360, 3, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Tunbytte underskrevet sted"), panKostnader), 4, 0);
    g->addWidget(SI359, 4, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    root->addWidget(panKostnader);
    root->addStretch(1);

    // Felter hands out the member pointers, so all the fields must have been made by now.
    SentralFelter::SettTabRekkefolge(Felter());

    // Only these two questions affect other parts of the page. A change toggles both buttons of a
    // pair, and the check on "on" lets Regler run for the newly checked one alone.
    for (QRadioButton *r : {rb352Nei, rb352Ja, rb353Nei, rb353Ja})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Regler();
        });

    // Without a file nothing is loaded, and Les uses its defaults for the values FSi lacks.
    if (FSi.fileExists())
        FSi.load();
    VisSporsmal(EiendomSporsmal::Les(FSi));
}

QList<QWidget *> EiendomSide::Felter() const
{
    // The order is the tab order: down the page, with the signing date before the place.
    return {rb351Nei, rb351Ja,  rb352Nei, rb352Ja, rb525Nei, rb525Ja, rb353Nei,
            rb353Ja,  rbSelger, rbKjoper, SI358,   SI360,    SI359};
}

void EiendomSide::Regler()
{
    // "Nei" for åsete right hides the deduction question and answers it "Ja".
    pan525->setVisible(rb352Ja->isChecked());
    // The answer is set on the button although it is hidden, because Sporsmal reads the buttons
    // whether they show or not. It is the same rule as in SettAaseterett.
    if (rb352Nei->isChecked())
        rb525Ja->setChecked(true);
    // The note moves the rest of the page down while shown.
    lblJordlov->setVisible(rb353Ja->isChecked());
}

EiendomSporsmal EiendomSide::Sporsmal() const
{
    EiendomSporsmal s;
    s.odelsrett = rb351Ja->isChecked();
    s.aaseterett = rb352Ja->isChecked();
    s.standardAvslag = rb525Ja->isChecked();
    s.beholderAnnen = rb353Ja->isChecked();
    // The button's text is what gets stored, so "Selger" must stay spelled as Les and VisSporsmal
    // compare it. With neither button checked the text is empty, which FormClose handles.
    s.betaler = rbSelger->isChecked() ? rbSelger->text() : rbKjoper->isChecked() ? rbKjoper->text() : QString();
    s.overdragelse = SentralFelter::DatoTekst(SI358);
    s.underskrevetDato = SentralFelter::DatoTekst(SI360);
    s.underskrevetSted = SI359->text();
    return s;
}

void EiendomSide::VisSporsmal(const EiendomSporsmal &s)
{
    (s.odelsrett ? rb351Ja : rb351Nei)->setChecked(true);
    (s.aaseterett ? rb352Ja : rb352Nei)->setChecked(true);
    (s.standardAvslag ? rb525Ja : rb525Nei)->setChecked(true);
    (s.beholderAnnen ? rb353Ja : rb353Nei)->setChecked(true);
    (s.betaler == QLatin1String("Selger") ? rbSelger : rbKjoper)->setChecked(true);
    SI358->setText(s.overdragelse);
    SI360->setText(s.underskrevetDato);
    SI359->setText(s.underskrevetSted);
    // A button that was already checked sends no toggled, so the rules are applied here in any
    // case. This also turns the deduction back to "Ja" if s combined no åsete right with no
    // standard deduction.
    Regler();
}

void EiendomSide::FormClose()
{
    // A page without a case folder has nowhere to save and drops its answers.
    if (FSi.caseFolder().isEmpty())
        return;
    EiendomSporsmal s = Sporsmal();
    // The answers go into a copy, and FSi takes it over only after save has returned; an exception
    // on the way leaves FSi as it was.
    tb::SentralData si = FSi;
    // With no payer chosen, the stored one is kept rather than overwritten with an empty text.
    if (s.betaler.isEmpty())
        s.betaler = si.value(k(BetalerOmkostninger));
    // Aar() matters only when the stored handover date yields no year.
    s.Skriv(si, Aar());
    si.save();
    FSi = si;
}
