#pragma once

// Edit field for amounts, areas, years and percentages: keeps a number,
// shows it right-aligned in a fixed-pitch font with a chosen number of
// decimals, shows it unpadded while it has the focus and reads the typed
// text back when the field is left. Norwegian texts (decimal comma,
// thousands separator U+00A0) whatever the process locale.

#include <QLineEdit>

#include <cmath>
#include <optional>

namespace tb {

// Norwegian display text of v: 15 significant digits, decimals places
// (a negative count counts as 0), U+00A0 between thousands when thousands
// is set; a value whose integer part needs more than 15 digits comes out in
// scientific form ("1,5E20").
QString formatNumberText(long double v, int decimals, bool thousands);

// Reads a typed number the way the edit field does when it is left: blanks
// (U+00A0 among them) ignored, decimal comma, "kr" before or after and ",-"
// after allowed; with no decimals, points between groups of three digits
// ("350.000") separate thousands. Empty text is 0; text that does not read
// unambiguously as a number gives nothing.
std::optional<long double> readNumberText(const QString &text, int decimals = 0);
// The message that refuses typed text readNumberText cannot read.
QString unreadableNumberMessage(const QString &text);

// The message that refuses a readable number v typed as text because it lies
// outside [min, max] or, with whole set, has decimals; empty when v is taken.
QString numberRuleMessage(const QString &text, long double v, long double min, long double max, bool whole);

// The same for a year: a whole number from min to max, which asks for four
// digits ("78" is no year); 0 (an empty field) too when emptyAllowed.
QString yearRuleMessage(const QString &text, long double v, int min, int max, bool emptyAllowed);

// readNumberText, with 0 for text it cannot read (stored record lines).
long double parseNumberText(const QString &text);

} // namespace tb

class NumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberEdit(QWidget *parent = nullptr);

    long double Verdi() const { return FVerdi; }
    void SetVerdi(long double iVerdi);
    int Desimaler() const { return FDesimaler; }
    // 7 or more is stored as 7.
    void SetDesimaler(int AntDesimaler);
    bool VisNull() const { return FVisNull; }
    void SetVisNull(bool Value);
    bool VisTusenskille() const { return FVisTusenskille; }
    void SetVisTusenskille(bool Value);

    // Display width in characters; limits typing only (text set by code is
    // never cut). 0 means no limit and no padding.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    // Whether typing stops at MaxLength (it does unless switched off): a
    // field whose typed text a guard reads may take more, so that the guard
    // quotes the whole text when it refuses it.
    void SetBegrensSkriving(bool on) { FBegrensSkriving = on; }
    bool BegrensSkriving() const { return FBegrensSkriving; }

    // What typing may give: a value below min or above max, or with decimals
    // when whole is set, is refused as unreadable text is (the field keeps
    // its last value, with a message). Values set by code are not checked.
    void SetGrenser(long double min, long double max, bool whole = false);
    // A year field: four digits without a thousands separator, a year from
    // min to max; with tomTillatt also empty (0). Every year field of the
    // programs follows this one rule.
    void SetAarstall(int min, int max, bool tomTillatt = false);

    // The value rounded half to even; raises tb::EIntOverflow out of range.
    int I() const;
    double R() const { return double(FVerdi); }

    // Redisplays the value (padded to MaxLength).
    void Vis();

    // Moves the focus here from program code: the text is empty when the
    // value is 0, whatever VisNull says, else the unpadded number; all selected.
    void SetFocus();

    // Sets the text as given and the value read from it, as leaving the field
    // would, but without redisplay (record lines keep their exact text).
    void SetTextAndValue(const QString &text);

signals:
    // The window's enter and exit events: entered() after the unpadded text
    // is shown, exited() after the typed text has been read into Verdi.
    void entered();
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString unpaddedText() const;
    void DoEnter();
    void DoExit();

    long double FVerdi = 0;
    int FDesimaler = 0;
    bool FVisNull = false;
    bool FVisTusenskille = true;
    int FMaxLength = 14;
    bool FBegrensSkriving = true;
    bool FInside = false; // between DoEnter and DoExit
    long double FMin = -HUGE_VALL;
    long double FMax = HUGE_VALL;
    bool FWhole = false;
    bool FAarstall = false;
    bool FTomAar = false;
};
