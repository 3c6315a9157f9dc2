/*
 * Loads one office user from the Info.txt in its folder. The object is first reset to defaults, so
 * reusing it carries nothing over from the user before.
 */
#include "KontorBruker.h"
#include "Paths.h"

#include "KeyValueList.h"
#include "Konstanter.h"
#include "Konvertering.h"

void KontorBruker::Hent(const QString &aBruker)
{
    *this = KontorBruker();
    FBruker = aBruker.isEmpty() ? tb::Paths::OfficeUserName : aBruker;
    FKatalog = tb::Paths::userFolder(FBruker);
    tb::KeyValueList info;
    // Folder name and path are already set and remain when the file cannot be read.
    if (!info.load(tb::Paths::infoFile(FKatalog)))
        return;
    FBrukernavn = info.value(QStringLiteral("Brukernavn"));
    FNavn = info.value(QStringLiteral("Navn"));
    FPassord = info.value(QStringLiteral("Passord"));
    FAktivtTunbytte = info.value(QStringLiteral("AktivtTunbytte"));
    FRavnlysID = info.value(QStringLiteral("RavnlysID"));
    // A missing line reads as false.
    FIsAdmin = StrToBool(info.value(QStringLiteral("Admin")));
    FEkstraRLAbo = StrToBool(info.value(QStringLiteral("EkstraRLAbo")));
}
