/*
 * Turns a search result into flat property records, replacing the earlier ones and splitting each
 * key into its numbers.
 */
#include "EiendomOversikt.h"

#include <QStringList>

void EiendomOversikt::PutLastResultIntoEiendomsoversikt(const std::vector<std::unique_ptr<ItemClass>> &Cadastres)
{
    FPoster.clear();
    for (const auto &item : Cadastres) {
        EiendomPost p;
        p.Kommune = item->FMunicipality->FName;
        p.Matrikkel = item->FKey.left(FeltLengde);
        const QStringList deler = item->FKey.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        int *tall[] = {&p.Knr, &p.Gnr, &p.Bnr, &p.Fnr, &p.Snr};
        for (int i = 0; i < 5; ++i) {
            bool ok = false;
            // A missing or non-numeric part becomes 0: 0301-12-34 gives Knr 301, Gnr 12, Bnr 34,
            // Fnr 0 and Snr 0.
            const int n = i < deler.size() ? deler.at(i).trimmed().toInt(&ok) : 0;
            *tall[i] = ok ? n : 0;
        }
        p.Andelsbroek = item->FFraction.left(FeltLengde);
        FPoster.append(p);
    }
}
