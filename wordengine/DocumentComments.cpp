// Comments: the comments part and the comment marks in the story.
#include "DocumentCore.h"
#include "Clock.h"
#include "DocumentHelpers.h"
#include "EngineConfig.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace tb::word {

namespace {

// A comment mark to remove; `paragraph`: the paragraph it lies in directly
// where that is known, so that its parent is no run.
struct DoomedMark {
    pugi::xml_node node;
    pugi::xml_node_struct *paragraph = nullptr;
};

// Removes comment marks from the tree, and each run left holding nothing
// but its properties. The story index is told by the caller.
void removeCommentMarks(const WordNames &names, const std::vector<DoomedMark> &marks)
{
    for (const DoomedMark &m : marks) {
        const pugi::xml_node n = m.node;
        pugi::xml_node parent = n.parent();
        parent.remove_child(n);
        if (parent.internal_object() != m.paragraph && names.tag(parent) == Tag::R) {
            bool empty = true;
            for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && names.tag(c) != Tag::RPr)
                    empty = false;
            if (empty)
                parent.parent().remove_child(parent);
        }
    }
}

// Appends s with the characters XML text and quoted attributes escape.
void appendEscaped(std::string &out, const char *s)
{
    for (; *s; ++s) {
        switch (*s) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *s;
        }
    }
}

} // namespace

pugi::xml_node DocumentCore::commentsRoot(bool create)
{
    return relatedRoot(*pkg, mainPart, "comments", create);
}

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
    if (m_commentsPart.xmlVersion != pkg->xmlVersion() || !m_commentsPart.root) {
        m_commentsPart.root = commentsRoot(true);
        m_commentsPart.names = WordNames::forRoot(m_commentsPart.root);
        m_commentsPart.part = pkg->relatedPart(mainPart, QStringLiteral("comments"));
        m_commentsPart.xmlVersion = pkg->xmlVersion();
        m_commentsPart.marked = false;
        m_commentsPart.model = {};
    }
    const WordNames &cn = m_commentsPart.names;
    if (m_nextCommentId < 0 || m_commentIdVersion != story->structureVersion()) {
        long long next = 0;
        for (pugi::xml_node c : commentNodes())
            next = std::max(next, idOf(cn, c) + 1);
        forEachMark(*story, names, [&](pugi::xml_node n, Tag t) {
            if (t == Tag::CommentRangeStart || t == Tag::CommentReference)
                next = std::max(next, idOf(names, n) + 1);
        });
        m_nextCommentId = next;
        m_commentIdVersion = story->structureVersion();
    }
    const long long next = m_nextCommentId++;
    const std::string id = std::to_string(next);
    appendCommentEntry(id, text);
    auto points = story->splitRange(start, end);
    if (m_commentMarks.start.empty()) {
        m_commentMarks.start = names.q("commentRangeStart");
        m_commentMarks.end = names.q("commentRangeEnd");
        m_commentMarks.run = names.q("r");
        m_commentMarks.reference = names.q("commentReference");
        m_commentMarks.id = names.q("id");
    }
    const auto setId = [&](pugi::xml_node n) { n.append_attribute(m_commentMarks.id.c_str()).set_value(id.c_str()); };
    pugi::xml_node cs = points.first.before
                            ? points.first.parent.insert_child_before(m_commentMarks.start.c_str(), points.first.before)
                            : points.first.parent.append_child(m_commentMarks.start.c_str());
    setId(cs);
    // Bookmarks ending where the comment ends take its anchor in: the end
    // and the anchor go before the bookmark ends right there. The split
    // leaves the point before content that takes a position, or at the end
    // of its parent, so the bookmark ends then follow the anchor directly.
    pugi::xml_node at = points.second.before;
    for (pugi::xml_node n = at ? at.previous_sibling() : points.second.parent.last_child();
         n && names.tag(n) == Tag::BookmarkEnd; n = n.previous_sibling())
        at = n;
    pugi::xml_node ce = at ? points.second.parent.insert_child_before(m_commentMarks.end.c_str(), at)
                           : points.second.parent.append_child(m_commentMarks.end.c_str());
    setId(ce);
    story->inserted(cs, points.first.block, Tag::CommentRangeStart);
    story->inserted(ce, points.second.block, Tag::CommentRangeEnd); // its place found before the reference follows
    pugi::xml_node ref = ce.parent().insert_child_after(m_commentMarks.run.c_str(), ce);
    setId(ref.append_child(m_commentMarks.reference.c_str()));
    story->inserted(ref, points.second.block, Tag::R);

    if (!m_commentsPart.marked) { // a part once marked stays so
        pkg->markChanged(m_commentsPart.part);
        m_commentsPart.marked = true;
    }
    markChanged();
    return int(next);
}

void DocumentCore::appendCommentEntry(const std::string &id, const QString &text)
{
    CommentsPart &part = m_commentsPart;
    const EngineConfig &cfg = EngineConfig::instance();
    if (m_authorUtf8.isNull() || cfg.commentAuthor != m_lastAuthor) {
        m_lastAuthor = cfg.commentAuthor;
        m_authorUtf8 = m_lastAuthor.toUtf8();
        part.model = {};
    }
    if (m_initialsUtf8.isNull() || cfg.commentInitials != m_lastInitials) {
        m_lastInitials = cfg.commentInitials;
        m_initialsUtf8 = m_lastInitials.toUtf8();
        part.model = {};
    }
    const QDateTime when = tb::Clock::instance().nowUtc();
    const qint64 secs = when.toSecsSinceEpoch();
    if (secs != m_commentDateSecs || m_commentDate.isEmpty()) { // many comments go in within one second
        m_commentDateSecs = secs;
        m_commentDate = when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toUtf8();
        part.model = {};
    }
    if (m_lastCommentLines.empty() || text != m_lastCommentText) {
        m_lastCommentText = text;
        m_lastCommentLines.clear();
        const QStringList lines = xmlSafeText(text)
                                      .replace(QChar(0x0B), QLatin1Char('\n'))
                                      .replace(QChar(0x0C), QLatin1Char('\n'))
                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                      .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                      .split(QLatin1Char('\n'));
        for (const QString &line : lines)
            m_lastCommentLines.push_back(line.toUtf8());
        part.model = {};
    }
    if (part.model) {
        // The copy shares the model's strings; only its id is its own.
        part.root.append_copy(part.model).first_attribute().set_value(id.c_str());
        return;
    }

    // The entry is parsed from its text into the part, so that the next
    // comments with the same content can copy it.
    const WordNames &cn = part.names;
    std::string x;
    const auto open = [&](const char *local) {
        x += '<';
        x += cn.prefix();
        x += local;
    };
    const auto close = [&](const char *local) {
        x += "</";
        x += cn.prefix();
        x += local;
        x += '>';
    };
    const auto attr = [&](const char *local, const char *value) {
        x += ' ';
        x += cn.prefix();
        x += local;
        x += "=\"";
        appendEscaped(x, value);
        x += '"';
    };
    open("comment");
    attr("id", id.c_str());
    attr("author", m_authorUtf8.constData());
    attr("date", m_commentDate.constData());
    attr("initials", m_initialsUtf8.constData());
    x += '>';
    open("p");
    x += '>';
    open("r");
    x += '>';
    open("annotationRef");
    x += "/>";
    close("r");
    open("r");
    x += '>';
    for (size_t i = 0; i < m_lastCommentLines.size(); ++i) {
        if (i > 0) {
            open("br");
            x += "/>";
        }
        open("t");
        x += " xml:space=\"preserve\">";
        appendEscaped(x, m_lastCommentLines[i].constData());
        close("t");
    }
    close("r");
    close("p");
    close("comment");
    const pugi::xml_node last = part.root.last_child();
    const bool parsed =
        part.root.append_buffer(x.data(), x.size(), pugi::parse_escapes | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    const pugi::xml_node c = part.root.last_child();
    if (!parsed || c == last) { // the text is well formed: only memory can run out
        while (part.root.last_child() != last)
            part.root.remove_child(part.root.last_child());
        throw std::bad_alloc();
    }
    // An empty line is a text element holding an empty text, not none.
    size_t line = 0;
    for (pugi::xml_node t = c.first_child().last_child().first_child(); t; t = t.next_sibling())
        if (cn.is(t, "t") && m_lastCommentLines[line++].isEmpty())
            t.text().set("");
    part.model = c;
}

void DocumentCore::deleteComment(int id)
{
    requireCommentable();
    std::vector<DoomedMark> doomed;
    forEachMark(*story, names, [&](pugi::xml_node n, Tag t) {
        if ((t == Tag::CommentRangeStart || t == Tag::CommentRangeEnd || t == Tag::CommentReference) &&
            idOf(names, n) == id)
            doomed.push_back({n});
    });
    for (const DoomedMark &m : doomed)
        story->removing(m.node);
    removeCommentMarks(names, doomed);
    pugi::xml_node root = commentsRoot(false);
    if (root) {
        const WordNames cn = WordNames::forRoot(root);
        for (pugi::xml_node c : commentNodes())
            if (idOf(cn, c) == id)
                root.remove_child(c);
        pkg->markChanged(pkg->relatedPart(mainPart, QStringLiteral("comments")));
    }
    marksRemoved();
    markChanged();
}

void DocumentCore::marksRemoved()
{
    m_commentsPart.model = {}; // it may have gone with a comment
    // The bookmark table is read again from the story and the free ids
    // found again, as after any change of the story's structure.
    m_bookmarksDirty = true;
    m_nextBookmarkId = -1;
    m_nextCommentId = -1;
}

void DocumentCore::deleteAllComments()
{
    requireCommentable();
    const auto isCommentMark = [](Tag t) {
        return t == Tag::CommentRangeStart || t == Tag::CommentRangeEnd || t == Tag::CommentReference;
    };
    // The paragraphs that lose marks are walked again when the index next
    // answers, instead of the index being patched mark by mark: a fill
    // deletes the comments just before it saves.
    std::vector<DoomedMark> doomed;
    std::vector<int> touched;      // blocks, from the index
    std::vector<pugi::xml_node> loose; // marks between paragraphs
    if (story->marksIndexed()) {
        // The index names the block of each mark: no walk up the tree.
        story->forEachIndexedMarkInBlock([&](pugi::xml_node n, Tag t, int block, pugi::xml_node_struct *p) {
            if (!isCommentMark(t))
                return;
            doomed.push_back({n, p});
            if (block < 0)
                loose.push_back(n);
            else if (touched.empty() || touched.back() != block)
                touched.push_back(block);
        });
    } else {
        forEachMark(*story, names, [&](pugi::xml_node n, Tag t) {
            if (isCommentMark(t))
                doomed.push_back({n});
        });
    }
    if (doomed.empty() && commentCount() == 0)
        return;
    for (const int block : touched)
        story->touchBlock(block);
    for (pugi::xml_node n : loose)
        story->removing(n);
    if (!story->marksIndexed()) {
        pugi::xml_node last;
        for (const DoomedMark &m : doomed) {
            pugi::xml_node p = m.node.parent();
            while (p && p != story->body() && names.tag(p) != Tag::P)
                p = p.parent();
            if (p == story->body() || !p) {
                story->removing(m.node); // a mark between paragraphs
            } else if (p != last) {
                story->touch(p);
                last = p;
            }
        }
    }
    removeCommentMarks(names, doomed);
    for (const char *type : {"comments", "commentsExtended", "commentsIds", "commentsExtensible"}) {
        const QString part = pkg->relatedPart(mainPart, QLatin1String(type));
        if (part.isEmpty() || !pkg->hasPart(part))
            continue;
        pkg->xml(part)->document_element().remove_children();
        pkg->markChanged(part);
    }
    marksRemoved();
    markChanged();
}

std::pair<int, int> DocumentCore::commentScope(int id)
{
    pugi::xml_node s, e;
    forEachMark(*story, names, [&](pugi::xml_node n, Tag t) {
        if ((t != Tag::CommentRangeStart && t != Tag::CommentRangeEnd) || idOf(names, n) != id)
            return;
        if (t == Tag::CommentRangeStart && !s)
            s = n;
        else if (t == Tag::CommentRangeEnd && !e)
            e = n;
    });
    if (!s || !e)
        return {0, 0};
    const int a = story->positionOf(s), b = story->positionOf(e);
    return {a, std::max(a, b)};
}

} // namespace tb::word
