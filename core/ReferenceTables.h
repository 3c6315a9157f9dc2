#pragma once

// Reference tables: post codes, municipalities, counties, district courts
// (sorenskrivere) and tax offices (skattefogder), and a share as a percentage.
//
// The tables are text files of ";"-separated records in the table folder
// {program folder}/TABELLER, read from disk on every call:
//   Post.txt           no header: post code; post town; municipality number; municipality
//   Kom_soren.txt      header with the columns "KommuneNr" and "Soren_ID"
//   Sorenskrivere.txt  header; field 1 the court's id, column "Soren_ID" the link
//   Skattefogder.txt   header; field 0 the office's name, field 1 its id
// Comparisons are exact. A table that cannot be read raises tb::EFileError;
// a code or id that is not in its table gives the empty result. The counties
// are built in (the numbers before and after the 2024 county reform).
//
// These routines belong with Datamappe.

#include <QString>
#include <QStringList>

// {program folder}/TABELLER
QString TabellKatalog();

QString HentPoststed(const QString &Postnr);
QString HentKommunenr(const QString &Postnr);
QString HentKommune(const QString &Postnr);
QString HentKommuneMedKNr(const QString &Kommunenr);
// County of the post code's municipality; empty when its municipality number
// is not four characters long, "Ukjent" for a county number not in the table.
QString HentFylke(const QString &Postnr);
// County name of a county number (the first two digits of a municipality number).
QString FylkeNavn(int Nr);
// "municipality;number" lines of the municipalities of county Nr, sorted.
QStringList HentKommuner(const QString &Nr);
// The records of the district courts linked to municipality Nr, in link order.
QStringList HentSorenskrivere(const QString &Nr);
QString HentSorenskriver(const QString &Nr);
// The tax office of code Nr (one digit counts as "0" + digit); a code that
// older cases hold is led to today's office through Skattekontorkoder.txt.
QString HentSkatteFogd(const QString &Nr);
QString HentSkatteFogdNavn(const QString &Nr);
// Replaces every Sorenskrivere.txt record whose Soren_ID equals ID by SorenString.
void LagreSoren(const QString &SorenString, const QString &ID);
// Index (from 0) of the last field of the header Info that equals Felt; -1 when none.
int Tuppel(const QString &Info, const QString &Felt);
// A share "a/b" in per cent with three decimals and a decimal comma ("50,000").
QString Andel2pst(const QString &s);
