#pragma once

// The case window over case 1 with the central-data pages registered, small
// reference tables (post codes, tax offices) and document titles in the
// program folder.

#include "CaseWindow_fixture.h"
#include "TunbytteVindu.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class PartSide;
class QAbstractButton;
class QWidget;

class CasePagesTest : public CaseWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the case window (it shows the journal first).
    void openWindow();
    // Shows the page of a navigation item and returns it.
    template <class Page>
    Page *show(const char *item)
    {
        clickItem(item);
        return qobject_cast<Page *>(window->CurrForm());
    }
    void clickItem(const char *item);
    // Opens the case window on the page of a navigation item.
    template <class Page>
    Page *openPage(const char *item)
    {
        openWindow();
        return show<Page>(item);
    }
    // Clicks the status of the seller's or the buyer's page.
    static void chooseStatus(PartSide *page, const QString &status);
    // The widgets of fields in the order Tab visits them, from the first.
    static QList<QWidget *> tabChain(const QList<QWidget *> &fields);
    // Leaves the page shown for the journal (the page saves).
    void leave() { clickItem("dxItmJournal"); }
    QString sentral() const { return caseDir() + QStringLiteral("/Sentral.txt"); }
    QByteArray sentralBytes() const;
    // Makes "Sentral.txt" impossible to write (a folder takes its name), and
    // back.
    void blockSentral();
    void unblockSentral();
    // Lays the page out at a realistic size and grabs it.
    QString screenshot(QWidget *page, const char *name);
    // Lays the window out at a realistic size; then where each widget lies
    // in it.
    void layOut();
    QList<QRect> placesOf(const QList<QWidget *> &widgets) const;
    // The page's notice goes when button is clicked; none of widgets moves.
    void expectNoticeLeavesPlaces(QWidget *notice, QAbstractButton *button, const QList<QWidget *> &widgets);

    // Valid identity numbers.
    static constexpr const char *Fnr1 = "15036510053";
    static constexpr const char *Fnr2 = "02079010025";

    std::unique_ptr<TunbytteVindu> window;
};
