/*
 * Runs the free search window and words the start-up errors shared with the overview fetch.
 * VisModal logs on before the window opens; each search then checks its input, lets the proxy
 * fetch a PDF, shows it and stores it in the case folder when one was given. The proxy owns the
 * current document, which showing, printing and saving all read, while FGeneratedFileName holds
 * the name it is saved under. Requests and file writes run through sok, which handles the wait
 * cursor and shows failures.
 */
#include "FrisokVindu.h"

#include "FileSystem.h"
#include "KtoApi.h"
#include "MessageService.h"
#include "PdfVisning.h"
#include "LogonMgr.h"
#include "Konvertering.h"
#include "Modulus11.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

// The two casts look for a set-up fault from either the settings or the proxy; a cast gives null
// for other exception types, so those get the advice to try again. The text of the exception
// stands in brackets in both cases.
QString RavnlysInitFeil(const std::exception &e)
{
    const auto *api = dynamic_cast<const EApiKTO *>(&e);
    const auto *proxy = dynamic_cast<const EGrunnbokProxy *>(&e);
    const bool oppsett =
        (api && api->art() == EApiKTO::Art::Innstilling) || (proxy && proxy->art() == EGrunnbokProxy::Art::Innstilling);
    const QString rad = oppsett ? RavnlysOppsettHjelp() : QStringLiteral("Vennligst pr\u00f8v en gang til.");
    return QStringLiteral("Feil ved initialisering av tjenesten:\r\n[") + QString::fromUtf8(e.what()) +
           QStringLiteral("]\r\n\r\n") + rad;
}

QString RavnlysOppsettHjelp()
{
    return QStringLiteral("Webtjenesten settes opp i programmappens Webtjeneste.txt. Ta kontakt med "
                          "systemansvarlig for \u00e5 f\u00e5 den satt opp p\u00e5 denne maskinen.");
}

namespace {

int tall(const QLineEdit *e)
{
    return myStrToInt(e->text().trimmed(), 0);
}

// The width follows the permitted length: 4 characters give 56 pixels and 5 give 66. The parent
// owns the edit.
QLineEdit *tallFelt(QWidget *parent, const char *navn, int maks)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(navn));
    e->setMaxLength(maks);
    e->setFixedWidth(16 + maks * 10);
    return e;
}

} // namespace

// Builds the window and creates the proxy, which reads its settings at that point, before any
// log-on. The case number goes to the proxy only; the folder for automatic saving comes later,
// through VisModal.
FrisokVindu::FrisokVindu(QWidget *parent, const QString &CaseNumber)
    : QDialog(parent)
    , FGrunnbok(std::make_unique<GrunnbokProxy>(CaseNumber))
{
    setObjectName(QStringLiteral("frmRavnlysFrisokForm"));
    setWindowTitle(QStringLiteral("Tunbytte Ravnlys - S\u00f8k i Grunnboken"));
    resize(792, 587);

    auto *lay = new QVBoxLayout(this);
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));

    // The page is made without a parent; addTab hands it over to the tab widget, which then owns
    // it with its contents.
    auto *side1 = new QWidget;
    auto *l1 = new QHBoxLayout(side1);
    lbSok = new QLabel(QStringLiteral("F\u00f8dselsnummer"), side1);
    cxTextEditOffNr = new QLineEdit(side1);
    cxTextEditOffNr->setObjectName(QStringLiteral("cxTextEditOffNr"));
    cxTextEditOffNr->setFixedWidth(140);
    btnHentOversikt = new QPushButton(QStringLiteral("Hent eiendomsoversikt"), side1);
    btnHentOversikt->setObjectName(QStringLiteral("btnHentOversikt"));
    l1->addWidget(lbSok);
    l1->addWidget(cxTextEditOffNr);
    l1->addWidget(btnHentOversikt);
    l1->addStretch(1);
    cxPageControl1->addTab(side1, QStringLiteral("Eiendomsoversikt"));

    auto *side2 = new QWidget;
    auto *l2 = new QHBoxLayout(side2);
    l2->addWidget(new QLabel(QStringLiteral("Kommunenr, Gnr, Bnr, Fnr, Snr"), side2));
    cxTextEditKnr = tallFelt(side2, "cxTextEditKnr", 4);
    cxTextEditGnr = tallFelt(side2, "cxTextEditGnr", 5);
    cxTextEditBnr = tallFelt(side2, "cxTextEditBnr", 4);
    cxTextEditFnr = tallFelt(side2, "cxTextEditFnr", 4);
    cxTextEditSnr = tallFelt(side2, "cxTextEditSnr", 4);
    for (QLineEdit *e : {cxTextEditKnr, cxTextEditGnr, cxTextEditBnr, cxTextEditFnr, cxTextEditSnr})
        l2->addWidget(e);
    l2->addSpacing(12);
    l2->addWidget(new QLabel(QStringLiteral("Type s\u00f8k"), side2));
    RadioGroup1 = new QComboBox(side2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The order matters: the index of the entry is the key into SelectedTypes and also picks the
    // ending of the file name in ActionSokElektroniskUtskrift.
    RadioGroup1->addItems({QStringLiteral("Ordin\u00e6r"), QStringLiteral("Teknisk"), QStringLiteral("Historisk")});
    l2->addWidget(RadioGroup1);
    btnHentUtskrift = new QPushButton(QStringLiteral("Hent elektronisk utskrift"), side2);
    btnHentUtskrift->setObjectName(QStringLiteral("btnHentUtskrift"));
    l2->addWidget(btnHentUtskrift);
    l2->addStretch(1);
    cxPageControl1->addTab(side2, QStringLiteral("Elektronisk grunnbok"));
    lay->addWidget(cxPageControl1);

    gtDocumentViewer1 = new tb::PdfVisning(this);
    gtDocumentViewer1->setObjectName(QStringLiteral("gtDocumentViewer1"));
    lay->addWidget(gtDocumentViewer1, 1);

    auto *bunn = new QHBoxLayout;
    lbAutomatiskLagring =
        new QLabel(QStringLiteral("Alle s\u00f8k lagres automatisk i 'Eiendommer - fris\u00f8k'"), this);
    lbAutomatiskLagring->setObjectName(QStringLiteral("lbAutomatiskLagring"));
    lbAutomatiskLagring->setStyleSheet(QStringLiteral("color: red;"));
    // Stays hidden until VisModal is given a folder, since nothing is saved automatically without
    // one.
    lbAutomatiskLagring->setVisible(false);
    btnSkrivUt = new QPushButton(QStringLiteral("Skriv ut"), this);
    btnSkrivUt->setObjectName(QStringLiteral("btnSkrivUt"));
    btnLagre = new QPushButton(QStringLiteral("Lagre som pdf"), this);
    btnLagre->setObjectName(QStringLiteral("btnLagre"));
    btnAvslutt = new QPushButton(QStringLiteral("Avslutt"), this);
    btnAvslutt->setObjectName(QStringLiteral("btnAvslutt"));
    bunn->addWidget(lbAutomatiskLagring);
    bunn->addStretch(1);
    bunn->addWidget(btnSkrivUt);
    bunn->addWidget(btnLagre);
    bunn->addWidget(btnAvslutt);
    lay->addLayout(bunn);

    // Maps the index in RadioGroup1 to the type word sent to the service. A new entry in the list
    // needs a key here too, or the type is sent empty.
    SelectedTypes = {
        {0, QStringLiteral("cadastre")}, {1, QStringLiteral("technical")}, {2, QStringLiteral("historicalcadastre")}};

    connect(btnHentOversikt, &QPushButton::clicked, this, &FrisokVindu::ActionSokEiendomsoversikt);
    connect(cxTextEditOffNr, &QLineEdit::returnPressed, this, &FrisokVindu::ActionSokEiendomsoversikt);
    connect(btnHentUtskrift, &QPushButton::clicked, this, &FrisokVindu::ActionSokElektroniskUtskrift);
    for (QLineEdit *e : {cxTextEditKnr, cxTextEditGnr, cxTextEditBnr, cxTextEditFnr, cxTextEditSnr})
        connect(e, &QLineEdit::returnPressed, this, &FrisokVindu::ActionSokElektroniskUtskrift);
    connect(btnSkrivUt, &QPushButton::clicked, this, &FrisokVindu::ActionSkrivUt);
    connect(btnLagre, &QPushButton::clicked, this, &FrisokVindu::ActionLagre);
    // This is what makes exec return Accepted, and so VisModal return true; closing the dialog by
    // Escape rejects it instead.
    connect(btnAvslutt, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in an edit runs its search only.
    for (QPushButton *b : {btnHentOversikt, btnHentUtskrift, btnSkrivUt, btnLagre, btnAvslutt})
        b->setAutoDefault(false);

    // Subtracting the window's own centre gives its top left corner: on a free area of 1920 by
    // 1040 from 0,0, a window of 792 by 587 lands at 564,226. Without a screen the position is
    // left alone.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

FrisokVindu::~FrisokVindu() = default;

// False covers a cancelled log-on, a failed one, which is reported here, and a window closed
// without accept. DefaultPath must be stored before exec, as the searches read it while the window
// is open; an empty one turns automatic saving off.
bool FrisokVindu::VisModal(const QString &DefaultPath)
{
    FDefaultPath = DefaultPath;
    FGeneratedFileName.clear();
    lbAutomatiskLagring->setVisible(!DefaultPath.isEmpty());
    try {
        if (!LogonMgr::Logon(this))
            return false;
    } catch (const std::exception &e) {
        tb::msg::error(RavnlysInitFeil(e), this);
        return false;
    }
    return exec() == QDialog::Accepted;
}

// Runs hent on the calling thread under the wait cursor. Events are processed first so that the
// cursor and pending repaints get through before the call blocks. The cursor is restored on both
// ways out, and before the message, so that the user doesn't answer it under a wait cursor.
// Exceptions derived from std::exception end here, so callers can't tell whether hent succeeded.
void FrisokVindu::sok(const std::function<void()> &hent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    try {
        hent();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        tb::msg::error(QString::fromStdString(e.what()), this);
    }
}

void FrisokVindu::visDokument()
{
    gtDocumentViewer1->visData(FGrunnbok->Dokument());
}

// The number goes to the proxy exactly as typed once either check accepts it. A throw from the
// fetch skips the steps after it, so nothing is renamed, shown or saved.
void FrisokVindu::ActionSokEiendomsoversikt()
{
    const QString nr = cxTextEditOffNr->text();
    if (!Sjekk_PersNr(nr) && !Sjekk_OrgNr(nr)) {
        tb::msg::info(QStringLiteral("Du m\u00e5 fylle inn et gyldig f\u00f8dselsnummer eller org.nummer."), this);
        return;
    }
    sok([&] {
        // The name follows the document: a refused reply keeps the one shown.
        FGrunnbok->GetCadastreOverviewPDF(nr);
        FGeneratedFileName = QStringLiteral("Elektronisk utskrift av grunnbok (%1)").arg(nr);
        visDokument();
        // Called inside sok, so a folder or file that can't be written is reported like a failed
        // search, with the document already on screen.
        ActionLagreInternt();
    });
}

void FrisokVindu::ActionSokElektroniskUtskrift()
{
    const int knr = tall(cxTextEditKnr), gnr = tall(cxTextEditGnr), bnr = tall(cxTextEditBnr);
    const int fnr = tall(cxTextEditFnr), snr = tall(cxTextEditSnr);
    // Only the first three numbers are required. Fnr and Snr may be 0 and are still sent, so 301,
    // 12 and 34 alone give the query 301-12-34-0-0.
    if (knr == 0 || gnr == 0 || bnr == 0) {
        tb::msg::info(QStringLiteral("Du m\u00e5 fylle inn en gyldig matrikkel.\r\nMinimum Kommunenr, Gnr og Bnr."),
                      this);
        return;
    }
    const QString query = QStringLiteral("%1-%2-%3-%4-%5").arg(knr).arg(gnr).arg(bnr).arg(fnr).arg(snr);
    // A combo box with nothing selected has index -1, which is taken as the first type.
    const int typeNr = qMax(0, RadioGroup1->currentIndex());
    sok([&] {
        FGrunnbok->GetCadastrePDF(query, SelectedTypes.value(typeNr));
        visDokument();
        // The type is part of the name, so one printout type does not
        // overwrite another.
        static const char *tillegg[] = {"", " - teknisk", " - historisk"};
        // The name must be set before ActionLagreInternt, which builds the path from it. Type 1
        // with gnr 12, bnr 34, fnr 0 and snr 0 ends in "-12-34-0-0) - teknisk".
        FGeneratedFileName = QStringLiteral("Elektronisk utskrift av grunnbok (%1-%2-%3-%4-%5)%6")
                                 .arg(FireSiffer(knr))
                                 .arg(gnr)
                                 .arg(bnr)
                                 .arg(fnr)
                                 .arg(snr)
                                 .arg(QLatin1String(tillegg[qBound(0, typeNr, 2)]));
        ActionLagreInternt();
    });
}

// Saves under the generated name, so a repeated search for the same unit and type writes to the
// same path. Throws when the folder can't be made or the file can't be written; the searches call
// it within sok, which shows the message.
void FrisokVindu::ActionLagreInternt()
{
    if (FDefaultPath.isEmpty())
        return;
    if (!tb::fs::mkpath(FDefaultPath))
        throw EGrunnbokProxy(EGrunnbokProxy::Art::Fil,
                             QStringLiteral("Kan ikke opprette mappen %1.").arg(FDefaultPath));
    FGrunnbok->SaveCurrentDocument(FDefaultPath + QLatin1Char('/') + FGeneratedFileName + QStringLiteral(".pdf"));
}

// Saves where the user chooses, apart from the automatic copy. Does nothing without a current
// document or when the dialog gives back no name.
void FrisokVindu::ActionLagre()
{
    if (!FGrunnbok->HarDokument())
        return;
    QString fil = tb::MessageService::instance().saveFileName(
        QStringLiteral("Lagre s\u00f8keresultat"), FGeneratedFileName + QStringLiteral(".pdf"),
        QStringLiteral("PDF - dokument (*.pdf);;Alle filer (*.*)"), this);
    if (fil.isEmpty())
        return;
    // Only a name without an ending gets one: "resultat" becomes "resultat.pdf", while
    // "resultat.txt" is kept.
    if (QFileInfo(fil).suffix().isEmpty())
        fil += QStringLiteral(".pdf");
    sok([&] { FGrunnbok->SaveCurrentDocument(fil); });
}

// Loads the proxy's current document into a viewer of its own, so printing doesn't depend on what
// the window's viewer holds. The wait cursor covers the loading only and is gone before skrivUt; a
// document that can't be loaded is not printed.
void FrisokVindu::ActionSkrivUt()
{
    if (!FGrunnbok->HarDokument())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tb::PdfVisning utskrift;
    const bool lest = utskrift.visData(FGrunnbok->Dokument());
    QApplication::restoreOverrideCursor();
    if (lest)
        utskrift.skrivUt(this);
}
