#pragma once

// The report of a calculation: a copy of its Word template with bookmarks
// (or, for the cost-price statement, form fields) filled from the controls.

#include "KalkKontroller.h"

#include <QString>
#include <QStringList>

#include <functional>

class MyWordInterface;
class KopiereDataDialog;
class QWidget;

namespace tb::kalk {

// Right-aligns text in n characters ("0" counts as one blank); a longer
// text keeps its last n characters.
QString HoyrejusterTekst(const QString &text, int n);
// Cuts text to n characters or fills it with blanks at its end; n <= 0
// leaves it unchanged.
QString TilpassLengde(const QString &text, int n);

inline const QString BokmerkeKommentar = QStringLiteral("Denne informasjonen hentes fra sentrale data i Tunbytte");

// The bookmark filler (every form but the cost-price statement).
void FyllBokmerker(const KontrollRegister &kontroller, MyWordInterface &word, KopiereDataDialog *fremdrift);
// The form-field filler through the map of the cost-price report.
void FyllSkjemafelter(const KontrollRegister &kontroller, MyWordInterface &word, KopiereDataDialog *fremdrift);

enum class RapportHandling { Skriv, Forhandsvis, Eksport };

struct RapportJobb {
    RapportHandling handling = RapportHandling::Forhandsvis;
    int tag = 0; // the hosted form's calculation number
    const KontrollRegister *kontroller = nullptr;
    QString mal;         // the template
    QString tempKatalog; // folder of the working copies (print, preview)
    QString eksportFil;  // export: the chosen file
    QString skriver;     // print: printer (or the PDF file tilFil), copies, collation, pages
    int kopier = 1;
    bool sorter = true;
    QString tilFil;
    int fraSide = 0;
    int tilSide = 0;
    bool slettSide3 = false; // the taxable-gain report without its page 3
};

// Runs one report action with the window's Word object and a progress
// window. Returns the working copy left open in Word (preview), else empty.
// Print deletes its working copy. A temporary folder that cannot be made
// gives the message and false in *ok.
QString lagRapport(const RapportJobb &jobb, const std::function<MyWordInterface &()> &word, QWidget *eier,
                   bool *ok = nullptr);

// A new, unique working copy name in folder ("@@TempRap" + k + ".doc"),
// created empty so that no other process takes the same name.
QString nyArbeidskopi(const QString &folder);

} // namespace tb::kalk
