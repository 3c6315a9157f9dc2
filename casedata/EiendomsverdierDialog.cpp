/*
 * Shows the case's property values as a grid with one row per object, and saves them when the
 * window closes. VisModal runs the sequence: the constructor reads the file, older figures are
 * added if needed, ByggRutenett builds the rows, and done saves. Edits work on FModell, and the
 * grid is then rebuilt from it rather than patched. FLest holds the list as last read, so that
 * done can tell whether the user has changed anything when another program has written the file.
 * FLagret tells VisModal whether the caller may have the result.
 */
#include "EiendomsverdierDialog.h"

#include "CheckedMath.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "RegnskapImport.h"
#include "SentralData.h"
#include "EiendomsobjektDialog.h"
#include "VerdiVeiledere.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using tb::Verdier2020;

namespace {

// One replacement dialog shared by all windows in the process, empty until SettObjektdialog sets
// it. Being a local static, it is created on first use.
EiendomsverdierDialog::Objektdialog &objektdialog()
{
    static EiendomsverdierDialog::Objektdialog d;
    return d;
}

// The answer comes back in the record: ID 0 means cancelled, any other value means accepted. A
// replacement dialog must keep to this, since the callers test nothing else.
void visObjektdialog(Verdier2020 &v, QWidget *parent, bool nytt)
{
    if (objektdialog())
        objektdialog()(v, parent, nytt);
    else
        EiendomsobjektDialog::VisModal(v, parent, nytt);
}

// Dynamic property that ties a field to its object, so one filter can serve all the rows.
const char *const IdEgenskap = "objektId";
// Row height in pixels, also used as the side of the square row buttons.
constexpr int Radavstand = 20;

// The value fields are read-only: a double click, Return or typing a figure
// opens the object's dialog, where the value is entered. Return must not
// reach the dialog's default button, which would close it unchanged.
class Verdifeltfilter : public QObject {
public:
    static constexpr const char *Navn = "verdifeltfilter";

    Verdifeltfilter(EiendomsverdierDialog *dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
        // ByggRutenett finds the filter again by this name, so repeated builds share one instance.
        setObjectName(QLatin1String(Navn));
    }
    // Returning true swallows the event; anything that doesn't open the dialog, such as Tab or the
    // arrow keys, goes on to the field as usual.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        bool apne = e->type() == QEvent::MouseButtonDblClick;
        if (e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // Looks at the text the key produces, so digits from the number pad count too. Keys
            // without text, such as the arrows, give an empty string, which must be ruled out
            // before at(0).
            const bool tall = !k->text().isEmpty() && (k->text().at(0).isDigit() || k->text().at(0) == u'-');
            apne = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || tall;
        }
        if (!apne)
            return false;
        const std::int32_t id = o->property(IdEgenskap).toInt();
        // Queued because Endre ends by rebuilding the grid, which deletes the very field whose
        // event is being handled here. The ID is captured by value, so nothing refers to the field
        // afterwards.
        QMetaObject::invokeMethod(
            m_dialog, [d = m_dialog, id] { d->Endre(id); }, Qt::QueuedConnection);
        return true;
    }

private:
    EiendomsverdierDialog *m_dialog;
};

const QString Overflyt =
    QStringLiteral("Summen av verdiene er for stor til \u00e5 beregnes.\nEndre eller slett objektet med det "
                   "st\u00f8rste bel\u00f8pet.");

} // namespace

// Passing an empty function brings back the standard object dialog.
void EiendomsverdierDialog::SettObjektdialog(Objektdialog dialog)
{
    objektdialog() = std::move(dialog);
}

// Builds the fixed parts and reads the file, but makes no rows: ByggRutenett must be called before
// the window is shown, after any older figures are added.
EiendomsverdierDialog::EiendomsverdierDialog(const QString &caseFolder, QWidget *parent)
    : QDialog(parent)
    , FKatalog(caseFolder)
    , FFil(caseFolder)
{
    setWindowTitle(QStringLiteral("Spesifisering av full verdi fast eiendom"));
    resize(680, 560);
    auto *hoved = new QVBoxLayout(this);

    auto *topp = new QHBoxLayout;
    btnLeggTil = new QPushButton(QStringLiteral("Legg til nytt objekt"), this);
    btnImport = new QPushButton(QStringLiteral("Import fra regnskap"), this);
    topp->addWidget(btnLeggTil);
    topp->addWidget(btnImport);
    topp->addStretch();
    hoved->addLayout(topp);

    auto *kolonner = new QWidget(this);
    kolonner->setFixedHeight(18);
    auto *kFull = new QLabel(QStringLiteral("Full verdi"), kolonner);
    // The columns at x 310 and 425, each 110 wide, are repeated in the sum row and in
    // ByggRutenett; change them together or headings, amounts and sums no longer line up.
    kFull->setGeometry(310, 0, 110, 18);
    kFull->setAlignment(Qt::AlignRight);
    auto *kSaldo = new QLabel(QStringLiteral("Selgers saldoverdi"), kolonner);
    kSaldo->setGeometry(425, 0, 110, 18);
    kSaldo->setAlignment(Qt::AlignRight);
    hoved->addWidget(kolonner);

    sbObjekter = new QScrollArea(this);
    // The grid sets its own size in ByggRutenett, so the scroll area must not stretch it.
    sbObjekter->setWidgetResizable(false);
    FRutenett = new QWidget;
    sbObjekter->setWidget(FRutenett);
    hoved->addWidget(sbObjekter, 1);

    auto *sum = new QWidget(this);
    sum->setFixedHeight(24);
    auto *lSum = new QLabel(QStringLiteral("Sum"), sum);
    lSum->setGeometry(4, 2, 300, 20);
    QFont f = lSum->font();
    f.setBold(true);
    lSum->setFont(f);
    edSumFullverdi = new NumberEdit(sum);
    edSumSaldoverdi = new NumberEdit(sum);
    edSumFullverdi->setGeometry(310, 2, 110, 20);
    edSumSaldoverdi->setGeometry(425, 2, 110, 20);
    for (NumberEdit *e : {edSumFullverdi, edSumSaldoverdi}) {
        e->setReadOnly(true);
        e->SetVisNull(true);
    }
    hoved->addWidget(sum);

    btnOK = tb::bunnrad(
        this, hoved,
        {{QStringLiteral("Alminnelig g\u00e5rdsbruk"), QStringLiteral("2022-04-Info-om-Aktiv-og-passiv-virksomhet.pdf")},
         {QStringLiteral("Aktiv/passiv virksomhet"), QStringLiteral("2022-04-Info-om-Aktiv-og-passiv-virksomhet.pdf")},
         {QStringLiteral("Odel og \u00e5sete"), QStringLiteral("2022-04-Info-om-Odel-og-\u00e5sete.pdf")}});

    connect(btnLeggTil, &QPushButton::clicked, this, &EiendomsverdierDialog::LeggTil);
    connect(btnImport, &QPushButton::clicked, this, &EiendomsverdierDialog::ImporterFraRegnskap);

    try {
        FModell.liste = FFil.load();
        // Taken before older figures, sorting or the standard set touch the list, so it mirrors
        // what was read.
        FLest = FModell.liste;
        // The question is asked only when the file had damaged lines. Yes drops them from what is
        // kept for the next save; the wording follows the count, "linjen" for 1 and "linjene" for
        // more.
        if (!FFil.skadde().isEmpty() &&
            tb::msg::yesNo(tb::VerdierEiendom::skadeMelding(FFil.skadde()) +
                             QStringLiteral("\n\nVil du fjerne %1 fra filen n\u00e5r vinduet lukkes? Svarer du Nei, "
                                            "blir %2 st\u00e5ende uendret.")
                                 .arg(FFil.skadde().size() == 1 ? QStringLiteral("linjen") : QStringLiteral("linjene"),
                                      FFil.skadde().size() == 1 ? QStringLiteral("den") : QStringLiteral("de")),
                         this, true))
            FFil.forkastSkadde();
    } catch (const tb::EVerdierEiendom &e) {
        // Makes done close without saving, so a file that couldn't be read is not overwritten by
        // the list shown in its place.
        FLesefeil = true;
        Feil(e.melding());
    }
}

void EiendomsverdierDialog::Feil(const QString &tekst)
{
    tb::msg::error(tekst, this);
}

// Failure here doesn't stop the window from opening: the message is shown and the list stays as
// read, since the model takes in either all the older figures or none.
void EiendomsverdierDialog::OverforGamleTall()
{
    tb::SentralData sentral(FKatalog);
    try {
        if (!sentral.load())
            return;
        FModell.overforGamleTall(sentral);
    } catch (const tb::ESentralData &e) {
        Feil(QString::fromUtf8(e.what()));
    } catch (const tb::EIntOverflow &) {
        Feil(Overflyt);
    }
}

// Throws away all rows and builds them anew from the model. Pass true when objects were added or
// the list was replaced, false to keep the rows where the user last saw them.
void EiendomsverdierDialog::ByggRutenett(bool sorter)
{
    FRutenett->setUpdatesEnabled(false);
    // The widgets are deleted at once, not later, so this must not run inside an event or signal
    // of one of them; the row buttons and the event filter therefore queue their calls.
    qDeleteAll(FRutenett->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    if (sorter)
        FModell.sorter();
    // Also reached when the user deletes the last object: the standard set then comes back, so the
    // grid is never without rows.
    if (FModell.liste.isEmpty()) {
        FModell.leggTilStandardsett();
        FModell.sorter();
    }

    // The filter is a child of the dialog, not of the grid, and so survives the deletion above.
    QObject *filter = findChild<QObject *>(QLatin1String(Verdifeltfilter::Navn), Qt::FindDirectChildrenOnly);
    if (!filter)
        filter = new Verdifeltfilter(this);
    const QStyle *st = style();
    int y = 0;
    FRader = 0;
    FOverskrifter.clear();
    int forrige = 0;
    for (qsizetype i = 0; i < FModell.liste.size(); ++i) {
        const Verdier2020 &v = FModell.liste.at(i);
        // A heading goes in wherever the category differs from the row above, which gives one per
        // category only while the list is sorted. Without sorting, categories 0, 1, 0 give three.
        // The test on the first row is needed because forrige starts at 0, itself a valid
        // category.
        if (i == 0 || v.NARINGSTYPE != forrige) {
            const QString tekst = tb::VerdierEiendom::overskrift(v.NARINGSTYPE);
            if (!tekst.isEmpty()) {
                auto *h = new QLabel(tekst, FRutenett);
                QFont f = h->font();
                f.setBold(true);
                h->setFont(f);
                h->setGeometry(4, y, 300, Radavstand);
                FOverskrifter << tekst;
                y += Radavstand;
            }
        }
        forrige = v.NARINGSTYPE;

        auto *navn = new QLabel(FRutenett);
        // The user's own description replaces the group text, which then moves to the tooltip.
        if (v.BESKRIVELSE.isEmpty()) {
            navn->setText(v.KOSTPRISOPPGAVE);
        } else {
            navn->setText(v.BESKRIVELSE);
            navn->setToolTip(v.KOSTPRISOPPGAVE);
        }
        navn->setGeometry(16, y, 290, Radavstand);
        auto *full = new NumberEdit(FRutenett);
        auto *saldo = new NumberEdit(FRutenett);
        full->setGeometry(310, y, 110, Radavstand);
        saldo->setGeometry(425, y, 110, Radavstand);
        for (NumberEdit *e : {full, saldo}) {
            e->setReadOnly(true);
            e->SetVisNull(true);
            e->setProperty(IdEgenskap, v.ID);
            e->installEventFilter(filter);
            e->setCursor(Qt::PointingHandCursor);
            e->setToolTip(QStringLiteral("Dobbeltklikk for \u00e5 endre objektet"));
            e->setStyleSheet(QStringLiteral("background-color: #f0f0f0;"));
        }
        full->SetVerdi(v.FULLVERDI);
        saldo->SetVerdi(v.SALDOVERDI);
        full->setObjectName(QStringLiteral("full_%1").arg(v.ID));
        saldo->setObjectName(QStringLiteral("saldo_%1").arg(v.ID));
        // Must come after the loop above, whose grey background and tooltip it replaces. Only the
        // balance is marked, as the import fills in no full value.
        if (v.IMPORTERT) {
            saldo->setStyleSheet(QStringLiteral("background-color: #a6caf0;"));
            saldo->setToolTip(QStringLiteral("Denne opplysningen er hentet fra regnskapet"));
        }
        // Copied because v refers into the list, which may have changed by the time a button is
        // clicked.
        const std::int32_t id = v.ID;
        const struct {
            QStyle::StandardPixmap bilde;
            const char16_t *hint;
            const char *navn;
            void (EiendomsverdierDialog::*handling)(std::int32_t);
        } knapper[] = {
            {QStyle::SP_FileDialogDetailedView, u"Endre", "endre", &EiendomsverdierDialog::Endre},
            {QStyle::SP_ArrowRight, u"Trekk ut en del", "splitt", &EiendomsverdierDialog::Splitt},
            {QStyle::SP_DialogDiscardButton, u"Slett", "slett", &EiendomsverdierDialog::Slett},
        };
        // The buttons stand at x 540, 562 and 584, so the last one ends at 604, inside the grid's
        // width of 610.
        int x = 540;
        for (const auto &k : knapper) {
            auto *b = new QToolButton(FRutenett);
            b->setIcon(st->standardIcon(k.bilde));
            b->setToolTip(QString::fromUtf16(k.hint));
            b->setAutoRaise(true);
            b->setGeometry(x, y, Radavstand, Radavstand);
            b->setProperty(IdEgenskap, id);
            b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(k.navn)).arg(id));
            const auto handling = k.handling;
            // The handler is queued so that the button's click is finished before a rebuild
            // deletes the button.
            connect(b, &QToolButton::clicked, this, [this, handling, id] {
                QMetaObject::invokeMethod(
                    this, [this, handling, id] { (this->*handling)(id); }, Qt::QueuedConnection);
            });
            x += Radavstand + 2;
        }
        y += Radavstand;
        ++FRader;
    }
    FRutenett->resize(610, std::max(y, 1));
    // Qt keeps child widgets hidden when they are added to a parent that is already visible, so
    // after the first build they need an explicit show.
    for (QWidget *w : FRutenett->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->show();
    FRutenett->setUpdatesEnabled(true);
    FRutenett->update();

    try {
        edSumFullverdi->SetVerdi(FModell.sumFullverdi());
        edSumSaldoverdi->SetVerdi(FModell.sumSaldoverdi());
    } catch (const tb::EIntOverflow &) {
        // Both sums are cleared even if only one overflowed, so no total from an earlier build
        // stays beside the new rows.
        edSumFullverdi->setText(QString());
        edSumSaldoverdi->setText(QString());
        Feil(Overflyt);
    }
}

// The object enters the list only after OK, so cancelling leaves nothing to undo.
void EiendomsverdierDialog::LeggTil()
{
    Verdier2020 v;
    try {
        v = FModell.nyttObjekt();
    } catch (const tb::EIntOverflow &) {
        Feil(Overflyt);
        return;
    }
    visObjektdialog(v, this, true);
    if (v.ID == 0)
        return;
    FModell.liste << v;
    ByggRutenett(true);
}

// The call arrives through the event queue, so the object may be gone by now; an unknown ID is
// simply ignored.
void EiendomsverdierDialog::Endre(std::int32_t id)
{
    const qsizetype i = FModell.indeks(id);
    if (i < 0)
        return;
    // The dialog edits a copy, so the model is untouched until erstatt puts the accepted record
    // in.
    Verdier2020 v = FModell.liste.at(i);
    visObjektdialog(v, this, false);
    if (v.ID == 0)
        return;
    FModell.erstatt(v);
    // No sorting, so the edited row stays in place even if its category, group or amount changed.
    ByggRutenett(false);
}

void EiendomsverdierDialog::Splitt(std::int32_t id)
{
    const qsizetype i = FModell.indeks(id);
    if (i < 0)
        return;
    if (!tb::msg::yesNo(QStringLiteral("Med denne funksjonen kan du trekke ut opplysninger om en eiendel.\n"
                                       "Du f\u00e5r fram et skjermbidle der du registrerer informasjon om eiendelen "
                                       "som trekkes ut av den eksisterende posten.\n"
                                       "Verdien i den eksisterende posten blir redusert tilsvarende.\n\n"
                                       "Vil du fortsette?"),
                        this))
        return;
    // The dialog opens with the existing object's values, and the user changes them to describe
    // the part taken out. With 1000 in the object, entering 300 leaves 700; accepting 1000
    // unchanged leaves 0 and moves the whole amount to the new object.
    Verdier2020 v = FModell.liste.at(i);
    visObjektdialog(v, this, false);
    if (v.ID == 0)
        return;
    try {
        // The original ID picks the object to reduce; the ID in v is replaced by a new one in the
        // model.
        FModell.splitt(id, v);
    } catch (const tb::EIntOverflow &) {
        Feil(Overflyt);
        return;
    }
    ByggRutenett(true);
}

// Deletes without asking. The remaining rows keep their order, so no sorting is needed.
void EiendomsverdierDialog::Slett(std::int32_t id)
{
    FModell.slett(id);
    ByggRutenett(false);
}

void EiendomsverdierDialog::ImporterFraRegnskap()
{
    if (!tb::msg::yesNo(QStringLiteral("Regnskapsopplysningene vil legges til i listen.\n"
                                       "Eksisterende opplysninger bli ikke slettet. (Det gjelder ogs\u00e5 "
                                       "regnskapsopplysninger som er importert tidligere.\n"
                                       "Tall fra regnskapet merkes med bl\u00e5 bagrunn.\n\n"
                                       "Vil du importere regnskapsdata?"),
                        this))
        return;
    const tb::RegnskapImport import(FKatalog);
    // Without an import file the lines already in FImportLinjer are used; if there are none,
    // nothing is added.
    if (import.harImportFil())
        FImportLinjer = import.lagredeVerdier();
    try {
        FModell.importerFraRegnskap(FImportLinjer);
    } catch (const tb::EIntOverflow &) {
        Feil(Overflyt);
        return;
    }
    ByggRutenett(true);
}

// QDialog comes here for OK, Escape and the window's close button alike, so each of them saves; r
// is only passed on. Returning without calling QDialog::done keeps the window open.
void EiendomsverdierDialog::done(int r)
{
    try {
        // Worked out before anything is written, so an overflow stops the close while the file is
        // still untouched.
        FGammel = FModell.gammelStruktur();
    } catch (const tb::EIntOverflow &) {
        Feil(Overflyt);
        return; // stays open; nothing written
    }
    // Reset at each attempt, since an earlier one may have left the window open.
    FLagret = false;
    if (FLesefeil) {
        QDialog::done(r);
        return;
    }
    try {
        if (FFil.endretSiden()) {
            if (!TaMedEndringerFraFil())
                return; // stays open with the file's values
            // The list may just have been replaced by the file's, so the older structure must be
            // worked out again to match what is saved.
            FGammel = FModell.gammelStruktur();
        }
        FFil.save(FModell.liste);
        FLagret = true;
    } catch (const tb::EVerdierEiendom &e) {
        // After a file error the window still closes, but FLagret stays false and VisModal's
        // caller gets no new values. An overflow keeps the window open instead.
        Feil(e.melding());
    } catch (const tb::EIntOverflow &) {
        Feil(Overflyt);
        return;
    }
    QDialog::done(r);
}

// Called when the file has changed since it was read. True means done may save FModell as it now
// stands; false means the user chose the file's values and should see them before closing again.
bool EiendomsverdierDialog::TaMedEndringerFraFil()
{
    // Compares content and order with the list as last read.
    if (FModell.liste == FLest) {
        // Nothing changed here: the file's values are taken as they are.
        FModell.liste = FFil.load();
        FLest = FModell.liste;
        return true;
    }
    const QString sporsmal =
        QStringLiteral("Eiendomsverdiene er endret i et annet program (for eksempel en kalkyle) etter at dette "
                       "vinduet ble \u00e5pnet.\r\n\r\nJa: lagre verdiene i dette vinduet over endringene.\r\n"
                       "Nei: vis verdiene slik de er lagret n\u00e5, uten endringene gjort i dette vinduet.");
    if (tb::msg::yesNo(sporsmal, this))
        return true;
    FModell.liste = FFil.load();
    // The file's list becomes the new baseline, so closing again without edits counts as
    // unchanged.
    FLest = FModell.liste;
    ByggRutenett(true);
    return false;
}

bool EiendomsverdierDialog::VisModal(const QString &caseFolder, tb::VerdierFastEiendomOld &aVerdier,
                                         bool aKonvertert, QWidget *parent)
{
    EiendomsverdierDialog d(caseFolder, parent);
    // The older figures go in before the standard set, so that an empty
    // standard object cannot override a transferred one's flags.
    if (!aKonvertert)
        d.OverforGamleTall();
    // Sorts, and adds the standard set if neither the file nor the older figures gave any objects.
    d.ByggRutenett(true);
    // The result of exec is not used, because cancelling saves too; FLagret is what counts.
    // aVerdier is left alone unless the save succeeded.
    d.exec();
    if (!d.FLagret)
        return false;
    aVerdier = d.FGammel;
    return true;
}
