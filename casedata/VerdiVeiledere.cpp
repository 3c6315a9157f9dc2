#include "VerdiVeiledere.h"

#include "FileSystem.h"
#include "Paths.h"
#include "Konstanter.h"
#include "HjelpStarter.h"

namespace tb {

namespace {

QString programMappe(const QString &ressurs)
{
    return KvernloKonstanter ? KvernloKonstanter->ProgPath(ressurs) : QString();
}

} // namespace

QString hjelpMappe()
{
    return programMappe(VXRes::HjelpKatalog);
}

QString veilederPdf(const QString &fil)
{
    return Paths::in(fs::join(hjelpMappe(), Paths::HelpPdfFolder), Paths::HelpInfoFolder, fil);
}

void apneVeileder(const QString &fil, QWidget *parent)
{
    HjelpUtils::VisVeiledning(veilederPdf(fil), parent);
}

QString tabellMappe()
{
    return programMappe(VXRes::TabellerKatalog);
}

QString rapportMappe()
{
    return programMappe(VXRes::RapporterKatalog);
}

} // namespace tb
