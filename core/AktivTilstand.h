#pragma once

// The shared state of the main program: the active user, the active case and
// the document being worked on.

#include "KeyValueList.h"

#include <QDate>
#include <QString>

class AktivBrukerInfo {
public:
    AktivBrukerInfo() = default;

    // Loads the user's Info.txt when it exists; otherwise keeps the list.
    // Throws tb::EFileError when the file exists but cannot be read.
    void HentBrukerAttributter();
    // Whether BrukerAttributter holds the user's file (or there is none): only
    // then may the list be written back.
    bool AttributterHentet() const { return FHentet; }
    // The office user's folder (DATA/BRUKERE/Bruker0 of the data folder).
    QString GetBrukerSti() const;
    // The user's name as prints and mails show it (VisningsnavnForBruker of
    // the attribute "Navn").
    QString Visningsnavn() const;

    QString FBrukerSti;
    QString EgneDokSti;
    tb::KeyValueList BrukerAttributter;
    tb::KeyValueList Preferanser; // for this run only, never saved
    QString FStrukerSti;

private:
    bool FHentet = false;
};

class AktivtTunbytteInfo {
public:
    AktivtTunbytteInfo() = default;

    // Records NyID as the user's active case (Info.txt written, after the
    // user's attributes are loaded when they were not yet) and loads it. The
    // register's case list follows through TunbytteOversikt.
    void ByttAktivtTunbytte(int NyID);
    // Makes the case named by the user attribute AktivtTunbytte current.
    void HentTunbytteAttributter();
    // Writes the case attributes when a case is active and its folder exists.
    void LagreTunbytteAttributter();

    tb::KeyValueList TunbytteAttributter;
    tb::KeyValueList DokFerdig;
    tb::KeyValueList KalkFerdig;
};

class AktivtDokumentInfo {
public:
    // The template of the working document: a version file Dok12_v3.doc gives
    // Dok12.doc in the same folder.
    QString GetDokumentMal() const;
    // FKnappValgt up to its first "_".
    QString GetKnappValgt() const;

    QString FDokument;
    QString FKnappValgt;
    QString KnappCaption;
};

extern AktivBrukerInfo *AktivBruker;
extern AktivtTunbytteInfo *AktivtTunbytte;
extern AktivtDokumentInfo *AktivtDokument;
// Creates the three instances in this order; Frigjor frees them.
void InitialiserVXGlobals();
void FrigjorVXGlobals();

// One line at the top of Logg.txt in the active user's folder. Throws
// tb::EFileError when the log cannot be written.
void LoggFoerBruker(const QString &aLoggElement);

// A user's name as prints and mails show it: the office user's display name
// is its folder name ("Bruker0") until the set-up gives it a real one, and
// that placeholder is no name to show.
QString VisningsnavnForBruker(const QString &navn);
