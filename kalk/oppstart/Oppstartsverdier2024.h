#pragma once

// The window of calculation 11, the opening values in the new accounts: the
// buyer's cost price distributed over the asset rows of the cost-price
// statement and over the case's property value objects, with account
// numbers and balance groups for the new accounts. It imports the
// taxable-gain calculation and reads the property value file, and watches
// both files every 2 seconds.

#include "KalkForm.h"
#include "KontrollBinding.h"
#include "KostprisModell.h"
#include "ObjektFordeling.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>

#include <array>

class QLabel;
class QListWidget;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace tb::kalk {

class Oppstartsverdier2024 : public KalkForm {
    Q_OBJECT
public:
    static constexpr int Nr = 11;
    static inline const QString Tittel =
        QStringLiteral("Oppstartsverdier i nytt regnskap (etter gjennomf\u00f8rt tunbytte)");

    // fromMenu hides the page "Oversikt".
    Oppstartsverdier2024(QWidget *owner, bool fromMenu);

    void Beregn() override;
    void Vist() override;

    // The open calculation file and the case folder (with "/"); taken from
    // the host when the form is shown.
    QString LastFil;
    QString TunbyttePath;

    void FormActivate();
    void HentGevinstberegning();
    void HentRegnskapskontoer();
    void LesSentralVerdier();
    void ShowImportPage();
    void Timer1Timer();
    void Timer2Timer();
    void btnDoImportClick();
    void btnDoImport2Click();
    // The inspection view: hidden pages and controls shown.
    void Label298DblClick();

    kostpris::Importside aktivSide() const { return FAktivSide; }
    const ObjektFordeling &objekter() const { return FObjekter; }
    QTabWidget *PageControl1 = nullptr;
    QStackedWidget *pcImport = nullptr;
    QListWidget *ListBox1 = nullptr;
    QWidget *panMyGridJord = nullptr, *panMyGridSkog = nullptr, *panMyGridAnnen = nullptr;
    QWidget *panKontrollsum = nullptr;

    QDateTime FLastFileDateGevinstberegning;
    QDateTime FLastFileDateSentraleData;
    // The shifted lines of the property value file the user was told of.
    QList<tb::VerdierEiendom::SkadetLinje> FFortaltSkadde;

    static inline const QString ImportInfoMelding = QStringLiteral(
        "Opplysningene som benyttes i korprisoppgaven samsvarer ikke med opplysningene i gevinstberegningen.");
    static inline const QString PostBMelding = QStringLiteral(
        "Opplysningene i post B stemmer ikke med detaljene som er oppgitt p\u00e5 3 og 4 (Driftsl\u00f8s\u00f8re "
        "jord/skog).");
    static inline const QString PostAMelding =
        QStringLiteral("Opplysningene i post A stemmer ikke med detaljene p\u00e5 side 2 (Fast eiendom).");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The width of the object grids: within a 1024 pixels wide screen.
    static constexpr int Flatebredde = 960;

    QString gevinstFil() const;
    QString verdiFil() const;
    void settSide(kostpris::Importside side);
    void melding(const QString &text);
    void ByggObjektPanel(int kind);
    void byggSider();
    QWidget *byggOversikt();
    QWidget *byggNokkeltall();
    QWidget *byggGammel();
    QWidget *byggLosoreJord();
    QWidget *byggLosoreSkog();

    bool FFromMenu;
    kostpris::Importside FAktivSide = kostpris::Importside::ManglerData;
    ObjektFordeling FObjekter;
    KontrollBinding FBinding;
    QTimer Timer1, Timer2;
    QScrollArea *ScrollBox5 = nullptr;
    QWidget *FGridFlate = nullptr;
    std::vector<QWidget *> FOverskrifter;
    std::vector<QWidget *> FInspeksjon;
    bool FGridBygget = false;
};

} // namespace tb::kalk
