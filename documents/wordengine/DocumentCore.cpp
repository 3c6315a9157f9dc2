/*
 * Holds one open Word document and carries out edits on its XML: text, bookmarks, form fields,
 * comments and protection. Callers work with character positions, and StoryModel translates these
 * to nodes and back. An edit typically checks the protection, changes nodes, tells the story with
 * touch or structuralChange, moves the live ranges with adjustRanges and marks the package part as
 * changed. The bookmark and field tables are caches, rebuilt when a dirty flag is set or the
 * story's structure version has moved, so pointers into them do not outlive an edit. The target
 * file is written only by saveTo.
 */
#include "DocumentCore.h"

#include "Clock.h"
#include "EOleException.h"
#include "EngineConfig.h"
#include "WordConstants.h"

#include <QSaveFile>

#include <algorithm>

namespace tb::word {

namespace {

// Visits the elements of the main story (text boxes and drawings excluded)
// in document order, without recursion.
template <class F>
void forEachStoryElement(pugi::xml_node root, const WordNames &names, F &&f)
{
    // The callback gets an element before its children, and the walk then goes on from that same
    // node. The callback must therefore not remove nodes; the methods that delete marks collect
    // them first and remove them after the walk.
    pugi::xml_node n = root.first_child();
    while (n) {
        bool descend = n.type() == pugi::node_element;
        if (descend) {
            const char *l = names.local(n);
            // A skipped element is neither passed to the callback nor entered. AlternateContent is
            // found by the end of its full name, in the branch where local() has no name to give.
            if (l && (!std::strcmp(l, "txbxContent") || !std::strcmp(l, "drawing") || !std::strcmp(l, "pict")))
                descend = false;
            else if (!l && std::strstr(n.name(), ":AlternateContent"))
                descend = false;
            else
                f(n);
        }
        if (descend && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until some ancestor has a next sibling. Stopping at the root keeps the walk
        // inside it even when the root itself has siblings.
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// A missing id or one that is not a number gives -1. The searches for a free id take the maximum
// of id + 1, so such an element counts as 0 and changes nothing.
long long idOf(const WordNames &names, pugi::xml_node n)
{
    bool ok = false;
    const long long v = QByteArray(names.attr(n, "id").value()).trimmed().toLongLong(&ok);
    return ok ? v : -1;
}

// The root element of the main part's related part of this type (e.g.
// "settings": relationship type, element w:settings, part word/settings.xml).
// With create, an empty part is added when there is none.
pugi::xml_node relatedRoot(DocxPackage &pkg, const QString &mainPart, const char *type, bool create)
{
    const QString name = QLatin1String(type);
    QString part = pkg.relatedPart(mainPart, name);
    // A relationship that points to a part the package doesn't hold is treated like no
    // relationship at all.
    if (!part.isEmpty() && pkg.hasPart(part))
        return pkg.xml(part)->document_element();
    if (!create)
        return {};
    part = QStringLiteral("word/%1.xml").arg(name);
    // The plain name may be taken by a part that isn't related to the main part. The search then
    // goes on with "word/settings2.xml", "word/settings3.xml" and so on, so no existing part is
    // overwritten.
    for (int i = 2; pkg.hasPart(part); ++i)
        part = QStringLiteral("word/%1%2.xml").arg(name).arg(i);
    const QByteArray root =
        QByteArray("<w:") + type + " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";
    // A new part needs all three: the XML itself, the relationship from the main part by which it
    // is found again, and its content type. Word does not accept a package where one of them is
    // lacking.
    pkg.createXmlPart(part, root.constData());
    pkg.addRelationship(mainPart, name, part);
    pkg.ensureContentType(
        part, QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.%1+xml").arg(name));
    return pkg.xml(part)->document_element();
}

// Removes comment marks from the story, and each run left holding nothing
// but its properties.
void removeCommentMarks(const WordNames &names, const std::vector<pugi::xml_node> &marks)
{
    for (pugi::xml_node n : marks) {
        // The parent has to be fetched first, since the handle is of no use once its node is
        // removed.
        pugi::xml_node parent = n.parent();
        parent.remove_child(n);
        // A comment reference usually sits alone in a run, which would be left behind holding only
        // w:rPr. If a run holds two marks, the first removal still sees the second one, so the run
        // goes only with its last mark.
        if (names.is(parent, "r")) {
            bool empty = true;
            for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && !names.is(c, "rPr"))
                    empty = false;
            if (empty)
                parent.parent().remove_child(parent);
        }
    }
}

// The elements that come before w:documentProtection in the fixed child order of w:settings.
// protect() places a new element after the last of these it finds, since the schema prescribes the
// order.
const char *const kSettingsBeforeProtection[] = {"writeProtection",
                                                 "view",
                                                 "zoom",
                                                 "removePersonalInformation",
                                                 "removeDateAndTime",
                                                 "doNotDisplayPageBoundaries",
                                                 "displayBackgroundShape",
                                                 "printPostScriptOverText",
                                                 "printFractionalCharacterWidth",
                                                 "printFormsData",
                                                 "embedTrueTypeFonts",
                                                 "embedSystemFonts",
                                                 "saveSubsetFonts",
                                                 "saveFormsData",
                                                 "mirrorMargins",
                                                 "alignBordersAndEdges",
                                                 "bordersDoNotSurroundHeader",
                                                 "bordersDoNotSurroundFooter",
                                                 "gutterAtTop",
                                                 "hideSpellingErrors",
                                                 "hideGrammaticalErrors",
                                                 "activeWritingStyle",
                                                 "proofState",
                                                 "formsDesign",
                                                 "attachedTemplate",
                                                 "linkStyles",
                                                 "stylePaneFormatFilter",
                                                 "stylePaneSortMethod",
                                                 "documentType",
                                                 "mailMerge",
                                                 "revisionView",
                                                 "trackRevisions",
                                                 "doNotTrackMoves",
                                                 "doNotTrackFormatting"};

} // namespace

// Objects handed out to callers refer to the document weakly, so it can be closed while they still
// exist. The shared pointer returned here keeps the document alive for as long as the caller holds
// it.
std::shared_ptr<DocumentCore> lockCore(const std::weak_ptr<DocumentCore> &w)
{
    auto c = w.lock();
    if (!c)
        EOleException::raise(err::ObjectDeleted);
    return c;
}

// The record carries no WordNames, so the prefix is cut off by hand: "w:ffData" and "ffData" both
// match. A field without form data gives a null node.
pugi::xml_node DocumentCore::FieldRec::ffData() const
{
    for (pugi::xml_node c = begin.first_child(); c; c = c.next_sibling()) {
        const char *name = c.name();
        const char *colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, "ffData") == 0)
            return c;
    }
    return {};
}

DocumentCore::DocumentCore(Application *a, std::unique_ptr<DocxPackage> p, const QString &filePath, bool ro)
    : app(a)
    , path(filePath)
    , readOnly(ro)
    , pkg(std::move(p))
{
    mainPart = pkg->mainPart();
    xml = pkg->xml(mainPart);
    pugi::xml_node root = xml->document_element();
    // The prefix is taken from the root element, because a document need not bind the Word
    // namespace to "w". Other parts get their own WordNames for the same reason.
    names = WordNames::forRoot(root);
    pugi::xml_node body = names.child(root, "body");
    if (!body)
        EOleException::raise(err::DamagedFile, filePath);
    story = std::make_unique<StoryModel>(body, names);
    story->length(); // builds the index; a damaged story fails here, not later
    // The selection is tracked like any other range, so edits elsewhere in the text move it along.
    m_ranges.push_back(selection);
}

// An end before the start is raised to the start, giving an empty range.
std::shared_ptr<RangeData> DocumentCore::newRange(int start, int end)
{
    auto r = std::make_shared<RangeData>();
    r->start = start;
    r->end = std::max(start, end);
    // The list holds weak pointers, so released ranges leave dead entries behind. They are swept
    // out once there are more than 64 entries, which keeps the list from growing with every range
    // ever made.
    if (m_ranges.size() > 64)
        m_ranges.erase(std::remove_if(m_ranges.begin(), m_ranges.end(), [](auto &w) { return w.expired(); }),
                       m_ranges.end());
    m_ranges.push_back(r);
    return r;
}

// Moves the live ranges after the text from s to e was replaced by n characters. With s=5, e=8,
// n=5 the shift is 2: position 10 becomes 12, and 6 becomes 5 for a start but 10 for an end, so a
// range cut by the edit takes in the new text. For an insertion at 5 of 3 characters, a start at 5
// stays and an end at 5 becomes 8.
void DocumentCore::adjustRanges(int s, int e, int n, RangeData *edited)
{
    const int delta = n - (e - s);
    auto map = [&](int p, bool isEnd) {
        if (p < s)
            return p;
        if (p > e || (p == e && (e > s || isEnd)))
            return p + delta;
        if (p == s)
            return s;
        return isEnd ? s + n : s;
    };
    for (auto &w : m_ranges) {
        auto r = w.lock();
        if (!r)
            continue;
        // The range through which the edit was made covers exactly the new text, whatever it
        // covered before.
        if (r.get() == edited) {
            r->start = s;
            r->end = s + n;
            continue;
        }
        r->start = map(r->start, false);
        r->end = std::max(r->start, map(r->end, true));
    }
}

// The length itself is a valid result, meaning the position after the last character.
int DocumentCore::clampPos(int pos)
{
    return std::clamp(pos, 0, story->length());
}

void DocumentCore::markChanged()
{
    // Two flags are needed: protect() and unprotect() set changed when only the settings part was
    // altered, and a later edit of the text must still mark the main part.
    if (changed && m_mainMarked)
        return;
    changed = true;
    m_mainMarked = true;
    pkg->markChanged(mainPart);
}

pugi::xml_node DocumentCore::settingsRoot(bool create)
{
    return relatedRoot(*pkg, mainPart, "settings", create);
}

int DocumentCore::protectionType()
{
    // -2 stands for "not read yet" and differs from every protection type, including
    // wdNoProtection. The answer is kept because the edit methods ask for it over and over;
    // whoever changes the settings must put -2 back.
    if (m_protectionCache == -2)
        m_protectionCache = readProtectionType();
    return m_protectionCache;
}

int DocumentCore::readProtectionType()
{
    pugi::xml_node root = settingsRoot(false);
    if (!root)
        return wdNoProtection;
    const WordNames sn = WordNames::forRoot(root);
    pugi::xml_node dp = sn.child(root, "documentProtection");
    // The element protects only when enforcement is present and on. unprotect() leaves the element
    // in place with enforcement "0", so its mere presence says nothing.
    if (!dp || !onOffValue(sn.attr(dp, "enforcement").value()) || !sn.attr(dp, "enforcement"))
        return wdNoProtection;
    const QByteArray edit(sn.attr(dp, "edit").value());
    if (edit == "readOnly")
        return wdAllowOnlyReading;
    if (edit == "comments")
        return wdAllowOnlyComments;
    if (edit == "trackedChanges")
        return wdAllowOnlyRevisions;
    if (edit == "forms")
        return wdAllowOnlyFormFields;
    return wdNoProtection;
}

// Protection for tracked changes passes here, since Word allows editing in that mode. The other
// three kinds raise an error before anything is changed.
void DocumentCore::requireEditable()
{
    const int t = protectionType();
    if (t == wdAllowOnlyComments || t == wdAllowOnlyFormFields || t == wdAllowOnlyReading)
        EOleException::raise(err::CommandNotAvailable);
}

// Unlike requireEditable(), this lets a document protected for comments through, because adding
// comments is just what that mode allows.
void DocumentCore::requireCommentable()
{
    const int t = protectionType();
    if (t == wdAllowOnlyFormFields || t == wdAllowOnlyReading)
        EOleException::raise(err::CommandNotAvailable);
}

void DocumentCore::protect(int type, const QString &password)
{
    if (protectionType() != wdNoProtection)
        EOleException::raise(err::CommandNotAvailable);
    // A password is refused outright instead of being dropped, so a caller doesn't believe the
    // document is protected by it.
    if (!password.isEmpty())
        EOleException::raise(err::NotSupported, QStringLiteral("passord på beskyttelse"));
    const char *edit = nullptr;
    // The type is checked before settingsRoot(true), so an invalid one raises an error without
    // leaving a new settings part in the package.
    switch (type) {
    case wdAllowOnlyRevisions:
        edit = "trackedChanges";
        break;
    case wdAllowOnlyComments:
        edit = "comments";
        break;
    case wdAllowOnlyFormFields:
        edit = "forms";
        break;
    case wdAllowOnlyReading:
        edit = "readOnly";
        break;
    default:
        EOleException::raise(err::ValueOutOfRange);
    }
    pugi::xml_node root = settingsRoot(true);
    const WordNames sn = WordNames::forRoot(root);
    pugi::xml_node dp = sn.child(root, "documentProtection");
    if (!dp) {
        pugi::xml_node after;
        // Ends with the last child found in the list. If there is none, the new element becomes
        // the first child.
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
            for (const char *n : kSettingsBeforeProtection)
                if (sn.is(c, n))
                    after = c;
        const std::string name = sn.q("documentProtection");
        dp = after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
    }
    // The element may be left from an earlier protection. Clearing it keeps an old password hash
    // from being combined with the new type.
    while (dp.first_attribute())
        dp.remove_attribute(dp.first_attribute());
    sn.setAttr(dp, "edit", edit);
    sn.setAttr(dp, "enforcement", "1");
    m_protectionCache = -2;
    pkg->markChanged(pkg->relatedPart(mainPart, QStringLiteral("settings")));
    // Set directly and not through markChanged(), because the main part has not been altered.
    changed = true;
}

void DocumentCore::unprotect(const QString &password)
{
    pugi::xml_node root = settingsRoot(false);
    if (!root || protectionType() == wdNoProtection)
        return;
    const WordNames sn = WordNames::forRoot(root);
    pugi::xml_node dp = sn.child(root, "documentProtection");
    // Either attribute shows that a password was set. It cannot be checked here, so the call fails
    // both ways: without a password as not available, with one as not supported.
    const bool hasPassword = sn.attr(dp, "hash") || sn.attr(dp, "hashValue");
    if (hasPassword)
        EOleException::raise(password.isEmpty() ? err::CommandNotAvailable : err::NotSupported,
                             QStringLiteral("passord på beskyttelse"));
    sn.setAttr(dp, "enforcement", "0");
    m_protectionCache = -2;
    pkg->markChanged(pkg->relatedPart(mainPart, QStringLiteral("settings")));
    changed = true;
}

// Replaces text and returns the position just after the new text. edited, if given, becomes the
// range of the new text. setFieldResult() passes false for checkProtection, because a field may be
// filled in a document protected for forms.
int DocumentCore::replaceText(int start, int end, const QString &text, RangeData *edited, bool checkProtection)
{
    if (checkProtection)
        requireEditable();
    // The last character of the story, in Word the final paragraph mark, cannot be replaced: with
    // a length of 10, start and end stop at 9, and text sent to the end lands before it.
    const int last = std::max(0, story->length() - 1);
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    // The formatting is picked up before the replacement, which may remove the very runs it comes
    // from.
    pugi::xml_node rPr = story->runPropertiesFor(start, end);
    const int n = story->replace(start, end, text, rPr);
    adjustRanges(start, end, n, edited);
    markChanged();
    return start + n;
}

// ---- bookmarks ----

bool DocumentCore::validBookmarkName(const QString &name)
{
    // Follows Word's rule: at most 40 characters, a letter first, then letters, digits or
    // underscores. "a_1" is accepted, "1a" and "a b" are not.
    if (name.isEmpty() || name.size() > 40 || !name[0].isLetter())
        return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

void DocumentCore::scanBookmarks()
{
    m_bookmarks.clear();
    // Start marks wait here under their id until the end mark with the same id turns up. A start
    // that never gets its end is left out of the table.
    std::map<long long, std::pair<pugi::xml_node, int>> pending;
    std::vector<std::pair<int, BookmarkRec>> found;
    int order = 0;
    forEachStoryElement(story->body(), names, [&](pugi::xml_node n) {
        if (names.is(n, "bookmarkStart")) {
            const long long id = idOf(names, n);
            if (id >= 0)
                pending[id] = {n, order++};
        } else if (names.is(n, "bookmarkEnd")) {
            auto it = pending.find(idOf(names, n));
            if (it == pending.end())
                return; // an end without a start marks nothing
            BookmarkRec rec;
            rec.name = QString::fromUtf8(names.attr(it->second.first, "name").value());
            rec.start = it->second.first;
            rec.end = n;
            const int o = it->second.second;
            pending.erase(it);
            if (!rec.name.isEmpty())
                found.push_back({o, rec});
        }
    });
    // Bookmarks are completed in the order of their end marks, so a nested one comes before the
    // one around it. Sorting by the start's number restores document order, which decides who wins
    // a duplicated name.
    std::sort(found.begin(), found.end(), [](auto &a, auto &b) { return a.first < b.first; });
    for (auto &f : found)
        m_bookmarks.emplace(f.second.name.toCaseFolded(), f.second); // the first of a duplicated name wins
    // Form fields can be reached by name like bookmarks, so they are added as virtual entries
    // without marks of their own. They come last and emplace keeps what is there, so a real
    // bookmark of the same name wins.
    for (const FieldRec *f : formFields()) {
        const QString name = formFieldName(*f);
        if (!name.isEmpty())
            m_bookmarks.emplace(name.toCaseFolded(), BookmarkRec{name, f->begin, f->end, true});
    }
}

// The reference stays valid but its entries are replaced at a rebuild. Don't keep a pointer to an
// entry across a call that edits the document or sets the dirty flag.
const std::map<QString, DocumentCore::BookmarkRec> &DocumentCore::bookmarks()
{
    if (m_bookmarksDirty || m_bookmarkVersion != story->structureVersion()) {
        scanBookmarks();
        m_bookmarksDirty = false;
        m_bookmarkVersion = story->structureVersion();
    }
    return m_bookmarks;
}

const DocumentCore::BookmarkRec *DocumentCore::findBookmark(const QString &name)
{
    const auto &all = bookmarks();
    // Names are compared without regard to case, so the table's keys are case-folded and the name
    // as written is kept in the record.
    auto it = all.find(name.toCaseFolded());
    return it == all.end() ? nullptr : &it->second;
}

std::pair<int, int> DocumentCore::bookmarkRange(const BookmarkRec &b)
{
    const int s = story->positionOf(b.start);
    int e = story->positionOf(b.end);
    // A virtual entry ends at the field's end character, which takes up one position and belongs
    // to the range. A bookmark's end mark takes up none.
    if (b.virtualField)
        e += 1;
    return {s, std::max(s, e)};
}

void DocumentCore::addBookmark(const QString &name, int start, int end)
{
    if (!validBookmarkName(name))
        EOleException::raise(err::BadBookmarkName, name);
    requireEditable();
    // Adding a name that already exists moves the bookmark: the old marks go first, so the story
    // never has two pairs with the same name from here.
    deleteBookmark(name);
    start = clampPos(start);
    end = std::clamp(end, start, story->length());
    // The next id is one above the highest in the story and is then counted up without a new
    // search. A moved structure version means marks may have come or gone, so the search is
    // repeated.
    if (m_nextBookmarkId < 0 || m_bookmarkIdVersion != story->structureVersion()) {
        long long next = 0;
        forEachStoryElement(story->body(), names, [&](pugi::xml_node n) {
            if (names.is(n, "bookmarkStart") || names.is(n, "bookmarkEnd"))
                next = std::max(next, idOf(names, n) + 1);
        });
        m_nextBookmarkId = next;
        m_bookmarkIdVersion = story->structureVersion();
    }
    // Runs are split at both ends first, so the marks can stand between runs. Where "before" is
    // null the mark goes last in its parent. The start mark is inserted first, so when both points
    // are the same it still precedes the end mark.
    auto points = story->splitRange(start, end);
    const std::string id = std::to_string(m_nextBookmarkId++);
    pugi::xml_node bs, be;
    const std::string startName = names.q("bookmarkStart"), endName = names.q("bookmarkEnd");
    bs = points.first.before ? points.first.parent.insert_child_before(startName.c_str(), points.first.before)
                             : points.first.parent.append_child(startName.c_str());
    names.setAttr(bs, "id", id.c_str());
    names.setAttr(bs, "name", name.toUtf8().constData());
    be = points.second.before ? points.second.parent.insert_child_before(endName.c_str(), points.second.before)
                              : points.second.parent.append_child(endName.c_str());
    names.setAttr(be, "id", id.c_str());
    // touch() tells the story about one paragraph, which is enough when the mark lies in one. A
    // mark outside any paragraph needs structuralChange() for the whole story.
    for (pugi::xml_node p : {story->paragraphOf(bs), story->paragraphOf(be)})
        if (p)
            story->touch(p);
        else
            story->structuralChange();
    bookmarks(); // brings the table up to date before the new entry goes in
    m_bookmarks[name.toCaseFolded()] = BookmarkRec{name, bs, be, false};
    markChanged();
}

bool DocumentCore::deleteBookmark(const QString &name)
{
    const BookmarkRec *b = findBookmark(name);
    if (!b)
        return false;
    if (!b->virtualField) {
        for (pugi::xml_node n : {b->start, b->end}) {
            // The paragraph is looked up before the mark is removed, since a removed node has no
            // parents to search.
            pugi::xml_node p = story->paragraphOf(n);
            n.parent().remove_child(n);
            if (p)
                story->touch(p);
            else
                story->structuralChange();
        }
        m_bookmarks.erase(name.toCaseFolded());
    } else {
        // A form field's name has no marks to remove; the field stays, and the table is read anew
        // at the next lookup.
        m_bookmarksDirty = true;
    }
    markChanged();
    return true;
}

// ---- fields ----

void DocumentCore::scanFields()
{
    // Fields can be nested, so the open ones are kept on a stack and each mark belongs to the
    // innermost. For begin A, begin B, end, end, B is finished first, and the sort by order puts A
    // back in front.
    m_fields.clear();
    struct Open {
        FieldRec rec;
        int order;
    };
    std::vector<Open> stack;
    std::vector<std::pair<int, FieldRec>> done;
    int order = 0;
    for (const StoryModel::Block &b : story->blocks()) {
        for (const StoryModel::Atom &a : b.atoms) {
            pugi::xml_node n(a.node);
            switch (a.kind) {
            case StoryModel::Kind::FieldBegin:
                stack.push_back({FieldRec{n, {}, {}, {}}, order++});
                break;
            case StoryModel::Kind::FieldSeparate:
                // Only the first separator counts. It ends the field code, and instruction text
                // after it is not added.
                if (!stack.empty() && !stack.back().rec.separate)
                    stack.back().rec.separate = n;
                break;
            case StoryModel::Kind::FieldEnd:
                // An end without a begin is ignored, and a begin without an end never leaves the
                // stack, so the table holds only complete fields.
                if (!stack.empty()) {
                    stack.back().rec.end = n;
                    done.push_back({stack.back().order, stack.back().rec});
                    stack.pop_back();
                }
                break;
            case StoryModel::Kind::Text:
                // Word may spread a field code over several runs; the pieces " FORM" and "TEXT "
                // are joined to " FORMTEXT ".
                if (!stack.empty() && !stack.back().rec.separate && names.is(n, "instrText"))
                    stack.back().rec.instr += QString::fromUtf8(n.child_value());
                break;
            default:
                break;
            }
        }
    }
    std::sort(done.begin(), done.end(), [](auto &x, auto &y) { return x.first < y.first; });
    for (auto &d : done)
        m_fields.push_back(d.second);
}

// A rebuild clears the vector, so references and pointers to records die with it. Methods that
// edit while they use a record therefore copy it first.
const std::vector<DocumentCore::FieldRec> &DocumentCore::fields()
{
    if (m_fieldsDirty || m_fieldVersion != story->structureVersion()) {
        scanFields();
        m_fieldsDirty = false;
        m_fieldVersion = story->structureVersion();
    }
    return m_fields;
}

std::vector<const DocumentCore::FieldRec *> DocumentCore::formFields()
{
    std::vector<const FieldRec *> out;
    for (const FieldRec &f : fields()) {
        if (!f.ffData())
            continue;
        // The first word of the code decides: " FORMTEXT \* MERGEFORMAT " gives "FORMTEXT". Form
        // data alone is not enough to count as a form field.
        const QString code = f.instr.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (code == QLatin1String("FORMTEXT") || code == QLatin1String("FORMCHECKBOX") ||
            code == QLatin1String("FORMDROPDOWN"))
            out.push_back(&f);
    }
    return out;
}

QString DocumentCore::formFieldName(const FieldRec &f)
{
    return names.val(f.ffData(), "name");
}

// Goes by the contents of the form data, not by the field code. Whatever has neither a check box
// nor a list counts as a text field.
int DocumentCore::formFieldType(const FieldRec &f)
{
    pugi::xml_node ff = f.ffData();
    if (names.child(ff, "checkBox"))
        return wdFieldFormCheckBox;
    if (names.child(ff, "ddList"))
        return wdFieldFormDropDown;
    return wdFieldFormTextInput;
}

const DocumentCore::FieldRec *DocumentCore::findFormField(const QString &name)
{
    const auto list = formFields();
    for (const FieldRec *f : list)
        if (formFieldName(*f).compare(name, Qt::CaseInsensitive) == 0)
            return f;
    // A bookmark of that name around a field (round trips through other
    // editors rename one or the other).
    const BookmarkRec *b = findBookmark(name);
    // A virtual entry comes from a form field's own name, so it adds nothing to the search above.
    // Only a real bookmark can lead to a field with another name.
    if (!b || b->virtualField)
        return nullptr;
    const auto [bs, be] = bookmarkRange(*b);
    for (const FieldRec *f : list) {
        const auto [fs, fe] = fieldRange(*f);
        // The field must lie wholly inside the bookmark. If several do, the first in document
        // order is taken.
        if (fs >= bs && fe <= be)
            return f;
    }
    return nullptr;
}

// Finds a field again by the identity of its begin node, which addFormField() returns. Unlike a
// pointer to a record, this survives a rebuild of the field table.
const DocumentCore::FieldRec *DocumentCore::formFieldByBegin(pugi::xml_node_struct *begin)
{
    for (const FieldRec *f : formFields())
        if (f->begin.internal_object() == begin)
            return f;
    return nullptr;
}

// One is added so that the range takes in the field's end character; without it a deletion would
// leave that mark behind.
std::pair<int, int> DocumentCore::fieldRange(const FieldRec &f)
{
    return {story->positionOf(f.begin), story->positionOf(f.end) + 1};
}

QString DocumentCore::fieldResult(const FieldRec &f)
{
    // A check box keeps its state in the form data and has no result text, so the state is
    // returned as "1" or "0".
    if (formFieldType(f) == wdFieldFormCheckBox)
        return checkBoxValue(f) ? QStringLiteral("1") : QStringLiteral("0");
    if (!f.separate)
        return {};
    return story->text(story->positionOf(f.separate) + 1, story->positionOf(f.end));
}

void DocumentCore::setFieldResult(const FieldRec &field, const QString &text)
{
    const FieldRec f = field; // the cache may be rebuilt below
    const int type = formFieldType(f);
    if (type == wdFieldFormCheckBox)
        EOleException::raise(err::CommandNotAvailable);
    if (type == wdFieldFormDropDown) {
        pugi::xml_node dd = names.child(f.ffData(), "ddList");
        int index = 0;
        // The chosen entry is stored by its number, counted from 0 among the listEntry elements
        // only. In a list of "Ja", "Nei", "Vet ikke" the text "Nei" stores 1.
        for (pugi::xml_node e = dd.first_child(); e; e = e.next_sibling()) {
            if (!names.is(e, "listEntry"))
                continue;
            if (QString::fromUtf8(names.attr(e, "val").value()) == text) {
                pugi::xml_node r = names.ensureChild(dd, "result");
                // w:result comes first in w:ddList
                if (r != dd.first_child())
                    dd.prepend_move(r);
                names.setAttr(r, "val", std::to_string(index).c_str());
                break;
            }
            ++index;
        }
    }
    pugi::xml_node sep = f.separate;
    // A field without a separator has nowhere to put a result. A run with one is inserted right
    // before the end mark, with the formatting of the begin mark's run.
    if (!sep) {
        StoryModel::InsertPoint ip = story->splitAt(story->positionOf(f.end));
        const std::string rName = names.q("r");
        pugi::xml_node run =
            ip.before ? ip.parent.insert_child_before(rName.c_str(), ip.before) : ip.parent.append_child(rName.c_str());
        if (pugi::xml_node rPr = names.child(f.begin.parent(), "rPr"))
            run.append_copy(rPr);
        sep = run.append_child(names.q("fldChar").c_str());
        names.setAttr(sep, "fldCharType", "separate");
        if (pugi::xml_node p = story->paragraphOf(run))
            story->touch(p);
        const int at = story->positionOf(sep);
        // The separator takes up one position, so ranges behind it move by 1 before the text
        // itself is replaced. The cached record still has no separator, hence the dirty flag.
        adjustRanges(at, at, 1, nullptr);
        m_fieldsDirty = true;
    }
    // The result is what lies between the separator and the end mark. Both positions are read
    // after a possible insertion, which has moved the end mark.
    const int s = story->positionOf(sep) + 1;
    const int e = std::max(s, story->positionOf(f.end));
    // An empty text field shows Word's five en spaces, so it stays clickable.
    const QString result = text.isEmpty() ? QString(5, QChar(0x2002)) : text;
    replaceText(s, e, result, nullptr, false);
}

bool DocumentCore::checkBoxValue(const FieldRec &f)
{
    pugi::xml_node cb = names.child(f.ffData(), "checkBox");
    // A stored state outranks the default even when it is off: checked "0" with default "1" gives
    // false.
    if (names.child(cb, "checked"))
        return names.onOff(cb, "checked");
    return names.onOff(cb, "default");
}

void DocumentCore::setCheckBoxValue(const FieldRec &f, bool value)
{
    pugi::xml_node cb = names.child(f.ffData(), "checkBox");
    if (!cb)
        EOleException::raise(err::CommandNotAvailable);
    // Only the form data changes, no text, so neither the story nor the ranges need to be told.
    pugi::xml_node checked = names.ensureChild(cb, "checked");
    names.setAttr(checked, "val", value ? "1" : "0");
    markChanged();
}

void DocumentCore::setFormFieldName(const FieldRec &f, const QString &name)
{
    // The argument may point into the field table, which is rebuilt by the lookups below once the
    // dirty flag is set.
    const FieldRec field = f;
    const QString old = formFieldName(field);
    pugi::xml_node nameNode = names.child(field.ffData(), "name");
    if (!nameNode) {
        nameNode = field.ffData().prepend_child(names.q("name").c_str()); // w:name leads w:ffData
    }
    names.setAttr(nameNode, "val", name.toUtf8().constData());
    markChanged();
    m_bookmarksDirty = true;
    m_fieldsDirty = true;
    const auto [fs, fe] = fieldRange(field);
    if (!old.isEmpty()) {
        const BookmarkRec *b = findBookmark(old);
        if (b && !b->virtualField) {
            const auto [bs, be] = bookmarkRange(*b);
            // A bookmark with the old name around the field is renamed in place, so it keeps its
            // marks and its extent. One that doesn't enclose the field is left as it is.
            if (bs <= fs && be >= fe) {
                names.setAttr(b->start, "name", name.toUtf8().constData());
                m_bookmarksDirty = true;
                return;
            }
        }
    }
    if (!name.isEmpty() && validBookmarkName(name) && !findBookmark(name))
        addBookmark(name, fs, fe);
    m_bookmarksDirty = true;
}

pugi::xml_node_struct *DocumentCore::addFormField(int start, int end, int type)
{
    requireEditable();
    start = clampPos(start);
    end = std::clamp(end, start, story->length());
    // A selected text is replaced by the field, so it is removed first and the field goes in at
    // its start.
    if (start < end)
        replaceText(start, end, QString(), nullptr);
    // Measured after the deletion. The difference at the end is the number of positions the field
    // takes up, so it need not be counted by hand for each type.
    const int before = story->length();
    pugi::xml_node rPr = story->runPropertiesFor(start, start);
    StoryModel::InsertPoint ip = story->splitAt(start);
    const std::string rName = names.q("r");
    // Each run is inserted before the same node, so the runs end up in the order of the calls:
    // begin, code, separator, result, end. Each gets a copy of the formatting at the insertion
    // point.
    auto newRun = [&]() {
        pugi::xml_node run =
            ip.before ? ip.parent.insert_child_before(rName.c_str(), ip.before) : ip.parent.append_child(rName.c_str());
        if (rPr)
            run.append_copy(rPr);
        return run;
    };
    auto fldChar = [&](const char *kind) {
        pugi::xml_node c = newRun().append_child(names.q("fldChar").c_str());
        names.setAttr(c, "fldCharType", kind);
        return c;
    };
    pugi::xml_node begin = fldChar("begin");
    // The children are added in the order Word's schema expects: name, enabled and calcOnExit
    // first, then the element for the type.
    pugi::xml_node ff = begin.append_child(names.q("ffData").c_str());
    names.setAttr(ff.append_child(names.q("name").c_str()), "val", "");
    ff.append_child(names.q("enabled").c_str());
    names.setAttr(ff.append_child(names.q("calcOnExit").c_str()), "val", "0");
    const char *code = " FORMTEXT ";
    if (type == wdFieldFormCheckBox) {
        pugi::xml_node cb = ff.append_child(names.q("checkBox").c_str());
        cb.append_child(names.q("sizeAuto").c_str());
        names.setAttr(cb.append_child(names.q("default").c_str()), "val", "0");
        code = " FORMCHECKBOX ";
    } else if (type == wdFieldFormDropDown) {
        ff.append_child(names.q("ddList").c_str());
        code = " FORMDROPDOWN ";
    } else {
        ff.append_child(names.q("textInput").c_str());
    }
    pugi::xml_node instr = newRun().append_child(names.q("instrText").c_str());
    instr.append_attribute("xml:space") = "preserve";
    instr.text().set(code);
    // A check box is drawn from its form data and gets no separator or result. The other types
    // start with five en spaces, so there is something to click on.
    if (type != wdFieldFormCheckBox) {
        fldChar("separate");
        pugi::xml_node t = newRun().append_child(names.q("t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.text().set(QString(5, QChar(0x2002)).toUtf8().constData());
    }
    fldChar("end");
    if (pugi::xml_node p = story->paragraphOf(begin))
        story->touch(p);
    else
        story->structuralChange();
    // Start and end are equal, so this counts as a pure insertion and the ranges behind it shift
    // by the field's full length.
    adjustRanges(start, start, story->length() - before, nullptr);
    m_fieldsDirty = true;
    m_bookmarksDirty = true;
    markChanged();
    return begin.internal_object();
}

void DocumentCore::deleteFormField(const FieldRec &f)
{
    requireEditable();
    const FieldRec field = f;
    // Name and range are read before the deletion, which also removes the form data they come
    // from.
    const QString name = formFieldName(field);
    const auto [fs, fe] = fieldRange(field);
    replaceText(fs, fe, QString(), nullptr);
    m_fieldsDirty = true;
    m_bookmarksDirty = true;
    if (!name.isEmpty()) {
        const BookmarkRec *b = findBookmark(name);
        if (b && !b->virtualField) {
            const auto [bs, be] = bookmarkRange(*b);
            // Only a bookmark left empty by the deletion is removed. One that also covers other
            // text stays with what remains.
            if (bs == be)
                deleteBookmark(name);
        }
    }
}

// ---- comments ----

pugi::xml_node DocumentCore::commentsRoot(bool create)
{
    return relatedRoot(*pkg, mainPart, "comments", create);
}

// Gives an empty list when the document has no comments part, and does not create one. The part
// has its own root, so its prefix is determined separately from that of the main part.
std::vector<pugi::xml_node> DocumentCore::commentNodes()
{
    std::vector<pugi::xml_node> out;
    pugi::xml_node root = commentsRoot(false);
    if (!root)
        return out;
    const WordNames cn = WordNames::forRoot(root);
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        if (cn.is(c, "comment"))
            out.push_back(c);
    return out;
}

int DocumentCore::commentCount()
{
    return int(commentNodes().size());
}

int DocumentCore::addComment(int start, int end, const QString &text)
{
    requireCommentable();
    start = clampPos(start);
    end = std::clamp(end, start, story->length());
    pugi::xml_node root = commentsRoot(true);
    const WordNames cn = WordNames::forRoot(root);
    // Both the comments part and the marks in the story are searched, so a new comment doesn't
    // take the id of a mark whose comment is gone. The number is then counted up until the
    // structure version moves.
    if (m_nextCommentId < 0 || m_commentIdVersion != story->structureVersion()) {
        long long next = 0;
        for (pugi::xml_node c : commentNodes())
            next = std::max(next, idOf(cn, c) + 1);
        forEachStoryElement(story->body(), names, [&](pugi::xml_node n) {
            if (names.is(n, "commentRangeStart") || names.is(n, "commentReference"))
                next = std::max(next, idOf(names, n) + 1);
        });
        m_nextCommentId = next;
        m_commentIdVersion = story->structureVersion();
    }
    const long long next = m_nextCommentId++;
    const std::string id = std::to_string(next);
    auto points = story->splitRange(start, end);
    const std::string sName = names.q("commentRangeStart"), eName = names.q("commentRangeEnd");
    pugi::xml_node cs = points.first.before
                            ? points.first.parent.insert_child_before(sName.c_str(), points.first.before)
                            : points.first.parent.append_child(sName.c_str());
    names.setAttr(cs, "id", id.c_str());
    pugi::xml_node ce = points.second.before
                            ? points.second.parent.insert_child_before(eName.c_str(), points.second.before)
                            : points.second.parent.append_child(eName.c_str());
    names.setAttr(ce, "id", id.c_str());
    // The run with the reference stands right after the end of the range. The same id on the two
    // range marks, the reference and the entry in the comments part is what ties them together.
    pugi::xml_node ref = ce.parent().insert_child_after(names.q("r").c_str(), ce);
    names.setAttr(ref.append_child(names.q("commentReference").c_str()), "id", id.c_str());
    for (pugi::xml_node p : {story->paragraphOf(cs), story->paragraphOf(ce)})
        if (p)
            story->touch(p);
        else
            story->structuralChange();

    const EngineConfig &cfg = EngineConfig::instance();
    pugi::xml_node c = root.append_child(cn.q("comment").c_str());
    cn.setAttr(c, "id", id.c_str());
    cn.setAttr(c, "author", cfg.commentAuthor.toUtf8().constData());
    const QDateTime when = tb::Clock::instance().now();
    cn.setAttr(c, "date", when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toUtf8().constData());
    cn.setAttr(c, "initials", cfg.commentInitials.toUtf8().constData());
    pugi::xml_node p = c.append_child(cn.q("p").c_str());
    p.append_child(cn.q("r").c_str()).append_child(cn.q("annotationRef").c_str());
    pugi::xml_node r = p.append_child(cn.q("r").c_str());
    // "\r\n" is replaced first, as it would otherwise become two breaks. "a\r\nb\rc" gives three
    // lines, written as three texts in one run with w:br between them.
    const QStringList lines = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            r.append_child(cn.q("br").c_str());
        pugi::xml_node t = r.append_child(cn.q("t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.text().set(lines[i].toUtf8().constData());
    }
    pkg->markChanged(pkg->relatedPart(mainPart, QStringLiteral("comments")));
    markChanged();
    // The id returned is the one that deleteComment() and commentScope() look for.
    return int(next);
}

void DocumentCore::deleteComment(int id)
{
    requireCommentable();
    // The marks are collected during the walk and removed afterwards, because the walk continues
    // from the node it has just passed on.
    std::vector<pugi::xml_node> doomed;
    forEachStoryElement(story->body(), names, [&](pugi::xml_node n) {
        if ((names.is(n, "commentRangeStart") || names.is(n, "commentRangeEnd") || names.is(n, "commentReference")) &&
            idOf(names, n) == id)
            doomed.push_back(n);
    });
    removeCommentMarks(names, doomed);
    pugi::xml_node root = commentsRoot(false);
    if (root) {
        const WordNames cn = WordNames::forRoot(root);
        for (pugi::xml_node c : commentNodes())
            if (idOf(cn, c) == id)
                root.remove_child(c);
        pkg->markChanged(pkg->relatedPart(mainPart, QStringLiteral("comments")));
    }
    // The marks may lie in several paragraphs, and runs may have disappeared with them, so the
    // whole story is told instead of each paragraph.
    story->structuralChange();
    markChanged();
}

void DocumentCore::deleteAllComments()
{
    requireCommentable();
    std::vector<pugi::xml_node> doomed;
    forEachStoryElement(story->body(), names, [&](pugi::xml_node n) {
        if (names.is(n, "commentRangeStart") || names.is(n, "commentRangeEnd") || names.is(n, "commentReference"))
            doomed.push_back(n);
    });
    // Without marks and comments the method ends before marking anything, so the document doesn't
    // count as changed.
    if (doomed.empty() && commentCount() == 0)
        return;
    removeCommentMarks(names, doomed);
    // The later parts hold extra data about the same comments, so they are emptied along with the
    // first. The parts and their relationships remain, each with an empty root.
    for (const char *type : {"comments", "commentsExtended", "commentsIds", "commentsExtensible"}) {
        const QString part = pkg->relatedPart(mainPart, QLatin1String(type));
        if (part.isEmpty() || !pkg->hasPart(part))
            continue;
        pugi::xml_node root = pkg->xml(part)->document_element();
        while (root.first_child())
            root.remove_child(root.first_child());
        pkg->markChanged(part);
    }
    story->structuralChange();
    markChanged();
}

std::pair<int, int> DocumentCore::commentScope(int id)
{
    pugi::xml_node s, e;
    forEachStoryElement(story->body(), names, [&](pugi::xml_node n) {
        if (idOf(names, n) != id)
            return;
        if (names.is(n, "commentRangeStart") && !s)
            s = n;
        else if (names.is(n, "commentRangeEnd") && !e)
            e = n;
    });
    // A comment without both range marks gives {0, 0}, the same as an unknown id.
    if (!s || !e)
        return {0, 0};
    const int a = story->positionOf(s), b = story->positionOf(e);
    return {a, std::max(a, b)};
}

// ---- saving ----

QByteArray DocumentCore::packageBytes()
{
    return pkg->toBytes();
}

void DocumentCore::saveTo(const QString &target)
{
    // The bytes are built before the file is opened, so an error while packing doesn't touch the
    // target. QSaveFile writes to a temporary file and replaces the target only at commit(), so a
    // failed write leaves the old document in place.
    const QByteArray bytes = packageBytes();
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || !f.commit())
        EOleException::raise(err::WriteFailed, target);
}

} // namespace tb::word
