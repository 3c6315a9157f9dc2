#pragma once

#include "OfficeRunner.h"
#include "WordCollections.h"
#include "WordRange.h"

#include <QString>

#include <memory>

namespace tb::word {

class Application;
class DocumentCore;
class DocxPackage;

class View {
public:
    explicit View(std::weak_ptr<DocumentCore> core);
    int type() const;
    void setType(int type);
    bool showBookmarks() const;
    void setShowBookmarks(bool show);
    int revisionsMode() const;
    void setRevisionsMode(int mode);
    int markupMode() const;
    void setMarkupMode(int mode);

private:
    std::shared_ptr<DocumentCore> core() const;
    std::weak_ptr<DocumentCore> m_core;
};

class Window {
public:
    explicit Window(std::weak_ptr<DocumentCore> core);
    QString caption() const;
    void setCaption(const QString &caption);
    int windowState() const;
    void setWindowState(int state);
    int verticalPercentScrolled() const;
    void setVerticalPercentScrolled(int percent);
    void setFocus();
    View &view() { return m_view; }

private:
    std::shared_ptr<DocumentCore> core() const;
    std::weak_ptr<DocumentCore> m_core;
    View m_view;
};

// One open document. Owned by its Application; invalid after close().
class Document {
public:
    // registryKey: what isDocumentOpen() gave for path just before, if known.
    Document(Application *app, std::unique_ptr<DocxPackage> package, const QString &path, bool readOnly,
             const QString &registryKey = QString());
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    QString fullName() const; // the file, or "Dokument1" for a new one
    QString name() const;
    bool readOnly() const;
    bool saved() const;

    Bookmarks bookmarks() { return Bookmarks(m_core); }
    FormFields formFields() { return FormFields(m_core); }
    Comments comments() { return Comments(m_core); }
    Range content();
    Range range(int start, int end);
    Selection selection() { return Selection(m_core); }
    Window &activeWindow() { return m_window; }
    int pageCount();

    int protectionType() const;
    void protect(int type, bool noReset = false, const QString &password = {});
    void unprotect(const QString &password = {});
    void deleteAllComments();

    // Saves where it is; nothing to do when unchanged. A read-only document
    // (in use elsewhere) cannot be saved.
    void save();
    void saveAs(const QString &path);
    void close(bool saveChanges = false);
    // PDF through LibreOffice; pages: "2-3", "2-" or empty for all.
    void exportAsPdf(const QString &path, const QString &pages = QString());
    // A PDF through LibreOffice, written to job's output file or sent to its
    // printer.
    void printOut(const PrintJob &job);

    // The package as it would be saved (tests, conversions).
    QByteArray packageBytes();
    std::shared_ptr<DocumentCore> core() const { return m_core; }

private:
    std::shared_ptr<DocumentCore> m_core;
    Window m_window;
    Application *m_app;
};

} // namespace tb::word
