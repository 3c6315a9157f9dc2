/*
 * Holds the common part of a document page: it takes the active document's data at construction,
 * builds the working box and keeps the status line and done mark up to date. A derived page calls
 * lagSideRad and lagArbeidsBoks, adds its own buttons, then leggTilTilbakestill, and calls
 * visStart last, when the widgets exist.
 */
#include "DokumentSide.h"

#include "DocumentPageParts.h"
#include "TunbytteApplication.h"
#include "Paths.h"
#include "AktivTilstand.h"
#include "Logg.h"
#include "DokumentHjelpeside.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The active document is read once here, so the page keeps serving the same menu item if another
// becomes active later. Without one the texts are empty.
DokumentSide::DokumentSide(const CaseContext &context)
    : CasePage(context)
    , FVersjoner(context.caseFolder, AktivtDokument ? AktivtDokument->FDokument : QString(),
                 AktivtDokument ? AktivtDokument->FKnappValgt : QString())
    , FKnappValgt(AktivtDokument ? AktivtDokument->FKnappValgt : QString())
    , FKnappCaption(AktivtDokument ? AktivtDokument->KnappCaption : QString())
{}

DokumentSide::~DokumentSide() = default;

QHBoxLayout *DokumentSide::lagSideRad()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(12);
    return root;
}

tb::docpage::ArbeidsBoks DokumentSide::lagArbeidsBoks()
{
    const auto a = tb::docpage::dokumentBoks(this, btnOpne);
    Status = a.status;
    cbFerdig = a.ferdig;
    return a;
}

void DokumentSide::leggTilTilbakestill(const tb::docpage::ArbeidsBoks &a)
{
    btnTilbakestill = tb::docpage::tilbakestillDokumentKnapp(a.boks);
    a.layout->addWidget(btnTilbakestill);
}

// Needs Status, cbFerdig and WebBrowser1; the last is not created in this class, so the derived
// page must set it. Call it once: each call connects the done box again, and one click would then
// be handled twice.
void DokumentSide::visStart()
{
    Status->setText(FVersjoner.StatusTekst());

    const bool ferdig = tb::docpage::erFerdig(AktivtTunbytte ? &AktivtTunbytte->DokFerdig : nullptr, FKnappValgt);
    FOppdaterer = true;
    cbFerdig->setChecked(ferdig);
    FOppdaterer = false;
    // Called directly because setting the box above does not reach ferdigEndret, and the panel
    // must match from the start.
    settFerdigPanel(ferdig);
    connect(cbFerdig, &QCheckBox::toggled, this, [this](bool on) { tb::guarded([&] { ferdigEndret(on); }); });

    // The help page of the menu item up to its first "_".
    const QString side = GetHelpFileName(FKnappValgt.section(QLatin1Char('_'), 0, 0).toUpper());
    tb::docpage::visHjelp(WebBrowser1, side.isEmpty() ? QString() : tb::Paths::documentHelpPage(side));
}

void DokumentSide::visAapnet()
{
    Status->setText(tb::docpage::aapnetSist());
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Åpnet dokument ") + FKnappCaption);
}

void DokumentSide::settFerdigPanel(bool) {}

void DokumentSide::ferdigEndret(bool ferdig)
{
    // Lets only the user's own change through to the case's list and log, not the box being set by
    // visStart.
    if (FOppdaterer)
        return;
    settFerdigPanel(ferdig);
    tb::docpage::merkFerdig(*this, AktivtTunbytte ? &AktivtTunbytte->DokFerdig : nullptr, FKnappValgt, FKnappCaption,
                            ferdig);
}

void DokumentSide::btnTilbakestillClick()
{
    tb::docpage::tilbakestill(FVersjoner, Status,
                              QStringLiteral("Vil du tilbakestille dokumentet til den orginale malen?"),
                              QStringLiteral("Dokumentet er tilbakestilt"), this);
}
