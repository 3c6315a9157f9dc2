/*
 * Drives a case window the way a user does: reference tables are written to the program folder and
 * the pages registered, the window is built over the open case, and navigation items and radio
 * buttons are then clicked in it. Nearly all helpers work on the shared window member, so
 * openWindow has to come before them. Places are measured in the window's own coordinates, which
 * lets them be compared before and after a click.
 */
#include "Grab.h"
#include "KvernloPages.h"
#include "CasePages_fixture.h"

#include "TunbytteOversikt.h"
#include "TunbytteVindu.h"
#include "Hovedvindu.h"
#include "PartSide.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QRadioButton>

void CasePagesTest::SetUp()
{
    // A fatal failure in the base only ends the base's own function; the macro ends this one too,
    // so no tables are written over a half-made setup.
    ASSERT_NO_FATAL_FAILURE(CaseWindowTest::SetUp());
    writeFile(prog + "/TABELLER/Post.txt",
              {"0150;OSLO;0301;Oslo", "2390;MOELV;3405;Lillehammer", "6863;LEIKANGER;4640;Sogndal",
               "7340;OPPDAL;5021;Oppdal", "9990;B\u00c5TSFJORD;5634;V\u00e5rdø"});
    writeFile(prog + "/TABELLER/Skattefogder.txt",
              {"Navn;ID;Adresse", "Skatteetaten, \u00d8stfold;2;", "Skatteetaten, Innlandet;34;",
               "Skatteetaten, Vestland;46;", "Skatteetaten, Tr\u00f8ndelag;50;", "Skatteetaten, Finnmark;56;"});
    writeFile(prog + "/Dokumenter/Navn.txt", {"DOK22=Frafall av odelsrett", "DOK11=Frafall av odelsl\u00f8sningsrett",
                                                   "DOK45=Erkl\u00e6ring om uskifte"});
    RegistrerSakVindu();
}

void CasePagesTest::TearDown()
{
    // The window goes first, since closing it closes its page, which may still save to the case
    // that the base tears down.
    window.reset();
    Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, {});
    TunbytteVindu::SetTilbakeTilOversikt({});
    CaseWindowTest::TearDown();
}

void CasePagesTest::openWindow()
{
    // A test that has already opened the case keeps the one it has.
    if (!liste)
        openCase();
    window = std::make_unique<TunbytteVindu>();
    window->show();
    // Active, so that focus moves deliver their events.
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
}

void CasePagesTest::clickItem(const char *item)
{
    window->Knapp(QString::fromLatin1(item))->click();
}

void CasePagesTest::chooseStatus(PartSide *page, const QString &status)
{
    // The status, or on the buyer's page also the co-buyer.
    for (QRadioButton *b : page->findChildren<QRadioButton *>())
        if (b->text() == status && b->isVisibleTo(page)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no choice " << status.toStdString();
}

QList<QWidget *> CasePagesTest::tabChain(const QList<QWidget *> &fields)
{
    QList<QWidget *> chain;
    // The focus chain is a ring through the window's other widgets as well, so those are passed
    // over. The list must not be empty, as the walk starts at its first widget.
    for (QWidget *w = fields.first(); chain.size() < fields.size(); w = w->nextInFocusChain()) {
        if (fields.contains(w))
            chain << w;
        // One full turn ends the walk; a field outside the ring then gives a shorter list instead
        // of an endless loop.
        if (w->nextInFocusChain() == fields.first())
            break;
    }
    return chain;
}

QByteArray CasePagesTest::sentralBytes() const
{
    return tb::test::readBytes(sentral());
}

void CasePagesTest::blockSentral()
{
    // The file must go first, because no folder can be made under a name that a file holds.
    QFile::remove(sentral());
    QDir().mkpath(sentral());
}

void CasePagesTest::unblockSentral()
{
    QDir(sentral()).removeRecursively();
}

QString CasePagesTest::screenshot(QWidget *page, const char *name)
{
    window->resize(1180, 720);
    window->show();
    QApplication::processEvents();
    return tb::test::grabToPng(page, QString::fromLatin1(name));
}

void CasePagesTest::layOut()
{
    window->resize(1180, 720);
    QApplication::processEvents();
}

QList<QRect> CasePagesTest::placesOf(const QList<QWidget *> &widgets) const
{
    QApplication::processEvents();
    QList<QRect> r;
    for (QWidget *w : widgets)
        r << QRect(w->mapTo(window.get(), QPoint()), w->size());
    return r;
}

void CasePagesTest::expectNoticeLeavesPlaces(QWidget *notice, QAbstractButton *button, const QList<QWidget *> &widgets)
{
    layOut();
    ASSERT_TRUE(notice->isVisibleTo(window.get()));
    const QList<QRect> before = placesOf(widgets);
    button->click();
    ASSERT_FALSE(notice->isVisibleTo(window.get()));
    EXPECT_EQ(placesOf(widgets), before);
}
