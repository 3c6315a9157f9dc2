/*
 * Shows a dialog with three tabs: the user's own contacts, the district courts and the tax
 * offices. Each list item keeps its whole record as a semicolon-separated line in Qt::UserRole,
 * and the forms are filled from that line. An edited contact goes from the form into its item when
 * a field loses focus (TaFelter), and from the item to its own file before another contact is
 * shown or the dialog closes (LagreKontakt). Aktiv is the row the contact form belongs to, -1 for
 * none, and has to follow each change of the list. The court lists work as a chain, where a choice
 * in one fills the next.
 */
#include "KontakterVindu.h"

#include "ListeSok.h"
#include "VinduTopp.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "MessageService.h"
#include "Paths.h"
#include "ReferenceTables.h"
#include "ShellService.h"
#include "TextFile.h"
#include "TunbytteApplication.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "KontrollBoks.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Field number of the file path in a contact line. The form's own fields take 0 to 10, so the path
// comes last; UtenSti depends on that.
constexpr int kSti = 11;

// A reference table's lines without its header and empty lines.
QStringList tabell(const QString &fil)
{
    QStringList l = tb::TextFile::readLines(tb::Paths::in(TabellKatalog(), fil));
    // removeFirst needs a non-empty list. The header is cut before the empty lines go, so it has
    // to be the very first line of the table.
    if (!l.isEmpty())
        l.removeFirst(); // header
    l.removeAll(QString());
    return l;
}

// A field of a contact line as it was typed (the line keeps it encoded).
QString vistFelt(const QString &line, int kol)
{
    return DecodeRecordField(ItemPart(line, kol));
}

// A sorted list box whose items show field 0 of the line they keep.
void fyll(QListWidget *w, QStringList linjer)
{
    // Sorted by name in Norwegian order. The full line goes along in Qt::UserRole, because the
    // selection handlers need the other fields, such as the key in field 1.
    std::sort(linjer.begin(), linjer.end(),
              [](const QString &a, const QString &b) { return NorwegianLess(ItemPart(a, 0), ItemPart(b, 0)); });
    w->clear();
    for (const QString &l : linjer) {
        auto *it = new QListWidgetItem(ItemPart(l, 0), w);
        it->setData(Qt::UserRole, l);
    }
}

} // namespace

// ---------------------------------------------------------------------------

QStringList KontaktFiler::Les(const QString &folder)
{
    // Returns one line per readable *.txt file, creating the folder first so that a new
    // installation gives an empty list. A file that cannot be loaded is left out.
    tb::fs::mkpath(folder);
    QStringList ut;
    for (const QString &navn : tb::fs::list(folder, QStringLiteral("*.txt"))) {
        const QString fil = tb::fs::join(folder, navn);
        tb::TextFile tf;
        if (!tf.load(fil))
            continue;
        // A record spread over several lines is joined to one, with nothing put between the
        // pieces.
        QString line = tf.lines.join(QString());
        // The path is set from where the file was found just now, replacing the one stored in it.
        // A folder that has been moved therefore does not lead later saves to the old place.
        SetItemPart(line, fil, kSti);
        ut << line;
    }
    return ut;
}

// The line itself tells where it belongs, in field 11. Without a path nothing is written and the
// answer is false, the same as for a failed write.
bool KontaktFiler::Lagre(const QString &line)
{
    const QString fil = ItemPart(line, kSti);
    return !fil.isEmpty() && tb::TextFile::writeLines(fil, {line});
}

// Creates the file at once instead of waiting for the first save, because VisKontakt removes a row
// whose file does not exist. Throws when the file cannot be written, so no line without a file
// behind it reaches the list.
QString KontaktFiler::Ny()
{
    tb::fs::mkpath(Sti(QStringLiteral("FellesKontakter")));
    const QString fil = NyKontaktFil();
    // The separators leave fields 0 to 10 empty and put the path in field 11.
    const QString line = QStringLiteral(";;;;;;;;;;;") + fil;
    if (!Lagre(line))
        throw std::runtime_error(VXRes::Format(VXRes::FeilVedLagring, fil).toStdString());
    return line;
}

// Cuts at the last semicolon: "a;b;x.txt" becomes "a;b". This holds as long as the path is the
// last field and has no semicolon of its own. The search uses it so that a folder or file name
// never counts as a hit.
QString KontaktFiler::UtenSti(const QString &line)
{
    const qsizetype i = line.lastIndexOf(QLatin1Char(';'));
    return i < 0 ? line : line.left(i);
}

// ---------------------------------------------------------------------------

KontakterVindu::KontakterVindu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTR_frmKontakter"));
    setWindowTitle(QStringLiteral("Tunbytte  |  Mine kontakter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(787, 655);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(VinduTopp(this, QStringLiteral("Mine kontakter"), QStringLiteral("Kontakter knyttet til tunbytte og salg")));

    auto *verktoy = new QToolBar(this);
    verktoy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    acNy = verktoy->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Ny kontakt"));
    acSlett = verktoy->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Slett valgte"));
    acTunbytte =
        verktoy->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Gj\u00f8r om til tunbytte"));
    // Has no place on the toolbar. It must exist before byggEgne runs, which takes its text for
    // the search button and connects both the button and the Enter key to it.
    acSok = new QAction(QStringLiteral("S\u00f8k neste"), this);
    layout->addWidget(verktoy);
    connect(acNy, &QAction::triggered, this, [this] { tb::guarded([this] { NyKontakt(); }); });
    connect(acSlett, &QAction::triggered, this, [this] { tb::guarded([this] { SlettValgte(); }); });
    connect(acSok, &QAction::triggered, this, [this] { tb::guarded([this] { SokNeste(); }); });
    connect(acTunbytte, &QAction::triggered, this, [this] { tb::guarded([this] { GjorOmTilTunbytte(); }); });

    pcSider = new QTabWidget(this);
    pcSider->addTab(byggEgne(), QStringLiteral("Egne kontakter"));
    pcSider->addTab(byggSoren(), QStringLiteral("Tingretter"));
    pcSider->addTab(byggSkatt(), QStringLiteral("Skatteetaten"));
    layout->addWidget(pcSider, 1);
    // The tables are read when their tab is opened, not with the dialog. The counties are read
    // again only while their list is empty, so a choice made there survives a change of tab; the
    // tax offices are filled anew at each visit.
    connect(pcSider, &QTabWidget::currentChanged, this, [this](int i) {
        tb::guarded([this, i] {
            if (i == 1 && lstFylke->count() == 0) {
                fyll(lstFylke, tabell(tb::Paths::CountiesFile));
                TomFelter(Info);
                SperrFelter(Info);
            }
            if (i == 2)
                VisSkatt();
        });
        OppdaterHandlinger();
    });

    auto *bunn = new QHBoxLayout;
    bunn->setContentsMargins(8, 0, 8, 0);
    bunn->addStretch(1);
    auto *hjelp = new QPushButton(QStringLiteral("Hjelp"), this);
    hjelp->setStatusTip(QStringLiteral("\u00c5pne hjelp om kontakter"));
    auto *lukk = new QPushButton(QStringLiteral("Lukk"), this);
    lukk->setStatusTip(QStringLiteral("Tilbake til kontoret"));
    connect(hjelp, &QPushButton::clicked, this,
            [] { FileUtils::Hjelp(QStringLiteral("Administrering av tunbytter\\Kontakter.htm")); });
    connect(lukk, &QPushButton::clicked, this, &QDialog::accept);
    bunn->addWidget(hjelp);
    bunn->addWidget(lukk);
    layout->addLayout(bunn);

    // Opening
    for (const QString &line : KontaktFiler::Les(Sti(QStringLiteral("FellesKontakter")))) {
        // The columns show decoded text while the item keeps the encoded line. Anything that
        // changes the line has to set the columns as well, as TaFelter does.
        auto *it = new QTreeWidgetItem(edLst, {vistFelt(line, 0), vistFelt(line, 1)});
        it->setData(0, Qt::UserRole, line);
    }
    if (edLst->topLevelItemCount() == 0) {
        Aktiv = -1;
        SperrFelter(gbInfo);
    } else {
        Aktiv = 0;
        VisKontakt(0);
    }
    SokePos = 0;
    tb::KeyValueList konst(HentKonstFil());
    FEpostHoved = konst.value(QStringLiteral("EpostHoved")).trimmed();
    // The target is only "#", since the real mail link depends on the rows chosen at the moment of
    // the click and is built by TipsLenke. Without an address the label stays empty and offers
    // nothing to click. The label is created in byggSoren, so this must come after the tabs.
    if (!FEpostHoved.isEmpty())
        lblTips->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(FEpostHoved.toHtmlEscaped()));
    pcSider->setCurrentIndex(0);
    OppdaterHandlinger();
}

KontakterVindu::~KontakterVindu() = default;

void KontakterVindu::VisModal(QWidget *parent)
{
    KontakterVindu f(parent);
    f.exec();
}

QWidget *KontakterVindu::byggEgne()
{
    auto *side = new QWidget;
    auto *l = new QHBoxLayout(side);
    auto *venstre = new QVBoxLayout;
    auto *sok = new QHBoxLayout;
    edtSok = new QLineEdit(side);
    edtSok->setObjectName(QStringLiteral("edtSok"));
    auto *sokKnapp = new QPushButton(acSok->text(), side);
    connect(sokKnapp, &QPushButton::clicked, acSok, &QAction::trigger);
    connect(edtSok, &QLineEdit::returnPressed, acSok, &QAction::trigger);
    // New search text starts again from the first row; otherwise hits above the last one would be
    // passed over.
    connect(edtSok, &QLineEdit::textChanged, this, [this] {
        SokePos = 0;
        OppdaterHandlinger();
    });
    sok->addWidget(edtSok);
    sok->addWidget(sokKnapp);
    venstre->addLayout(sok);
    edLst = new QTreeWidget(side);
    edLst->setObjectName(QStringLiteral("edLst"));
    edLst->setHeaderLabels({QStringLiteral("Etternavn"), QStringLiteral("Fornavn")});
    edLst->setRootIsDecorated(false);
    edLst->setColumnWidth(0, 100);
    venstre->addWidget(edLst, 1);
    l->addLayout(venstre, 1);
    // Only a real click sends itemClicked. VisKontakt and NyKontakt can therefore call
    // setCurrentItem without starting KlikkListe, which would save, reload and reset the search
    // position.
    connect(edLst, &QTreeWidget::itemClicked, this, [this] { tb::guarded([this] { KlikkListe(); }); });

    gbInfo = new QGroupBox(QStringLiteral("Informasjon om kontakt"), side);
    auto *g = new QGridLayout(gbInfo);
    // The fields must be direct children of gbInfo and carry the event filter: eventFilter knows a
    // contact field by its parent and calls TaFelter when it loses focus. A field without either
    // would not be taken over until some other one is left.
    const auto edit = [this](const QString &navn) {
        auto *e = new QLineEdit(gbInfo);
        e->setObjectName(navn);
        e->installEventFilter(this);
        return e;
    };
    Etternavn = edit(QStringLiteral("Etternavn"));
    Fornavn = edit(QStringLiteral("Fornavn"));
    Adresse = edit(QStringLiteral("Adresse"));
    Postnr = edit(QStringLiteral("Postnr"));
    Poststed = new QLabel(gbInfo);
    Poststed->setObjectName(QStringLiteral("Poststed"));
    Epost = edit(QStringLiteral("Epost"));
    Tlf = edit(QStringLiteral("Tlf"));
    TlfArb = edit(QStringLiteral("TlfArb"));
    Fax = edit(QStringLiteral("Fax"));
    Status = edit(QStringLiteral("Status"));
    Kommentar = new QPlainTextEdit(gbInfo);
    Kommentar->setObjectName(QStringLiteral("Kommentar"));
    Kommentar->installEventFilter(this);
    // c counts pairs of label and field, so c = 1 puts the label in grid column 2 and the field in
    // column 3. A span of 3 stretches a field in the first pair over columns 1 to 3, level with
    // the right edge of the second pair.
    const auto rad = [this, g](int r, int c, const QString &tekst, QWidget *w, int span = 1) {
        g->addWidget(new QLabel(tekst, gbInfo), r, c * 2);
        g->addWidget(w, r, c * 2 + 1, 1, span);
    };
    rad(0, 0, QStringLiteral("Etternavn"), Etternavn);
    rad(0, 1, QStringLiteral("Fornavn"), Fornavn);
    rad(1, 0, QStringLiteral("Adresse"), Adresse, 3);
    rad(2, 0, QStringLiteral("Postnr"), Postnr);
    rad(2, 1, QStringLiteral("Poststed"), Poststed);
    rad(3, 0, QStringLiteral("E-post"), Epost, 3);
    rad(4, 0, QStringLiteral("Tlf privat"), Tlf);
    rad(4, 1, QStringLiteral("Tlf arbeid"), TlfArb);
    rad(5, 0, QStringLiteral("Fax"), Fax);
    rad(5, 1, QStringLiteral("Status"), Status);
    rad(6, 0, QStringLiteral("Kommentar"), Kommentar, 3);
    // This order is the field order of the contact files, from Etternavn as 0 to Kommentar as 10.
    // Moving or inserting a field would misread the files already saved and push the path away
    // from kSti.
    SettDataFelter(gbInfo, {Etternavn, Fornavn, Adresse, Postnr, Poststed, Epost, Tlf, TlfArb, Fax, Status, Kommentar});
    l->addWidget(gbInfo, 2);
    return side;
}

QWidget *KontakterVindu::byggSoren()
{
    auto *side = new QWidget;
    auto *l = new QHBoxLayout(side);
    auto *lister = new QVBoxLayout;
    lstFylke = new QListWidget(side);
    lstKommune = new QListWidget(side);
    lstSoren = new QListWidget(side);
    lister->addWidget(new QLabel(QStringLiteral("Fylke"), side));
    lister->addWidget(lstFylke, 1);
    lblVelgFylke = new QLabel(QStringLiteral("Velg fylke"), side);
    lblVelgFylke->setObjectName(QStringLiteral("lblVelgFylke"));
    QSizePolicy plass = lblVelgFylke->sizePolicy();
    plass.setRetainSizeWhenHidden(true); // the lists stay where they are
    lblVelgFylke->setSizePolicy(plass);
    lister->addWidget(lblVelgFylke);
    lister->addWidget(lstKommune, 1);
    lister->addWidget(lstSoren);
    l->addLayout(lister, 1);
    Info = new QGroupBox(QStringLiteral("Informasjon om tingrett / byfogd"), side);
    auto *f = new QFormLayout(Info);
    SorNavn = new QLineEdit(Info);
    SorKontakt = new QLineEdit(Info);
    SorAdresse = new QLineEdit(Info);
    SorPostnr = new QLineEdit(Info);
    SorPoststed = new QLabel(Info);
    SorTlf = new QLineEdit(Info);
    SorFax = new QLineEdit(Info);
    SorEpost = new QLabel(Info);
    SorMaalform = new QLabel(Info);
    SorEtikett = new QPlainTextEdit(Info);
    SorEtikett->setReadOnly(true);
    f->addRow(QStringLiteral("Navn"), SorNavn);
    f->addRow(QStringLiteral("Kontaktperson"), SorKontakt);
    f->addRow(QStringLiteral("Adresse"), SorAdresse);
    f->addRow(QStringLiteral("Postnr"), SorPostnr);
    f->addRow(QStringLiteral("Poststed"), SorPoststed);
    f->addRow(QStringLiteral("Telefon"), SorTlf);
    f->addRow(QStringLiteral("Fax"), SorFax);
    f->addRow(QStringLiteral("E-post"), SorEpost);
    f->addRow(QStringLiteral("M\u00e5lform"), SorMaalform);
    f->addRow(SorEtikett);
    // This order is not that of the table, which has a key in field 1 and no place name. VelgSoren
    // and LagreSoren therefore match fields and numbers themselves.
    SettDataFelter(Info, {SorNavn, SorKontakt, SorAdresse, SorPostnr, SorPoststed, SorTlf, SorFax, SorEpost,
                          SorMaalform, SorEtikett});
    // How to report a wrong record: outside the box, so it works while the
    // box is locked.
    auto *hoyre = new QVBoxLayout;
    hoyre->addWidget(Info, 1);
    auto *merk =
        new QLabel(QStringLiteral("Endret informasjon vil bli overskrevet ved oppdatering til nyere versjoner. "
                                  "Skulle det v\u00e6re feil i dataene, ber vi deg kontakte leverand\u00f8ren."),
                   side);
    merk->setWordWrap(true);
    hoyre->addWidget(merk);
    auto *tips = new QHBoxLayout;
    tips->addWidget(new QLabel(QStringLiteral("E-post:"), side));
    lblTips = new QLabel(side);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTips->setToolTip(QStringLiteral("Tips om endret sorenskriver/byrett"));
    tips->addWidget(lblTips, 1);
    hoyre->addLayout(tips);
    l->addLayout(hoyre, 2);
    for (QLineEdit *e : {SorNavn, SorKontakt, SorAdresse, SorPostnr, SorTlf, SorFax}) {
        e->installEventFilter(this);
        // textEdited comes from typing only, not from setText, so filling the form in VelgSoren
        // does not count as a change.
        connect(e, &QLineEdit::textEdited, this, [this] { FSorEndret = true; });
    }
    // Each list drives the next: a county fills the municipalities, a municipality fills the
    // courts, and a court fills the form. Clearing a list also changes its current row, so these
    // handlers have to cope with having no current item.
    connect(lstFylke, &QListWidget::currentRowChanged, this, [this] { tb::guarded([this] { VelgFylke(); }); });
    connect(lstKommune, &QListWidget::currentRowChanged, this, [this] { tb::guarded([this] { VelgKommune(); }); });
    connect(lstSoren, &QListWidget::currentRowChanged, this, [this] { tb::guarded([this] { VelgSoren(); }); });
    connect(SorEpost, &QLabel::linkActivated, this,
            [](const QString &a) { tb::ShellService::instance().openUrlOrTell(QUrl(a)); });
    connect(lblTips, &QLabel::linkActivated, this, [this] { tb::ShellService::instance().openUrlOrTell(TipsLenke()); });
    return side;
}

QWidget *KontakterVindu::byggSkatt()
{
    auto *side = new QWidget;
    auto *l = new QHBoxLayout(side);
    lstSkatt = new QListWidget(side);
    l->addWidget(lstSkatt, 1);
    auto *v = new QVBoxLayout;
    SkattInfo = new QLabel(side);
    SkattInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SkattEtikett = new QPlainTextEdit(side);
    SkattEtikett->setReadOnly(true);
    v->addWidget(SkattInfo);
    v->addWidget(SkattEtikett, 1);
    auto *mer = new QHBoxLayout;
    mer->addWidget(new QLabel(QStringLiteral("Mer info"), side));
    lblMerInfo = new QLabel(side);
    lblMerInfo->setObjectName(QStringLiteral("lblMerInfo"));
    const QString vert = WebVert();
    // As with the mail link, the address is built at the click, because it contains the key of the
    // chosen tax office.
    if (!vert.isEmpty())
        lblMerInfo->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(vert.toHtmlEscaped()));
    mer->addWidget(lblMerInfo, 1);
    v->addLayout(mer);
    l->addLayout(v, 2);
    connect(lstSkatt, &QListWidget::currentRowChanged, this, [this] { tb::guarded([this] { VelgSkatt(); }); });
    connect(lblMerInfo, &QLabel::linkActivated, this, [this] {
        const QUrl url = SkattLenke();
        if (!url.isEmpty())
            tb::ShellService::instance().openUrlOrTell(url);
    });
    return side;
}

namespace {
// Percent-encoded text is plain ASCII, so reading it as Latin-1 loses nothing. An "&" comes out as
// "%26" and can no longer split a query.
QString kodet(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}
} // namespace

// Builds a mail with subject and body filled in from the three court lists. A list without a
// current row gives an empty name in the text, so the link can be used before anything is chosen.
QUrl KontakterVindu::TipsLenke() const
{
    const QListWidgetItem *fylke = lstFylke->currentItem();
    const QListWidgetItem *kommune = lstKommune->currentItem();
    const QListWidgetItem *soren = lstSoren->currentItem();
    const QString tekst =
        QStringLiteral("F\u00f8lgende sorenskriver/byrett vil jeg ha endret: \r\nFylke: ") +
        (fylke ? fylke->data(Qt::UserRole).toString() : QString()) + QStringLiteral(", Kommune: ") +
        (kommune ? ItemPart(kommune->data(Qt::UserRole).toString(), 0) : QString()) +
        QStringLiteral(", Sorenskriver/byrett: ") + (soren ? ItemPart(soren->data(Qt::UserRole).toString(), 0) : QString()) +
        QStringLiteral(". Jeg har f\u00f8lgende forslag til endringer: ");
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(FEpostHoved, QUrl::DecodedMode);
    // Each part is encoded on its own, so "&" or "?" in a name stays in it.
    url.setQuery(QStringLiteral("subject=%1&Body=%2")
                     .arg(kodet(QStringLiteral("Tips om endret sorenskriver/byrett")), kodet(tekst)),
                 QUrl::StrictMode);
    return url;
}

// Returns an empty URL when no office is chosen, its key in field 1 is blank or there is no web
// address; the click handler then opens nothing.
QUrl KontakterVindu::SkattLenke() const
{
    const QListWidgetItem *it = lstSkatt->currentItem();
    const QString id = it ? ItemPart(it->data(Qt::UserRole).toString(), 1).trimmed() : QString();
    const QString adresse = WebAdresse();
    if (id.isEmpty() || adresse.isEmpty())
        return QUrl();
    return QUrl(adresse + QStringLiteral("/kvernlo/finnskattefogd.asp?SkattefogdID=") + kodet(id), QUrl::StrictMode);
}

// To be called after a change of tab, row or search text. New, delete and convert belong to the
// first tab, and delete also needs an active row. Search depends only on having rows and search
// text, not on the tab.
void KontakterVindu::OppdaterHandlinger()
{
    const bool egne = pcSider && pcSider->currentIndex() == 0;
    const bool rad = edLst->currentItem() != nullptr;
    acNy->setEnabled(egne);
    acSlett->setEnabled(egne && rad && Aktiv != -1);
    acSok->setEnabled(edLst->topLevelItemCount() > 0 && !edtSok->text().isEmpty());
    acTunbytte->setEnabled(egne && rad);
}

// Loads a row into the form and makes it the active one. It does not save the row shown before, so
// callers that may leave changes behind call LagreKontakt first. A row number outside the list
// does nothing.
void KontakterVindu::VisKontakt(int row)
{
    if (row < 0 || row >= edLst->topLevelItemCount())
        return;
    QTreeWidgetItem *it = edLst->topLevelItem(row);
    const QString line = it->data(0, Qt::UserRole).toString();
    // A contact whose file is gone from the disk leaves the list too. The active row is held
    // inside what remains: if row 4 of five goes, n is 4 and min(4, 3) gives row 3; an empty list
    // gives -1.
    if (!tb::fs::isFile(ItemPart(line, kSti))) {
        delete it;
        const int n = edLst->topLevelItemCount();
        Aktiv = n == 0 ? -1 : std::min(row, n - 1);
        if (Aktiv >= 0)
            edLst->setCurrentItem(edLst->topLevelItem(Aktiv));
        else {
            TomFelter(gbInfo);
            SperrFelter(gbInfo);
        }
        return;
    }
    // From here on the form belongs to this row. TaFelter writes the form into the row Aktiv
    // names, so the two have to change together, or one contact's text would end up in another.
    Aktiv = row;
    ListeTilDetalj(gbInfo, line, QLatin1Char(';'));
    if (!edtSok->text().trimmed().isEmpty())
        MerkFelt(gbInfo, edtSok->text().trimmed());
    edLst->setCurrentItem(it);
    OppdaterHandlinger();
}

// Moves the form into the active item, in memory only; the file is written by LagreKontakt.
// Without a valid active row it does nothing, which covers the empty list.
void KontakterVindu::TaFelter()
{
    if (Aktiv < 0 || Aktiv >= edLst->topLevelItemCount())
        return;
    QTreeWidgetItem *it = edLst->topLevelItem(Aktiv);
    const QString sti = ItemPart(it->data(0, Qt::UserRole).toString(), kSti);
    // The form has no field for the path, so it is carried over from the old line. The added
    // semicolon puts it in field 11, after the eleven fields of the form.
    const QString line = DetaljTilListe(gbInfo, QLatin1Char(';')) + QLatin1Char(';') + sti;
    it->setData(0, Qt::UserRole, line);
    it->setText(0, vistFelt(line, 0));
    it->setText(1, vistFelt(line, 1));
}

// Writes the item's line as it stands and does not look at the form, so text still being typed
// must have gone through TaFelter first. A failed write throws, and the callers run inside
// tb::guarded. A line without a path is skipped without an error.
void KontakterVindu::LagreKontakt()
{
    if (Aktiv < 0 || Aktiv >= edLst->topLevelItemCount())
        return;
    const QString line = edLst->topLevelItem(Aktiv)->data(0, Qt::UserRole).toString();
    if (ItemPart(line, kSti).isEmpty())
        return;
    if (!KontaktFiler::Lagre(line))
        throw std::runtime_error(VXRes::Format(VXRes::FeilVedLagring, ItemPart(line, kSti)).toStdString());
}

void KontakterVindu::KlikkListe()
{
    QTreeWidgetItem *it = edLst->currentItem();
    if (!it) {
        Aktiv = -1;
        TomFelter(gbInfo);
        SperrFelter(gbInfo);
        return;
    }
    OpneFelter(gbInfo);
    SokePos = 0;
    // Aktiv still names the contact being left, so it has to be saved before VisKontakt moves on.
    // The click has taken the focus from the form by then, and the focus loss has already put the
    // last typed text into the item.
    LagreKontakt();
    VisKontakt(edLst->indexOfTopLevelItem(it));
}

void KontakterVindu::NyKontakt()
{
    // Writes the row Aktiv names, and so has to come before Aktiv moves to the new contact.
    LagreKontakt();
    OpneFelter(gbInfo);
    TomFelter(gbInfo);
    const QString line = KontaktFiler::Ny();
    auto *it = new QTreeWidgetItem(edLst, {QString(), QString()});
    it->setData(0, Qt::UserRole, line);
    // Set before setFocus: if another field of the form has the focus, leaving it runs TaFelter,
    // which must then write to the new row and not to the previous one.
    Aktiv = edLst->indexOfTopLevelItem(it);
    edLst->setCurrentItem(it);
    Etternavn->setFocus();
    OppdaterHandlinger();
}

// Asks first, then removes the file and the row. There is no LagreKontakt on this way, since it
// would write the file back if the deleted contact is the active one.
void KontakterVindu::SlettValgte()
{
    QTreeWidgetItem *it = edLst->currentItem();
    if (!it || !tb::msg::yesNo(QStringLiteral("Slette kontakt"),
                               QStringLiteral("Er du sikker p\u00e5 at du \u00f8nsker \u00e5 slette kontakten?"), this))
        return;
    const int row = edLst->indexOfTopLevelItem(it);
    TomFelter(gbInfo);
    // The path is read from the item, so the file has to go before the item is deleted.
    tb::fs::removeFile(ItemPart(it->data(0, Qt::UserRole).toString(), kSti));
    delete it;
    // The row above takes over: deleting row 3 shows row 2, and deleting row 0 gives max(0, -1) =
    // 0, the row that moved up. An empty list sets -1 below and locks the form.
    Aktiv = std::max(0, row - 1);
    if (edLst->topLevelItemCount() == 0) {
        Aktiv = -1;
        SperrFelter(gbInfo);
    } else {
        VisKontakt(Aktiv);
    }
    OppdaterHandlinger();
}

void KontakterVindu::SokNeste()
{
    const QString sok = edtSok->text();
    if (sok.isEmpty())
        return;
    // Brings the form into its item first, so the search sees the text as it is on the screen.
    TaFelter();
    const int n = edLst->topLevelItemCount();
    const int funnet = ListeSok::Finn(sok, SokePos, n, [this](int i) {
        return KontaktFiler::UtenSti(edLst->topLevelItem(i)->data(0, Qt::UserRole).toString());
    });
    // The contact being left is saved before VisKontakt changes Aktiv. Without a hit the form
    // stays as it is.
    if (funnet >= 0) {
        LagreKontakt();
        VisKontakt(funnet);
    }
    // The next search goes on below the hit and starts over after the last row. With five rows a
    // hit in row 2 gives 3, while a hit in row 4, or none, gives 0.
    SokePos = funnet >= 0 && funnet + 1 < n ? funnet + 1 : 0;
}

// Puts eight of the contact's fields into FTunbyttedata as lines of the form "Postnr=5000" and
// closes the dialog. The text comes straight from the form, so it is not encoded as in the contact
// line. Lines from an earlier conversion are cleared first, and accept goes through done, which
// also saves the contact.
void KontakterVindu::GjorOmTilTunbytte()
{
    FTunbyttedata.clear();
    const std::pair<const char *, QLineEdit *> felt[] = {
        {"Etternavn", Etternavn}, {"Fornavn", Fornavn}, {"Adresse", Adresse}, {"Postnr", Postnr},
        {"Epost", Epost},         {"Tlf", Tlf},         {"TlfArb", TlfArb},   {"Fax", Fax}};
    for (const auto &[navn, e] : felt)
        FTunbyttedata << QString::fromLatin1(navn) + QLatin1Char('=') + e->text();
    accept();
}

// Closing by button, Esc or the window frame ends here, which makes it the one place for the last
// save. The field being typed in has not lost the focus yet, so TaFelter is called directly before
// LagreKontakt. A locked form is not taken over.
void KontakterVindu::done(int r)
{
    tb::guarded([this] {
        if (Aktiv >= 0 && gbInfo->isEnabled())
            TaFelter();
        LagreKontakt();
    });
    QDialog::done(r);
}

// Turns loss of focus into updates of the data. The event is passed on afterwards, so the fields
// still handle it themselves.
bool KontakterVindu::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        // Comes before TaFelter below, so that the line gets the place name belonging to the new
        // postal code and not the old one.
        if (o == Postnr)
            tb::guarded([this] { Poststed->setText(HentPoststed(Postnr->text())); });
        if (auto *w = qobject_cast<QWidget *>(o); w && w->parentWidget() == gbInfo)
            tb::guarded([this] { TaFelter(); });
        if (o == SorNavn)
            sorEtikett();
        if (o == SorPostnr)
            tb::guarded([this] { SorPoststed->setText(HentPoststed(SorPostnr->text())); });
        // A court is saved when the focus leaves the whole box. Going from one field to the next
        // inside it writes nothing, so the table is not rewritten for each field.
        if (auto *w = qobject_cast<QWidget *>(o);
            w && w->parentWidget() == Info && FSorEndret && !Info->isAncestorOf(QApplication::focusWidget()))
            tb::guarded([this] { LagreSoren(); });
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------

void KontakterVindu::VelgFylke()
{
    // Everything below the county is emptied and locked before the new municipalities come in, so
    // no court from another county stays on the screen. The prompt shows only while no county is
    // chosen. Field 1 of the county line is the key the municipalities are looked up by.
    QListWidgetItem *f = lstFylke->currentItem();
    lstKommune->clear();
    lstSoren->clear();
    TomFelter(Info);
    SorEtikett->clear();
    SperrFelter(Info);
    lblVelgFylke->setVisible(!f);
    if (f)
        fyll(lstKommune, HentKommuner(ItemPart(f->data(Qt::UserRole).toString(), 1)));
}

void KontakterVindu::VelgKommune()
{
    QListWidgetItem *k = lstKommune->currentItem();
    TomFelter(Info);
    lstSoren->clear();
    SperrFelter(Info);
    if (!k)
        return;
    // The courts keep the order they are delivered in, unlike the lists filled by fyll.
    for (const QString &s : HentSorenskrivere(ItemPart(k->data(Qt::UserRole).toString(), 1))) {
        auto *it = new QListWidgetItem(ItemPart(s, 0), lstSoren);
        it->setData(Qt::UserRole, s);
    }
    // Choosing the first row runs VelgSoren through the signal, which fills and opens the form.
    // Without any court the form stays empty and locked.
    if (lstSoren->count() > 0)
        lstSoren->setCurrentRow(0);
}

void KontakterVindu::VelgSoren()
{
    QListWidgetItem *it = lstSoren->currentItem();
    if (!it)
        return;
    const QString s = it->data(Qt::UserRole).toString();
    SorNavn->setText(ItemPart(s, 0));
    SorKontakt->setText(ItemPart(s, 2));
    SorAdresse->setText(ItemPart(s, 3));
    SorPostnr->setText(ItemPart(s, 4));
    // The table holds only the postal code; the place name is looked up from it.
    SorPoststed->setText(HentPoststed(ItemPart(s, 4)));
    SorTlf->setText(ItemPart(s, 5));
    SorFax->setText(ItemPart(s, 6));
    const QString epost = ItemPart(s, 7);
    SorEpost->setText(epost.isEmpty() ? QString()
                                      : QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(epost.toHtmlEscaped()));
    SorMaalform->setText(ItemPart(s, 8));
    // Reads the form fields, so they must all be set before this, the place name included.
    sorEtikett();
    OpneFelter(Info);
    // The address label is put together from the other fields and not meant for typing, so it is
    // made read-only again after the box has been opened.
    SorEtikett->setReadOnly(true);
}

// Built from the form and not from the stored line, so it can show text that is not saved yet.
void KontakterVindu::sorEtikett()
{
    SorEtikett->setPlainText(SorNavn->text() + QLatin1Char('\n') + SorKontakt->text() + QLatin1Char('\n') +
                             SorAdresse->text() + QLatin1Char('\n') + SorPostnr->text() + QLatin1Char(' ') +
                             SorPoststed->text());
}

// Builds the record anew from the form and the old line, and does nothing without a chosen court
// or a change. The key in field 1 comes from the old line, because the table entry is found by it.
void KontakterVindu::LagreSoren()
{
    QListWidgetItem *it = lstSoren->currentItem();
    if (!it || !FSorEndret)
        return;
    const QString gammel = it->data(Qt::UserRole).toString();
    const QString id = ItemPart(gammel, 1);
    // Typed text never adds a field: ";" cannot reach the table.
    const auto f = [](const QLineEdit *e) { return QString(e->text()).remove(QLatin1Char(';')); };
    QStringList felt = {f(SorNavn), id, f(SorKontakt), f(SorAdresse), f(SorPostnr), f(SorTlf), f(SorFax)};
    // Fields 0 to 6 are built above; the rest, from the e-mail address in field 7 on, cannot be
    // edited and is copied unchanged. A line of nine fields thus keeps its last two, and a shorter
    // line adds nothing.
    const QStringList resten = gammel.split(QLatin1Char(';')).mid(7);
    felt << resten;
    const QString ny = felt.join(QLatin1Char(';'));
    ::LagreSoren(ny, id);
    // The item takes over the new line, so the next change builds on what was written and the list
    // shows a changed name.
    it->setData(Qt::UserRole, ny);
    it->setText(ItemPart(ny, 0));
}

void KontakterVindu::VisSkatt()
{
    // Emptied here because VelgSkatt returns without touching the texts when there is no current
    // row; an empty table would otherwise leave the previous office standing.
    SkattInfo->clear();
    SkattEtikett->clear();
    fyll(lstSkatt, tabell(tb::Paths::TaxOfficesFile));
    // Runs VelgSkatt through the signal. As the list was filled anew, each visit starts at the
    // first office.
    if (lstSkatt->count() > 0)
        lstSkatt->setCurrentRow(0);
}

void KontakterVindu::VelgSkatt()
{
    QListWidgetItem *it = lstSkatt->currentItem();
    if (!it)
        return;
    const QString s = it->data(Qt::UserRole).toString();
    const QString sted = HentPoststed(ItemPart(s, 3));
    // One arg call with all the values replaces the markers in a single pass, so a "%1" inside a
    // name is not taken for a marker. Field 1 is left out: it is the key SkattLenke uses.
    SkattInfo->setText(QStringLiteral("%1\n%2\n%3 %4\nTelefon: %5\nFax: %6")
                           .arg(ItemPart(s, 0), ItemPart(s, 2), ItemPart(s, 3), sted, ItemPart(s, 4), ItemPart(s, 5)));
    SkattEtikett->setPlainText(ItemPart(s, 0) + QLatin1Char('\n') + ItemPart(s, 2) + QLatin1Char('\n') +
                               ItemPart(s, 3) + QLatin1Char(' ') + sted);
}
