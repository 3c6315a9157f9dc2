#include "VX.Startup.UpdateUtils.h"
#include "Paths.h"

#include "FileSystem.h"
#include "VX.Data.VXConstants.h"
#include "VX.Intf.WindowsInterface.h"

void SatserFraProgTilDB()
{
    const TKvernloKonstanter &k = *KvernloKonstanter;
    const QString prog = k.SatserProgFil();
    const QString live = k.SatserDataFil();
    if (!tb::fs::isFile(prog) || tb::fs::isFile(live))
        return;
    // At the first start the DATA folder may not be made yet. Make it, but
    // only below a data folder that exists (never at the root of a missing
    // network path).
    const QString data = k.DataPath(VXRes::DataKatalog);
    if (!tb::fs::isDir(data)) {
        if (k.GetDataDir().isEmpty() || !tb::fs::isDir(k.GetDataDir()) || !tb::fs::mkpath(data))
            return;
    }
    FileCopy(prog, k.SatserDataFil());
}

void ForceTunbyttetyper()
{
    const TKvernloKonstanter &k = *KvernloKonstanter;
    const QString dest = tb::Paths::in(k.DataPath(VXRes::BrukereKatalog), tb::Paths::OfficeUserName, tb::Paths::CaseTypesFolder);
    tb::fs::mkpath(dest);
    KopierKatalog(k.ProgPath(VXRes::MalerKatalog + QStringLiteral("\\Typer")), dest);
}
