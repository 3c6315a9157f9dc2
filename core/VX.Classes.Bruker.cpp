/*
 * Loads one user's Info.txt into a TBruker, starting from a default object so that no value of a
 * user loaded earlier survives.
 */
#include "VX.Classes.Bruker.h"

#include "KeyValueList.h"
#include "VX.Data.VXConstants.h"
#include "VX.Utils.ConversionUtils.h"

void TBruker::Hent(const QString &aBruker)
{
    *this = TBruker();
    FBruker = aBruker.isEmpty() ? QStringLiteral("Bruker0") : aBruker;
    FKatalog = KvernloKonstanter->DataPath(VXRes::BrukereKatalog + QLatin1Char('/') + FBruker);
    tb::KeyValueList info;
    // When the file cannot be loaded, only the user name and folder are set; the other fields keep
    // their defaults.
    if (!info.load(FKatalog + QStringLiteral("/Info.txt")))
        return;
    FBrukernavn = info.value(QStringLiteral("Brukernavn"));
    FNavn = info.value(QStringLiteral("Navn"));
    FPassord = info.value(QStringLiteral("Passord"));
    FAktivtTunbytte = info.value(QStringLiteral("AktivtTunbytte"));
    FRavnlysID = info.value(QStringLiteral("RavnlysID"));
    FIsAdmin = StrToBool(info.value(QStringLiteral("Admin")));
    FEkstraRLAbo = StrToBool(info.value(QStringLiteral("EkstraRLAbo")));
}
