/*
 * Forwards Word operations to a shared implementation object, fetched for each call through
 * GetCurrentWordInterface, which raises when there is none. Results and exceptions come back to
 * the caller as the implementation produced them. The facade keeps two things of its own: the
 * version number copied at construction, and the log callback. The callback is stored here and
 * also handed to the implementation inside a wrapper that goes silent once the facade is being
 * destroyed, because the implementation can outlive the facade's destructor body.
 */
#include "WordInterfaceProxyUnit.h"

// The base has to be constructed before the body can throw, and the NoProbe tag selects the base
// constructor for that. Since construction never completes, the proxy's destructor does not run.
WordInterfaceProxy::WordInterfaceProxy()
    : WordInterface(NoProbe{})
{
    throw ENotImplemented(QStringLiteral("Use parameterized constructor"));
}

// A null pointer is accepted here and leaves the version untouched; the error comes at the first
// forwarded call instead.
WordInterfaceProxy::WordInterfaceProxy(std::shared_ptr<IWordInterface> CurrentWordInterface)
    : FCurrentWordInterface(std::move(CurrentWordInterface))
{
    // Keeps the facade's version equal to the implementation's. A derived constructor runs later
    // and may overwrite it, as MyWordInterface does with the requested version.
    if (FCurrentWordInterface)
        SetWordVersion(FCurrentWordInterface->GetWordMajorVersion());
}

WordInterfaceProxy::~WordInterfaceProxy()
{
    // The callback may capture a window that goes away with this facade: the
    // implementation's own teardown, which follows, must not reach it.
    *FOnLogAlive = false;
    // Clears only the facade's own callback. The qualified call avoids the override above the
    // base, which would go through GetCurrentWordInterface and throw for a null implementation; an
    // exception leaving a destructor ends the program.
    WordInterface::SetOnLog(nullptr);
}

// Returns a shared pointer by value, so the implementation stays alive until the forwarded call
// has finished. ClassName is virtual, so a MyWordInterface without an implementation reports
// "TmyWordInterface does not work with a nil Actual".
std::shared_ptr<IWordInterface> WordInterfaceProxy::GetCurrentWordInterface() const
{
    if (!FCurrentWordInterface)
        throw ENotSupportedException(QStringLiteral("%1 does not work with a nil Actual").arg(ClassName()));
    return FCurrentWordInterface;
}

// Goes straight to the implementation, so an override of CloseDocument in a derived class is not
// involved.
void WordInterfaceProxy::CloseDoc(bool Lagre)
{
    GetCurrentWordInterface()->CloseDocument(Lagre);
}

// Returns the callback as the caller set it, not the wrapper that the implementation holds.
WordLogEvent WordInterfaceProxy::GetOnLog() const
{
    return WordInterface::GetOnLog();
}

void WordInterfaceProxy::SetOnLog(const WordLogEvent &Value)
{
    WordInterface::SetOnLog(Value);
    // An empty callback must be passed on unwrapped. A wrapper around it would count as set, so
    // Log would call it instead of falling back to the trace category.
    if (!Value) {
        GetCurrentWordInterface()->SetOnLog(Value);
        return;
    }
    // The lambda captures its own reference to the flag and a copy of the callback, but not the
    // facade itself. It can therefore still be called after the facade's members are gone: it
    // reads false and drops the line.
    GetCurrentWordInterface()->SetOnLog([alive = FOnLogAlive, Value](const QString &line) {
        if (*alive)
            Value(line);
    });
}

void WordInterfaceProxy::AddBookmark(const QString &iNewBookmarkName)
{
    GetCurrentWordInterface()->AddBookmark(iNewBookmarkName);
}

void WordInterfaceProxy::AddCommentForAllBookmarks(const QString &iNewComment)
{
    GetCurrentWordInterface()->AddCommentForAllBookmarks(iNewComment);
}

void WordInterfaceProxy::AddDocument()
{
    GetCurrentWordInterface()->AddDocument();
}

void WordInterfaceProxy::CloseDocument(bool SaveChanges)
{
    GetCurrentWordInterface()->CloseDocument(SaveChanges);
}

void WordInterfaceProxy::Copy()
{
    GetCurrentWordInterface()->Copy();
}

void WordInterfaceProxy::DeleteAllComments()
{
    GetCurrentWordInterface()->DeleteAllComments();
}

void WordInterfaceProxy::SetAllCommentsInline()
{
    GetCurrentWordInterface()->SetAllCommentsInline();
}

bool WordInterfaceProxy::DeleteBookmark(const QString &iBookmarkName)
{
    return GetCurrentWordInterface()->DeleteBookmark(iBookmarkName);
}

void WordInterfaceProxy::DeletePage(int iPageNumber)
{
    GetCurrentWordInterface()->DeletePage(iPageNumber);
}

void WordInterfaceProxy::DocumentScrollToTop()
{
    GetCurrentWordInterface()->DocumentScrollToTop();
}

void WordInterfaceProxy::EnsureAllFormFieldsHaveAName(bool)
{
    GetCurrentWordInterface()->EnsureAllFormFieldsHaveAName(false);
}

QString WordInterfaceProxy::ExtensionsFilter()
{
    return GetCurrentWordInterface()->ExtensionsFilter();
}

bool WordInterfaceProxy::BookmarkNameExists(const QString &iBookmarkName)
{
    return GetCurrentWordInterface()->BookmarkNameExists(iBookmarkName);
}

int WordInterfaceProxy::GetActiveDocumentProtectionType()
{
    return GetCurrentWordInterface()->GetActiveDocumentProtectionType();
}

QStringList WordInterfaceProxy::GetAllBookmarkNames(bool SortedOnBookmarkStart)
{
    return GetCurrentWordInterface()->GetAllBookmarkNames(SortedOnBookmarkStart);
}

QStringList WordInterfaceProxy::GetAllFormFieldNames(bool Sorted)
{
    return GetCurrentWordInterface()->GetAllFormFieldNames(Sorted);
}

QString WordInterfaceProxy::GetText()
{
    return GetCurrentWordInterface()->GetText();
}

void WordInterfaceProxy::EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only()
{
    GetCurrentWordInterface()->EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only();
}

bool WordInterfaceProxy::GetHasActiveDocument()
{
    return GetCurrentWordInterface()->GetHasActiveDocument();
}

void WordInterfaceProxy::HideBookmarks()
{
    GetCurrentWordInterface()->HideBookmarks();
}

void WordInterfaceProxy::HideWord()
{
    GetCurrentWordInterface()->HideWord();
}

void WordInterfaceProxy::InsertText(const QString &s)
{
    GetCurrentWordInterface()->InsertText(s);
}

void WordInterfaceProxy::MaximizeWord()
{
    GetCurrentWordInterface()->MaximizeWord();
}

// The inherited two-argument form also ends up here for its first step; its caption, bookmark and
// revision steps are then forwarded one by one.
void WordInterfaceProxy::OpenDocument(const QString &FileName)
{
    GetCurrentWordInterface()->OpenDocument(FileName);
}

void WordInterfaceProxy::Paste()
{
    GetCurrentWordInterface()->Paste();
}

// The page range passes through unchanged, including 0 for all pages, so the implementation has to
// interpret it.
void WordInterfaceProxy::PrintDocument(const QString &PrinterName, int iNumberOfCopies, bool iCollate,
                                        const QString &OutputFileName, int FromPage, int ToPage)
{
    GetCurrentWordInterface()->PrintDocument(PrinterName, iNumberOfCopies, iCollate, OutputFileName, FromPage, ToPage);
}

void WordInterfaceProxy::Protect(int AProtectionType, bool ANoReset, const QString &APassword)
{
    GetCurrentWordInterface()->Protect(AProtectionType, ANoReset, APassword);
}

void WordInterfaceProxy::RenameBookmark(const QString &iOldBookmarkName, const QString &iNewBookmarkName)
{
    GetCurrentWordInterface()->RenameBookmark(iOldBookmarkName, iNewBookmarkName);
}

void WordInterfaceProxy::RenameFormField(const QString &iOldFormFieldName, const QString &iNewFormFieldName)
{
    GetCurrentWordInterface()->RenameFormField(iOldFormFieldName, iNewFormFieldName);
}

void WordInterfaceProxy::SaveActiveDocument()
{
    GetCurrentWordInterface()->SaveActiveDocument();
}

void WordInterfaceProxy::SaveActiveDocumentAsPdf(const QString &FileName)
{
    GetCurrentWordInterface()->SaveActiveDocumentAsPdf(FileName);
}

void WordInterfaceProxy::SaveAs(const QString &FileName)
{
    GetCurrentWordInterface()->SaveAs(FileName);
}

void WordInterfaceProxy::SelectBookmark(const QString &iBookmarkName)
{
    GetCurrentWordInterface()->SelectBookmark(iBookmarkName);
}

void WordInterfaceProxy::SetBookmarkComment(const QString &iBookmarkName, const QString &iNewComment)
{
    GetCurrentWordInterface()->SetBookmarkComment(iBookmarkName, iNewComment);
}

// All four parameters are strings, so the compiler will not notice a swap: the order is current
// name, text, comment, new name.
void WordInterfaceProxy::SetBookmarkTextValue(const QString &iBookmarkName, const QString &iText,
                                               const QString &iNewComment, const QString &iNewBookmarkName)
{
    GetCurrentWordInterface()->SetBookmarkTextValue(iBookmarkName, iText, iNewComment, iNewBookmarkName);
}

void WordInterfaceProxy::SetCaption(const QString &DocumentWindowCaption)
{
    GetCurrentWordInterface()->SetCaption(DocumentWindowCaption);
}

void WordInterfaceProxy::SetFocus()
{
    GetCurrentWordInterface()->SetFocus();
}

void WordInterfaceProxy::SetFormFieldCheckBoxValue(const QString &iFormFieldName, bool iChecked)
{
    GetCurrentWordInterface()->SetFormFieldCheckBoxValue(iFormFieldName, iChecked);
}

void WordInterfaceProxy::SetFormFieldTextValue(const QString &iFormFieldName, const QString &iText)
{
    GetCurrentWordInterface()->SetFormFieldTextValue(iFormFieldName, iText);
}

void WordInterfaceProxy::SetRevisionModeToInline()
{
    GetCurrentWordInterface()->SetRevisionModeToInline();
}

// Showing, hiding and focusing concern the Word process that the implementation owns; the facade
// keeps no visibility state that could drift from it.
void WordInterfaceProxy::ShowWord()
{
    GetCurrentWordInterface()->ShowWord();
}

void WordInterfaceProxy::UnProtect(const QString &APassword)
{
    GetCurrentWordInterface()->UnProtect(APassword);
}
