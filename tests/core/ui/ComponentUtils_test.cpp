/*
 * Checks how the controls in a box become one delimited record line and back, and how the box is
 * locked, opened, cleared and searched. PersonBox declares its data fields in a fixed order;
 * DetaljTilListe reads them in that order and ListeTilDetalj fills them from it, so the order is
 * the record format. A widget's tag decides what is touched: locking takes tags 1 and 2, clearing
 * only the data fields, while searching reaches tag 0 too. The state is checked through the
 * controls themselves, mostly their text and base colour. The list box test covers the same
 * escaping for list records.
 */
#include "NumberEdit.h"
#include "NumberLabel.h"
#include "ListeBoks.h"
#include "KontrollBoks.h"
#include "gui_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Asks for the Active group by name, so the colour read does not change when the box is disabled
// or the window loses focus.
QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Active, QPalette::Base);
}

// A person box laid out by a grid. The controls are created in another order
// than they appear, so only the declared field order gives the screen order.
struct PersonBox {
    // Must stay the first member: the box below takes it as parent while the members are
    // initialised in order. The window owns the box and the box its controls, so the plain
    // pointers are never deleted by hand.
    QWidget window;
    QGroupBox *box = new QGroupBox(QStringLiteral("Person"), &window);
    // The order from here on sets the child numbers: memMerknad is 0, chkAktiv 1, edtPersonnr 2,
    // lblNavn 3 and edtNavn 4.
    QPlainTextEdit *memMerknad = new QPlainTextEdit(box);
    QCheckBox *chkAktiv = new QCheckBox(QStringLiteral("Aktiv"), box);
    QLineEdit *edtPersonnr = new QLineEdit(box);
    QLabel *lblNavn = new QLabel(QStringLiteral("Navn:"), box);
    QLineEdit *edtNavn = new QLineEdit(box);
    NumberEdit *neFormue = new NumberEdit(box);
    NumberLabel *nlSkatt = new NumberLabel(box);
    QLabel *lblHint = new QLabel(QStringLiteral("Fyll ut alle felt"), box);
    QComboBox *cbRolle = new QComboBox(box);
    QPushButton *btnSok = new QPushButton(QStringLiteral("Søk"), box);
    QLineEdit *edtSok = new QLineEdit(box);

    PersonBox()
    {
        auto *outer = new QGridLayout(&window);
        outer->addWidget(box);
        auto *g = new QGridLayout(box);
        g->addWidget(lblNavn, 0, 0);
        g->addWidget(edtNavn, 0, 1);
        g->addWidget(edtPersonnr, 0, 2);
        g->addWidget(memMerknad, 1, 1, 1, 2);
        g->addWidget(chkAktiv, 2, 1);
        g->addWidget(neFormue, 2, 2);
        g->addWidget(nlSkatt, 3, 2);
        g->addWidget(cbRolle, 4, 1);
        g->addWidget(btnSok, 4, 2);
        g->addWidget(lblHint, 5, 1);
        g->addWidget(edtSok, 5, 2);
        neFormue->SetDesimaler(2);
        cbRolle->addItems({QStringLiteral("Selger"), QStringLiteral("Kjøper")});
        // The list follows the grid above row by row, then from left to right. If a field is moved
        // in the grid, it has to move here too.
        SettDataFelter(box, {edtNavn, edtPersonnr, memMerknad, chkAktiv, neFormue, nlSkatt});
        // lblNavn and edtSok are left out on purpose and keep tag 0. The casts give the list one
        // common type, which the loop needs.
        for (QWidget *w :
             {static_cast<QWidget *>(cbRolle), static_cast<QWidget *>(btnSok), static_cast<QWidget *>(lblHint)})
            SettTag(w, 2);
    }
    // Positions from the layout are settled only once the window is shown, and typed keys need an
    // active window to reach the focused field.
    void show()
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(ComponentUtils, GeometryOrderIsTopThenLeftWhateverTheCreationOrder)
{
    QWidget box;
    auto *first = new QLineEdit(&box); // child index 0
    auto *caption = new QLabel(QStringLiteral("x"), &box);
    auto *second = new QLineEdit(&box);
    auto *third = new QLineEdit(&box);
    auto *twin = new QLineEdit(&box);
    first->setGeometry(200, 10, 50, 20);
    caption->setGeometry(0, 0, 10, 10);
    second->setGeometry(20, 10, 50, 20);
    third->setGeometry(20, 40, 50, 20);
    twin->setGeometry(20, 40, 50, 20); // same place: child order decides
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(third),
                       static_cast<QWidget *>(twin)})
        SettTag(w, 1);

    // An entry is child number, top and left: second is child 2 at top 10 and left 20, so it comes
    // before first at left 200. The caption has no tag and is missing, although it lies topmost.
    EXPECT_EQ(LagSortertKomponentListe(&box), QStringList({QStringLiteral("2;10;20"), QStringLiteral("0;10;200"),
                                                           QStringLiteral("3;40;20"), QStringLiteral("4;40;20")}));
    first->setText(QStringLiteral("b"));
    second->setText(QStringLiteral("a"));
    third->setText(QStringLiteral("c"));
    twin->setText(QStringLiteral("d"));
    // Child order would have given b;a;c;d.
    EXPECT_EQ(DetaljTilListe(&box, u';'), QStringLiteral("a;b;c;d"));

    // A field without a tag is no data field, so the line is empty, without even a delimiter.
    QWidget noData;
    new QLineEdit(&noData);
    EXPECT_EQ(DetaljTilListe(&noData, u';'), QString());
}

TEST(ComponentUtils, DeclaredFieldOrderEqualsScreenOrderOfTheLaidOutBox)
{
    PersonBox p;
    // Without this the grid has not placed the controls, and there is no screen order to compare
    // with.
    p.show();
    const QList<QWidget *> declared = FeltKontroller(p.box);
    ASSERT_EQ(declared.size(), 6);
    EXPECT_EQ(declared, SkjermRekkefolge(p.box));
    EXPECT_EQ(declared.first(), p.edtNavn);
    EXPECT_EQ(LagSortertKomponentListe(p.box).first(), QStringLiteral("4;0;0")); // edtNavn is child 4
}

TEST(ComponentUtils, RecordLinesRoundTripThroughTheBox)
{
    PersonBox p;
    // The fields are name, person number, memo, tick, number and label. In the memo "^#" stands
    // for a line break and "^:" for a semicolon. The number is padded with leading blanks, and an
    // unticked box is written as False even when all else is empty.
    struct Case {
        QChar delimiter;
        QString line;
    } cases[] = {
        {u';', QStringLiteral("Per Hansen;01017012345;Første linje^#andre^: linje;True;          2500;1 000")},
        // A "," line escapes like a list record; a memo keeps its "^#" and "^:".
        {u',', QStringLiteral("Per Hansen,01017012345,Første linje^#andre^: linje,False,,")},
        {u';', QStringLiteral(";;;False;;")},
    };
    // The box is not cleared between the cases, so filling it must overwrite what the last line
    // left: the 2500 of the first case has to be gone in the second.
    for (const Case &c : cases) {
        ListeTilDetalj(p.box, c.line, c.delimiter);
        EXPECT_EQ(DetaljTilListe(p.box, c.delimiter), c.line) << c.line.toStdString() << "\n"
                                                              << DetaljTilListe(p.box, c.delimiter).toStdString();
    }
    // The last case left the box empty, so the first line is loaded again to look at the single
    // controls.
    ListeTilDetalj(p.box, cases[0].line, u';');
    EXPECT_EQ(p.memMerknad->toPlainText(), QStringLiteral("Første linje\nandre; linje"));
    EXPECT_TRUE(p.chkAktiv->isChecked());
    EXPECT_DOUBLE_EQ(double(p.neFormue->Verdi()), 2500);
    EXPECT_EQ(p.nlSkatt->text(), QStringLiteral("1 000"));

    // Missing fields come out empty; "true" in any letter case ticks.
    ListeTilDetalj(p.box, QStringLiteral("Kari;;;TRUE"), u';');
    EXPECT_EQ(p.edtNavn->text(), QStringLiteral("Kari"));
    EXPECT_TRUE(p.chkAktiv->isChecked());
    EXPECT_EQ(p.neFormue->text(), QString());
    EXPECT_EQ(p.neFormue->Verdi(), 0);
}

TEST(ComponentUtils, TypedDelimitersDoNotShiftLaterFields)
{
    PersonBox p;
    p.show();
    // The typed name holds both delimiters, so each round meets its own. Unescaped, it would split
    // in two and push the person number into the memo.
    for (const QChar d : {QChar(u','), QChar(u';')}) {
        TomFelter(p.box);
        p.edtNavn->setFocus();
        QTest::keyClicks(p.edtNavn, QStringLiteral("Hansen, Per; jr."));
        QTest::keyClick(p.edtNavn, Qt::Key_Tab);
        QTest::keyClicks(p.edtPersonnr, QStringLiteral("123"));
        p.neFormue->SetFocus();
        QTest::keyClicks(p.neFormue, QStringLiteral("1 234,5"));
        p.edtNavn->setFocus(Qt::TabFocusReason); // leaves the number edit
        const QString line = DetaljTilListe(p.box, d);
        // Emptied first, so that what is read back can only come from the line.
        TomFelter(p.box);
        ListeTilDetalj(p.box, line, d);
        EXPECT_EQ(p.edtNavn->text(), QStringLiteral("Hansen, Per; jr.")) << line.toStdString();
        EXPECT_EQ(p.edtPersonnr->text(), QStringLiteral("123")) << line.toStdString();
        // The amount was typed with a decimal comma, which must not split the field when the comma
        // is also the delimiter.
        EXPECT_DOUBLE_EQ(double(p.neFormue->Verdi()), 1234.5) << line.toStdString();
    }
    // The "," form is the list-record escape that ItemPart reads.
    EXPECT_TRUE(DetaljTilListe(p.box, u',').startsWith(QStringLiteral("Hansen^. Per^: jr.,123,")));
}

TEST(ComponentUtils, LockUnlockAndClear)
{
    PersonBox p;
    p.show();
    ListeTilDetalj(p.box, QStringLiteral("Per;123;m;True;5;6"), u';');
    // These two controls are not data fields. They get a value here so that the clearing below can
    // be seen to leave them alone.
    p.cbRolle->setCurrentIndex(1);
    p.edtSok->setText(QStringLiteral("søk"));

    SperrFelter(p.box);
    EXPECT_FALSE(p.box->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(p.edtNavn), static_cast<QWidget *>(p.memMerknad),
                       static_cast<QWidget *>(p.cbRolle), static_cast<QWidget *>(p.neFormue)})
        EXPECT_EQ(base(w), SperretFarge()) << w->metaObject()->className();
    EXPECT_EQ(base(p.edtSok), ApenFarge()); // tag 0
    EXPECT_FALSE(p.chkAktiv->isEnabled());
    // The tick box is greyed out but stays on screen, while labels and buttons with a tag
    // disappear.
    EXPECT_TRUE(p.chkAktiv->isHidden() == false);
    // isHidden tells whether the widget itself was hidden, so the state of its parents does not
    // affect the answer.
    EXPECT_TRUE(p.lblHint->isHidden());
    EXPECT_TRUE(p.btnSok->isHidden());
    EXPECT_TRUE(p.nlSkatt->isHidden());  // a tag-1 label is hidden too
    EXPECT_FALSE(p.lblNavn->isHidden()); // tag 0

    // Clearing a locked box enables it, empties the data controls only and keeps the colours.
    TomFelter(p.box);
    EXPECT_TRUE(p.box->isEnabled());
    EXPECT_EQ(base(p.edtNavn), SperretFarge());
    EXPECT_EQ(p.edtNavn->text(), QString());
    EXPECT_EQ(p.memMerknad->toPlainText(), QString());
    EXPECT_FALSE(p.chkAktiv->isChecked());
    EXPECT_EQ(p.neFormue->text(), QString());
    EXPECT_EQ(p.neFormue->Verdi(), 0);
    EXPECT_EQ(p.nlSkatt->text(), QString());
    EXPECT_EQ(p.cbRolle->currentIndex(), 1);
    EXPECT_EQ(p.edtSok->text(), QStringLiteral("søk"));

    // Clearing has enabled the box again, so it is locked once more to let OpneFelter start from a
    // fully locked state.
    SperrFelter(p.box);
    OpneFelter(p.box);
    EXPECT_TRUE(p.box->isEnabled());
    EXPECT_EQ(base(p.edtNavn), ApenFarge());
    EXPECT_EQ(base(p.cbRolle), ApenFarge());
    EXPECT_TRUE(p.chkAktiv->isEnabled());
    EXPECT_FALSE(p.lblHint->isHidden());
    EXPECT_FALSE(p.btnSok->isHidden());
    EXPECT_FALSE(p.nlSkatt->isHidden());
}

TEST(ComponentUtils, MarkFieldsContainingSearchText)
{
    PersonBox p;
    // With equal colours the checks below could not tell a marked field from an open one.
    ASSERT_NE(MerketFarge(), ApenFarge());
    p.edtNavn->setText(QStringLiteral("Per Hansen"));
    p.edtPersonnr->setText(QStringLiteral("per"));
    p.memMerknad->setPlainText(QStringLiteral("Ring\nPer"));
    p.edtSok->setText(QStringLiteral("Per")); // tag 0 counts too

    // The search respects letter case, so "per" in edtPersonnr is not marked. In the memo the
    // match is on the second line.
    MerkFelt(p.box, QStringLiteral("Per"));
    EXPECT_EQ(base(p.edtNavn), MerketFarge());
    EXPECT_EQ(base(p.edtPersonnr), ApenFarge());
    EXPECT_EQ(base(p.memMerknad), MerketFarge());
    EXPECT_EQ(base(p.edtSok), MerketFarge());
    EXPECT_EQ(base(p.neFormue), ApenFarge());

    // An empty text takes the marks away. It needs handling of its own, since every string
    // contains the empty string.
    MerkFelt(p.box, QString());
    for (QWidget *w :
         {static_cast<QWidget *>(p.edtNavn), static_cast<QWidget *>(p.memMerknad), static_cast<QWidget *>(p.edtSok)})
        EXPECT_EQ(base(w), ApenFarge());
}

TEST(ListeBoks, AddsAndReadsDelimitedItems)
{
    ListeBoks list;
    EXPECT_EQ(list.Delimiter(), u',');
    // AddLine returns the row of the new item, counted from 0.
    EXPECT_EQ(list.AddLine({QStringLiteral("a"), QStringLiteral("b")}), 0);
    // A delimiter follows each part, also the last one, so two parts give two commas.
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("a,b,"));
    EXPECT_EQ(list.ItemPart(0, 0), QStringLiteral("a"));
    EXPECT_EQ(list.ItemPart(0, 1), QStringLiteral("b"));
    EXPECT_EQ(list.ItemPart(0, 2), QString());
    // Asking for a part beyond the end gives an empty string; only a wrong row throws, as the end
    // of this test shows.
    EXPECT_EQ(list.ItemPart(0, 5), QString());

    // A record without parts still takes up a row, with an empty text.
    EXPECT_EQ(list.AddLine({}), 1);
    EXPECT_EQ(list.item(1)->text(), QString());

    // The comma inside the second part is escaped when stored. Otherwise it would start a new
    // part, and part 2 would no longer be the date.
    EXPECT_EQ(list.AddLine({QStringLiteral("v1"), QStringLiteral("Merknad, med komma; og semikolon"),
                            QStringLiteral("01.02.2025")}),
              2);
    EXPECT_EQ(list.ItemPart(2, 1), QStringLiteral("Merknad, med komma; og semikolon"));
    EXPECT_EQ(list.ItemPart(2, 2), QStringLiteral("01.02.2025"));

    // Rows 0 to 2 exist, so 3 is the first one past the end.
    EXPECT_THROW(list.ItemPart(3, 0), std::out_of_range);
    EXPECT_THROW(list.ItemPart(-1, 0), std::out_of_range);
}

// Qt widgets can be created only when a QApplication exists, and gtest's own main does not make
// one.
TB_GUI_TEST_MAIN()
