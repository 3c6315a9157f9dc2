#include "ListeSok.h"

namespace {

// Upper case of the letters a to z only.
QString storeAZ(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

} // namespace

int ListeSok::Finn(const QString &sok, int fra, int antall, const std::function<QString(int)> &radTekst)
{
    const QString s = storeAZ(sok);
    for (int i = fra; i < antall; ++i)
        if (storeAZ(radTekst(i)).contains(s))
            return i;
    return -1;
}
