/*
 * Imports a trial balance from one of two accounting programs through FImport and shows either the
 * values found in it or the ledger records behind them. FormCreate fills the page from what the
 * case has saved, and HentImportfil replaces that with the result of a new file. FVerdier and
 * FPoster hold the current data, while OppdaterSynlighet decides from FVerdier and FVisDetaljer
 * which widgets are seen, so it has to be called after either of these changes. The buttons and
 * the details link run their actions through Utfor, which turns exceptions into messages.
 */
#include "ImportSide.h"

#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "HjelpStarter.h"
#include "Konstanter.h"
#include "Konvertering.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kSeDetaljer = QStringLiteral("Se detaljer");
const QString kSkjulDetaljer = QStringLiteral("Skjul detaljer");

// The "#" target leads nowhere; it only makes the label send linkActivated, which the page
// connects to VisDetaljer.
QString lenke(const QString &text)
{
    return QStringLiteral("<a href=\"#\">%1</a>").arg(text);
}

QToolButton *hjelpKnapp(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("Hjelp"));
    return b;
}

} // namespace

ImportSide::ImportSide(TunbytteVindu *aParentForm)
    : ImportSide(CaseContext::active(aParentForm))
{}

ImportSide::ImportSide(const CaseContext &context)
    : CasePage(context)
    , FImport(context.caseFolder)
{
    setObjectName(QStringLiteral("TUN_frmSentralImport"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);

    auto *knapper = new QHBoxLayout;
    btnAgro = new QPushButton(QStringLiteral("Hent import-fil fra Agro \u00d8konomi"), this);
    btnAgro->setObjectName(QStringLiteral("btnAgro"));
    btnHjelpAgro = hjelpKnapp(this, QStringLiteral("btnHjelpAgro"));
    btnDuett = new QPushButton(QStringLiteral("Hent import-fil fra Duett"), this);
    btnDuett->setObjectName(QStringLiteral("btnDuett"));
    btnHjelpDuett = hjelpKnapp(this, QStringLiteral("btnHjelpDuett"));
    knapper->addWidget(btnAgro);
    knapper->addWidget(btnHjelpAgro);
    knapper->addSpacing(16);
    knapper->addWidget(btnDuett);
    knapper->addWidget(btnHjelpDuett);
    knapper->addStretch();
    root->addLayout(knapper);

    auto *hode = new QHBoxLayout;
    lblOverskrift = new QLabel(QStringLiteral("Fra regnskapet"), this);
    lblOverskrift->setObjectName(QStringLiteral("lblOverskrift"));
    QFont f = lblOverskrift->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblOverskrift->setFont(f);
    lblOverskrift->setStyleSheet(QStringLiteral("color: #15315e;"));
    // QLabel has no signal for a double-click, so eventFilter watches the heading's events
    // instead.
    lblOverskrift->installEventFilter(this);
    lnkDetaljer = new QLabel(lenke(kSeDetaljer), this);
    lnkDetaljer->setObjectName(QStringLiteral("lnkDetaljer"));
    hode->addWidget(lblOverskrift);
    hode->addStretch();
    hode->addWidget(lnkDetaljer);
    root->addLayout(hode);

    lblInstruks = new QLabel(
        QStringLiteral("For \u00e5 effektivisere og sikre at selgers status/utg\u00e5ende verdier i salgs\u00e5ret "
                       "kommer riktig inn i den videre behandling i tunbyttet, har vi laget en import mulig fra "
                       "regnskapsprogrammene Agro \u00d8konomi og Duett.  Har du som r\u00e5dgiver tilgang til "
                       "selgers regnskap fra et av disse \u00f8konomisystemene, eller f\u00e5r tilsendt "
                       "saldobalansen i CSV format fra selgers regnskapsf\u00f8rer, kan du importere enkelt her.  "
                       "Vi gj\u00f8r oppmerksom p\u00e5 at tunbytteprogrammet fungerer som vanlig, uten at du har "
                       "gjort denne importen."),
        this);
    lblInstruks->setObjectName(QStringLiteral("lblInstruks"));
    lblInstruks->setWordWrap(true);
    lblInstruks->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The instructions, the value list and the grid share stretch 1. OppdaterSynlighet shows
    // exactly one of them at a time, and as hidden widgets take no room, that one fills the page.
    root->addWidget(lblInstruks, 1);

    lblMerknad = new QLabel(QStringLiteral("Disse relevante opplysningene er identifisert i regnskapet. "
                                           "(Postnummer henviser til postnummer i Kostprisoppgave)"),
                            this);
    lblMerknad->setObjectName(QStringLiteral("lblMerknad"));
    lblMerknad->setWordWrap(true);
    root->addWidget(lblMerknad);
    lstVerdier = new QListWidget(this);
    lstVerdier->setObjectName(QStringLiteral("lstVerdier"));
    root->addWidget(lstVerdier, 1);

    // The column order here is the one SettPoster fills by number: 0 account, 1 department, 2
    // description, 3 amount. Column 2 takes the width left over by the fixed ones.
    grdDetaljer = new QTableWidget(0, 4, this);
    grdDetaljer->setObjectName(QStringLiteral("grdDetaljer"));
    grdDetaljer->setHorizontalHeaderLabels(
        {QStringLiteral("Konto"), QStringLiteral("Avd"), QStringLiteral("Beskrivelse"), QStringLiteral("Utg")});
    grdDetaljer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDetaljer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetaljer->verticalHeader()->hide();
    grdDetaljer->verticalHeader()->setDefaultSectionSize(grdDetaljer->fontMetrics().height() + 8);
    grdDetaljer->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdDetaljer->setColumnWidth(0, 70);
    grdDetaljer->setColumnWidth(1, 50);
    grdDetaljer->setColumnWidth(3, 120);
    root->addWidget(grdDetaljer, 1);

    auto *radata = new QHBoxLayout;
    lstAgro = new QListWidget(this);
    lstAgro->setObjectName(QStringLiteral("lstAgro"));
    lstDuett = new QListWidget(this);
    lstDuett->setObjectName(QStringLiteral("lstDuett"));
    radata->addWidget(lstAgro);
    radata->addWidget(lstDuett);
    // Hidden explicitly, which is the state VisRadata reads to decide whether to show or hide
    // them.
    lstAgro->hide();
    lstDuett->hide();
    root->addLayout(radata);

    // The lambda drops the result of HentImportfil; the user learns the outcome from the page or
    // from a message.
    connect(btnAgro, &QPushButton::clicked, this,
            [this] { Utfor([this] { HentImportfil(tb::Regnskapsprogram::Agro); }); });
    connect(btnDuett, &QPushButton::clicked, this,
            [this] { Utfor([this] { HentImportfil(tb::Regnskapsprogram::Duett); }); });
    connect(btnHjelpAgro, &QToolButton::clicked, this, [this] { Utfor([this] { HjelpAgro(); }); });
    connect(btnHjelpDuett, &QToolButton::clicked, this, [this] { Utfor([this] { HjelpDuett(); }); });
    connect(lnkDetaljer, &QLabel::linkActivated, this, [this] { Utfor([this] { VisDetaljer(); }); });

    // Has to come last, because it fills and hides widgets created above.
    FormCreate();
}

ImportSide::~ImportSide() = default;

// Runs an action and shows its exception as a message, so none of these types leaves a slot. The
// import's own exception gives its text through melding(), others through what(), read as UTF-8.
// An action stopped halfway is not rolled back here, so actions should do what can fail before
// they change the page.
void ImportSide::Utfor(const std::function<void()> &action)
{
    try {
        action();
    } catch (const tb::RegnskapImportFeil &e) {
        tb::msg::error(e.melding(), this);
    } catch (const std::exception &e) {
        tb::msg::error(QString::fromUtf8(e.what()), this);
    }
}

// Fills a newly built page from the case folder. The values must be set before OppdaterSynlighet,
// which reads FVerdier; without a saved import that list is empty and the instructions are shown.
// The records are read last, so a failure there leaves the values already on the page.
void ImportSide::FormCreate()
{
    if (FImport.harImportFil())
        SettVerdier(FImport.lagredeVerdier());
    LesRadata();
    OppdaterSynlighet();
    // The records of the saved ledger; a ledger file that no longer reads
    // leaves the grid empty and says why.
    Utfor([this] { SettPoster(FImport.lagredePoster()); });
}

// Reads the raw lines of both programs again, whichever was imported, so the two lists follow what
// the case has saved.
void ImportSide::LesRadata()
{
    lstAgro->clear();
    lstAgro->addItems(FImport.lagredeBalanselinjer(tb::Regnskapsprogram::Agro));
    lstDuett->clear();
    lstDuett->addItems(FImport.lagredeBalanselinjer(tb::Regnskapsprogram::Duett));
}

// FVerdier keeps the lines as they were delivered, and only the list widget gets the readable
// form. Visibility is left alone, so the caller follows up with OppdaterSynlighet.
void ImportSide::SettVerdier(const QStringList &verdilinjer)
{
    FVerdier = verdilinjer;
    lstVerdier->clear();
    for (const QString &l : verdilinjer)
        lstVerdier->addItem(tb::visningAvVerdi(l));
}

void ImportSide::SettPoster(const QList<tb::Hovedbokpost> &poster)
{
    FPoster = poster;
    // Adds or removes rows to match, so none from a longer, earlier ledger remain. setItem takes
    // ownership of the new item and deletes the one it replaces.
    grdDetaljer->setRowCount(int(poster.size()));
    for (int r = 0; r < poster.size(); ++r) {
        const tb::Hovedbokpost &p = poster.at(r);
        grdDetaljer->setItem(r, 0, new QTableWidgetItem(p.Konto));
        grdDetaljer->setItem(r, 1, new QTableWidgetItem(p.Avd));
        grdDetaljer->setItem(r, 2, new QTableWidgetItem(p.Beskrivelse));
        auto *utg = new QTableWidgetItem(FormatNorsk(p.Utg, 0, true));
        utg->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdDetaljer->setItem(r, 3, utg);
    }
}

// With no values, only the instructions show, and the details view is switched off so that a later
// import starts with the value list. With values, FVisDetaljer picks the grid, or else the list
// and its note, and the link text names the opposite view.
void ImportSide::OppdaterSynlighet()
{
    const bool harVerdier = !FVerdier.isEmpty();
    if (!harVerdier)
        FVisDetaljer = false;
    lblInstruks->setVisible(!harVerdier);
    lnkDetaljer->setVisible(harVerdier);
    lnkDetaljer->setText(lenke(FVisDetaljer ? kSkjulDetaljer : kSeDetaljer));
    lstVerdier->setVisible(harVerdier && !FVisDetaljer);
    lblMerknad->setVisible(harVerdier && !FVisDetaljer);
    grdDetaljer->setVisible(harVerdier && FVisDetaljer);
}

// Asks for a file, imports it and shows the result. False means the user cancelled; true means the
// file was imported, even when no values were found in it. A direct caller has to handle what
// importer throws, which Utfor does for the buttons.
bool ImportSide::HentImportfil(tb::Regnskapsprogram program)
{
    const QString fil = tb::MessageService::instance().openFileName(
        QStringLiteral("Hent import-fil fra ") + tb::programNavn(program), QString(),
        QStringLiteral("CSV-filer (*.csv);;Tekstfiler (*.txt);;Alle filer (*)"), this);
    if (fil.isEmpty())
        return false;

    // Bad input raises here, before any file of the case is touched.
    const tb::RegnskapImport::Resultat r = FImport.importer(program, fil);

    // Set only after importer has returned. From here on FPoster holds the records of the new
    // file, and VisDetaljer shows them without reading the saved ledger again.
    FImportertNaa = true;
    SettVerdier(r.saldobalanse.verdier);
    SettPoster(r.saldobalanse.poster);
    LesRadata();
    OppdaterSynlighet();
    if (program == tb::Regnskapsprogram::Agro)
        lblOverskrift->setVisible(!FVerdier.isEmpty());
    // An import without values still replaces what was shown: the page is back at the
    // instructions, and the message adds that the earlier values are gone when the import removed
    // any.
    if (FVerdier.isEmpty()) {
        QString tekst =
            QStringLiteral("Kunne ikke finne relevante regnskapsopplysninger i denne filen. Sjekk at filen korrekt.");
        if (r.tidligereVerdierFjernet)
            tekst += QStringLiteral("\n\nVerdiene fra forrige import er fjernet, s\u00e5 de ikke blir brukt "
                                    "videre i tunbyttet.");
        tb::msg::info(tekst, this);
    }
    return true;
}

void ImportSide::VisDetaljer()
{
    // The saved ledger is read only on opening the details, and not after an import in this
    // showing. It is done before the switch, so if reading throws, the current view stays.
    if (!FVisDetaljer && !FImportertNaa)
        SettPoster(FImport.lagredePoster());
    FVisDetaljer = !FVisDetaljer;
    OppdaterSynlighet();
}

void ImportSide::VisRadata()
{
    // One list decides for both, so they always change together. isHidden looks at the list's own
    // state, not at whether the page is on screen.
    const bool vis = lstAgro->isHidden();
    lstAgro->setVisible(vis);
    lstDuett->setVisible(vis);
}

bool ImportSide::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblOverskrift && event->type() == QEvent::MouseButtonDblClick) {
        VisRadata();
        // True ends the handling of the double-click here; other events go on to the base class.
        return true;
    }
    return CasePage::eventFilter(watched, event);
}

void ImportSide::HjelpAgro()
{
    tb::msg::info(QStringLiteral("G\u00e5 til rapporter i Agro \u00d8konomi\n"
                                 "- Velg rapportprofilen \"Eksport\" fra nedtrekkslisten.\n"
                                 "- Kj\u00f8r rapporten \"Saldobalanse semikolondelt (CSV)\".\n"
                                 "- Filen som opprettes, skal importeres her."),
                  this);
}

// Only builds the path; whether the guide exists is not checked here.
QString ImportSide::DuettHjelpFil()
{
    return tb::Paths::in(tb::fs::join(KvernloKonstanter->ProgPath(VXRes::HjelpKatalog), tb::Paths::HelpPdfFolder),
                         tb::Paths::HelpInfoFolder, tb::Paths::DuettImportHelpFile);
}

void ImportSide::HjelpDuett()
{
    HjelpUtils::VisVeiledning(DuettHjelpFil(), this);
}

// Reads the texts from the widget rather than from FVerdier, so the result is the formatted form,
// available even while the list is hidden.
QStringList ImportSide::VisteVerdier() const
{
    QStringList r;
    for (int i = 0; i < lstVerdier->count(); ++i)
        r << lstVerdier->item(i)->text();
    return r;
}
