/*
 * Shows one calculation of a case, with its working file, its saved versions and a help page. The
 * constructor builds the widgets first, then loads the history into FVersjoner and copies it to
 * the list on the page. Opening the working file exports the central data to it and starts the
 * external calculation program, while a saved version is started without an export. Making or
 * deleting a version goes through FVersjoner and then redraws the list, whose row numbers double
 * as version indexes. FormClose writes the history back.
 */
#include "_TUN_frmKalk.h"

#include "Clock.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "ShellService.h"
#include "TunbytteApplication.h"
#include "VX.Data.GeneralInterface.h"
#include "VX.Data.VXGlobals.h"
#include "VX.Logging.h"
#include "VX.Utils.ConversionUtils.h"
#include "VX.Utils.KalkId2FileName.h"
#include "_TUN_frmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The hints are written as "|text". Only one leading bar is taken off, and a hint without a bar is
// returned unchanged.
QString kortHint(const QString &hint)
{
    return hint.startsWith(QLatin1Char('|')) ? hint.mid(1) : hint;
}

// The parent owns the button, so no caller deletes it. The object name lets code and style sheets
// find the widget, and the hint serves as both tooltip and status bar text.
QPushButton *knapp(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(kortHint(hint));
    b->setStatusTip(kortHint(hint));
    return b;
}

} // namespace

// FVersjoner is given the history file and folder of the calculations explicitly. Without an
// active document the document name, the button key and the caption are empty strings.
TTUN_frmKalk::TTUN_frmKalk(const CaseContext &context)
    : TCasePage(context)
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
    QString hjelp = side.isEmpty() ? QString() : tb::Paths::calculationHelpPage(side);
    // Both a missing page name and a page that is not on disk lead to the general page. When that
    // one is missing too, the browser is left empty.
    if (hjelp.isEmpty() || !tb::fs::isFile(hjelp))
        hjelp = tb::Paths::noHelpPage();
    if (tb::fs::isFile(hjelp))
        WebBrowser1->setSource(QUrl::fromLocalFile(hjelp));

    // 2. History.
    FVersjoner.HentHistorikk();
    // The list is filled from FVersjoner.FilListe, so the history has to be read before this call.
    visHistorikk();

    // 3. The done box, without a log line.
    FOppdaterer = true;
    cbFerdig->setChecked(AktivtTunbytte && StrToBool(AktivtTunbytte->KalkFerdig.value(FKnappValgt)));
    FOppdaterer = false;
    connect(cbFerdig, &QCheckBox::toggled, this, [this](bool on) { tb::guarded([&] { ferdigEndret(on); }); });

    // 4. Status line.
    Status->setText(FVersjoner.StatusTekst());
}

TTUN_frmKalk::~TTUN_frmKalk() = default;

// Must run before the rest of the constructor, which writes to the status line, the done box, the
// list and the browser made here. The widgets belong to the page through their Qt parents.
void TTUN_frmKalk::byggSkjerm()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(12);

    auto *venstre = new QVBoxLayout;
    auto *arbeid = new QGroupBox(QStringLiteral("Arbeidsversjon"), this);
    arbeid->setObjectName(QStringLiteral("grpArbeidsversjon"));
    arbeid->setToolTip(QStringLiteral("Arbeidsdokumentet er dokumentet som du arbeider med."));
    auto *al = new QVBoxLayout(arbeid);
    Status = new QLabel(arbeid);
    Status->setObjectName(QStringLiteral("Status"));
    cbFerdig = new QCheckBox(QStringLiteral("Kalkylen er ferdig behandlet"), arbeid);
    cbFerdig->setObjectName(QStringLiteral("cbFerdig"));
    cbFerdig->setToolTip(
        QStringLiteral("Når kalkylen er ferdig behandlet vil ingen sentrale data vil bli overført til kalkylen."));
    btnTilbakestill = knapp(arbeid, "btnTilbakestill", QStringLiteral("Tilbakestille kalkyle"),
                            QStringLiteral("|Tilbakestiller arbeidsversjon."));
    btnOpne = knapp(arbeid, "btnOpne", QStringLiteral("Åpne kalkyle"),
                    QStringLiteral("|Åpner arbeidsversjonen av kalkylen. Overføring av sentrale data."));
    al->addWidget(Status);
    al->addWidget(cbFerdig);
    al->addWidget(btnOpne);
    al->addWidget(btnTilbakestill);
    venstre->addWidget(arbeid);

    auto *historikk = new QGroupBox(QStringLiteral("Historikk"), this);
    historikk->setObjectName(QStringLiteral("grpHistorikk"));
    historikk->setToolTip(QStringLiteral("Ulike versjoner av arbeidsdokumentet. Sikkerhetskopi/historikk."));
    auto *hl = new QVBoxLayout(historikk);
    FilListe = new QListWidget(historikk);
    FilListe->setObjectName(QStringLiteral("FilListe"));
    FilListe->setToolTip(QStringLiteral("Oversikt over ulike versjoner av kalkylen. Kalkylens historikk."));
    btnVersjon = knapp(historikk, "btnVersjon", QStringLiteral("Lag versjon"),
                       QStringLiteral("|Lag en versjon/sikkerhetskopi av arbeidsversjonen."));
    btnSlett =
        knapp(historikk, "btnSlett", QStringLiteral("Slett valgt versjon"), QStringLiteral("|Slette valgt versjon."));
    btnApne = knapp(historikk, "btnApne", QStringLiteral("Åpne valgt versjon"), QStringLiteral("|Åpne valgt versjon."));
    hl->addWidget(FilListe, 1);
    auto *hk = new QHBoxLayout;
    for (QPushButton *b : {btnVersjon, btnSlett, btnApne})
        hk->addWidget(b);
    hl->addLayout(hk);
    venstre->addWidget(historikk, 1);
    root->addLayout(venstre, 1);

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // A click on a link in the help page does not load another page, so the help for this
    // calculation stays in view.
    WebBrowser1->setOpenLinks(false);
    root->addWidget(WebBrowser1, 1);

    // Ties a button to a method of the page. The call runs inside tb::guarded, as the done box's
    // handler does, so new buttons should be connected through here too.
    auto wire = [this](QPushButton *b, void (TTUN_frmKalk::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { tb::guarded([this, f] { (this->*f)(); }); });
    };
    wire(btnOpne, &TTUN_frmKalk::btnOpneClick);
    wire(btnTilbakestill, &TTUN_frmKalk::btnTilbakestillClick);
    wire(btnVersjon, &TTUN_frmKalk::btnVersjonClick);
    wire(btnSlett, &TTUN_frmKalk::btnSlettClick);
    wire(btnApne, &TTUN_frmKalk::btnApneClick);
}

// Saves the history once, however often the page is closed. The flag is set after the save, so if
// the save throws, a later call tries again.
void TTUN_frmKalk::FormClose()
{
    if (FLukket)
        return;
    FVersjoner.LagreHistorikk();
    FLukket = true;
}

// Rows are added in the order of FVersjoner.FilListe, and valgtVersjon relies on that: row i is
// version i. Sorting or filtering the list here would make the buttons act on the wrong version.
void TTUN_frmKalk::visHistorikk()
{
    const int valgt = FilListe->currentRow();
    FilListe->clear();
    for (const QString &item : FVersjoner.FilListe)
        FilListe->addItem(ItemPart(item, 0) + QStringLiteral("  ") + ItemPart(item, 1) + QStringLiteral("  ") +
                          item.section(QLatin1Char(';'), 2, 2));
    // The selection is restored by row, not by version. After row 1 of 4 is deleted, the version
    // that moved up into row 1 is selected; after the last row, 3, is deleted the count is 3 and
    // nothing is selected.
    if (valgt >= 0 && valgt < FilListe->count())
        FilListe->setCurrentRow(valgt);
}

// Gives -1 when nothing is selected, which valgtVersjonsFil turns into the caller's message.
int TTUN_frmKalk::valgtVersjon() const
{
    const auto sel = FilListe->selectedItems();
    return sel.isEmpty() ? -1 : FilListe->row(sel.first());
}

// An empty result means the user has already been told why, either with the caller's text for no
// selection or with the reason from VersjonsFil. Callers therefore just return without a message
// of their own.
QString TTUN_frmKalk::valgtVersjonsFil(int i, const QString &ingenValgt)
{
    if (i < 0) {
        tb::msg::info(ingenValgt, this);
        return QString();
    }
    QString feil;
    const QString fil = FVersjoner.VersjonsFil(i, feil);
    if (fil.isEmpty())
        tb::msg::info(feil, this);
    return fil;
}

// Keeps the mark on the main window's button and the stored value in KalkFerdig in step with the
// box. Only ticking is logged; removing the tick changes both marks without a log line.
void TTUN_frmKalk::ferdigEndret(bool ferdig)
{
    if (FOppdaterer)
        return;
    if (ParentForm())
        ParentForm()->SettKnappAttributter(FKnappValgt, ferdig ? 1 : 0);
    if (AktivtTunbytte)
        AktivtTunbytte->KalkFerdig.setValue(FKnappValgt, BoolToStr(ferdig));
    if (ferdig)
        LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Ferdig med ") + FKnappCaption);
}

// The program takes its input as one tagged string. A file "C:/k/a.dat" and the name "Eik" give
// "<Fil>C:\k\a.dat<Navn>Eik" on Windows.
QString TTUN_frmKalk::KalkParameter(const QString &fil, const QString &navn)
{
    return QStringLiteral("<Fil>") + QDir::toNativeSeparators(fil) + QStringLiteral("<Navn>") + navn;
}

// Returns false only after showing the reason, so callers add no message. Without an active case
// the name is sent empty.
bool TTUN_frmKalk::startKalk(const QString &fil)
{
    const QString program = tb::Paths::calculationsProgram();
    if (!tb::fs::isFile(program)) {
        tb::msg::info(QStringLiteral("Finner ikke kalkyleprogrammet:\r\n%1").arg(QDir::toNativeSeparators(program)),
                      this);
        return false;
    }
    const QString navn = AktivtTunbytte ? AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Navn")) : QString();
    // One argument, passed whole: no shell, no buffer to overrun.
    if (!tb::ShellService::instance().startDetached(program, {KalkParameter(fil, navn)})) {
        tb::msg::info(
            QStringLiteral("Kalkyleprogrammet kunne ikke startes:\r\n%1").arg(QDir::toNativeSeparators(program)), this);
        return false;
    }
    return true;
}

// The ticked done box turns into false for the last argument of the export, which keeps a finished
// calculation from receiving central data. A failed export or start ends the method before the log
// and the status line.
void TTUN_frmKalk::btnOpneClick()
{
    // 1. The central data into the file; a name without a number ends here.
    if (!EksportTilKalkyle(FContext.caseFolder, FVersjoner.Arbeidsfil(), !cbFerdig->isChecked()))
        return;
    // 2. and 3.
    if (!startKalk(FVersjoner.Arbeidsfil()))
        return;
    // 4.
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Åpnet kalkyle ") + FKnappCaption);
    // The clock is read once for both texts; two readings around midnight could pair the old date
    // with the new time.
    const QDateTime naa = tb::Clock::instance().now();
    Status->setText(QStringLiteral("Åpnet sist  %1  %2")
                        .arg(naa.toString(QStringLiteral("dd.MM.yyyy")), naa.toString(QStringLiteral("hh:mm"))));
}

// Opens the saved version as it is: no central data is exported to it, and neither the log nor the
// status line is changed.
void TTUN_frmKalk::btnApneClick()
{
    const QString fil = valgtVersjonsFil(valgtVersjon(), QStringLiteral("Du må velge hvilken versjon du skal åpne."));
    if (fil.isEmpty())
        return;
    startKalk(fil);
}

void TTUN_frmKalk::btnVersjonClick()
{
    // A version is made from the working file, so that must exist before the user is asked for a
    // description.
    if (!FVersjoner.ArbeidsfilFinnes()) {
        tb::msg::info(QStringLiteral("Kalkylen er ikke opprettet.\r\nDu må opprette en kalkyle før du kan lage en "
                                     "versjon av kalkylen."),
                      this);
        return;
    }
    const auto beskrivelse = tb::MessageService::instance().input(
        QStringLiteral("Ny versjon av arbeidsversjon"),
        QStringLiteral("Legg inn en beskrivelse av versjonen.\r\n(Versjonsnummeret settes automatisk)"), QString(),
        this);
    // A cancelled dialog gives no value and OK on an empty field gives an empty string. Both end
    // here without a message.
    if (!beskrivelse || beskrivelse->isEmpty())
        return;
    const QString feil = FVersjoner.LagVersjon(*beskrivelse);
    if (!feil.isEmpty()) {
        tb::msg::info(feil, this);
        return;
    }
    visHistorikk();
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Versjonere kalkyle ") + FKnappCaption +
                                                             QLatin1Char('(') + *beskrivelse + QLatin1Char(')'));
}

void TTUN_frmKalk::btnSlettClick()
{
    // The index is read once, before the question, and used for both the file check and the
    // deletion, so the two concern the same version.
    const int i = valgtVersjon();
    const QString fil = valgtVersjonsFil(i, QStringLiteral("Velg versjon som skal slettes."));
    if (fil.isEmpty() || !tb::fs::isFile(fil))
        return;
    if (!tb::msg::yesNo(QStringLiteral("Vil du slette denne versjonen?"), this))
        return;
    const QString feil = FVersjoner.SlettVersjon(i);
    if (!feil.isEmpty())
        tb::msg::info(feil, this);
    // Redrawn after a failure as well, so the page shows what FVersjoner holds whatever the
    // outcome.
    visHistorikk();
}

void TTUN_frmKalk::btnTilbakestillClick()
{
    if (!tb::msg::yesNo(QStringLiteral("Vil du tilbakestille kalkylen?"), this))
        return;
    QString feil;
    // False with an empty error text is a result of its own: nothing was reset and there is
    // nothing to tell, so the status line stays as it was.
    if (FVersjoner.Tilbakestill(feil))
        Status->setText(QStringLiteral("Kalkylen er tilbakestilt"));
    else if (!feil.isEmpty())
        tb::msg::info(feil, this);
}
