/*
 * Keeps a case's checklist ticks and note in two text files, builds their printouts and lets the
 * user edit both in a panel. Loading takes the points from the template, looks up their ticks in
 * the case folder and fills the widgets; saving reads the widgets back. FEndret marks edits that
 * wait for a save, and FLaster keeps the filling of the widgets from counting as edits. Edits
 * whose save failed lie in a map shared by the panels, and Hent lays them over what it read from
 * disk. Hent must save before FKatalog changes, or edits would land in the wrong case.
 */
#include "ChecklistPanel.h"
#include "Paths.h"

#include "Clock.h"
#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "MessageService.h"
#include "Konstanter.h"
#include "Logg.h"
#include "TunbytteApplication.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QSet>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace Sjekkliste {

// The text of a point is also its key in the case's file. With a changed wording, ticks saved
// under the old one are no longer found.
QStringList StandardPunkter()
{
    return {QStringLiteral("Skrevet ut sp\u00f8rreskjema"),
            QStringLiteral("Sendt sp\u00f8rreskjema"),
            QStringLiteral("Mottatt sp\u00f8rreskjema fra kunde"),
            QStringLiteral("Utskrift panteattest"),
            QStringLiteral("Takster eiendom mottatt"),
            QStringLiteral("Takster l\u00f8s\u00f8re mottatt"),
            QStringLiteral("Lagt inn sentrale data"),
            QStringLiteral("Kj\u00f8rt kalkyler"),
            QStringLiteral("Skrive dokumenter"),
            QStringLiteral("Sjekkliste tinglysning"),
            QStringLiteral("Godkjent fra involverte parter"),
            QStringLiteral("Sendt sorenskriver"),
            QStringLiteral("Sendt skattefogd"),
            QStringLiteral("Takke for oppdraget"),
            QStringLiteral("Sendt faktura")};
}

QString MalFil()
{
    return tb::Paths::checklistTemplate();
}

QStringList Mal()
{
    // Tested before MalFil() is called, so the list also works without a settings object.
    if (!KvernloKonstanter)
        return StandardPunkter();
    const QString fil = MalFil();
    if (!tb::fs::isFile(fil))
        return StandardPunkter();
    tb::TextFile tf;
    // A template that exists but cannot be read is an error and not a reason to fall back: the
    // standard points would otherwise replace the office's own without notice.
    if (!tf.load(fil))
        throw tb::EFileError(fil);
    return tf.lines;
}

QList<bool> LesAvkrysning(const QString &katalog, const QStringList &punkter)
{
    // The result has one entry per point on every return, so Hent can index it by the same number
    // as the points.
    QList<bool> out(punkter.size(), false);
    if (katalog.isEmpty())
        return out;
    const QString fil = tb::Paths::in(katalog, tb::Paths::ChecklistFile);
    if (!tb::fs::isFile(fil))
        return out;
    tb::TextFile tf;
    if (!tf.load(fil))
        throw tb::EFileError(fil);
    // Goes by the points and not by the file, so lines that match no point are passed over. The
    // next save drops them, as LagreAvkrysning writes only the points it is given.
    for (qsizetype i = 0; i < punkter.size(); ++i) {
        for (const QString &line : std::as_const(tf.lines)) {
            // "Sendt faktura=True" splits into the name and "True". A line without "=" is all name
            // and leaves its point unticked.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QString navn = eq < 0 ? line : line.left(eq);
            if (navn.compare(punkter.at(i), Qt::CaseInsensitive) == 0) {
                // The value is compared exactly, unlike the name: "true" or "True " with a
                // trailing space counts as unticked.
                out[i] = eq >= 0 && line.mid(eq + 1) == QLatin1String("True");
                break;
            }
        }
    }
    return out;
}

// Replaces the whole file. Points beyond the end of avkrysset are written as False. The folder
// must be a real one; Lagre returns before this call when no case is loaded.
void LagreAvkrysning(const QString &katalog, const QStringList &punkter, const QList<bool> &avkrysset)
{
    QStringList lines;
    for (qsizetype i = 0; i < punkter.size(); ++i)
        lines << punkter.at(i) +
                     (i < avkrysset.size() && avkrysset.at(i) ? QStringLiteral("=True") : QStringLiteral("=False"));
    const QString fil = tb::Paths::in(katalog, tb::Paths::ChecklistFile);
    if (!tb::TextFile::writeLines(fil, lines))
        throw tb::EFileError(fil);
}

QStringList LesHusk(const QString &katalog, tb::TextEncoding *encoding)
{
    // Set first, so the caller has a usable encoding also when there is no folder or no file.
    if (encoding)
        *encoding = tb::TextEncoding::Windows1252;
    if (katalog.isEmpty())
        return {};
    const QString fil = tb::Paths::in(katalog, tb::Paths::NotePadFile);
    if (!tb::fs::isFile(fil))
        return {};
    tb::TextFile tf;
    if (!tf.load(fil))
        throw tb::EFileError(fil);
    // Handed back so that LagreHusk can write the note in the encoding it was read in.
    if (encoding)
        *encoding = tf.encoding;
    return tf.lines;
}

void LagreHusk(const QString &katalog, const QStringList &linjer, tb::TextEncoding encoding)
{
    const QString fil = tb::Paths::in(katalog, tb::Paths::NotePadFile);
    if (!tb::TextFile::writeLines(fil, linjer, encoding))
        throw tb::EFileError(fil);
}

tb::TextPrinter Utskrift(const QString &overskrift, const QStringList &linjer, const QString &hale)
{
    using S = tb::TextPrinter::Style;
    tb::TextPrinter p;
    p.addEmpty(3, S::Heading);
    p.add(overskrift, S::Heading);
    p.addEmpty(1, S::Heading);
    p.add(linjer, S::Line);
    p.addEmpty(4, S::Line);
    // The user name and the time are fixed here, when the printout is built, and not when it is
    // sent to the printer.
    p.add(tb::TextPrinter::footer(tb::TextPrinter::activeUserName(), tb::now(), hale, true), S::Footer);
    return p;
}

tb::TextPrinter SjekklisteUtskrift(const QString &selgersNavn, const QStringList &punkter, const QList<bool> &avkrysset,
                                   const QString &hale)
{
    QStringList linjer;
    // A ticked point becomes "   [X] Sendt faktura", an unticked one "   [ ] Sendt faktura"; a
    // missing tick prints as unticked.
    for (qsizetype i = 0; i < punkter.size(); ++i)
        linjer << QStringLiteral("   ") +
                      (i < avkrysset.size() && avkrysset.at(i) ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) +
                      punkter.at(i);
    return Utskrift(QStringLiteral("  Utskrift av sjekkliste for ") + selgersNavn, linjer, hale);
}

tb::TextPrinter HuskUtskrift(const QString &selgersNavn, const QStringList &linjer, const QString &hale)
{
    QStringList l;
    for (const QString &s : linjer)
        l << QStringLiteral("   ") + s;
    return Utskrift(QStringLiteral("  Utskrift av huskelapp for ") + selgersNavn, l, hale);
}

} // namespace Sjekkliste

// ---------------------------------------------------------------------------

namespace {

// Checklist and note edits that could not be saved, per case folder, and the
// folders whose save error was shown: for the run, shared by every panel.
struct Ulagret {
    // Matched to the list by position and not by the text of the points.
    QList<bool> avkrysset;
    QString husk;
};

// The key is the folder string as it was given to Hent, so the same folder spelt in another way
// would be another entry.
QMap<QString, Ulagret> &ulagrede()
{
    static QMap<QString, Ulagret> m;
    return m;
}

// A folder stays here from its first failed save until a save works or the edits are dropped;
// failures in between show no message.
QSet<QString> &feilVist()
{
    static QSet<QString> s;
    return s;
}

QLabel *lenke(QWidget *parent, const QString &name)
{
    // The target "#" leads nowhere: the label only needs a link to emit linkActivated, which the
    // panel connects to printing.
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">[Skriv ut]</a>"), parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

QLabel *overskrift(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

SjekklistePanel::SjekklistePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panSjekkliste"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);

    // A child of a splitter is placed in the order it is made, so this part must be created before
    // bunn to lie on top and have index 0.
    auto *topp = new QWidget(splitter);
    auto *toppLayout = new QVBoxLayout(topp);
    toppLayout->setContentsMargins(0, 0, 0, 0);
    auto *rad1 = new QHBoxLayout;
    lblSjekkliste = overskrift(topp, QStringLiteral("Sjekkliste for tunbyttet"));
    lnkSkrivUtSjekk = lenke(topp, QStringLiteral("lnkSkrivUtSjekk"));
    rad1->addWidget(lblSjekkliste);
    rad1->addStretch();
    rad1->addWidget(lnkSkrivUtSjekk);
    toppLayout->addLayout(rad1);
    lstSjekkliste = new QListWidget(topp);
    lstSjekkliste->setObjectName(QStringLiteral("lstSjekkliste"));
    toppLayout->addWidget(lstSjekkliste);
    SetSjekklisteHint(
        QStringLiteral("Kryss av sjekklisten for \u00e5 kvalitetssikre at alle punkter er gjennomf\u00f8rt. "
                       "Systemadministrator kan endre hvordan sjekklisten ser ut."));

    auto *bunn = new QWidget(splitter);
    auto *bunnLayout = new QVBoxLayout(bunn);
    bunnLayout->setContentsMargins(0, 0, 0, 0);
    auto *rad2 = new QHBoxLayout;
    lblHusk = overskrift(bunn, QStringLiteral("Huskelapp for tunbyttet"));
    lnkSkrivUtHusk = lenke(bunn, QStringLiteral("lnkSkrivUtHusk"));
    rad2->addWidget(lblHusk);
    rad2->addStretch();
    rad2->addWidget(lnkSkrivUtHusk);
    bunnLayout->addLayout(rad2);
    memHusk = new QPlainTextEdit(bunn);
    memHusk->setObjectName(QStringLiteral("memHusk"));
    memHusk->setToolTip(QStringLiteral("Huskelapp for dette tunbytte"));
    memHusk->setStatusTip(QStringLiteral("Huskelapp for dette tunbytte"));
    bunnLayout->addWidget(memHusk);
    // Extra height is shared about 3 to 2: of 100 more pixels the checklist gets some 60 and the
    // note 40.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    lstSjekkliste->installEventFilter(this);
    memHusk->installEventFilter(this);

    // itemChanged also fires when code sets a tick, so punktKlikket has to test FLaster itself.
    connect(lstSjekkliste, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { tb::guarded([this, item] { punktKlikket(item); }); });
    connect(memHusk, &QPlainTextEdit::textChanged, this, [this] {
        if (!FLaster)
            FEndret = true;
    });
    connect(lnkSkrivUtSjekk, &QLabel::linkActivated, this, [this] { SkrivUtSjekk(); });
    connect(lnkSkrivUtHusk, &QLabel::linkActivated, this, [this] { SkrivUtHusk(); });

    // Starts the panel with no case. It must come last, since it fills the widgets made above.
    Hent(QString(), QString());
}

void SjekklistePanel::SetSjekklisteHint(const QString &hint)
{
    lstSjekkliste->setToolTip(hint);
    lstSjekkliste->setStatusTip(hint);
}

void SjekklistePanel::Hent(const QString &katalog, const QString &selgersNavn)
{
    // The result is not needed: when the save fails, Lagre has already put the edits in the shared
    // map, and the change of case goes on.
    LagreHvisEndret();

    // All reading is done into locals before a widget is touched. If a file cannot be read, the
    // exception leaves the old case on screen with its own FKatalog.
    const QStringList punkter = Sjekkliste::Mal();
    const QList<bool> avkrysset = Sjekkliste::LesAvkrysning(katalog, punkter);
    tb::TextEncoding enc = tb::TextEncoding::Windows1252;
    const QStringList husk = Sjekkliste::LesHusk(katalog, &enc);

    // Without this, each item added and the new note text would set FEndret, and the ticks could
    // be logged and saved as if the user had made them.
    FLaster = true;
    lstSjekkliste->clear();
    for (qsizetype i = 0; i < punkter.size(); ++i) {
        auto *item = new QListWidgetItem(punkter.at(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(avkrysset.at(i) ? Qt::Checked : Qt::Unchecked);
        lstSjekkliste->addItem(item);
    }
    memHusk->setPlainText(husk.join(QLatin1Char('\n')));
    FLaster = false;

    FKatalog = katalog;
    FSelgersNavn = selgersNavn;
    FHuskEncoding = enc;
    FEndret = false;

    // Edits that could not be saved into this case come back.
    const auto ulagret = ulagrede().constFind(katalog);
    // An empty folder means no case and has nothing to restore.
    if (!katalog.isEmpty() && ulagret != ulagrede().constEnd()) {
        FLaster = true;
        // Stops at the shorter of the two lists, since the template may have got more or fewer
        // points after the failed save.
        for (int i = 0; i < lstSjekkliste->count() && i < ulagret->avkrysset.size(); ++i)
            lstSjekkliste->item(i)->setCheckState(ulagret->avkrysset.at(i) ? Qt::Checked : Qt::Unchecked);
        memHusk->setPlainText(ulagret->husk);
        FLaster = false;
        // The restored edits are still not on disk, so the panel counts as changed and the next
        // save tries again. The map entry stays until that save works.
        FEndret = true;
    }
}

bool SjekklistePanel::Lagre()
{
    if (FKatalog.isEmpty())
        return true;
    // The checklist first, then the note pad; a failed write leaves the
    // panel marked as changed so the next save tries again.
    try {
        // When only the note fails, the new checklist is already on disk; the next try writes both
        // again.
        Sjekkliste::LagreAvkrysning(FKatalog, Punkter(), Avkrysset());
        Sjekkliste::LagreHusk(FKatalog, Huskelapp(), FHuskEncoding);
    } catch (const tb::EFileError &e) {
        // Takes the place of an earlier entry for the folder, so the latest edits are the ones
        // that come back.
        ulagrede().insert(FKatalog, {Avkrysset(), memHusk->toPlainText()});
        if (!feilVist().contains(FKatalog)) {
            // Noted before the message is shown: the message can take the focus from the list or
            // the note, which calls Lagre again through eventFilter, and that call must not open a
            // second message.
            feilVist().insert(FKatalog);
            tb::msg::error(QStringLiteral("Sjekklisten og huskelappen ble ikke lagret.\r\n") + e.message(), this);
        }
        return false;
    }
    // The state is cleared before the signal, so a slot on lagret that asks Endret() gets false.
    FEndret = false;
    ulagrede().remove(FKatalog);
    feilVist().remove(FKatalog);
    emit lagret(FKatalog);
    return true;
}

bool SjekklistePanel::LagreHvisEndret()
{
    // Lagre is not called when nothing has changed, so lagret is not emitted either, and the
    // answer is true.
    return !FEndret || Lagre();
}

void SjekklistePanel::Forkast()
{
    // The widgets keep their contents. With the flag cleared, the next Hent does not try to write
    // them to the folder.
    FEndret = false;
    ulagrede().remove(FKatalog);
    feilVist().remove(FKatalog);
}

QStringList SjekklistePanel::Punkter() const
{
    QStringList out;
    for (int i = 0; i < lstSjekkliste->count(); ++i)
        out << lstSjekkliste->item(i)->text();
    return out;
}

// In the same order as Punkter(), since the save and the printout pair the two lists by index.
QList<bool> SjekklistePanel::Avkrysset() const
{
    QList<bool> out;
    for (int i = 0; i < lstSjekkliste->count(); ++i)
        out << (lstSjekkliste->item(i)->checkState() == Qt::Checked);
    return out;
}

QStringList SjekklistePanel::Huskelapp() const
{
    return tb::TextFile::splitLines(memHusk->toPlainText());
}

void SjekklistePanel::punktKlikket(QListWidgetItem *item)
{
    // Changes made while the list is being filled are not the user's.
    if (FLaster || !item)
        return;
    FEndret = true;
    if (FKatalog.isEmpty())
        return;
    const bool ticked = item->checkState() == Qt::Checked;
    // Only ticking is logged, not unticking, and the line is written before the save is tried.
    if (ticked)
        LoggFoerFil(tb::Paths::logFile(FKatalog),
                    QStringLiteral("Sjekkliste ") + item->text() + QStringLiteral(" settes OK"));
    const QString katalog = FKatalog;
    if (FLagreStraks)
        Lagre();
    emit punktEndret(katalog, item->text(), ticked);
}

bool SjekklistePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Saves on each loss of focus, also without edits, so lagret can be emitted with nothing new
    // in the files. When the owner saves itself, FLagreStraks is off and this does nothing.
    if (event->type() == QEvent::FocusOut && FLagreStraks && (watched == lstSjekkliste || watched == memHusk))
        tb::guarded([this] { Lagre(); });
    // The event is passed on, so the widgets still do their own work when the focus leaves.
    return QWidget::eventFilter(watched, event);
}

bool SjekklistePanel::SkrivUtSjekk()
{
    // Prints what the panel shows now, unsaved ticks included.
    return Sjekkliste::SjekklisteUtskrift(FSelgersNavn, Punkter(), Avkrysset(), FHale).printWithDialog(this);
}

bool SjekklistePanel::SkrivUtHusk()
{
    return Sjekkliste::HuskUtskrift(FSelgersNavn, Huskelapp(), FHale).printWithDialog(this);
}
