/*
 * Makes the folder for the office user's case types if needed, then copies the case types of the
 * program folder into it.
 */
#include "OppstartRutiner.h"
#include "Paths.h"

#include "FileSystem.h"
#include "Konstanter.h"
#include "FilOperasjoner.h"

void ForceTunbyttetyper()
{
    const KvernloInnstillinger &k = *KvernloKonstanter;
    const QString dest = tb::Paths::in(k.DataPath(VXRes::BrukereKatalog), tb::Paths::OfficeUserName, tb::Paths::CaseTypesFolder);
    tb::fs::mkpath(dest);
    KopierKatalog(k.ProgPath(VXRes::MalerKatalog + QStringLiteral("\\Typer")), dest);
}
