#pragma once

#include "WordInterfaceUnit.h"

#include <functional>
#include <memory>

namespace tb::word {
class Application;
class Bookmarks;
class Comments;
class Document;
class Documents;
class Range;
class Selection;
class View;
class Window;
} // namespace tb::word

// The operations both Word generations share, over the document engine.
// Each object starts and owns one engine application ("Word process") of its
// own; freeing the object tells it to quit. The generation classes override
// where they differ.
class WordEngineInterface : public WordInterface {
public:
    ~WordEngineInterface() override;

    void AddBookmark(const QString &iNewBookmarkName) override;
    void AddCommentForAllBookmarks(const QString &iNewComment) override;
    void AddDocument() override;
    void CloseDocument(bool SaveChanges) override;
    void Copy() override;
    void DeleteAllComments() override;
    void SetAllCommentsInline() override;
    bool DeleteBookmark(const QString &iBookmarkName) override;
    void DeletePage(int iPageNumber) override;
    void DocumentScrollToTop() override;
    void EnsureAllFormFieldsHaveAName(bool iForceNewNameForAllFormFields) override;
    QString ExtensionsFilter() override;
    bool BookmarkNameExists(const QString &iBookmarkName) override;
    int GetActiveDocumentProtectionType() override;
    QStringList GetAllBookmarkNames(bool SortedOnBookmarkStart) override;
    QStringList GetAllFormFieldNames(bool Sorted) override;
    QString GetText() override;
    void EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only() override;
    bool GetHasActiveDocument() override;
    void HideBookmarks() override;
    void HideWord() override;
    void InsertText(const QString &s) override;
    void MaximizeWord() override;
    using WordInterface::OpenDocument;
    void OpenDocument(const QString &FileName) override;
    void Paste() override;
    void PrintDocument(const QString &PrinterName, int iNumberOfCopies, bool iCollate, const QString &OutputFileName,
                       int FromPage, int ToPage) override;
    void Protect(int AProtectionType, bool ANoReset, const QString &APassword) override;
    void RenameBookmark(const QString &iOldBookmarkName, const QString &iNewBookmarkName) override;
    void RenameFormField(const QString &iOldFormFieldName, const QString &iNewFormFieldName) override;
    void SaveActiveDocument() override;
    void SaveActiveDocumentAsPdf(const QString &FileName) override;
    void SaveAs(const QString &FileName) override;
    void SelectBookmark(const QString &iBookmarkName) override;
    void SetBookmarkComment(const QString &iBookmarkName, const QString &iNewComment) override;
    void SetBookmarkTextValue(const QString &iBookmarkName, const QString &iText, const QString &iNewComment,
                              const QString &iNewBookmarkName) override;
    void SetCaption(const QString &DocumentWindowCaption) override;
    void SetFocus() override;
    void SetFormFieldCheckBoxValue(const QString &iFormFieldName, bool iChecked) override;
    void SetFormFieldTextValue(const QString &iFormFieldName, const QString &iText) override;
    void SetRevisionModeToInline() override;
    void ShowWord() override;
    void UnProtect(const QString &APassword) override;

    // The engine application of this object (tests look at its state).
    tb::word::Application &WordApplicationReference() const { return *FWordApplication; }

protected:
    // className: for the Create/Destroy traces. majorVersion: 10 or 14.
    WordEngineInterface(const QString &className, quint8 majorVersion);

    // Word's objects; a missing one raises EWordInterfaceAccessViolation
    // with its path.
    virtual tb::word::Document &GetWordApplication_ActiveDocument();
    virtual tb::word::Bookmarks GetWordApplication_ActiveDocument_Bookmarks();
    virtual tb::word::Comments GetWordApplication_ActiveDocument_Comments();
    virtual tb::word::Window &GetWordApplication_ActiveWindow();
    virtual tb::word::View &GetWordApplication_ActiveWindow_View();
    virtual tb::word::Documents &GetWordApplication_Documents();
    virtual tb::word::Selection GetWordApplication_Selection();
    virtual tb::word::Range GetWordApplication_SelectionRange();

    // Runs a command that Word may refuse in some views. Here: directly.
    virtual void RunViewSensitive(const std::function<void()> &Proc);
    // Characters passed to Range.Delete when a page is deleted.
    virtual int DeletePageCount() const = 0;

private:
    QString FClassName;
    std::unique_ptr<tb::word::Application> FWordApplication;
};

namespace tb::wordlayer {
// Delphi's ChangeFileExt: the extension after the last dot of the last path
// segment is replaced (added when there is none).
QString changeFileExt(const QString &fileName, const QString &extension);
} // namespace tb::wordlayer
