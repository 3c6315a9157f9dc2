#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace tb::word {

// Error codes of the automation object model. Word's own codes where Word
// has one; our own range 0x800A7Axx for what Word never reports.
namespace err {
inline constexpr uint32_t NoDocument = 0x800A1098;          // no document is open
inline constexpr uint32_t CommandNotAvailable = 0x800A11FD; // refused (protected, no such view)
inline constexpr uint32_t ValueOutOfRange = 0x800A1200;
inline constexpr uint32_t FileNotFound = 0x800A1436;
inline constexpr uint32_t ObjectDeleted = 0x800A16C1;
inline constexpr uint32_t BadBookmarkName = 0x800A16C4;
inline constexpr uint32_t MemberMissing = 0x800A1735; // collection member missing
inline constexpr uint32_t BadPassword = 0x800A156D;   // the password is incorrect
inline constexpr uint32_t FileInUse = 0x800A7A01;
inline constexpr uint32_t UnknownFormat = 0x800A7A02;
inline constexpr uint32_t OfficeMissing = 0x800A7A03;
inline constexpr uint32_t ConversionFailed = 0x800A7A04;
inline constexpr uint32_t Encrypted = 0x800A7A05;
inline constexpr uint32_t DamagedFile = 0x800A7A06;
inline constexpr uint32_t WriteFailed = 0x800A7A07;
inline constexpr uint32_t PrintFailed = 0x800A7A08;
inline constexpr uint32_t HeldByEditor = 0x800A7A09;
inline constexpr uint32_t EditorFailed = 0x800A7A0A;
inline constexpr uint32_t StartFailed = 0x800A7A0B;
inline constexpr uint32_t NotSupported = 0x800A7A0C;
inline constexpr uint32_t AlreadyProtected = 0x800A7A0D; // Protect on a protected document
inline constexpr uint32_t Cancelled = 0x800A7A0E;        // the user ended a wait for LibreOffice or lp
} // namespace err

// An automation error: the HRESULT-style code, a message, the source and the
// help file, as the Word layer logs them.
class EOleException : public std::runtime_error {
public:
    EOleException(uint32_t errorCode, const QString &message, const QString &source = QStringLiteral("Tunbytte.Word"));

    uint32_t errorCode() const { return m_errorCode; }
    QString message() const { return m_message; }
    QString source() const { return m_source; }
    QString helpFile() const { return m_helpFile; }

    // The standard message of a code, with %1 filled by detail when the
    // message has a place for it.
    static QString standardMessage(uint32_t errorCode, const QString &detail = {});
    // Throws EOleException(code, standardMessage(code, detail)).
    [[noreturn]] static void raise(uint32_t errorCode, const QString &detail = {});

private:
    uint32_t m_errorCode;
    QString m_message;
    QString m_source;
    QString m_helpFile;
};

} // namespace tb::word
