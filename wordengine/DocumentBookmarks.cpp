// Bookmarks: w:bookmarkStart/w:bookmarkEnd pairs and named form fields.
#include "DocumentCore.h"
#include "DocumentHelpers.h"
#include "EOleException.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>

namespace tb::word {

bool DocumentCore::validBookmarkName(const QString &name)
{
    if (name.isEmpty() || name.size() > 40 || !name[0].isLetter())
        return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

void DocumentCore::scanBookmarks()
{
    ++m_bookmarkScans;
    ++m_bookmarkTable;
    m_bookmarks.clear();
    // The marks in document order, then paired per id: a later start of an
    // id takes the place of one still open, an end without an open start
    // marks nothing.
    struct Mark {
        long long id;
        int seq;
        int order; // of a start among the starts; -1 for an end
        int block; // the index's block holding it, -1 when not known
        pugi::xml_node_struct *node;
    };
    std::vector<Mark> marks;
    int order = 0, seq = 0;
    long long nextId = 0; // the same walk gives the next free id
    const auto add = [&](pugi::xml_node n, Tag t, int block) {
        if (t != Tag::BookmarkStart && t != Tag::BookmarkEnd)
            return;
        const long long id = idOf(names, n);
        nextId = std::max(nextId, id + 1);
        if (id >= 0)
            marks.push_back({id, seq++, t == Tag::BookmarkStart ? order++ : -1, block, n.internal_object()});
    };
    // The index names the block of each of its marks: a bookmark's range is
    // then found there without a search for its paragraph.
    if (story->marksIndexed())
        story->forEachIndexedMarkInBlock(
            [&](pugi::xml_node n, Tag t, int block, pugi::xml_node_struct *) { add(n, t, block); });
    else
        forEachMark(*story, names, [&](pugi::xml_node n, Tag t) { add(n, t, -1); });
    // Each start with its end, in document order: an end closes the start
    // of its id still open. Starts are seldom open more than a few at a
    // time; with many open at once the marks are sorted by id instead, so
    // that a document full of unclosed starts costs no more than a sort.
    std::vector<std::pair<const Mark *, const Mark *>> pairs;
    pairs.reserve(marks.size() / 2);
    constexpr size_t kOpenAtOnce = 64;
    std::vector<const Mark *> open;
    bool manyOpen = false;
    for (const Mark &m : marks) {
        const auto it = std::find_if(open.rbegin(), open.rend(), [&](const Mark *o) { return o->id == m.id; });
        if (m.order >= 0) {
            if (it != open.rend()) {
                *it = &m;
            } else if (open.size() < kOpenAtOnce) {
                open.push_back(&m);
            } else {
                manyOpen = true;
                break;
            }
        } else if (it != open.rend()) {
            pairs.push_back({*it, &m});
            open.erase(std::next(it).base());
        }
    }
    if (manyOpen) {
        pairs.clear();
        std::vector<const Mark *> byId;
        byId.reserve(marks.size());
        for (const Mark &m : marks)
            byId.push_back(&m);
        std::sort(byId.begin(), byId.end(),
                  [](const Mark *a, const Mark *b) { return a->id != b->id ? a->id < b->id : a->seq < b->seq; });
        const Mark *start = nullptr;
        for (size_t i = 0; i < byId.size(); ++i) {
            const Mark *m = byId[i];
            if (i > 0 && byId[i - 1]->id != m->id)
                start = nullptr;
            if (m->order >= 0) {
                start = m;
            } else if (start) {
                pairs.push_back({start, m});
                start = nullptr;
            }
        }
    }
    if (m_nextBookmarkId < 0 || m_bookmarkIdVersion != story->structureVersion()) {
        m_nextBookmarkId = nextId;
        m_bookmarkIdVersion = story->structureVersion();
    }
    // In the order of their starts: the first of a duplicated name wins.
    const auto byStart = [](const auto &a, const auto &b) { return a.first->order < b.first->order; };
    if (!std::is_sorted(pairs.begin(), pairs.end(), byStart))
        std::sort(pairs.begin(), pairs.end(), byStart);
    m_bookmarks.reserve(pairs.size() + 64);
    for (const auto &[s, e] : pairs) {
        const pugi::xml_node start(s->node);
        QString name = QString::fromUtf8(names.attr(start, "name").value());
        if (name.isEmpty())
            continue;
        const QString key = name; // shared, not copied
        m_bookmarks.try_emplace(key,
                                BookmarkRec{std::move(name), start, pugi::xml_node(e->node), false, s->block, e->block});
    }
    for (const FieldRec *f : formFields()) {
        const QString name = formFieldName(*f);
        if (!name.isEmpty())
            m_bookmarks.emplace(name, BookmarkRec{name, f->begin, f->end, true});
    }
}

size_t DocumentCore::NameHash::operator()(const QString &name) const
{
    return foldedNameHash(name);
}

bool DocumentCore::NameEqual::operator()(const QString &a, const QString &b) const
{
    return sameFoldedName(a, b);
}

void DocumentCore::refreshBookmarks()
{
    if (m_bookmarksDirty || m_bookmarkVersion != story->structureVersion()) {
        scanBookmarks();
        m_bookmarksDirty = false;
        m_bookmarkVersion = story->structureVersion();
    }
}

std::vector<const DocumentCore::BookmarkRec *> DocumentCore::bookmarksByName()
{
    refreshBookmarks();
    std::vector<std::pair<QString, const BookmarkRec *>> entries; // by folded name
    entries.reserve(m_bookmarks.size());
    for (const auto &[key, rec] : m_bookmarks)
        entries.emplace_back(foldedName(key), &rec);
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<const BookmarkRec *> out;
    out.reserve(entries.size());
    for (const auto &e : entries)
        out.push_back(e.second);
    return out;
}

const DocumentCore::BookmarkRec *DocumentCore::findBookmark(const QString &name)
{
    refreshBookmarks();
    // The same name is looked up several times in a row; the answer holds
    // while the table keeps its entries.
    if (m_lastLookupTable == m_bookmarkTable && name == m_lastLookup)
        return m_lastFound;
    m_lastLookup = name;
    auto it = m_bookmarks.find(name);
    m_lastFound = it == m_bookmarks.end() ? nullptr : &it->second;
    m_lastLookupTable = m_bookmarkTable;
    return m_lastFound;
}

std::pair<int, int> DocumentCore::bookmarkRange(const BookmarkRec &b)
{
    const int s = story->positionOf(b.start, b.startBlock);
    int e = story->positionOf(b.end, b.endBlock);
    if (b.virtualField)
        e += 1;
    return {s, std::max(s, e)};
}

namespace {

// A bookmark's marks as the engine writes them: w:bookmarkStart with w:id and
// w:name, w:bookmarkEnd with w:id, nothing else, directly in a paragraph.
bool plainMarks(const WordNames &names, pugi::xml_node bs, pugi::xml_node be)
{
    const auto named = [&](const char *have, const char *local) {
        const char *l = names.localOf(have);
        return l && std::strcmp(l, local) == 0;
    };
    const auto attrs = [&](pugi::xml_node n, std::initializer_list<const char *> want) {
        pugi::xml_attribute a = n.first_attribute();
        for (const char *w : want) {
            if (!a || !named(a.name(), w))
                return false;
            a = a.next_attribute();
        }
        return !a;
    };
    return !bs.first_child() && !be.first_child() && named(bs.name(), "bookmarkStart") &&
           named(be.name(), "bookmarkEnd") && attrs(bs, {"id", "name"}) && attrs(be, {"id"});
}

// Whether n lies directly before `before` in parent (at its end when before
// is null).
bool liesAt(pugi::xml_node n, const StoryModel::InsertPoint &at)
{
    return n.parent() == at.parent && n.next_sibling() == at.before;
}

} // namespace

void DocumentCore::addBookmark(const QString &name, int start, int end)
{
    if (!validBookmarkName(name))
        EOleException::raise(err::BadBookmarkName, name);
    requireEditable();
    start = clampPos(start);
    end = std::clamp(end, start, story->length());
    // A bookmark set again over the range its marks already hold (the usual
    // case on a fill) keeps its marks and takes a new id and the name as
    // given: the same document as taking the marks out and putting new ones
    // in, without rebuilding them.
    const BookmarkRec *old = findBookmark(name);
    if (old && !old->virtualField && reuseMarks(*old, name, start, end))
        return;
    // A bookmark of that name gives way; its table entry takes the new marks
    // below.
    BookmarkRec *reused = nullptr;
    const int scans = m_bookmarkScans;
    if (old && !old->virtualField) {
        reused = const_cast<BookmarkRec *>(old);
        removeBookmarkMarks(*reused);
        markChanged();
    } else {
        deleteBookmark(name);
    }
    refreshBookmarks(); // an up-to-date table also gives the next free id
    ensureNextBookmarkId({}, {});
    auto points = story->splitRange(start, end);
    const std::string id = std::to_string(m_nextBookmarkId++);
    pugi::xml_node bs, be;
    const std::string startName = names.q("bookmarkStart"), endName = names.q("bookmarkEnd");
    bs = points.first.before ? points.first.parent.insert_child_before(startName.c_str(), points.first.before)
                             : points.first.parent.append_child(startName.c_str());
    names.addAttr(bs, "id", id.c_str());
    names.addAttr(bs, "name", name.toUtf8().constData());
    be = points.second.before ? points.second.parent.insert_child_before(endName.c_str(), points.second.before)
                              : points.second.parent.append_child(endName.c_str());
    names.addAttr(be, "id", id.c_str());
    settleBookmarkEnd(names, be);
    story->inserted(bs, points.first.block, Tag::BookmarkStart);
    story->inserted(be, points.second.block, Tag::BookmarkEnd);
    refreshBookmarks(); // brings the table up to date before the new entry goes in
    // The entry kept above serves unless the table was built anew meanwhile.
    if (reused && scans == m_bookmarkScans) {
        *reused = BookmarkRec{name, bs, be, false};
    } else {
        m_bookmarks[name] = BookmarkRec{name, bs, be, false};
        ++m_bookmarkTable;
    }
    markChanged();
}

void DocumentCore::ensureNextBookmarkId(pugi::xml_node skipStart, pugi::xml_node skipEnd)
{
    if (m_nextBookmarkId >= 0 && m_bookmarkIdVersion == story->structureVersion())
        return;
    long long next = 0;
    forEachMark(*story, names, [&](pugi::xml_node n, Tag t) {
        if ((t == Tag::BookmarkStart || t == Tag::BookmarkEnd) && n != skipStart && n != skipEnd)
            next = std::max(next, idOf(names, n) + 1);
    });
    m_nextBookmarkId = next;
    m_bookmarkIdVersion = story->structureVersion();
}

bool DocumentCore::reuseMarks(const BookmarkRec &old, const QString &name, int start, int end)
{
    pugi::xml_node bs = old.start, be = old.end;
    const int startBlock = story->liveBlockOfMark(bs, old.startBlock), endBlock = story->liveBlockOfMark(be, old.endBlock);
    if (startBlock < 0 || endBlock < 0 || !plainMarks(names, bs, be))
        return false;
    // Marks take no position, so where the text splits does not depend on
    // them; the insert points never name a mark.
    auto points = story->splitRange(start, end);
    const bool same = start == end ? bs.next_sibling() == be && liesAt(be, points.second)
                                   : liesAt(bs, points.first) && liesAt(be, points.second);
    if (!same)
        return false; // the split stays; the marks go and come back where it made room
    ensureNextBookmarkId(bs, be);
    const std::string id = std::to_string(m_nextBookmarkId++);
    bs.first_attribute().set_value(id.c_str());
    pugi::xml_attribute nameAttr = bs.first_attribute().next_attribute();
    if (QAnyStringView::compare(QUtf8StringView(nameAttr.value()), name) != 0) // mostly the name it has
        nameAttr.set_value(name.toUtf8().constData());
    be.first_attribute().set_value(id.c_str());
    const pugi::xml_node next = be.next_sibling();
    settleBookmarkEnd(names, be);
    if (be.next_sibling() != next) { // not expected where the marks lay at the insert points; kept right anyway
        story->removing(be, endBlock);
        story->inserted(be, endBlock, Tag::BookmarkEnd);
    }
    BookmarkRec &rec = const_cast<BookmarkRec &>(old);
    rec.name = name;
    markChanged();
    return true;
}

void DocumentCore::removeBookmarkMarks(const BookmarkRec &b)
{
    for (pugi::xml_node n : {b.start, b.end}) {
        story->removing(n);
        n.parent().remove_child(n);
    }
}

bool DocumentCore::deleteBookmark(const QString &name)
{
    const BookmarkRec *b = findBookmark(name);
    if (!b)
        return false;
    if (!b->virtualField) {
        removeBookmarkMarks(*b);
        m_bookmarks.erase(name);
        ++m_bookmarkTable;
    } else {
        m_bookmarksDirty = true;
    }
    markChanged();
    return true;
}

} // namespace tb::word
