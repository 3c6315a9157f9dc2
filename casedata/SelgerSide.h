#pragma once

// The page "Selger": the seller, the seller's spouse (partner, deceased
// spouse), the address and two tax questions. It keeps the case attributes
// "Navn" and "Tunbytte" (the register's seller name and case name).

#include "PartSide.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// The seller's keys of the central data file, without a window.
struct SelgerOpplysninger : PartOpplysninger {
    bool eidI10Ar = false;
    bool onskerSkattefritt = false;
    bool hjemmelsinnehaver = true;
    bool efHjemmelsinnehaver = false;
    bool beggeSelgere = true;
    bool fellesBolig = true;

    static const QStringList &Statuser();
    // The fields as the page shows them for the file's keys; without a file
    // the page's defaults.
    static SelgerOpplysninger Les(const tb::SentralData &si, bool filFinnes);
    // Sets the page's keys in the page's order (empty texts remove keys).
    void Skriv(tb::SentralData &si) const;
    // The case attribute "Navn": first name, a blank, surname.
    QString Navn() const { return fornavn + u' ' + etternavn; }

    bool operator==(const SelgerOpplysninger &) const = default;
};

// How the spouse group shows for a status.
struct EktefelleVisning : AnnenVisning {
    bool signering = false; // signing panel
};
EktefelleVisning SelgerEktefelleVisning(const QString &status);

class SelgerSide : public PartSide {
    Q_OBJECT
public:
    explicit SelgerSide(const CaseContext &context);
    explicit SelgerSide(TunbytteVindu *aParentForm = nullptr)
        : SelgerSide(CaseContext::active(aParentForm))
    {}

    // Sets and saves the case attributes, then writes the page's keys into a
    // fresh copy of the central data file.
    void FormClose() override;

    // The fields as they stand.
    SelgerOpplysninger Opplysninger() const;
    void VisOpplysninger(const SelgerOpplysninger &o);

    QLineEdit *edtTunbytteNavn = nullptr;
    QCheckBox *cbEidI10Ar = nullptr;
    QCheckBox *cbOnskerSkattefritt = nullptr;
    QGroupBox *grpSelger = nullptr;
    QLineEdit *SI101 = nullptr, *SI102 = nullptr, *SI103 = nullptr, *SI127 = nullptr, *SI124 = nullptr;
    QCheckBox *SI115 = nullptr;
    QLineEdit *SI117 = nullptr;
    QGroupBox *SI104 = nullptr;
    QGroupBox *grpEktefelle = nullptr;
    QLineEdit *SI110 = nullptr, *SI111 = nullptr, *SI112 = nullptr;
    QCheckBox *SI116 = nullptr;
    QLineEdit *SI118 = nullptr;
    QLineEdit *SI114 = nullptr;
    QWidget *panSignering = nullptr;
    QRadioButton *SI119a = nullptr, *SI119b = nullptr;
    QCheckBox *SI140 = nullptr;
    QLineEdit *SI121 = nullptr, *SI122 = nullptr, *SI123 = nullptr;
    QGroupBox *grpSamboer = nullptr;
    QLineEdit *SI109 = nullptr;
    QComboBox *SI120 = nullptr;

    // The input fields in screen order (the tab order).
    QList<QWidget *> Felter() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void SettNavn();
    void VisStatus();
};
