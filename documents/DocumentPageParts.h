#pragma once

// What the pages of a case's documents and calculations share: their
// buttons, the help page, the done mark and the version list with its
// buttons. Each page keeps its own texts.

#include <QString>
#include <QStringList>

class DocumentVersions;
class QCheckBox;
class QDateTime;
class QGroupBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;
class QVBoxLayout;
class QWidget;
class CasePage;
struct CaseContext;

namespace tb {
class KeyValueList;
}

namespace tb::docpage {

// A button; a hint starting with "|" loses the "|".
QPushButton *knapp(QWidget *parent, const char *name, const QString &caption, const QString &hint);

// The box of the working file: the status line and the done box, the
// page's buttons to follow in layout.
struct ArbeidsBoks {
    QGroupBox *boks;
    QVBoxLayout *layout;
    QLabel *status;
    QCheckBox *ferdig;
};
ArbeidsBoks arbeidsBoks(QWidget *parent, const QString &tittel, const char *navn, const QString &hint,
                        const QString &ferdigTekst, const QString &ferdigHint);

// The working box of a Word or PDF document page ("Arbeidsdokument"), with
// its button btnOpne ("Åpne dokumentet") under the done box.
ArbeidsBoks dokumentBoks(QWidget *parent, QPushButton *&btnOpne);
// The button btnTilbakestill of a Word or PDF document page.
QPushButton *tilbakestillDokumentKnapp(QWidget *parent);

// The box of the versions: the list and the buttons Lag versjon, Slett valgt
// versjon and Åpne valgt versjon, two to a row in knapper, so a narrow
// column shows their captions whole.
struct HistorikkBoks {
    QGroupBox *boks;
    QListWidget *liste;
    QPushButton *versjon;
    QPushButton *slett;
    QPushButton *apne;
    QGridLayout *knapper;
    // Adds a page's own button after the others.
    void leggTil(QPushButton *knapp);
};
HistorikkBoks historikkBoks(QWidget *parent, const QString &listeHint, const QString &versjonHint);

// The help pane WebBrowser1 of a page. A link to another help page opens in
// the pane; a link to any other file or address opens in the desktop's
// program for it.
QTextBrowser *hjelpVisning(QWidget *parent);
// Follows link as a click in the help pane does.
void folgHjelpLenke(QTextBrowser *browser, const QUrl &link);

// Shows the help page hjelp in browser, or the "no help" page when hjelp is
// empty or missing.
void visHjelp(QTextBrowser *browser, const QString &hjelp);

// mal with its %1 and %2 filled with the date (dd.mm.yyyy) and time (hh:mm)
// of tid.
QString medTid(const QString &mal, const QDateTime &tid);
// "Åpnet sist  dd.mm.yyyy  hh:mm" at the clock's now.
QString aapnetSist();

// The active case's name; empty without one.
QString tunbytteNavn();
// Whether the user of context writes bokmål (the default without a user).
bool bokmaal(const CaseContext &context);

// Whether the menu item knappValgt is marked done in the active case's list
// (its DokFerdig or KalkFerdig).
bool erFerdig(tb::KeyValueList *ferdigListe, const QString &knappValgt);
// Marks the menu item done or not: its navigation item, the active case's
// list and, when done, the case log "Ferdig med <caption>".
void merkFerdig(const CasePage &side, tb::KeyValueList *ferdigListe, const QString &knappValgt, const QString &caption,
                bool ferdig);

// The version list: items "n  dd.mm.yyyy  description", the choice kept.
void visHistorikk(QListWidget *liste, const QStringList &items);
// The selected row; -1 when none.
int valgtVersjon(const QListWidget *liste);
// The checked file of version i; empty after a message (ingenValgt when no
// version is chosen) when there is none.
QString valgtVersjonsFil(const DocumentVersions &versjoner, int i, const QString &ingenValgt, QWidget *parent);
// Asks for a description and makes the next version; the description when
// a version was made. ikkeOpprettet: the message when the working file does
// not exist; tittel: the title of the question.
QString lagVersjon(DocumentVersions &versjoner, QListWidget *liste, const QString &ikkeOpprettet, const QString &tittel,
                   QWidget *parent);
// Deletes the selected version after asking.
void slettVersjon(DocumentVersions &versjoner, QListWidget *liste, QWidget *parent);
// Deletes the working file after asking sporsmaal; status shows tilbakestilt.
void tilbakestill(DocumentVersions &versjoner, QLabel *status, const QString &sporsmaal, const QString &tilbakestilt,
                  QWidget *parent);

} // namespace tb::docpage
