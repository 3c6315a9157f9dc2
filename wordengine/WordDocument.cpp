/*
 * Implements an open document, its window and its view as thin layers over one shared
 * DocumentCore. Document holds the core by shared_ptr; Window and View keep weak_ptrs and lock
 * them when a method needs the core. Caption, view type and similar settings live in the core, so
 * separate View or Window objects on one core show the same state. Saving writes through the core
 * and then clears its changed flag, while PDF export and printing pass the package bytes to
 * OfficeRunner. The registry key that marks a file as open is taken in the constructor or in
 * saveAs(), and given back in the destructor or when saveAs() moves to another file.
 */
#include "WordDocument.h"

#include "DocumentCore.h"
#include "EOleException.h"
#include "EngineConfig.h"
#include "FileSystem.h"
#include "OfficeRunner.h"
#include "OpenDocumentRegistry.h"
#include "TextFile.h"
#include "WordApplication.h"
#include "WordConstants.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tb::word {

// ---- View ----

View::View(std::weak_ptr<DocumentCore> core)
    : m_core(std::move(core))
{}
// The returned shared_ptr keeps the core alive until the caller's expression ends, even if the
// Document lets go of it meanwhile.
std::shared_ptr<DocumentCore> View::core() const
{
    return lockCore(m_core);
}
int View::type() const
{
    return core()->viewType;
}

void View::setType(int type)
{
    // The check stands before the assignment, here as in the other setters, so an exception from
    // it leaves the setting as it was.
    FaultInjector::check("View.setType");
    if (type < 1 || type > 7)
        EOleException::raise(err::ValueOutOfRange);
    core()->viewType = type;
}

bool View::showBookmarks() const
{
    return core()->showBookmarks;
}

void View::setShowBookmarks(bool show)
{
    FaultInjector::check("View.setShowBookmarks");
    core()->showBookmarks = show;
}

int View::revisionsMode() const
{
    return core()->revisionsMode;
}

void View::setRevisionsMode(int mode)
{
    FaultInjector::check("View.setRevisionsMode");
    core()->revisionsMode = mode;
}

int View::markupMode() const
{
    return core()->markupMode;
}

void View::setMarkupMode(int mode)
{
    FaultInjector::check("View.setMarkupMode");
    core()->markupMode = mode;
}

// ---- Window ----

Window::Window(std::weak_ptr<DocumentCore> core)
    : m_core(core)
    , m_view(core)
{}
std::shared_ptr<DocumentCore> Window::core() const
{
    return lockCore(m_core);
}
QString Window::caption() const
{
    return core()->caption;
}

void Window::setCaption(const QString &caption)
{
    FaultInjector::check("Window.setCaption");
    core()->caption = caption;
}

int Window::windowState() const
{
    return core()->windowState;
}

void Window::setWindowState(int state)
{
    FaultInjector::check("Window.setWindowState");
    core()->windowState = state;
}

int Window::verticalPercentScrolled() const
{
    return core()->verticalPercentScrolled;
}

void Window::setVerticalPercentScrolled(int percent)
{
    FaultInjector::check("Window.setVerticalPercentScrolled");
    // Out-of-range values are pulled in rather than refused: 140 is stored as 100 and -5 as 0.
    core()->verticalPercentScrolled = std::clamp(percent, 0, 100);
}

void Window::setFocus()
{
    FaultInjector::check("Window.setFocus");
    // No focus is moved. The core is merely locked, so that a window whose document is gone reacts
    // as it does in the other methods.
    core();
}

// ---- Document ----

Document::Document(Application *app, std::unique_ptr<DocxPackage> package, const QString &path, bool readOnly,
                   const QString &registryKey)
    : m_core(std::make_shared<DocumentCore>(app, std::move(package), path, readOnly))
    , m_window(m_core)
    , m_app(app)
{
    // A new document has no path: it takes no registry key and keeps the caption its core was made
    // with.
    if (!path.isEmpty()) {
        m_core->registryKey = OpenDocumentRegistry::acquire(path, registryKey);
        m_core->caption = QFileInfo(path).fileName();
    }
}

Document::~Document()
{
    // The key is empty for a document that was not registered, and then there is nothing to give
    // back.
    if (!m_core->registryKey.isEmpty())
        OpenDocumentRegistry::releaseKey(m_core->registryKey);
}

QString Document::fullName() const
{
    return m_core->path.isEmpty() ? m_core->caption : m_core->path;
}

QString Document::name() const
{
    return m_core->path.isEmpty() ? m_core->caption : QFileInfo(m_core->path).fileName();
}

bool Document::readOnly() const
{
    return m_core->readOnly;
}
bool Document::saved() const
{
    return !m_core->changed;
}

Range Document::content()
{
    return Range(m_core, m_core->newRange(0, m_core->story->length()));
}

Range Document::range(int start, int end)
{
    // The ends may come in either order: range(9, 4) covers the same text as range(4, 9). Both
    // pass through clampPos() before the range is made.
    const int s = m_core->clampPos(std::min(start, end));
    return Range(m_core, m_core->newRange(s, m_core->clampPos(std::max(start, end))));
}

int Document::pageCount()
{
    return int(m_core->pageStarts().size());
}

int Document::protectionType() const
{
    FaultInjector::check("Document.protectionType");
    return m_core->protectionType();
}

void Document::protect(int type, bool /*noReset*/, const QString &password)
{
    FaultInjector::check("Document.protect");
    m_core->protect(type, password);
}

void Document::unprotect(const QString &password)
{
    FaultInjector::check("Document.unprotect");
    m_core->unprotect(password);
}

void Document::deleteAllComments()
{
    FaultInjector::check("Document.deleteAllComments");
    m_core->deleteAllComments();
}

void Document::save()
{
    FaultInjector::check("Document.save");
    if (m_core->path.isEmpty())
        EOleException::raise(err::CommandNotAvailable);
    // Tested before the shortcut for unchanged documents, so a read-only document raises even when
    // there is nothing to write.
    if (m_core->readOnly)
        EOleException::raise(err::FileInUse, m_core->path);
    // An unchanged document is still written when its file has disappeared from disk.
    if (!m_core->changed && QFileInfo(m_core->path).isFile())
        return;
    m_core->saveTo(tb::fs::resolve(m_core->path));
    // Reached only when saveTo() has returned; if it raises, the document still counts as changed.
    m_core->changed = false;
}

void Document::saveAs(const QString &path)
{
    FaultInjector::check("Document.saveAs");
    // An existing file in another letter case is the same file.
    const QString target = QFileInfo(tb::fs::resolve(path)).absoluteFilePath();
    // Decides between rewriting the document's own file, which keeps path and registry key, and
    // moving to another one. A new document has no path and so takes the second way.
    const bool same =
        !m_core->path.isEmpty() && QFileInfo(target).absoluteFilePath().compare(m_core->path, Qt::CaseInsensitive) == 0;
    // A read-only document may be saved under another name, just not over its own file.
    if (same && m_core->readOnly)
        EOleException::raise(err::FileInUse, target);
    // Skipped for the document's own file, which this document itself has registered as open.
    if (!same && isResolvedDocumentOpen(target))
        EOleException::raise(err::FileInUse, target);
    // The write comes before the old key is released and the path replaced, so a failure here
    // leaves the document registered under its former name.
    const QString written = m_core->saveTo(target);
    if (!same) {
        if (!m_core->registryKey.isEmpty())
            OpenDocumentRegistry::releaseKey(m_core->registryKey);
        // Held under the file just written, as a lookup would find it.
        m_core->registryKey = OpenDocumentRegistry::acquire(target, OpenDocumentRegistry::keyOfRealPath(written));
        m_core->path = target;
        // The document now belongs to the file it has just written, so a read-only state taken
        // from the former file no longer applies.
        m_core->readOnly = false;
        m_core->caption = QFileInfo(target).fileName();
    }
    m_core->changed = false;
}

// With saveChanges set and changes pending, save() raises for a document that has no path or is
// read-only. The exception leaves before closeDocument(), so the document stays open.
void Document::close(bool saveChanges)
{
    FaultInjector::check("Document.close");
    if (saveChanges && m_core->changed)
        save();
    // Must stay the last statement, since no member may be touched after it.
    m_app->closeDocument(this); // deletes this
}

QByteArray Document::packageBytes()
{
    return m_core->packageBytes();
}

void Document::exportAsPdf(const QString &path, const QString &pages)
{
    FaultInjector::check("Document.exportAsPdf");
    const QString base =
        m_core->path.isEmpty() ? QStringLiteral("Dokument") : QFileInfo(m_core->path).completeBaseName();
    PrintJob range;
    if (!pages.isEmpty()) {
        // "2-3" gives 2 and 3. For "2-" and for "2" the second section is empty, so toInt() makes
        // toPage 0.
        range.fromPage = pages.section(QLatin1Char('-'), 0, 0).toInt();
        range.toPage = pages.section(QLatin1Char('-'), 1, 1).toInt();
    }
    // The input is the document as it stands in memory, so unsaved changes are in the PDF and the
    // changed flag is left alone.
    const QByteArray pdf = OfficeRunner::convertBytes(packageBytes(), base + QStringLiteral(".docx"),
                                                      OfficeRunner::pdfFilter(range), QStringLiteral("pdf"));
    if (!tb::saveBytes(QFileInfo(tb::fs::resolve(path)).absoluteFilePath(), pdf))
        EOleException::raise(err::WriteFailed, path);
}

void Document::printOut(const PrintJob &job)
{
    FaultInjector::check("Document.printOut");
    // To a file: the PDF of the pages asked for is the result.
    if (!job.outputFile.isEmpty()) {
        exportAsPdf(job.outputFile, job.pageRange());
        return;
    }
    // QTemporaryDir deletes the directory when this function ends, so printPdf() must be finished
    // with the file by the time it returns.
    QTemporaryDir work(OfficeRunner::workTemplate());
    if (!work.isValid())
        EOleException::raise(err::PrintFailed, job.printer + QStringLiteral("\r\nFant ingen plass til utskriftsfilen i ") +
                                                   QDir::tempPath());
    const QString pdf = work.filePath(QStringLiteral("utskrift.pdf"));
    // Exported without a page range, unlike the file branch above; the job with its settings goes
    // to printPdf() instead.
    exportAsPdf(pdf);
    OfficeRunner::printPdf(pdf, job);
}

} // namespace tb::word
