#pragma once

// What the seller page and the buyer page both lay out: two columns, a
// person's five fields (for the person and for the second person of the
// status), the status choice, the second person's panels for the share and
// the date of death, the address, and "formuesforhold". Each page names its
// widgets; this builds them, moves the keys the two pages share between
// them and the fields, and shows the second person's group for a status.

#include "CasePage.h"
#include "PartOpplysninger.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// How the second person's group shows for a status.
struct AnnenVisning {
    bool synlig = false;
    QString tittel;
    bool medeier = false;  // co-owner panel
    bool dodsdato = false; // date-of-death panel
};

class PartSide : public CasePage {
    Q_OBJECT
public:
    QButtonGroup *grpStatus = nullptr;
    QLineEdit *edtEfEpost = nullptr, *edtEfTlfMob = nullptr;
    QWidget *panMedeier = nullptr;
    QWidget *panDodsdato = nullptr;
    QGroupBox *grpAdresse = nullptr;

protected:
    // A page with the object name navn and two empty columns.
    PartSide(const CaseContext &context, const QString &navn);

    QString Katalog() const { return FContext.caseFolder; }

    // A field to be made and the object name it gets.
    using Felt = std::pair<QLineEdit **, const char *>;

    // A group box in the page's content.
    QGroupBox *Gruppe(const QString &tittel, const char *navn) const;
    // The rows "Etternavn", "Fornavn", "Fødselsnr", "E-post" and "Tlf mob"
    // in a new field grid of boks; the identity number is checked as typed.
    QGridLayout *Personrader(QGroupBox *boks, const std::array<Felt, 5> &felter);
    // A share field in the row "Ideell andel", followed by the note (a blank
    // when there is none).
    static QLineEdit *Andelrad(QWidget *boks, QGridLayout *g, const char *navn, const QString &merknad = QString());
    // The status group in the left column: a radio button per status.
    QGroupBox *Statusgruppe(const char *navn, const QStringList &statuser);
    // The second person's co-owner panel (panMedeier) in the next row of g;
    // returns its field grid.
    QGridLayout *Medeierpanel(QGroupBox *annen, QGridLayout *g);
    // The second person's date-of-death panel (panDodsdato) in the next row
    // of g; returns its date field.
    QLineEdit *Dodsdatopanel(QGroupBox *annen, QGridLayout *g, const QString &navn);
    // The address group (grpAdresse) in the right column: address, post
    // code and the postal place looked up from it.
    void Adressegruppe(const std::array<Felt, 3> &felter);
    // The editable "formuesforhold" choice.
    static QComboBox *Formuesforhold(QWidget *forelder, const char *navn);

    // The page's widgets of the keys the two pages share.
    struct Bindinger {
        QLineEdit *etternavn, *fornavn, *fodselsnr, *epost, *tlfMob, *ideellAndel, *samboerNavn;
        QLineEdit *efEtternavn, *efFornavn, *efFodselsnr, *efIdeellAndel, *dodsdato;
        QComboBox *formuesforhold;
        QLineEdit *adresse, *postnr, *poststed;
    };
    void Bind(const Bindinger &b) { FBind = b; }
    // The shared keys as the fields stand.
    void LesFelles(PartOpplysninger &o) const;
    // Fills the fields of the shared keys (the postal place is looked up, not
    // read) and chooses the status without laying it out.
    void VisFelles(const PartOpplysninger &o);
    // The chosen status; empty when none is.
    QString Status() const;
    // Lays out the second person's group for a status; an empty title keeps
    // standardTittel. The page's own panel of the group, when given, shows
    // as eget says, between the co-owner and the date-of-death panel.
    void VisAnnen(QGroupBox *annen, const QString &standardTittel, const AnnenVisning &v, QWidget *panel = nullptr,
                  bool eget = false);

    QWidget *FInnhold = nullptr;
    QVBoxLayout *FVenstre = nullptr;
    QVBoxLayout *FHoyre = nullptr;

private:
    Bindinger FBind{};
};
