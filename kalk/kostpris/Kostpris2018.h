#pragma once

// The window of the cost-price statement RF-1013: the pages of the layout
// table bound to the form's controls, the import of the taxable-gain
// calculation with its 2-second watch, the page choice and the buttons.

#include "KalkForm.h"
#include "KostprisModell.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <utility>
#include <vector>

class QStackedWidget;
class QTabWidget;
class QTimer;

namespace tb::kalk {

class HovedVindu;

class Kostpris2018 : public KalkForm {
    Q_OBJECT
public:
    Kostpris2018(QWidget *owner, bool FromMenu);

    void Beregn() override;
    void Vist() override { FormActivate(); }

    void FormActivate();
    void ShowImportPage();
    void Timer1Timer();
    void HentGevinstberegning();
    // Click on one of the thirteen row captions (the label's name).
    void SetCaption(const QString &etikett);
    void btnDoImportClick();
    void btnDoImport2Click();

    kostpris::Importside aktivSide() const { return FAktivSide; }
    // The gain calculation's file beside the open calculation file.
    QString gevinstFil() const;
    // The widget of a named control, or of a page ("TabSheet6", "tsFriHandel").
    QWidget *widget(const QString &navn) const;
    bool side1Last() const { return FLast; }

    QDateTime FLastFileDate;
    QTabWidget *PageControl1 = nullptr;
    QStackedWidget *pcImport = nullptr;
    QTimer *Timer1 = nullptr;

    static inline const QString Tittel = QStringLiteral("KOSTPRISFORDELING  - NY STATUS ETTER TUNBYTTE,  RF-1013");

protected:
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void byggSider();
    void kobleKontroller();
    void tilSkjerm();
    void klikk(const QString &knapp);
    void melding(const QString &tekst);
    void visVeiledning(const QString &mappe, const QString &fil);
    HovedVindu *hoved() const;

    std::map<QString, QWidget *> FWidgets;
    std::vector<std::pair<QString, QWidget *>> FPanelTekster; // plain texts of a panel
    kostpris::Importside FAktivSide = kostpris::Importside::ArvIkkebotid;
    bool FLast = false;
    bool FVist = false;
    int FOppdaterer = 0;
};

} // namespace tb::kalk
