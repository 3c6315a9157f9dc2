/*
 * Edits a log file as rows of a list, and the list is the only copy of the text while the dialog
 * is open. The three fields show the current row: choosing a row fills them, and typing in them
 * rebuilds the row at once. FFyller is raised while code fills the fields, so that filling is not
 * taken for typing. The log type must be set before the window is shown, because the first showing
 * reads the file; ending the dialog writes the whole list back once. Each row built here has a
 * date of 8 characters, a time of 5 and then free text, parted by a comma and a blank.
 */
#include "EndreLoggVindu.h"
#include "Paths.h"

#include "Clock.h"
#include "FileError.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "TextFile.h"
#include "TunbytteOversikt.h"
#include "AktivTilstand.h"
#include "Konvertering.h"
#include "HjelpStarter.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *verktoy(QToolBar *bar, const QString &text, const QString &name)
{
    auto *b = new QToolButton(bar);
    b->setText(text);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

} // namespace

EndreLoggVindu::EndreLoggVindu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTR_frmEndreLogg"));
    setWindowTitle(QStringLiteral("Tunbytte  |  Endre logg"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(760, 440);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    btnTilbake = verktoy(bar, QStringLiteral("Tilbake"), QStringLiteral("btnTilbake"));
    btnSkrivUt = verktoy(bar, QStringLiteral("Skriv ut"), QStringLiteral("btnSkrivUt"));
    btnHjelp = verktoy(bar, QStringLiteral("Hjelp til loggf\u00f8ring"), QStringLiteral("btnHjelp"));
    layout->addWidget(bar);

    auto *split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split, 1);
    lstLogg = new QListWidget(split);
    lstLogg->setObjectName(QStringLiteral("lstLogg"));
    lstLogg->setMinimumWidth(120);

    auto *hoyre = new QWidget(split);
    auto *grid = new QGridLayout(hoyre);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(new QLabel(QStringLiteral("Dato"), hoyre), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Tidspunkt"), hoyre), 0, 1);
    edtDato = new QLineEdit(hoyre);
    edtDato->setObjectName(QStringLiteral("edtDato"));
    // The blank after the semicolon stands for digits not yet typed, so displayText() is 8
    // characters long however little is filled in. The fixed columns of a row depend on that.
    edtDato->setInputMask(QStringLiteral("00.00.00; "));
    edtDato->setFixedWidth(90);
    edtTidspunkt = new QLineEdit(hoyre);
    edtTidspunkt->setObjectName(QStringLiteral("edtTidspunkt"));
    edtTidspunkt->setInputMask(QStringLiteral("00.00; "));
    edtTidspunkt->setFixedWidth(60);
    grid->addWidget(edtDato, 1, 0);
    grid->addWidget(edtTidspunkt, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Tekst"), hoyre), 2, 0, 1, 2);
    edtTekst = new QLineEdit(hoyre);
    edtTekst->setObjectName(QStringLiteral("edtTekst"));
    grid->addWidget(edtTekst, 3, 0, 1, 2);
    btnLeggTil = new QPushButton(QStringLiteral("Legg til nytt punkt"), hoyre);
    btnSlett = new QPushButton(QStringLiteral("Slett dette punktet"), hoyre);
    btnOpp = new QPushButton(QStringLiteral("Flytt oppover p\u00e5 lista"), hoyre);
    btnNed = new QPushButton(QStringLiteral("Flytt nedover p\u00e5 lista"), hoyre);
    int row = 4;
    // In a dialog push buttons are auto-default, and Enter in a field would then press one of them
    // and change the list.
    for (QPushButton *b : {btnLeggTil, btnSlett, btnOpp, btnNed}) {
        b->setAutoDefault(false);
        grid->addWidget(b, row++, 0, 1, 2);
    }
    // The four buttons take rows 4 to 7, so row is 8 here; that empty row takes the spare height
    // and keeps the fields together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    split->addWidget(hoyre);
    split->setSizes({350, 410});

    connect(btnTilbake, &QToolButton::clicked, this, [this] { close(); });
    connect(btnSkrivUt, &QToolButton::clicked, this, [this] { SkrivUt(); });
    connect(btnHjelp, &QToolButton::clicked, this, &EndreLoggVindu::Hjelp);
    connect(btnLeggTil, &QPushButton::clicked, this, &EndreLoggVindu::LeggTil);
    connect(btnSlett, &QPushButton::clicked, this, &EndreLoggVindu::Slett);
    connect(btnOpp, &QPushButton::clicked, this, &EndreLoggVindu::FlyttOpp);
    connect(btnNed, &QPushButton::clicked, this, &EndreLoggVindu::FlyttNed);
    connect(lstLogg, &QListWidget::currentRowChanged, this, [this] { linjeValgt(); });
    for (QLineEdit *e : {edtDato, edtTidspunkt, edtTekst})
        connect(e, &QLineEdit::textChanged, this, [this] { feltEndret(); });
    edtDato->installEventFilter(this);
}

bool EndreLoggVindu::eventFilter(QObject *o, QEvent *e)
{
    // Going to another window or opening a popup menu is not leaving the field, so a half-typed
    // date may stand meanwhile. The event is passed on in either case, as the field needs it
    // itself.
    if (o == edtDato && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            sjekkDato();
    }
    return QDialog::eventFilter(o, e);
}

void EndreLoggVindu::sjekkDato()
{
    // Without a current row the date belongs to no line and there is nothing to bring back.
    if (!lstLogg->currentItem())
        return;
    const QString feil = DatoFeil(edtDato->displayText(), 8);
    if (feil.isEmpty()) {
        FGodDato = edtDato->displayText();
        return;
    }
    // FFyller is down here, so textChanged carries the restored date into the row as well. It is
    // put back before the message is shown.
    edtDato->setText(FGodDato);
    tb::msg::warning(feil, this);
}

void EndreLoggVindu::VisModal(const QString &aType, QWidget *parent)
{
    EndreLoggVindu frm(parent);
    // Must come before exec(), whose showEvent reads the file chosen here.
    frm.SetLoggType(aType);
    frm.exec();
}

void EndreLoggVindu::SetLoggType(const QString &aType)
{
    FLoggType = aType;
    // Cleared first, so an unknown type, a missing case list or no current case leaves the name
    // empty. LesLogg then shows an empty list and SkrivLogg writes nothing.
    FLoggFil.clear();
    if (aType == QLatin1String("KTR_TUN")) {
        const QString katalog = DM_TunbytteOversikt ? DM_TunbytteOversikt->Current().TunbytteKatalog : QString();
        if (!katalog.isEmpty())
            FLoggFil = tb::Paths::logFile(katalog);
    } else if (aType == QLatin1String("KTR_BRUKER") && AktivBruker) {
        FLoggFil = tb::Paths::logFile(AktivBruker->GetBrukerSti());
    }
}

void EndreLoggVindu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog can get more than one show event; reading again would throw away the edits in the
    // list.
    if (!FLest) {
        try {
            LesLogg();
        } catch (const tb::EFileError &e) {
            tb::msg::error(e.message(), this);
        }
    }
}

void EndreLoggVindu::LesLogg()
{
    FLest = true;
    lstLogg->clear();
    if (!FLoggFil.isEmpty() && tb::fs::isFile(FLoggFil)) {
        tb::TextFile tf;
        if (!tf.load(FLoggFil))
            throw tb::EFileError(FLoggFil);
        lstLogg->addItems(tf.lines);
    }
    // With no row current, feltEndret ignores what is typed until a line is chosen or added.
    lstLogg->setCurrentRow(-1);
    tomFelt();
}

void EndreLoggVindu::SkrivLogg()
{
    if (FLoggFil.isEmpty())
        return;
    // The lines as the editor holds them, also when nothing changed.
    if (!tb::TextFile::writeLines(FLoggFil, Linjer()))
        throw tb::EFileError(FLoggFil);
}

void EndreLoggVindu::done(int r)
{
    // Tilbake, Esc and the title bar's close button all end in reject(), which comes here. The
    // flag keeps a second call from writing again.
    if (!FSkrevet) {
        // The date field may still have the focus when the dialog ends, so its date is checked
        // now, before the rows are written.
        sjekkDato();
        FSkrevet = true;
        // A failed write is reported; the window closes and the edits are lost.
        try {
            SkrivLogg();
        } catch (const tb::EFileError &e) {
            tb::msg::error(e.message(), this);
        }
    }
    QDialog::done(r);
}

QStringList EndreLoggVindu::Linjer() const
{
    QStringList out;
    for (int i = 0; i < lstLogg->count(); ++i)
        out << lstLogg->item(i)->text();
    return out;
}

void EndreLoggVindu::tomFelt()
{
    // Each clear() sends textChanged, which without the flag would overwrite the current row with
    // blanks.
    FFyller = true;
    edtDato->clear();
    edtTidspunkt->clear();
    edtTekst->clear();
    FFyller = false;
}

void EndreLoggVindu::settFelt(const QString &linje)
{
    FFyller = true;
    // Positions count from 1: the date fills 1 to 8, the separator 9 and 10, the time 11 to 15,
    // the next separator 16 and 17, and the text starts at 18. feltEndret builds rows to the same
    // layout, so the two must be changed together, and Utskrift with them.
    FGodDato = Copy1(linje, 1, 8);
    edtDato->setText(FGodDato);
    edtTidspunkt->setText(Copy1(linje, 11, 5));
    edtTekst->setText(CopyFrom1(linje, 18));
    FFyller = false;
}

void EndreLoggVindu::linjeValgt()
{
    QListWidgetItem *item = lstLogg->currentItem();
    if (item)
        settFelt(item->text());
}

void EndreLoggVindu::feltEndret()
{
    if (FFyller)
        return;
    QListWidgetItem *item = lstLogg->currentItem();
    if (!item)
        return;
    // displayText() keeps the blanks of the mask; text() would drop them and move the time and the
    // text out of their columns.
    item->setText(edtDato->displayText() + QStringLiteral(", ") + edtTidspunkt->displayText() + QStringLiteral(", ") +
                  edtTekst->text());
}

void EndreLoggVindu::LeggTil()
{
    // The new line goes in above the current one, or at the top when none is current.
    const int row = lstLogg->currentRow() < 0 ? 0 : lstLogg->currentRow();
    lstLogg->insertItem(row, QString());
    FFyller = true;
    lstLogg->setCurrentRow(row);
    FFyller = false;
    // The clock is read once, so date and time belong together even around midnight.
    const QDateTime now = tb::now();
    // Also the date that sjekkDato brings back if the adviser spoils this one. The setText calls
    // below run with FFyller down and so write into the new row.
    FGodDato = now.date().toString(QStringLiteral("dd.MM.yy"));
    edtDato->setText(FGodDato);
    edtTidspunkt->setText(now.time().toString(QStringLiteral("hh.mm")));
    edtTekst->setText(QString());
    feltEndret(); // the line is written even when the text was already empty
    edtDato->setFocus();
}

void EndreLoggVindu::Slett()
{
    const int row = lstLogg->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, which must delete it.
    delete lstLogg->takeItem(row);
    if (lstLogg->count() == 0) {
        lstLogg->setCurrentRow(-1);
        tomFelt();
        return;
    }
    // The line below moves up into the same index, so the row number is kept; only the last one
    // needs the limit. Deleting row 4 of five rows leaves four, and row 3 becomes current.
    lstLogg->setCurrentRow(qMin(row, lstLogg->count() - 1));
    // Called directly because the current row may already have this number after takeItem, and
    // then no signal comes to fill the fields.
    linjeValgt();
}

void EndreLoggVindu::FlyttOpp()
{
    const int row = lstLogg->currentRow();
    // Covers both no current row (-1) and the top row (0).
    if (row <= 0)
        return;
    FFyller = true;
    lstLogg->insertItem(row - 1, lstLogg->takeItem(row));
    // The current row follows the moved line, so repeated clicks carry the same line further.
    lstLogg->setCurrentRow(row - 1);
    FFyller = false;
}

void EndreLoggVindu::FlyttNed()
{
    const int row = lstLogg->currentRow();
    if (row < 0 || row >= lstLogg->count() - 1)
        return;
    FFyller = true;
    // The item is taken out before insertItem runs, so the line below already has index row and
    // row + 1 is the place after it. With A, B, C and row 0, taking A leaves B, C, and inserting
    // at 1 gives B, A, C.
    lstLogg->insertItem(row + 1, lstLogg->takeItem(row));
    lstLogg->setCurrentRow(row + 1);
    FFyller = false;
}

tb::TextPrinter EndreLoggVindu::Utskrift() const
{
    using S = tb::TextPrinter::Style;
    // The last argument, false, means that longer text is kept whole; padding never cuts a log
    // line.
    auto pad = [](const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' '), false); };
    tb::TextPrinter p;
    p.addEmpty(3, S::Heading);
    p.add(QStringLiteral("  Utskrift av logg"), S::Heading);
    p.addEmpty(1, S::Heading);
    p.add(QStringLiteral("   ") + pad(QStringLiteral("Dato"), 10) + pad(QStringLiteral("Kl"), 7) +
              pad(QStringLiteral("Tekst"), 60),
          S::BoldLine);
    // Widths 10 and 7 leave two blanks after the 8 characters of the date and the 5 of the time,
    // and match the heading above.
    for (const QString &linje : Linjer())
        p.add(QStringLiteral("   ") + pad(Copy1(linje, 1, 8), 10) + pad(Copy1(linje, 11, 5), 7) +
                  pad(CopyFrom1(linje, 18), 60),
              S::Line);
    p.addEmpty(4, S::Line);
    p.add(tb::TextPrinter::footer(tb::TextPrinter::activeUserName(), tb::now(),
                                  QStringLiteral("Datautskrift fra Tunbytte")),
          S::Footer);
    return p;
}

bool EndreLoggVindu::SkrivUt()
{
    // The print dialog offers the printers and printing to a PDF file, so a
    // machine with no printer can still print the log.
    return Utskrift().printWithDialog(this);
}

void EndreLoggVindu::Hjelp()
{
    HjelpUtils::Hjelp(QStringLiteral("Administrering av tunbytter\\Loggf\u00f8ring.htm"));
}
