/*
 * Opens, creates, shows, prints and closes word-processing documents within the process.
 * Application owns the open documents in m_open and points m_active at the one that printing, the
 * window and the selection act on; Documents is a thin view that calls back into it. Opening reads
 * the whole file, drops a copy already held, tells the format from the bytes and not the
 * extension, and converts what isn't OOXML to docx before a Document is built. References handed
 * out last only until their document is closed or quit() runs.
 */
#include "WordApplication.h"

#include "DocumentCore.h"
#include "DocxPackage.h"
#include "EOleException.h"
#include "EngineConfig.h"
#include "FileSystem.h"
#include "OfficeRunner.h"
#include "OpenDocumentRegistry.h"
#include "ShellService.h"
#include "TextFile.h"

#include <QFileInfo>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tb::word {

namespace {

// Opening, filling and saving a document allocates and frees some megabytes
// each time (the parsed tree, the part texts). By default the C library
// hands that memory back to the kernel after every document and faults it in
// again page by page for the next one, which costs more than the work itself.
// Keep up to 32 MB of freed memory for reuse; only blocks over 8 MB are
// mapped on their own.
void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

// Picks the route in loadPackage(): Ooxml is read directly, Encrypted and Unknown are refused, and
// the rest are converted to docx first.
enum class Format { Ooxml, Binary, Encrypted, Rtf, Html, Odf, WordXml, Unknown };

Format sniff(const QByteArray &b)
{
    // Both strings are searched for in the whole file. An archive with neither still counts as
    // Ooxml, which leaves DocxPackage::fromBytes() to judge it.
    if (b.startsWith("PK\x03\x04") || b.startsWith("PK\x05\x06"))
        return b.contains("application/vnd.oasis.opendocument") && !b.contains("[Content_Types].xml") ? Format::Odf
                                                                                                      : Format::Ooxml;
    if (b.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        const QByteArray enc = QByteArray::fromHex("45006e006300720079007000740069006f006e0049006e0066006f00");
        const QByteArray pkg = QByteArray::fromHex("45006e0063007200790070007400650064005000610063006b00610067006500");
        return b.contains(enc) || b.contains(pkg) ? Format::Encrypted : Format::Binary;
    }
    // The text formats are told by their first 1024 bytes. The byte order mark has to go before
    // trimmed(): it isn't white space, so it would make each startsWith() below fail.
    QByteArray head = b.left(1024);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    if (head.startsWith("{\\rtf"))
        return Format::Rtf;
    const QByteArray lower = head.toLower();
    if (lower.startsWith("<!doctype html") || lower.startsWith("<html") || lower.startsWith("mime-version:"))
        return Format::Html;
    // Has to come before the next test, which would take such a file for Html if "<html" stood
    // near its start. The markers are searched for in b, since they may lie beyond the first 1024
    // bytes and contain capitals.
    if (lower.startsWith("<?xml") && (b.contains("w:wordDocument") || b.contains("pkg:package")))
        return Format::WordXml;
    if (lower.startsWith("<?xml") && lower.contains("<html"))
        return Format::Html;
    return Format::Unknown;
}

std::unique_ptr<DocxPackage> convertThroughOffice(const QByteArray &bytes, const QString &path, const QString &ext)
{
    if (!OfficeRunner::officeAvailable())
        EOleException::raise(err::OfficeMissing, path);
    const QByteArray docx = OfficeRunner::convertBytes(bytes, QStringLiteral("import.") + ext,
                                                       QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("docx"));
    // convertBytes() stands outside the try, so its own errors pass unchanged. A failure in here
    // concerns the converter's output, not the user's file, hence ConversionFailed.
    try {
        return DocxPackage::fromBytes(docx, path);
    } catch (const EOleException &) {
        EOleException::raise(err::ConversionFailed, path);
    }
}

// A document file is read whole; one over this is no document.
constexpr qint64 kMaxDocumentBytes = 1024ll * 1024 * 1024;

std::unique_ptr<DocxPackage> loadPackage(const QByteArray &bytes, const QString &path)
{
    switch (sniff(bytes)) {
    case Format::Ooxml:
        return DocxPackage::fromBytes(bytes, path);
    case Format::Encrypted:
        EOleException::raise(err::Encrypted, path);
    case Format::Binary:
        return convertThroughOffice(bytes, path, QStringLiteral("doc"));
    case Format::Rtf:
        return convertThroughOffice(bytes, path, QStringLiteral("rtf"));
    case Format::Html:
        return convertThroughOffice(bytes, path, QStringLiteral("html"));
    case Format::Odf:
        return convertThroughOffice(bytes, path, QStringLiteral("odt"));
    case Format::WordXml:
        return convertThroughOffice(bytes, path, QStringLiteral("xml"));
    case Format::Unknown:
        break;
    }
    EOleException::raise(err::UnknownFormat, path);
}

} // namespace

// ---- Documents ----

int Documents::count() const
{
    return int(m_app->m_open.size());
}

Document &Documents::item(int index)
{
    // Checked before the cast below, where index 0 would become a huge size_t. With two documents
    // open, 2 gives m_open[1], while 0 and 3 raise.
    if (index < 1 || index > count())
        EOleException::raise(err::MemberMissing);
    return *m_app->m_open[size_t(index - 1)];
}

Document &Documents::open(const QString &path, bool readOnly)
{
    return m_app->openDocument(path, readOnly);
}

Document &Documents::add()
{
    return m_app->addDocument();
}

// ---- Application ----

Application::Application()
    : m_documents(this)
{
    FaultInjector::check("Application.create");
    if (EngineConfig::instance().failStart)
        EOleException::raise(err::StartFailed);
    // Function-local statics run their setup once per process, in the first Application to get
    // this far; a start refused above doesn't reach them.
    static const bool probeInstalled = (OpenDocumentRegistry::installCoreProbe(), true);
    (void)probeInstalled;
    static const bool memoryKept = (keepFreedMemoryForReuse(), true);
    (void)memoryKept;
    qCDebug(lcWordEngine) << "Application created";
}

Application::~Application()
{
    quit();
}

QString Application::build() const
{
    FaultInjector::check("Application.build");
    return EngineConfig::instance().build;
}

QString Application::version() const
{
    FaultInjector::check("Application.version");
    return EngineConfig::instance().version;
}

void Application::quit()
{
    // Cleared first, so m_active never points to a document that clear() has destroyed. m_newCount
    // isn't reset, so the numbering of new documents goes on.
    m_active = nullptr;
    m_open.clear();
    m_visible = false;
}

Document *Application::activeDocument()
{
    return m_active;
}

Document &Application::requireActiveDocument()
{
    if (!m_active)
        EOleException::raise(err::NoDocument);
    return *m_active;
}

Window &Application::activeWindow()
{
    return requireActiveDocument().activeWindow();
}

Selection Application::selection()
{
    return requireActiveDocument().selection();
}

void Application::setActivePrinter(const QString &printer)
{
    FaultInjector::check("Application.setActivePrinter");
    m_activePrinter = printer;
}

void Application::printOut(const PrintJob &job)
{
    FaultInjector::check("Application.printOut");
    PrintJob onActive = job;
    onActive.printer = m_activePrinter;
    requireActiveDocument().printOut(onActive);
}

void Application::printOut(int copies, bool collate)
{
    PrintJob job;
    job.copies = copies;
    job.collate = collate;
    printOut(job);
}

// m_visible turns true only at the end, so a raise on the way leaves it as it was. With no active
// document, or one that has no path yet, nothing is saved or handed over and only the flag
// changes.
void Application::setVisible(bool visible)
{
    FaultInjector::check("Application.setVisible");
    if (!visible) {
        m_visible = false;
        return;
    }
    Document *doc = m_active;
    if (doc && !doc->core()->path.isEmpty()) {
        const QString path = doc->core()->path;
        // Asked before saving, since save() would otherwise write to a file the editor holds.
        if (OpenDocumentRegistry::isLockedByEditor(path))
            EOleException::raise(err::HeldByEditor, path);
        if (doc->core()->changed)
            doc->save();
        const EngineConfig &cfg = EngineConfig::instance();
        bool started;
        QString why;
        if (cfg.openInEditor) {
            started = cfg.openInEditor(path);
        } else {
            tb::ShellService &shell = tb::ShellService::instance();
            // The first entry is the program, the rest are its arguments, and the path goes last:
            // {"prog", "-n"} runs prog with "-n" and the path. mid(1) makes a new list, so the
            // configuration stays unchanged.
            started = !cfg.editorCommand.isEmpty()
                          ? shell.startDetached(cfg.editorCommand.first(), cfg.editorCommand.mid(1) << path)
                          : shell.openFile(path);
            why = shell.lastError();
        }
        // The document is saved: only the hand-over failed, and the message says why.
        if (!started)
            EOleException::raise(err::EditorFailed, why.isEmpty() ? path : path + QStringLiteral("\r\n") + why);
    }
    m_visible = true;
}

Document &Application::openDocument(const QString &path, bool readOnly)
{
    FaultInjector::check("Documents.open");
    // Looked up once: the name found is the file's as it lies on disk.
    const QString absolute = QFileInfo(tb::fs::resolve(path)).absoluteFilePath();
    // Read before the held copy is closed below, so a missing or unreadable file leaves that copy
    // open.
    QByteArray bytes;
    switch (tb::readFileBytes(absolute, bytes, kMaxDocumentBytes)) {
    case tb::FileRead::Read:
        break;
    case tb::FileRead::NotAFile:
        EOleException::raise(err::FileNotFound, path);
    case tb::FileRead::TooLarge:
    case tb::FileRead::Failed: // what could be read is no whole document
        EOleException::raise(err::DamagedFile, absolute);
    }
    // Opening a file this application already holds reads it again from
    // disk: the user may have changed it in the editor since.
    for (auto &d : m_open) {
        if (d->core()->path.compare(absolute, Qt::CaseInsensitive) == 0) {
            // Erases an element of m_open and so invalidates the loop's iterators; the break must
            // follow at once.
            closeDocument(d.get());
            break;
        }
    }
    QString key;
    const bool inUse = isResolvedDocumentOpen(absolute, &key);
    auto package = loadPackage(bytes, absolute);
    m_open.push_back(std::make_unique<Document>(this, std::move(package), absolute, readOnly || inUse, key));
    m_active = m_open.back().get();
    qCDebug(lcWordEngine) << "opened" << absolute << (inUse ? "read-only (in use)" : "");
    return *m_active;
}

Document &Application::addDocument()
{
    FaultInjector::check("Documents.add");
    m_open.push_back(std::make_unique<Document>(this, DocxPackage::createEmpty(), QString(), false));
    // The counter never goes back: closing Dokument1 and adding another document gives Dokument2.
    m_open.back()->core()->caption = QStringLiteral("Dokument%1").arg(++m_newCount);
    m_active = m_open.back().get();
    return *m_active;
}

// A pointer that isn't in m_open, null included, is ignored.
void Application::closeDocument(Document *doc)
{
    auto it = std::find_if(m_open.begin(), m_open.end(), [doc](const auto &d) { return d.get() == doc; });
    if (it == m_open.end())
        return;
    // Ownership moves out first, so the Document is destroyed when gone leaves scope, after m_open
    // and m_active have been brought up to date.
    std::unique_ptr<Document> gone = std::move(*it);
    m_open.erase(it);
    // The last entry takes over, not the one used before: with A, B and C open, closing an active
    // B activates C. Closing an inactive document leaves m_active alone.
    if (m_active == doc)
        m_active = m_open.empty() ? nullptr : m_open.back().get();
}

} // namespace tb::word
