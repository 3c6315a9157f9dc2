#pragma once

// The names of the folders and files of the program and data folders, and
// the paths built from them. No other file spells these names; every path
// goes through the core's case-insensitive lookup (the spelling found on
// disk wins, the spelling here is the one new files get).

#include <QString>

namespace tb {

struct Paths {
    // Case folders
    static inline const QString CasePrefix = QStringLiteral("Tunbytte");
    static inline const QString TemplateCaseName = QStringLiteral("Tunbytte9999");
    static inline const QString InfoFile = QStringLiteral("Info.txt");
    static inline const QString LogFile = QStringLiteral("Logg.txt");
    static inline const QString SentralFile = QStringLiteral("Sentral.txt");
    static inline const QString DocumentsFolder = QStringLiteral("Dokumenter");
    static inline const QString OwnDocumentsFolder = QStringLiteral("EgneDok");
    static inline const QString CalculationsFolder = QStringLiteral("Kalkyler");
    static inline const QString LandRegisterFolder = QStringLiteral("Grunnbok");
    static inline const QString ImportFolder = QStringLiteral("Import");
    static inline const QString AgroLedgerFile = QStringLiteral("RegnskapAgro.csv");
    static inline const QString DuettLedgerFile = QStringLiteral("RegnskapDuett.csv");
    static inline const QString ImportValuesFile = QStringLiteral("Import.csv");
    static inline const QString ChecklistFile = QStringLiteral("Sjekkliste.txt");
    static inline const QString NotePadFile = QStringLiteral("Husk.txt");
    static inline const QString DocumentsDoneFile = QStringLiteral("DokFerdig.txt");
    static inline const QString CalculationsDoneFile = QStringLiteral("KalkFerdig.txt");
    // Hidden folder in which a new case or user folder is built before it
    // is moved whole to its name.
    static inline const QString NewFolderPrefix = QStringLiteral(".opprettes-");
    static inline const QString DocumentMenuFile = QStringLiteral("DokNavn.txt");
    static inline const QString OtherDocumentsFile = QStringLiteral("DokAndre.txt");
    static inline const QString OwnDocumentMenuFile = QStringLiteral("EDokNavn.txt");
    static inline const QString CaseLinksFile = QStringLiteral("Linker.txt");
    static inline const QString DocumentHistoryFile = QStringLiteral("DokHistorikk.txt");
    static inline const QString CalculationHistoryFile = QStringLiteral("KalkHistorikk.txt");
    static inline const QString PropertyValuesFile = QStringLiteral("SentralVerdierEiendom.csv");

    // User folders
    static inline const QString UserPrefix = QStringLiteral("Bruker");
    static inline const QString OfficeUserName = QStringLiteral("Bruker0");
    static inline const QString UserDocumentsFolder = QStringLiteral("Egnedok");
    static inline const QString PhrasesFolder = QStringLiteral("Formuleringer");
    static inline const QString ContactsFolder = QStringLiteral("Kontakter");
    static inline const QString OwnTemplateLinksFile = QStringLiteral("Egnemaler/Linker.txt");
    static inline const QString ChecklistTemplateFile = QStringLiteral("Sjekkliste_mal.txt");
    static inline const QString OfficeFile = QStringLiteral("Kontor.txt");
    static inline const QString CaseTypesFolder = QStringLiteral("Typer");

    // Program folder
    static inline const QString ProgramDocumentsFolder = QStringLiteral("Dokumenter");
    static inline const QString TemplatesFolder = QStringLiteral("Maler");
    static inline const QString NynorskTemplatesFolder = QStringLiteral("NMaler");
    // The help folder of the program folder: pages below HTML, other pages
    // (shown inside the windows) below Annet, PDF guides below pdf.
    static inline const QString HelpPagesFolder = QStringLiteral("HTML");
    static inline const QString HelpOtherFolder = QStringLiteral("Annet");
    static inline const QString HelpPdfFolder = QStringLiteral("pdf");
    static inline const QString HelpDefaultPage = QStringLiteral("Om hjelp.htm");
    static inline const QString HelpErrorPage = QStringLiteral("Feil i hjelpefiler.htm");
    static inline const QString HelpMissingPage = QStringLiteral("Ingen hjelp.htm");
    static inline const QString HelpInfoFolder = QStringLiteral("Info");
    static inline const QString MapServicesHelpPage = QStringLiteral("Karttjenester.htm");
    static inline const QString DuettImportHelpFile = QStringLiteral("Import fra Duett.pdf");
    static inline const QString CalculationNamesFile = QStringLiteral("KalkNavn.txt");
    static inline const QString TablesFolder = QStringLiteral("TABELLER");
    static inline const QString PostCodesFile = QStringLiteral("Post.txt");
    // Life tables of the life-annuity capitalisation.
    static inline const QString LifeYearsFile = QStringLiteral("KaarAarIgjen.txt");
    static inline const QString CapitalisationFactorsFile = QStringLiteral("KaarFaktor.txt");
    // Help pages of the life-annuity dialogs (below HTML and Annet), and the
    // report template and style sheet of the program's RAPPORTER folder.
    static inline const QString LifeAnnuityHelpPage = QStringLiteral("Ord og uttrykk/K\u00e5r.htm");
    static inline const QString CapitalisationHelpPage =
        QStringLiteral("Lov om avgift p\u00e5 arv og visse gaver_13.htm");
    static inline const QString LifeAnnuityReportFile = QStringLiteral("BeregningAvK\u00e5r.html");
    static inline const QString TransferCostReportFile = QStringLiteral("Omkostninger.html");
    static inline const QString ReportStyleFile = QStringLiteral("Rapporter.css");
    static inline const QString CountiesFile = QStringLiteral("Fylke.txt");
    static inline const QString TaxOfficesFile = QStringLiteral("Skattefogder.txt");
    static inline const QString DocumentTitlesFile = QStringLiteral("Navn.txt");
    static inline const QString NynorskDocumentTitlesFile = QStringLiteral("NNavn.txt");
    // {program folder}/Dokumenter: templates and their mapping files.
    static QString programDocuments();
    static inline const QString BookmarksFile = QStringLiteral("Bokmerker.txt");
    static inline const QString BookmarkGroupsFile = QStringLiteral("BokmerkeNavn.txt");
    static inline const QString FieldTemplatesFile = QStringLiteral("Koblinger.txt");
    // The templates whose nynorsk text differs, read in place of those of Koblinger.txt.
    static inline const QString NynorskFieldTemplatesFile = QStringLiteral("NKoblinger.txt");
    static inline const QString AliasFile = QStringLiteral("Alias.txt");
    // The field map of the PDF forms: one section per form.
    static inline const QString PdfFieldMapFile = QStringLiteral("ImportPDF.txt");
    // The help folder's page of a document, and the page when there is none.
    static QString documentHelpPage(const QString &page);
    static QString noHelpPage();
    // The help folder's page of a calculation.
    static QString calculationHelpPage(const QString &page);
    // The calculations program in the program folder (Kalk.exe on Windows).
    static QString calculationsProgram();
    // A shipped document template, bokmål or nynorsk.
    static QString programTemplate(bool bokmaal, const QString &name);

    // The calculations program: report templates "Kalk" + number + ".doc"
    // below the program folder's RAPPORTER, its start log and the report
    // copies below the data folder's DATA and DATA/Temp.
    static inline const QString ReportsFolder = QStringLiteral("RAPPORTER");
    static inline const QString CalculationFilePrefix = QStringLiteral("Kalk");
    static inline const QString ReportTemplateExtension = QStringLiteral(".doc");
    static inline const QString DataFolder = QStringLiteral("DATA");
    static inline const QString TempFolder = QStringLiteral("Temp");
    static inline const QString ReportCopyPrefix = QStringLiteral("@@TempRap");
    static inline const QString RatesFile = QStringLiteral("Satser.txt");
    static inline const QString UpratingIndexFile = QStringLiteral("OppreguleringsIndeks.txt");
    // The taxable-gain calculation's file beside the other calculations'
    // files, and the cost-price calculation's guides below the help folder's pdf.
    static inline const QString TaxableGainFile = QStringLiteral("Kalk7.txt");
    static inline const QString HelpGuidesFolder = QStringLiteral("Rettledninger");
    static inline const QString CostPriceGuideFile = QStringLiteral("RF-1014B Kostprisoppgaven landbrukseiendom.pdf");
    static inline const QString CostPriceInfoFile = QStringLiteral("Informasjon til Kostpriskalkylen.pdf");
    static inline const QString CostPriceInfoSide2File = QStringLiteral("Informasjon til Kostpriskalkylen SIDE 2.pdf");

    // Folders of the data folder (with the settings object's data folder).
    static QString caseRoot();                 // DATA/TUNBYTTER
    static QString userRoot();                 // DATA/BRUKERE
    static QString caseFolderName(int number); // "Tunbytte0012"
    // The number of a case folder name: "Tunbytte" and exactly four digits
    // (letter case ignored); -1 for any other name.
    static int caseNumber(const QString &folderName);
    static QString caseFolder(int number);
    static QString templateCase(); // the office's template case
    static QString templateCaseDocuments();
    static QString officeUser(); // Bruker0
    static QString userFolder(const QString &name);
    static QString checklistTemplate();
    static QString officeFile();
    static QString officeCaseTypes();

    // name inside folder (found without regard to letter case); empty when
    // folder is empty, never a name of the working folder.
    static QString in(const QString &folder, const QString &name);
    static QString in(const QString &folder, const QString &sub, const QString &name);
    // Files of a case folder.
    static QString infoFile(const QString &folder) { return in(folder, InfoFile); }
    static QString logFile(const QString &folder) { return in(folder, LogFile); }
    static QString sentralFile(const QString &folder) { return in(folder, SentralFile); }
    static QString documents(const QString &caseFolder) { return in(caseFolder, DocumentsFolder); }
};

} // namespace tb
