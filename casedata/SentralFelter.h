#pragma once

// Field helpers shared by the central-data pages: identity-number marking,
// look-ups in the reference tables, masked date fields, and the widgets'
// screen order.

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace SentralFelter {

// An identity number is accepted when empty or when it passes the modulus
// check; anything else is only marked, never refused.
bool FodselsnrGodtatt(const QString &nr);
// The light red of a rejected identity number.
QColor UgyldigFarge();
// Colours the field's background by FodselsnrGodtatt.
void MerkFodselsnr(QLineEdit *felt);
// True when the field is marked as rejected.
bool ErMerket(const QLineEdit *felt);
// What is wrong with an identity number that is not accepted, for the user;
// empty when it is accepted.
QString FodselsnrMelding(const QString &nr);
// An identity-number field (at most 11 characters): marked while typed, and
// left with a number that is not accepted, FodselsnrMelding says why. The
// number stays as typed.
QLineEdit *NyttFodselsnrfelt(QWidget *parent, const char *name);

// Look-ups in the reference tables; a code the table lacks, or a table that
// cannot be read, gives the empty text.
QString Poststed(const QString &postnr);
QString KommunenrForPostnr(const QString &postnr);
QString KommuneNavn(const QString &kommunenr);
// The tax-office code of a municipality: its first two characters, "02" in
// place of "03".
QString SkattekontorKode(const QString &kommunenr);
QString SkattekontorNavn(const QString &kode);

// A date field with the mask "99.99.9999" whose blank text is "  .  .    ".
// Leaving it with a half-typed or impossible date shows a message and
// brings back the date it had.
QLineEdit *NyttDatofelt(QWidget *parent, const QString &name);
// What a date field stores: its displayed text. Taken while a half-typed or
// impossible date is still being typed, the date is refused as on leaving.
QString DatoTekst(QLineEdit *felt);
// A field of digits only (a cadastral number); hva names it in the message
// ("festenummer"). Left with anything else, a message says so and the text
// it had comes back.
QLineEdit *NyttNummerfelt(QWidget *parent, const char *name, const QString &hva);
// The message that refuses tekst in such a field; empty when it is taken.
QString NummerFeil(const QString &tekst, const QString &hva);
// What a date or number field stores (DatoTekst for either); the text of any
// other field.
QString FeltTekst(QLineEdit *felt);

// Layout helpers: an edit with a name (and a maximum length), a field grid
// (captions in column 0, fields in column 1), one row of it with an optional
// widget after the field, and a grey note.
QLineEdit *NyttFelt(QWidget *parent, const char *name, int maxLength = 0);
QGridLayout *Rutenett(QWidget *box);
void Rad(QGridLayout *g, const QString &caption, QWidget *felt, QWidget *etter = nullptr);
QLabel *Merknad(QWidget *parent, const QString &text);
// A page's scrolling content area; returns the widget to fill.
QWidget *Innhold(QWidget *side);

// A widget that comes and goes keeps its place while hidden, so the fields
// around it stay where the user's clicks land.
void HoldPlass(QWidget *w);

// Chains the tab order through the widgets in the order given.
void SettTabRekkefolge(const QList<QWidget *> &felter);

// A field the user cannot type in or reach: the grey of a button behind it.
void Lesefelt(QLineEdit *felt);

// Runs beregn, then vis. When beregn overflows (tb::EIntOverflow) the message
// melding follows and the result is false.
bool BeregnUtenOverflyt(const std::function<void()> &beregn, const std::function<void()> &vis, const QString &melding,
                        QWidget *parent);

} // namespace SentralFelter
