/*
 * Builds the paths of the data and program folders from the roots given by the settings object and
 * the names in the header. Paths in the data folder go through in(), so an empty root gives an
 * empty path all the way down, from caseRoot() to templateCaseDocuments(). The roots are asked for
 * on every call and not kept, so a path follows the settings as they are at that moment.
 */
#include "Paths.h"

#include "FileSystem.h"
#include "Konstanter.h"
#include "Konvertering.h"

namespace tb {

QString Paths::caseRoot()
{
    return KvernloKonstanter->DataPath(VXRes::TunbytterKatalog);
}

QString Paths::userRoot()
{
    return KvernloKonstanter->DataPath(VXRes::BrukereKatalog);
}

QString Paths::caseFolderName(int number)
{
    // The number is padded to four digits, the length that caseNumber() demands when it reads the
    // name back.
    return CasePrefix + SifferTilString(number, 4);
}

int Paths::caseNumber(const QString &folderName)
{
    // The exact length rules out names with a suffix, such as a copy of a case folder, and leaves
    // four characters for the loop below.
    if (folderName.size() != CasePrefix.size() + 4 || !folderName.startsWith(CasePrefix, Qt::CaseInsensitive))
        return -1;
    int n = 0;
    for (const QChar c : QStringView(folderName).mid(CasePrefix.size())) {
        if (c < u'0' || c > u'9')
            return -1;
        // For "Tunbytte0012" n runs through 0, 0, 1 and 12. Four digits cannot exceed 9999, so
        // there is no overflow. The template case passes as well, with the number 9999, so a
        // caller that wants only real cases must leave it out itself.
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString Paths::caseFolder(int number)
{
    return in(caseRoot(), caseFolderName(number));
}

QString Paths::templateCase()
{
    return in(caseRoot(), TemplateCaseName);
}

QString Paths::templateCaseDocuments()
{
    return in(templateCase(), DocumentsFolder);
}

QString Paths::officeUser()
{
    return in(userRoot(), OfficeUserName);
}

QString Paths::userFolder(const QString &name)
{
    return in(userRoot(), name);
}

QString Paths::checklistTemplate()
{
    return in(officeUser(), ChecklistTemplateFile);
}

QString Paths::officeFile()
{
    return in(officeUser(), OfficeFile);
}

QString Paths::officeCaseTypes()
{
    return in(officeUser(), CaseTypesFolder);
}

QString Paths::programDocuments()
{
    return fs::join(KvernloKonstanter->GetProgDir(), ProgramDocumentsFolder);
}

QString Paths::documentHelpPage(const QString &page)
{
    return fs::join(KvernloKonstanter->ProgPath(VXRes::HjelpKatalog), QStringLiteral("HTML/Dokumentene"), page);
}

QString Paths::noHelpPage()
{
    return fs::join(KvernloKonstanter->ProgPath(VXRes::HjelpKatalog), QStringLiteral("Annet/Ingen hjelp.htm"));
}

QString Paths::calculationHelpPage(const QString &page)
{
    return fs::join(KvernloKonstanter->ProgPath(VXRes::HjelpKatalog), QStringLiteral("HTML/Kalkyler"), page);
}

QString Paths::calculationsProgram()
{
#ifdef Q_OS_WIN
    return fs::join(KvernloKonstanter->GetProgDir(), QStringLiteral("Kalk.exe"));
#else
    return fs::join(KvernloKonstanter->GetProgDir(), QStringLiteral("Kalk"));
#endif
}

QString Paths::programTemplate(bool bokmaal, const QString &name)
{
    // The two languages have separate folders with the same document names, so only the folder
    // changes.
    return fs::join(programDocuments(), bokmaal ? TemplatesFolder : NynorskTemplatesFolder, name);
}

QString Paths::in(const QString &folder, const QString &name)
{
    // Without a folder the name would be found wherever the program runs.
    return folder.isEmpty() ? QString() : fs::join(folder, name);
}

QString Paths::in(const QString &folder, const QString &sub, const QString &name)
{
    // Only folder is tested for being empty; sub and name are joined as they come.
    return folder.isEmpty() ? QString() : fs::join(folder, sub, name);
}

} // namespace tb
