/*
 * Shows a computed number as text: each setter stores its part and calls Vis, which formats
 * through the same function as the edit field.
 */
#include "NumberLabel.h"

#include "CheckedMath.h"
#include "NumberEdit.h"

NumberLabel::NumberLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NumberLabel::SetVerdi(double iVerdi)
{
    FVerdi = iVerdi;
    Vis();
}

void NumberLabel::SetDesimaler(int AntDesimaler)
{
    FDesimaler = AntDesimaler >= 7 ? 7 : AntDesimaler;
    Vis();
}

void NumberLabel::SetVisNull(bool Value)
{
    FVisNull = Value;
    Vis();
}

int NumberLabel::I() const
{
    return tb::roundToInt32(FVerdi);
}

void NumberLabel::Vis()
{
    // Zero leaves the label empty unless FVisNull is set.
    if (FVisNull || FVerdi != 0)
        setText(tb::formatNumberText(FVerdi, FDesimaler, true));
    else
        setText(QString());
}
