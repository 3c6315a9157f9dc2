#pragma once

// The search of the register windows' lists: a row matches when its text
// contains the search text, the letters a to z compared in upper case and
// every other character as it is.

#include <QString>

#include <functional>

class ListeSok {
public:
    // The first of the rows fra .. antall - 1 whose text (radTekst of the
    // row) contains sok; -1 when none does.
    static int Finn(const QString &sok, int fra, int antall, const std::function<QString(int)> &radTekst);
};
