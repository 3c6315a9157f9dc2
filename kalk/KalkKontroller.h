#pragma once

// The named controls of a calculation form as data: what the calculation
// file stores, what the reports fill and what the calculations read and
// write. A form's window binds its widgets to these; the calculations, the
// file codec and the reports work on the register alone, without a screen.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tb::kalk {

enum class Kontrolltype {
    NumberEdit,
    Edit,
    MaskEdit,
    Memo,
    RadioGroup,
    ComboBox,
    CxComboBox,
    CheckBox,
    CxCheckBox,
    RadioButton,
    SpeedButton,
    Label,
    NumberLabel,
    GroupBox, // holds no value; its visibility matters to a report
    Panel,    // holds no value, like a group box
    Button,   // a plain button: caption, hint, visibility
    ListBox,  // its lines in Items; not stored in the file
};

// What a field takes from the keyboard; a typed value outside it is refused
// with a message and the field keeps its value.
enum class Inndata {
    Tekst,           // any text
    Belop,           // whole kroner, not below 0
    BelopMedFortegn, // whole kroner, a gain (above 0) or a loss (below 0)
    Antall,          // a whole count or area, not below 0
    Prosent,         // a percentage from 0 to 100, with the field's decimals
    Aar,             // a year of four digits, not after this year; 0 or empty: none
    Dato,            // a date, shown as dd.mm.åååå; empty: none
};

class Kontroll {
public:
    Kontroll(Kontrolltype type, const QString &name);

    Kontrolltype type() const { return FType; }
    QString name() const { return FName; }

    int Tag = 0;
    bool Visible = true;
    bool Enabled = true;
    // Edits, mask edits, memos: the maximum length (0: none). Number edits:
    // the display width (14).
    int MaxLength = 0;
    // Number edits and labels.
    int Desimaler = 0;
    bool VisNull = false;
    bool VisTusenskille = true;
    // Number edits: Belop unless told; edits: Tekst unless told.
    Inndata Regel = Inndata::Tekst;
    // The hint (a help button's text, a label's explanation).
    QString Hint;
    // The font colour as a VCL colour value (clBlack 0, clRed 0x0000FF).
    int FontColor = 0;

    // Number edits and number labels: the value, stored unrounded.
    long double Verdi() const { return FVerdi; }
    void SetVerdi(long double v);
    // The value rounded half to even (32 bits).
    int I() const;
    double R() const { return double(FVerdi); }

    // Edits and mask edits: the text; number edits: the shown text (set by
    // SetVerdi; text written by code changes only what is shown).
    QString Text() const;
    void SetText(const QString &t) { FText = t; }
    // Labels: the caption (number labels: their formatted value); check
    // boxes, radio buttons, buttons and boxes: their caption.
    QString Caption() const { return FText; }
    void SetCaption(const QString &c) { FText = c; }

    // Memos: the lines.
    QStringList Lines;

    // Radio groups and combo boxes: the items and the chosen index (-1: none).
    QStringList Items;
    int ItemIndex = -1;
    QString ChosenItem() const;
    // Radio groups: a file's value that is none of the items; written back
    // as it was while no item is chosen.
    QString FremmedValg;

    // Check boxes, radio buttons, speed buttons (pressed). Changing the state
    // runs OnClick as a click by the user would.
    bool Checked() const { return FChecked; }
    void SetChecked(bool c);
    std::function<void()> OnClick;

    // Redisplays a number edit's or number label's value (after changing
    // Desimaler, VisNull, VisTusenskille or MaxLength).
    void Vis();

private:
    Kontrolltype FType;
    QString FName;
    long double FVerdi = 0;
    QString FText;
    bool FChecked = false;
};

// The controls of one form in component order (the order they were added).
class KontrollRegister {
public:
    Kontroll &add(Kontrolltype type, const QString &name);
    // Exact name; nullptr when there is none.
    Kontroll *find(const QString &name) const;
    Kontroll &operator[](const QString &name) const;
    const std::vector<std::unique_ptr<Kontroll>> &all() const { return FKontroller; }

private:
    std::vector<std::unique_ptr<Kontroll>> FKontroller;
};

} // namespace tb::kalk
