#pragma once

// Before files that may be locked are deleted or replaced: a lock of this
// machine (a running window, another program open on the file) refuses; a
// lock of another machine, whose program cannot be checked from here, is
// put to the user, who may take it over and go on.

#include "FilLaas.h"

#include <QList>
#include <QString>

class QWidget;

namespace tb {

class LaasSporsmal {
public:
    // laaser: the held locks (FilLaas::iMappe, or the one of a file); base:
    // the folder their files are named from in the messages. A lock of this
    // machine: the message refused, with the locks named below it; false.
    // Locks of other machines only: they are named with their machine and
    // time, and question ends the text; Yes removes them (true), No leaves
    // them (false). No lock: true.
    static bool godta(const QList<FilLaas::Eier> &laaser, const QString &base, const QString &refused,
                      const QString &question, QWidget *parent);

    // A case folder about to be deleted or replaced: refused with
    // VXRes::DokumenterOppe while a document below it is open on this
    // machine (its lock, or the document engine), asked with question for
    // those open on another machine. True: go on.
    static bool mappeFri(const QString &folder, const QString &question, QWidget *parent);

    // The question put for the locks of other machines among laaser, named
    // with their machine and time; question ends it.
    static QString sporsmal(const QList<FilLaas::Eier> &laaser, const QString &base, const QString &question);
    // Removes the locks of other machines among laaser: the user took them
    // over.
    static void taOver(const QList<FilLaas::Eier> &laaser);

    // The file a lock belongs to, named from base: "Kalkyler/Kalk7.txt".
    static QString filAv(const FilLaas::Eier &laas, const QString &base);
    // One line for a lock: "Kalkyler/Kalk7.txt: på maskinen kontor-pc-7,
    // låst 05.03.2025 kl. 14.07".
    static QString linje(const FilLaas::Eier &laas, const QString &base);
};

} // namespace tb
