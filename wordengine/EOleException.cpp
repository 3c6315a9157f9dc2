/*
 * Builds the exceptions by which the word engine reports failures, each with a numeric code and a
 * Norwegian text. The usual path is raise(), which asks standardMessage() for the text of a code,
 * with the detail filled in, and throws the result. Code that needs other wording can construct
 * the exception directly. No state is kept between calls, so they need no order.
 */
#include "EOleException.h"

namespace tb::word {

// The base class gets the message as UTF-8, so what() gives handlers that know only std::exception
// the same text as message(). The help file is not set here and stays empty.
EOleException::EOleException(uint32_t errorCode, const QString &message, const QString &source)
    : std::runtime_error(message.toStdString())
    , m_errorCode(errorCode)
    , m_message(message)
    , m_source(source)
{}

QString EOleException::standardMessage(uint32_t code, const QString &detail)
{
    QString text;
    switch (code) {
    case err::NoDocument:
        text = QStringLiteral("Denne kommandoen er ikke tilgjengelig fordi ingen dokumenter er åpne.");
        break;
    case err::CommandNotAvailable:
        text = QStringLiteral("Denne metoden eller egenskapen er ikke tilgjengelig fordi dokumentet er beskyttet.");
        break;
    case err::ValueOutOfRange:
        text = QStringLiteral("Verdien er utenfor gyldig område.");
        break;
    case err::FileNotFound:
        text = QStringLiteral("Finner ikke filen: %1");
        break;
    case err::ObjectDeleted:
        text = QStringLiteral("Objektet er slettet.");
        break;
    case err::BadBookmarkName:
        text = QStringLiteral("Ugyldig bokmerkenavn: %1");
        break;
    case err::MemberMissing:
        text = QStringLiteral("Det forespurte medlemmet av samlingen finnes ikke.");
        break;
    case err::BadPassword:
        text = QStringLiteral("Passordet er feil.");
        break;
    case err::AlreadyProtected:
        text = QStringLiteral("Dokumentet er allerede beskyttet.");
        break;
    case err::FileInUse:
        text = QStringLiteral("Dokumentet er i bruk og er åpnet skrivebeskyttet: %1");
        break;
    case err::UnknownFormat:
        text = QStringLiteral("Ukjent dokumentformat: %1");
        break;
    case err::OfficeMissing:
        text = QStringLiteral("LibreOffice er ikke installert, så dokumentet kan ikke konverteres: %1\r\n"
                              "Installer pakken libreoffice-writer (som root: apt-get install libreoffice-writer).");
        break;
    case err::ConversionFailed:
        text = QStringLiteral("Konverteringen av dokumentet mislyktes: %1");
        break;
    case err::Encrypted:
        text = QStringLiteral("Dokumentet er kryptert og kan ikke åpnes: %1");
        break;
    case err::DamagedFile:
        text = QStringLiteral("Dokumentet er skadet og kan ikke åpnes: %1");
        break;
    case err::WriteFailed:
        text = QStringLiteral("Kunne ikke lagre dokumentet: %1");
        break;
    case err::PrintFailed:
        text = QStringLiteral("Utskriften mislyktes: %1");
        break;
    case err::HeldByEditor:
        text = QStringLiteral("Dokumentet er allerede åpent i tekstbehandleren. Lukk det der og prøv igjen: %1");
        break;
    case err::EditorFailed:
        text = QStringLiteral("Kunne ikke åpne dokumentet i tekstbehandleren: %1");
        break;
    case err::StartFailed:
        text = QStringLiteral("Tekstbehandleren kunne ikke startes.");
        break;
    case err::Cancelled:
        text = QStringLiteral("Avbrutt: %1");
        break;
    case err::NotSupported:
        text = QStringLiteral("Funksjonen støttes ikke: %1");
        break;
    // Codes without a case of their own share this text. Its %1 takes the detail, so the number
    // itself is found only in errorCode().
    default:
        text = QStringLiteral("Automatiseringsfeil %1");
        break;
    }
    // Texts without a place marker, such as the one for ObjectDeleted, drop the detail; calling
    // arg() on them would make Qt print a warning. FileNotFound with the detail "a.docx" gives
    // "Finner ikke filen: a.docx", and an empty detail leaves the text ending after the colon.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(detail);
    return text;
}

void EOleException::raise(uint32_t code, const QString &detail)
{
    throw EOleException(code, standardMessage(code, detail));
}

} // namespace tb::word
