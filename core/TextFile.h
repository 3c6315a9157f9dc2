#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

namespace tb {

// How a text file is stored. Without a byte-order mark a file is Windows-1252.
enum class TextEncoding { Windows1252, Utf8Bom, Utf16LE, Utf16BE };

// A whole text file as lines. Reading keeps the encoding so writing gives the
// file back in the same form; lines always end with CR LF on writing.
struct TextFile {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Windows1252;

    // Reads the file at path (resolved without regard to letter case).
    // Returns false when it is not an existing readable file, or is UTF-16
    // without a byte-order mark (it would be rewritten broken).
    bool load(const QString &path);
    // load in two steps, for many files read side by side: readSpelled reads
    // the file as path spells it (thread-safe; false when that does not
    // open), loadRead takes those bytes as load would. Where readSpelled
    // fails, load(path) gives the same answer as ever.
    static bool readSpelled(const QString &path, QByteArray &bytes);
    bool loadRead(const QString &path, const QByteArray &bytes);
    // Writes all lines whole (see saveBytes); creates no folders.
    bool save(const QString &path) const;

    // Splits as the original string list did: CR LF, LF or CR end a line, a
    // final line break adds no empty line, empty lines inside count.
    static QStringList splitLines(const QString &text);
    static QString decode(const QByteArray &bytes, TextEncoding *encoding = nullptr);
    static QByteArray encode(const QStringList &lines, TextEncoding encoding);
    static QByteArray encodeText(const QString &text, TextEncoding encoding);

    // Convenience: the lines of a file, or an empty list when it is missing.
    static QStringList readLines(const QString &path);
    // Writes lines in Windows-1252 (or the given encoding).
    static bool writeLines(const QString &path, const QStringList &lines,
                           TextEncoding encoding = TextEncoding::Windows1252);
    // The whole file as one text (lines joined with CR LF); empty when missing.
    static QString readAll(const QString &path);
};

// The whole regular file at path as spelled, read with one open and one
// look at what it is: a folder, a pipe or a device is no file (opened
// without waiting, not read), nor is a file that cannot be opened. With
// maxBytes >= 0 a larger file is not read whole.
enum class FileRead { Read, NotAFile, TooLarge, Failed };
FileRead readFileBytes(const QString &path, QByteArray &out, qint64 maxBytes = -1);

// Writes bytes to path whole or not at all: a temporary file beside it,
// every write and the flush checked, then renamed over it. Refuses a path
// that is empty or relative (it would land wherever the program runs), and
// a path in the data folder that a link leads out of it. On failure the old
// file stays and EFileError(path) tells why, naming the cause the system
// gives (a full disk, a read-only or missing folder).
bool saveBytes(const QString &path, const QByteArray &bytes);
// The same for a path the caller has just looked up with fs::resolve;
// *written (when given) receives the file written: links followed, in its
// folder's real path.
bool saveResolvedBytes(const QString &resolved, const QByteArray &bytes, QString *written = nullptr);

// A text file as a reader last saw it, to tell whether another program has
// written or removed it since: the time is compared first, then the lines,
// so a write within the same second is seen too.
class TextFileStamp {
public:
    // Takes the file as it is now, holding lines (exists false: missing).
    void mark(const QString &path, const QStringList &lines, bool exists = true);
    bool isMarked() const { return m_marked; }
    // True when the file differs from what was marked; false when nothing
    // was marked.
    bool changedSince(const QString &path) const;

private:
    bool m_marked = false;
    bool m_existed = false;
    QDateTime m_time;
    QStringList m_lines;
};

// saveBytes in steps, for data that comes in parts: open, write as often as
// needed, commit. Until commit the old file stays; a SaveFile destroyed
// uncommitted removes its temporary file. False sets EFileError(path).
class SaveFile {
public:
    explicit SaveFile(const QString &path);
    // For a path the caller has just looked up with fs::resolve.
    struct Resolved {};
    SaveFile(const QString &resolved, Resolved);
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;
    bool open();
    bool write(const char *data, qint64 size);
    bool commit();
    // The file written (links followed, its folder's real path), once open.
    QString target() const { return m_target; }

private:
    // err: the system's error number of the step that failed (0: unknown).
    bool fail(int err);
    QString m_real, m_target;
    QFile m_tmp;
    bool m_done = false;
};

// A temporary file of saveBytes (".Sentral.txt.tbtmpAb12Cd"); one is left
// beside its target when a save is killed part-way.
bool isSaveTempFile(const QString &name);
// Removes such files in folder that are older than ten minutes.
void removeStaleTempFiles(const QString &folder);

// Windows-1252 conversion of a single text (unmappable characters become '?').
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

} // namespace tb
