/*
 * Edits users, the post-code register, the checklist, the office address and the fee and tax rates
 * in one tabbed dialog. The constructor builds empty pages; the first showing starts a short timer
 * whose handler calls Last, which fills the pages and sets FSetupComplete at its end. Users are
 * stored at once through SystemAdmBrukere and the web service, while the other pages stay in their
 * widgets until done calls LagreSider. User and post-code rows carry their whole text line in
 * Qt::UserRole, and that line, not the visible columns, is what gets saved. OppdaterHandlinger
 * sets the actions' enabled state from the shared flags and the current rows.
 */
#include "SystemAdmVindu.h"

#include "ChecklistPanel.h"
#include "FileError.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "LaasSporsmal.h"
#include "KeyValueList.h"
#include "ListeSok.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "Paths.h"
#include "ReferenceTables.h"
#include "TextFile.h"
#include "TunbytteApplication.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "ProsessDialog.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"
#include "VinduTopp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// A rate as the rates file keeps it: the fees, amounts and inheritance-tax
// percentages whole numbers, the document duty a percentage with a decimal
// comma. Nothing (the message in *melding) when the text is refused.
std::optional<QString> lesSats(const QString &key, const QString &tekst, QString *melding)
{
    // An empty text is an accepted value, not a refusal: the result holds an empty string, which
    // differs from std::nullopt. "Aasete" is passed on trimmed, with no number check.
    if (key == QLatin1String("Aasete") || tekst.trimmed().isEmpty())
        return tekst.trimmed();
    const bool dokAvg = key == QLatin1String("DokAvg");
    const bool prosent = dokAvg || key.contains(QLatin1String("Prosent"));
    QString t = tekst;
    // A lone point before one or two digits can only be a decimal mark.
    static const QRegularExpression punktum(QStringLiteral("^\\s*[+-]?\\d+\\.\\d{1,2}\\s*$"));
    // "2.5" becomes "2,5" here. "1.000" has three digits after the point, so it does not match and
    // goes on to readNumberText as typed.
    if (dokAvg && punktum.match(t).hasMatch())
        t.replace(u'.', u',');
    const std::optional<long double> v = tb::readNumberText(t, dokAvg ? 2 : 0);
    if (!v) {
        *melding = tb::unreadableNumberMessage(tekst);
        // A refusal leaves the reason in *melding; SjekkSats shows it, settSatser throws it away.
        return std::nullopt;
    }
    *melding = tb::numberRuleMessage(tekst, *v, 0, prosent ? 100 : 4294967295.0L, !dokAvg);
    // An empty message means that the number passed. The range is 0 to 100 for the percentages and
    // 0 to 4294967295, the largest unsigned 32-bit number, for the amounts.
    if (!melding->isEmpty())
        return std::nullopt;
    // The range test above has already turned away negative and too large values, so the cast to
    // an unsigned whole number keeps the value.
    if (!dokAvg)
        return QString::number(static_cast<qulonglong>(*v));
    // Fifteen significant digits hide the binary rounding of a double, so 2.5 gives "2.5" and not
    // a long tail of digits; the point then becomes the comma that the rates file uses.
    return QString::number(double(*v), 'g', 15).replace(u'.', u',');
}

// The one place where the factory is kept. It is returned by reference so that SettBrukerTjeneste
// can replace what lagTjeneste later reads.
BrukerTjenesteFabrikk &fabrikk()
{
    // A static inside the function is built on the first call, so the order in which other files'
    // globals are set up does not matter.
    static BrukerTjenesteFabrikk f;
    return f;
}

// Asks the factory for a service each time one is needed. It throws when no factory has been set,
// so callers keep the call inside their try block and turn the exception into a message for the
// user.
std::unique_ptr<IBrukerTjeneste> lagTjeneste()
{
    if (!fabrikk())
        throw std::runtime_error("Webtjenesten er ikke tilgjengelig.");
    return fabrikk()();
}

// Exception texts are read as UTF-8, so a service that throws Norwegian letters must encode them
// that way.
QString feiltekst(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Writes one column of a user line. The value is escaped first, so columns written here must be
// read back with ListeFelt. The columns used in this window are 0 user name, 1 name, 3 folder, 4
// "True" for an administrator and 5 the extra subscription.
void settFelt(QString &line, int kol, const QString &verdi)
{
    SetItemPart(line, ListeFeltEscape(verdi), kol);
}

// Kept in lower case, because the user name is put through toLower before it is compared with
// this.
const QString kSysAdm = QStringLiteral("systemadministrator");

} // namespace

// Must be called before a user is saved or deleted; until then lagTjeneste throws and those
// operations end in an error message.
void SettBrukerTjeneste(BrukerTjenesteFabrikk f)
{
    fabrikk() = std::move(f);
}

// ---------------------------------------------------------------------------

SystemAdmBrukere::Resultat SystemAdmBrukere::Lagre(QString &line, UserRecordType type, bool isAdmin,
                                                     bool ekstraRLAbo, const QString &brukernavn, const QString &navn,
                                                     int &RavnlysID)
{
    // Lagre changes the caller's line even when it fails later on. That matters for a new user:
    // the folder put in column 3 has to survive until the next attempt. RavnlysID is likewise the
    // caller's memory between attempts, where 0 means not yet registered with the web service.
    settFelt(line, 5, BoolToStr(ekstraRLAbo));
    settFelt(line, 1, navn);
    settFelt(line, 0, brukernavn);
    if (type == urNew) {
        // With an ID from an earlier attempt the registration is skipped, so pressing Lagre again
        // does not register the same user twice; the work resumes with the folder already in
        // column 3.
        if (RavnlysID == 0) {
            const QString katalog = NyBrukerKatalog();
            settFelt(line, 3, katalog);
            try {
                RavnlysID = lagTjeneste()->AddUser(isAdmin, ekstraRLAbo, brukernavn, navn, katalog);
            } catch (const std::exception &e) {
                // Still unregistered, so the next attempt asks for a folder name again and repeats
                // the registration.
                RavnlysID = 0;
                return {false, QStringLiteral("Brukeren ble ikke registrert hos webtjenesten, og ingen "
                                              "brukerkatalog er laget:\r\n") +
                                   feiltekst(e)};
            }
        }
        // The service knows the user by this folder: make exactly it.
        const QString katalog = ListeFelt(line, 3);
        // The info file is the mark of a finished user folder. A folder without it is removed so
        // that its name can be used again; one that has it is left alone.
        if (tb::fs::isDir(katalog) && !tb::fs::isFile(tb::Paths::infoFile(katalog)))
            tb::fs::removeTree(katalog); // left by an earlier attempt
        QString feil;
        try {
            // LagNyBruker is not told which folder to make. The next new folder is therefore
            // compared with the registered one first, and when they differ nothing is created and
            // the test below reports the failure.
            if (tb::fs::resolve(NyBrukerKatalog()) == tb::fs::resolve(katalog))
                LagNyBruker(false, isAdmin, ekstraRLAbo, brukernavn, navn, RavnlysID);
        } catch (const std::exception &e) {
            feil = feiltekst(e);
        }
        // Success is judged by the info file and not by the lack of an exception, which also
        // covers the case where creation was skipped above. RavnlysID keeps its value here, so the
        // next Lagre goes straight to making the folder.
        if (!tb::fs::isFile(tb::Paths::infoFile(katalog)))
            return {false, QStringLiteral("Brukeren er registrert hos webtjenesten, men brukerkatalogen %1 "
                                          "kunne ikke lages. %2\r\nTrykk Lagre for \u00e5 pr\u00f8ve igjen.")
                               .arg(katalog, feil)};
        // Registration and folder are both in place, so the ID has done its work as a marker for
        // an unfinished user.
        RavnlysID = 0;
        return {};
    }
    // An existing user is changed locally first and at the web service afterwards. If the second
    // step fails the local change stands, and a new Lagre runs both steps again with the same
    // values.
    const QString katalog = ListeFelt(line, 3);
    try {
        EndreBrukerNavn(katalog, brukernavn, navn, isAdmin, ekstraRLAbo);
    } catch (const std::exception &e) {
        return {false, QStringLiteral("Endringen ble ikke lagret:\r\n") + feiltekst(e)};
    }
    try {
        lagTjeneste()->UpdateUser(brukernavn, navn, katalog);
    } catch (const std::exception &e) {
        return {false, QStringLiteral("Endringen er lagret p\u00e5 kontoret, men ikke hos webtjenesten:\r\n") +
                           feiltekst(e) + QStringLiteral("\r\nTrykk Lagre for \u00e5 pr\u00f8ve igjen.")};
    }
    return {};
}

// Deletes at the web service first, so a refusal there leaves the local data untouched. The result
// can be ok and still carry a message: the user is gone, but the folder could not be removed.
SystemAdmBrukere::Resultat SystemAdmBrukere::Slett(const QString &line)
{
    const QString katalog = ListeFelt(line, 3);
    try {
        lagTjeneste()->DeleteUser(katalog);
    } catch (const std::exception &e) {
        return {false, QStringLiteral("Brukeren ble ikke slettet hos webtjenesten, og ingenting er slettet:\r\n") +
                           feiltekst(e)};
    }
    // The ID is looked up by folder, so this has to come before the folder is deleted. ByttEier is
    // run just for a positive ID.
    const int id = HentBrukerID(katalog);
    if (id > 0)
        ByttEier(0, id, 0);
    // Still reported as ok, since the web service has already deleted the user; BrukerSlett then
    // removes the row and shows this message as well.
    if (!SlettBrukerKatalog(katalog))
        return {true, QStringLiteral("Programmet klarte ikke \u00e5 slette brukerkatalogen %1. Denne m\u00e5 slettes "
                                     "manuelt")
                          .arg(katalog)};
    return {};
}

// ---------------------------------------------------------------------------

const QStringList &SystemAdmVindu::SatsNokler()
{
    // These names are the keys in the rates file and also the ends of the field names made in
    // byggSatser. A key added here needs a field there, because settSatser, SjekkSats and
    // LagreSider use the result of satsEdit without testing it for null.
    static const QStringList n = {
        QStringLiteral("Ting"),
        QStringLiteral("Pant"),
        QStringLiteral("ArvSats1"),
        QStringLiteral("ArvSats2"),
        QStringLiteral("ArvProsentFamilie1"),
        QStringLiteral("ArvProsentFamilie2"),
        QStringLiteral("ArvProsentAndre1"),
        QStringLiteral("ArvProsentAndre2"),
        QStringLiteral("DokAvg"),
        QStringLiteral("Aasete"),
        QStringLiteral("Old_ArvSats1"),
        QStringLiteral("Old_ArvSats2"),
        QStringLiteral("Old_ArvProsentFamilie1"),
        QStringLiteral("Old_ArvProsentFamilie2"),
        QStringLiteral("Old_ArvProsentAndre1"),
        QStringLiteral("Old_ArvProsentAndre2"),
    };
    return n;
}

// The points are fetched once and kept while the program runs. Last uses them when there is no
// checklist template file.
const QStringList &SystemAdmVindu::StandardSjekkliste()
{
    static const QStringList p = Sjekkliste::StandardPunkter();
    return p;
}

// Builds the window without reading any data. The actions must be made before the pages, since
// byggPost and byggSjekkliste take texts from them and connect to them.
SystemAdmVindu::SystemAdmVindu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTR_frmSystemAdm"));
    setWindowTitle(QStringLiteral("Tunbytte  |  Systemadministrering"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(787, 655);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(VinduTopp(this, QStringLiteral("Systemadministrering"), QString()));

    // Makes an action whose handler runs inside tb::guarded. fn is called with the window as its
    // argument, which is why both std::mem_fn of a method and a lambda taking a SystemAdmVindu
    // pointer fit.
    const auto lag = [this](const QString &tekst, const QString &navn, auto fn) {
        auto *a = new QAction(tekst, this);
        a->setObjectName(navn);
        connect(a, &QAction::triggered, this, [this, fn] { tb::guarded([this, fn] { fn(this); }); });
        addAction(a);
        return a;
    };
    acBrukerNy =
        lag(QStringLiteral("Ny bruker"), QStringLiteral("acBrukerNy"), std::mem_fn(&SystemAdmVindu::BrukerNy));
    acBrukerSlett = lag(QStringLiteral("Slette bruker"), QStringLiteral("acBrukerSlett"),
                        std::mem_fn(&SystemAdmVindu::BrukerSlett));
    acBrukerEdit =
        lag(QStringLiteral("Rediger"), QStringLiteral("acBrukerEdit"), std::mem_fn(&SystemAdmVindu::BrukerRediger));
    acBrukerLagre =
        lag(QStringLiteral("Lagre"), QStringLiteral("acBrukerLagre"), std::mem_fn(&SystemAdmVindu::BrukerLagre));
    acBrukerAvbryt =
        lag(QStringLiteral("Avbryt"), QStringLiteral("acBrukerAvbryt"), std::mem_fn(&SystemAdmVindu::BrukerAvbryt));
    acSearch = lag(QStringLiteral("S\u00f8k .."), QStringLiteral("acSearch"), std::mem_fn(&SystemAdmVindu::Sok));
    acCopyToClip = lag(QStringLiteral("Kopier til utklippstavle"), QStringLiteral("acCopyToClip"),
                       std::mem_fn(&SystemAdmVindu::KopierTilUtklipp));
    acAddSjekkPunkt = lag(QStringLiteral("Legg til sjekkpunkt"), QStringLiteral("acAddSjekkPunkt"),
                          std::mem_fn(&SystemAdmVindu::SjekkLeggTil));
    acSlettSjekkpunkt = lag(QStringLiteral("Slett sjekkpunkt"), QStringLiteral("acSlettSjekkpunkt"),
                            std::mem_fn(&SystemAdmVindu::SjekkSlett));
    acSjekkListFlyttOpp = lag(QStringLiteral("Flytt punkt opp"), QStringLiteral("acSjekkListFlyttOpp"),
                              [](SystemAdmVindu *f) { f->SjekkFlytt(-1); });
    acSjekkListFlyttNed = lag(QStringLiteral("Flytt punkt ned"), QStringLiteral("acSjekkListFlyttNed"),
                              [](SystemAdmVindu *f) { f->SjekkFlytt(1); });
    // accept leads to done, so going back by this action also saves the pages.
    acClose = lag(QStringLiteral("Tilbake"), QStringLiteral("acClose"), [](SystemAdmVindu *f) { f->accept(); });
    acHjelp = lag(QStringLiteral("Vis hjelp"), QStringLiteral("acHjelp"), [](SystemAdmVindu *) {
        FileUtils::Hjelp(QStringLiteral("Administrering av tunbytter\\Systemadministrering.htm"));
    });

    auto *verktoy = new QToolBar(this);
    verktoy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    acBrukerNy->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    acBrukerSlett->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    verktoy->addAction(acBrukerNy);
    verktoy->addAction(acBrukerSlett);
    layout->addWidget(verktoy);

    // The order of the tabs is part of the logic: OppdaterHandlinger tests for index 0 (users) and
    // index 2 (checklist).
    pcSider = new QTabWidget(this);
    pcSider->setObjectName(QStringLiteral("pcSider"));
    pcSider->addTab(byggBrukere(), QStringLiteral("Brukere"));
    pcSider->addTab(byggPost(), QStringLiteral("Postadresser"));
    pcSider->addTab(byggSjekkliste(), QStringLiteral("Sjekkliste"));
    pcSider->addTab(byggKontor(), QStringLiteral("Kontorinformasjon"));
    pcSider->addTab(byggSatser(), QStringLiteral("Satser"));
    layout->addWidget(pcSider, 1);

    auto *bunn = new QHBoxLayout;
    bunn->setContentsMargins(8, 0, 8, 0);
    bunn->addStretch(1);
    // Both buttons are made without a text; OppdaterHandlinger copies it from their actions.
    btnHjelp = new QPushButton(this);
    btnTilbake = new QPushButton(this);
    btnTilbake->setDefault(true);
    connect(btnHjelp, &QPushButton::clicked, acHjelp, &QAction::trigger);
    connect(btnTilbake, &QPushButton::clicked, acClose, &QAction::trigger);
    bunn->addWidget(btnHjelp);
    bunn->addWidget(btnTilbake);
    layout->addLayout(bunn);

    // Connected after the tabs are in place. Adding the first tab changes the current index, and
    // OppdaterHandlinger would then use fields of pages that have not been built.
    connect(pcSider, &QTabWidget::currentChanged, this, [this] { OppdaterHandlinger(); });
    // showEvent starts this timer. The 100 ms let the window appear before the slow loading
    // begins.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A QTimer repeats unless told otherwise, so it is stopped before Last, which could
        // otherwise be called again.
        Timer1->stop();
        tb::guarded([this] { Last(); });
    });

    FEditType = urNone;
    // Held true until Last is done, so that filling the post fields is not taken for an edit.
    FIgnorePostChange = true;
    pcSider->setCurrentIndex(0);
    OppdaterHandlinger();
}

SystemAdmVindu::~SystemAdmVindu() = default;

// Blocks until the window closes. A new window is made for each call, so the pages are read from
// the files again every time.
void SystemAdmVindu::VisModal(QWidget *parent)
{
    SystemAdmVindu f(parent);
    f.exec();
}

// Builds the user page. The buttons go through the actions, so a click on a button and a choice in
// the toolbar end in the same guarded handlers. Lagre and Avbryt start hidden and take the place
// of Rediger while a user is being edited.
QWidget *SystemAdmVindu::byggBrukere()
{
    auto *side = new QWidget;
    auto *l = new QHBoxLayout(side);
    lstBrukere = new QTreeWidget(side);
    lstBrukere->setObjectName(QStringLiteral("lstBrukere"));
    lstBrukere->setHeaderLabels(
        {QStringLiteral("Brukernavn"), QStringLiteral("Navn"), QStringLiteral("Ekstra RL Abo")});
    lstBrukere->setRootIsDecorated(false);
    lstBrukere->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(lstBrukere, 1);
    auto *gb = new QGroupBox(QStringLiteral("Informasjon om bruker"), side);
    auto *f = new QFormLayout(gb);
    Brukernavn = new QLineEdit(gb);
    Brukernavn->setObjectName(QStringLiteral("Brukernavn"));
    Navn = new QLineEdit(gb);
    Navn->setObjectName(QStringLiteral("Navn"));
    f->addRow(QStringLiteral("Brukernavn:"), Brukernavn);
    f->addRow(QStringLiteral("Navn:"), Navn);
    RLCheck = new QCheckBox(QStringLiteral("Bruk Lisenshavers Ravnlys abonnement"), gb);
    f->addRow(RLCheck);
    auto *knapper = new QHBoxLayout;
    btnLagre = new QPushButton(QStringLiteral("Lagre"), gb);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), gb);
    btnRediger = new QPushButton(QStringLiteral("Rediger"), gb);
    connect(btnLagre, &QPushButton::clicked, this, [this] { acBrukerLagre->trigger(); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { acBrukerAvbryt->trigger(); });
    connect(btnRediger, &QPushButton::clicked, this, [this] { acBrukerEdit->trigger(); });
    knapper->addWidget(btnLagre);
    knapper->addWidget(btnAvbryt);
    knapper->addWidget(btnRediger);
    f->addRow(knapper);
    auto *hint =
        new QLabel(QStringLiteral("For \u00e5 raskt redigere data, dobbelt-klikk p\u00e5 en bruker i listen"), gb);
    hint->setWordWrap(true);
    f->addRow(hint);
    l->addWidget(gb);
    // A double-click is a short cut to Rediger, but not during an edit, when it would load the
    // stored values over what has been typed.
    connect(lstBrukere, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (lstBrukere->isEnabled() && lstBrukere->currentItem() && !FBrukerEditActive)
            acBrukerEdit->trigger();
    });
    connect(lstBrukere, &QTreeWidget::currentItemChanged, this, [this] {
        visValgtBruker();
        OppdaterHandlinger();
    });
    connect(Brukernavn, &QLineEdit::textChanged, this, [this] { OppdaterHandlinger(); });
    connect(Navn, &QLineEdit::textChanged, this, [this] { OppdaterHandlinger(); });
    tomBrukerSkjema();
    btnLagre->hide();
    btnAvbryt->hide();
    return side;
}

// Builds the post-code page. There is no save button: what is typed goes straight into the current
// row by way of PostEndret, and the file is written when the window closes.
QWidget *SystemAdmVindu::byggPost()
{
    auto *side = new QWidget;
    auto *l = new QHBoxLayout(side);
    lstPostData = new QTreeWidget(side);
    lstPostData->setObjectName(QStringLiteral("lstPostData"));
    lstPostData->setHeaderLabels(
        {QStringLiteral("Postnr"), QStringLiteral("Poststed"), QStringLiteral("Kommunenr"), QStringLiteral("Kommune")});
    lstPostData->setRootIsDecorated(false);
    lstPostData->setUniformRowHeights(true);
    l->addWidget(lstPostData, 1);
    auto *hoyre = new QVBoxLayout;
    auto *gb = new QGroupBox(QStringLiteral("Endre informasjon om postadresse"), side);
    auto *f = new QFormLayout(gb);
    Postnr = new QLineEdit(gb);
    Poststed = new QLineEdit(gb);
    Kommunenr = new QLineEdit(gb);
    Kommune = new QLineEdit(gb);
    f->addRow(QStringLiteral("Postnr"), Postnr);
    f->addRow(QStringLiteral("Poststed"), Poststed);
    f->addRow(QStringLiteral("Kommunenr"), Kommunenr);
    f->addRow(QStringLiteral("Kommune"), Kommune);
    auto *kopier = new QPushButton(acCopyToClip->text(), gb);
    connect(kopier, &QPushButton::clicked, acCopyToClip, &QAction::trigger);
    f->addRow(kopier);
    hoyre->addWidget(gb);
    auto *sok = new QGroupBox(QStringLiteral("S\u00f8k"), side);
    auto *sg = new QGridLayout(sok);
    edtSok = new QLineEdit(sok);
    edtSok->setObjectName(QStringLiteral("edtSok"));
    edtSok->setPlaceholderText(QStringLiteral("Postnr eller poststed"));
    auto *sokKnapp = new QPushButton(acSearch->text(), sok);
    connect(sokKnapp, &QPushButton::clicked, acSearch, &QAction::trigger);
    lblSokTreff = new QLabel(sok);
    lblSokTreff->setObjectName(QStringLiteral("lblSokTreff"));
    lblSokTreff->setWordWrap(true);
    lblSokTreff->setStyleSheet(QStringLiteral("color: #b00000;"));
    sg->addWidget(edtSok, 0, 0);
    sg->addWidget(sokKnapp, 0, 1);
    sg->addWidget(lblSokTreff, 1, 0, 1, 2);
    hoyre->addWidget(sok);
    hoyre->addStretch(1);
    l->addLayout(hoyre);

    // Both patterns end in *, so an empty field is allowed. The validators limit typing but not
    // setText, so a row from the file with other characters is still shown in full.
    const auto siffer = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    const auto bokstaver = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-zA-Z\u00e6\u00f8\u00e5\u00c6\u00d8\u00c5 0-9-]*")), this);
    Postnr->setValidator(siffer);
    Kommunenr->setValidator(siffer);
    Poststed->setValidator(bokstaver);
    Kommune->setValidator(bokstaver);
    // The event filter stops keys while no row is chosen; textChanged carries each accepted change
    // on to the row.
    for (QLineEdit *e : {Postnr, Poststed, Kommunenr, Kommune}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] { PostEndret(); });
    }
    connect(lstPostData, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { VisPostRad(it); });
    connect(lstPostData, &QTreeWidget::currentItemChanged, this, [this] { OppdaterHandlinger(); });
    // A changed search text starts from the top of the list and is looked up at once. The label is
    // cleared first, so emptying the box also takes away an old "Ingen treff" message.
    connect(edtSok, &QLineEdit::textChanged, this, [this] {
        SokePos = 0;
        OppdaterHandlinger();
        lblSokTreff->clear();
        if (!edtSok->text().trimmed().isEmpty())
            Sok();
    });
    return side;
}

// Builds the checklist page. The line edit and the current row mirror each other: choosing a row
// fills the edit, and typing in the edit changes the row.
QWidget *SystemAdmVindu::byggSjekkliste()
{
    auto *side = new QWidget;
    auto *l = new QHBoxLayout(side);
    auto *venstre = new QVBoxLayout;
    Sjekkpunkter = new QListWidget(side);
    Sjekkpunkter->setObjectName(QStringLiteral("Sjekkpunkter"));
    venstre->addWidget(Sjekkpunkter, 1);
    auto *gb = new QGroupBox(QStringLiteral("Beskrivelse"), side);
    auto *gl = new QVBoxLayout(gb);
    Sjekkpunkt = new QLineEdit(gb);
    Sjekkpunkt->setObjectName(QStringLiteral("Sjekkpunkt"));
    gl->addWidget(Sjekkpunkt);
    venstre->addWidget(gb);
    l->addLayout(venstre, 1);
    auto *fn = new QGroupBox(QStringLiteral("Funksjoner"), side);
    auto *fl = new QVBoxLayout(fn);
    for (QAction *a : {acAddSjekkPunkt, acSlettSjekkpunkt, acSjekkListFlyttOpp, acSjekkListFlyttNed}) {
        auto *b = new QPushButton(a->text(), fn);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // A plain push button does not follow an action by itself, so its enabled state is copied
        // whenever the action changes.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        fl->addWidget(b);
    }
    fl->addStretch(1);
    l->addWidget(fn);
    connect(Sjekkpunkter, &QListWidget::currentRowChanged, this, [this](int r) {
        // The row is -1 when the list has no current row, for example after the last point is
        // removed; there is then no item to read.
        if (r >= 0) {
            const QSignalBlocker b(Sjekkpunkt);
            Sjekkpunkt->setText(Sjekkpunkter->item(r)->text());
        }
        OppdaterHandlinger();
    });
    // textEdited comes from the user's typing alone. With textChanged, the clear() calls in
    // SjekkLeggTil and SjekkSlett would also be written into a row.
    connect(Sjekkpunkt, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (QListWidgetItem *it = Sjekkpunkter->currentItem())
            it->setText(t);
    });
    return side;
}

// Builds the office page. The name is read-only, and the post town is a label because it is looked
// up from the post code when that field loses focus, in eventFilter.
QWidget *SystemAdmVindu::byggKontor()
{
    auto *side = new QWidget;
    auto *l = new QVBoxLayout(side);
    auto *tekst = new QLabel(
        QStringLiteral("Dersom du vil ha informasjon om kontoret p\u00e5 dokumenter og utskrifter, angir du dette her"),
        side);
    tekst->setWordWrap(true);
    l->addWidget(tekst);
    auto *f = new QFormLayout;
    edtKontorNavn = new QLineEdit(side);
    edtKontorNavn->setReadOnly(true);
    edtKtrAdresse = new QLineEdit(side);
    edtKtrPostnr = new QLineEdit(side);
    edtKtrPostnr->setMaxLength(4);
    edtKtrPostnr->installEventFilter(this);
    lbPostSted = new QLabel(side);
    auto *post = new QHBoxLayout;
    post->addWidget(edtKtrPostnr);
    post->addWidget(lbPostSted, 1);
    f->addRow(QStringLiteral("Kontornavn:"), edtKontorNavn);
    f->addRow(QStringLiteral("Adresse:"), edtKtrAdresse);
    f->addRow(QStringLiteral("Post nr.:"), post);
    l->addLayout(f);
    l->addStretch(1);
    return side;
}

// Builds the rates page, one field for each key in SatsNokler. The object name "satser_" plus the
// key is the sole link between a rate and its field: satsEdit searches for it, and eventFilter
// cuts the key out of it.
QWidget *SystemAdmVindu::byggSatser()
{
    auto *side = new QWidget;
    auto *l = new QVBoxLayout(side);
    auto *grupper = new QHBoxLayout;
    const auto felt = [this, side](QGridLayout *g, int rad, const QString &tekst, const QString &key, const QString &enhet,
                             int maks) {
        auto *lbl = new QLabel(tekst, side);
        auto *e = new QLineEdit(side);
        e->setObjectName(QStringLiteral("satser_") + key);
        // A maks of 0 means no limit of its own. Four characters are enough for "100" or "12,5".
        if (maks > 0)
            e->setMaxLength(maks);
        g->addWidget(lbl, rad, 0);
        g->addWidget(e, rad, 1);
        g->addWidget(new QLabel(enhet, side), rad, 2);
        e->installEventFilter(this); // leaving it reads the rate
        // Hidden, but still created, so that the value is carried from the loaded file to the
        // saved one.
        if (key == QLatin1String("Aasete")) {
            lbl->hide();
            e->hide();
        }
    };
    auto *g1b = new QGroupBox(QStringLiteral("Satser ved tinglysning"), side);
    auto *g1 = new QGridLayout(g1b);
    felt(g1, 0, QStringLiteral("Tinglysing av skj\u00f8te"), QStringLiteral("Ting"), QStringLiteral("kr"), 0);
    felt(g1, 1, QStringLiteral("Tinglysing av pantobligasj."), QStringLiteral("Pant"), QStringLiteral("kr"), 0);
    felt(g1, 2, QStringLiteral("Dokumentavgift"), QStringLiteral("DokAvg"), QStringLiteral("%"), 4);
    felt(g1, 3, QStringLiteral("\u00c5sete"), QStringLiteral("Aasete"), QString(), 4);
    grupper->addWidget(g1b);
    // The two inheritance-tax groups have the same rows and differ in key prefix: the first pass
    // makes "ArvSats1" for 2009, the second "Old_ArvSats1" for 2008.
    for (const bool gammel : {false, true}) {
        auto *gb =
            new QGroupBox(gammel ? QStringLiteral("Arveavgift (2008)") : QStringLiteral("Arveavgift (2009)"), side);
        auto *g = new QGridLayout(gb);
        const QString p = gammel ? QStringLiteral("Old_") : QString();
        felt(g, 0, QStringLiteral("1. intervall"), p + QStringLiteral("ArvSats1"), QStringLiteral("kr"), 0);
        felt(g, 1, QStringLiteral("2. intervall"), p + QStringLiteral("ArvSats2"), QStringLiteral("kr"), 0);
        felt(g, 2, QStringLiteral("Prosent foreldre/barn, intervall 1"), p + QStringLiteral("ArvProsentFamilie1"),
             QStringLiteral("%"), 4);
        felt(g, 3, QStringLiteral("Prosent foreldre/barn, intervall 2"), p + QStringLiteral("ArvProsentFamilie2"),
             QStringLiteral("%"), 4);
        felt(g, 4, QStringLiteral("Prosent andre, intervall 1"), p + QStringLiteral("ArvProsentAndre1"),
             QStringLiteral("%"), 4);
        felt(g, 5, QStringLiteral("Prosent andre, intervall 2"), p + QStringLiteral("ArvProsentAndre2"),
             QStringLiteral("%"), 4);
        grupper->addWidget(gb);
    }
    l->addLayout(grupper);
    auto *dato = new QHBoxLayout;
    dato->addWidget(new QLabel(QStringLiteral("Satsene er sist oppdatert:"), side));
    lbDato = new QLabel(side);
    dato->addWidget(lbDato, 1);
    l->addLayout(dato);
    auto *hent = new QPushButton(QStringLiteral("Hent inn satser som fulgte med sist versjon"), side);
    connect(hent, &QPushButton::clicked, this, [this] { tb::guarded([this] { HentProgSatser(); }); });
    l->addWidget(hent, 0, Qt::AlignLeft);
    l->addStretch(1);
    return side;
}

// Gives null when no field has been made for the key.
QLineEdit *SystemAdmVindu::satsEdit(const QString &key) const
{
    return findChild<QLineEdit *>(QStringLiteral("satser_") + key);
}

// Reads one rate field and puts it in the form used by the file: "2.5" typed as document duty
// becomes "2,5". A refused text is replaced by the last accepted one, so the field holds an
// accepted value on return either way. It relies on settSatser having filled FSatsGodkjent.
bool SystemAdmVindu::SjekkSats(const QString &key)
{
    QLineEdit *e = satsEdit(key);
    QString melding;
    const std::optional<QString> sats = lesSats(key, e->text(), &melding);
    if (!sats) {
        // Put back before the message opens, so that another check made while it is showing meets
        // an accepted value.
        e->setText(FSatsGodkjent.value(key));
        tb::msg::warning(melding, this);
        return false;
    }
    // setText moves the cursor and clears the undo history, so it is called just when the text
    // really differs.
    if (e->text() != *sats)
        e->setText(*sats);
    FSatsGodkjent[key] = *sats;
    return true;
}

// Empties and locks the user form. BrukerRediger is what unlocks it again.
void SystemAdmVindu::tomBrukerSkjema()
{
    for (QLineEdit *e : {Brukernavn, Navn}) {
        e->clear();
        e->setEnabled(false);
    }
    RLCheck->setEnabled(false);
}

// Stores the line in the row and derives the three visible columns from it. The stored line is the
// one that later reads use, so a changed line must be passed through here to be kept.
void SystemAdmVindu::visBrukerRad(QTreeWidgetItem *it, const QString &line)
{
    it->setData(0, Qt::UserRole, line);
    it->setText(0, ListeFelt(line, 0));
    it->setText(1, ListeFelt(line, 1));
    // An empty column 5 shows nothing, "True" in any letter case shows "Ja", and any other text
    // shows "Nei".
    const QString ekstra = ListeFelt(line, 5);
    it->setText(2, ekstra.isEmpty()                                                   ? QString()
                   : ekstra.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Ja")
                                                                                       : QStringLiteral("Nei"));
}

void SystemAdmVindu::visValgtBruker()
{
    // During an edit the form holds what the user has typed, and a change of row must not
    // overwrite it.
    if (FBrukerEditActive)
        return;
    tomBrukerSkjema();
    const QTreeWidgetItem *it = lstBrukere->currentItem();
    if (!it)
        return;
    // Shown, not editable, until "Rediger".
    const QString line = it->data(0, Qt::UserRole).toString();
    Brukernavn->setText(ListeFelt(line, 0));
    Navn->setText(ListeFelt(line, 1));
    // The box means the opposite of column 5: it is ticked when the user shares the licence
    // holder's subscription. Column 5 "True" with column 4 "False" gives no tick; column 5 "True"
    // with column 4 "True" gives a tick, as an administrator counts as sharing; column 5 "False"
    // gives a tick whatever column 4 says.
    RLCheck->setChecked(!(ListeFelt(line, 5).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 &&
                          ListeFelt(line, 4) != QLatin1String("True")));
}

// Works out the state of the actions afresh from flags and widgets, so it can be called after any
// change and in any order. Code that changes a flag without causing a signal must call it itself.
void SystemAdmVindu::OppdaterHandlinger()
{
    // Widgets can still send signals while the window is being closed, and those must no longer
    // have any effect.
    if (FLukker || !acBrukerNy)
        return;
    const bool brukere = pcSider && pcSider->currentIndex() == 0;
    QTreeWidgetItem *bruker = lstBrukere ? lstBrukere->currentItem() : nullptr;
    acBrukerNy->setEnabled(FSetupComplete && brukere && !FBrukerEditActive);
    // The list is disabled during an edit, so this also prevents the edited user from being
    // deleted.
    acBrukerSlett->setEnabled(FSetupComplete && brukere && lstBrukere->isEnabled() && bruker);
    acBrukerEdit->setEnabled(bruker && !FBrukerEditActive);
    const bool endret = Brukernavn->text() != FOpprinneligBrukernavn || Navn->text() != FOpprinneligNavn;
    acBrukerLagre->setEnabled(FBrukerEditActive && !Brukernavn->text().trimmed().isEmpty() &&
                              !Navn->text().trimmed().isEmpty() && endret);
    acBrukerAvbryt->setEnabled(FBrukerEditActive);
    btnLagre->setEnabled(acBrukerLagre->isEnabled());
    btnRediger->setEnabled(acBrukerEdit->isEnabled());
    acSearch->setEnabled(!edtSok->text().trimmed().isEmpty());
    acCopyToClip->setEnabled(lstPostData->currentItem() != nullptr);
    const bool sjekk = pcSider && pcSider->currentIndex() == 2;
    const int r = Sjekkpunkter->currentRow();
    const bool punkt = sjekk && Sjekkpunkter->isEnabled() && r >= 0;
    acAddSjekkPunkt->setEnabled(sjekk);
    acSlettSjekkpunkt->setEnabled(punkt);
    // With three points, the first (row 0) can just go down, the last (row 2) just up, and the
    // middle one both ways.
    acSjekkListFlyttOpp->setEnabled(punkt && r > 0);
    acSjekkListFlyttNed->setEnabled(punkt && r < Sjekkpunkter->count() - 1);
    // Going back waits for the loading to finish. The window's own close button is not stopped by
    // this, which LagreSider allows for by saving nothing before FSetupComplete is set.
    acClose->setEnabled(FSetupComplete);
    acHjelp->setEnabled(FSetupComplete);
    btnTilbake->setText(acClose->text());
    btnTilbake->setEnabled(FSetupComplete);
    btnHjelp->setText(acHjelp->text());
    btnHjelp->setEnabled(FSetupComplete);
}

// Starts the loading at the first showing. Once FSetupComplete is set, showing the window again
// does not reload it and overwrite edits.
void SystemAdmVindu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!FSetupComplete && !Timer1->isActive())
        Timer1->start();
}

// Fills all the pages, in the order users, post codes, checklist, office and rates. An exception
// on the way, such as an unreadable rates file in settSatser, leaves FSetupComplete false.
void SystemAdmVindu::Last()
{
    if (FSetupComplete)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto busy = std::make_unique<ProsessDialog>(this);
    // Restores the cursor when the function is left by any path, including an exception; without
    // it the wait cursor would remain for the whole program.
    struct Slutt {
        ~Slutt() { QApplication::restoreOverrideCursor(); }
    } slutt;
    busy->DefaultState(QStringLiteral("Laster datagrunnlag"), QStringLiteral("Arbeider .."));
    // The progress window is shown just when this window is visible itself.
    if (isVisible())
        busy->show();

    // Users
    tomBrukerSkjema();
    const QStringList brukere = HentBrukere();
    busy->ProcessBegin(QStringLiteral("Laster data"), QStringLiteral("Brukerprofiler"), int(brukere.size()));
    lstBrukere->clear();
    for (int i = 0; i < brukere.size(); ++i) {
        const QString &b = brukere.at(i);
        auto *it = new QTreeWidgetItem(lstBrukere);
        visBrukerRad(it, b);
        // Progress is reported for every tenth user, at i = 8, 18, 28 and so on, so that the
        // reporting does not slow the loading.
        if (i % 10 == 8)
            busy->ProcessUpdate(QString(), i);
    }
    busy->processEnd(QString());
    for (int k = 0; k < lstBrukere->columnCount(); ++k)
        lstBrukere->resizeColumnToContents(k);
    // An empty list is disabled, a rule repeated wherever an edit or a deletion ends.
    lstBrukere->setEnabled(lstBrukere->topLevelItemCount() > 0);
    if (lstBrukere->topLevelItemCount() > 0)
        lstBrukere->setCurrentItem(lstBrukere->topLevelItem(0));

    // Post codes
    const QString post = tb::Paths::in(TabellKatalog(), tb::Paths::PostCodesFile);
    // Keeps the lines and the encoding as read. LagreSider compares with these lines; with no file
    // both sides are empty, and no file is written.
    FPostLest = tb::TextFile();
    if (tb::fs::isFile(post)) {
        FPostLest.load(post);
        const QStringList &linjer = FPostLest.lines;
        busy->ProcessBegin(QStringLiteral("Laster data"), QStringLiteral("Post register"), int(linjer.size()));
        // The register can be long, so drawing is switched off and the rows are gathered and added
        // in one call.
        lstPostData->setUpdatesEnabled(false);
        QList<QTreeWidgetItem *> rader;
        for (int i = 0; i < linjer.size(); ++i) {
            const QString &l = linjer.at(i);
            auto *it = new QTreeWidgetItem(QStringList{ItemPart(l, 0), ItemPart(l, 1), ItemPart(l, 2), ItemPart(l, 3)});
            // The whole line is kept because the row shows its first four parts only; anything
            // after them must still be there when the file is written.
            it->setData(0, Qt::UserRole, l);
            rader << it;
            // Reported at i = 98, 198 and so on, where the count shown is 99, 199.
            if ((i + 1) % 100 == 99)
                busy->ProcessUpdate(QStringLiteral("Leser data post #") + QString::number(i + 1), i + 1);
        }
        lstPostData->addTopLevelItems(rader);
        lstPostData->setUpdatesEnabled(true);
        busy->processEnd(QString());
    }

    // Checklist
    const QString mal = tb::Paths::checklistTemplate();
    Sjekkpunkter->clear();
    Sjekkpunkter->addItems(tb::fs::isFile(mal) ? tb::TextFile::readLines(mal) : StandardSjekkliste());
    Sjekkpunkter->setEnabled(Sjekkpunkter->count() > 0);
    Sjekkpunkt->setEnabled(Sjekkpunkter->count() > 0);
    // Choosing the first row also fills the edit field, through currentRowChanged.
    if (Sjekkpunkter->count() > 0)
        Sjekkpunkter->setCurrentRow(0);

    // Office address
    const Kontor &k = KvernloKonstanter->KONTOR;
    edtKontorNavn->setText(k.KtrNavn);
    edtKtrAdresse->setText(k.KtrAdresse);
    edtKtrPostnr->setText(k.KtrPostNr);
    lbPostSted->setText(k.KtrPostSted);

    // Rates
    settSatser(KvernloKonstanter->SatserDataFil());
    lbDato->setText(KvernloKonstanter->SYS.VersjonsDato);

    SokePos = 0;
    // From here on, changes in the post fields are the user's own and go into the row.
    FIgnorePostChange = false;
    // Set after all the loading. Had something above thrown, LagreSider would see false and not
    // write half-filled pages over good files.
    FSetupComplete = true;
    OppdaterHandlinger();
}

// Fills the rate fields from a file, either the office's own or the one that came with the
// program. The same accepted values go into FSatsGodkjent, which SjekkSats falls back on.
void SystemAdmVindu::settSatser(const QString &fil)
{
    tb::KeyValueList s;
    // The file is read before any field is touched, so a failure leaves the rates on screen as
    // they were.
    if (!s.load(fil))
        throw tb::EFileError(fil);
    // A value the rates file cannot hold (an earlier version wrote what was
    // typed) is shown as it reads, or empty, as it counts.
    for (const QString &key : SatsNokler()) {
        // Receives the message from lesSats, which is not shown here: a file with several bad
        // values would otherwise give one warning after another. A Pant value of "abc" simply
        // shows as empty.
        QString ingen;
        const QString sats = lesSats(key, s.value(key), &ingen).value_or(QString());
        satsEdit(key)->setText(sats);
        FSatsGodkjent[key] = sats;
    }
}

// Changes the fields alone; the office's own rates file is written by LagreSider when the window
// closes.
void SystemAdmVindu::HentProgSatser()
{
    settSatser(KvernloKonstanter->SatserProgFil());
}

// Writes the post codes, checklist, office data and rates in that order, and stops with false at
// the first file that fails so that done can keep the window open. What was written before the
// failure stays written, and the next attempt runs through all the steps again.
bool SystemAdmVindu::LagreSider()
{
    // Nothing has been loaded, so there is nothing to save, and the window may close.
    if (!FSetupComplete)
        return true;
    QStringList post;
    for (int i = 0; i < lstPostData->topLevelItemCount(); ++i)
        post << lstPostData->topLevelItem(i)->data(0, Qt::UserRole).toString();
    // The program folder may be read-only: the file is written only when
    // the list differs from what was read.
    const QString postFil = tb::Paths::in(TabellKatalog(), tb::Paths::PostCodesFile);
    if (post != FPostLest.lines) {
        tb::TextFile ny;
        ny.lines = post;
        // The file keeps the encoding it was read with.
        ny.encoding = FPostLest.encoding;
        if (!ny.save(postFil)) {
            tb::msg::error(VXRes::Format(VXRes::FeilVedLagring, postFil), this);
            return false;
        }
        // Now matches the disk, so a later attempt, made because another file failed, does not
        // write the post codes again.
        FPostLest.lines = post;
    }
    QStringList punkter;
    for (int i = 0; i < Sjekkpunkter->count(); ++i)
        punkter << Sjekkpunkter->item(i)->text();
    const QString sjekkFil = tb::Paths::in(AktivBruker->GetBrukerSti(), tb::Paths::ChecklistTemplateFile);
    if (!tb::TextFile::writeLines(sjekkFil, punkter)) {
        tb::msg::error(VXRes::Format(VXRes::FeilVedLagring, sjekkFil), this);
        return false;
    }
    Kontor &k = KvernloKonstanter->KONTOR;
    k.KtrNavn = edtKontorNavn->text();
    k.KtrAdresse = edtKtrAdresse->text();
    k.KtrPostNr = edtKtrPostnr->text();
    k.KtrPostSted = lbPostSted->text();
    KvernloKonstanter->LagreKONTOR();

    // Starts empty and is filled with the keys in SatsNokler, so other keys from the loaded file
    // are not carried into s.
    tb::KeyValueList s;
    for (const QString &key : SatsNokler()) {
        // The result can be ignored: a refused text has been replaced by the last accepted one, so
        // the next line reads an accepted value in both cases.
        SjekkSats(key); // a rate still being typed
        s.setValue(key, satsEdit(key)->text());
    }
    const QString satsFil = KvernloKonstanter->SatserDataFil();
    const bool ok = s.save(satsFil);
    // Called before the result is tested, so it runs after a failed save too.
    KvernloKonstanter->HentSATSER();
    if (!ok) {
        tb::msg::error(VXRes::Format(VXRes::FeilVedLagring, satsFil), this);
        return false;
    }
    return true;
}

// QDialog sends accept, reject and the window's close button through here, so leaving by any of
// them saves the pages.
void SystemAdmVindu::done(int r)
{
    // A new user who was never saved would otherwise remain as an unfinished row. The cancel comes
    // first because it also resets the edit flags.
    if (FBrukerEditActive && FEditType == urNew)
        BrukerAvbryt();
    bool ok = true;
    tb::guarded([this, &ok] { ok = LagreSider(); });
    // Not calling QDialog::done keeps the window open, with the edits still there to try again.
    if (!ok)
        return;
    // Set before the window closes, so that signals sent from now on stop at the top of
    // OppdaterHandlinger.
    FLukker = true;
    QDialog::done(r);
}

void SystemAdmVindu::keyPressEvent(QKeyEvent *e)
{
    // In a QDialog, Escape closes the window. During a user edit it cancels that edit instead, and
    // a second Escape closes.
    if (e->key() == Qt::Key_Escape && FBrukerEditActive) {
        acBrukerAvbryt->trigger();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Watches the post-code fields, the rate fields and the office post code. Returning true swallows
// an event, which is done for key presses alone; focus events go on to the field, which needs them
// for its own drawing and cursor.
bool SystemAdmVindu::eventFilter(QObject *o, QEvent *e)
{
    // Tab and Backtab are let through so that the keyboard can still move out of the fields.
    if (e->type() == QEvent::KeyPress && (o == Postnr || o == Poststed || o == Kommunenr || o == Kommune) &&
        !lstPostData->currentItem()) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
            return true; // no row to write into
    }
    // The prefix "satser_" is seven characters long, so mid(7) turns "satser_DokAvg" into
    // "DokAvg".
    if (e->type() == QEvent::FocusOut && o->objectName().startsWith(QLatin1String("satser_"))) {
        // The window losing the front, or a menu, is no leaving.
        const auto grunn = static_cast<QFocusEvent *>(e)->reason();
        if (grunn != Qt::ActiveWindowFocusReason && grunn != Qt::PopupFocusReason)
            tb::guarded([this, o] { SjekkSats(o->objectName().mid(7)); });
    }
    if (e->type() == QEvent::FocusOut && o == edtKtrPostnr)
        tb::guarded([this] { lbPostSted->setText(HentPoststed(edtKtrPostnr->text())); });
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Users

void SystemAdmVindu::BrukerNy()
{
    auto *it = new QTreeWidgetItem(lstBrukere);
    // Six semicolons give empty columns 0 to 5 and "Ny" in column 6. The form therefore opens with
    // empty names, and the subscription box ticked because column 5 is not "True".
    it->setData(0, Qt::UserRole, QStringLiteral(";;;;;;Ny"));
    lstBrukere->setCurrentItem(it);
    // Set before BrukerRediger, which turns any other edit type into urEdit.
    FEditType = urNew;
    FNyRavnlysID = 0;
    BrukerRediger();
}

void SystemAdmVindu::BrukerRediger()
{
    QTreeWidgetItem *it = lstBrukere->currentItem();
    if (!it)
        return;
    const QString line = it->data(0, Qt::UserRole).toString();
    btnRediger->hide();
    btnLagre->show();
    btnAvbryt->show();
    // BrukerLagre and BrukerAvbryt work on the list's current row, so the list is locked to keep
    // that row the one being edited.
    lstBrukere->setEnabled(false);
    Brukernavn->setText(ListeFelt(line, 0));
    // The system administrator is recognised by user name, so that name may not be changed; the
    // ordinary name still can be.
    const bool sysadm = Brukernavn->text().toLower() == kSysAdm;
    Brukernavn->setEnabled(!sysadm);
    RLCheck->setEnabled(!sysadm);
    Navn->setText(ListeFelt(line, 1));
    Navn->setEnabled(true);
    // Read back from the fields after they are filled, so that the later test for a change
    // compares texts that have passed through the same widget.
    FOpprinneligBrukernavn = Brukernavn->text();
    FOpprinneligNavn = Navn->text();
    const bool ekstra = ListeFelt(line, 5).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    const bool admin = ListeFelt(line, 4) == QLatin1String("True");
    RLCheck->setChecked(!(ekstra && !admin));
    if (FEditType != urNew)
        FEditType = urEdit;
    // Set before the last OppdaterHandlinger, which uses it to open Lagre and Avbryt; the calls
    // made by the setText lines above ran without it.
    FBrukerEditActive = true;
    OppdaterHandlinger();
}

void SystemAdmVindu::BrukerLagre()
{
    QTreeWidgetItem *it = lstBrukere->currentItem();
    const bool endret = Brukernavn->text() != FOpprinneligBrukernavn || Navn->text() != FOpprinneligNavn;
    if (it && endret) {
        QString line = it->data(0, Qt::UserRole).toString();
        // The box says that the subscription is shared and the stored column says that it is
        // extra, hence the negation.
        const bool ekstra = !RLCheck->isChecked();
        const bool admin = lstBrukere->indexOfTopLevelItem(it) == 0;
        // Read before Lagre, which writes the new user name into column 0 of the line.
        const bool sysadm = ListeFelt(line, 0) == QLatin1String("Systemadministrator");
        // Changes both line and FNyRavnlysID. The window keeps the two between attempts, which
        // lets a half-finished registration be resumed.
        const SystemAdmBrukere::Resultat r = FBrukere.Lagre(
            line, FEditType, admin, ekstra, Brukernavn->text().trimmed(), Navn->text().trimmed(), FNyRavnlysID);
        // Done before the result is tested: after a failure the row must hold the folder chosen
        // for the user, or the next attempt would lose it.
        visBrukerRad(it, line);
        if (FEditType == urEdit && sysadm)
            AktivBruker->BrukerAttributter.setValue(QStringLiteral("Navn"), ListeFelt(line, 1));
        if (!r.ok) {
            tb::msg::error(r.melding, this);
            return; // still editing: save again or cancel
        }
    }
    lstBrukere->setEnabled(lstBrukere->topLevelItemCount() > 0);
    btnRediger->show();
    btnLagre->hide();
    btnAvbryt->hide();
    FEditType = urNone;
    // Cleared before visValgtBruker, which does nothing during an edit and would leave the form
    // unlocked.
    FBrukerEditActive = false;
    FOpprinneligBrukernavn.clear();
    FOpprinneligNavn.clear();
    visValgtBruker();
    OppdaterHandlinger();
}

// Leaves the edit without saving. The form is filled again from the row's stored line, so what was
// typed since the last attempt to save is dropped.
void SystemAdmVindu::BrukerAvbryt()
{
    btnRediger->show();
    btnLagre->hide();
    btnAvbryt->hide();
    // A new row is removed just while the web service has not registered the user. After
    // registration it stays in the list, because it holds the folder that the service knows the
    // user by. Deleting the item also takes it out of the tree.
    if (FEditType == urNew && FNyRavnlysID == 0)
        delete lstBrukere->currentItem();
    FEditType = urNone;
    FBrukerEditActive = false;
    FOpprinneligBrukernavn.clear();
    FOpprinneligNavn.clear();
    lstBrukere->setEnabled(lstBrukere->topLevelItemCount() > 0);
    visValgtBruker();
    OppdaterHandlinger();
}

void SystemAdmVindu::BrukerSlett()
{
    QTreeWidgetItem *it = lstBrukere->currentItem();
    if (!it)
        return;
    // Tested before the question is asked, so that no confirmation is requested for something that
    // cannot be done.
    if (it->text(0).toLower() == kSysAdm) {
        tb::msg::info(QStringLiteral("Kan ikke slette systemadministrator"), this);
        return;
    }
    if (!tb::msg::yesNo(QStringLiteral("Slette bruker?"),
                        QStringLiteral("Er du sikker du \u00f8nsker \u00e5 slette denne brukeren?"), this))
        return;
    const QString line = it->data(0, Qt::UserRole).toString();
    // Before the web service is told: a file of the user's folder open on
    // this machine keeps the user; one of another machine is the
    // administrator's to judge.
    const QString katalog = ListeFelt(line, 3);
    // A line without a folder, or with one that does not exist, has no open files to ask about and
    // goes straight to the deletion.
    if (!katalog.isEmpty() && tb::fs::isDir(katalog) &&
        !tb::LaasSporsmal::godta(tb::FilLaas::iMappe(katalog), katalog,
                                 QStringLiteral("Brukeren er ikke slettet. Filer i brukerens mappe er \u00e5pne og "
                                                "m\u00e5 lukkes f\u00f8rst:"),
                                 QStringLiteral("Vil du slette brukeren likevel?"), this))
        return;
    const SystemAdmBrukere::Resultat r = FBrukere.Slett(line);
    // The row goes whenever the user is gone, even if a message follows about a folder that could
    // not be deleted.
    if (r.ok)
        delete it;
    if (!r.melding.isEmpty())
        tb::msg::error(r.melding, this);
    lstBrukere->setEnabled(lstBrukere->topLevelItemCount() > 0);
    OppdaterHandlinger();
}

// ---------------------------------------------------------------------------
// Post codes

void SystemAdmVindu::VisPostRad(QTreeWidgetItem *it)
{
    if (!it)
        return;
    // The old value is put back at the end instead of false, so a call made while changes are
    // already being ignored does not switch that off too early.
    const bool var = FIgnorePostChange;
    // Without this, each setText would reach PostEndret, which would write fields belonging partly
    // to the old row and partly to the new one into the current row.
    FIgnorePostChange = true;
    const QString l = it->data(0, Qt::UserRole).toString();
    Postnr->setText(ItemPart(l, 0));
    Poststed->setText(ItemPart(l, 1));
    Kommunenr->setText(ItemPart(l, 2));
    Kommune->setText(ItemPart(l, 3));
    FIgnorePostChange = var;
}

// Copies the four fields into the current row, both as visible columns and in the stored line that
// LagreSider saves. Only the first four parts are replaced, so later parts of the line are kept.
void SystemAdmVindu::PostEndret()
{
    QTreeWidgetItem *it = lstPostData->currentItem();
    if (!FSetupComplete || FIgnorePostChange || !it)
        return;
    QString l = it->data(0, Qt::UserRole).toString();
    const QLineEdit *felt[] = {Postnr, Poststed, Kommunenr, Kommune};
    for (int i = 0; i < 4; ++i) {
        SetItemPart(l, felt[i]->text(), i);
        it->setText(i, felt[i]->text());
    }
    it->setData(0, Qt::UserRole, l);
}

// Looks for the text among the post codes and towns and makes a hit the current row. It runs from
// the search button and also on every change in the search box.
void SystemAdmVindu::Sok()
{
    const QString sok = edtSok->text();
    if (sok.trimmed().isEmpty())
        return;
    // The post code or the post town: a row shows both.
    const int rad = ListeSok::Finn(sok, SokePos, lstPostData->topLevelItemCount(), [this](int i) {
        // The tab stands between code and town so that a search text cannot match across the two,
        // as "50OS" would in "0150OSLO".
        const QTreeWidgetItem *it = lstPostData->topLevelItem(i);
        return it->text(0) + QLatin1Char('\t') + it->text(1);
    });
    lblSokTreff->setText(rad >= 0 ? QString()
                                  : QStringLiteral("Ingen treff p\u00e5 \u00ab%1\u00bb.").arg(sok.trimmed()));
    if (rad >= 0) {
        QTreeWidgetItem *it = lstPostData->topLevelItem(rad);
        lstPostData->setCurrentItem(it);
        lstPostData->scrollToItem(it);
        // The fields are filled here because making a row current in code does not send
        // itemClicked, the signal that otherwise fills them.
        VisPostRad(it);
    }
    // Focus returns to the search box with the cursor at the end, so typing can go on after a hit.
    edtSok->setFocus();
    edtSok->setCursorPosition(int(edtSok->text().size()));
}

// Copies what the fields show, with Windows line ends between the four parts.
void SystemAdmVindu::KopierTilUtklipp()
{
    QApplication::clipboard()->setText(
        QStringLiteral("Post nr.: ") + Postnr->text() + QStringLiteral("\r\nPost Sted:") + Poststed->text() +
        QStringLiteral("\r\nKommune nr.:") + Kommunenr->text() + QStringLiteral("\r\nKommune:") + Kommune->text());
}

// ---------------------------------------------------------------------------
// Checklist

void SystemAdmVindu::SjekkLeggTil()
{
    // The list and the edit are disabled while there are no points, so both are opened before the
    // first one is added.
    Sjekkpunkter->setEnabled(true);
    Sjekkpunkt->setEnabled(true);
    Sjekkpunkter->addItem(QString());
    // Makes the new empty row current, so that the next typing goes into it.
    Sjekkpunkter->setCurrentRow(Sjekkpunkter->count() - 1);
    Sjekkpunkt->clear();
    Sjekkpunkt->setFocus();
}

void SystemAdmVindu::SjekkSlett()
{
    const int r = Sjekkpunkter->currentRow();
    if (r < 0)
        return;
    // takeItem hands the item over to the caller, who must delete it.
    delete Sjekkpunkter->takeItem(r);
    if (Sjekkpunkter->count() == 0) {
        Sjekkpunkt->clear();
        Sjekkpunkter->setEnabled(false);
        Sjekkpunkt->setEnabled(false);
    } else {
        // The next point now has the removed one's number, so that number is chosen again. If the
        // last was removed the choice steps back: with three points and r = 2, two are left and
        // min(2, 1) gives 1.
        Sjekkpunkter->setCurrentRow(std::min(r, Sjekkpunkter->count() - 1));
    }
    // The number of the current row may be unchanged while the count has fallen, and the move-down
    // action depends on both.
    OppdaterHandlinger();
}

// Moves the current point by retning, which the two actions give as -1 for up and 1 for down. A
// move past either end does nothing.
void SystemAdmVindu::SjekkFlytt(int retning)
{
    const int r = Sjekkpunkter->currentRow();
    const int ny = r + retning;
    if (r < 0 || ny < 0 || ny >= Sjekkpunkter->count())
        return;
    Sjekkpunkt->setText(Sjekkpunkter->item(r)->text());
    QListWidgetItem *it = Sjekkpunkter->takeItem(r);
    // No adjustment is needed for the row just taken out: moving B down in A, B, C takes it from
    // row 1, leaving A, C, and inserting at 2 gives A, C, B.
    Sjekkpunkter->insertItem(ny, it);
    // Taking the item out makes another row current, so the moved one is chosen again; that lets
    // it be moved several steps by repeated clicks.
    Sjekkpunkter->setCurrentRow(ny);
}
