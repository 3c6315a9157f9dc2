#include "KalkKommandolinje.h"

#include "KalkFil.h"

#include <QRegularExpression>

namespace tb::kalk {

KalkKommandolinje lesKommandolinje(const QStringList &arguments)
{
    KalkKommandolinje k;
    if (arguments.isEmpty())
        return k;
    k.standalone = false;
    k.tekst = arguments.join(QLatin1Char(' '));
    const qsizetype navn = k.tekst.indexOf(QStringLiteral("<Navn>"));
    if (navn < 0)
        return k;
    if (navn > 5)
        k.fil = k.tekst.mid(5, navn - 5);
    k.navn = k.tekst.mid(navn + 6);
    return k;
}

QString filKatalog(const QString &path)
{
    const qsizetype i = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(i + 1);
}

int kalkNrFraFilnavn(const QString &path)
{
    QString name = path.mid(filKatalog(path).size());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // A version file of the calculation: the name and "_v" with the version
    // (or "_konflikt" and a number: values kept beside a file written
    // meanwhile by another program).
    static const QRegularExpression version(QStringLiteral("_(v|konflikt)\\d+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    name.remove(version);
    int nr = 0;
    return lesHeltall(name.mid(4), &nr) ? nr : 0;
}

int IfNegative(int a)
{
    return a < 0 ? -a : 0;
}

double IntToDouble(int a)
{
    return double(a);
}

} // namespace tb::kalk
