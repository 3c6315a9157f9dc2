#include "KalkForm.h"

#include "Kostpris2018.h"
#include "OppreguleringUskifte2016.h"
#include "Oppstartsverdier2024.h"
#include "Optimalisering2020.h"

#include <map>

namespace tb::kalk {

TKalkForm::TKalkForm(int nr, const QString &caption, QWidget *owner)
    : QWidget(owner)
    , FTag(nr)
    , FCaption(caption)
{
    setWindowTitle(caption);
}

namespace {
std::map<int, KalkFormFabrikk> &fabrikker()
{
    static std::map<int, KalkFormFabrikk> f;
    return f;
}
} // namespace

void registrerKalkForm(int nr, KalkFormFabrikk fabrikk)
{
    fabrikker()[nr] = std::move(fabrikk);
}

void fjernKalkForm(int nr)
{
    fabrikker().erase(nr);
}

TKalkForm *lagKalkForm(int nr, QWidget *owner, bool fromMenu)
{
    const auto it = fabrikker().find(nr);
    return it == fabrikker().end() ? nullptr : it->second(owner, fromMenu);
}

void registrerKalkyleformer()
{
    // The forms of calculations 6, 7, 9 and 11 register here.
    registrerKalkForm(6, [](QWidget *owner, bool fromMenu) { return new TfrmKostpris2018(owner, fromMenu); });
    registrerKalkForm(TfrmOppreguleringUskifte2016::Nr,
                      [](QWidget *owner, bool) { return new TfrmOppreguleringUskifte2016(owner); });
    registrerKalkForm(TfrmOppstartsverdier2024::Nr,
                      [](QWidget *owner, bool fromMenu) { return new TfrmOppstartsverdier2024(owner, fromMenu); });
    registrerOptimalisering2020();
}

} // namespace tb::kalk
