#include "TextFile.h"

#include "FileError.h"
#include "FileSystem.h"
#include "Konstanter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <filesystem>
#include <limits>
#include <system_error>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tb {

namespace {

// Byte table for 0x80-0x9F; the rest of Windows-1252 equals Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Why the last load or save on this thread failed, for the message of
// EFileError.
thread_local QString t_failedPath;
thread_local QString t_failedText;

void setFailure(const QString &path, const QString &text)
{
    t_failedPath = path;
    t_failedText = text;
}

bool inside(const QString &path, const QString &root)
{
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

// Where a write to path lands: links followed, a dangling link's target too;
// the folder part is the real one. Empty when that cannot be told.
// *isDir (when given): whether that is a folder, told by the same look.
QString writeTarget(const QString &path, bool *isDir = nullptr)
{
    QFileInfo fi(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; fi.isSymLink(); ++depth) {
        if (depth == 32)
            return QString();
        fi = QFileInfo(fi.symLinkTarget());
    }
    if (isDir)
        *isDir = fi.isDir(); // no link: what the look above found
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + fi.fileName();
}

// False when path lies in the data folder but a link leads the write out of it.
bool staysInDataFolder(const QString &path)
{
    if (!KvernloKonstanter || KvernloKonstanter->GetDataDir().isEmpty())
        return true;
    const QString data = KvernloKonstanter->GetDataDir();
    const QString dataReal = QFileInfo(data).canonicalFilePath();
    const QString lexical = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString parentReal = QFileInfo(QFileInfo(lexical).absolutePath()).canonicalFilePath();
    if (!inside(lexical, QDir::cleanPath(QFileInfo(data).absoluteFilePath())) && !inside(parentReal, dataReal))
        return true;
    return inside(writeTarget(lexical), dataReal);
}

// The temporary file a save writes beside its target: ".<name>.tbtmp" and
// six letters or digits.
const QLatin1String kTempInfix(".tbtmp");

QString tempName(const QString &name)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return QLatin1Char('.') + name + kTempInfix + suffix;
}

// A UTF-16 text without a byte-order mark: most two-byte units of its start
// hold one NUL byte, always on the same side.
bool looksUtf16WithoutBom(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096) / 2;
    if (n == 0)
        return false;
    qsizetype low = 0, high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const bool a = bytes.at(2 * i) == 0, b = bytes.at(2 * i + 1) == 0;
        if (a && !b)
            ++high;
        else if (b && !a)
            ++low;
    }
    return std::max(low, high) * 2 > n;
}

// UTF-8 that keeps what it cannot decode: each byte of an invalid sequence
// becomes the lone low surrogate U+DC80 + (byte - 0x80), which no valid text
// holds and which utf8Bytes writes back as that byte.
QString fromUtf8Keeping(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80)
        ++i;
    if (i == n)
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(n);
    out += QLatin1StringView(bytes.constData(), i);
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += QChar(char16_t(b));
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, cp = b & 0x07, min = 0x10000;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            ok = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out += QChar(char16_t(0xDC00 + b));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        i += len;
    }
    return out;
}

bool isKeptByte(const QChar *d, qsizetype i)
{
    const char16_t u = d[i].unicode();
    return u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !d[i - 1].isHighSurrogate());
}

// The reverse of fromUtf8Keeping.
QByteArray utf8Bytes(const QString &text)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !isKeptByte(d, i))
        ++i;
    if (i == n)
        return text.toUtf8();
    QByteArray out;
    out.reserve(n + n / 2);
    qsizetype start = 0;
    for (; i < n; ++i) {
        if (!isKeptByte(d, i))
            continue;
        out += QStringView(d + start, i - start).toUtf8();
        out += char(d[i].unicode() - 0xDC00);
        start = i + 1;
    }
    out += QStringView(d + start, n - start).toUtf8();
    return out;
}

} // namespace

QString fileErrorText(const QString &path)
{
    if (!t_failedPath.isEmpty() && (path == t_failedPath || fs::resolve(path) == t_failedPath))
        return t_failedText;
    return QStringLiteral("Kan ikke \u00e5pne filen \"%1\".").arg(path);
}

QString writeFailureCause(int systemError, const QString &folder)
{
    switch (systemError) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("disken er full");
    case EACCES:
    case EPERM:
#ifdef EROFS
    case EROFS:
#endif
        return QStringLiteral("mappen er skrivebeskyttet");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("mappen den skal ligge i finnes ikke (den kan v\u00e6re slettet eller flyttet)");
    default:
        break;
    }
    if (folder.isEmpty())
        return QString();
    const QFileInfo fi(folder);
    if (!fi.isDir())
        return writeFailureCause(ENOENT, QString());
    const QStorageInfo disk(fi.absoluteFilePath());
    if (disk.isValid() && disk.isReadOnly())
        return writeFailureCause(EACCES, QString());
    if (disk.isValid() && disk.bytesAvailable() == 0)
        return writeFailureCause(ENOSPC, QString());
    if (!fi.isWritable())
        return writeFailureCause(EACCES, QString());
    return QString();
}

bool isSaveTempFile(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.tbtmp[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

void removeStaleTempFiles(const QString &folder)
{
    const QString dir = fs::resolve(folder);
    // A save in progress on another workstation takes seconds at most.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir + QLatin1Char('/') + name;
        if (isSaveTempFile(name) && QFileInfo(path).lastModified().toUTC() < before)
            QFile::remove(path);
    }
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kCp1252High[b - 0x80];
            // Undefined bytes map to the C1 control of the same value, as Windows does.
            *d++ = u == 0xFFFD ? char16_t(b) : u;
        } else {
            *d++ = char16_t(b);
        }
    }
    return out;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] == u && u != 0xFFFD) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        if (mapped == '?' && u >= 0x80 && u <= 0x9F)
            mapped = static_cast<char>(u); // C1 control round trip
        out.append(mapped);
    }
    return out;
}

QString TextFile::decode(const QByteArray &bytes, TextEncoding *encoding)
{
    TextEncoding enc = TextEncoding::Windows1252;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        enc = TextEncoding::Utf8Bom;
        text = fromUtf8Keeping(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        enc = TextEncoding::Utf16LE;
        // The mark is taken off above; a second one is text and stays.
        QStringDecoder dec(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
        text = dec(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        enc = TextEncoding::Utf16BE;
        QStringDecoder dec(QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom);
        text = dec(bytes.mid(2));
    } else {
        text = fromWindows1252(bytes);
    }
    if (encoding)
        *encoding = enc;
    return text;
}

QByteArray TextFile::encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + utf8Bytes(text);
    case TextEncoding::Utf16LE: {
        QStringEncoder enc(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(enc(text));
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder enc(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(enc(text));
    }
    case TextEncoding::Windows1252:
        break;
    }
    QByteArray bytes = toWindows1252(text);
    // NUL bytes placed so that a load would take the file for UTF-16 and
    // refuse it: they carry nothing in such a text and become blanks (the
    // other bytes keep their places, so no byte-order mark can appear).
    if (looksUtf16WithoutBom(bytes))
        bytes.replace('\0', ' ');
    return bytes;
}

QByteArray TextFile::encode(const QStringList &lines, TextEncoding encoding)
{
    QString text;
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    text.reserve(total);
    for (const QString &l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return encodeText(text, encoding);
}

QStringList TextFile::splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool TextFile::load(const QString &path)
{
    // The usual case first: the path names the file as spelled. A folder
    // does not open; "." and ".." segments go through the lookup below.
    const QString spelled = fs::normalize(path);
    QString real;
    QByteArray bytes;
    bool read = false;
    if (!spelled.isEmpty() && !fs::hasDotSegment(spelled) && readFileBytes(spelled, bytes) == FileRead::Read) {
        real = spelled;
        read = true;
    }
    if (!read) {
        real = fs::resolve(path);
        if (!fs::isFile(real))
            return false;
        QFile f(real);
        if (!f.open(QIODevice::ReadOnly)) {
            setFailure(real, QStringLiteral("Kan ikke \u00e5pne filen \"%1\".").arg(real));
            return false;
        }
        bytes = f.readAll();
    }
    return loadRead(real, bytes);
}

bool TextFile::readSpelled(const QString &path, QByteArray &bytes)
{
    const QString spelled = fs::normalize(path);
    return !spelled.isEmpty() && !fs::hasDotSegment(spelled) && readFileBytes(spelled, bytes) == FileRead::Read;
}

bool TextFile::loadRead(const QString &path, const QByteArray &bytes)
{
    if (looksUtf16WithoutBom(bytes)) {
        // Read as Windows-1252 it would give empty keys and be written back broken.
        setFailure(path, QStringLiteral("Filen \"%1\" er lagret som UTF-16 uten byte-rekkef\u00f8lgemerke og kan "
                                        "ikke leses. Lagre den p\u00e5 nytt med byte-rekkef\u00f8lgemerke.")
                             .arg(path));
        return false;
    }
    lines = splitLines(decode(bytes, &encoding));
    return true;
}

bool TextFile::save(const QString &path) const
{
    return saveBytes(path, encode(lines, encoding));
}

QStringList TextFile::readLines(const QString &path)
{
    TextFile f;
    f.load(path);
    return f.lines;
}

bool TextFile::writeLines(const QString &path, const QStringList &lines, TextEncoding encoding)
{
    TextFile f;
    f.lines = lines;
    f.encoding = encoding;
    return f.save(path);
}

QString TextFile::readAll(const QString &path)
{
    return readLines(path).join(QLatin1String("\r\n"));
}

void TextFileStamp::mark(const QString &path, const QStringList &lines, bool exists)
{
    m_marked = true;
    m_existed = exists;
    m_time = exists ? QFileInfo(fs::resolve(path)).lastModified().toUTC() : QDateTime();
    m_lines = lines;
}

bool TextFileStamp::changedSince(const QString &path) const
{
    if (!m_marked)
        return false;
    const QFileInfo fi(fs::resolve(path));
    if (!fi.isFile())
        return m_existed;
    if (!m_existed)
        return true;
    if (fi.lastModified().toUTC() == m_time)
        return false;
    TextFile f;
    return !f.load(fi.filePath()) || f.lines != m_lines;
}

#ifdef Q_OS_UNIX
namespace {
// Gives the new file the permissions of the file it replaces, if any: its
// mode bits, with the user's own access (as access(2) grants it) added to the
// owner's, as QFile::permissions and setPermissions copy them. Found with one
// look where the user owns the file or is root; else the way Qt does it.
void copyPermissions(QFile &tmp, const QString &target)
{
    struct stat st;
    if (::stat(QFile::encodeName(target).constData(), &st) != 0)
        return;
    static const uid_t user = ::getuid(); // access(2) checks the real user; ours stays
    mode_t mode = st.st_mode & 0777;
    if (user == 0) { // may read and write anything, run what anyone may
        mode |= S_IRUSR | S_IWUSR;
        if (mode & 0111)
            mode |= S_IXUSR;
    } else if (st.st_uid != user) {
        tmp.setPermissions(QFile::permissions(target));
        return;
    }
    (void)::fchmod(tmp.handle(), mode);
}
} // namespace
#endif

SaveFile::SaveFile(const QString &path)
    : m_real(fs::resolve(path))
{}

SaveFile::SaveFile(const QString &resolved, Resolved)
    : m_real(resolved)
{}

SaveFile::~SaveFile()
{
    if (m_tmp.isOpen() || (!m_done && !m_tmp.fileName().isEmpty())) {
        m_tmp.close();
        QFile::remove(m_tmp.fileName());
    }
}

bool SaveFile::fail(int err)
{
    if (m_tmp.isOpen())
        m_tmp.close();
    if (!m_tmp.fileName().isEmpty())
        QFile::remove(m_tmp.fileName());
    m_tmp.setFileName(QString());
    const QString folder = fs::parentPath(m_target.isEmpty() ? m_real : m_target);
    const QString cause = writeFailureCause(err, folder);
    setFailure(m_real, cause.isEmpty() ? QStringLiteral("Kan ikke skrive filen \"%1\".").arg(m_real)
                                       : QStringLiteral("Kan ikke skrive filen \"%1\": %2.").arg(m_real, cause));
    return false;
}

bool SaveFile::open()
{
    // A relative path would be written wherever the program happens to run.
    if (m_real.isEmpty() || QFileInfo(m_real).isRelative()) {
        setFailure(m_real,
                   QStringLiteral("Filen \"%1\" har ingen fullstendig plassering og blir ikke skrevet.").arg(m_real));
        return false;
    }
    // A folder that is gone (a case deleted elsewhere) is no link.
    if (!QFileInfo(fs::parentPath(QDir::cleanPath(m_real))).isDir())
        return fail(ENOENT);
    if (!staysInDataFolder(m_real)) {
        setFailure(m_real, QStringLiteral("Filen \"%1\" er en lenke som f\u00f8rer ut av datakatalogen. "
                                          "Den blir ikke skrevet.")
                               .arg(m_real));
        return false;
    }
    // Written beside the file the path leads to, so a link inside the data
    // folder is written through as before.
    bool isDir = false;
    m_target = writeTarget(m_real, &isDir);
    if (m_target.isEmpty())
        return fail(ENOENT);
    if (isDir)
        return fail(EISDIR);
    const QString dir = fs::parentPath(m_target);
    int err = 0;
    for (int attempt = 0; attempt < 100 && !m_tmp.isOpen(); ++attempt) {
        m_tmp.setFileName(dir + QLatin1Char('/') + tempName(fs::fileName(m_target)));
        errno = 0;
        if (!m_tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            err = errno;
            if (!m_tmp.exists())
                break;
        }
    }
    if (!m_tmp.isOpen()) {
        m_tmp.setFileName(QString());
        return fail(err);
    }
    return true;
}

bool SaveFile::write(const char *data, qint64 size)
{
    // Every write is checked: a full disk must never leave the file empty
    // or cut short.
    if (!m_tmp.isOpen())
        return fail(0);
    errno = 0;
    if (m_tmp.write(data, size) != size)
        return fail(errno);
    return true;
}

bool SaveFile::commit()
{
    if (!m_tmp.isOpen())
        return fail(0);
    const qint64 size = m_tmp.pos();
    errno = 0;
    bool ok = m_tmp.flush();
#ifdef Q_OS_UNIX
    if (ok)
        copyPermissions(m_tmp, m_target); // before the sync, which then holds them too
    ok = ok && ::fsync(m_tmp.handle()) == 0;
#endif
    int err = ok ? 0 : errno;
    m_tmp.close();
    ok = ok && m_tmp.error() == QFileDevice::NoError && m_tmp.size() == size;
#ifndef Q_OS_UNIX
    if (ok && QFileInfo::exists(m_target))
        QFile::setPermissions(m_tmp.fileName(), QFile::permissions(m_target));
#endif
    std::error_code ec;
    if (ok)
        std::filesystem::rename(m_tmp.fileName().toStdU16String(), m_target.toStdU16String(), ec);
    if (ec)
        err = ec.value();
    if (!ok || ec)
        return fail(err);
    m_done = true;
    if (t_failedPath == m_real)
        setFailure(QString(), QString());
    return true;
}

bool saveBytes(const QString &path, const QByteArray &bytes)
{
    SaveFile f(path);
    return f.open() && f.write(bytes.constData(), bytes.size()) && f.commit();
}

bool saveResolvedBytes(const QString &resolved, const QByteArray &bytes, QString *written)
{
    SaveFile f(resolved, SaveFile::Resolved{});
    if (!f.open() || !f.write(bytes.constData(), bytes.size()) || !f.commit())
        return false;
    if (written)
        *written = f.target();
    return true;
}

FileRead readFileBytes(const QString &path, QByteArray &out, qint64 maxBytes)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FileRead::NotAFile;
    struct stat st;
    FileRead result = FileRead::Read;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        result = FileRead::NotAFile;
    else if (maxBytes >= 0 && st.st_size > maxBytes)
        result = FileRead::TooLarge;
    if (result != FileRead::Read) {
        ::close(fd);
        return result;
    }
    // Read to the end, which may lie past the size seen (a file still growing).
    const qint64 limit = maxBytes >= 0 ? maxBytes : std::numeric_limits<qsizetype>::max() / 2;
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2, limit + 1)));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n > 0) {
            got += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            result = FileRead::Failed;
            break;
        }
        if (got > limit) {
            result = FileRead::TooLarge;
            break;
        }
    }
    ::close(fd);
    if (result == FileRead::Read) {
        bytes.truncate(got);
        out = std::move(bytes);
    }
    return result;
#else
    if (!QFileInfo(path).isFile())
        return FileRead::NotAFile;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileRead::NotAFile;
    if (maxBytes >= 0 && f.size() > maxBytes)
        return FileRead::TooLarge;
    out = f.readAll();
    return FileRead::Read;
#endif
}

} // namespace tb
