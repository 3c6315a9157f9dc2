#pragma once

// The page "Eiendom - sentral info": odel and åsete rights, the seller's
// other property, who pays the costs, and the dates and place of the
// transfer.

#include "SentralData.h"
#include "CasePage.h"

#include <QString>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// The page's keys, without a window.
struct EiendomSporsmal {
    bool odelsrett = true;                           // "351"
    bool aaseterett = true;                          // "352"
    bool standardAvslag = true;                      // "525"
    bool beholderAnnen = false;                      // "353"
    QString betaler = QStringLiteral("Kj\u00f8per"); // "356"
    QString overdragelse; // "358" as the date field shows it
    QString underskrevetDato;
    QString underskrevetSted;

    static EiendomSporsmal Les(const tb::SentralData &si);
    // Sets the keys, "361" and "370" among them; year is the current year
    // for "370" when the transfer date gives none.
    void Skriv(tb::SentralData &si, int aar) const;
    // "Nei" for åsete right sets the standard deduction to "Ja".
    void SettAaseterett(bool ja);

    bool operator==(const EiendomSporsmal &) const = default;
};

class EiendomSide : public CasePage {
    Q_OBJECT
public:
    explicit EiendomSide(const CaseContext &context);
    explicit EiendomSide(TunbytteVindu *aParentForm = nullptr)
        : EiendomSide(CaseContext::active(aParentForm))
    {}

    void FormClose() override;

    EiendomSporsmal Sporsmal() const;
    void VisSporsmal(const EiendomSporsmal &s);
    QList<QWidget *> Felter() const;

    // Each question: its "Nei" and "Ja".
    QRadioButton *rb351Nei = nullptr, *rb351Ja = nullptr;
    QRadioButton *rb352Nei = nullptr, *rb352Ja = nullptr;
    QWidget *pan525 = nullptr;
    QRadioButton *rb525Nei = nullptr, *rb525Ja = nullptr;
    QRadioButton *rb353Nei = nullptr, *rb353Ja = nullptr;
    QLabel *lblJordlov = nullptr;
    QWidget *panKostnader = nullptr;
    QRadioButton *rbSelger = nullptr, *rbKjoper = nullptr;
    QLineEdit *SI358 = nullptr;
    QLineEdit *SI360 = nullptr;
    QLineEdit *SI359 = nullptr;

private:
    QString Katalog() const { return FContext.caseFolder; }
    void Regler();

    tb::SentralData FSi;
};
