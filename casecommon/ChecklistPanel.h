#pragma once

// The checklist and note pad of a case: the office's template of points
// (Bruker0/Sjekkliste_mal.txt), the case's ticks (Sjekkliste.txt) and note
// (Husk.txt), their printouts, and the panel that shows and saves them. The
// register shows the panel for its current row, the case window for the open
// case.

#include "TextPrinter.h"
#include "TextFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QSplitter;

namespace Sjekkliste {

// The 15 points used when the office has no template file.
QStringList StandardPunkter();
// {data folder}/DATA/BRUKERE/Bruker0/Sjekkliste_mal.txt
QString MalFil();
// The template's lines, or the 15 standard points without the file.
QStringList Mal();

// The ticks of punkter as katalog/Sjekkliste.txt has them: a point is ticked
// when the first line whose name (text before the first "=") equals the point
// without regard to case has the value "True" exactly. All false without the
// file or without a folder.
QList<bool> LesAvkrysning(const QString &katalog, const QStringList &punkter);
// Writes katalog/Sjekkliste.txt: one "point=True"/"point=False" line per point.
// Throws tb::EFileError when it cannot be written.
void LagreAvkrysning(const QString &katalog, const QStringList &punkter, const QList<bool> &avkrysset);

// The lines of katalog/Husk.txt; empty without the file.
QStringList LesHusk(const QString &katalog, tb::TextEncoding *encoding = nullptr);
// Writes katalog/Husk.txt (also when empty). Throws tb::EFileError.
void LagreHusk(const QString &katalog, const QStringList &linjer,
               tb::TextEncoding encoding = tb::TextEncoding::Windows1252);

// The printouts. hale: "Utskrift fra Tunbytte" (register) or
// "Datautskrift fra Tunbytte" (case window).
tb::TextPrinter SjekklisteUtskrift(const QString &selgersNavn, const QStringList &punkter, const QList<bool> &avkrysset,
                                   const QString &hale);
tb::TextPrinter HuskUtskrift(const QString &selgersNavn, const QStringList &linjer, const QString &hale);
// The common frame: heading, lines in 10 point, four empty lines, footer.
tb::TextPrinter Utskrift(const QString &overskrift, const QStringList &linjer, const QString &hale);

} // namespace Sjekkliste

// The checklist and note pad panel. It always saves into the case folder it
// was last loaded from, whatever the order in which row changes and focus
// loss arrive: Hent first saves unsaved edits into the previous case.
class SjekklistePanel : public QWidget {
    Q_OBJECT
public:
    explicit SjekklistePanel(QWidget *parent = nullptr);

    // Loads the checklist and note of katalog (an empty katalog: no case,
    // every point unticked and an empty note). Unsaved edits of the case
    // shown before are saved into that case first. Edits that could not be
    // saved stay in memory for this run (for every panel) and come back
    // when that case is loaded again.
    void Hent(const QString &katalog, const QString &selgersNavn);
    // Writes Sjekkliste.txt and Husk.txt of the loaded case; true when no
    // case is loaded. A failure is shown once (until a save of that case
    // works again), the panel stays changed and the user can go on.
    bool Lagre();
    // Saves only when something was changed since the last load or save.
    bool LagreHvisEndret();
    // Drops the edits of the loaded case that are not saved: the case is
    // gone.
    void Forkast();
    bool Endret() const { return FEndret; }

    // Saving on every tick and when the checklist or note loses the focus
    // (the register); off, the owner calls Lagre itself (the case window).
    void SetLagreStraks(bool on) { FLagreStraks = on; }
    // The printouts' footer tail; "Utskrift fra Tunbytte" by default.
    void SetUtskriftHale(const QString &hale) { FHale = hale; }
    void SetSjekklisteHint(const QString &hint);

    QString Katalog() const { return FKatalog; }
    QString SelgersNavn() const { return FSelgersNavn; }
    // The seller's name of the prints, when the case's name changes.
    void SetSelgersNavn(const QString &navn) { FSelgersNavn = navn; }
    QStringList Punkter() const;
    QList<bool> Avkrysset() const;
    QStringList Huskelapp() const;

    // Print through the print dialog; false when cancelled or failed.
    bool SkrivUtSjekk();
    bool SkrivUtHusk();

    QLabel *lblSjekkliste = nullptr;
    QLabel *lnkSkrivUtSjekk = nullptr;
    QListWidget *lstSjekkliste = nullptr;
    QSplitter *splitter = nullptr;
    QLabel *lblHusk = nullptr;
    QLabel *lnkSkrivUtHusk = nullptr;
    QPlainTextEdit *memHusk = nullptr;

signals:
    // A point was ticked or unticked by the user (after the log line and,
    // with SetLagreStraks, the save).
    void punktEndret(const QString &katalog, const QString &punkt, bool avkrysset);
    // Both files of katalog were written.
    void lagret(const QString &katalog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void punktKlikket(QListWidgetItem *item);

    QString FKatalog;
    QString FSelgersNavn;
    QString FHale = QStringLiteral("Utskrift fra Tunbytte");
    tb::TextEncoding FHuskEncoding = tb::TextEncoding::Windows1252;
    bool FLaster = false;
    bool FEndret = false;
    bool FLagreStraks = true;
};
