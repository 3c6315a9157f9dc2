// Kalk's four forms on a laptop screen (TB_SCREEN, "1024x768" when not set):
// on every page no caption is cut (a one-line caption's text fits its width,
// a wrapped one fits its height and each of its words its width), no shown
// control covers another and nothing scrolls sideways. Every page is grabbed
// to <screenshots>/<size>-kalk<nr>-<page>.png.

#include "KalkSkjema_fixture.h"
#include "Optimalisering2020.h"
#include "TestSupport.h"
#include "gui_main.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <iostream>

using namespace tb::kalk;

namespace {

using tb::test::screenTag;

// Identifies a widget in failure messages by class and object name, and by its caption for labels
// and buttons, as in "QLabel lbSum 'Sum'". The caption matters when the object name is empty.
QString navn(const QWidget *w)
{
    QString n = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    if (auto *l = qobject_cast<const QLabel *>(w))
        n += QStringLiteral(" '") + l->text() + QLatin1Char('\'');
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        n += QStringLiteral(" '") + b->text() + QLatin1Char('\'');
    return n;
}

// The label's text as the user reads it. Markup would otherwise be measured as if its tags were
// drawn, so rich text goes through a QTextDocument first. Under AutoText, Qt::mightBeRichText
// decides whether the text is markup.
QString rent(const QLabel *l)
{
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
        QTextDocument d;
        d.setHtml(l->text());
        return d.toPlainText();
    }
    return l->text();
}

// Pixel width of the widest part in the given font; an empty list gives 0 and so never counts as
// too wide.
int bredest(const QFontMetrics &fm, const QStringList &deler)
{
    int b = 0;
    for (const QString &d : deler)
        b = std::max(b, fm.horizontalAdvance(d));
    return b;
}

// The shown captions of window that need more room than they have.
QStringList kuttet(QWidget *window)
{
    QStringList ut;
    // Adds a line only when the need is strictly larger than the room, so an exact fit passes: 120
    // against 100 gives "... width 120 > 100", 100 against 100 gives nothing.
    const auto noter = [&ut](const QWidget *w, int trenger, int har, const char *hva) {
        if (trenger > har)
            ut << QStringLiteral("%1: %2 %3 > %4").arg(navn(w), QLatin1String(hva)).arg(trenger).arg(har);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Widgets on a tab page that is not current are not visible, so a page must be selected
        // before its captions can be measured.
        if (!w->isVisible() || w->width() <= 0)
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            const QString t = rent(l);
            if (t.trimmed().isEmpty())
                continue;
            // Room left for the text inside the frame: the margin is taken off both sides, the
            // indent off one. A negative indent means that QLabel chooses it itself, and is
            // counted as 0 here. Contents 200 wide with margin 2 and indent 10 leave 186.
            const int rom = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
            if (!l->wordWrap()) {
                noter(w, bredest(l->fontMetrics(), t.split(QLatin1Char('\n'))), rom, "width");
                continue;
            }
            // Wrapped: every word on a line of its own at worst, all lines in the height.
            noter(w, bredest(l->fontMetrics(), t.split(QRegularExpression(QStringLiteral("[ \\n]")))), rom, "word");
            // heightForWidth gives the height the wrapped text needs at the label's present width,
            // so a label that is wide enough for its words can still fail by having too many
            // lines.
            noter(w, l->heightForWidth(l->width()), l->height(), "height");
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (b->text().isEmpty())
                continue;
            // How much of a push button its text may use is up to the style, so the style is asked
            // for the contents rectangle with an option describing this very button.
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const int rom = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            noter(w, b->fontMetrics().horizontalAdvance(b->text()), rom, "width");
        } else if (auto *tb = qobject_cast<QToolButton *>(w)) {
            // Tool buttons placed directly on a tab bar are its scroll arrows, which sidelengs()
            // reports instead.
            if (tb->text().isEmpty() || qobject_cast<QTabBar *>(w->parentWidget()))
                continue;
            noter(w, tb->fontMetrics().horizontalAdvance(tb->text()) + 6, tb->width(), "width");
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            if (b->text().isEmpty())
                continue;
            // The size hint includes the indicator and its spacing as well as the text, so it is
            // compared with the whole width of the button.
            noter(w, b->sizeHint().width(), b->width(), "width");
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            noter(w, g->fontMetrics().horizontalAdvance(g->title()) + 16, g->width(), "title");
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            // A caption may hold several lines, so its widest line counts, plus the style's
            // horizontal padding for a tab. Hidden tabs are skipped.
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    noter(w,
                          bredest(bar->fontMetrics(), bar->tabText(i).split(QLatin1Char('\n'))) +
                              bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar),
                          bar->tabRect(i).width(), "tab");
        }
    }
    return ut;
}

// A control the user sees as one thing (not the parts of another).
bool kontroll(const QWidget *w)
{
    // Searches all ancestors, not just the parent, since the inner widgets of a list or memo can
    // be nested. A QScrollArea does not disqualify its contents, because it holds ordinary
    // controls of the form.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p))
            return false; // inside a list or memo
        else if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QTabBar *>(p))
            return false;
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().trimmed().isEmpty();
    // Containers such as group boxes and plain panels are left out; they would otherwise be
    // reported against the controls laid inside them.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QComboBox *>(w) ||
           (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w));
}

// What a control is laid on: the content of the scroll area around it, else the window.
QWidget *flate(QWidget *w)
{
    // A QScrollArea keeps its content widget inside a viewport, so the area is the grandparent of
    // the content; comparing with s->widget() confirms that p really is that content. The walk
    // goes outwards, so the innermost scroll area wins.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *s = qobject_cast<QScrollArea *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            s && s->widget() == p)
            return p;
    return w->window();
}

// Pairs of shown controls on the same surface whose rectangles overlap.
QStringList dekker(QWidget *window)
{
    // Controls are grouped by surface and compared only within a group. Content scrolled out of
    // view keeps its geometry, and in window coordinates it could seem to lie over controls
    // outside the scroll area.
    std::map<QWidget *, std::vector<std::pair<QWidget *, QRect>>> flater;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || !kontroll(w))
            continue;
        QWidget *f = flate(w);
        // Positions are relative to the surface, so they stay the same wherever the page is
        // scrolled.
        flater[f].push_back({w, QRect(w->mapTo(f, QPoint(0, 0)), w->size())});
    }
    QStringList ut;
    for (const auto &[f, ws] : flater)
        for (size_t i = 0; i < ws.size(); ++i)
            for (size_t j = i + 1; j < ws.size(); ++j) {
                // Both rectangles shrink by 1 pixel on each side, which tolerates an overlap of 2.
                // If one covers x 0 to 99 and the next starts at 98, they become 1 to 98 and 99
                // onwards and do not meet; a start at 97 is reported.
                const QRect a = ws[i].second.adjusted(1, 1, -1, -1);
                if (a.intersects(ws[j].second.adjusted(1, 1, -1, -1)) && !ws[i].first->isAncestorOf(ws[j].first) &&
                    !ws[j].first->isAncestorOf(ws[i].first))
                    ut << navn(ws[i].first) + QStringLiteral("  /  ") + navn(ws[j].first);
            }
    return ut;
}

// Looks at the range of the horizontal scroll bar, not its position: a maximum above 0 means that
// the content is wider than the view, even when it stands at the left edge. Lists and memos count
// as well as scroll areas.
QStringList sidelengs(QWidget *window)
{
    QStringList ut;
    for (QAbstractScrollArea *s : window->findChildren<QAbstractScrollArea *>())
        if (s->isVisible() && s->horizontalScrollBar()->maximum() > 0)
            ut << QStringLiteral("%1 scrolls %2 px").arg(navn(s)).arg(s->horizontalScrollBar()->maximum());
    // A tab bar too narrow for its tabs shows buttons that scroll them.
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        for (QToolButton *b : bar->findChildren<QToolButton *>())
            if (bar->isVisible() && b->isVisible()) {
                ut << QStringLiteral("%1 scrolls its tabs").arg(navn(bar));
                // One message per tab bar is enough, though it can show two scroll buttons; the
                // loop goes on with the next bar.
                break;
            }
    return ut;
}

// sjekk() judges the window in the state it is in, so the caller first opens the form and selects
// or scrolls the page; sider() does this for forms with tabs.
class KalkSkjerm : public KalkSkjemaTest {
protected:
    // Checks the window as shown and grabs it; sideways: whether the page may
    // scroll sideways (the working view of the taxable gain).
    void sjekk(const QString &side, bool sideveis = false)
    {
        SCOPED_TRACE(side.toStdString());
        settle();
        const QRect ramme = vindu->frameGeometry();
        // The frame geometry includes the title bar and borders, and the available geometry leaves
        // out areas the desktop reserves, so the window must fit with its decorations.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(ramme))
            << ramme.width() << "x" << ramme.height();
        const QStringList k = kuttet(vindu.get());
        EXPECT_TRUE(k.isEmpty()) << k.join(QLatin1Char('\n')).toStdString();
        const QStringList d = dekker(vindu.get());
        EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
        if (!sideveis) {
            const QStringList s = sidelengs(vindu.get());
            EXPECT_TRUE(s.isEmpty()) << s.join(QLatin1Char('\n')).toStdString();
        }
        // The checks above are EXPECTs and do not stop the function, so a page that fails them is
        // grabbed too.
        tb::test::grabToPng(vindu.get(), screenTag() + QLatin1Char('-') + side);
    }
    // Every shown page of the form's page control.
    void sider(int nr)
    {
        KalkForm &f = aapne(nr);
        auto *sider = f.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_NE(sider, nullptr);
        for (int i = 0; i < sider->count(); ++i) {
            if (!sider->isTabVisible(i))
                continue;
            // Makes the page's widgets visible, which the checks depend on. The file name uses the
            // tab index, so a hidden tab leaves a gap in the numbering.
            sider->setCurrentIndex(i);
            sjekk(QStringLiteral("kalk%1-side%2").arg(nr).arg(i));
        }
    }
};

} // namespace

TEST_F(KalkSkjerm, CostPriceStatement)
{
    sider(6);
}

TEST_F(KalkSkjerm, OpeningValues)
{
    sider(11);
}

TEST_F(KalkSkjerm, RevaluationInUndividedEstate)
{
    aapne(9);
    sjekk(QStringLiteral("kalk9"));
}

TEST_F(KalkSkjerm, TaxableGainWithEveryBoxAndTheWorkingView)
{
    auto &f = static_cast<Optimalisering2020 &>(aapne(7));
    auto *rull = f.findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    ASSERT_NE(rull, nullptr);
    // The scroll bar limits a value to its range, so on a shorter page the last steps show the
    // bottom again; the file name carries the requested position, not the one reached.
    for (int y : {0, 700, 1400, 2100}) {
        rull->verticalScrollBar()->setValue(y);
        sjekk(QStringLiteral("kalk7-%1").arg(y));
    }
    // The steps from here build on one another in the same window, so their order decides what
    // each picture shows.
    f.btnVisInderoydommenClick();
    f.kontroller[QStringLiteral("cbVisSkattereformen2005")].SetChecked(true);
    rull->verticalScrollBar()->setValue(300);
    sjekk(QStringLiteral("kalk7-inderoy"));
    f.lbFullverdiDblClick();
    rull->verticalScrollBar()->setValue(300);
    // Moves to the right-hand end, so that the grab shows the columns that start out of view.
    rull->horizontalScrollBar()->setValue(rull->horizontalScrollBar()->maximum());
    sjekk(QStringLiteral("kalk7-arbeidsvisning"), true);
}

TB_GUI_TEST_MAIN_TAGGED_SCREEN()
