/*
 * Keeps a case's list of further persons and runs the page that edits it, together with each
 * person's document entries and files. AndrePersoner holds the rows, the menu lines
 * "id_number=title" and the file searches, while PersonerSide moves one row at a time between the
 * fields and that list. Leaving a field or changing row puts the fields back into the row in
 * memory, and the rows reach disk through LagreAlt when the page closes. Menu entries are
 * different: each change to them is written at once. The person's number ties row, entries and
 * file names together. FFyller silences signals while widgets are filled, FOppdaterDok holds back
 * entry updates, and FValgt is the row the fields belong to.
 */
#include "PersonerSide.h"
#include "Paths.h"

#include "FileError.h"
#include "FileSystem.h"
#include "LaasSporsmal.h"
#include "MessageService.h"
#include "SentralFelter.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "KontrollBoks.h"
#include "Konvertering.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

const QString &kDokumenter = tb::Paths::DocumentsFolder;

// Whole lines are compared as text, so numbers sort by digit: "X_10=" comes before "X_2=".
void sorter(QStringList &linjer)
{
    std::sort(linjer.begin(), linjer.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// Files of folder and of every folder below it, as paths.
void samle(const QString &folder, int nr, QStringList &ut)
{
    // Files of the folder itself come first, then each sub-folder in turn; the recursive calls
    // append to the same list.
    for (const QString &f : tb::fs::list(folder))
        if (AndrePersoner::ErPersonensFil(f, nr))
            ut << tb::fs::join(folder, f);
    for (const QString &d : tb::fs::list(folder, QStringLiteral("*"), tb::fs::Entries::Dirs))
        samle(tb::fs::join(folder, d), nr, ut);
}

} // namespace

// ---------------------------------------------------------------------------
// The list

AndrePersoner::AndrePersoner(const QString &katalog)
    : FKatalog(katalog)
    , FSi(katalog)
{}

// Loads the rows, the document names used in titles and the menu lines. Later calls work on these
// copies in memory.
void AndrePersoner::Les(const QString &titlerFil)
{
    // A case without the file skips the load, and the rows are then read from FSi as it was
    // constructed.
    if (FSi.fileExists())
        FSi.load();
    FRader = FSi.readPersoner();
    FDokNavn = tb::KeyValueList(titlerFil.isEmpty() ? QStringList() : tb::TextFile::readLines(titlerFil));
    QStringList meny;
    // Repeated lines are dropped here by exact comparison, so a name has fewer chances to be found
    // twice. The file keeps its repeats until the next SkrivDokMeny.
    for (const QString &l : tb::TextFile::readLines(tb::Paths::in(FKatalog, QString(DokAndreFil))))
        if (!meny.contains(l))
            meny << l;
    sorter(meny);
    FDokMeny = tb::KeyValueList(meny);
}

// The number as an int, where 0 means the person has none yet. A negative text such as "-3" also
// becomes 0, so callers need to test only for 0.
int AndrePersoner::Nummer(const PersonRecord &p)
{
    return std::max(0, myStrToInt(p.personNr, 0));
}

// The number is worked out from the rows before the new one is appended. The index returned is the
// new last row, which the page uses for its list as well.
int AndrePersoner::LeggTil()
{
    FRader << PersonRecord::newRow(PersonRecord::nextPersonNr(FRader));
    return int(FRader.size()) - 1;
}

// Returns the record as stored, which may carry a number the caller did not have; the caller must
// put that back in its field, or the next save would hand out another one.
PersonRecord AndrePersoner::Lagre(int i, PersonRecord p)
{
    // An index outside the list stores nothing and gives the record back unchanged, without a
    // number being assigned.
    if (i < 0 || i >= FRader.size())
        return p;
    if (Nummer(p) == 0)
        p.personNr = QString::number(PersonRecord::nextPersonNr(FRader));
    // The comparison is made on the parsed record, so a row whose values are unchanged keeps its
    // stored text exactly.
    if (PersonRecord::fromRecord(FRader.at(i)) != p)
        FRader[i] = p.toRecord();
    return p;
}

// Removes the row only. Entries and files are found by the person's number, so they have to be
// dealt with by FjernDokumenter and SlettFiler.
void AndrePersoner::Fjern(int i)
{
    if (i >= 0 && i < FRader.size())
        FRader.removeAt(i);
}

// OppdaterTitler and FjernDokumenter go through this list. A document kind that is missing here
// would keep old titles, and its entries would outlive the person.
QStringList AndrePersoner::DokumentIder()
{
    return {QString(FrafallOdelsrett), QString(FrafallOdelslosningsrett), QString(SamtykkeUskifte)};
}

// The key before "=" in a menu line: id "X" and number 7 give "X_7". ErPersonensFil looks for the
// same "_7" in file names.
QString AndrePersoner::OppforingNavn(const QString &dokId, int nr)
{
    return QStringLiteral("%1_%2").arg(dokId).arg(nr);
}

// All three values go in with one arg call, so a "%1" typed into a person's name is not taken for
// a place marker.
QString AndrePersoner::OppforingTittel(const QString &dokId, const PersonRecord &p) const
{
    return QStringLiteral("%1 - %2 %3").arg(FDokNavn.value(dokId), p.fornavn, p.etternavn);
}

// Makes the menu agree with one box. True means that the list changed and was written, which tells
// the page to rebuild its menu.
bool AndrePersoner::SettDokument(const QString &dokId, const PersonRecord &p, bool valgt)
{
    const int nr = Nummer(p);
    if (nr == 0)
        return false;
    const QString navn = OppforingNavn(dokId, nr);
    const qsizetype at = FDokMeny.indexOfName(navn);
    if (valgt == (at >= 0))
        return false;
    if (valgt) {
        FDokMeny.lines() << navn + u'=' + OppforingTittel(dokId, p);
        sorter(FDokMeny.lines());
    } else {
        FDokMeny.lines().removeAt(at);
    }
    SkrivDokMeny();
    return true;
}

// Rewrites the titles of entries the person already has after a change of name; it adds none. With
// entries for two of the three documents, two lines are compared and the third id is passed over.
bool AndrePersoner::OppdaterTitler(const PersonRecord &p)
{
    bool endret = false;
    const int nr = Nummer(p);
    for (const QString &id : DokumentIder()) {
        const QString navn = OppforingNavn(id, nr);
        const qsizetype at = FDokMeny.indexOfName(navn);
        const QString linje = navn + u'=' + OppforingTittel(id, p);
        if (nr > 0 && at >= 0 && FDokMeny.lines().at(at) != linje) {
            FDokMeny.lines()[at] = linje;
            endret = true;
        }
    }
    // Sorting and writing wait until the loop is done, so several changed titles cost one write.
    if (endret) {
        sorter(FDokMeny.lines());
        SkrivDokMeny();
    }
    return endret;
}

// Needs only the number, so it works after the person's fields have changed. Removing lines keeps
// the rest in order, and no new sort is needed.
bool AndrePersoner::FjernDokumenter(int nr)
{
    bool endret = false;
    for (const QString &id : DokumentIder()) {
        const qsizetype at = FDokMeny.indexOfName(OppforingNavn(id, nr));
        if (nr > 0 && at >= 0) {
            FDokMeny.lines().removeAt(at);
            endret = true;
        }
    }
    if (endret)
        SkrivDokMeny();
    return endret;
}

// Writes the whole menu list over the file. A failed save throws, and callers running inside
// PersonerSide::Utfor have it shown as a message.
void AndrePersoner::SkrivDokMeny() const
{
    const QString fil = tb::Paths::in(FKatalog, QString(DokAndreFil));
    if (!FDokMeny.save(fil))
        throw tb::EFileError(fil);
}

// Tells whether "_nr" stands in the name as a whole number. For nr 1, "X_1.rtf" matches, but
// "X_12.rtf" does not, because a digit follows "_1". A name that ends right after the number does
// not match either.
bool AndrePersoner::ErPersonensFil(const QString &filnavn, int nr)
{
    const QString merke = u'_' + QString::number(nr);
    // The search goes on after a failed hit: in "X_12_1.rtf" the first "_1" is followed by 2, and
    // the second one matches.
    for (qsizetype at = filnavn.indexOf(merke); at >= 0; at = filnavn.indexOf(merke, at + 1)) {
        const qsizetype etter = at + merke.size();
        if (etter < filnavn.size() && !filnavn.at(etter).isDigit())
            return true;
    }
    return false;
}

// Number 0 gives an empty list, so a person without a number never claims files. A case without a
// documents folder gives an empty list too.
QStringList AndrePersoner::PersonensFiler(int nr) const
{
    QStringList ut;
    const QString dok = tb::Paths::in(FKatalog, kDokumenter);
    if (nr > 0 && tb::fs::isDir(dok))
        samle(dok, nr, ut);
    return ut;
}

// Files locked by another machine are left out, and the editor test is not made for them. They
// belong to LaastAndreSteder, so a file is reported by one of the two and not by both.
QStringList AndrePersoner::ApneFiler(int nr) const
{
    QStringList ut;
    for (const QString &f : PersonensFiler(nr))
        if (!tb::FilLaas::eier(f).annenMaskin() && tb::fs::isOpenByEditor(f))
            ut << f;
    return ut;
}

// One owner per file, so the same owner can appear several times.
QList<tb::FilLaas::Eier> AndrePersoner::LaastAndreSteder(int nr) const
{
    QList<tb::FilLaas::Eier> ut;
    for (const QString &f : PersonensFiler(nr)) {
        const tb::FilLaas::Eier e = tb::FilLaas::eier(f);
        if (e.annenMaskin())
            ut << e;
    }
    return ut;
}

// Tries every file even when one fails, and throws at the end with all the paths that could not be
// removed.
void AndrePersoner::SlettFiler(int nr)
{
    const QString dok = tb::Paths::in(FKatalog, kDokumenter);
    QStringList feil;
    for (const QString &f : PersonensFiler(nr)) {
        if (!tb::fs::removeFile(f)) {
            feil << f;
            continue;
        }
        // A sub-folder left empty goes too.
        for (QString d = tb::fs::parentPath(f); d.size() > dok.size() && d.startsWith(dok); d = tb::fs::parentPath(d)) {
            // With the file in Dok/a/b, b is tried first and then a. The walk ends at the first
            // folder that still holds something, or at the documents folder itself, whose path is
            // not longer than dok and which therefore stays.
            if (!tb::fs::list(d, QStringLiteral("*"), tb::fs::Entries::All).isEmpty())
                break;
            QDir().rmdir(d);
        }
    }
    if (!feil.isEmpty())
        throw std::runtime_error(QStringLiteral("Kan ikke slette filen %1").arg(feil.join(u'\n')).toStdString());
}

// The rows must be handed to FSi before it saves, or the file would get the rows as they were
// read.
void AndrePersoner::LagreAlt()
{
    FSi.writePersoner(FRader);
    FSi.save();
    SkrivDokMeny();
}

// ---------------------------------------------------------------------------
// The page

QString PersonerSide::TitlerFil()
{
    // Without the constants there is no path to build; Les takes the empty name as a list without
    // document names.
    if (!KvernloKonstanter)
        return QString();
    const bool bokmaal =
        !AktivBruker || AktivBruker->BrukerAttributter.value(QStringLiteral("Bokm\u00e5l")) != QLatin1String("False");
    return KvernloKonstanter->ProgPath(bokmaal ? QStringLiteral("\\Dokumenter\\Navn.txt")
                                               : QStringLiteral("\\Dokumenter\\NNavn.txt"));
}

PersonerSide::PersonerSide(const CaseContext &context)
    : CasePage(context)
    , FPersoner(Katalog())
{
    setObjectName(QStringLiteral("TUN_frmSentralPersoner"));
    QWidget *innhold = SentralFelter::Innhold(this);
    auto *root = new QVBoxLayout(innhold);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(6);

    auto *overskrift =
        new QLabel(QStringLiteral("Oversikt over alle som har interesser i tunbyttet (slektninger mm)"), innhold);
    QFont f = overskrift->font();
    f.setBold(true);
    overskrift->setFont(f);
    root->addWidget(overskrift);
    auto *listeRad = new QHBoxLayout;
    lstPersoner = new QListWidget(innhold);
    lstPersoner->setObjectName(QStringLiteral("lstPersoner"));
    lstPersoner->setMinimumHeight(90);
    lstPersoner->setMaximumHeight(130);
    listeRad->addWidget(lstPersoner, 1);
    auto *knapper = new QVBoxLayout;
    btnLeggTil = new QPushButton(QStringLiteral("Legg til ny"), innhold);
    btnLeggTil->setObjectName(QStringLiteral("btnLeggTil"));
    btnLeggTil->setToolTip(QStringLiteral("Trykk her for \u00e5 legge til ny kontaktperson"));
    btnSlett = new QPushButton(QStringLiteral("Slett"), innhold);
    btnSlett->setObjectName(QStringLiteral("btnSlett"));
    btnSlett->setToolTip(QStringLiteral("Trykk her for \u00e5 slette ny kontaktperson"));
    knapper->addWidget(btnLeggTil);
    knapper->addWidget(btnSlett);
    knapper->addStretch();
    listeRad->addLayout(knapper);
    root->addLayout(listeRad);
    lblMelding = new QLabel(QStringLiteral("Klikk 'Legg til ny'"), innhold);
    lblMelding->setObjectName(QStringLiteral("lblMelding"));
    lblMelding->setStyleSheet(QStringLiteral("color: #b03030; font-weight: bold;"));
    root->addWidget(lblMelding);
    SentralFelter::HoldPlass(lblMelding);

    auto *nedre = new QHBoxLayout;
    nedre->setSpacing(14);
    grpDetaljer = new QGroupBox(QStringLiteral("Informasjon om personen"), innhold);
    grpDetaljer->setObjectName(QStringLiteral("grpDetaljer"));
    auto *g = SentralFelter::Rutenett(grpDetaljer);
    edtEtternavn = SentralFelter::NyttFelt(grpDetaljer, "edtEtternavn");
    edtFornavn = SentralFelter::NyttFelt(grpDetaljer, "edtFornavn");
    edtAdresse = SentralFelter::NyttFelt(grpDetaljer, "edtAdresse");
    edtPostnr = SentralFelter::NyttFelt(grpDetaljer, "edtPostnr", 4);
    edtPostnr->setMaximumWidth(56);
    edtPoststed = SentralFelter::NyttFelt(grpDetaljer, "edtPoststed");
    // The place follows from the post code and cannot be typed. FraFelter leaves it out, so it is
    // not stored with the person.
    edtPoststed->setReadOnly(true);
    edtPoststed->setFocusPolicy(Qt::NoFocus);
    edtTlf = SentralFelter::NyttFelt(grpDetaljer, "edtTlf");
    edtEpost = SentralFelter::NyttFelt(grpDetaljer, "edtEpost");
    edtFamiliestatus = SentralFelter::NyttFelt(grpDetaljer, "edtFamiliestatus");
    memMerknad = new QPlainTextEdit(grpDetaljer);
    memMerknad->setObjectName(QStringLiteral("memMerknad"));
    memMerknad->setTabChangesFocus(true);
    memMerknad->setFixedHeight(64);
    edtPersonNr = SentralFelter::NyttFelt(grpDetaljer, "edtPersonNr", 4);
    // Never shown: the field carries the person's number between TilFelter and FraFelter, so that
    // a save finds the same number again.
    edtPersonNr->hide();
    SentralFelter::Rad(g, QStringLiteral("Etternavn"), edtEtternavn);
    SentralFelter::Rad(g, QStringLiteral("Fornavn"), edtFornavn);
    SentralFelter::Rad(g, QStringLiteral("Adresse"), edtAdresse);
    SentralFelter::Rad(g, QStringLiteral("Postadresse"), edtPostnr, edtPoststed);
    SentralFelter::Rad(g, QStringLiteral("Tlf"), edtTlf);
    SentralFelter::Rad(g, QStringLiteral("E-post"), edtEpost);
    SentralFelter::Rad(g, QStringLiteral("Familiestatus"), edtFamiliestatus);
    SentralFelter::Rad(g, QStringLiteral("Merknad"), memMerknad);
    // The person's documents: a row of the grid, without a frame of its own,
    // so that the three boxes take no more room than two did.
    auto *dok = new QWidget(grpDetaljer);
    auto *dv = new QVBoxLayout(dok);
    dv->setContentsMargins(0, 2, 0, 0);
    dv->setSpacing(2);
    cbFrafallOdelsrett = new QCheckBox(QStringLiteral("Frafall odelsrett"), dok);
    cbFrafallOdelsrett->setObjectName(QStringLiteral("cbFrafallOdelsrett"));
    cbFrafallOdelslosningsrett = new QCheckBox(QStringLiteral("Frafall odelsl\u00f8sningsrett"), dok);
    cbFrafallOdelslosningsrett->setObjectName(QStringLiteral("cbFrafallOdelslosningsrett"));
    cbSamtykkeUskifte = new QCheckBox(QStringLiteral("Erkl\u00e6ring om uskifte"), dok);
    cbSamtykkeUskifte->setObjectName(QStringLiteral("cbSamtykkeUskifte"));
    dv->addWidget(cbFrafallOdelsrett);
    dv->addWidget(cbFrafallOdelslosningsrett);
    dv->addWidget(cbSamtykkeUskifte);
    SentralFelter::Rad(g, QStringLiteral("Dokumenter"), dok);
    SettDataFelter(grpDetaljer, {edtEtternavn, edtFornavn, edtAdresse, edtPostnr, edtTlf, edtEpost, edtFamiliestatus,
                                 memMerknad, edtPersonNr});
    nedre->addWidget(grpDetaljer, 3);

    auto *nb = new QGroupBox(QStringLiteral("NB: Bruk av personens dokumenter"), innhold);
    auto *nbv = new QVBoxLayout(nb);
    auto *nbTekst = new QLabel(
        QStringLiteral("NB F\u00f8rste gang du tar opp disse dokumentene p\u00e5 involverte personer inneholder de "
                       "data om KJ\u00d8PER. Erstatt kj\u00f8pers data med den involverte personens data. N\u00e5r "
                       "denne endring er gjort og du lagrer dokumentet og passer p\u00e5 \u00e5 huke av for at "
                       "\"Dokumentet er ferdig behandlet\", vil din versjon ligge lagret."),
        nb);
    nbTekst->setWordWrap(true);
    nbv->addWidget(nbTekst);
    nbv->addStretch();
    nedre->addWidget(nb, 2, Qt::AlignTop);
    root->addLayout(nedre);
    root->addStretch(1);

    SentralFelter::SettTabRekkefolge(Felter());

    // Leaving one of these fields saves the row. The check boxes are not among them: a tick
    // changes the menu entry at once and reaches the row with the next LagreRad.
    for (QWidget *w : QList<QWidget *>{edtEtternavn, edtFornavn, edtAdresse, edtPostnr, edtTlf, edtEpost,
                                       edtFamiliestatus, memMerknad})
        w->installEventFilter(this);
    // textChanged also fires for setText, so the place is filled in when TilFelter shows a person,
    // not just when someone types.
    connect(edtPostnr, &QLineEdit::textChanged, this,
            [this](const QString &nr) { edtPoststed->setText(SentralFelter::Poststed(nr)); });
    connect(cbFrafallOdelsrett, &QCheckBox::toggled, this,
            [this](bool on) { Utfor([&] { DokumentBoks(QString(AndrePersoner::FrafallOdelsrett), on); }); });
    connect(cbFrafallOdelslosningsrett, &QCheckBox::toggled, this,
            [this](bool on) { Utfor([&] { DokumentBoks(QString(AndrePersoner::FrafallOdelslosningsrett), on); }); });
    connect(cbSamtykkeUskifte, &QCheckBox::toggled, this,
            [this](bool on) { Utfor([&] { DokumentBoks(QString(AndrePersoner::SamtykkeUskifte), on); }); });
    connect(btnLeggTil, &QPushButton::clicked, this, [this] { Utfor([this] { btnLeggTilClick(); }); });
    connect(btnSlett, &QPushButton::clicked, this, [this] { Utfor([this] { btnSlettClick(); }); });
    // Acts on the user's choice of row only. FFyller stops the signals of the page's own changes,
    // and the row already shown is not loaded again.
    connect(lstPersoner, &QListWidget::currentRowChanged, this, [this](int rad) {
        if (!FFyller && rad != FValgt)
            Utfor([this, rad] { VelgRad(rad); });
    });

    // Opening: no document updates until the page is shown.
    FPersoner.Les(TitlerFil());
    FFyller = true;
    for (const QString &r : FPersoner.Rader())
        lstPersoner->addItem(PersonRecord::visning(r));
    FFyller = false;
    // With no persons the fields stay locked until one is added; otherwise VelgRad shows the first
    // and unlocks them.
    if (FPersoner.Rader().isEmpty())
        Las(true);
    else
        VelgRad(0);
}

// The order of this list is the one handed on as tab order, so a new field belongs at its place on
// the page.
QList<QWidget *> PersonerSide::Felter() const
{
    return {lstPersoner,
            btnLeggTil,
            btnSlett,
            edtEtternavn,
            edtFornavn,
            edtAdresse,
            edtPostnr,
            edtTlf,
            edtEpost,
            edtFamiliestatus,
            memMerknad,
            cbFrafallOdelsrett,
            cbFrafallOdelslosningsrett,
            cbSamtykkeUskifte};
}

// Handlers run through here because an exception must not escape into Qt's event loop. Whatever
// the action had done before it threw stays done.
void PersonerSide::Utfor(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        // Read as UTF-8 to match toStdString in SlettFiler, which keeps Norwegian letters in paths
        // intact.
        tb::msg::error(QString::fromUtf8(e.what()), this);
    }
}

void PersonerSide::showEvent(QShowEvent *e)
{
    CasePage::showEvent(e);
    // Set at every showing. The person chosen during construction was shown before this, so
    // opening the page does not touch the menu file.
    FOppdaterDok = true;
}

bool PersonerSide::eventFilter(QObject *o, QEvent *e)
{
    // Remembers the name as it was on entry, for comparison when the field is left.
    if (e->type() == QEvent::FocusIn && (o == edtEtternavn || o == edtFornavn))
        FKontrollNavn = static_cast<QLineEdit *>(o)->text();
    if (e->type() == QEvent::FocusOut) {
        Utfor([&] {
            // The row must be saved first, since the titles below are built from the stored person
            // and not from the fields.
            LagreRad();
            if ((o == edtEtternavn || o == edtFornavn) && FValgt >= 0 &&
                static_cast<QLineEdit *>(o)->text() != FKontrollNavn) {
                // Moved on to the new name, so another FocusOut without a FocusIn between does not
                // do the work again.
                FKontrollNavn = static_cast<QLineEdit *>(o)->text();
                if (FPersoner.OppdaterTitler(FPersoner.Person(FValgt)))
                    ByggMeny();
            }
        });
    }
    return CasePage::eventFilter(o, e);
}

PersonRecord PersonerSide::FraFelter() const
{
    PersonRecord p;
    p.etternavn = edtEtternavn->text();
    p.fornavn = edtFornavn->text();
    p.adresse = edtAdresse->text();
    p.postNr = edtPostnr->text();
    p.tlf = edtTlf->text();
    p.epost = edtEpost->text();
    p.familiestatus = edtFamiliestatus->text();
    p.merknad = memMerknad->toPlainText();
    p.personNr = edtPersonNr->text();
    p.frafallOdelsrett = cbFrafallOdelsrett->isChecked();
    p.frafallOdelslosningsrett = cbFrafallOdelslosningsrett->isChecked();
    p.samtykkeUskifte = cbSamtykkeUskifte->isChecked();
    return p;
}

// Filling the boxes fires toggled; with FFyller set, DokumentBoks ignores it and no entry is added
// or removed.
void PersonerSide::TilFelter(const PersonRecord &p)
{
    // The earlier value is put back at the end rather than false, so a caller that is itself
    // filling stays protected.
    const bool var = FFyller;
    FFyller = true;
    edtEtternavn->setText(p.etternavn);
    edtFornavn->setText(p.fornavn);
    edtAdresse->setText(p.adresse);
    edtPostnr->setText(p.postNr);
    edtTlf->setText(p.tlf);
    edtEpost->setText(p.epost);
    edtFamiliestatus->setText(p.familiestatus);
    memMerknad->setPlainText(p.merknad);
    edtPersonNr->setText(p.personNr);
    cbFrafallOdelsrett->setChecked(p.frafallOdelsrett);
    cbFrafallOdelslosningsrett->setChecked(p.frafallOdelslosningsrett);
    cbSamtykkeUskifte->setChecked(p.samtykkeUskifte);
    FFyller = var;
}

// Clears the number and the boxes too. FValgt must be -1 before the next LagreRad, or the blanks
// would be saved over the chosen person.
void PersonerSide::TomFelter()
{
    TilFelter(PersonRecord());
}

// The add button stays enabled when locked, as it is the way out of an empty list.
void PersonerSide::Las(bool last)
{
    if (last)
        SperrFelter(grpDetaljer);
    else
        OpneFelter(grpDetaljer);
    lblMelding->setVisible(last);
    btnSlett->setEnabled(!last);
}

void PersonerSide::ByggMeny()
{
    if (FContext.rebuildDocumentMenu)
        FContext.rebuildDocumentMenu();
}

// Moves the fields into the chosen row in memory. While FFyller is set the fields may be a mix of
// two persons, so nothing is saved.
void PersonerSide::LagreRad()
{
    if (FValgt < 0 || FFyller)
        return;
    const PersonRecord p = FPersoner.Lagre(FValgt, FraFelter());
    // Lagre may have given the person a number; it goes back into the hidden field so that later
    // calls use the same one.
    if (edtPersonNr->text() != p.personNr)
        edtPersonNr->setText(p.personNr);
    // List item and row share the index, so both lists must have rows added and removed together.
    lstPersoner->item(FValgt)->setText(PersonRecord::visning(FPersoner.Rader().at(FValgt)));
}

void PersonerSide::VelgRad(int i)
{
    // Saved while FValgt still names the old row; after the next line the old person's fields
    // would land in the new row.
    LagreRad();
    FValgt = i;
    FFyller = true;
    lstPersoner->setCurrentRow(i);
    FFyller = false;
    VisPerson();
}

void PersonerSide::VisPerson()
{
    if (FValgt < 0)
        return;
    TilFelter(FPersoner.Person(FValgt));
    Las(false);
    // A person without a number gets one before any entry is made.
    if (AndrePersoner::Nummer(FraFelter()) == 0)
        LagreRad();
    // Opening the page and adding a person stop here, with the fields shown but the menu left
    // alone.
    if (!FOppdaterDok)
        return;
    // The person's entries follow the person's boxes.
    const PersonRecord p = FraFelter();
    bool endret = FPersoner.SettDokument(QString(AndrePersoner::FrafallOdelsrett), p, p.frafallOdelsrett);
    // The |= makes every call run; with || the first change would skip the documents after it.
    endret |= FPersoner.SettDokument(QString(AndrePersoner::FrafallOdelslosningsrett), p, p.frafallOdelslosningsrett);
    endret |= FPersoner.SettDokument(QString(AndrePersoner::SamtykkeUskifte), p, p.samtykkeUskifte);
    if (endret)
        ByggMeny();
}

// Answers a box the user toggled. The menu is rebuilt only when the entry really changed.
void PersonerSide::DokumentBoks(const QString &dokId, bool valgt)
{
    if (!FOppdaterDok || FFyller || FValgt < 0)
        return;
    // Without a number SettDokument would refuse the entry, so LagreRad is called first to give
    // one.
    if (AndrePersoner::Nummer(FraFelter()) == 0)
        LagreRad();
    if (FPersoner.SettDokument(dokId, FraFelter(), valgt))
        ByggMeny();
}

void PersonerSide::btnLeggTilClick()
{
    LagreRad();
    FOppdaterDok = false;
    TomFelter();
    const int i = FPersoner.LeggTil();
    FFyller = true;
    lstPersoner->addItem(PersonRecord::visning(FPersoner.Rader().at(i)));
    FFyller = false;
    // The fields are blank now; with no row chosen, the save at the start of VelgRad does not
    // write them over the previous person.
    FValgt = -1;
    VelgRad(i);
    edtEtternavn->setFocus();
    FOppdaterDok = true;
}

// The checks come first and the removals after: files, then menu entries, then the row. Each
// return before SlettFiler leaves the person untouched.
void PersonerSide::btnSlettClick()
{
    if (FValgt < 0)
        return;
    if (!tb::msg::yesNo(QStringLiteral("Vil du slette denne personen og alle dokumenter som er knyttet til denne "
                                       "personen?"),
                        this))
        return;
    // Taken now, because TomFelter clears the field it is read from.
    const int nr = AndrePersoner::Nummer(FraFelter());
    // A document the editor holds stays, and so does the person.
    const QString mappe = tb::Paths::documents(FContext.caseFolder);
    const QStringList apne = FPersoner.ApneFiler(nr);
    if (!apne.isEmpty()) {
        // Each named with who holds it, where its lock says.
        QStringList navn;
        for (const QString &f : apne) {
            const tb::FilLaas::Eier e = tb::FilLaas::eier(f);
            navn << (e.art == tb::FilLaas::Eier::Art::Ingen ? tb::fs::fileName(f) : tb::LaasSporsmal::linje(e, mappe));
        }
        tb::msg::warning(QStringLiteral("Personen er ikke slettet. Disse dokumentene er \u00e5pne i "
                                        "tekstbehandleren og m\u00e5 lukkes f\u00f8rst:\r\n") +
                             navn.join(QStringLiteral("\r\n")),
                         this);
        return;
    }
    // Locks of other machines only: the user is asked, and nothing refused.
    if (!tb::LaasSporsmal::godta(FPersoner.LaastAndreSteder(nr), mappe, QString(),
                                 QStringLiteral("Vil du slette personen og dokumentene likevel?"), this))
        return;
    // If a file cannot be removed this throws, so the entries and the person stay and the deletion
    // can be tried again.
    FPersoner.SlettFiler(nr);
    // The person's entries go first, by the person's number; then the fields
    // are cleared without document updates.
    if (FPersoner.FjernDokumenter(nr))
        ByggMeny();
    const bool oppdater = FOppdaterDok;
    FOppdaterDok = false;
    TomFelter();
    FOppdaterDok = oppdater;

    const int i = FValgt;
    // With no row chosen, VelgRad below cannot save the cleared fields into the person who has
    // moved up to index i.
    FValgt = -1;
    FPersoner.Fjern(i);
    FFyller = true;
    // takeItem hands the item over to the caller, who has to delete it.
    delete lstPersoner->takeItem(i);
    FFyller = false;
    if (FPersoner.Rader().isEmpty()) {
        lstPersoner->setCurrentRow(-1);
        Las(true);
        return;
    }
    // The next person takes the place of the deleted one, or the new last one does: with three
    // rows, deleting index 2 leaves two and min(2, 1) chooses 1.
    VelgRad(std::min<int>(i, int(FPersoner.Rader().size()) - 1));
}

void PersonerSide::FormClose()
{
    if (Katalog().isEmpty())
        return;
    // Catches what was typed in a field that still has the focus, before everything is written.
    LagreRad();
    FPersoner.LagreAlt();
}
