#pragma once

// Export of a case folder to a zip file and import of such a file as a case,
// as the register's "Eksportere tunbytte" and "Importere tunbytte" run them.
// The dialogs and messages go through the message service; the register
// refills its list afterwards.

#include <QString>

class QWidget;

class CaseTransfer {
public:
    // Asks for the file (starting in the user's "Koffert" folder), writes the
    // log line, zips the case, says "Ferdig...", logs for the user and keeps
    // the folder in "Koffert". False when cancelled or failed (after a message).
    static bool Eksporter(const QString &katalog, const QString &tunbytteNavn, const QString &selgersNavn,
                          QWidget *parent);

    // Asks for the file, examines it, asks whether an active case of the same
    // name is to be replaced, unpacks beside the case root and moves the case
    // into place only when all of it is there. Returns the imported case
    // folder; empty when cancelled or refused (after a message).
    static QString Importer(QWidget *parent);

    // The import itself once the file and the target are known: unpacks
    // zipPath into a hidden folder beside target, then replaces target (which
    // may exist) by it. Throws tb::ECaseArchive; target is untouched then.
    static void PakkutTil(const QString &zipPath, const QString &target);

    // Puts right what imports killed part-way left in the case root root: a
    // replaced case whose folder is missing goes back in place; hidden
    // copies no longer needed, and unpacked cases that never reached their
    // place, go once nothing has written to them for ten minutes. Never
    // removes the only copy of a case.
    static void Gjenopprett(const QString &root);

    // The folder of the last export or import ("Koffert") when it exists,
    // else the user's home folder; with a trailing "/".
    static QString KoffertKatalog();
};
