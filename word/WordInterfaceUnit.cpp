/*
 * Provides the error types and the logging shared by the Word classes. Exceptions keep their text
 * as a QString beside the standard what() string, and Log turns an exception into name=value
 * lines. Each line goes to the callback if one is set, otherwise to the trace category.
 */
#include "WordInterfaceUnit.h"

#include "EOleException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

// The warning threshold keeps these debug lines off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcWordTrace, "tb.word.trace", QtWarningMsg)

EWordInterface::EWordInterface(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{}

// MemberName "ActiveDocument" gives "Access violation accessing Word.Application.ActiveDocument.
// Did WinWord.exe exit?".
EWordInterfaceAccessViolation::EWordInterfaceAccessViolation(const QString &MemberName)
    : EWordInterface(QStringLiteral("%1 accessing Word.Application.%2. Did WinWord.exe exit?")
                         .arg(QStringLiteral("Access violation"), MemberName))
{}

ENotImplemented::ENotImplemented(const QString &message)
    : std::logic_error(message.toStdString())
    , m_message(message)
{}

ENotSupportedException::ENotSupportedException(const QString &message)
    : std::logic_error(message.toStdString())
    , m_message(message)
{}

namespace tb::wordlayer {

// Uses the dynamic type, so a base reference still yields the thrown class:
// "tb::word::EOleException" becomes "EOleException". If demangling fails, the mangled name is
// used.
QString exceptionClassName(const std::exception &e)
{
    const char *mangled = typeid(e).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // The demangler allocates with malloc; freeing null is harmless.
    std::free(demangled);
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    if (colons >= 0)
        name = name.mid(colons + 2);
    return name;
}

// Prefers the stored QString; other exceptions are read as UTF-8 from what().
QString exceptionMessage(const std::exception &e)
{
    if (const auto *w = dynamic_cast<const EWordInterface *>(&e))
        return w->Message();
    if (const auto *o = dynamic_cast<const tb::word::EOleException *>(&e))
        return o->message();
    if (const auto *n = dynamic_cast<const ENotImplemented *>(&e))
        return n->Message();
    if (const auto *n = dynamic_cast<const ENotSupportedException *>(&e))
        return n->Message();
    return QString::fromUtf8(e.what());
}

} // namespace tb::wordlayer

void WordInterface::Log(const QString &line) const
{
    if (FOnLog)
        FOnLog(line);
    else
        qCDebug(lcWordTrace).noquote() << line;
}

void WordInterface::Log(const QString &name, const QString &value) const
{
    Log(QStringLiteral("%1=%2").arg(name, value));
}

void WordInterface::Log(const std::exception &e) const
{
    Log(tb::wordlayer::exceptionClassName(e), tb::wordlayer::exceptionMessage(e));
    if (const auto *ole = dynamic_cast<const tb::word::EOleException *>(&e)) {
        // Pads to eight digits and uppercases only those: 255 becomes 0x000000FF.
        Log(QStringLiteral("ErrorCode"),
            QStringLiteral("0x") + QString::number(ole->errorCode(), 16).rightJustified(8, QLatin1Char('0')).toUpper());
        Log(QStringLiteral("Source"), ole->source());
        Log(QStringLiteral("HelpFile"), ole->helpFile());
    }
}

// Opening comes first because the other steps need the document.
void WordInterface::OpenDocument(const QString &FileName, const QString &DocumentWindowCaption)
{
    OpenDocument(FileName);
    SetCaption(DocumentWindowCaption);
    HideBookmarks();
    SetRevisionModeToInline();
}
