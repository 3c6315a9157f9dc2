#include "NumberLabel.h"

#include "CheckedMath.h"
#include "NumberEdit.h"

TNumberLabel::TNumberLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TNumberLabel::SetVerdi(double iVerdi)
{
    FVerdi = iVerdi;
    Vis();
}

void TNumberLabel::SetDesimaler(int AntDesimaler)
{
    FDesimaler = AntDesimaler >= 7 ? 7 : AntDesimaler;
    Vis();
}

void TNumberLabel::SetVisNull(bool Value)
{
    FVisNull = Value;
    Vis();
}

int TNumberLabel::I() const
{
    return tb::roundToInt32(FVerdi);
}

void TNumberLabel::Vis()
{
    if (FVisNull || FVerdi != 0)
        setText(tb::formatNumberText(FVerdi, FDesimaler, true));
    else
        setText(QString());
}
