/*
 * Runs the page for one calculation file: it shows history and help, brings the file up to date
 * and hands it to a separate calculations program. The constructor builds the widgets first, then
 * loads the history, takes in conflict copies and sets the done box. FVersjoner holds the working
 * file and its versions, and the buttons act on it, mostly through the shared tb::docpage helpers.
 * Both open buttons check the file's lock before the program starts. FormClose writes the history
 * back.
 */
#include "KalkSide.h"

#include "DocumentPageParts.h"
#include "FileError.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "ShellService.h"
#include "TunbytteApplication.h"
#include "Datamappe.h"
#include "AktivTilstand.h"
#include "Logg.h"
#include "Konvertering.h"
#include "KalkHjelpeside.h"
#include "TunbytteVindu.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

using tb::docpage::knapp;

// The active document is read once, here, and its texts are copied, so the page keeps to the same
// calculation if another document becomes active later. Without an active document the texts are
// empty.
KalkSide::KalkSide(const CaseContext &context)
    : CasePage(context)
    , FVersjoner(context.caseFolder, AktivtDokument ? AktivtDokument->FDokument : QString(),
                 AktivtDokument ? AktivtDokument->FKnappValgt : QString(), tb::Paths::CalculationHistoryFile,
                 tb::Paths::CalculationsFolder)
    , FKnappValgt(AktivtDokument ? AktivtDokument->FKnappValgt : QString())
    , FKnappCaption(AktivtDokument ? AktivtDokument->KnappCaption : QString())
{
    setObjectName(QStringLiteral("TTUN_frmKalk"));
    byggSkjerm();

    // 1. Help page.
    const QString side = GetHelpFileNameKalk(FVersjoner.Arbeidsfil());
    // A calculation without a page of its own passes an empty path on, not the path of the help
    // folder.
    tb::docpage::visHjelp(WebBrowser1, side.isEmpty() ? QString() : tb::Paths::calculationHelpPage(side));

    // 2. History, with the conflict copies the calculations program left.
    FVersjoner.HentHistorikk();
    // Must come after HentHistorikk, so that the copies join the loaded versions, and before
    // visHistorikk, so that the list shows them.
    taInnKonfliktkopier();
    visHistorikk();

    // 3. The done box, without a log line.
    FOppdaterer = true;
    cbFerdig->setChecked(tb::docpage::erFerdig(ferdigListe(), FKnappValgt));
    FOppdaterer = false;
    // Connected only after the box has its stored state, so filling the page does not count as a
    // change by the user.
    connect(cbFerdig, &QCheckBox::toggled, this, [this](bool on) { tb::guarded([&] { ferdigEndret(on); }); });

    // 4. Status line.
    Status->setText(FVersjoner.StatusTekst());
}

// Saves nothing: unsaved history is written by FormClose, not here.
KalkSide::~KalkSide() = default;

// Creates the widgets and assigns the pointers that the rest of the constructor uses, so it has to
// run before them.
void KalkSide::byggSkjerm()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(12);

    auto *venstre = new QVBoxLayout;
    const auto a = tb::docpage::arbeidsBoks(
        this, QStringLiteral("Arbeidsversjon"), "grpArbeidsversjon",
        QStringLiteral("Arbeidsdokumentet er dokumentet som du arbeider med."),
        QStringLiteral("Kalkylen er ferdig behandlet"),
        QStringLiteral("Når kalkylen er ferdig behandlet vil ingen sentrale data vil bli overført til kalkylen."));
    QGroupBox *arbeid = a.boks;
    Status = a.status;
    cbFerdig = a.ferdig;
    btnTilbakestill = knapp(arbeid, "btnTilbakestill", QStringLiteral("Tilbakestille kalkyle"),
                            QStringLiteral("|Tilbakestiller arbeidsversjon."));
    btnOpne = knapp(arbeid, "btnOpne", QStringLiteral("Åpne kalkyle"),
                    QStringLiteral("|Åpner arbeidsversjonen av kalkylen. Overføring av sentrale data."));
    // The layout order differs from the creation order: the open button is placed first, then the
    // reset button.
    a.layout->addWidget(btnOpne);
    a.layout->addWidget(btnTilbakestill);
    venstre->addWidget(arbeid);

    const auto h = tb::docpage::historikkBoks(
        this, QStringLiteral("Oversikt over ulike versjoner av kalkylen. Kalkylens historikk."),
        QStringLiteral("|Lag en versjon/sikkerhetskopi av arbeidsversjonen."));
    FilListe = h.liste;
    btnVersjon = h.versjon;
    btnSlett = h.slett;
    btnApne = h.apne;
    // The stretch of 1 gives the history box the spare height; the working box above it has none.
    venstre->addWidget(h.boks, 1);
    root->addLayout(venstre, 1);

    WebBrowser1 = tb::docpage::hjelpVisning(this);
    root->addWidget(WebBrowser1, 1);

    // Connects a button to a method without arguments and runs it through tb::guarded, as is done
    // for the done box. With this as the context object, the connection ends when the page is
    // destroyed.
    auto wire = [this](QPushButton *b, void (KalkSide::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { tb::guarded([this, f] { (this->*f)(); }); });
    };
    wire(btnOpne, &KalkSide::btnOpneClick);
    wire(btnTilbakestill, &KalkSide::btnTilbakestillClick);
    wire(btnVersjon, &KalkSide::btnVersjonClick);
    wire(btnSlett, &KalkSide::btnSlettClick);
    wire(btnApne, &KalkSide::btnApneClick);
}

void KalkSide::FormClose()
{
    if (FLukket)
        return;
    // FLukket is set only after the save has returned, so a save that throws is tried again at the
    // next close, while a second close after a good save does nothing.
    FVersjoner.LagreHistorikk();
    FLukket = true;
}

// The lock is tested first, so a locked file leaves the copies untouched until a later call. The
// history is saved only when at least one copy was taken in.
void KalkSide::taInnKonfliktkopier()
{
    // A window that has the calculation open may still write its copy.
    if (tb::FilLaas::erLaast(FVersjoner.Arbeidsfil()) || FVersjoner.TaInnKonfliktkopier() == 0)
        return;
    try {
        FVersjoner.LagreHistorikk();
    } catch (const tb::EFileError &) {
        // Written again when the page closes.
    }
}

void KalkSide::visHistorikk()
{
    tb::docpage::visHistorikk(FilListe, FVersjoner.FilListe);
}

tb::KeyValueList *KalkSide::ferdigListe()
{
    // Looked up at each call, so the page holds no pointer into the active case.
    return AktivtTunbytte ? &AktivtTunbytte->KalkFerdig : nullptr;
}

void KalkSide::ferdigEndret(bool ferdig)
{
    if (FOppdaterer)
        return;
    tb::docpage::merkFerdig(*this, ferdigListe(), FKnappValgt, FKnappCaption, ferdig);
}

QString KalkSide::KalkParameter(const QString &fil, const QString &navn)
{
    // On Windows, "C:/Sak/Kalk7.txt" and "Sak 12" give "<Fil>C:\Sak\Kalk7.txt<Navn>Sak 12".
    return QStringLiteral("<Fil>") + QDir::toNativeSeparators(fil) + QStringLiteral("<Navn>") + navn;
}

// True means only that the program was started; nothing here waits for it to finish or learns how
// it went.
bool KalkSide::startKalk(const QString &fil)
{
    const QString program = tb::Paths::calculationsProgram();
    if (!tb::fs::isFile(program)) {
        tb::msg::info(QStringLiteral("Finner ikke kalkyleprogrammet:\r\n%1").arg(QDir::toNativeSeparators(program)),
                      this);
        return false;
    }
    // One argument, passed whole: no shell, no buffer to overrun.
    if (!tb::ShellService::instance().startDetached(program, {KalkParameter(fil, tb::docpage::tunbytteNavn())})) {
        tb::msg::info(
            QStringLiteral("Kalkyleprogrammet kunne ikke startes:\r\n%1").arg(QDir::toNativeSeparators(program)), this);
        return false;
    }
    return true;
}

bool KalkSide::alleredeApen(const QString &fil)
{
    using Art = tb::FilLaas::Eier::Art;
    const tb::FilLaas::Eier laas = tb::FilLaas::eier(fil);
    const QString vist = QDir::toNativeSeparators(fil);
    if (laas.art == Art::Ingen)
        return false;
    // The leading space belongs to this text, so "%1%2" reads "place (time)" with a time and
    // leaves no stray space without one.
    const QString siden = laas.siden().isEmpty() ? QString() : QStringLiteral(" (") + laas.siden() + QLatin1Char(')');
    // Tested before the kind of owner, because a lock from another machine is the one case where
    // the user may choose to go on.
    if (laas.annenMaskin()) {
        // Nothing here can tell whether that program still runs.
        if (!tb::msg::yesNo(
                QStringLiteral("Kalkylen er \u00e5pen %1%2, eller den ble ikke lukket riktig der:\r\n%3\r\n\r\n"
                               "Om den fortsatt er i bruk, kan ikke sjekkes herfra. Vil du \u00e5pne den "
                               "likevel?")
                    .arg(laas.hvor(), siden, vist),
                this, true))
            return true;
        // Reached only after a yes: the old lock goes before the caller starts the program on the
        // file.
        tb::FilLaas::taBort(laas.laas);
        return false;
    }
    if (laas.art == Art::AnnetProgram)
        tb::msg::info(QStringLiteral("Kalkylen er \u00e5pen %1%2. Lukk den der, og pr\u00f8v igjen.\r\n%3")
                          .arg(laas.hvor(), siden, vist),
                      this);
    else
        tb::msg::info(QStringLiteral("Kalkylen er allerede \u00e5pen i kalkyleprogrammet. Bruk det vinduet; den "
                                     "\u00e5pnes ikke en gang til.\r\n%1")
                          .arg(vist),
                      this);
    return true;
}

void KalkSide::btnOpneClick()
{
    // A window that has the file open would write over what is written here.
    if (alleredeApen(FVersjoner.Arbeidsfil()))
        return;
    // taInnKonfliktkopier returns nothing, so growth of the list is the sign that copies came in:
    // 3 before and 4 after brings the message, which names the last entry.
    const qsizetype versjoner = FVersjoner.FilListe.size();
    taInnKonfliktkopier();
    if (FVersjoner.FilListe.size() != versjoner) {
        visHistorikk();
        tb::msg::info(QStringLiteral("Kalkyleprogrammet har lagret verdier i en egen fil fordi kalkylen ble endret av "
                                     "et annet program mens den var \u00e5pen. Filen er lagt inn som versjon %1 under "
                                     "\u00abHistorikk\u00bb og kan \u00e5pnes med \u00ab\u00c5pne valgt versjon\u00bb.")
                          .arg(ItemPart(FVersjoner.FilListe.constLast(), 0)),
                      this);
    }
    // 1. The central data into the file; a name without a number ends here.
    if (!EksportTilKalkyle(FContext.caseFolder, FVersjoner.Arbeidsfil(), !cbFerdig->isChecked()))
        return;
    // 2. and 3.
    if (!startKalk(FVersjoner.Arbeidsfil()))
        return;
    // 4.
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Åpnet kalkyle ") + FKnappCaption);
    // Log line and status come last, so a failed export or start leaves both as they were.
    Status->setText(tb::docpage::aapnetSist());
}

void KalkSide::btnApneClick()
{
    const QString fil =
        tb::docpage::valgtVersjonsFil(FVersjoner, tb::docpage::valgtVersjon(FilListe),
                                      QStringLiteral("Du må velge hvilken versjon du skal åpne."), this);
    if (fil.isEmpty() || alleredeApen(fil))
        return;
    // An old version is opened as it stands: no central data is exported to it, and the log and
    // status are left alone. The result can be dropped because startKalk has already told the user
    // of a failure.
    startKalk(fil);
}

void KalkSide::btnVersjonClick()
{
    const QString beskrivelse = tb::docpage::lagVersjon(
        FVersjoner, FilListe,
        QStringLiteral("Kalkylen er ikke opprettet.\r\nDu må opprette en kalkyle før du kan lage en versjon av "
                       "kalkylen."),
        QStringLiteral("Ny versjon av arbeidsversjon"), this);
    // An empty description means there is no new version to log.
    if (beskrivelse.isEmpty())
        return;
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Versjonere kalkyle ") + FKnappCaption +
                                                             QLatin1Char('(') + beskrivelse + QLatin1Char(')'));
}

void KalkSide::btnSlettClick()
{
    // The helper needs the list widget as well as the versions, since the user's selection lives
    // in the widget.
    tb::docpage::slettVersjon(FVersjoner, FilListe, this);
}

void KalkSide::btnTilbakestillClick()
{
    tb::docpage::tilbakestill(FVersjoner, Status, QStringLiteral("Vil du tilbakestille kalkylen?"),
                              QStringLiteral("Kalkylen er tilbakestilt"), this);
}
