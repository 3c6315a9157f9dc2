/*
 * Drives the Norwegian number edit through typing, focus changes and program calls, then tests the
 * matching label, the dialog filter builder and a screenshot of both controls. Tests that type go
 * through EditWindow, because the edit turns its text into a value when focus leaves it, so real
 * Tab keys are needed. Where text may be refused, a RecordingMessageService is installed before
 * typing and the messages are counted per case. Expected texts are built with nb() for the
 * thousands separators and padded() for the leading blanks shown outside editing.
 */
#include "CheckedMath.h"
#include "FileExtensionFilterBuilderUnit.h"
#include "NumberEdit.h"
#include "NumberLabel.h"
#include "MessageService.h"
#include "TestSupport.h"
#include "gui_main.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Thousands are separated by this character in the display; an ordinary space in an expected text
// would compare unequal.
const QChar nbsp(0x00A0);

// Fills with blanks on the left: padded("3", 14) gives 13 blanks and the digit. Text already at or
// over the width comes back whole, so the fill count is never negative.
QString padded(const QString &s, int width)
{
    return s.size() >= width ? s : QString(width - s.size(), u' ') + s;
}

// Lets the tables write "1_234,5" for a number with a no-break space, which could not be told from
// a plain space in the source. Every underscore is replaced, so none can stand for itself.
QString nb(const char *utf8)
{
    return QString::fromUtf8(utf8).replace(u'_', nbsp);
}

// A window with a plain edit before the number edit, so Tab moves into it.
struct EditWindow {
    // Must stay the first member: the edits below take its address as parent while the members are
    // initialised in order. As their parent it also deletes them.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    NumberEdit *edit = new NumberEdit(&window);
    QLineEdit *after = new QLineEdit(&window);

    EditWindow()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(before);
        row->addWidget(edit);
        row->addWidget(after);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, so wait for it before the focus is set. EXPECT is
        // used because ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Starting outside the number edit makes the first tabIn() a real entry, with its signal
        // and its change of text.
        before->setFocus();
    }
    void tabIn() { QTest::keyClick(before, Qt::Key_Tab); }
    void tabOut() { QTest::keyClick(edit, Qt::Key_Tab); }
};

} // namespace

TEST(NumberEdit, NewEditShowsFourteenBlanks)
{
    NumberEdit e;
    // Zero is hidden while VisNull is off, so the text is only the fill up to MaxLength.
    EXPECT_EQ(e.text(), QString(14, u' '));
    EXPECT_EQ(e.Verdi(), 0);
    EXPECT_EQ(e.MaxLength(), 14);
    EXPECT_TRUE(e.VisTusenskille());
    EXPECT_FALSE(e.VisNull());
}

TEST(NumberEdit, DisplayIsNorwegianAndPaddedToMaxLength)
{
    // The display rounds halves away from zero, so 2.5 without decimals shows 3, although I()
    // gives 2 for the same value. Very large values such as 1.5e20 change to exponent form, and a
    // negative number of decimals shows none.
    struct Case {
        long double value;
        int decimals;
        bool showZero;
        bool thousands;
        // Width the text is filled to on the left. With 0 nothing is added, so 42 is just two
        // characters.
        int maxLength;
        QString expected;
    } cases[] = {
        {0, 0, false, true, 14, QString(14, u' ')},
        {0, 0, true, true, 10, padded(QStringLiteral("0"), 10)},
        {0, 2, true, true, 14, padded(QStringLiteral("0,00"), 14)},
        {1234567.891L, 2, false, true, 14, padded(nb("1_234_567,89"), 14)},
        {1234567.891L, 2, false, false, 14, padded(QStringLiteral("1234567,89"), 14)},
        {-1234.5L, 1, false, true, 14, padded(nb("-1_234,5"), 14)},
        {2.5L, 0, false, true, 14, padded(QStringLiteral("3"), 14)},
        {42, 0, false, true, 0, QStringLiteral("42")},
        // Longer than the display width: shown whole, never cut.
        {123456789, 0, false, true, 5, nb("123_456_789")},
        {1.5e20L, 2, false, true, 14, padded(QStringLiteral("1,5E20"), 14)},
        {1, -3, false, true, 4, padded(QStringLiteral("1"), 4)},
    };
    for (const Case &c : cases) {
        NumberEdit e;
        e.SetMaxLength(c.maxLength);
        e.SetVisNull(c.showZero);
        e.SetVisTusenskille(c.thousands);
        e.SetDesimaler(c.decimals);
        e.SetVerdi(c.value);
        EXPECT_EQ(e.text(), c.expected) << double(c.value) << " decimals " << c.decimals;
    }
}

TEST(NumberEdit, DecimalsAreCappedAtSevenAndIntegerRoundsHalfToEven)
{
    NumberEdit e;
    // Only the upper end is limited: 9 is stored as 7, while -2 below is kept and read back as it
    // was given.
    e.SetDesimaler(9);
    EXPECT_EQ(e.Desimaler(), 7);
    e.SetDesimaler(-2);
    EXPECT_EQ(e.Desimaler(), -2);

    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and 1234567.5 gives 1234568.
    // 2.4999 is no tie and simply goes down.
    const struct {
        long double v;
        int i;
    } rounding[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {2.4999L, 2}, {1234567.5L, 1234568}};
    for (const auto &r : rounding) {
        e.SetVerdi(r.v);
        EXPECT_EQ(e.I(), r.i) << double(r.v);
    }
    // 3 000 000 000 is above the largest 32-bit int, 2 147 483 647, so I() throws instead of
    // wrapping. The value itself is intact, as R() shows.
    e.SetVerdi(3e9L);
    EXPECT_THROW(e.I(), tb::EIntOverflow);
    EXPECT_DOUBLE_EQ(e.R(), 3e9);
}

TEST(NumberEdit, TypedTextIsReadWhenTheFieldIsLeft)
{
    tb::test::RecordingMessageService messages;
    tb::MessageService::setInstance(&messages);
    struct Case {
        QString typed;
        // Value after leaving. Refused cases expect 77, the value set before typing, while
        // emptying the field is accepted and gives 0.
        long double value;
        QString shown; // after leaving, 1 decimal, width 14
        bool refused;
    } cases[] = {
        {QStringLiteral("1 234,5"), 1234.5L, padded(nb("1_234,5"), 14), false},
        {nb("1_234,5"), 1234.5L, padded(nb("1_234,5"), 14), false},
        {QStringLiteral("  -12,25 "), -12.25L, padded(QStringLiteral("-12,3"), 14), false},
        {QStringLiteral("1,5e3"), 1500, padded(nb("1_500,0"), 14), false},
        {QString(), 0, QString(14, u' '), false},
        // Text that does not read keeps the last value, with a word.
        {QStringLiteral("abc"), 77, padded(QStringLiteral("77,0"), 14), true},
        {QStringLiteral("1.5"), 77, padded(QStringLiteral("77,0"), 14), true}, // the decimal mark is the comma
    };
    for (const Case &c : cases) {
        messages.clear();
        // A new window for each case, so the value a refusal falls back to is always 77 and not
        // the result of the case before.
        EditWindow w;
        w.edit->SetDesimaler(1);
        w.edit->SetVerdi(77);
        // No case expects -1, so the comparison below also fails if the signal never comes.
        long double seenOnExit = -1;
        // Reads the value inside the handler: listeners must find the new number there, so the
        // text has to be read before exited is sent.
        QObject::connect(w.edit, &NumberEdit::exited, [&] { seenOnExit = w.edit->Verdi(); });
        w.tabIn();
        ASSERT_TRUE(w.edit->hasFocus());
        // On entry the fill blanks are gone and the whole text is selected, so the single
        // Backspace below empties the field.
        EXPECT_EQ(w.edit->text(), QStringLiteral("77,0"));
        EXPECT_EQ(w.edit->selectedText(), QStringLiteral("77,0"));
        QTest::keyClick(w.edit, Qt::Key_Backspace);
        QTest::keyClicks(w.edit, c.typed);
        w.tabOut();
        EXPECT_TRUE(w.after->hasFocus());
        EXPECT_DOUBLE_EQ(double(w.edit->Verdi()), double(c.value)) << c.typed.toStdString();
        EXPECT_DOUBLE_EQ(double(seenOnExit), double(c.value)) << "exit event saw the old value";
        EXPECT_EQ(w.edit->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(messages.texts().size(), c.refused ? 1 : 0) << c.typed.toStdString();
    }
    // The recorder is a local object, so its address must be withdrawn before the test returns.
    tb::MessageService::setInstance(nullptr);
}

TEST(NumberEdit, AmountsAreReadAsNorwegiansTypeThemOrRefused)
{
    tb::test::RecordingMessageService messages;
    tb::MessageService::setInstance(&messages);
    // Points count as thousands marks only when exactly three digits follow each: "1.234.567"
    // reads, "350.00" and "3.50.000" do not. "1,234,567" has two decimal commas, "35O000" holds a
    // letter O, and "kr" alone has no digits. 1e400 is more than a double can hold.
    const struct {
        const char *typed; // "_" is a no-break space
        long double value; // -1: refused, the field keeps 120 000
    } cases[] = {
        {"350 000", 350000},     {"350_000", 350000},     {"350.000", 350000},   {"350000,-", 350000},
        {"kr 350 000", 350000},  {"Kr. 350000", 350000},  {"350 000 kr", 350000}, {"1.234.567", 1234567},
        {"-12 500", -12500},     {"1.234,50", 1234.5L},   {"0", 0},
        {"tre hundre", -1},      {"35O000", -1},          {"350.00", -1},        {"1,234,567", -1},
        {"3.50.000", -1},        {"nan", -1},             {"inf", -1},           {"1e400", -1},
        {"kr", -1},
    };
    for (const auto &c : cases) {
        messages.clear();
        EditWindow w;
        // Typing stops at this length, and "Kr. 350000" and "tre hundre" are exactly 10
        // characters; a smaller limit would cut them before they are read.
        w.edit->SetMaxLength(10);
        w.edit->SetVerdi(120000);
        w.tabIn();
        w.edit->selectAll();
        QTest::keyClick(w.edit, Qt::Key_Backspace);
        QTest::keyClicks(w.edit, nb(c.typed));
        w.tabOut();
        // Works as a mark only while no accepted case has the value -1.
        const bool refused = c.value == -1;
        EXPECT_DOUBLE_EQ(double(w.edit->Verdi()), refused ? 120000.0 : double(c.value)) << c.typed;
        // ASSERT, so that lastText() below is asked for only when a message was recorded.
        ASSERT_EQ(messages.texts().size(), refused ? 1 : 0) << c.typed;
        if (refused) {
            // The message quotes the typed text with its no-break spaces but without blanks at the
            // ends. Only the beginning is compared.
            EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("\u00ab") + nb(c.typed).trimmed() +
                                                       QStringLiteral("\u00bb kan ikke leses som et tall.")))
                << messages.lastText().toStdString();
            EXPECT_EQ(w.edit->text(), padded(nb("120_000"), 10)) << c.typed;
        }
    }
    tb::MessageService::setInstance(nullptr);
}

TEST(NumberEdit, LimitsRefuseWhatLiesOutsideThemWithTheReason)
{
    tb::test::RecordingMessageService messages;
    tb::MessageService::setInstance(&messages);
    // Second line of the refusal message, telling the user that the old value is back.
    const QString tilbake = QStringLiteral("\nFeltet har f\u00e5tt tilbake verdien det hadde.");
    const struct {
        // Both ends are allowed values, as "0" shows. HUGE_VALL as max means no upper limit, and
        // the reason then speaks of negative numbers instead of naming a range.
        long double min, max;
        // Whole numbers only: "1,5" lies between 0 and 99 but is still refused, with a reason of
        // its own.
        bool whole;
        const char *typed;
        long double value; // -1: refused, the field keeps 7
        // Null for accepted cases; it is read only after a refusal.
        const char *why;
    } cases[] = {
        {0, 100, false, "-5", -1, "tallet m\u00e5 v\u00e6re fra 0 til 100"},
        {0, 100, false, "100,5", -1, "tallet m\u00e5 v\u00e6re fra 0 til 100"},
        {0, 100, false, "22,5", 22.5L, nullptr},
        {0, 100, false, "0", 0, nullptr},
        {0, HUGE_VALL, false, "-5", -1, "tallet kan ikke v\u00e6re negativt"},
        {0, HUGE_VALL, false, "1 000 000", 1000000, nullptr},
        {1900, 2100, true, "1899", -1, "tallet m\u00e5 v\u00e6re fra 1\u00a0900 til 2\u00a0100"},
        {0, 99, true, "1,5", -1, "skriv et helt tall"},
        {0, 99, true, "3", 3, nullptr},
    };
    for (const auto &c : cases) {
        messages.clear();
        EditWindow w;
        w.edit->SetDesimaler(2);
        w.edit->SetVerdi(7);
        // Set after the value. In the 1900 to 2100 case 7 is itself outside the limits, yet a
        // refusal brings it back unchecked.
        w.edit->SetGrenser(c.min, c.max, c.whole);
        w.tabIn();
        w.edit->selectAll();
        QTest::keyClick(w.edit, Qt::Key_Backspace);
        QTest::keyClicks(w.edit, QString::fromUtf8(c.typed));
        w.tabOut();
        const bool refused = c.value == -1;
        EXPECT_DOUBLE_EQ(double(w.edit->Verdi()), refused ? 7.0 : double(c.value)) << c.typed;
        ASSERT_EQ(messages.texts().size(), refused ? 1 : 0) << c.typed;
        if (refused)
            EXPECT_EQ(messages.lastText(), QStringLiteral("\u00ab") + QString::fromUtf8(c.typed) +
                                               QStringLiteral("\u00bb kan ikke brukes her: ") +
                                               QString::fromUtf8(c.why) + u'.' + tilbake);
    }
    // A value set by the program is not checked.
    NumberEdit e;
    // Without the third argument the limits apply with its default.
    e.SetGrenser(0, 100);
    e.SetVerdi(-3);
    EXPECT_EQ(e.Verdi(), -3);
    tb::MessageService::setInstance(nullptr);
}

TEST(NumberEdit, LeavingWithoutChangesStillReadsTheText)
{
    // Qt's editingFinished would not fire here; the exit event must.
    EditWindow w;
    w.edit->SetDesimaler(2);
    w.edit->SetVerdi(1234.5L);
    // Counted, not just noted, so that an exit signalled twice fails as well.
    int exits = 0;
    QObject::connect(w.edit, &NumberEdit::exited, [&] { ++exits; });
    w.tabIn();
    EXPECT_EQ(w.edit->text(), nb("1_234,50"));
    w.tabOut();
    EXPECT_EQ(exits, 1);
    // The text read back holds a no-break space and a comma, so the edit must be able to read its
    // own display without changing the value.
    EXPECT_DOUBLE_EQ(double(w.edit->Verdi()), 1234.5);
    EXPECT_EQ(w.edit->text(), padded(nb("1_234,50"), 14));
}

TEST(NumberEdit, EnteringByUserShowsZeroButProgramFocusShowsEmpty)
{
    EditWindow w;
    // Makes zero visible outside editing, so the empty text after SetFocus() further down cannot
    // come from a hidden zero.
    w.edit->SetVisNull(true);
    w.edit->SetDesimaler(2);
    EXPECT_EQ(w.edit->text(), padded(QStringLiteral("0,00"), 14));

    int enters = 0;
    QObject::connect(w.edit, &NumberEdit::entered, [&] { ++enters; });
    w.tabIn();
    EXPECT_EQ(w.edit->text(), QStringLiteral("0,00"));
    w.tabOut();

    QTest::mouseClick(w.edit, Qt::LeftButton);
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->text(), QStringLiteral("0,00"));
    w.tabOut();

    // SetFocus() is the edit's own call for focus given by the program, not Qt's setFocus(). A
    // zero then gives an empty field, ready for typing.
    w.edit->SetFocus();
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->text(), QString());
    // Tab, mouse click and SetFocus() each count as one entry.
    EXPECT_EQ(enters, 3);

    w.edit->SetVerdi(5);
    // Focus has to leave first, or the next SetFocus() would not be a new entry. A value other
    // than zero is then shown and selected, as when the user enters.
    w.after->setFocus();
    w.edit->SetFocus();
    EXPECT_EQ(w.edit->text(), QStringLiteral("5,00"));
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("5,00"));
}

TEST(NumberEdit, MaxLengthLimitsTypingOnly)
{
    EditWindow w;
    w.edit->SetMaxLength(5);
    w.tabIn();
    // Seven digits are typed and the last two are dropped.
    QTest::keyClicks(w.edit, QStringLiteral("1234567"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("12345"));
    w.tabOut();
    EXPECT_DOUBLE_EQ(double(w.edit->Verdi()), 12345);
    // The separator makes the text six characters, one over the limit; the display is neither cut
    // nor filled.
    EXPECT_EQ(w.edit->text(), nb("12_345"));
}

TEST(NumberEdit, TextAndValueFromARecord)
{
    NumberEdit e;
    // Text and value are set together: the blanks and the separator stay in the text but do not
    // disturb the number. An empty text gives 0.
    e.SetTextAndValue(padded(nb("2_500"), 14));
    EXPECT_EQ(e.text(), padded(nb("2_500"), 14));
    EXPECT_DOUBLE_EQ(double(e.Verdi()), 2500);
    e.SetTextAndValue(QString());
    EXPECT_EQ(e.Verdi(), 0);
}

TEST(NumberLabel, ShowsValueWithSeparatorsRightAligned)
{
    // Unlike the edit, the label adds no fill, so a hidden zero is an empty text. Nine decimals
    // asked for give seven; nine would show as 12,345678900.
    struct Case {
        double value;
        int decimals;
        bool showZero;
        QString expected;
    } cases[] = {
        {0, 0, false, QString()},
        {0, 2, true, QStringLiteral("0,00")},
        {1234567.891, 2, false, nb("1_234_567,89")},
        {-500, 0, false, QStringLiteral("-500")},
        {12.3456789, 9, false, QStringLiteral("12,3456789")},
    };
    for (const Case &c : cases) {
        NumberLabel l;
        l.SetVisNull(c.showZero);
        l.SetDesimaler(c.decimals);
        l.SetVerdi(c.value);
        EXPECT_EQ(l.text(), c.expected) << c.value;
    }
    NumberLabel l;
    EXPECT_TRUE(l.alignment() & Qt::AlignRight);
    l.SetVerdi(2.5);
    EXPECT_EQ(l.I(), 2);
}

TEST(FileExtensionFilterBuilder, BuildsEntriesJoinedWithBars)
{
    FileExtensionFilterBuilder empty;
    EXPECT_EQ(empty.ToString(), QString());

    FileExtensionFilterBuilder b;
    b.AddFilter({QStringLiteral("*.*")}, QStringLiteral("All files"));
    // An entry is the description, the patterns in parentheses, a bar, and the patterns again
    // joined by semicolons. ToString() leaves the builder as it was, so more filters can follow.
    EXPECT_EQ(b.ToString(), QStringLiteral("All files ( *.*)|*.*"));
    b.AddFilter({QStringLiteral("*.doc"), QStringLiteral("*.doc*")}, QStringLiteral("Word Documents"));
    EXPECT_EQ(b.ToString(), QStringLiteral("All files ( *.*)|*.*|Word Documents ( *.doc, *.doc*)|*.doc;*.doc*"));

    // Only a delimiter or a quote makes an item quoted; descriptions are taken literally.
    FileExtensionFilterBuilder q;
    q.AddFilter({QStringLiteral("*.a,b"), QStringLiteral("*.x y")}, QStringLiteral("Odd %2"));
    // The blank before a pattern belongs to the item, so it ends up inside the quotes. The comma
    // in "*.a,b" causes the quoting; the space in "*.x y" does not. After the bar nothing is
    // quoted, and "%2" survives as plain text.
    EXPECT_EQ(q.ToString(), QStringLiteral("Odd %2 (\" *.a,b\", *.x y)|*.a,b;*.x y"));
}

TEST(NumberEdit, Screenshot)
{
    QWidget row;
    row.setWindowTitle(QStringLiteral("Verdier"));
    auto *layout = new QHBoxLayout(&row);
    auto *caption = new QLabel(QStringLiteral("Markedsverdi:"), &row);
    auto *value = new NumberEdit(&row);
    value->SetVerdi(1234567);
    auto *area = new NumberEdit(&row);
    area->SetDesimaler(2);
    area->SetVerdi(42.5);
    auto *empty = new NumberEdit(&row);
    auto *sum = new NumberLabel(&row);
    sum->setMinimumWidth(120);
    sum->SetDesimaler(2);
    // Entered by hand as the sum of the two edits, 1 234 567 + 42,5; nothing here adds them up.
    sum->SetVerdi(1234609.5);
    layout->addWidget(caption);
    layout->addWidget(value);
    layout->addWidget(area);
    layout->addWidget(empty);
    layout->addWidget(sum);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    const QString png = tb::test::grabToPng(&row, QStringLiteral("numberedit_row"));
    EXPECT_FALSE(png.isEmpty());
}

TB_GUI_TEST_MAIN()
