/*
 * Reads the buyers out of numbered central-data values. The first entry is added even when its
 * values are empty, so the list has one or two entries; the second needs both the co-owner flag
 * and one of four relationship texts.
 */
#include "Kjopere.h"

namespace tb {

QList<Kjoper> Kjopere(const std::function<QString(const QString &)> &verdi)
{
    const auto v = [&](const char *key) { return verdi(QLatin1String(key)); };
    QList<Kjoper> ut;
    // Trimming removes the blank left when either name is empty.
    ut.append({(v("202") + QLatin1Char(' ') + v("201")).trimmed(), v("203").trimmed(), v("217").trimmed()});
    QString status = v("204");
    // Older case files hold the misspelt status.
    if (status == QLatin1String("Registert partner"))
        status = QStringLiteral("Registrert partner");
    const bool medeier = v("216") == QLatin1String("True");
    if (medeier && (status == QLatin1String("Gift") || status == QLatin1String("Registrert partner") ||
                    status == QStringLiteral("S\u00f8sken") || status == QLatin1String("Samboer")))
        ut.append({(v("211") + QLatin1Char(' ') + v("210")).trimmed(), v("212").trimmed(), v("218").trimmed()});
    return ut;
}

} // namespace tb
