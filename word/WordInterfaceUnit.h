#pragma once

#include "BaseWordInterfaceUnit.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

// Traces of the Word layer. Off by default: the lines carry document texts,
// identity numbers among them. Switch on with QT_LOGGING_RULES="tb.word.trace=true".
Q_DECLARE_LOGGING_CATEGORY(lcWordTrace)

// The trace event: one text line.
using WordLogEvent = std::function<void(const QString &)>;

// Word's protection types.
enum WordProtectionType : int {
    wdNoProtection = -1,
    wdAllowOnlyRevisions = 0,
    wdAllowOnlyComments = 1,
    wdAllowOnlyFormFields = 2,
    wdAllowOnlyReading = 3,
};

// Base of the layer's own failures.
class EWordInterface : public std::runtime_error {
public:
    explicit EWordInterface(const QString &message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// Word handed back no object where one was needed.
class EWordInterfaceAccessViolation : public EWordInterface {
public:
    explicit EWordInterfaceAccessViolation(const QString &MemberName);
};

// The platform's "not implemented" and "not supported" errors.
class ENotImplemented : public std::logic_error {
public:
    explicit ENotImplemented(const QString &message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

class ENotSupportedException : public std::logic_error {
public:
    explicit ENotSupportedException(const QString &message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// The one way the system drives the word processor. Objects are shared
// through std::shared_ptr<IWordInterface>.
class IWordInterface {
public:
    virtual ~IWordInterface() = default;

    virtual void AddBookmark(const QString &iNewBookmarkName) = 0;
    virtual void AddCommentForAllBookmarks(const QString &iNewComment) = 0;
    virtual void AddDocument() = 0;
    virtual void CloseDocument(bool SaveChanges) = 0;
    virtual void Copy() = 0;
    virtual void DeleteAllComments() = 0;
    virtual void SetAllCommentsInline() = 0;
    virtual bool DeleteBookmark(const QString &iBookmarkName) = 0;
    virtual void DeletePage(int iPageNumber) = 0;
    virtual void DocumentScrollToTop() = 0;
    virtual void EnsureAllFormFieldsHaveAName(bool iForceNewNameForAllFormFields) = 0;
    virtual QString ExtensionsFilter() = 0;
    virtual bool BookmarkNameExists(const QString &iBookmarkName) = 0;
    virtual int GetActiveDocumentProtectionType() = 0;
    virtual QStringList GetAllBookmarkNames(bool SortedOnBookmarkStart) = 0;
    virtual QStringList GetAllFormFieldNames(bool Sorted) = 0;
    virtual QString GetText() = 0;
    virtual quint8 GetWordMajorVersion() const = 0;
    virtual void EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only() = 0;
    virtual bool GetHasActiveDocument() = 0;
    virtual WordLogEvent GetOnLog() const = 0;
    virtual void HideBookmarks() = 0;
    virtual void HideWord() = 0;
    virtual void InsertText(const QString &s) = 0;
    virtual void MaximizeWord() = 0;
    virtual void OpenDocument(const QString &FileName) = 0;
    virtual void OpenDocument(const QString &FileName, const QString &DocumentWindowCaption) = 0;
    virtual void Paste() = 0;
    // Prints on PrinterName, or to a PDF file (OutputFileName); pages FromPage
    // to ToPage (0: from the first, to the last).
    virtual void PrintDocument(const QString &PrinterName, int iNumberOfCopies, bool iCollate,
                               const QString &OutputFileName, int FromPage, int ToPage) = 0;
    virtual void Protect(int AProtectionType, bool ANoReset, const QString &APassword) = 0;
    virtual void RenameBookmark(const QString &iOldBookmarkName, const QString &iNewBookmarkName) = 0;
    virtual void RenameFormField(const QString &iOldFormFieldName, const QString &iNewFormFieldName) = 0;
    virtual void SaveActiveDocument() = 0;
    virtual void SaveActiveDocumentAsPdf(const QString &FileName) = 0;
    virtual void SaveAs(const QString &FileName) = 0;
    virtual void SelectBookmark(const QString &iBookmarkName) = 0;
    virtual void SetBookmarkComment(const QString &iBookmarkName, const QString &iNewComment) = 0;
    virtual void SetBookmarkTextValue(const QString &iBookmarkName, const QString &iText, const QString &iNewComment,
                                      const QString &iNewBookmarkName) = 0;
    virtual void SetCaption(const QString &DocumentWindowCaption) = 0;
    virtual void SetFocus() = 0;
    virtual void SetFormFieldCheckBoxValue(const QString &iFormFieldName, bool iChecked) = 0;
    virtual void SetFormFieldTextValue(const QString &iFormFieldName, const QString &iText) = 0;
    virtual void SetOnLog(const WordLogEvent &Value) = 0;
    virtual void SetRevisionModeToInline() = 0;
    virtual void ShowWord() = 0;
    virtual void UnProtect(const QString &APassword) = 0;

    // Properties.
    int ActiveDocumentProtectionType() { return GetActiveDocumentProtectionType(); }
    bool HasActiveDocument() { return GetHasActiveDocument(); }
    WordLogEvent OnLog() const { return GetOnLog(); }
};

// Abstract base of every implementation: trace logging and the shared body
// of OpenDocument with a window caption.
class WordInterface : public BaseWordInterface, public IWordInterface {
public:
    WordInterface() = default;

    quint8 GetWordMajorVersion() const override { return BaseWordInterface::GetWordMajorVersion(); }
    WordLogEvent GetOnLog() const override { return FOnLog; }
    void SetOnLog(const WordLogEvent &Value) override { FOnLog = Value; }

    void Log(const QString &line) const;
    void Log(const std::exception &e) const;
    void Log(const QString &name, const QString &value) const;
    // Whether a trace line goes anywhere; lines that cost work to build on
    // hot paths are built only then.
    bool LogEnabled() const { return FOnLog || lcWordTrace().isDebugEnabled(); }

    using IWordInterface::OpenDocument;
    void OpenDocument(const QString &FileName, const QString &DocumentWindowCaption) override;

protected:
    explicit WordInterface(NoProbe tag)
        : BaseWordInterface(tag)
    {}

private:
    WordLogEvent FOnLog;
};

namespace tb::wordlayer {
// The class name of an exception as the trace shows it ("EWordInterface").
QString exceptionClassName(const std::exception &e);
// The message of an exception of any kind.
QString exceptionMessage(const std::exception &e);
} // namespace tb::wordlayer
