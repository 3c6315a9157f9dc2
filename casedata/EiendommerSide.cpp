/*
 * Keeps a transfer's properties as text rows in memory and lets the user edit them one at a time.
 * EiendomListe reads the rows from the case file and changes them; EiendommerSide shows them in a
 * list and copies the selected row to and from the edit fields. FValgt is the row the fields
 * belong to, or -1 for none, and it indexes both the list widget and FRader, so the two must stay
 * in step. LagreRad moves edits from the fields into the rows, and FormClose writes the rows to
 * disk. FFyller marks changes made by the code itself, so that the signal handlers ignore them.
 */
#include "EiendommerSide.h"
#include "Paths.h"

#include "FileSystem.h"
#include "MessageService.h"
#include "SentralFelter.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "KontrollBoks.h"
#include "Konvertering.h"
#include "Modulus11.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>

using namespace tb::SentralKey;

namespace {

// One search function shared by all pages. As a static inside the function it is built on first
// use, so SettNedlasting may be called before any page exists.
EiendommerSide::Nedlasting &nedlasting()
{
    static EiendommerSide::Nedlasting n;
    return n;
}

} // namespace

// ---------------------------------------------------------------------------
// The list

EiendomListe::EiendomListe(const QString &katalog)
    : FSi(katalog)
{}

// FRader becomes a working copy: later changes touch only the copy until LagreAlt hands it back to
// FSi. Without a file the rows come from FSi as it was constructed.
void EiendomListe::Les()
{
    if (FSi.fileExists())
        FSi.load();
    FRader = FSi.readEiendommer();
}

int EiendomListe::LeggTil()
{
    if (Full())
        return -1;
    FRader << EiendomRecord::newRow();
    return int(FRader.size()) - 1;
}

// The comparison is between parsed records, not texts, so leaving a field without editing it does
// not rewrite the row in another format. An index outside the list is ignored.
void EiendomListe::Lagre(int i, const EiendomRecord &e)
{
    if (i >= 0 && i < FRader.size() && EiendomRecord::fromRecord(FRader.at(i)) != e)
        FRader[i] = e.toRecord();
}

void EiendomListe::Fjern(int i)
{
    if (i >= 0 && i < FRader.size())
        FRader.removeAt(i);
}

// Goes through the whole list even when full, to count what is left out. With room for two and
// five properties found, the first two are appended and 3 is returned. No tax office is looked up
// here; VelgRad derives it when the row is shown.
int EiendomListe::LeggTilNedlastede(const QList<GrunnbokEiendom> &eiendommer)
{
    int utenfor = 0;
    for (const GrunnbokEiendom &g : eiendommer) {
        if (Full()) {
            ++utenfor;
            continue;
        }
        // As the list adds a row: every field followed by ",".
        FRader << BuildListRecord({g.kommune, g.gnr, g.bnr, g.fnr, g.snr, g.andel, QString(), QString(), QString(),
                                   SifferTilString(g.knr, 4), g.kommune, QString(), QString(), QString(), QString()}) +
                      u',';
    }
    return utenfor;
}

// The order matters: the postal code gives the municipality number, and that number gives both the
// municipality name and the tax office. Unlike PostnrEndret, this replaces a municipality that is
// already filled in.
void EiendomListe::SettAdresse(EiendomRecord &e, const QString &adresse, const QString &postnr)
{
    e.adresse = adresse;
    e.postNr = postnr;
    e.postSted = SentralFelter::Poststed(postnr);
    e.kommuneNr = SentralFelter::KommunenrForPostnr(postnr);
    e.kommuneNavn = SentralFelter::KommuneNavn(e.kommuneNr);
    UtledSkattekontor(e);
}

// The code must be set first, since the name is looked up from it. Both follow from kommuneNr
// alone, so call this again whenever that number changes.
void EiendomListe::UtledSkattekontor(EiendomRecord &e)
{
    e.skattekontorKode = SentralFelter::SkattekontorKode(e.kommuneNr);
    e.skattekontorNavn = SentralFelter::SkattekontorNavn(e.skattekontorKode);
}

// The rows must go back into FSi before the save; otherwise the file would get the rows as they
// were loaded.
void EiendomListe::LagreAlt()
{
    FSi.writeEiendommer(FRader);
    FSi.save();
}

// ---------------------------------------------------------------------------
// The page

void EiendommerSide::SettNedlasting(Nedlasting n)
{
    nedlasting() = std::move(n);
}

// Builds the widgets, connects the signals, and only then loads the rows, so the handlers are
// already live while the page is filled. Katalog() can be used for FListe because the base class,
// which holds the context, is constructed before the members.
EiendommerSide::EiendommerSide(const CaseContext &context)
    : CasePage(context)
    , FListe(Katalog())
{
    setObjectName(QStringLiteral("TUN_frmSentralEiendommer"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    root->addWidget(splitter);

    panListe = new QWidget(splitter);
    panListe->setObjectName(QStringLiteral("panListe"));
    auto *lh = new QHBoxLayout(panListe);
    lh->setContentsMargins(0, 0, 0, 0);
    lstEiendommer = new QListWidget(panListe);
    lstEiendommer->setObjectName(QStringLiteral("lstEiendommer"));
    lh->addWidget(lstEiendommer, 1);
    auto *knapper = new QVBoxLayout;
    btnNedlasting = new QPushButton(QStringLiteral("Hent med Ravnlys"), panListe);
    btnNedlasting->setObjectName(QStringLiteral("btnNedlasting"));
    btnNedlasting->setToolTip(QStringLiteral("Last ned oversikt over eiendommer med Tunbytte Ravnlys"));
    btnLeggTil = new QPushButton(QStringLiteral("Legg til ny"), panListe);
    btnLeggTil->setObjectName(QStringLiteral("btnLeggTil"));
    btnLeggTil->setToolTip(QStringLiteral("Trykk her for \u00e5 legge til ny eiendom"));
    btnSlett = new QPushButton(QStringLiteral("Slett"), panListe);
    btnSlett->setObjectName(QStringLiteral("btnSlett"));
    btnSlett->setToolTip(QStringLiteral("Trykk her for \u00e5 slette den valgte eiendommen"));
    for (QPushButton *b : {btnNedlasting, btnLeggTil, btnSlett})
        knapper->addWidget(b);
    knapper->addStretch();
    lh->addLayout(knapper);

    auto *nedre = new QWidget(splitter);
    auto *nv = new QVBoxLayout(nedre);
    nv->setContentsMargins(0, 4, 0, 0);
    lblMelding = new QLabel(QStringLiteral("Klikk 'Last ned' eller 'Legg til ny'"), nedre);
    lblMelding->setObjectName(QStringLiteral("lblMelding"));
    lblMelding->setStyleSheet(QStringLiteral("color: #b03030; font-weight: bold;"));
    nv->addWidget(lblMelding);
    SentralFelter::HoldPlass(lblMelding);
    grpDetaljer = new QGroupBox(QStringLiteral("Eiendom"), nedre);
    grpDetaljer->setObjectName(QStringLiteral("grpDetaljer"));
    auto *g = SentralFelter::Rutenett(grpDetaljer);
    g->setColumnMinimumWidth(0, 110);
    using SentralFelter::NyttFelt;
    edtNavn = NyttFelt(grpDetaljer, "edtNavn");
    edtGnr = SentralFelter::NyttNummerfelt(grpDetaljer, "edtGnr", QStringLiteral("g\u00e5rdsnummer"));
    edtGnr->setToolTip(QStringLiteral("G\u00e5rdsnummer"));
    edtBnr = SentralFelter::NyttNummerfelt(grpDetaljer, "edtBnr", QStringLiteral("bruksnummer"));
    edtBnr->setToolTip(QStringLiteral("Bruksnummer"));
    edtFnr = SentralFelter::NyttNummerfelt(grpDetaljer, "edtFnr", QStringLiteral("festenummer"));
    edtFnr->setToolTip(QStringLiteral("Festenummer"));
    edtSnr = SentralFelter::NyttNummerfelt(grpDetaljer, "edtSnr", QStringLiteral("seksjonsnummer"));
    edtSnr->setToolTip(QStringLiteral("Seksjonsnummer"));
    edtAndel = NyttFelt(grpDetaljer, "edtAndel");
    edtAdresse = NyttFelt(grpDetaljer, "edtAdresse");
    btnSelgersAdresse = new QPushButton(QStringLiteral("Hent selgers adresse"), grpDetaljer);
    btnSelgersAdresse->setObjectName(QStringLiteral("btnSelgersAdresse"));
    btnSelgersAdresse->setToolTip(QStringLiteral("Trykk for \u00e5 bruke adressen til selger"));
    edtPostnr = NyttFelt(grpDetaljer, "edtPostnr", 4);
    edtPoststed = NyttFelt(grpDetaljer, "edtPoststed");
    edtKommunenr = NyttFelt(grpDetaljer, "edtKommunenr", 4);
    edtKommune = NyttFelt(grpDetaljer, "edtKommune");
    edtSkattekontor = NyttFelt(grpDetaljer, "edtSkattekontor");
    edtSkattekontorKode = NyttFelt(grpDetaljer, "edtSkattekontorKode");
    // The hidden field carries the tax office code. FraFelter builds the record from the fields
    // alone, so without it the code would be lost each time a row is stored.
    edtSkattekontorKode->hide();
    // These three are filled by lookups from the postal code and the municipality number, so they
    // cannot be typed in or take focus.
    for (QLineEdit *e : {edtPoststed, edtKommune, edtSkattekontor}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // Room for six digits in the field's own font, plus 14 pixels for frame and margins.
    const int smal = edtGnr->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 14;
    for (QLineEdit *e : {edtGnr, edtBnr, edtFnr, edtSnr, edtPostnr, edtKommunenr})
        e->setFixedWidth(smal);
    edtAndel->setFixedWidth(smal * 2);

    SentralFelter::Rad(g, QStringLiteral("Eiendommens navn"), edtNavn);
    auto *nummer = new QHBoxLayout;
    nummer->setSpacing(6);
    const QList<QPair<QString, QLineEdit *>> nr = {{QStringLiteral("Gnr"), edtGnr},
                                                   {QStringLiteral("Bnr"), edtBnr},
                                                   {QStringLiteral("Fnr"), edtFnr},
                                                   {QStringLiteral("Snr"), edtSnr}};
    for (const auto &p : nr) {
        auto *l = new QLabel(p.first, grpDetaljer);
        l->setBuddy(p.second);
        nummer->addWidget(l);
        nummer->addWidget(p.second);
        nummer->addSpacing(8);
    }
    nummer->addStretch(1);
    auto *nrLbl = new QLabel(QStringLiteral("Matrikkel"), grpDetaljer);
    const int nrRad = g->rowCount();
    g->addWidget(nrLbl, nrRad, 0);
    g->addLayout(nummer, nrRad, 1);
    SentralFelter::Rad(g, QStringLiteral("Ideel andel"), edtAndel, new QWidget(grpDetaljer));
    auto *adrOverskrift = new QLabel(QStringLiteral("<b>Eiendommens adresse</b>"), grpDetaljer);
    g->addWidget(adrOverskrift, g->rowCount(), 0, 1, 2);
    SentralFelter::Rad(g, QStringLiteral("Adresse"), edtAdresse, btnSelgersAdresse);
    // The cell of the row just added: spare width goes to the address field and none to the
    // button.
    if (auto *h = qobject_cast<QHBoxLayout *>(g->itemAtPosition(g->rowCount() - 1, 1)->layout())) {
        h->setStretch(0, 1);
        h->setStretch(1, 0);
    }
    SentralFelter::Rad(g, QStringLiteral("Poststed"), edtPostnr, edtPoststed);
    SentralFelter::Rad(g, QStringLiteral("Kommune"), edtKommunenr, edtKommune);
    auto *offOverskrift = new QLabel(QStringLiteral("<b>Offentlig instans</b>"), grpDetaljer);
    g->addWidget(offOverskrift, g->rowCount(), 0, 1, 2);
    SentralFelter::Rad(g, QStringLiteral("Skattekontor"), edtSkattekontor);
    SettDataFelter(grpDetaljer, {edtNavn, edtGnr, edtBnr, edtFnr, edtSnr, edtAndel, edtAdresse, edtPostnr, edtPoststed,
                                 edtKommunenr, edtKommune, edtSkattekontor});
    nv->addWidget(grpDetaljer);
    nv->addStretch(1);
    // Both panes were created as children of the splitter. Adding them again in this order fixes
    // the list at index 0 and the details at index 1, which the stretch factors and setSizes rely
    // on.
    splitter->addWidget(panListe);
    splitter->addWidget(nedre);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    SentralFelter::SettTabRekkefolge(Felter());

    // Only fields the user can type in are watched; leaving one of them stores the row through
    // eventFilter.
    for (QLineEdit *e : {edtNavn, edtGnr, edtBnr, edtFnr, edtSnr, edtAndel, edtAdresse, edtPostnr, edtKommunenr})
        e->installEventFilter(this);
    // textChanged also fires for setText, so both handlers test FFyller to tell typing from
    // loading.
    connect(edtPostnr, &QLineEdit::textChanged, this, [this] { PostnrEndret(); });
    connect(edtKommunenr, &QLineEdit::textChanged, this, [this] { KommunenrEndret(); });
    connect(btnNedlasting, &QPushButton::clicked, this, [this] { Utfor([this] { btnNedlastingClick(); }); });
    connect(btnLeggTil, &QPushButton::clicked, this, [this] { Utfor([this] { btnLeggTilClick(); }); });
    connect(btnSlett, &QPushButton::clicked, this, [this] { Utfor([this] { btnSlettClick(); }); });
    connect(btnSelgersAdresse, &QPushButton::clicked, this, [this] { Utfor([this] { btnSelgersAdresseClick(); }); });
    // Acts only on a row the user picks. Changes made by the code run with FFyller set, and a row
    // that is already in the fields needs no reload.
    connect(lstEiendommer, &QListWidget::currentRowChanged, this, [this](int rad) {
        if (!FFyller && rad != FValgt)
            Utfor([this, rad] { VelgRad(rad); });
    });
    // Read once, here: the search must be plugged in before the page is built for the button to be
    // enabled.
    btnNedlasting->setEnabled(bool(nedlasting()));

    // Opening.
    FListe.Les();
    // Keeps the row handler quiet while the items are added; the first row is chosen explicitly
    // below.
    FFyller = true;
    for (const QString &r : FListe.Rader())
        lstEiendommer->addItem(EiendomRecord::visning(r));
    FFyller = false;
    if (FListe.Rader().isEmpty())
        Las(true);
    else
        VelgRad(0);
    const QString pref = AktivBruker ? AktivBruker->Preferanser.value(QString(PrefHoyde)) : QString();
    const int hoyde = myStrToInt(ItemPart(pref, 0), 90);
    // The list gets its remembered height and the details the rest, but at least 300. With a list
    // height of 90, a page 500 high gives 410 to the details, and a page 350 high gives 300 rather
    // than 260.
    splitter->setSizes({hoyde, std::max(300, height() - hoyde)});
}

// The order here is the tab order, which the constructor passes on. The read-only fields and the
// hidden code field are left out.
QList<QWidget *> EiendommerSide::Felter() const
{
    return {lstEiendommer, btnNedlasting, btnLeggTil, btnSlett,   edtNavn,           edtGnr,    edtBnr,
            edtFnr,        edtSnr,        edtAndel,   edtAdresse, btnSelgersAdresse, edtPostnr, edtKommunenr};
}

// Exceptions must not travel out through Qt's signal delivery, so the button and row handlers run
// inside this and a failure ends as a message box.
void EiendommerSide::Utfor(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        tb::msg::error(QString::fromUtf8(e.what()), this);
    }
}

// Stores on focus loss but does not consume the event, so the field still handles it as usual.
bool EiendommerSide::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut)
        LagreRad();
    return CasePage::eventFilter(o, e);
}

// Lagre replaces the row's whole record, so a field that is to survive an edit must be copied both
// here and in TilFelter.
EiendomRecord EiendommerSide::FraFelter() const
{
    EiendomRecord e;
    e.navn = edtNavn->text();
    // A number typed wrong is refused before it is stored.
    e.gnr = SentralFelter::FeltTekst(edtGnr).trimmed();
    e.bnr = SentralFelter::FeltTekst(edtBnr).trimmed();
    e.fnr = SentralFelter::FeltTekst(edtFnr).trimmed();
    e.snr = SentralFelter::FeltTekst(edtSnr).trimmed();
    e.ideellAndel = edtAndel->text();
    e.adresse = edtAdresse->text();
    e.postNr = edtPostnr->text();
    e.postSted = edtPoststed->text();
    e.kommuneNr = edtKommunenr->text();
    e.kommuneNavn = edtKommune->text();
    e.skattekontorKode = edtSkattekontorKode->text();
    e.skattekontorNavn = edtSkattekontor->text();
    return e;
}

void EiendommerSide::TilFelter(const EiendomRecord &e)
{
    // The stored postal place and municipality name are shown, not looked up.
    const bool var = FFyller;
    // The previous value is restored at the end instead of false, so a caller that has already set
    // the flag keeps it. Without the flag, setting the postal code would start the lookups and
    // overwrite stored values.
    FFyller = true;
    edtNavn->setText(e.navn);
    edtGnr->setText(e.gnr);
    edtBnr->setText(e.bnr);
    edtFnr->setText(e.fnr);
    edtSnr->setText(e.snr);
    edtAndel->setText(e.ideellAndel);
    edtAdresse->setText(e.adresse);
    edtPostnr->setText(e.postNr);
    edtPoststed->setText(e.postSted);
    edtKommunenr->setText(e.kommuneNr);
    edtKommune->setText(e.kommuneNavn);
    edtSkattekontorKode->setText(e.skattekontorKode);
    edtSkattekontor->setText(e.skattekontorNavn);
    FFyller = var;
}

// The municipality number is filled in only when empty, so one typed by the user stays. Setting it
// fires textChanged, and KommunenrEndret then fills in the name and the tax office.
void EiendommerSide::PostnrEndret()
{
    if (FFyller || FLukker)
        return;
    edtPoststed->setText(SentralFelter::Poststed(edtPostnr->text()));
    if (edtKommunenr->text().isEmpty())
        edtKommunenr->setText(SentralFelter::KommunenrForPostnr(edtPostnr->text()));
}

// UtledSkattekontor works on a record, so a temporary one is read from the fields and only its tax
// office is copied back. The row itself is not changed until LagreRad runs.
void EiendommerSide::KommunenrEndret()
{
    if (FFyller || FLukker)
        return;
    EiendomRecord e = FraFelter();
    edtKommune->setText(SentralFelter::KommuneNavn(e.kommuneNr));
    EiendomListe::UtledSkattekontor(e);
    edtSkattekontorKode->setText(e.skattekontorKode);
    edtSkattekontor->setText(e.skattekontorNavn);
}

void EiendommerSide::Las(bool last)
{
    if (last)
        SperrFelter(grpDetaljer);
    else
        OpneFelter(grpDetaljer);
    lblMelding->setVisible(last);
}

// Does nothing when no row belongs to the fields, while they are being loaded, or once closing has
// begun. Otherwise it also refreshes the row's text in the list, which may show what was just
// edited.
void EiendommerSide::LagreRad()
{
    if (FValgt < 0 || FFyller || FLukker)
        return;
    FListe.Lagre(FValgt, FraFelter());
    lstEiendommer->item(FValgt)->setText(EiendomRecord::visning(FListe.Rader().at(FValgt)));
}

// The old row is stored before FValgt changes; in the other order its edits would land in the new
// row. Passing -1 only clears the selection and leaves the fields as they are.
void EiendommerSide::VelgRad(int i)
{
    LagreRad();
    FValgt = i;
    // setCurrentRow emits currentRowChanged, which would otherwise call back into this method.
    FFyller = true;
    lstEiendommer->setCurrentRow(i);
    FFyller = false;
    if (i < 0)
        return;
    EiendomRecord e = FListe.Eiendom(i);
    // The office is derived anew each time a row is shown. If it differs from the stored one, the
    // new value reaches the row at the next LagreRad.
    EiendomListe::UtledSkattekontor(e);
    TilFelter(e);
    Las(false);
}

void EiendommerSide::btnLeggTilClick()
{
    if (FListe.Full()) {
        tb::msg::info(QStringLiteral("Kan kun legge inn 50 eiendommer."), this);
        return;
    }
    // Must come before the fields are emptied, or what was typed in the current row would be lost.
    LagreRad();
    TilFelter(EiendomRecord());
    const int i = FListe.LeggTil();
    FFyller = true;
    lstEiendommer->addItem(EiendomRecord::visning(FListe.Rader().at(i)));
    FFyller = false;
    // The fields are now blank but FValgt still names the old row. Without this, the LagreRad
    // inside VelgRad would overwrite that row with an empty record.
    FValgt = -1;
    VelgRad(i);
    edtNavn->setFocus();
}

void EiendommerSide::btnSlettClick()
{
    if (FValgt < 0)
        return;
    const int i = FValgt;
    // Detached first, so that no LagreRad during the removal can write the emptied fields to this
    // row or to the one that moves into its place.
    FValgt = -1;
    TilFelter(EiendomRecord());
    FListe.Fjern(i);
    FFyller = true;
    // takeItem hands ownership of the item to the caller, so it has to be deleted here.
    delete lstEiendommer->takeItem(i);
    lstEiendommer->setCurrentRow(-1);
    FFyller = false;
    if (FListe.Rader().isEmpty()) {
        Las(true);
        return;
    }
    // Selects the row that moved up, or the new last row. Deleting row 0 of three selects row 0
    // again; deleting row 2 of three gives min(2, 1) and selects row 1.
    VelgRad(std::min<int>(i, int(FListe.Rader().size()) - 1));
}

void EiendommerSide::btnSelgersAdresseClick()
{
    if (FValgt < 0)
        return;
    // Starts from the fields and not from the stored row, so unsaved typing in the other fields is
    // kept.
    EiendomRecord e = FraFelter();
    EiendomListe::SettAdresse(e, FListe.SelgerVerdi(SelgerAdresse), FListe.SelgerVerdi(SelgerPostNr));
    TilFelter(e);
    // TilFelter runs with the handlers silenced and causes no loss of focus, so the row has to be
    // stored explicitly.
    LagreRad();
}

void EiendommerSide::btnNedlastingClick()
{
    if (!nedlasting())
        return;
    GrunnbokSok sok{FListe.SelgerVerdi(SelgerEtternavn), FListe.SelgerVerdi(SelgerFornavn),
                    FListe.SelgerVerdi(SelgerFodselsnr), tb::Paths::in(Katalog(), tb::Paths::LandRegisterFolder)};
    // The search goes by the seller's national identity number, so it is not started unless that
    // number passes the check.
    if (!Sjekk_PersNr(sok.fodselsnr)) {
        tb::msg::info(QStringLiteral("Nedlasting av eiendomsoversikt baserer seg p\u00e5 selgers f\u00f8delsnummer.\r\n"
                                     "Selgers f\u00f8dselsnummer er ikke korrekt utfylt!"),
                      this);
        return;
    }
    QList<GrunnbokEiendom> funnet;
    // A search that returns false leaves the list and the fields untouched, whatever it may have
    // put in funnet.
    if (!nedlasting()(sok, funnet))
        return;
    LagreRad();
    // The index of the first new row. With 4 rows before and 3 added, only rows 4 to 6 get new
    // items in the list widget.
    const qsizetype for_ = FListe.Rader().size();
    const int utenfor = FListe.LeggTilNedlastede(funnet);
    FFyller = true;
    for (qsizetype i = for_; i < FListe.Rader().size(); ++i)
        lstEiendommer->addItem(EiendomRecord::visning(FListe.Rader().at(i)));
    FFyller = false;
    // The last row, when there is one.
    if (!FListe.Rader().isEmpty()) {
        // The fields were stored above, before the list grew, so they are released here and
        // VelgRad has nothing to store again.
        FValgt = -1;
        VelgRad(int(FListe.Rader().size()) - 1);
        edtNavn->setFocus();
    }
    if (utenfor > 0)
        tb::msg::info(QStringLiteral("For mange eiendommer!\r\n\r\nDet er kun plass til 50 eiendommer i denne "
                                     "oversikten.\r\n%1 eiendommer ble ikke lagt inn i oversikten.\r\nHvis du g\u00e5r "
                                     "til 'Eiendommer - fris\u00f8k' vil finne en rapport som viser alle "
                                     "eiendommene.")
                          .arg(utenfor),
                      this);
    tb::msg::info(
        QStringLiteral("Eiendommer er lastet ned fra Kartverket. Slett de eiendommene som ikke skal v\u00e6re "
                       "med i tunbyttet"),
        this);
}

// Without a case folder there is nowhere to save, and nothing is stored. Otherwise the last edits
// are collected, the file is written, and the list height is remembered only if the writing
// succeeded.
void EiendommerSide::FormClose()
{
    if (Katalog().isEmpty())
        return;
    LagreRad();
    // Set after LagreRad, which would otherwise return at once. From here on, fields losing focus
    // as the page closes no longer change the rows.
    FLukker = true;
    try {
        FListe.LagreAlt();
    } catch (...) {
        // The page stays open and usable.
        FLukker = false;
        // Passed on so that the caller learns that the save failed.
        throw;
    }
    if (AktivBruker)
        AktivBruker->Preferanser.setValue(QString(PrefHoyde), QString::number(panListe->height()));
}
