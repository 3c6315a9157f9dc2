/*
 * Ties together FVersjoner, which handles the working file and its versions, FMotor, which holds
 * the central data and field groups, and a MyWordInterface for the open document. The constructor
 * builds the widgets first, since the history and the field groups are then filled into them.
 * btnOpneClick is the main path: it makes the working file when it is absent, fills it through
 * FMotor unless the document is done, and brings it forward. The version buttons start from the
 * row chosen in FilListe. FormClose saves the history.
 */
#include "WordDokumentSide.h"

#include "Clock.h"
#include "DocumentPageParts.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "LaasSporsmal.h"
#include "MessageService.h"
#include "Paths.h"
#include "TextFile.h"
#include "TextPrinter.h"
#include "TunbytteApplication.h"
#include "AktivTilstand.h"
#include "Logg.h"
#include "WordAapning.h"
#include "WordInterface.h"
#include "KopiereDataDialog.h"
#include "TunbytteVindu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString kFerdigHint = QStringLiteral("Dokumentet er ferdig behandlet - ingen opplysninger skal overføres!");
const QString kWordFilter = QStringLiteral("Word-dokumenter (*.doc *.docx);;Alle filer (*)");

using tb::docpage::knapp;

} // namespace

// The order matters: visHistorikk and the field groups write into widgets from byggSkjerm, and
// settFerdigPanel uses both FMotor and cgbFelter, so the done state can be applied only after
// those exist.
WordDokumentSide::WordDokumentSide(const CaseContext &context)
    : DokumentSide(context)
{
    setObjectName(QStringLiteral("TTUN_frmDocumentWord"));
    byggSkjerm();

    // The history.
    FVersjoner.HentHistorikk();
    visHistorikk();

    // The field groups from the central data and the mapping files.
    tb::SentralData sentral(context.caseFolder);
    // Without a case folder nothing is loaded, but the engine is still made, so the rest of the
    // page can use FMotor without a null check.
    if (!context.caseFolder.isEmpty())
        sentral.load();
    // A context without a user gives an empty name.
    const QString navn = context.user ? context.user->BrukerAttributter.value(QStringLiteral("Navn")) : QString();
    // The engine writes in the language of the template folder the page copies
    // from; a per-person copy ("DOK22_2") is filled from its own person.
    FMotor = std::make_unique<FieldEngine>(std::move(sentral), FieldEngine::Mapping::Les(tb::Paths::programDocuments()),
                                           FKnappValgt, navn, !tb::docpage::bokmaal(context));
    FMotor->LagBokmerkeListe();
    // Lines the engine reports through this callback go to the top of the log list. The callback
    // captures the page, which owns the engine.
    FMotor->logChanged = [this](const QString &l) { loggLinje(l); };
    // Groups are added in engine order, so a row number in cgbFelter is also the group number that
    // SettValgt takes. Sorting the list would break this.
    for (int i = 0; i < FMotor->Gruppenavn().size(); ++i) {
        auto *item = new QListWidgetItem(FMotor->Gruppenavn().at(i), cgbFelter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Setting a check state is also what makes the list draw a check box; the flag alone does
        // not. It happens before the connect below, so the initial ticks do not call SettValgt.
        item->setCheckState(Qt::Checked);
    }
    connect(cgbFelter, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        FMotor->SettValgt(cgbFelter->row(item), item->checkState() == Qt::Checked);
    });
    if (!FMotor->VisFelter())
        panSentraleDataSomSkalOverfores->hide();

    // Status line, done box (its panel follows it) and help page.
    visStart();
}

WordDokumentSide::~WordDokumentSide() = default;

// Creates the widgets and connects the buttons, but fills in no case data. btnOpne and
// btnTilbakestill are not created in this function, so the box helpers must have run before the
// wiring at the end.
void WordDokumentSide::byggSkjerm()
{
    auto *root = lagSideRad();

    // Left: working document and history.
    auto *venstre = new QVBoxLayout;
    const auto a = lagArbeidsBoks();
    btnImportere = knapp(a.boks, "btnImportere", QStringLiteral("Importere dokument"),
                         QStringLiteral("|Importere dokument fra ekstern kilde, f.eks fra advokat. Erstatter "
                                        "arbeidsdokumentet."));
    a.layout->addWidget(btnImportere);
    leggTilTilbakestill(a);
    venstre->addWidget(a.boks);

    auto h = tb::docpage::historikkBoks(
        this, QStringLiteral("Oversikt over ulike versjoner av dokumentet. Dokumentets historikk."),
        QStringLiteral("|Lag en versjon/sikkerhetskopi av arbeidsdokumentet."));
    // The helper returns the widgets in a struct; they are kept as members because the version
    // handlers read the selection from FilListe long after this function has returned.
    FilListe = h.liste;
    btnVersjon = h.versjon;
    btnSlett = h.slett;
    btnApne = h.apne;
    btnEksportere = knapp(h.boks, "btnEksportere", QStringLiteral("Eksportere valgt versjon"),
                          QStringLiteral("Eksportere valgt versjon til valgfri plasseing. F.eks ved sending til "
                                         "advokat."));
    h.leggTil(btnEksportere);
    venstre->addWidget(h.boks, 1);
    root->addLayout(venstre, 1);

    // Right: transfer log, field groups, help.
    auto *hoyre = new QVBoxLayout;
    auto *loggLabel = new QLabel(QStringLiteral("Logg over overføring fra sentrale data til dokumentet"), this);
    loggLabel->setWordWrap(true);
    LoggOverforing = new QComboBox(this);
    LoggOverforing->setObjectName(QStringLiteral("LoggOverforing"));
    LoggOverforing->setToolTip(QStringLiteral("Logg over overføring fra sentrale data til dokumentet"));
    // Without this policy the right click would not be reported through
    // customContextMenuRequested, and the print and save choices would be out of reach.
    LoggOverforing->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LoggOverforing, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Skriv ut"), this, [this] { tb::guarded([this] { menuSkrivutLoggClick(); }); });
        menu.addAction(QStringLiteral("Lagre som..."), this,
                       [this] { tb::guarded([this] { menuLagresomLoggClick(); }); });
        // exec() waits for the choice, so the menu may live on the stack. The position arrives
        // relative to the combo box and has to be turned into screen coordinates.
        menu.exec(LoggOverforing->mapToGlobal(p));
    });
    hoyre->addWidget(loggLabel);
    hoyre->addWidget(LoggOverforing);

    panSentraleDataSomSkalOverfores = new QWidget(this);
    panSentraleDataSomSkalOverfores->setObjectName(QStringLiteral("panSentraleDataSomSkalOverfores"));
    auto *pl = new QVBoxLayout(panSentraleDataSomSkalOverfores);
    pl->setContentsMargins(0, 0, 0, 0);
    auto *feltLabel = new QLabel(QStringLiteral("Sentrale data som vil bli overført til dokumentet"),
                                 panSentraleDataSomSkalOverfores);
    feltLabel->setWordWrap(true);
    pl->addWidget(feltLabel);
    cgbFelter = new QListWidget(panSentraleDataSomSkalOverfores);
    cgbFelter->setObjectName(QStringLiteral("cgbFelter"));
    pl->addWidget(cgbFelter, 1);
    auto *pk = new QHBoxLayout;
    auto *btnMerk = knapp(panSentraleDataSomSkalOverfores, "btnMerk", QStringLiteral("Merk av alle"), QString());
    auto *btnFjern =
        knapp(panSentraleDataSomSkalOverfores, "btnFjernMerker", QStringLiteral("Fjern alle merkene"), QString());
    pk->addWidget(btnMerk);
    pk->addWidget(btnFjern);
    pk->addStretch();
    pl->addLayout(pk);
    hoyre->addWidget(panSentraleDataSomSkalOverfores, 1);

    WebBrowser1 = tb::docpage::hjelpVisning(this);
    hoyre->addWidget(WebBrowser1, 1);
    root->addLayout(hoyre, 1);

    // Connects a button to a member function without arguments and runs it inside tb::guarded. The
    // lambda copies f, because the parameter is gone by the time the button is clicked.
    auto wire = [this](QPushButton *b, void (WordDokumentSide::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { tb::guarded([this, f] { (this->*f)(); }); });
    };
    wire(btnOpne, &WordDokumentSide::btnOpneClick);
    wire(btnImportere, &WordDokumentSide::btnImportereClick);
    wire(btnTilbakestill, &WordDokumentSide::btnTilbakestillClick);
    wire(btnVersjon, &WordDokumentSide::btnVersjonClick);
    wire(btnSlett, &WordDokumentSide::btnSlettClick);
    wire(btnApne, &WordDokumentSide::btnApneClick);
    wire(btnEksportere, &WordDokumentSide::btnEksportereClick);
    wire(btnMerk, &WordDokumentSide::btnMerkClick);
    wire(btnFjern, &WordDokumentSide::btnFjernMerkerClick);
}

MyWordInterface &WordDokumentSide::GetmyWordInterface()
{
    // The same object serves later calls: it is not replaced once made, so a returned reference is
    // valid as long as the page lives.
    if (!FmyWordInterface)
        FmyWordInterface = std::make_unique<MyWordInterface>();
    return *FmyWordInterface;
}

// A second call does nothing. The flag is set after saving, so if LagreHistorikk throws, a later
// call tries again.
void WordDokumentSide::FormClose()
{
    if (FLukket)
        return;
    FVersjoner.LagreHistorikk();
    FLukket = true;
}

// The case name and the document's caption, with a comma between them; used as the title when a
// document is opened in Word.
QString WordDokumentSide::tittel() const
{
    return tb::docpage::tunbytteNavn() + QStringLiteral(", ") + FKnappCaption;
}

// The file name without its folder. The engine gets it to tell which document it is working on,
// and the log functions use it as heading and suggested name.
QString WordDokumentSide::dokumentNavn() const
{
    return tb::fs::fileName(FVersjoner.Arbeidsfil());
}

void WordDokumentSide::visHistorikk()
{
    tb::docpage::visHistorikk(FilListe, FVersjoner.FilListe);
}

QString WordDokumentSide::valgtVersjonsFil(int i, const QString &ingenValgt)
{
    return tb::docpage::valgtVersjonsFil(FVersjoner, i, ingenValgt, this);
}

int WordDokumentSide::valgtVersjon() const
{
    return tb::docpage::valgtVersjon(FilListe);
}

// The newest line goes in at index 0 and is selected, so the closed combo box shows the latest
// event.
void WordDokumentSide::loggLinje(const QString &linje)
{
    LoggOverforing->insertItem(0, linje);
    LoggOverforing->setCurrentIndex(0);
}

// Marking as done clears the field groups and locks the panel. Removing the mark just unlocks it:
// the groups stay unticked until the user ticks them again, for instance with btnMerkClick.
void WordDokumentSide::settFerdigPanel(bool ferdig)
{
    if (ferdig) {
        // FOppdaterer is raised while the ticks are changed by code and lowered straight after.
        FOppdaterer = true;
        for (int i = 0; i < cgbFelter->count(); ++i)
            cgbFelter->item(i)->setCheckState(Qt::Unchecked);
        FOppdaterer = false;
        // The engine is told directly too, by group number, so its selection is empty whatever the
        // list reported.
        for (int i = 0; i < FMotor->Gruppenavn().size(); ++i)
            FMotor->SettValgt(i, false);
    }
    panSentraleDataSomSkalOverfores->setEnabled(!ferdig);
    panSentraleDataSomSkalOverfores->setToolTip(ferdig ? kFerdigHint : QString());
    panSentraleDataSomSkalOverfores->setCursor(ferdig ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

// Does not speak to the engine itself: each changed tick emits itemChanged, and the connection
// made in the constructor passes it on to SettValgt.
void WordDokumentSide::btnMerkClick()
{
    for (int i = 0; i < cgbFelter->count(); ++i)
        cgbFelter->item(i)->setCheckState(Qt::Checked);
}

// Clears the ticks the same way, but leaves the panel enabled, unlike settFerdigPanel(true).
void WordDokumentSide::btnFjernMerkerClick()
{
    for (int i = 0; i < cgbFelter->count(); ++i)
        cgbFelter->item(i)->setCheckState(Qt::Unchecked);
}

// ---------------------------------------------------------------------------
// The working document

void WordDokumentSide::btnOpneClick()
{
    // A document the case gives nothing to fill is not made; a done one opens
    // as the user left it.
    if (!cbFerdig->isChecked()) {
        // The engine answers with the text of what stands in the way, or an empty string when the
        // document can be filled. Asking here means that neither Word nor a working file is
        // touched when the answer is no.
        const QString hindring = FMotor->Hindring(dokumentNavn());
        if (!hindring.isEmpty()) {
            tb::msg::info(hindring, this);
            return;
        }
    }
    // Shown with show() and not exec(), so the work below continues while the window reports each
    // step.
    KopiereDataDialog progress(this);
    progress.show();
    progress.Vis(QStringLiteral("Starter Word"));
    MyWordInterface &word = GetmyWordInterface();
    // An existing working file is kept and filled again, so a copy from the template is made just
    // the first time or after the file has gone.
    if (!FVersjoner.ArbeidsfilFinnes()) {
        progress.Vis(QStringLiteral("Kopiere dokument"));
        // The functions of FVersjoner used here report failure as a text to show; empty means
        // success. The progress window is closed first so that it does not cover the message.
        const QString feil = FVersjoner.OpprettArbeidsfil(tb::docpage::bokmaal(FContext));
        if (!feil.isEmpty()) {
            progress.close();
            tb::msg::info(feil, this);
            return;
        }
    }
    progress.Vis(QStringLiteral("Åpner dokument"));
    // Word is hidden before the document opens, which keeps the filling out of sight until
    // visFremme.
    word.HideWord();
    word.OpenDoc(FVersjoner.Arbeidsfil(), tittel());
    // A done document opens as the user left it: nothing is transferred and
    // the user's own comments stay.
    const bool overfor = !cbFerdig->isChecked();
    if (overfor) {
        // Comments are removed before the transfer, so that nothing it writes is lost; a form
        // keeps the ones it has. SetAllCommentsInline comes after the transfer and so sees the
        // finished document.
        if (!FMotor->DokErSkjema())
            word.FjernAlleKommentarer();
        progress.Vis(QStringLiteral("Overfører sentrale data"));
        FMotor->ImporterSentraleData(dokumentNavn(), word, &progress);
        word.SetAllCommentsInline();
    }
    // Saves the filled copy and hands it to the editor.
    WordAapning::visFremme(word);
    // Nothing may come under the progress window: it goes before any message.
    progress.close();
    visAapnet();
    // The note concerns this one document, and only when data was transferred just now.
    // "DOK33.DOC" matches as well, while "Dok33_2.doc" does not.
    if (overfor && dokumentNavn().compare(QLatin1String("Dok33.doc"), Qt::CaseInsensitive) == 0)
        tb::msg::info(QStringLiteral("Summene i skjemaet er allerede regnet ut og fylt inn fra sentrale data.\r\n\r\n"
                                     "Endrer du grunnlagstall, gjør det i sentrale data og åpne dokumentet her på "
                                     "nytt, så fylles summene inn igjen. Retter du et tall direkte i skjemaet, må du "
                                     "selv rette summene som bygger på det."),
                      this);
}

// Replaces the working file after three hurdles: the user confirms, picks a file, and the lock
// check lets it through. Stopping at one of them leaves the working file as it was.
void WordDokumentSide::btnImportereClick()
{
    if (!tb::msg::yesNo(QStringLiteral("Det importerte dokumentet vil erstatte gjeldende arbeidsversjon.\r\nVil du "
                                       "fortsette?"),
                        this))
        return;
    const QString fil =
        tb::MessageService::instance().openFileName(QStringLiteral("Importere dokument"), QString(), kWordFilter, this);
    // A cancelled file dialog gives an empty name. A name that is not an existing file is dropped
    // as well, without a message.
    if (fil.isEmpty() || !tb::fs::isFile(fil))
        return;
    const QString arbeidsfil = FVersjoner.Arbeidsfil();
    // The lock that counts is the one on the file to be replaced, not on the imported one. It is
    // checked after the file dialog, which may have stood open for a long time.
    if (!tb::LaasSporsmal::godta({tb::FilLaas::eier(arbeidsfil)}, tb::fs::parentPath(arbeidsfil),
                                 QStringLiteral("Dokumentet er \u00e5pent og kan ikke erstattes. Lukk det, og "
                                                "pr\u00f8v igjen."),
                                 QStringLiteral("Vil du erstatte dokumentet likevel?"), this))
        return;
    const QString feil = FVersjoner.Importer(fil);
    if (!feil.isEmpty()) {
        tb::msg::info(feil, this);
        return;
    }
    // Reached only after a successful import, so the status text and the case log do not mention a
    // failed one.
    Status->setText(FVersjoner.StatusTekst());
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Importere dokument ") + FKnappCaption);
}

// ---------------------------------------------------------------------------
// Versions

void WordDokumentSide::btnVersjonClick()
{
    const QString beskrivelse = tb::docpage::lagVersjon(
        FVersjoner, FilListe,
        QStringLiteral("Dokumentet er ikke opprettet.\r\nDu må opprette dokumentet før du kan opprette en versjon av "
                       "dokumentet."),
        QStringLiteral("Ny versjon av arbeidsdokumentet"), this);
    // An empty description means that no version was made, and then nothing is logged.
    if (beskrivelse.isEmpty())
        return;
    // The description follows the caption without a space: caption "Avtale" and description
    // "Utkast" give "Versjonere dokument Avtale(Utkast)".
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Versjonere dokument ") + FKnappCaption +
                                                             QLatin1Char('(') + beskrivelse + QLatin1Char(')'));
}

void WordDokumentSide::btnSlettClick()
{
    tb::docpage::slettVersjon(FVersjoner, FilListe, this);
}

void WordDokumentSide::btnApneClick()
{
    const QString fil = valgtVersjonsFil(valgtVersjon(), QStringLiteral("Du må velge hvilken versjon du skal åpne."));
    if (fil.isEmpty())
        return;
    // Word is passed as a function, so it need not exist before aapne asks for it. The written
    // return type is needed: without it the lambda would try to return a copy instead of the
    // page's own object.
    WordAapning::aapne(
        this, [this]() -> MyWordInterface & { return GetmyWordInterface(); }, fil, tittel(), true);
}

void WordDokumentSide::btnEksportereClick()
{
    // The number is kept because Eksporter takes a version number; the file name from
    // valgtVersjonsFil is used here just to check that a valid version is chosen.
    const int i = valgtVersjon();
    if (valgtVersjonsFil(i, QStringLiteral("Velg versjon som skal eksporteres")).isEmpty())
        return;
    QString feil;
    const QString til = tb::MessageService::instance().saveFileName(
        QStringLiteral("Eksportere valgt versjon"), FKnappCaption + QStringLiteral(".doc"), kWordFilter, this);
    // Cancelling the save dialog ends the export quietly, before anything is copied or logged.
    if (til.isEmpty())
        return;
    feil = FVersjoner.Eksporter(i, til);
    if (!feil.isEmpty()) {
        tb::msg::info(feil, this);
        return;
    }
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Eksportere dokumentet ") + FKnappCaption);
}

// ---------------------------------------------------------------------------
// Transfer log

void WordDokumentSide::menuSkrivutLoggClick()
{
    using S = tb::TextPrinter::Style;
    tb::TextPrinter p;
    p.addEmpty(3, S::Heading);
    p.add(QStringLiteral("  Utskrift av overføringslogg for ") + dokumentNavn() + QStringLiteral("  (") +
              tb::docpage::tunbytteNavn() + QLatin1Char(')'),
          S::Heading);
    p.addEmpty(1, S::Heading);
    // Printed from the engine's log and not from the combo box, so the lines come in the engine's
    // order and not newest first.
    for (const QString &l : FMotor->Logg)
        p.add(QStringLiteral("   ") + l, S::Line);
    p.addEmpty(4, S::Line);
    // The footer carries the active user and the time from tb::Clock, so the printout shows who
    // made it and when.
    p.add(tb::TextPrinter::footer(tb::TextPrinter::activeUserName(), tb::Clock::instance().now(),
                                  QStringLiteral("Datautskrift fra Tunbytte")),
          S::Footer);
    p.printWithDialog(this);
}

void WordDokumentSide::menuLagresomLoggClick()
{
    QString forslag = dokumentNavn();
    // The last dot decides: in "Dok33.doc" it is at index 5, so left(5) gives "Dok33" and the
    // suggestion is "Dok33.log". A name without a dot gives -1 and is kept whole before ".log" is
    // added.
    const qsizetype dot = forslag.lastIndexOf(QLatin1Char('.'));
    forslag = (dot < 0 ? forslag : forslag.left(dot)) + QStringLiteral(".log");
    const QString fil = tb::MessageService::instance().saveFileName(
        QStringLiteral("Lagre som"), forslag, QStringLiteral("Logg fil (*.log);;Tekst fil (*.txt)"), this);
    if (fil.isEmpty())
        return;
    // Writes the same lines as the printout, without heading or indent. A failed write is reported
    // with the chosen path; success gives no message.
    if (!tb::TextFile::writeLines(fil, FMotor->Logg))
        tb::msg::error(QStringLiteral("Kunne ikke lagre loggen:\r\n") + fil, this);
}
