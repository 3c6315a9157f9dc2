/*
 * Declares a facade that is itself a full WordInterface, so code written against the interface can
 * use it in place of the implementation it holds. Derived classes supply that implementation
 * through the constructor and their own name through ClassName. Logging is the one operation with
 * state on both sides, tied together by a shared flag that tells the implementation's callback
 * whether the facade still exists.
 */
#pragma once

#include "WordInterfaceUnit.h"

#include <memory>

// Stands in front of an implementation and passes every operation on.
class WordInterfaceProxy : public WordInterface {
public:
    // Refuses: a proxy needs the implementation it stands for.
    WordInterfaceProxy();
    // Shares ownership: the implementation is freed with the facade only if nobody else holds a
    // reference.
    explicit WordInterfaceProxy(std::shared_ptr<IWordInterface> CurrentWordInterface);
    ~WordInterfaceProxy() override;

    // Throws ENotSupportedException instead of returning null, so callers can dereference the
    // result directly.
    virtual std::shared_ptr<IWordInterface> GetCurrentWordInterface() const;

    void CloseDoc(bool Lagre);

    WordLogEvent GetOnLog() const override;
    // Replaces the callback on both the facade and the implementation; an empty Value removes it
    // from both.
    void SetOnLog(const WordLogEvent &Value) override;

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
    // Declaring this overload would hide the inherited two-argument one, which is why the using
    // line above is needed.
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

protected:
    // The class name in the "nil Actual" message.
    virtual QString ClassName() const { return QStringLiteral("TWordInterfaceProxy"); }

private:
    // May be null. It is declared before the flag and so destroyed after it; the flag's value
    // survives that because the log callback holds a reference of its own.
    std::shared_ptr<IWordInterface> FCurrentWordInterface;
    // False once the facade is being torn down; the callback handed to the
    // implementation checks it.
    std::shared_ptr<bool> FOnLogAlive = std::make_shared<bool>(true);
};
