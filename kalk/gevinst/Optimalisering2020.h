#pragma once

// The taxable-gain form, calculation 7 "Skattepliktig gevinst": one long
// scroll box over the control register. Its widgets only show the register
// and carry the user's input into it; every pass of Beregn runs on the
// register, then rebuilds the grid of property value objects, lays out the
// rows and boxes, has the main window save the calculation file and writes
// the property value file when allowed.

#include "KalkForm.h"
#include "SentralVerdier.h"
#include "VerdiGrid.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTimer>

class QLabel;
class QScrollArea;
class QStatusBar;
class NumberEdit;

namespace tb::kalk {

class HovedVindu;

class Optimalisering2020 : public KalkForm {
    Q_OBJECT
public:
    // caseFolder: the folder of the property value file; empty takes the
    // hosting main window's case folder.
    explicit Optimalisering2020(QWidget *owner, const QString &caseFolder = QString());
    ~Optimalisering2020() override;

    static inline const QString Tittel = QStringLiteral("Skattepliktig gevinst");

    // The pass (the double-click handler): nothing until the form is shown.
    void Beregn() override;
    // FormShow: the first pass.
    void Vist() override;
    // The window was activated: it becomes the active form, the two display
    // overrides are cleared and the property value file is loaded again.
    void FormActivate();

    void LesSentralVerdier();
    void btnLagreClick();
    void Timer2Timer();
    void lbFullverdiDblClick();
    void btnVisInderoydommenClick();
    void btnHentOmkostninger1Click();
    // A row's or the grid's help button: its own hint in a message box.
    void btnVisEgetHintClick(const QString &hint);
    // An information button: its text in a message box, when it has one.
    void visInfo(const QString &knapp);

    // The widget that shows a control; nullptr when none.
    QWidget *widget(const QString &name) const { return FWidgets.value(name); }
    SentralVerdier &sentralVerdier() { return FVerdier; }
    const VerdiGrid &grid() const { return FGrid; }
    // The grid's widgets, panel by panel (for tests and screenshots).
    QWidget *gridPanel(int naringstype) const;
    QTimer &Timer2() { return FTimer2; }

    bool SkalBeregne = false;
    int FtmpVerdi = 0;

protected:
    // The calculation pass on the register, up to emptying the report memos.
    virtual void beregnKontroller();
    // The calculation's figures of one object of the grid.
    virtual ObjektTall objektTall(const Verdier2020 &objekt, bool forsteHytte);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    HovedVindu *hoved() const;
    void melding(const QString &tekst);
    void byggSkjema();
    void koble();
    QWidget *lag(const QString &name, QWidget *parent, int x, int y, int w, int h);
    void visKontroller();
    void visKontroll(const Kontroll &k, QWidget *w);
    void byggGrid();
    void plasser();
    void endretFelt(const QString &name, NumberEdit *w);

    SentralVerdier FVerdier;
    VerdiGrid FGrid;
    QHash<QString, QWidget *> FWidgets;
    QHash<QString, int> FRadTopper;
    QSet<QString> FSjekk, FPak, FForlat, FEndret;
    QTimer FTimer2;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *FInnhold = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QList<QWidget *> FKolonneTitler;
    int FDybde = 0;
    bool FViser = false; // the widgets are being set from the register
    bool FAktivFilter = false;
};

void registrerOptimalisering2020();

} // namespace tb::kalk
