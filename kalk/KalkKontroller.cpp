/*
 * Holds a form's values as plain data, with the shown text of number controls derived from their
 * value. SetVerdi keeps the full value and has Vis rebuild the text, while I() gives a rounded
 * 32-bit integer or throws. The register finds controls by a linear search on the name.
 */
#include "KalkKontroller.h"

#include "NumberEdit.h"

#include <cmath>
#include <stdexcept>

namespace tb::kalk {

Kontroll::Kontroll(Kontrolltype type, const QString &name)
    : FType(type)
    , FName(name)
{
    if (type == Kontrolltype::NumberEdit) {
        MaxLength = 14;
        Regel = Inndata::Belop;
    }
    Vis();
}

void Kontroll::SetVerdi(long double v)
{
    FVerdi = v;
    Vis();
}

int Kontroll::I() const
{
    // The range is tested after rounding: 2.5 gives 2, 2147483647.4 gives 2147483647, and
    // 2147483647.5 rounds past the limit and throws.
    const long double r = std::nearbyint(FVerdi); // the default mode rounds half to even
    if (r > 2147483647.0L || r < -2147483648.0L)
        throw std::overflow_error("integer overflow");
    return int(r);
}

QString Kontroll::Text() const
{
    return FText;
}

QString Kontroll::ChosenItem() const
{
    return ItemIndex >= 0 && ItemIndex < Items.size() ? Items[ItemIndex] : QString();
}

void Kontroll::SetChecked(bool c)
{
    // Handlers that set each other's state stop here once nothing changes.
    if (FChecked == c)
        return;
    FChecked = c;
    if (OnClick)
        OnClick();
}

void Kontroll::Vis()
{
    if (FType != Kontrolltype::NumberEdit && FType != Kontrolltype::NumberLabel)
        return;
    QString t = FVerdi == 0 && !VisNull ? QString() : tb::formatNumberText(FVerdi, Desimaler, VisTusenskille);
    // Five characters in a width of 14 get nine leading blanks.
    if (FType == Kontrolltype::NumberEdit && t.size() < MaxLength)
        t = QString(MaxLength - t.size(), QLatin1Char(' ')) + t;
    FText = t;
}

Kontroll &KontrollRegister::add(Kontrolltype type, const QString &name)
{
    if (find(name))
        throw std::logic_error("duplicate control name " + name.toStdString());
    // Held by pointer, so references handed out earlier survive growth of the vector.
    FKontroller.push_back(std::make_unique<Kontroll>(type, name));
    return *FKontroller.back();
}

Kontroll *KontrollRegister::find(const QString &name) const
{
    for (const auto &k : FKontroller)
        if (k->name() == name)
            return k.get();
    return nullptr;
}

Kontroll &KontrollRegister::operator[](const QString &name) const
{
    Kontroll *k = find(name);
    if (!k)
        throw std::out_of_range("no control " + name.toStdString());
    return *k;
}

} // namespace tb::kalk
