#pragma once

// The property overview of a title holder, as the overview search fills it
// and the case's property list reads it.

#include "JsonKlasser.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

struct EiendomPost {
    QString Kommune;   // municipality name, kept whole
    QString Matrikkel; // knr-gnr-bnr-fnr-snr
    QString Eiendomsnivaa;
    QString Andelsbroek; // the holder's share
    QString Tinglyst;
    QString Eiendomstype;
    QString BrukAvGrunn;
    int Knr = 0, Gnr = 0, Bnr = 0, Fnr = 0, Snr = 0;
};

class EiendomOversikt {
public:
    // Text fields other than "Kommune" keep at most this many characters.
    static constexpr int FeltLengde = 25;

    // Empties the overview and fills it from a search result, in list order.
    void PutLastResultIntoEiendomsoversikt(const std::vector<std::unique_ptr<ItemClass>> &Cadastres);

    const QList<EiendomPost> &ClientDataSetEiendom() const { return FPoster; }
    int RecordCount() const { return int(FPoster.size()); }
    // The record the overview is positioned on; -1 when empty.
    int RecNo() const { return FPoster.isEmpty() ? -1 : 0; }

private:
    QList<EiendomPost> FPoster;
};
