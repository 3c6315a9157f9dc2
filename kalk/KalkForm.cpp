/*
 * Gives calculation forms a guarded way to run a step, and builds a form from its number.
 * regnTrygt copies the controls, runs the step and puts the copies back on overflow.
 * registrerKalkyleformer must have filled the factory table before lagKalkForm can find one of the
 * program's own forms.
 */
#include "KalkForm.h"

#include "Kostpris2018.h"
#include "MessageService.h"
#include "OppreguleringUskifte2016.h"
#include "Oppstartsverdier2024.h"
#include "Optimalisering2020.h"

#include <QApplication>

#include <map>
#include <stdexcept>

namespace tb::kalk {

KalkForm::KalkForm(int nr, const QString &caption, QWidget *owner)
    : QWidget(owner)
    , FTag(nr)
    , FCaption(caption)
{
    setWindowTitle(caption);
}

namespace {

// The figures of the controls, to tell one failed state from the next.
QString tilstand(const KontrollRegister &r)
{
    QString s;
    for (const auto &k : r.all())
        if (k->type() == Kontrolltype::NumberEdit || k->type() == Kontrolltype::NumberLabel)
            s += QString::number(double(k->Verdi()), 'g', 21) + QLatin1Char(';');
    return s;
}

} // namespace

bool KalkForm::regnTrygt(const std::function<void()> &steg)
{
    std::vector<Kontroll> forrige;
    forrige.reserve(kontroller.all().size());
    for (const auto &k : kontroller.all())
        forrige.push_back(*k);
    try {
        steg();
        // A success forgets the failed figures, so the message is shown again if they are entered
        // again later.
        FOverflyt.clear();
        return true;
    } catch (const std::overflow_error &) {
        // The copies are assigned into the existing controls, so pointers and references to them,
        // as KontrollBinding holds, stay valid. The register only appends, so index i is the same
        // control before and after the step.
        const auto &alle = kontroller.all();
        for (size_t i = 0; i < forrige.size() && i < alle.size(); ++i)
            *alle[i] = forrige[i];
        // The same figures fail the same way on every activation of the
        // window: told once, not again when the message box closes.
        const QString t = tilstand(kontroller);
        if (t != FOverflyt) {
            FOverflyt = t;
            MessageService::instance().show(QApplication::applicationName(), ForStortBelop,
                                            MessageService::Icon::Information, this);
        }
        return false;
    }
}

namespace {
std::map<int, KalkFormFabrikk> &fabrikker()
{
    // Built on first use, so a registration made during static initialisation also finds a
    // constructed map.
    static std::map<int, KalkFormFabrikk> f;
    return f;
}
} // namespace

void registrerKalkForm(int nr, KalkFormFabrikk fabrikk)
{
    // A number registered twice keeps the later factory.
    fabrikker()[nr] = std::move(fabrikk);
}

void fjernKalkForm(int nr)
{
    fabrikker().erase(nr);
}

KalkForm *lagKalkForm(int nr, QWidget *owner, bool fromMenu)
{
    const auto it = fabrikker().find(nr);
    return it == fabrikker().end() ? nullptr : it->second(owner, fromMenu);
}

void registrerKalkyleformer()
{
    // The forms of calculations 6, 7, 9 and 11 register here.
    registrerKalkForm(6, [](QWidget *owner, bool fromMenu) { return new Kostpris2018(owner, fromMenu); });
    registrerKalkForm(OppreguleringUskifte2016::Nr,
                      [](QWidget *owner, bool) { return new OppreguleringUskifte2016(owner); });
    registrerKalkForm(Oppstartsverdier2024::Nr,
                      [](QWidget *owner, bool fromMenu) { return new Oppstartsverdier2024(owner, fromMenu); });
    registrerOptimalisering2020();
}

} // namespace tb::kalk
