/*
 * Opens the main part of a document package, indexes its body as one run of character positions,
 * and carries text edits through that index. Handles hold the core weakly and get an ObjectDeleted
 * error once it is gone. An edit first drops marks and simple fields inside the replaced span,
 * then changes the story, then shifts the live ranges and marks the package changed. Positions
 * found before the story changes no longer hold after it, so the order matters. Saving turns the
 * package into bytes before it writes the target.
 */
#include "DocumentCore.h"

#include "DocumentHelpers.h"
#include "EOleException.h"
#include "EngineConfig.h"
#include "TextFile.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace tb::word {

// The caller should keep the returned pointer for the whole operation, since it is what stops the
// core from being destroyed halfway through.
std::shared_ptr<DocumentCore> lockCore(const std::weak_ptr<DocumentCore> &w)
{
    auto c = w.lock();
    if (!c)
        EOleException::raise(err::ObjectDeleted);
    return c;
}

void requireOpen(const std::weak_ptr<DocumentCore> &w)
{
    if (w.expired())
        EOleException::raise(err::ObjectDeleted);
}

DocumentCore::DocumentCore(Application *a, std::unique_ptr<DocxPackage> p, const QString &filePath, bool ro)
    : app(a)
    , path(filePath)
    , readOnly(ro)
    , pkg(std::move(p))
{
    // The package is reached through pkg from here on, because the parameter p was emptied by the
    // move. The names must be set from the root before the body can be looked up.
    mainPart = pkg->mainPart();
    xml = pkg->xmlUncheckedDepth(mainPart); // the index below checks the depth as it is built
    pugi::xml_node root = xml->document_element();
    names = WordNames::forRoot(root);
    pugi::xml_node body = names.child(root, "body");
    if (!body)
        EOleException::raise(err::DamagedFile, filePath);
    story = std::make_unique<StoryModel>(body, names);
    if (!story->buildWithinDepth(EngineConfig::instance().maxXmlDepth))
        EOleException::raise(err::DamagedFile, filePath);
    // The selection is registered like any other live range, so edits move it too.
    m_ranges.push_back({selection, selection.get()});
}

std::shared_ptr<RangeData> DocumentCore::newRange(int start, int end)
{
    auto r = std::make_shared<RangeData>();
    r->start = start;
    r->end = std::max(start, end);
    // Expired entries are swept only when the list has passed 64, which spares short-lived ranges
    // a full pass on each creation.
    if (m_ranges.size() > 64)
        m_ranges.erase(std::remove_if(m_ranges.begin(), m_ranges.end(), [](auto &w) { return w.owner.expired(); }),
                       m_ranges.end());
    m_ranges.push_back({r, r.get()});
    return r;
}

// Maps positions across the replacement of [s, e) by n characters. With s=5, e=8 and n=5 the shift
// is 2, so a range of 6 to 10 becomes 5 to 12, and one of 6 to 7 widens to the whole new text, 5
// to 10. The edited range, if given, is set to exactly the new text.
void DocumentCore::adjustRanges(int s, int e, int n, RangeData *edited)
{
    const int delta = n - (e - s);
    auto map = [&](int p, bool isEnd) {
        if (p < s)
            return p;
        // At a pure insertion (s == e) only an end moves. Inserting 3 characters at 5 turns a
        // range of 2 to 5 into 2 to 8, while a range starting at 5 keeps its start and so takes in
        // the new text.
        if (p > e || (p == e && (e > s || isEnd)))
            return p + delta;
        if (p == s)
            return s;
        return isEnd ? s + n : s;
    };
    // Ranges no longer held go from the list on the way.
    auto kept = m_ranges.begin();
    for (auto &w : m_ranges) {
        if (w.owner.expired())
            continue;
        RangeData *r = w.data; // held while the range is
        if (r == edited) {
            r->start = s;
            r->end = s + n;
        } else {
            r->start = map(r->start, false);
            r->end = std::max(r->start, map(r->end, true));
        }
        // Survivors are packed towards the front in the same pass; the test avoids moving an entry
        // onto itself.
        if (&*kept != &w)
            *kept = std::move(w);
        ++kept;
    }
    m_ranges.erase(kept, m_ranges.end());
}

// Unlike replaceText, this lets a position equal the story length, the point after the last
// character.
int DocumentCore::clampPos(int pos)
{
    return std::clamp(pos, 0, story->length());
}

void DocumentCore::markChanged()
{
    // Both flags must be set to skip the work: if changed is cleared elsewhere, the next edit
    // marks the package part again.
    if (changed && m_mainMarked)
        return;
    changed = true;
    m_mainMarked = true;
    pkg->markChanged(mainPart);
}

int DocumentCore::replaceText(int start, int end, const QString &text, RangeData *edited, bool checkProtection)
{
    if (checkProtection)
        requireEditable();
    // The last position of the story is never replaced. In a story of length 10, a request for 8
    // to 10 becomes 8 to 9.
    const int last = std::max(0, story->length() - 1);
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    if (start < end) {
        removeMarksInside(start, end);
        unwrapSimpleFieldsInside(start, end);
        start = std::clamp(start, 0, last);
        // Removing marks and fields can alter the story, so the end is checked against the length
        // as it now stands.
        end = std::clamp(end, start, std::max(0, story->length() - 1));
    }
    // The formatting is read before the replacement, which may remove the runs that carry it.
    pugi::xml_node rPr = story->runPropertiesFor(start, end);
    const int n = story->replace(start, end, xmlSafeText(text), rPr);
    adjustRanges(start, end, n, edited);
    markChanged();
    return start + n;
}

void DocumentCore::unwrapSimpleFieldsInside(int s, int e)
{
    struct Span {
        int first = -1, last = -1;
    };
    std::vector<std::pair<pugi::xml_node, Span>> found;
    const int count = story->blockCount();
    for (int bi = story->blockIndexAt(s); bi < count && story->block(bi).start < e; ++bi) {
        const StoryModel::Block &block = story->block(bi);
        if (!block.simpleFields)
            continue;
        const pugi::xml_node p(block.node);
        // All atoms of the block are visited, not just those in the range, so that a field
        // reaching beyond the range shows its full span. Nodes are only collected here; the tree
        // is changed after the walk, while no block or atom is being read.
        for (const StoryModel::Atom &a : block.atoms) {
            if (a.len == 0 || a.kind == StoryModel::Kind::ParaMark)
                continue;
            const int pos = block.start + a.off;
            // Climbing to the paragraph finds nested fields too, each with its own span.
            for (pugi::xml_node n = pugi::xml_node(a.node).parent(); n && n != p; n = n.parent()) {
                if (names.tag(n) != Tag::FldSimple)
                    continue;
                auto it = std::find_if(found.begin(), found.end(), [&](auto &f) { return f.first == n; });
                if (it == found.end())
                    it = found.insert(found.end(), {n, Span{pos, pos + a.len}});
                it->second.first = std::min(it->second.first, pos);
                it->second.last = std::max(it->second.last, pos + a.len);
            }
        }
    }
    bool changedAny = false;
    for (auto &[field, span] : found) {
        // A field over 4 to 9 is unwrapped for the range 4 to 9 but left alone for 5 to 9.
        if (span.first < s || span.last > e)
            continue;
        pugi::xml_node parent = field.parent();
        // Moving the first child until none is left keeps the runs in order, just where the field
        // stood.
        while (pugi::xml_node c = field.first_child())
            parent.insert_move_before(c, field);
        parent.remove_child(field);
        changedAny = true;
    }
    if (changedAny) {
        story->structuralChange();
        markChanged();
    }
}

void DocumentCore::removeMarksInside(int s, int e)
{
    struct Mark {
        long long id;
        int start = -1, end = -1;
        pugi::xml_node startNode;
    };
    // Few marks lie in one range: a list searched from the front.
    std::vector<Mark> bookmarkMarks, commentMarks;
    auto markOf = [](std::vector<Mark> &marks, long long id) -> Mark & {
        for (Mark &m : marks)
            if (m.id == id)
                return m;
        marks.push_back(Mark{id, -1, -1, {}});
        return marks.back();
    };
    // A bookmark goes only when a mark of it lies strictly inside: marks on
    // the edges alone are collapsed there or span exactly the range, and
    // stay. A comment over exactly the range goes, so any comment mark counts.
    const int count = story->blockCount();
    const int first = story->blockIndexAt(s);
    bool any = false;
    // A first pass looks for a mark that could matter, so that ordinary edits leave without
    // building lists. Both passes include position e, as marks have no width and may sit on the
    // end edge.
    for (int bi = first; bi < count && !any && story->block(bi).start <= e; ++bi) {
        const StoryModel::Block &block = story->block(bi);
        for (const StoryModel::Atom &a : block.atoms) {
            const int pos = block.start + a.off;
            if (a.kind != StoryModel::Kind::Marker || pos < s || pos > e)
                continue;
            const bool bookmark = a.tag == Tag::BookmarkStart || a.tag == Tag::BookmarkEnd;
            const bool comment = a.tag == Tag::CommentRangeStart || a.tag == Tag::CommentRangeEnd;
            if (comment || (bookmark && pos > s && pos < e)) {
                any = true;
                break;
            }
        }
    }
    if (!any)
        return;
    for (int bi = first; bi < count && story->block(bi).start <= e; ++bi) {
        const StoryModel::Block &block = story->block(bi);
        for (const StoryModel::Atom &a : block.atoms) {
            if (a.kind != StoryModel::Kind::Marker)
                continue;
            const int pos = block.start + a.off;
            if (pos < s || pos > e)
                continue;
            pugi::xml_node n(a.node);
            switch (a.tag) {
            case Tag::BookmarkStart: {
                Mark &m = markOf(bookmarkMarks, idOf(names, n));
                m.start = pos;
                m.startNode = n;
                break;
            }
            case Tag::BookmarkEnd:
                markOf(bookmarkMarks, idOf(names, n)).end = pos;
                break;
            case Tag::CommentRangeStart:
                markOf(commentMarks, idOf(names, n)).start = pos;
                break;
            case Tag::CommentRangeEnd:
                markOf(commentMarks, idOf(names, n)).end = pos;
                break;
            default:
                break;
            }
        }
    }
    // Collapsed marks on the edges of the range stay, as in the word processor.
    auto inside = [&](const Mark &m) {
        // A mark outside the range leaves -1 behind, so an element with only one end here fails
        // this test. For 5 to 10, a bookmark over 5 to 8 or collapsed at 7 passes, while one
        // collapsed at 5 does not.
        return m.start >= 0 && m.end >= m.start && (m.start < m.end || (m.start > s && m.end < e));
    };
    // In the order of their ids, as before.
    const auto byId = [](const Mark &a, const Mark &b) { return a.id < b.id; };
    std::sort(bookmarkMarks.begin(), bookmarkMarks.end(), byId);
    std::sort(commentMarks.begin(), commentMarks.end(), byId);
    for (const Mark &m : bookmarkMarks) {
        if (!inside(m) || (m.start == s && m.end == e))
            continue;
        const QString name = QString::fromUtf8(names.attr(m.startNode, "name").value());
        const BookmarkRec *b = findBookmark(name);
        // The name alone may lead to another bookmark, so the start node must be the one found in
        // this range.
        if (b && !b->virtualField && b->start == m.startNode)
            deleteBookmark(name);
    }
    for (const Mark &m : commentMarks)
        if (m.id >= 0 && inside(m))
            deleteComment(int(m.id));
}

// ---- saving ----

QByteArray DocumentCore::packageBytes()
{
    return pkg->toBytes();
}

QString DocumentCore::saveTo(const QString &target)
{
    // The bytes are complete before the target is touched. The changed flag is left as it is.
    const QByteArray bytes = packageBytes();
    QString written;
    if (!tb::saveResolvedBytes(target, bytes, &written))
        EOleException::raise(err::WriteFailed, target);
    return written;
}

} // namespace tb::word
