#pragma once

// Read-only twin of NumberEdit: a right-aligned label that shows a
// computed value with thousands separators and a chosen number of decimals.

#include <QLabel>

class NumberLabel : public QLabel {
    Q_OBJECT

public:
    explicit NumberLabel(QWidget *parent = nullptr);

    void SetVerdi(double iVerdi);
    int Desimaler() const { return FDesimaler; }
    // 7 or more is stored as 7.
    void SetDesimaler(int AntDesimaler);
    bool VisNull() const { return FVisNull; }
    void SetVisNull(bool Value);

    // The value rounded half to even; raises tb::EIntOverflow out of range.
    int I() const;
    double R() const { return double(FVerdi); }

    void Vis();

private:
    long double FVerdi = 0;
    int FDesimaler = 0;
    bool FVisNull = false;
};
