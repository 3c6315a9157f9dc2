#include "KalkHjelpeside.h"

#include "Konvertering.h"

QString GetHelpFileNameKalk(const QString &Kalk)
{
    const qsizetype slash = std::max(Kalk.lastIndexOf(QLatin1Char('/')), Kalk.lastIndexOf(QLatin1Char('\\')));
    const QString navn = Kalk.mid(slash + 1);
    // The fifth character of "Kalk7.txt", the fifth and sixth of "Kalk11.txt".
    QString nr = QStringLiteral("0");
    if (navn.size() == 9)
        nr = navn.mid(4, 1);
    else if (navn.size() == 10)
        nr = navn.mid(4, 2);
    // The calculations the programs have, under the names they show; the
    // numbers without a form have no page.
    static const char *const sider[] = {
        "",
        "",
        "",
        "Dokumentavgift og tinglysningsgebyr.htm",
        "",
        "Kostprisfordeling.htm",
        "Skattepliktig gevinst.htm",
        "",
        "Oppskriving i uskifte.htm",
        "",
        "Oppstartsverdier.htm",
    };
    const int n = myStrToInt(nr, 0);
    return n >= 1 && n <= 11 ? QString::fromUtf8(sider[n - 1]) : QString();
}
