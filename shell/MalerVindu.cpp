/*
 * Builds a dialog where each case type has a box of document rows, and keeps the red marks and
 * delete buttons in step with the own templates that exist. The rows are made once from FModell,
 * and each is recorded in Btn_Dok as button name and document; later clicks find their document,
 * and merk finds its buttons, through those lines and the object names. Opening and deleting a
 * template both report their outcome through merk, since a document can stand under more than one
 * type. The Word facade is made when first asked for and dropped before a delete, so a later
 * opening makes a new one. The model must exist before the rows are built.
 */
#include "MalerVindu.h"

#include "FileError.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "LaasSporsmal.h"
#include "MessageService.h"
#include "TunbytteApplication.h"
#include "OppstartRutiner.h"
#include "SmaaRutiner.h"
#include "WordInterface.h"
#include "WordAapning.h"
#include "VinduTopp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Row height in pixels. The buttons' height, their vertical positions and the box height are all
// worked out from it.
constexpr int kRad = 22;
constexpr int kBredde = 260;
// Dynamic property that holds the mark on an open button. Merket reads this and not the icon, so
// code that sets one must set the other.
const char *const kMerket = "tbMerket";

// The red check mark of a document that has an own template.
QIcon hake()
{
    // Painted on the first call and reused afterwards. A QPixmap needs a running QGuiApplication,
    // so the icon cannot be a constant made at program start.
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0xcc, 0x00, 0x00));
        pen.setWidthF(2.6);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath path;
        path.moveTo(2.5, 8.5);
        path.lineTo(6.5, 12.5);
        path.lineTo(13.5, 3.5);
        p.drawPath(path);
        // Painting ends before the pixmap is handed over, so the icon gets a finished image.
        p.end();
        return QIcon(pm);
    }();
    return icon;
}

// Type 0, row 1 gives "Btn0_1". The underscore keeps type 1, row 12 ("Btn1_12") apart from type
// 11, row 2 ("Btn11_2").
QString knappNavn(int i, int c)
{
    return QStringLiteral("Btn%1_%2").arg(i).arg(c);
}

// The delete button's name: "2" after the open button's third character.
QString sletteNavn(const QString &apne)
{
    // "Btn0_1" becomes "Btn20_1". SlettMal goes back to the open button by cutting out the
    // character at index 3, so the two must change together.
    return apne.left(3) + QLatin1Char('2') + apne.mid(3);
}

} // namespace

MalerVindu::MalerVindu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTR_frmMaler"));
    setWindowTitle(QStringLiteral("Tunbytte  |  Administrering av maler"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto *header = HvitBand(this);
    auto *hl = new QHBoxLayout(header);
    auto *tekster = new QVBoxLayout;
    tekster->addWidget(FetTekst(QStringLiteral("Administrering av maler"), header, 4));
    tekster->addWidget(
        new QLabel(QStringLiteral("Her kan du redigere maler og dokumenter knyttet til et tunbytte"), header));
    hl->addLayout(tekster, 1);
    hl->addWidget(FetTekst(QStringLiteral("M\u00e5lform:"), header));
    lbMaalform = new QLabel(QStringLiteral("Bokm\u00e5l"), header);
    lbMaalform->setObjectName(QStringLiteral("lbMaalform"));
    // Wide enough for the longer of the two words, plus 4 pixels, so the header does not shift
    // when the language is switched.
    lbMaalform->setMinimumWidth(std::max(lbMaalform->fontMetrics().horizontalAdvance(QStringLiteral("Bokm\u00e5l")),
                                         lbMaalform->fontMetrics().horizontalAdvance(QStringLiteral("Nynorsk"))) +
                                4);
    hl->addWidget(lbMaalform);
    Maalform = new QPushButton(QStringLiteral("Skift til nynorsk"), header);
    Maalform->setObjectName(QStringLiteral("Maalform"));
    hl->addWidget(Maalform);
    layout->addWidget(header);

    auto *midt = new QHBoxLayout;
    midt->setContentsMargins(8, 4, 8, 4);
    auto *venstre = new QVBoxLayout;
    venstre->addWidget(FetTekst(QStringLiteral("Typer tunbytte"), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedWidth(kBredde);
    venstre->addWidget(ListBox1, 1);
    venstre->addWidget(FetTekst(QStringLiteral("Informasjon om bruk av vinduet"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFixedWidth(kBredde);
    venstre->addWidget(Memo1, 2);
    btnOppdater = new QPushButton(QStringLiteral("Oppdatere tunbyttetyper\nog tilh\u00f8rende dokumenter"), this);
    btnOppdater->setObjectName(QStringLiteral("btnOppdater"));
    btnOppdater->setFixedWidth(kBredde);
    btnOppdater->setMinimumHeight(44);
    venstre->addWidget(btnOppdater);
    midt->addLayout(venstre);

    sbTyper = new QScrollArea(this);
    sbTyper->setObjectName(QStringLiteral("sbTyper"));
    // Lets the area resize its content, so the layout inside follows when one box is hidden and
    // another shown.
    sbTyper->setWidgetResizable(true);
    sbTyper->setMinimumWidth(400);
    midt->addWidget(sbTyper, 1);
    layout->addLayout(midt, 1);

    auto *bunn = new QHBoxLayout;
    bunn->setContentsMargins(8, 0, 8, 0);
    bunn->addStretch(1);
    btnHjelp = new QPushButton(QStringLiteral("Vis hjelp"), this);
    btnHjelp->setObjectName(QStringLiteral("btnHjelp"));
    btnHjelp->setAutoDefault(false);
    btnTilbake = new QPushButton(QStringLiteral("Tilbake"), this);
    btnTilbake->setObjectName(QStringLiteral("btnTilbake"));
    btnTilbake->setDefault(true);
    bunn->addWidget(btnHjelp);
    bunn->addWidget(btnTilbake);
    layout->addLayout(bunn);

    connect(btnHjelp, &QPushButton::clicked, this, [] {
        tb::guarded(
            [] { FileUtils::Hjelp(QStringLiteral("Administrering av tunbytter\\Administrasjon av maler.htm")); });
    });
    connect(btnTilbake, &QPushButton::clicked, this, &QDialog::accept);
    connect(Maalform, &QPushButton::clicked, this, [this] { tb::guarded([this] { MaalformClick(); }); });
    connect(btnOppdater, &QPushButton::clicked, this, [this] { tb::guarded([this] { OppdaterClick(); }); });
    // Connected before lagTyper runs, because the row selected at its end must reach VelgType for
    // the first box to appear.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int i) { VelgType(i); });
    // Push buttons in a dialog are auto-default in Qt and would take over Enter when focused. With
    // that off, Enter stays with btnTilbake.
    for (QPushButton *b : {Maalform, btnOppdater})
        b->setAutoDefault(false);

    // Opening
    tb::guarded([] { EgneMaler::SikreMalTunbytte(); });
    Memo1->setPlainText(QStringLiteral(
        "Her kan du ta en mal fra Tunbytte AS og bygge videre p\u00e5 den. Definer hvordan du vil at din "
        "standard mal skal v\u00e6re.\n\nN\u00e5r du senere velger hvilken mal som skal brukes for et "
        "tunbytte, vil malene du her definerer komme som \"Min mal\" under hvert dokument.\n\nVelg en "
        "bestemt type tunbytte over, og klikk p\u00e5 den malen du vil endre. Malen vil \u00e5pne seg i "
        "tekstbehandleren. Maler med en r\u00f8d hake er maler du allerede har opprettet."));
    // Made after SikreMalTunbytte has been called and before lagTyper, which reads the types,
    // titles and row count from it.
    FModell = std::make_unique<EgneMaler>();
    // The tag is 0 for bokmål and 1 for nynorsk. The widgets were created with the bokmål texts,
    // so just the other case needs setting here.
    if (FModell->nynorsk()) {
        FMaalformTag = 1;
        Maalform->setText(QStringLiteral("Skift til bokm\u00e5l"));
        lbMaalform->setText(QStringLiteral("nynorsk"));
    }
    // A missing file gives a message of its own, but the window is still built with what the model
    // holds.
    for (const QString &fil : FModell->manglendeFiler())
        tb::msg::error(tb::EFileError(fil).message(), this);
    lagTyper();
    resize(sizeHint().expandedTo(QSize(720, 600)));
}

// Defined here and not in the header, where MyWordInterface is only declared: unique_ptr needs the
// complete type to delete it.
MalerVindu::~MalerVindu() = default;

void MalerVindu::VisModal(QWidget *parent)
{
    MalerVindu f(parent);
    f.exec();
}

// Appends to Typer, Btn_Dok and the list without emptying them first, so it is meant to run once
// per window.
void MalerVindu::lagTyper()
{
    auto *flate = new QWidget;
    flate->setObjectName(QStringLiteral("flate"));
    auto *fl = new QVBoxLayout(flate);
    fl->setContentsMargins(0, 0, 0, 0);
    const QList<EgneMaler::Type> &typer = FModell->typer();
    const int m = FModell->maksRader();
    for (int i = 0; i < typer.size(); ++i) {
        const EgneMaler::Type &t = typer.at(i);
        auto *boks = new QGroupBox(t.tittel, flate);
        boks->setObjectName(QStringLiteral("Type%1").arg(i));
        boks->setStatusTip(QStringLiteral("Malene som er tilgjengelig for tunbytte-typen <") + t.tittel +
                           QLatin1Char('>'));
        boks->setToolTip(boks->statusTip());
        // Every box gets the height of the type with the most rows. With m = 5 that is 6 * 22 =
        // 132, and the fifth row, starting at 4 * 22 + 20 = 108, ends at 130.
        boks->setFixedHeight((m + 1) * kRad);
        boks->setMinimumWidth(kBredde);
        boks->hide();
        // List row i and Typer[i] must be the same type, since VelgType uses the row number as its
        // index.
        ListBox1->addItem(t.tittel);
        for (int r = 0; r < t.dokNavn.size(); ++r) {
            const int c = r + 1;
            const QString dok = t.dokNavn.at(r);
            const QString tittel = FModell->tittel(dok);
            // The first row starts at 20, below the box title, and the third at 2 * 22 + 20 = 64.
            const int topp = (c - 1) * kRad + 20;

            auto *apne = new QPushButton(tittel, boks);
            apne->setObjectName(knappNavn(i, c));
            apne->setGeometry(4, topp, 300, kRad);
            apne->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
            apne->setStatusTip(QStringLiteral("Klikk for \u00e5 \u00e5pne malen i tekstbehandleren"));
            apne->setToolTip(apne->statusTip());
            apne->setCursor(Qt::PointingHandCursor);
            apne->setAutoDefault(false);

            auto *slett = new QPushButton(QStringLiteral("Slette"), boks);
            slett->setObjectName(sletteNavn(apne->objectName()));
            slett->setGeometry(314, topp, 50, kRad);
            slett->setStatusTip(QStringLiteral("Klikk for \u00e5 slette malen: ") + tittel);
            slett->setToolTip(slett->statusTip());
            slett->setAutoDefault(false);

            // Mark, icon and delete button all show this one answer. After the build merk changes
            // them together.
            const bool finnes = EgneMaler::HarEgenMal(dok);
            apne->setProperty(kMerket, finnes);
            apne->setIcon(finnes ? hake() : QIcon());
            slett->setVisible(finnes);
            // The first "=" separates the parts. Button names hold none, so a document name
            // containing "=" would still be read back whole.
            Btn_Dok.append(apne->objectName() + QLatin1Char('=') + dok);

            connect(apne, &QPushButton::clicked, this, [this, apne] { ApneMal(apne); });
            connect(slett, &QPushButton::clicked, this, [this, slett] { SlettMal(slett); });
        }
        fl->addWidget(boks);
        Typer.append(boks);
    }
    fl->addStretch(1);
    // The scroll area takes ownership of flate, which was created without a parent.
    sbTyper->setWidget(flate);
    // Always 25 pixels more than the box height: with m = 5 it is 157 against 132.
    sbTyper->setMinimumHeight(m * kRad + 47);
    if (!Typer.isEmpty())
        ListBox1->setCurrentRow(0);
}

void MalerVindu::VelgType(int i)
{
    for (QGroupBox *b : Typer)
        b->hide();
    // Any index outside the list, not just -1, leaves all boxes hidden.
    if (i >= 0 && i < Typer.size())
        Typer.at(i)->show();
}

// Searches all levels below the window by object name, and gives null for a type or row that was
// not built.
QPushButton *MalerVindu::ApneKnapp(int i, int c) const
{
    return findChild<QPushButton *>(knappNavn(i, c));
}

QPushButton *MalerVindu::SletteKnapp(int i, int c) const
{
    return findChild<QPushButton *>(sletteNavn(knappNavn(i, c)));
}

QString MalerVindu::DokNavn(const QPushButton *apneKnapp) const
{
    // The "=" belongs to the prefix: without it "Btn0_1" would also match the line of "Btn0_10".
    const QString prefix = apneKnapp->objectName() + QLatin1Char('=');
    for (const QString &l : Btn_Dok)
        if (l.startsWith(prefix))
            return l.mid(prefix.size());
    // A button that is not listed gives an empty name.
    return QString();
}

bool MalerVindu::Merket(const QPushButton *apneKnapp)
{
    // A button where the property was never set counts as unmarked, as an invalid QVariant
    // converts to false.
    return apneKnapp->property(kMerket).toBool();
}

MyWordInterface &MalerVindu::GetmyWordInterface()
{
    if (!FmyWordInterface)
        FmyWordInterface = std::make_unique<MyWordInterface>();
    return *FmyWordInterface;
}

void MalerVindu::merk(const QString &dokNavn, bool merket)
{
    // Runs through all the lines without stopping at the first hit, so the document's buttons
    // under other types change too. Case is ignored when names are compared.
    for (const QString &l : Btn_Dok) {
        const qsizetype p = l.indexOf(QLatin1Char('='));
        if (l.mid(p + 1).compare(dokNavn, Qt::CaseInsensitive) != 0)
            continue;
        const QString navn = l.left(p);
        if (auto *apne = findChild<QPushButton *>(navn)) {
            apne->setProperty(kMerket, merket);
            apne->setIcon(merket ? hake() : QIcon());
        }
        // Works for boxes that are hidden at the moment as well: the button then appears, or stays
        // away, when its box is next shown.
        if (auto *slett = findChild<QPushButton *>(sletteNavn(navn)))
            slett->setVisible(merket);
    }
}

void MalerVindu::ApneMal(QPushButton *knapp)
{
    // A provisional mark on the clicked button alone. The calls to merk below either extend it to
    // the document's other buttons or take it back.
    knapp->setProperty(kMerket, true);
    knapp->setIcon(hake());
    const QString dok = DokNavn(knapp);
    try {
        const QString egen = EgneMaler::OpprettEgenMal(dok, FModell->brukerBokmaal());
        // The facade is passed as a function and not as an object, so nothing here forces it to be
        // made before the opening asks for it.
        WordAapning::aapne(
            this, [this]() -> MyWordInterface & { return GetmyWordInterface(); }, egen,
            QStringLiteral("Min mal, ") + knapp->text(), false);
    } catch (...) {
        // The mark follows the folder: a template that could not be made
        // shows none.
        merk(dok, EgneMaler::HarEgenMal(dok));
        // Must be called inside the catch block, where current_exception still refers to the
        // failure. The return then keeps the mark from being set below.
        tb::Application::showUncaught(std::current_exception());
        return;
    }
    merk(dok, true);
}

void MalerVindu::SlettMal(QPushButton *knapp)
{
    const QString navn = knapp->objectName();
    // Reverses sletteNavn: "Btn20_1" gives "Btn" + "0_1". The open button is needed because
    // Btn_Dok lists no delete buttons.
    auto *apne = findChild<QPushButton *>(navn.left(3) + navn.mid(4));
    if (!apne)
        return;
    const QString dok = DokNavn(apne);
    const QString egen = EgneMaler::EgenMal(dok);
    // With no own template there is nothing to ask about, and the code goes straight to
    // SlettEgenMal, whose result decides the rest.
    if (EgneMaler::HarEgenMal(dok)) {
        // The window's own copy of an opened template goes; one open in the
        // editor is the user's to close.
        FmyWordInterface.reset();
        const tb::FilLaas::Eier laas = tb::FilLaas::eier(egen);
        // At most one of three dialogs is shown: a lock from another machine asks with that lock
        // displayed, a file open in the editor here stops the delete, and otherwise a plain yes or
        // no is asked.
        if (laas.annenMaskin()) {
            // Whether it is still open there cannot be told from here.
            if (!tb::LaasSporsmal::godta({laas}, tb::fs::parentPath(egen), QString(),
                                         QStringLiteral("Vil du slette din egen mal \u00ab%1\u00bb likevel? "
                                                        "Slettingen kan ikke angres.")
                                             .arg(apne->text()),
                                         this))
                return;
        } else if (tb::fs::isOpenByEditor(egen)) {
            tb::msg::info(QStringLiteral("Malen \u00ab%1\u00bb er \u00e5pen i tekstbehandleren.\r\n\r\nLagre og "
                                         "lukk dokumentet der, og klikk \u00abSlette\u00bb igjen.")
                              .arg(apne->text()),
                          this);
            // File and marks are left as they were; the user has to click the button again after
            // closing the document.
            return;
        } else if (!tb::msg::yesNo(QStringLiteral("Vil du slette din egen mal \u00ab%1\u00bb?\r\n\r\nSlettingen "
                                                  "kan ikke angres.")
                                       .arg(apne->text()),
                                   this)) {
            return;
        }
    }
    // On failure the marks stay, so the row still offers the delete button for another try.
    if (!EgneMaler::SlettEgenMal(dok)) {
        tb::msg::info(QStringLiteral("Klarte ikke \u00e5 slette malen. Kontakt systemleverand\u00f8r"), this);
        return;
    }
    merk(dok, false);
}

void MalerVindu::MaalformClick()
{
    const bool tilNynorsk = FMaalformTag == 0;
    // The model is switched before the captions are read below; in the other order tittel would
    // answer for the old language.
    FModell->settNynorsk(tilNynorsk);
    FMaalformTag = tilNynorsk ? 1 : 0;
    // The button offers the language not in use, while the label names the current one: from tag 0
    // the button ends as "Skift til bokmål" and the label as "Nynorsk".
    Maalform->setText(tilNynorsk ? QStringLiteral("Skift til bokm\u00e5l") : QStringLiteral("Skift til nynorsk"));
    lbMaalform->setText(tilNynorsk ? QStringLiteral("Nynorsk") : QStringLiteral("Bokm\u00e5l"));
    for (const QString &l : Btn_Dok) {
        const qsizetype p = l.indexOf(QLatin1Char('='));
        if (auto *apne = findChild<QPushButton *>(l.left(p)))
            apne->setText(FModell->tittel(l.mid(p + 1)));
    }
    // Asked again after the switch, so files reported missing for the newly chosen language are
    // shown at once.
    for (const QString &fil : FModell->manglendeFiler())
        tb::msg::error(tb::EFileError(fil).message(), this);
}

void MalerVindu::OppdaterClick()
{
    // The rows on screen are not rebuilt here. If this throws, the message below is skipped and
    // the exception ends in the guarded wrapper around the click.
    ForceTunbyttetyper();
    tb::msg::info(QStringLiteral("Tunbyttetypene er oppdatert.\r\nEndringene trer i kraft n\u00e5r du avslutter "
                                 "skjermbildet \"Adm. av maler\"."),
                  this);
}
