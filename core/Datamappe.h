#pragma once

// The case folders and users of the data folder: case numbers and attributes,
// the case list, deleting and handing over cases, case types; user folders,
// the user list, the office choices and the stored password form.
//
// Paths are returned with "/" and the spelling found on disk. List lines
// (HentTunbytter, HentBrukere) separate fields with ";"; a ";" or line break
// inside a field is escaped as "^:" / "^#", so read fields with ListeFelt.

#include <QString>
#include <QStringList>

// ---------------------------------------------------------------------------
// Cases

// DATA/TUNBYTTER of the data folder.
QString TunbytteRot();

// The next free case folder below ParentDir (not made yet); LastNumber of
// ParentDir/Info.txt is raised to it. An empty folder left behind is taken
// again. Empty when the counter is not a number below 9999 or the numbers
// 1..9998 are used up.
QString NyTunbytteKatalog(const QString &ParentDir);
// The same folder without raising the counter, for a case that may still
// fail to be made; BrukTunbytteNummer raises it to the number of the case
// folder once the case is there (throws tb::EFileError).
QString LedigTunbytteKatalog(const QString &ParentDir);
void BrukTunbytteNummer(const QString &CaseFolder);
// Makes a new case folder with Info.txt, Dokumenter, EgneDok, Kalkyler and
// the log line "Opprettet tunbyttet", built in a hidden folder of the case
// root and moved whole to the next free number: killed part-way it leaves no
// half-made case, and workstations making cases at the same moment each get
// their own folder. The counter LastNumber of the case root's Info.txt is
// read strictly. Empty (after a message) when no case could be made; throws
// tb::EFileError when a file cannot be written.
QString LagNyttTunbytte(const QString &iBruker);
// (Re)writes the office's template case Tunbytte9999.
QString LagAdminTunbytte(const QString &iBruker);

// One line per case (first true flag wins):
//   Alle:      folder;Navn;CreationDate;CreationTime
//   Arkiverte: Tunbytte;20yy;folder;Navn;Tunbytte
//   Aktive:    Navn;CreationDate;Opprettet av;folder;case number;Tunbytte
QString HentTunbytter(bool Alle, bool Arkiverte, bool Aktive);
// The same cases as lists of their fields, before escaping.
QList<QStringList> HentTunbytterFelt(bool Alle, bool Arkiverte, bool Aktive);
// A field as ListeFelt gives it back from a HentTunbytter line.
QString ListeFeltRundtur(const QString &Felt);
// Field Kol of a HentTunbytter or HentBrukere line, unescaped.
QString ListeFelt(const QString &Linje, int Kol);
// A list field escaped the way HentTunbytter and HentBrukere write it.
QString ListeFeltEscape(const QString &Felt);

// Deletes a case folder (which must lie directly in the case root). False,
// and nothing outside Dokumenter touched, while a document of the case is open.
bool SlettTunbytte(const QString &Sti);
// Removes the lines of every user's Egnemaler/Linker.txt whose value is the
// case number (the last four characters of id).
void FjernMalLink(const QString &id);
// Hands cases from user Fra to user Til: case Tunbytte, or all of Fra's (0).
void ByttEier(int Tunbytte, int Fra, int Til);
// The case number of a case folder; 0 when its name is not "Tunbytte" and four digits.
int KatalogTilID(const QString &Katalog);
// Case folders of the case root, less the template case.
int AntTunbytterTotalt();
// Number of case types Type1.txt, Type2.txt, ... in the office's Typer folder.
int TellTyper();

// True when katalog is an existing folder directly in rot (symbolic links
// and ".." resolved), and not a link itself.
bool ErDirekteUnderkatalog(const QString &rot, const QString &katalog);

// ---------------------------------------------------------------------------
// Users

// DATA/BRUKERE of the data folder.
QString BrukerRot();

// Makes Bruker0 (Bruker0 true) or the next free user folder with Info.txt and
// the sub-folders Egnedok, Formuleringer and Kontakter. A new user folder is
// built whole and then moved to its number, so users made at the same moment
// on other workstations never share a folder.
void LagNyBruker(bool Bruker0, bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn,
                 int RavnlysID);
// The first free user folder Bruker1, Bruker2, ... (not made).
QString NyBrukerKatalog();
// One line per user folder with Info.txt, by user number:
//   Brukernavn;Navn;(empty);folder;Admin;EkstraRLAbo
QStringList HentBrukere();
void EndreBrukerNavn(const QString &Katalog, const QString &BrukerNavn, const QString &Navn, bool IsAdmin,
                     bool EkstraRLAbo);
// The user number of a user folder (the digits that end its name); -1 when
// the name does not end in a digit.
int HentBrukerID(const QString &Katalog);
// Brukernavn of user id; throws tb::EFileError when the user has no Info.txt.
QString IdTilBrukernavn(int id);
// Deletes a user folder (directly in the user root, never Bruker0); false
// when it is not such a folder, a document in it is open, or it stays.
bool SlettBrukerKatalog(const QString &Katalog);

// The stored form of a password: a salted Argon2id hash ("$argon2id$v=19$...").
QString KrypterPassord(const QString &s);

// "FellesEgneDok", "FellesKontakter" or "Type": the folder the office choices
// select (own documents and types end with "/"); empty for other choices.
QString Sti(const QString &Valg);
// The first free Kontakt<n>.txt in the contacts folder.
QString NyKontaktFil();
bool SystemValg(const QString &Valg);

// ---------------------------------------------------------------------------
// Calculation file

// Writes into the calculation file KalkyleSti ("…/Kalkyler/Kalk7.txt") its
// number and the seller's name and, when OverforeVerdier, the central data of
// the case in TunbytteSti that calculations 6 and 7 load. The file is read,
// changed and written back whole (its other lines stay; an empty value
// removes its key's line); the folder is made when missing. False, with no
// file touched, when the name gives no calculation number of 1 or more.
// Throws tb::ESentralFil, with nothing written, when the case's Sentral.txt
// is too large or cannot be read; tb::EFileError when the file cannot be
// written.
bool EksportTilKalkyle(const QString &TunbytteSti, const QString &KalkyleSti, bool OverforeVerdier);
