/*
 * Starts the help viewer and opens guides, and builds the Norwegian messages for guides that are
 * not found. Paths are put together here, while launching is left to FileUtils and ShellService.
 */
#include "HjelpStarter.h"

#include "FileSystem.h"
#include "MessageService.h"
#include "ShellService.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "SmaaRutiner.h"

namespace HjelpUtils {

// AktivBruker and KvernloKonstanter are both dereferenced, so they must be set before help is
// asked for.
void Hjelp(const QString &Emne)
{
    const QString favoritter = tb::fs::normalize(AktivBruker->GetBrukerSti() + QStringLiteral("/Favoritt.txt"));
    FileUtils::StartHjelp(KvernloKonstanter->GetProgDir(), favoritter, Emne);
}

QString ManglerVeiledning(const QString &fil)
{
    // Both values go into one arg call, which fills the places in a single pass; with chained
    // calls, a file name holding "%2" would be taken for a place to fill.
    return QStringLiteral("Finner ikke veiledningen \u00ab%1\u00bb.\n\n"
                          "Den skal ligge her:\n%2\n\n"
                          "Veiledningene f\u00f8lger med Tunbytte. Installer Tunbytte p\u00e5 nytt, eller be den som "
                          "har ansvaret for installasjonen, om \u00e5 legge filen tilbake.")
        .arg(tb::fs::fileName(fil), tb::fs::normalize(fil));
}

QString IngenVeiledninger(const QString &folder)
{
    return QStringLiteral("Finner ingen veiledninger i mappen:\n%1\n\n"
                          "Veiledningene f\u00f8lger med Tunbytte. Installer Tunbytte p\u00e5 nytt, eller be den som "
                          "har ansvaret for installasjonen, om \u00e5 legge filene tilbake.")
        .arg(tb::fs::normalize(folder));
}

bool VisVeiledning(const QString &fil, QWidget *parent)
{
    // For a guide that is found, the result is that of openFileOrTell, so true depends on the
    // opening and not just on the file being there.
    if (!fil.isEmpty() && tb::fs::isFile(fil))
        return tb::ShellService::instance().openFileOrTell(fil, parent);
    tb::msg::warning(ManglerVeiledning(fil), parent);
    return false;
}

} // namespace HjelpUtils
