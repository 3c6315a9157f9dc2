/*
 * Chooses the Word implementation for a major version and gives windows a set of Norwegian-named
 * calls on top of it. The constructors build the implementation first and pass it to the proxy
 * base. The Norwegian calls then go through the inherited virtual operations, which forward them
 * to that implementation. Most only rename an operation; OpenDoc combines several.
 */
#include "WordInterface.h"

#include "Office_10_XP_WordInterfaceUnit.h"
#include "Office_14_2010_WordInterfaceUnit.h"

MyWordInterface::MyWordInterface()
    : WordInterfaceProxy(CreateActualWordInterface(WordVersionInfo::GetInstalledWordVersion().FWordMajorVersion))
{}

// An unsupported number throws from the base initializer, before any of this object exists.
MyWordInterface::MyWordInterface(quint8 AWordMajorVersion)
    : WordInterfaceProxy(CreateActualWordInterface(AWordMajorVersion))
{
    // The proxy constructor has already copied the version the implementation reports. This
    // replaces it with the requested number, since one implementation serves several versions:
    // asking for 16 keeps 16 on the facade.
    SetWordVersion(AWordMajorVersion);
}

std::shared_ptr<IWordInterface> MyWordInterface::CreateActualWordInterface(quint8 AWordMajorVersion)
{
    // There is no case for 13, so it ends in the default branch with "Unsupported Word version
    // 13", as 9 or 17 would.
    switch (AWordMajorVersion) {
    case 10:
    case 11:
    case 12:
        return std::make_shared<Office_10_XP_WordInterface>();
    case 14:
    case 15:
    case 16:
        return std::make_shared<Office_14_2010_WordInterface>();
    default:
        throw ENotImplemented(QStringLiteral("Unsupported Word version %1").arg(AWordMajorVersion));
    }
}

// The document is opened first because the later steps act on it. An empty Tittel leaves the
// caption alone, unlike the two-argument OpenDocument, which sets it regardless.
void MyWordInterface::OpenDoc(const QString &Fil, const QString &Tittel)
{
    OpenDocument(Fil);
    if (!Tittel.isEmpty())
        SetCaption(Tittel);
    HideBookmarks();
    SetRevisionModeToInline();
}

void MyWordInterface::GaTilTopp()
{
    DocumentScrollToTop();
}

// Callers that leave out the last three arguments get no output file and page range 0 to 0, which
// means all pages.
void MyWordInterface::PrintDoc(const QString &PrinterNavn, int iAntall, bool iKollater, const QString &TilFil,
                                int FraSide, int TilSide)
{
    PrintDocument(PrinterNavn, iAntall, iKollater, TilFil, FraSide, TilSide);
}

bool MyWordInterface::FinnBokmerke(const QString &iBokmerke)
{
    return BookmarkNameExists(iBokmerke);
}

bool MyWordInterface::SlettBokmerke(const QString &iBokmerke)
{
    return DeleteBookmark(iBokmerke);
}

QStringList MyWordInterface::HentAlleFeltnavn(bool Sortert)
{
    return GetAllFormFieldNames(Sortert);
}

QStringList MyWordInterface::HentAlleBokmerker(bool Sortert)
{
    return GetAllBookmarkNames(Sortert);
}

void MyWordInterface::MerkBokmerke(const QString &iBokmerke)
{
    SelectBookmark(iBokmerke);
}

void MyWordInterface::OpprettBokmerke(const QString &iNyttBokmerkenavn)
{
    AddBookmark(iNyttBokmerkenavn);
}

void MyWordInterface::GiNyttNavnBokmerke(const QString &iGammeltBokmerkenavn, const QString &iNyttBokmerkenavn)
{
    RenameBookmark(iGammeltBokmerkenavn, iNyttBokmerkenavn);
}

void MyWordInterface::GiNyttNavnFelt(const QString &iGammeltBokmerkenavn, const QString &iNyttBokmerkenavn)
{
    RenameFormField(iGammeltBokmerkenavn, iNyttBokmerkenavn);
}

void MyWordInterface::GiAlleFeltNavn(bool iForceNew)
{
    EnsureAllFormFieldsHaveAName(iForceNew);
}

void MyWordInterface::GiAlleFeltBokmerke_Word2007Only()
{
    EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only();
}

void MyWordInterface::SettKryssSkjema(const QString &iBokmerke, bool iChecked)
{
    SetFormFieldCheckBoxValue(iBokmerke, iChecked);
}

void MyWordInterface::SettTekstSkjema(const QString &iBokmerke, const QString &iTekst)
{
    SetFormFieldTextValue(iBokmerke, iTekst);
}

void MyWordInterface::SettTekstDokument(const QString &iBokmerke, const QString &iTekst, const QString &iNyKommentar,
                                         const QString &iNyttBokmerkenavn)
{
    SetBookmarkTextValue(iBokmerke, iTekst, iNyKommentar, iNyttBokmerkenavn);
}

void MyWordInterface::FjernAlleKommentarer()
{
    DeleteAllComments();
}

void MyWordInterface::LeggInnNyeKommentarer(const QString &iNyKommentar)
{
    AddCommentForAllBookmarks(iNyKommentar);
}

void MyWordInterface::SaveDoc()
{
    SaveActiveDocument();
}
