#include "WordInterface.h"

#include "Office_10_XP_WordInterfaceUnit.h"
#include "Office_14_2010_WordInterfaceUnit.h"

TmyWordInterface::TmyWordInterface()
    : TWordInterfaceProxy(CreateActualWordInterface(TWordVersion::GetInstalledWordVersion().FWordMajorVersion))
{}

TmyWordInterface::TmyWordInterface(quint8 AWordMajorVersion)
    : TWordInterfaceProxy(CreateActualWordInterface(AWordMajorVersion))
{
    SetWordVersion(AWordMajorVersion);
}

std::shared_ptr<IWordInterface> TmyWordInterface::CreateActualWordInterface(quint8 AWordMajorVersion)
{
    switch (AWordMajorVersion) {
    case 10:
    case 11:
    case 12:
        return std::make_shared<TOffice_10_XP_WordInterface>();
    case 14:
    case 15:
    case 16:
        return std::make_shared<TOffice_14_2010_WordInterface>();
    default:
        throw ENotImplemented(QStringLiteral("Unsupported Word version %1").arg(AWordMajorVersion));
    }
}

void TmyWordInterface::OpenDoc(const QString &Fil, const QString &Tittel)
{
    OpenDocument(Fil);
    if (!Tittel.isEmpty())
        SetCaption(Tittel);
    HideBookmarks();
    SetRevisionModeToInline();
}

void TmyWordInterface::GaTilTopp()
{
    DocumentScrollToTop();
}

void TmyWordInterface::PrintDoc(const QString &PrinterNavn, int iAntall, bool iKollater, const QString &TilFil,
                                int FraSide, int TilSide)
{
    PrintDocument(PrinterNavn, iAntall, iKollater, TilFil, FraSide, TilSide);
}

bool TmyWordInterface::FinnBokmerke(const QString &iBokmerke)
{
    return BookmarkNameExists(iBokmerke);
}

bool TmyWordInterface::SlettBokmerke(const QString &iBokmerke)
{
    return DeleteBookmark(iBokmerke);
}

QStringList TmyWordInterface::HentAlleFeltnavn(bool Sortert)
{
    return GetAllFormFieldNames(Sortert);
}

QStringList TmyWordInterface::HentAlleBokmerker(bool Sortert)
{
    return GetAllBookmarkNames(Sortert);
}

void TmyWordInterface::MerkBokmerke(const QString &iBokmerke)
{
    SelectBookmark(iBokmerke);
}

void TmyWordInterface::OpprettBokmerke(const QString &iNyttBokmerkenavn)
{
    AddBookmark(iNyttBokmerkenavn);
}

void TmyWordInterface::GiNyttNavnBokmerke(const QString &iGammeltBokmerkenavn, const QString &iNyttBokmerkenavn)
{
    RenameBookmark(iGammeltBokmerkenavn, iNyttBokmerkenavn);
}

void TmyWordInterface::GiNyttNavnFelt(const QString &iGammeltBokmerkenavn, const QString &iNyttBokmerkenavn)
{
    RenameFormField(iGammeltBokmerkenavn, iNyttBokmerkenavn);
}

void TmyWordInterface::GiAlleFeltNavn(bool iForceNew)
{
    EnsureAllFormFieldsHaveAName(iForceNew);
}

void TmyWordInterface::GiAlleFeltBokmerke_Word2007Only()
{
    EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only();
}

void TmyWordInterface::SettKryssSkjema(const QString &iBokmerke, bool iChecked)
{
    SetFormFieldCheckBoxValue(iBokmerke, iChecked);
}

void TmyWordInterface::SettTekstSkjema(const QString &iBokmerke, const QString &iTekst)
{
    SetFormFieldTextValue(iBokmerke, iTekst);
}

void TmyWordInterface::SettTekstDokument(const QString &iBokmerke, const QString &iTekst, const QString &iNyKommentar,
                                         const QString &iNyttBokmerkenavn)
{
    SetBookmarkTextValue(iBokmerke, iTekst, iNyKommentar, iNyttBokmerkenavn);
}

void TmyWordInterface::FjernAlleKommentarer()
{
    DeleteAllComments();
}

void TmyWordInterface::LeggInnNyeKommentarer(const QString &iNyKommentar)
{
    AddCommentForAllBookmarks(iNyKommentar);
}

void TmyWordInterface::SaveDoc()
{
    SaveActiveDocument();
}
