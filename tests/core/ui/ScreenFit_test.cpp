// Dialogs and message boxes open inside the screen and centred over the
// window they belong to, also when the window asking is not shown yet.

#include "DialogMessageService.h"
#include "ScreenFit.h"
#include "gui_main.h"

#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Runs open, which shows a modal window, and hands that window to look at
// before it is closed.
void whenShown(const std::function<void()> &open, const std::function<void(QWidget *)> &look)
{
    bool came = false;
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        came = true;
        look(w);
        w->close();
    });
    open();
    EXPECT_TRUE(came);
}

void expectCentredOver(const QWidget *w, const QWidget *owner)
{
    const QPoint d = w->frameGeometry().center() - owner->frameGeometry().center();
    EXPECT_LE(std::abs(d.x()), 2) << d.x();
    EXPECT_LE(std::abs(d.y()), 2) << d.y();
}

class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window away from the screen's centre, so "centred over it"
        // and "centred on the screen" differ.
        main.setWindowTitle(QStringLiteral("Hovedvindu"));
        main.resize(500, 400);
        main.move(available().topLeft() + QPoint(40, 30));
        main.show();
    }
    QWidget main;
};

TEST_F(ScreenFit, AMessageAskedForByAHiddenDialogOpensOverTheShownWindow)
{
    tb::DialogMessageService service;
    QDialog hidden(&main); // a dialog still being made, as when it reads its data
    whenShown([&] { service.show(QStringLiteral("Tunbytte"), QStringLiteral("Dagens dato blir benyttet."),
                                 tb::MessageService::Icon::Information, &hidden); },
              [&](QWidget *box) {
                  EXPECT_TRUE(qobject_cast<QMessageBox *>(box));
                  EXPECT_EQ(box->parentWidget(), &main);
                  expectCentredOver(box, &main);
              });
    EXPECT_EQ(tb::shownOwnerWindow(&hidden), &main);
}

// A long text (the word after a filled form) wraps in the box, and the box
// comes centred over its window, not at the screen's edge.
TEST_F(ScreenFit, ALongMessageOpensCentredOverItsWindow)
{
    tb::DialogMessageService service;
    const QString tekst = QStringLiteral(
        "Summene i skjemaet er allerede regnet ut og fylt inn fra sentrale data.\r\n\r\nEndrer du grunnlagstall, "
        "gj\u00f8r det i sentrale data og \u00e5pne dokumentet her p\u00e5 nytt, s\u00e5 fylles summene inn igjen. "
        "Retter du et tall direkte i skjemaet, m\u00e5 du selv rette summene som bygger p\u00e5 det.");
    for (const auto ask : {false, true})
        whenShown(
            [&] {
                if (ask)
                    service.ask(QStringLiteral("Tunbytte"), tekst, true, tb::MessageService::Answer::Yes, &main);
                else
                    service.show(QStringLiteral("Tunbytte"), tekst, tb::MessageService::Icon::Information, &main);
            },
            [&](QWidget *box) {
                EXPECT_TRUE(available().contains(box->frameGeometry()));
                expectCentredOver(box, &main);
            });
}

TEST_F(ScreenFit, ADialogTallerThanTheScreenIsFittedAndCentredOverItsWindow)
{
    QDialog d(&main);
    auto *l = new QVBoxLayout(&d);
    l->addStretch();
    const QSize wanted(available().width() + 300, available().height() + 200);
    d.resize(wanted);
    whenShown([&] { d.exec(); },
              [&](QWidget *w) {
                  EXPECT_TRUE(available().contains(w->frameGeometry()));
                  EXPECT_LT(w->height(), available().height());
              });

    QDialog small(&main);
    small.resize(300, 200);
    whenShown([&] { small.exec(); },
              [&](QWidget *w) {
                  EXPECT_EQ(w->size(), QSize(300, 200));
                  expectCentredOver(w, &main);
              });
}

} // namespace

TB_GUI_TEST_MAIN()
