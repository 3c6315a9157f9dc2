/*
 * Starts the help viewer with the active user's favourites; AktivBruker and KvernloKonstanter must
 * be set up before Hjelp is called.
 */
#include "VX.Utils.HjelpUtils.h"

#include "FileSystem.h"
#include "VX.Data.VXConstants.h"
#include "VX.Data.VXGlobals.h"
#include "VX.Utils.FileUtils.h"

namespace HjelpUtils {

void Hjelp(const QString &Emne)
{
    const QString favoritter = tb::fs::normalize(AktivBruker->GetBrukerSti() + QStringLiteral("/Favoritt.txt"));
    FileUtils::StartHjelp(KvernloKonstanter->GetProgDir(), favoritter, Emne);
}

} // namespace HjelpUtils
