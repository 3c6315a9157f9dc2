/*
 * Lists the PDF files of one case folder above an embedded viewer, and lets the user search,
 * delete and print. FyllListe scans the folder into FRader and lstSok, which run in parallel: a
 * row number in one is the index in the other, so whatever changes one must change both. Showing
 * goes through VisValgt, which empties the viewer, checks the chosen path and loads the file,
 * after which OppdaterKnapper sets the buttons from the list and the viewer. The search is a
 * function plugged in with SettNyttSok; the constructor reads it once for the button state, so it
 * has to be set before the page is built.
 */
#include "GrunnbokSide.h"

#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "PdfVisning.h"
#include "AktivTilstand.h"
#include "Konvertering.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// One function shared by all pages. Being a local static it is constructed at first use, so
// SettNyttSok works however early it is called.
GrunnbokSide::NyttSok &nyttSok()
{
    static GrunnbokSide::NyttSok s;
    return s;
}

// A row "name,date,path," in the list record codec, so that a "," in the
// case folder's path or in an extract's name stays inside its field.
QString felt(const QString &rad, int i)
{
    return ItemPart(rad, i, u',');
}

} // namespace

// An empty function takes the search away again: btnNyttSokClick tests it at each click and then
// does nothing.
void GrunnbokSide::SettNyttSok(NyttSok sok)
{
    nyttSok() = std::move(sok);
}

GrunnbokSide::GrunnbokSide(const CaseContext &context)
    : CasePage(context)
{
    setObjectName(QStringLiteral("TUN_frmSentralGrunnbok"));
    auto *lay = new QVBoxLayout(this);
    auto *overskrift = new QLabel(QStringLiteral("Oversikt over fris\u00f8k i forbindelse med tunbyttet"), this);
    QFont f = overskrift->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    overskrift->setFont(f);
    lay->addWidget(overskrift);

    splitter = new QSplitter(Qt::Vertical, this);
    panListe = new QWidget(splitter);
    auto *liste = new QHBoxLayout(panListe);
    liste->setContentsMargins(0, 0, 0, 0);
    lstSok = new QListWidget(panListe);
    lstSok->setObjectName(QStringLiteral("lstSok"));
    auto *knapper = new QVBoxLayout;
    btnNyttSok = new QPushButton(QStringLiteral("Nytt s\u00f8k"), panListe);
    btnNyttSok->setObjectName(QStringLiteral("btnNyttSok"));
    btnNyttSok->setToolTip(QStringLiteral("Fris\u00f8k mot Norsk Eiendomsinformasjon"));
    btnSlett = new QPushButton(QStringLiteral("Slett s\u00f8k"), panListe);
    btnSlett->setObjectName(QStringLiteral("btnSlett"));
    btnSlett->setToolTip(QStringLiteral("Trykk her for \u00e5 slette valgt s\u00f8k"));
    btnSkrivUt = new QPushButton(QStringLiteral("Skriv ut"), panListe);
    btnSkrivUt->setObjectName(QStringLiteral("btnSkrivUt"));
    btnSkrivUt->setToolTip(QStringLiteral("Trykk her for \u00e5 skrive ut s\u00f8ket som vises"));
    for (QPushButton *b : {btnNyttSok, btnSlett, btnSkrivUt})
        knapper->addWidget(b);
    lblMelding = new QLabel(QStringLiteral("Klikk 'Nytt s\u00f8k'"), panListe);
    lblMelding->setObjectName(QStringLiteral("lblMelding"));
    knapper->addWidget(lblMelding);
    knapper->addStretch(1);
    liste->addWidget(lstSok, 1);
    liste->addLayout(knapper);
    pdfVisning = new tb::PdfVisning(splitter);
    pdfVisning->setObjectName(QStringLiteral("pdfVisning"));
    pdfVisning->setVisible(false);
    splitter->addWidget(panListe);
    splitter->addWidget(pdfVisning);
    lay->addWidget(splitter, 1);

    btnNyttSok->setEnabled(bool(nyttSok()));
    // Turns a member function into a slot that reports a std::exception as a message, since Qt
    // does not support exceptions that leave a slot.
    auto utfor = [this](void (GrunnbokSide::*f)()) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (const std::exception &e) {
                tb::msg::error(QString::fromUtf8(e.what()), this);
            }
        };
    };
    connect(btnNyttSok, &QPushButton::clicked, this, utfor(&GrunnbokSide::btnNyttSokClick));
    connect(btnSlett, &QPushButton::clicked, this, utfor(&GrunnbokSide::btnSlettClick));
    connect(btnSkrivUt, &QPushButton::clicked, this, utfor(&GrunnbokSide::btnSkrivUtClick));
    connect(lstSok, &QListWidget::itemClicked, this, [this] { VisValgt(); });
    // Moving through the list with the keyboard only updates the buttons; it takes a click, or
    // VelgRad, to load the file.
    connect(lstSok, &QListWidget::currentRowChanged, this, [this] { OppdaterKnapper(); });

    FyllListe();
    // The height is the text before the first comma, so "140,3" gives 140. No user, no saved
    // value, text that is not a number, and zero or less all give 90.
    const QString pref = AktivBruker ? AktivBruker->Preferanser.value(QString(PrefHoyde)) : QString();
    bool ok = false;
    const int hoyde = pref.split(QLatin1Char(',')).value(0).trimmed().toInt(&ok);
    FListeHoyde = ok && hoyde > 0 ? hoyde : 90;
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({FListeHoyde, 400});
    // With the viewer hidden, the list panel fills the whole splitter and its height says nothing
    // about the user's choice, so it is remembered only while both are shown.
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        if (pdfVisning->isVisible())
            FListeHoyde = panListe->height();
    });
}

QString GrunnbokSide::Katalog() const
{
    return tb::Paths::in(FContext.caseFolder, tb::Paths::LandRegisterFolder);
}

// Rebuilds the list from disk, dropping the selection. A missing folder gives an empty list and
// brings up the hint label.
void GrunnbokSide::FyllListe()
{
    FRader.clear();
    lstSok->clear();
    const QString katalog = tb::fs::resolve(Katalog());
    if (QFileInfo(katalog).isDir()) {
        QDir dir(katalog);
        // The name filter ignores case, so "A.PDF" is found too. Files with the hidden attribute
        // are included, while names starting with a dot are skipped below.
        const QFileInfoList filer =
            dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &fi : filer) {
            if (fi.fileName().startsWith(QLatin1Char('.')))
                continue;
            const QString dato = fi.lastModified().toString(QStringLiteral("dd.MM.yyyy - hh:mm"));
            FRader << BuildListRecord({fi.completeBaseName(), dato, fi.filePath()}) + QLatin1Char(',');
            lstSok->addItem(fi.completeBaseName() + QStringLiteral("   ") + dato);
        }
    }
    lblMelding->setVisible(FRader.isEmpty());
    OppdaterKnapper();
}

void GrunnbokSide::OppdaterKnapper()
{
    const int i = lstSok->currentRow();
    btnSlett->setEnabled(i >= 0 && i < FRader.size());
    // isHidden tells whether the viewer itself was hidden, so the answer holds even while the page
    // around it is not on screen.
    btnSkrivUt->setEnabled(!pdfVisning->isHidden() && pdfVisning->harDokument());
}

void GrunnbokSide::VelgRad(int i)
{
    lstSok->setCurrentRow(i);
    VisValgt();
}

void GrunnbokSide::VisValgt()
{
    // The destructor runs on every way out, so the buttons are set after the viewer has reached
    // its final state, also on the early returns.
    struct Etterpa {
        GrunnbokSide *side;
        ~Etterpa() { side->OppdaterKnapper(); }
    } etterpa{this};
    pdfVisning->setVisible(false);
    pdfVisning->tom();
    if (FRader.isEmpty())
        return;
    const int i = lstSok->currentRow();
    if (i < 0 || i >= FRader.size()) {
        tb::msg::info(QStringLiteral("Feil..."), this);
        return;
    }
    // Field 2 is the full path; 0 is the name and 1 the date. The file may have gone since the
    // list was filled, hence the check that follows.
    const QString sti = felt(FRader.at(i), 2);
    if (!QFileInfo(tb::fs::resolve(sti)).isFile()) {
        tb::msg::info(sti, this);
        return;
    }
    if (pdfVisning->visFil(sti)) {
        pdfVisning->setVisible(true);
        // Gives the list its remembered height and the viewer the rest: 600 in all with a list of
        // 90 leaves 510. The lower limit of 1 keeps the size positive when the splitter is lower
        // than the list height.
        const int total = splitter->height();
        splitter->setSizes({FListeHoyde, qMax(total - FListeHoyde, 1)});
    }
}

void GrunnbokSide::btnNyttSokClick()
{
    if (!nyttSok())
        return;
    // Refills the list however the search ends, so files it saved before failing are shown as
    // well.
    struct Etterpa {
        GrunnbokSide *side;
        ~Etterpa() { side->FyllListe(); }
    } etterpa{this};
    nyttSok()(this, Katalog(), FContext.caseNumber);
}

void GrunnbokSide::btnSlettClick()
{
    const int i = lstSok->currentRow();
    if (i < 0 || i >= FRader.size())
        return;
    const QString sti = tb::fs::resolve(felt(FRader.at(i), 2));
    // Only an extract of this case's folder is ever deleted.
    if (tb::fs::parentPath(sti) != tb::fs::resolve(Katalog())) {
        tb::msg::error(QStringLiteral("Filen %1 ligger ikke i tunbyttets mappe for s\u00f8k og blir ikke slettet.")
                           .arg(sti),
                       this);
        return;
    }
    // The viewer is emptied first, so the file is not on show while it is being removed.
    pdfVisning->tom();
    if (!QFile::remove(sti) && QFileInfo(sti).isFile())
        tb::msg::error(QStringLiteral("Kan ikke slette filen %1.").arg(sti), this);
    // Asks whether the file is gone rather than whether remove succeeded: one already deleted
    // elsewhere gives no error and still loses its row. takeItem hands the item over to the
    // caller, hence the delete.
    if (!QFileInfo(sti).isFile()) {
        FRader.removeAt(i);
        delete lstSok->takeItem(i);
    }
    lblMelding->setVisible(FRader.isEmpty());
    // Selects the row that moved up into the gap, or the new last row: deleting index 2 of three
    // gives min(2, 1) = 1. After a failed delete the same row is selected and shown again.
    if (!FRader.isEmpty())
        lstSok->setCurrentRow(qMin(i, int(FRader.size()) - 1));
    VisValgt();
}

void GrunnbokSide::btnSkrivUtClick()
{
    if (!pdfVisning->harDokument())
        return;
    pdfVisning->skrivUt(this);
}

// Saves the list height for the next page. While the viewer is hidden the remembered height is
// used instead of the panel's own; without an active user nothing is saved.
void GrunnbokSide::FormClose()
{
    if (AktivBruker)
        AktivBruker->Preferanser.setValue(QString(PrefHoyde),
                                          QString::number(pdfVisning->isVisible() ? panListe->height() : FListeHoyde));
}
