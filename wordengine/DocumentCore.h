#pragma once

#include "DocxPackage.h"
#include "StoryModel.h"
#include "WordNames.h"

#include <QHash>
#include <QString>

#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

namespace tb::word {

class Application;

// Shared state of a Range: Word adjusts live ranges when text changes.
struct RangeData {
    int start = 0;
    int end = 0;
};

// Everything one open document holds; the public objects are handles on it.
class DocumentCore {
public:
    struct BookmarkRec {
        QString name;
        pugi::xml_node start;
        pugi::xml_node end;
        bool virtualField = false; // a named form field without a bookmark of its own
        // Where its marks were found last, a hint for finding them again.
        mutable int startBlock = -1;
        mutable int endBlock = -1;
    };
    struct FieldRec {
        pugi::xml_node begin, separate, end;
        QString instr;
        pugi::xml_node ffData() const;
    };

    DocumentCore(Application *app, std::unique_ptr<DocxPackage> pkg, const QString &path, bool readOnly);

    Application *app;
    QString path; // absolute, empty for a new document never saved
    bool readOnly = false;
    QString registryKey; // what the open-document registry holds it under; empty: not registered
    bool changed = false;
    std::unique_ptr<DocxPackage> pkg;
    QString mainPart;
    pugi::xml_document *xml = nullptr;
    WordNames names;
    std::unique_ptr<StoryModel> story;

    // Window and view state.
    QString caption;
    int windowState = 0;
    int verticalPercentScrolled = 0;
    int viewType = 3;
    bool showBookmarks = false;
    int revisionsMode = 0;
    int markupMode = 0;
    bool showHiddenBookmarks = false;
    int bookmarkSorting = 0;
    std::shared_ptr<RangeData> selection = std::make_shared<RangeData>();

    // Live ranges.
    std::shared_ptr<RangeData> newRange(int start, int end);
    void adjustRanges(int start, int end, int newLength, RangeData *edited);

    // Edits; all go through here so ranges, caches and the changed flag follow.
    void requireEditable();
    void requireCommentable();
    int protectionType();
    void protect(int type, const QString &password);
    void unprotect(const QString &password);
    // Replaces [start, end) (clamped) by text; returns the new end.
    int replaceText(int start, int end, const QString &text, RangeData *edited, bool checkProtection = true);
    int clampPos(int pos);
    // Bookmarks and comments lying wholly inside [start, end), which text
    // replaces; a bookmark over exactly that range stays.
    void removeMarksInside(int start, int end);
    // Simple fields whose whole result lies in [start, end) give way to their
    // result as plain runs, so text set over them is not a field result.
    void unwrapSimpleFieldsInside(int start, int end);

    // Bookmarks.
    // Every bookmark, hidden ones included, in the order of their case-folded names.
    std::vector<const BookmarkRec *> bookmarksByName();
    const BookmarkRec *findBookmark(const QString &name);
    std::pair<int, int> bookmarkRange(const BookmarkRec &b);
    void addBookmark(const QString &name, int start, int end);
    bool deleteBookmark(const QString &name);
    static bool validBookmarkName(const QString &name);

    // Fields.
    const std::vector<FieldRec> &fields();
    std::vector<const FieldRec *> formFields();
    const FieldRec *findFormField(const QString &name);
    const FieldRec *formFieldByBegin(pugi::xml_node_struct *begin);
    QString formFieldName(const FieldRec &f);
    int formFieldType(const FieldRec &f);
    std::pair<int, int> fieldRange(const FieldRec &f);
    QString fieldResult(const FieldRec &f);
    void setFieldResult(const FieldRec &f, const QString &text);
    bool checkBoxValue(const FieldRec &f);
    void setCheckBoxValue(const FieldRec &f, bool value);
    void setFormFieldName(const FieldRec &f, const QString &name);
    pugi::xml_node_struct *addFormField(int start, int end, int type);
    void deleteFormField(const FieldRec &f);

    // Comments.
    pugi::xml_node commentsRoot(bool create);
    int commentCount();
    std::vector<pugi::xml_node> commentNodes();
    int addComment(int start, int end, const QString &text);
    void deleteComment(int id);
    void deleteAllComments();
    std::pair<int, int> commentScope(int id);

    // Pages (explicit breaks only).
    std::vector<int> pageStarts() { return story->pageStarts(); }

    void markChanged();
    QByteArray packageBytes();
    // Writes the package to target (looked up just before with fs::resolve);
    // returns the file written, links followed, in its folder's real path.
    QString saveTo(const QString &target);

private:
    void scanBookmarks();
    // After bookmark or comment marks went from the story.
    void marksRemoved();
    void removeBookmarkMarks(const BookmarkRec &b); // the marks in the story only
    // The next free bookmark id, found again after the story's structure
    // changed (the marks given left out).
    void ensureNextBookmarkId(pugi::xml_node skipStart, pugi::xml_node skipEnd);
    // Sets a bookmark again over [start, end) keeping its marks where they
    // already lie there; false (nothing but splits done) where they do not.
    bool reuseMarks(const BookmarkRec &old, const QString &name, int start, int end);
    int readProtectionType();
    int m_protectionCache = -2;
    bool m_mainMarked = false;
    void scanFields();
    pugi::xml_node settingsRoot(bool create);
    // The live ranges; the data is read while its owner lives (one thread).
    struct LiveRange {
        std::weak_ptr<RangeData> owner;
        RangeData *data;
    };
    std::vector<LiveRange> m_ranges;
    // The bookmarks by name, compared without regard to case (the key shares
    // the entry's name); found once per open from the story index and kept
    // as bookmarks come and go.
    struct NameHash {
        size_t operator()(const QString &name) const;
    };
    struct NameEqual {
        bool operator()(const QString &a, const QString &b) const;
    };
    std::unordered_map<QString, BookmarkRec, NameHash, NameEqual> m_bookmarks;
    void refreshBookmarks();
    QString m_lastLookup;
    const BookmarkRec *m_lastFound = nullptr; // what m_lastLookup found
    int m_bookmarkTable = 0;                   // increases as entries come and go
    int m_lastLookupTable = -1;                // m_bookmarkTable when m_lastFound was found
    int m_bookmarkVersion = -1;
    int m_bookmarkScans = 0;
    bool m_bookmarksDirty = true;
    std::vector<FieldRec> m_fields;
    std::vector<const FieldRec *> m_formFields; // into m_fields
    // The same by case-folded name, built on demand.
    QHash<QString, const FieldRec *> m_formFieldIndex;
    bool m_formFieldIndexed = false;
    int m_fieldVersion = -1;
    bool m_fieldsDirty = true;
    long long m_nextBookmarkId = -1;
    int m_bookmarkIdVersion = -1;
    long long m_nextCommentId = -1;
    int m_commentIdVersion = -1;
    // The comments part as the last comment found it, while the package
    // keeps its parsed parts; and what the last comment text and the
    // author's names came to in UTF-8 (a fill writes the same text often).
    struct CommentsPart {
        int xmlVersion = -1;
        QString part;
        pugi::xml_node root;
        WordNames names;
        bool marked = false; // marked changed in the package
        // A comment parsed from text, while the next ones have its content.
        pugi::xml_node model;
    } m_commentsPart;
    // Appends the comment's entry to the comments part.
    void appendCommentEntry(const std::string &id, const QString &text);
    // The qualified names of the comment marks in the story and their id.
    struct {
        std::string start, end, run, reference, id;
    } m_commentMarks;
    QString m_lastCommentText, m_lastAuthor, m_lastInitials;
    std::vector<QByteArray> m_lastCommentLines;
    QByteArray m_authorUtf8, m_initialsUtf8;
    qint64 m_commentDateSecs = 0;
    QByteArray m_commentDate; // the date written on comments, for m_commentDateSecs
};

// The document behind a handle; raises ObjectDeleted once it is closed.
std::shared_ptr<DocumentCore> lockCore(const std::weak_ptr<DocumentCore> &w);
// The same check for a handle that only reads its own state.
void requireOpen(const std::weak_ptr<DocumentCore> &w);

} // namespace tb::word
