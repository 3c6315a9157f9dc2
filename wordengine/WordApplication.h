#pragma once

#include "WordDocument.h"

#include <QString>

#include <memory>
#include <vector>

namespace tb::word {

class Application;

class Documents {
public:
    explicit Documents(Application *app)
        : m_app(app)
    {}
    int count() const;
    Document &item(int index); // 1-based
    // Opens an existing file (OOXML directly; .doc, RTF and HTML through
    // LibreOffice). A file that is already open elsewhere opens read-only.
    Document &open(const QString &path, bool readOnly = false);
    Document &add();

private:
    Application *m_app;
};

// The in-process stand-in for the word processor's application object.
class Application {
public:
    // Throws EOleException(StartFailed) when the configuration says so.
    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    QString build() const;
    QString version() const;
    bool visible() const { return m_visible; }
    // True saves a changed active document and opens it in the desktop's
    // editor; fails when the editor already holds the file.
    void setVisible(bool visible);
    // Closes every document without saving.
    void quit();

    Documents &documents() { return m_documents; }
    // nullptr when no document is open.
    Document *activeDocument();
    // Throws NoDocument when none is open.
    Document &requireActiveDocument();
    Window &activeWindow();
    Selection selection();

    QString activePrinter() const { return m_activePrinter; }
    void setActivePrinter(const QString &printer);
    // Prints the active document on the active printer (job's printer is
    // not used), or to job's output file.
    void printOut(const PrintJob &job);
    void printOut(int copies, bool collate);

private:
    friend class Documents;
    friend class Document;
    void closeDocument(Document *doc);
    Document &openDocument(const QString &path, bool readOnly);
    Document &addDocument();

    Documents m_documents;
    std::vector<std::unique_ptr<Document>> m_open;
    Document *m_active = nullptr;
    bool m_visible = false;
    QString m_activePrinter;
    int m_newCount = 0;
};

// Clipboard of the engine (Selection.Copy/Paste): plain text.
QString engineClipboard();

} // namespace tb::word
