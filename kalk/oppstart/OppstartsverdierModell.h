#pragma once

// The opening values in the new accounts (calculation 11) as data: its
// controls and its recalculation over the cost-price statement's shared
// arithmetic, with what this calculation does its own way: it adopts the
// imported values first, clears the account data of rows without an import,
// copies the totals for the documentation page and shows only the rows that
// hold something unless all lines are asked for. Also its page choice and
// the account numbers and balance groups taken from the property values.

#include "KalkKontroller.h"
#include "KostprisModell.h"
#include "VerdierEiendom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tb::kalk::oppstart {

using kostpris::Importside;

// The caption of an asset row's label ("IIIA36_Ledetekst").
QString Ledetekst(const kostpris::Rad &rad);
// Rows with a balance group box "cb<row>_Saldogruppe" (a text box).
bool HarSaldogruppe(const kostpris::Rad &rad);
QString KontoNavn(const kostpris::Rad &rad);       // "IIIA36_Regnskapskonto"
QString SaldogruppeNavn(const kostpris::Rad &rad); // "cbIIIA47_Saldogruppe"
// The row of a cost-price post text of the property values (exact match);
// nullptr for any other text.
const kostpris::Rad *RadForPost(const QString &kostprisoppgave);

// The twelve inspection memos, the six sums of the object grids and the
// documentation page's copies.
const QStringList &Memoer();
const QStringList &NySummer();
const QStringList &Dokumentasjonskopier();

// Every control of the form, shared ones first.
void LagRegister(KontrollRegister &r);

// The page the options choose: no gain calculation, the missing-data page;
// a buyer not entitled to inherit, free sale; else under 75 % when the
// seller owned for 10 years and the consideration is under 75 %, otherwise
// the input values. Also the options' captions.
Importside VelgSide(const KontrollRegister &r, bool gevinstFinnes);

// The whole recalculation on the given page; returns whether the section I
// inputs are locked.
bool Beregn(const KontrollRegister &r, Importside aktiv, bool oversiktSynlig);

// Steps of its own.
void TomKontoerUtenImport(const KontrollRegister &r);
void KopierTilDokumentasjon(const KontrollRegister &r);
// Shows every row of the old distribution page that holds an import (the
// first of each group always), or every row with "Vis alle linjer".
void PlasserRader(const KontrollRegister &r);

// Puts the account numbers, and the balance groups where a row has one, of
// the property values into their rows (the later object of a post wins).
void HentRegnskapskontoer(const KontrollRegister &r, const QList<Verdier2020> &objekter);

} // namespace tb::kalk::oppstart
