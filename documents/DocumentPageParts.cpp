/*
 * Builds the controls that document pages share and carries out what they do: the work and history
 * boxes, the help browser, the finished mark and the handling of versions. The functions keep no
 * state; the page passes in its widgets and its DocumentVersions object. Version actions go from
 * the selected row to a file, then through the user's answers to DocumentVersions, and end by
 * filling the list again. The row number serves as the version index, so the list must keep the
 * order of FilListe. Steps that can fail hand back a text, which is shown to the user.
 */
#include "DocumentPageParts.h"

#include "CasePage.h"
#include "Clock.h"
#include "DocumentVersions.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "LaasSporsmal.h"
#include "MessageService.h"
#include "Paths.h"
#include "ShellService.h"
#include "TunbytteApplication.h"
#include "AktivTilstand.h"
#include "Logg.h"
#include "Konvertering.h"
#include "TunbytteVindu.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tb::docpage {

QPushButton *knapp(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    // A leading bar is not part of the text shown: "|Slette valgt versjon." becomes "Slette valgt
    // versjon.".
    const QString kort = hint.startsWith(QLatin1Char('|')) ? hint.mid(1) : hint;
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(kort);
    b->setStatusTip(kort);
    return b;
}

// The struct returned holds plain pointers. The widgets belong to the box and the box to parent,
// so they are deleted with it and a copy of the struct owns nothing.
ArbeidsBoks arbeidsBoks(QWidget *parent, const QString &tittel, const char *navn, const QString &hint,
                        const QString &ferdigTekst, const QString &ferdigHint)
{
    ArbeidsBoks a;
    a.boks = new QGroupBox(tittel, parent);
    a.boks->setObjectName(QLatin1String(navn));
    if (!hint.isEmpty())
        a.boks->setToolTip(hint);
    a.layout = new QVBoxLayout(a.boks);
    a.status = new QLabel(a.boks);
    a.status->setObjectName(QStringLiteral("Status"));
    a.ferdig = new QCheckBox(ferdigTekst, a.boks);
    a.ferdig->setObjectName(QStringLiteral("cbFerdig"));
    a.ferdig->setToolTip(ferdigHint);
    a.layout->addWidget(a.status);
    a.layout->addWidget(a.ferdig);
    return a;
}

ArbeidsBoks dokumentBoks(QWidget *parent, QPushButton *&btnOpne)
{
    ArbeidsBoks a = arbeidsBoks(
        parent, QStringLiteral("Arbeidsdokument"), "grpArbeidsdokument",
        QStringLiteral("Arbeidsdokumentet er dokumentet som du arbeider med."),
        QStringLiteral("Dokument er ferdig behandlet"),
        QStringLiteral("Når dokumentet er ferdig behandlet vil ingen sentrale data vil bli overført til dokumentet."));
    // The button is handed back through the reference, so the page can connect it; the box owns
    // it.
    btnOpne = knapp(a.boks, "btnOpne", QStringLiteral("Åpne dokumentet"),
                    QStringLiteral("|Åpner arbeidsversjonen av dokumentet i tekstbehandleren. Import fra sentrale "
                                   "data som bestemt under."));
    a.layout->addWidget(btnOpne);
    return a;
}

QPushButton *tilbakestillDokumentKnapp(QWidget *parent)
{
    return knapp(parent, "btnTilbakestill", QStringLiteral("Tilbakestille dokumetet"),
                 QStringLiteral("|Sletter gjeldende arbeidsdokument og kopierer inn ny mal."));
}

HistorikkBoks historikkBoks(QWidget *parent, const QString &listeHint, const QString &versjonHint)
{
    HistorikkBoks h;
    h.boks = new QGroupBox(QStringLiteral("Historikk"), parent);
    h.boks->setObjectName(QStringLiteral("grpHistorikk"));
    h.boks->setToolTip(QStringLiteral("Ulike versjoner av arbeidsdokumentet. Sikkerhetskopi/historikk."));
    auto *hl = new QVBoxLayout(h.boks);
    h.liste = new QListWidget(h.boks);
    h.liste->setObjectName(QStringLiteral("FilListe"));
    h.liste->setToolTip(listeHint);
    h.versjon = knapp(h.boks, "btnVersjon", QStringLiteral("Lag versjon"), versjonHint);
    h.slett =
        knapp(h.boks, "btnSlett", QStringLiteral("Slett valgt versjon"), QStringLiteral("|Slette valgt versjon."));
    h.apne = knapp(h.boks, "btnApne", QStringLiteral("Åpne valgt versjon"), QStringLiteral("|Åpne valgt versjon."));
    hl->addWidget(h.liste, 1);
    // The grid must exist before leggTil is called, since that method reads its count. It gets its
    // owner when it is added to the box's layout below.
    h.knapper = new QGridLayout;
    for (QPushButton *b : {h.versjon, h.slett, h.apne})
        h.leggTil(b);
    hl->addLayout(h.knapper);
    return h;
}

// The place follows from the number of buttons already there, two to a row: the first three get
// (0, 0), (0, 1) and (1, 0), and one added by a page comes at (1, 1). Taking a button out would
// make a later one land on a used place.
void HistorikkBoks::leggTil(QPushButton *knapp)
{
    const int n = knapper->count();
    knapper->addWidget(knapp, n / 2, n % 2);
}

QTextBrowser *hjelpVisning(QWidget *parent)
{
    auto *b = new QTextBrowser(parent);
    b->setObjectName(QStringLiteral("WebBrowser1"));
    // Without this the browser would follow links itself, besides the handler connected below.
    b->setOpenLinks(false);
    // The browser is also the context object, so the connection ends with it. guarded shows an
    // error in the error box instead of letting it pass through Qt's signal code.
    QObject::connect(b, &QTextBrowser::anchorClicked, b,
                     [b](const QUrl &link) { tb::guarded([b, link] { folgHjelpLenke(b, link); }); });
    return b;
}

void folgHjelpLenke(QTextBrowser *browser, const QUrl &link)
{
    // Relative links are resolved against the page now shown, so the browser's source must be a
    // full file URL, as visHjelp sets it.
    const QUrl url = browser->source().resolved(link);
    if (!url.isLocalFile()) {
        tb::ShellService::instance().openUrlOrTell(url);
        return;
    }
    const QString fil = tb::fs::resolve(url.toLocalFile());
    // A link to a file that does not exist does nothing; the page shown stays.
    if (!tb::fs::isFile(fil))
        return;
    QUrl funnet = QUrl::fromLocalFile(fil);
    const QString endelse = QFileInfo(fil).suffix().toLower();
    if (endelse == QLatin1String("htm") || endelse == QLatin1String("html")) {
        // The path taken from the link has no fragment, so it is put back here; a link to
        // "side.htm#del" would otherwise open at the top of the page.
        funnet.setFragment(url.fragment());
        browser->setSource(funnet);
    } else {
        tb::ShellService::instance().openUrlOrTell(funnet);
    }
}

// An empty or missing help file falls back to the standard page. If that is missing too, the
// browser keeps what it shows.
void visHjelp(QTextBrowser *browser, const QString &hjelp)
{
    QString side = hjelp;
    if (side.isEmpty() || !tb::fs::isFile(side))
        side = tb::Paths::noHelpPage();
    if (tb::fs::isFile(side))
        browser->setSource(QUrl::fromLocalFile(side));
}

QString medTid(const QString &mal, const QDateTime &tid)
{
    // Both texts go into one arg call, which fills %1 and %2 in a single pass, so mal must have
    // both places.
    return mal.arg(tid.toString(QStringLiteral("dd.MM.yyyy")), tid.toString(QStringLiteral("hh:mm")));
}

QString aapnetSist()
{
    return medTid(QStringLiteral("Åpnet sist  %1  %2"), tb::Clock::instance().now());
}

QString tunbytteNavn()
{
    return AktivtTunbytte ? AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Navn")) : QString();
}

// Bokmål is the default: no user, a missing attribute or any value other than exactly "False"
// gives true.
bool bokmaal(const CaseContext &context)
{
    return !context.user || context.user->BrukerAttributter.value(QStringLiteral("Bokmål")) != QLatin1String("False");
}

bool erFerdig(tb::KeyValueList *ferdigListe, const QString &knappValgt)
{
    return ferdigListe && StrToBool(ferdigListe->value(knappValgt));
}

// Updates the button on the parent form, the stored mark and the case log. The form and the list
// may each be missing, and the rest is still done. Taking the mark away writes nothing to the log.
void merkFerdig(const CasePage &side, tb::KeyValueList *ferdigListe, const QString &knappValgt, const QString &caption,
                bool ferdig)
{
    if (side.ParentForm())
        side.ParentForm()->SettKnappAttributter(knappValgt, ferdig ? 1 : 0);
    if (ferdigListe)
        ferdigListe->setValue(knappValgt, BoolToStr(ferdig));
    if (ferdig)
        LoggFoerFil(tb::Paths::logFile(side.Context().caseFolder), QStringLiteral("Ferdig med ") + caption);
}

void visHistorikk(QListWidget *liste, const QStringList &items)
{
    // The selection is kept by row number, not by content. After row 1 of three is deleted, the
    // version that moved up to row 1 is selected; after row 2 is deleted, no row is chosen again.
    const int valgt = liste->currentRow();
    liste->clear();
    for (const QString &item : items)
        liste->addItem(ItemPart(item, 0) + QStringLiteral("  ") + ItemPart(item, 1) + QStringLiteral("  ") +
                       item.section(QLatin1Char(';'), 2, 2));
    if (valgt >= 0 && valgt < liste->count())
        liste->setCurrentRow(valgt);
}

int valgtVersjon(const QListWidget *liste)
{
    // Goes by the selection, not the current row, because a list can have a current row with
    // nothing selected.
    const auto sel = liste->selectedItems();
    return sel.isEmpty() ? -1 : liste->row(sel.first());
}

// When the result is empty the user has already been given the reason here, so callers just
// return.
QString valgtVersjonsFil(const DocumentVersions &versjoner, int i, const QString &ingenValgt, QWidget *parent)
{
    if (i < 0) {
        tb::msg::info(ingenValgt, parent);
        return QString();
    }
    QString feil;
    const QString fil = versjoner.VersjonsFil(i, feil);
    if (fil.isEmpty())
        tb::msg::info(feil, parent);
    return fil;
}

// Returns the description of the new version. An empty result means that none was made, whether
// through a missing working file, a cancelled box or an error.
QString lagVersjon(DocumentVersions &versjoner, QListWidget *liste, const QString &ikkeOpprettet, const QString &tittel,
                   QWidget *parent)
{
    if (!versjoner.ArbeidsfilFinnes()) {
        tb::msg::info(ikkeOpprettet, parent);
        return QString();
    }
    const auto beskrivelse = tb::MessageService::instance().input(
        tittel, QStringLiteral("Legg inn en beskrivelse av versjonen.\r\n(Versjonsnummeret settes automatisk)"),
        QString(), parent);
    // A cancelled box gives no value and OK on an empty field gives an empty text; both end
    // without a message.
    if (!beskrivelse || beskrivelse->isEmpty())
        return QString();
    const QString feil = versjoner.LagVersjon(*beskrivelse);
    if (!feil.isEmpty()) {
        tb::msg::info(feil, parent);
        return QString();
    }
    visHistorikk(liste, versjoner.FilListe);
    return *beskrivelse;
}

void slettVersjon(DocumentVersions &versjoner, QListWidget *liste, QWidget *parent)
{
    // The index is read once and used again for the deletion, so the list must not be filled again
    // between here and SlettVersjon.
    const int i = valgtVersjon(liste);
    const QString fil = valgtVersjonsFil(versjoner, i, QStringLiteral("Velg versjon som skal slettes."), parent);
    if (fil.isEmpty() || !tb::fs::isFile(fil))
        return;
    if (!tb::msg::yesNo(QStringLiteral("Vil du slette denne versjonen?"), parent))
        return;
    // The lock's owner is looked up after the user has said yes, so time spent on that question
    // does not make the answer old.
    if (!tb::LaasSporsmal::godta({tb::FilLaas::eier(fil)}, tb::fs::parentPath(fil),
                                 QStringLiteral("Versjonen er \u00e5pen og kan ikke slettes. Lukk den, og pr\u00f8v "
                                                "igjen."),
                                 QStringLiteral("Vil du slette versjonen likevel?"), parent))
        return;
    const QString feil = versjoner.SlettVersjon(i);
    if (!feil.isEmpty())
        tb::msg::info(feil, parent);
    // Filled again after a failure too, so the rows match FilListe whatever the outcome.
    visHistorikk(liste, versjoner.FilListe);
}

// Two answers can stop this before anything is changed: the page's own question, then the one
// about a lock on the working file.
void tilbakestill(DocumentVersions &versjoner, QLabel *status, const QString &sporsmaal, const QString &tilbakestilt,
                  QWidget *parent)
{
    if (!tb::msg::yesNo(sporsmaal, parent))
        return;
    // A lock of this machine refuses; one of another machine is the user's
    // to judge.
    const QString fil = versjoner.Arbeidsfil();
    if (!tb::LaasSporsmal::godta(
            {tb::FilLaas::eier(fil)}, tb::fs::parentPath(fil),
            QStringLiteral("Filen er \u00e5pen og kan ikke tilbakestilles. Lukk den, og pr\u00f8v igjen."),
            QStringLiteral("Vil du tilbakestille likevel?"), parent))
        return;
    QString feil;
    // The status text changes only on success. A failure without a text ends silently, with the
    // old status left standing.
    if (versjoner.Tilbakestill(feil))
        status->setText(tilbakestilt);
    else if (!feil.isEmpty())
        tb::msg::info(feil, parent);
}

} // namespace tb::docpage
