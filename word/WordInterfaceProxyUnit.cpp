#include "WordInterfaceProxyUnit.h"

TWordInterfaceProxy::TWordInterfaceProxy()
    : TWordInterface(NoProbe{})
{
    throw ENotImplemented(QStringLiteral("Use parameterized constructor"));
}

TWordInterfaceProxy::TWordInterfaceProxy(std::shared_ptr<IWordInterface> CurrentWordInterface)
    : FCurrentWordInterface(std::move(CurrentWordInterface))
{
    if (FCurrentWordInterface)
        SetWordVersion(FCurrentWordInterface->GetWordMajorVersion());
}

TWordInterfaceProxy::~TWordInterfaceProxy()
{
    // The callback may capture a window that goes away with this facade: the
    // implementation's own teardown, which follows, must not reach it.
    *FOnLogAlive = false;
    TWordInterface::SetOnLog(nullptr);
}

std::shared_ptr<IWordInterface> TWordInterfaceProxy::GetCurrentWordInterface() const
{
    if (!FCurrentWordInterface)
        throw ENotSupportedException(QStringLiteral("%1 does not work with a nil Actual").arg(ClassName()));
    return FCurrentWordInterface;
}

void TWordInterfaceProxy::CloseDoc(bool Lagre)
{
    GetCurrentWordInterface()->CloseDocument(Lagre);
}

TWordLogEvent TWordInterfaceProxy::GetOnLog() const
{
    return TWordInterface::GetOnLog();
}

void TWordInterfaceProxy::SetOnLog(const TWordLogEvent &Value)
{
    TWordInterface::SetOnLog(Value);
    if (!Value) {
        GetCurrentWordInterface()->SetOnLog(Value);
        return;
    }
    GetCurrentWordInterface()->SetOnLog([alive = FOnLogAlive, Value](const QString &line) {
        if (*alive)
            Value(line);
    });
}

void TWordInterfaceProxy::AddBookmark(const QString &iNewBookmarkName)
{
    GetCurrentWordInterface()->AddBookmark(iNewBookmarkName);
}

void TWordInterfaceProxy::AddCommentForAllBookmarks(const QString &iNewComment)
{
    GetCurrentWordInterface()->AddCommentForAllBookmarks(iNewComment);
}

void TWordInterfaceProxy::AddDocument()
{
    GetCurrentWordInterface()->AddDocument();
}

void TWordInterfaceProxy::CloseDocument(bool SaveChanges)
{
    GetCurrentWordInterface()->CloseDocument(SaveChanges);
}

void TWordInterfaceProxy::Copy()
{
    GetCurrentWordInterface()->Copy();
}

void TWordInterfaceProxy::DeleteAllComments()
{
    GetCurrentWordInterface()->DeleteAllComments();
}

void TWordInterfaceProxy::SetAllCommentsInline()
{
    GetCurrentWordInterface()->SetAllCommentsInline();
}

bool TWordInterfaceProxy::DeleteBookmark(const QString &iBookmarkName)
{
    return GetCurrentWordInterface()->DeleteBookmark(iBookmarkName);
}

void TWordInterfaceProxy::DeletePage(int iPageNumber)
{
    GetCurrentWordInterface()->DeletePage(iPageNumber);
}

void TWordInterfaceProxy::DocumentScrollToTop()
{
    GetCurrentWordInterface()->DocumentScrollToTop();
}

void TWordInterfaceProxy::EnsureAllFormFieldsHaveAName(bool)
{
    GetCurrentWordInterface()->EnsureAllFormFieldsHaveAName(false);
}

QString TWordInterfaceProxy::ExtensionsFilter()
{
    return GetCurrentWordInterface()->ExtensionsFilter();
}

bool TWordInterfaceProxy::BookmarkNameExists(const QString &iBookmarkName)
{
    return GetCurrentWordInterface()->BookmarkNameExists(iBookmarkName);
}

int TWordInterfaceProxy::GetActiveDocumentProtectionType()
{
    return GetCurrentWordInterface()->GetActiveDocumentProtectionType();
}

QStringList TWordInterfaceProxy::GetAllBookmarkNames(bool SortedOnBookmarkStart)
{
    return GetCurrentWordInterface()->GetAllBookmarkNames(SortedOnBookmarkStart);
}

QStringList TWordInterfaceProxy::GetAllFormFieldNames(bool Sorted)
{
    return GetCurrentWordInterface()->GetAllFormFieldNames(Sorted);
}

QString TWordInterfaceProxy::GetText()
{
    return GetCurrentWordInterface()->GetText();
}

void TWordInterfaceProxy::EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only()
{
    GetCurrentWordInterface()->EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only();
}

bool TWordInterfaceProxy::GetHasActiveDocument()
{
    return GetCurrentWordInterface()->GetHasActiveDocument();
}

void TWordInterfaceProxy::HideBookmarks()
{
    GetCurrentWordInterface()->HideBookmarks();
}

void TWordInterfaceProxy::HideWord()
{
    GetCurrentWordInterface()->HideWord();
}

void TWordInterfaceProxy::InsertText(const QString &s)
{
    GetCurrentWordInterface()->InsertText(s);
}

void TWordInterfaceProxy::MaximizeWord()
{
    GetCurrentWordInterface()->MaximizeWord();
}

void TWordInterfaceProxy::OpenDocument(const QString &FileName)
{
    GetCurrentWordInterface()->OpenDocument(FileName);
}

void TWordInterfaceProxy::Paste()
{
    GetCurrentWordInterface()->Paste();
}

void TWordInterfaceProxy::PrintDocument(const QString &PrinterName, int iNumberOfCopies, bool iCollate,
                                        const QString &OutputFileName, int FromPage, int ToPage)
{
    GetCurrentWordInterface()->PrintDocument(PrinterName, iNumberOfCopies, iCollate, OutputFileName, FromPage, ToPage);
}

void TWordInterfaceProxy::Protect(int AProtectionType, bool ANoReset, const QString &APassword)
{
    GetCurrentWordInterface()->Protect(AProtectionType, ANoReset, APassword);
}

void TWordInterfaceProxy::RenameBookmark(const QString &iOldBookmarkName, const QString &iNewBookmarkName)
{
    GetCurrentWordInterface()->RenameBookmark(iOldBookmarkName, iNewBookmarkName);
}

void TWordInterfaceProxy::RenameFormField(const QString &iOldFormFieldName, const QString &iNewFormFieldName)
{
    GetCurrentWordInterface()->RenameFormField(iOldFormFieldName, iNewFormFieldName);
}

void TWordInterfaceProxy::SaveActiveDocument()
{
    GetCurrentWordInterface()->SaveActiveDocument();
}

void TWordInterfaceProxy::SaveActiveDocumentAsPdf(const QString &FileName)
{
    GetCurrentWordInterface()->SaveActiveDocumentAsPdf(FileName);
}

void TWordInterfaceProxy::SaveAs(const QString &FileName)
{
    GetCurrentWordInterface()->SaveAs(FileName);
}

void TWordInterfaceProxy::SelectBookmark(const QString &iBookmarkName)
{
    GetCurrentWordInterface()->SelectBookmark(iBookmarkName);
}

void TWordInterfaceProxy::SetBookmarkComment(const QString &iBookmarkName, const QString &iNewComment)
{
    GetCurrentWordInterface()->SetBookmarkComment(iBookmarkName, iNewComment);
}

void TWordInterfaceProxy::SetBookmarkTextValue(const QString &iBookmarkName, const QString &iText,
                                               const QString &iNewComment, const QString &iNewBookmarkName)
{
    GetCurrentWordInterface()->SetBookmarkTextValue(iBookmarkName, iText, iNewComment, iNewBookmarkName);
}

void TWordInterfaceProxy::SetCaption(const QString &DocumentWindowCaption)
{
    GetCurrentWordInterface()->SetCaption(DocumentWindowCaption);
}

void TWordInterfaceProxy::SetFocus()
{
    GetCurrentWordInterface()->SetFocus();
}

void TWordInterfaceProxy::SetFormFieldCheckBoxValue(const QString &iFormFieldName, bool iChecked)
{
    GetCurrentWordInterface()->SetFormFieldCheckBoxValue(iFormFieldName, iChecked);
}

void TWordInterfaceProxy::SetFormFieldTextValue(const QString &iFormFieldName, const QString &iText)
{
    GetCurrentWordInterface()->SetFormFieldTextValue(iFormFieldName, iText);
}

void TWordInterfaceProxy::SetRevisionModeToInline()
{
    GetCurrentWordInterface()->SetRevisionModeToInline();
}

void TWordInterfaceProxy::ShowWord()
{
    GetCurrentWordInterface()->ShowWord();
}

void TWordInterfaceProxy::UnProtect(const QString &APassword)
{
    GetCurrentWordInterface()->UnProtect(APassword);
}
