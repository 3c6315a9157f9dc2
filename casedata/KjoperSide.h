#pragma once

// The page "Kjøper": the buyer, the person who takes over with the buyer
// (spouse, partner, sibling, cohabitant) or the buyer's deceased spouse, the
// address, the heir question and the number of buyers. The buyer's own
// status and a sibling or cohabitant as co-buyer are two choices; "204" holds
// the co-buyer when there is one, and the own status is then kept apart.

#include "PartSide.h"

#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The buyer's keys of the central data file, without a window.
struct KjoperOpplysninger : PartOpplysninger {
    bool arveberettiget = false;
    bool medeier = false;
    // The buyer's own status; "sivilstatus" ("204") is the co-buyer instead
    // when there is one ("Søsken", "Samboer"), else the same as this.
    QString egenStatus;
    // Persons who leave the second person's fields for the other persons'
    // list, appended there when the keys are written.
    QList<tb::PersonRecord> tilAndrePersoner;

    // Every value "204" may hold.
    static const QStringList &Statuser();
    // The buyer's own statuses, and the co-buyers that are no spouse.
    static const QStringList &EgneStatuser();
    static const QStringList &Medkjopere();
    static KjoperOpplysninger Les(const tb::SentralData &si);
    void Skriv(tb::SentralData &si) const;
    // "2" for siblings and cohabitants, and for a spouse or partner who
    // becomes co-owner; otherwise "1".
    QString AntallKjopere() const;

    bool operator==(const KjoperOpplysninger &) const = default;
};

// How the second-person group shows for a status.
struct KjoperAnnenVisning : AnnenVisning {
    bool samboerInfo = false;
};
KjoperAnnenVisning KjoperVisning(const QString &status);
// Who the second person's fields stand for: "ektefelle" for a spouse or
// partner (also deceased), the co-buyer's status, or empty for none.
QString KjoperRolle(const QString &status);
// The note that a married buyer's spouse belongs under other persons while a
// sibling or cohabitant is co-buyer; empty when it does not apply.
QString KjoperEktefelleMerknad(const QString &egenStatus, const QString &status);

class KjoperSide : public PartSide {
    Q_OBJECT
public:
    explicit KjoperSide(const CaseContext &context);
    explicit KjoperSide(TunbytteVindu *aParentForm = nullptr)
        : KjoperSide(CaseContext::active(aParentForm))
    {}

    // Writes the page's keys into a fresh copy of the central data file.
    void FormClose() override;

    KjoperOpplysninger Opplysninger() const;
    void VisOpplysninger(const KjoperOpplysninger &o);
    // The information on cohabitants (a PDF of the help folder).
    static QString SamboerInfoFil();
    void VisSamboerInfo();

    QGroupBox *grpKjoper = nullptr;
    QLineEdit *SI201 = nullptr, *SI202 = nullptr, *SI203 = nullptr, *SI227 = nullptr, *SI224 = nullptr;
    QLineEdit *SI217 = nullptr;
    QCheckBox *cbArveberettiget = nullptr;
    QGroupBox *SI204 = nullptr; // the buyer's own status
    QGroupBox *grpMedkjoper = nullptr;
    QButtonGroup *grpMedkjoperValg = nullptr;
    QRadioButton *rbIngenMedkjoper = nullptr, *rbSosken = nullptr, *rbSamboer = nullptr;
    QLabel *lblEktefelleMerknad = nullptr;
    QPushButton *btnSamboerInfo = nullptr;
    QLabel *lblSamboerInfo = nullptr;
    QGroupBox *grpAnnen = nullptr;
    QLineEdit *SI210 = nullptr, *SI211 = nullptr, *SI212 = nullptr;
    QCheckBox *SI216 = nullptr;
    QLineEdit *SI218 = nullptr;
    QLineEdit *SI214 = nullptr;
    QLineEdit *SI221 = nullptr, *SI222 = nullptr, *SI223 = nullptr;
    QGroupBox *grpSkjult = nullptr;
    QRadioButton *rbEnKjoper = nullptr, *rbToKjopere = nullptr;
    QLineEdit *SI209 = nullptr;
    QComboBox *SI220 = nullptr;

    // The input fields in screen order (the tab order).
    QList<QWidget *> Felter() const;
    // The number of buyers as the hidden choice holds it.
    QString AntallKjopere() const;

    // The co-buyer chosen ("Søsken", "Samboer"); empty for none.
    QString Medkjoper() const;

private:
    void VisStatus(bool valgt);
    void OppdaterAntall();
    // After the user chose a status or co-buyer: when the second person's
    // fields hold someone who no longer fits them, asks whether that person
    // moves to the other persons (or the choice is taken back).
    void ValgKlikket();
    bool HarAnnenPerson() const;
    void FlyttAnnenPerson();
    void HuskValg();

    QList<tb::PersonRecord> FTilAndrePersoner;
    // The choices as last accepted, and who the second person's fields hold.
    QString FValgtEgen, FValgtMedkjoper;
    bool FValgtMedeier = false;
    QString FRolle, FRolleTittel;
};
