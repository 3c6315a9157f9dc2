/*
 * Shows the state of one Word document of a case, lets the user mark it as done, and creates it
 * from a template the first time it is opened. The constructor copies the path, button name and
 * caption from the active document, and the later actions use these copies. byggSkjerm must run
 * before the status and the done mark are set, since it creates their widgets. Clicks and ticks
 * run inside tb::guarded, and opening the document updates the button, the log and the status
 * line.
 */
#include "TilleggDokumentSide.h"

#include "Clock.h"
#include "DocumentPageParts.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "TunbytteApplication.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "Logg.h"
#include "WordAapning.h"
#include "WordInterface.h"
#include "TunbytteVindu.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <QVBoxLayout>

// Without an active document the three texts are empty, and the page is still built.
TilleggDokumentSide::TilleggDokumentSide(const CaseContext &context)
    : CasePage(context)
    , FDokument(AktivtDokument ? tb::fs::resolve(AktivtDokument->FDokument) : QString())
    , FKnappValgt(AktivtDokument ? AktivtDokument->FKnappValgt : QString())
    , FKnappCaption(AktivtDokument ? AktivtDokument->KnappCaption : QString())
{
    setObjectName(QStringLiteral("TTUN_frmDocumentTillegg"));
    byggSkjerm();

    // 1. Status line: one blank after "sist", a comma between date and time.
    if (tb::fs::isFile(FDokument)) {
        const QDateTime endret = QFileInfo(FDokument).lastModified();
        Status->setText(tb::docpage::medTid(QStringLiteral("Endret sist %1, %2"), endret));
    } else {
        Status->setText(QStringLiteral("Ikke opprettet på dette tunbyttet"));
    }

    // 2. The done box; a document stored as done logs its line again.
    connect(cbFerdig, &QCheckBox::toggled, this, [this](bool on) { tb::guarded([&] { cbFerdigClick(on); }); });
    // Set after the connection is made, because toggled fires only on a change: a stored true then
    // runs cbFerdigClick, while a stored false on an unticked box does nothing. Without an active
    // tunbytte a null list is passed.
    cbFerdig->setChecked(tb::docpage::erFerdig(AktivtTunbytte ? &AktivtTunbytte->DokFerdig : nullptr, FKnappValgt));
}

// Defined here, where WordInterface.h makes MyWordInterface a complete type for FmyWordInterface
// to destroy.
TilleggDokumentSide::~TilleggDokumentSide() = default;

// The widgets get the page or its box as parent, so Qt deletes them with the page and no delete is
// needed.
void TilleggDokumentSide::byggSkjerm()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    auto *tittel = new QLabel(QStringLiteral("Tilleggsdokument"), this);
    QFont f = tittel->font();
    f.setBold(true);
    // Scales with the font in use: 10 points become 13.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    tittel->setFont(f);
    root->addWidget(tittel);

    auto *rad = new QHBoxLayout;
    // The shared helper builds the box with its status label and done box. This page keeps
    // pointers to those two and adds its own button to the box's layout.
    const auto a = tb::docpage::arbeidsBoks(
        this, QStringLiteral("Arbeidsdokument"), "grpArbeidsdokument", QString(),
        QStringLiteral("Dokument er ferdig behandlet"),
        QStringLiteral("Når dokumentet er ferdig behandlet vil ingen sentrale data vil bli overført til dokumentet"));
    QGroupBox *arbeid = a.boks;
    QVBoxLayout *al = a.layout;
    Status = a.status;
    cbFerdig = a.ferdig;
    btnOpne = new QPushButton(QStringLiteral("Åpne dokumentet"), arbeid);
    btnOpne->setObjectName(QStringLiteral("btnOpne"));
    btnOpne->setToolTip(
        QStringLiteral("Åpne dokumentet i tekstbehandleren med import fra sentrale data som bestemt under"));
    al->addWidget(btnOpne);
    al->addStretch(1);
    // With stretch 1 here and 2 for the text, the box gets about a third of the width.
    rad->addWidget(arbeid, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Off at first; resizeEvent decides again each time the page gets a new size.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString q = QStringLiteral("\"");
    // Each entry becomes one text block, the empty ones too. resizeEvent counts these blocks, so
    // new entries are taken into account there.
    Memo1->setPlainText(QStringList{
        QStringLiteral("Tilleggsdokumentet er et tomt Word-dokument som er knyttet til dette tunbyttet."),
        QString(),
        QStringLiteral("Dette dokumentet kan du bruke dersom du vil opprette et dokukment eller vedlegg som ikke "
                       "finnes blandt standardmalene."),
        QString(),
        QStringLiteral("Dersom du allerede har et dokument som hører hjemme i dette tunbyttet, bør du benytte ") + q +
            QStringLiteral("Lenkede filer") + q + QStringLiteral(" under ") + q + QStringLiteral("Andre funksjoner") +
            q + QStringLiteral("."),
        QString(),
        QStringLiteral("Dersom du har en mal som er nyttig i alle andre tunbytter også, bør du legge denne inn som "
                       "en generell mal i ") +
            q + QStringLiteral("Egne maler") + q + QStringLiteral("."),
    }
                            .join(QLatin1Char('\n')));
    rad->addWidget(Memo1, 2);
    root->addLayout(rad, 1);

    // With this as the context object the connection ends when the page is destroyed.
    connect(btnOpne, &QPushButton::clicked, this, [this] { tb::guarded([this] { btnOpneClick(); }); });
}

void TilleggDokumentSide::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event before the height of the text is used below.
    CasePage::resizeEvent(event);
    // A scroll bar only when the lines and one more do not fit.
    const int linjer = Memo1->document()->blockCount();
    // The text has 7 blocks, so with a line height of 16 pixels the limit is 8 * 16 = 128: a bar
    // at a height of 128 or less, none from 129.
    const bool trengs = (linjer + 1) * Memo1->fontMetrics().height() >= Memo1->height();
    Memo1->setVerticalScrollBarPolicy(trengs ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// The Word interface is created at the first call and then reused, so a page whose document is
// never opened need not create one. The reference is valid only as long as the page lives.
MyWordInterface &TilleggDokumentSide::GetmyWordInterface()
{
    if (!FmyWordInterface)
        FmyWordInterface = std::make_unique<MyWordInterface>();
    return *FmyWordInterface;
}

// Runs for user clicks and also from the constructor when the stored mark is set. The active
// tunbytte is looked up at each call, so it may be null.
void TilleggDokumentSide::cbFerdigClick(bool ferdig)
{
    // Only ticking is logged: unticking finishes nothing.
    tb::docpage::merkFerdig(*this, AktivtTunbytte ? &AktivtTunbytte->DokFerdig : nullptr, FKnappValgt, FKnappCaption,
                            ferdig);
}

void TilleggDokumentSide::btnOpneClick()
{
    // 1. The working copy from the bokmål template; a missing template
    // copies nothing and the opening says which file is missing.
    if (!tb::fs::isFile(FDokument)) {
        // The template is found by the working copy's own file name, so the two must be named
        // alike.
        const QString mal = tb::Paths::programTemplate(true, tb::fs::fileName(FDokument));
        // The copy is tried only if the template exists. A failed copy stops here with a message,
        // before Word is involved and before anything is logged.
        if (tb::fs::isFile(mal) && !FileCopy(mal, FDokument)) {
            tb::msg::info(QStringLiteral("Kunne ikke kopiere filen:\r\n%1\r\ntil\r\n%2").arg(mal, FDokument), this);
            return;
        }
    }
    // 2. and 3.
    WordAapning::aapne(
        this, [this]() -> MyWordInterface & { return GetmyWordInterface(); }, FDokument,
        tb::docpage::tunbytteNavn() + QStringLiteral(", ") + FKnappCaption, false);
    // 4.
    if (ParentForm())
        ParentForm()->SettKnappAttributter(FKnappValgt, 0);
    // Reached only when the opening threw no exception; otherwise the log, the button text and the
    // status stay as they were.
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Åpnet ") + FKnappCaption);
    btnOpne->setText(QStringLiteral("Åpne"));
    // Takes the time from the program's clock, not from the file as the constructor does, because
    // opening a document does not change its modification time.
    Status->setText(tb::docpage::medTid(QStringLiteral("Åpnet sist %1, %2"), tb::Clock::instance().now()));
}
