#pragma once

// The page "Kjøper": the buyer, the person who takes over with the buyer
// (spouse, partner, sibling, cohabitant) or the buyer's deceased spouse, the
// address, the heir question and the number of buyers.

#include "PartSide.h"

#include <QString>
#include <QStringList>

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

    static const QStringList &Statuser();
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
    QGroupBox *SI204 = nullptr;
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

private:
    void VisStatus(bool valgt);
    void OppdaterAntall();
};
