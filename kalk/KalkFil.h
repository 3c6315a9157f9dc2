#pragma once

// The calculation file: key=value lines named after the form's controls,
// memo blocks at the top, "KalkyleNr" last. Windows-1252 with CR LF (a file
// read with a byte-order mark is written back with it).

#include "KalkKontroller.h"
#include "TextFile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tb::kalk {

inline const QString KalkyleNrKey = QStringLiteral("KalkyleNr");
// The case name the main program writes; kept on a save when the form has
// no control of that name.
inline const QString TunbytteKey = QStringLiteral("Tunbytte");

// The lines of a calculation file with the memo blocks told apart from the
// key lines, so that a memo line is never taken for a key.
class KalkLinjer {
public:
    KalkLinjer() = default;
    // memoNames: the memos of the form, whose headers open blocks.
    KalkLinjer(const QStringList &lines, const QStringList &memoNames);

    // The value of the first key line (not inside a memo block) whose text
    // before its first "=" equals key without regard to case; null when none.
    QString value(const QString &key) const;
    // The lines of the memo's block; false when the memo has no readable block.
    bool memo(const QString &name, QStringList *lines) const;

private:
    QStringList FLines;
    std::vector<bool> FInBlock;
    struct Block {
        QString name;
        int first;
        int count;
    };
    std::vector<Block> FBlocks;
};

// Loads the file's values into the controls (reverse component order).
void LesKomponentverdier(const KontrollRegister &kontroller, const KalkLinjer &linjer);
// The file's lines for the controls and the form's number.
QStringList SkrivKomponentverdier(const KontrollRegister &kontroller);

// A whole calculation file.
struct KalkFil {
    TextFile file;
    bool load(const QString &path);
    // The lines as read, with memo blocks told apart for the register.
    KalkLinjer linjer(const KontrollRegister &kontroller) const;
    // Replaces the lines with the form's values and number; a "Tunbytte"
    // line of the file read stays when the form has no such control.
    void fill(const KontrollRegister &kontroller, int kalkyleNr);
    bool save(const QString &path) const { return file.save(path); }
};

// "KalkyleNr" of the file as a whole number; 0 when the file is missing, the
// key is missing or the value is not a whole number.
int HentKalkyleNr(const QString &path);
// The folder above the file's folder, with a trailing "/".
QString OverordnetKatalog(const QString &path);
// A whole number in decimal digits with an optional "-" (no blanks, no sign "+").
bool lesHeltall(const QString &s, int *value);

} // namespace tb::kalk
