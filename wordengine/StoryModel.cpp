/*
 * Maps an XML story to integer character positions and edits the tree through them. A walk turns
 * paragraphs and row ends into blocks of atoms (a node with its offset and length), and block
 * starts are computed lazily, as far as a question needs them. Queries call ensure() first, which
 * brings the index up to date. Edits patch the atoms of one block, mark a paragraph dirty or force
 * a full rebuild. m_edits, m_total and m_validStarts tie these paths together, so code that
 * changes the tree must report it through inserted(), removing(), touch() or structuralChange().
 */
#include "StoryModel.h"

#include <QStringEncoder>

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_set>

namespace tb::word {

namespace {

bool endsWith(const char *s, const char *suffix)
{
    // The length test comes first: without it a suffix longer than the name would move the pointer
    // in front of the string.
    const size_t a = std::strlen(s), b = std::strlen(suffix);
    return a >= b && std::strcmp(s + a - b, suffix) == 0;
}

// Content of another namespace that takes one position: alternate content
// (drawings and shapes) and math zones.
bool isForeignObject(pugi::xml_node n)
{
    const char *name = n.name();
    // Compared from the colon on, so the prefix a document chose does not matter. ":oMath" does
    // not match the end of "m:oMathPara", which is why both are listed.
    return endsWith(name, ":AlternateContent") || endsWith(name, ":oMath") || endsWith(name, ":oMathPara");
}

// Subtrees whose bookmarks and comments the document never counts: text
// boxes, drawings, pictures and alternate content.
bool isOutOfStory(Tag t)
{
    // Alternate content belongs to another namespace and has no tag in this list; the walks test
    // it with isAlternateContent().
    return t == Tag::TxbxContent || t == Tag::Drawing || t == Tag::Pict;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The latter is asked in a
// nested #if, since a preprocessor without it cannot parse the call.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

bool isAlternateContent(pugi::xml_node n)
{
    return std::strstr(n.name(), ":AlternateContent") != nullptr;
}

} // namespace

// Moves n to this point; without a `before` it becomes the last child of parent. pugixml moves
// nodes within one document only, so n must already belong to the same one.
void StoryModel::InsertPoint::insert(pugi::xml_node n) const
{
    if (before)
        parent.insert_move_before(n, before);
    else
        parent.append_move(n);
}

// Atom lists come from a pool that rebuild() empties in one go. Under AddressSanitizer they come
// from plain new and delete instead, so that use of a freed list is reported and not hidden inside
// a pool chunk.
StoryModel::StoryModel(pugi::xml_node body, const WordNames &names)
    : m_body(body)
    , m_names(names)
    , m_atoms(kAddressSanitizer ? std::pmr::new_delete_resource() : &m_atomPool)
{}

// Builds the index while checking that no node lies deeper than maxDepth, the root counting as 0
// and the body as 1. On false the index is incomplete and m_tooDeep stays set, which stops the
// walks at once; the model is of use again only after a later call succeeds.
bool StoryModel::buildWithinDepth(int maxDepth)
{
    // The root element's other children; the body below is walked.
    pugi::xml_node root = m_body.parent();
    m_maxDepth = maxDepth;
    m_tooDeep = false;
    for (pugi::xml_node c = root.first_child(); c && !m_tooDeep; c = c.next_sibling())
        if (c != m_body)
            scanSkipped(c, 1, true);
    if (!m_tooDeep)
        rebuild();
    // Zero switches the depth checks off: later refreshes and rebuilds walk without a limit and
    // scanSkipped() returns at once.
    m_maxDepth = 0;
    return !m_tooDeep;
}

// Walks the whole body anew and fills the block list and both lookups. Block indices and
// references to blocks taken earlier are no longer valid afterwards.
void StoryModel::rebuild()
{
    m_blocks.clear();
    m_atomPool.release(); // no block holds atoms from it any more
    m_starts.clear();
    m_validStarts = 0;
    m_blockOf.clear();
    m_looseBlock.clear();
    m_trailingLoose.clear();
    m_dirty.clear();
    std::vector<pugi::xml_node_struct *> loose;
    walkBlocks(m_body, loose, 1, false);
    // A walk cut short leaves the lookups empty and m_full as it was.
    if (m_tooDeep)
        return;
    if (m_blocks.empty()) {
        // A story always ends in a paragraph.
        pugi::xml_node sect = m_names.child(m_body, "sectPr");
        // The section properties have to stay the last child of the body, so the new paragraph
        // goes in front of them.
        if (sect)
            m_body.insert_child_before(m_names.q("p").c_str(), sect);
        else
            m_body.append_child(m_names.q("p").c_str());
        // The first walk already gathered the body's loose marks and the second meets them again;
        // without this they would be listed twice.
        loose.clear();
        walkBlocks(m_body, loose, 1, false);
    }
    // Copies of Block::start, kept apart for the binary search in blockIndexAt(). The two are
    // written together in validateTo().
    m_starts.assign(m_blocks.size(), 0);
    m_lastBlockAt = 0;
    m_trailingLoose = loose;
    // The lookups are filled once the walk has counted what goes in: one
    // allocation each instead of one per growth step, and no rehashing.
    size_t looseCount = loose.size();
    for (const Block &b : m_blocks)
        looseCount += b.looseBefore.size();
    m_blockOf.reserve(m_blocks.size());
    m_looseBlock.reserve(looseCount);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const Block &b = m_blocks[i];
        m_blockOf.set(b.node, int(i));
        for (auto *n : b.looseBefore)
            m_looseBlock.set(n, int(i));
    }
    // Marks after the last block get the index one past the end, which positionOf() reads as the
    // end of the story.
    for (auto *n : loose)
        m_looseBlock.set(n, int(m_blocks.size()));
    recomputeStarts(0);
    m_full = false;
}

// The index holds a bookmark or comment mark only where the document counts
// it, and every mark the document counts; else they are looked for in the
// tree itself.
void StoryModel::markIndexed(Tag t, bool outOfStory)
{
    // The flag is only lowered here: one mark that gets an atom but does not count is enough to
    // send mark lookups to the tree.
    if (outOfStory && isBookmarkOrCommentTag(t))
        m_marksIndexed = false;
}

void StoryModel::markLeftOut(Tag t, bool outOfStory)
{
    // The opposite case: a mark that counts but gets no atom.
    if (!outOfStory && isBookmarkOrCommentTag(t))
        m_marksIndexed = false;
}

// Checks a subtree that gives no atoms of its own, where `depth` is the depth of top. It works
// only while a limit is set and reports through m_tooDeep and m_marksIndexed.
void StoryModel::scanSkipped(pugi::xml_node top, int depth, bool outOfStory)
{
    if (!m_maxDepth)
        return;
    if (depth > m_maxDepth) {
        m_tooDeep = true;
        return;
    }
    pugi::xml_node n = top.first_child();
    if (!n)
        return; // a leaf, the usual case
    if (n.type() == pugi::node_pcdata && !n.next_sibling()) { // text alone, as in every w:t
        // Text is a node too and lies one level below top.
        m_tooDeep = m_tooDeep || depth + 1 > m_maxDepth;
        return;
    }
    // Checks the depth of every node below top and looks for marks the index
    // leaves out. Pre-order without recursion; below `excludedAt` marks do
    // not count.
    const int base = outOfStory ? depth : INT_MAX;
    // The depth of the excluded node whose subtree is being passed; marks are looked for only
    // above it. With a drawing at depth 5, nodes at 6 and deeper are skipped, and the search
    // resumes at the next node at depth 5 or less. When top itself is out of story the value is
    // its own depth, which no node below reaches, so the exclusion lasts.
    int excludedAt = base;
    int d = depth + 1;
    for (;;) {
        if (d > m_maxDepth) {
            m_tooDeep = true;
            return;
        }
        if (d < excludedAt) {
            const char *name = n.name(); // empty for text
            if (const char *l = m_names.localOf(name)) {
                // A first-letter test that spares most names the full tag lookup.
                if (l[0] == 'b' || l[0] == 'c' || l[0] == 't' || l[0] == 'd' || l[0] == 'p') {
                    const Tag t = WordNames::tagOf(l);
                    if (isOutOfStory(t))
                        excludedAt = d;
                    else if (isBookmarkOrCommentTag(t))
                        m_marksIndexed = false;
                }
            } else if (std::strstr(name, ":AlternateContent")) {
                // Alternate content has no local name in this namespace, so it is caught by its
                // full name.
                excludedAt = d;
            }
        }
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            ++d;
            continue;
        }
        // No children: go to the next sibling, climbing as far as needed to find one.
        for (;;) {
            if (pugi::xml_node next = n.next_sibling()) {
                n = next;
                break;
            }
            // This stops the climb before it leaves top and goes on into its siblings.
            if (d == depth + 1)
                return; // the last child of top
            n = n.parent();
            --d;
        }
        // Back at or above the excluded node: marks count again, unless top itself was out of
        // story.
        if (d <= excludedAt)
            excludedAt = base;
    }
}

// Appends the blocks below parent in document order. `loose` collects marks that lie between
// blocks; it is handed on through the recursion, so a mark at the end of one cell goes to the next
// block wherever that lies.
void StoryModel::walkBlocks(pugi::xml_node parent, std::vector<pugi::xml_node_struct *> &loose, int depth,
                            bool outOfStory)
{
    if (m_maxDepth && depth > m_maxDepth) {
        m_tooDeep = true;
        return;
    }
    // Appends a block, made in place; the loose markers gathered so far
    // belong to it.
    auto addBlock = [&](pugi::xml_node_struct *node) -> Block & {
        // The reference holds until the next block is appended, as the vector may then move its
        // elements.
        Block &b = m_blocks.emplace_back(m_atoms);
        b.node = node;
        if (!loose.empty()) {
            b.looseBefore = std::move(loose);
            // A moved-from vector has no promised content; clear() makes it empty for the next
            // marks.
            loose.clear();
        }
        return b;
    };
    const int below = depth + 1;
    for (pugi::xml_node child = parent.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
        const char *l = elementLocal(child);
        if (!l) {
            scanSkipped(child, below, outOfStory || isAlternateContent(child));
            continue;
        }
        const Tag t = WordNames::tagOf(l);
        switch (t) {
        case Tag::P: {
            int off = 0;
            m_walkScratch.clear(); // one exact allocation a block instead of one per growth step
            m_sawSimpleField = false;
            // The paragraph is read before its block is appended, into the scratch list that
            // refreshBlock() and inserted() use too.
            walkParagraph(child, m_walkScratch, off, below, outOfStory);
            Block &b = addBlock(child.internal_object());
            b.outOfStory = outOfStory;
            b.simpleFields = m_sawSimpleField;
            b.atoms.assign(m_walkScratch.begin(), m_walkScratch.end());
            b.len = off;
            break;
        }
        case Tag::Tr: {
            // The cells come first and the row's end follows them as a block of one position. A
            // row of two cells with "ab" in each gives lengths 3, 3 and 1: positions 0 to 2, 3 to
            // 5, and 6 for the row end.
            walkBlocks(child, loose, below, outOfStory);
            Block &b = addBlock(child.internal_object());
            b.len = 1;
            b.rowEnd = true;
            b.atoms.push_back({b.node, 0, 1, Kind::RowEnd, Tag::Tr});
            break;
        }
        case Tag::SectPr:
        case Tag::TblPr:
        case Tag::TblGrid:
        case Tag::TrPr:
        case Tag::TcPr:
        case Tag::SdtPr:
        case Tag::SdtEndPr:
        case Tag::PPr:
            // Properties take no position; they are scanned for depth and for marks left out of
            // the index.
            scanSkipped(child, below, outOfStory);
            break;
        default:
            if (isMarkTag(t)) {
                markIndexed(t, outOfStory);
                // A mark between blocks has no paragraph to be an atom of. It waits here for the
                // next block, whose start becomes its position.
                loose.push_back(child.internal_object());
                scanSkipped(child, below, outOfStory);
            } else {
                markLeftOut(t, outOfStory);
                // Tables, cells, content controls and other containers add no position themselves;
                // their content is walked as if it stood here.
                walkBlocks(child, loose, below, outOfStory || isOutOfStory(t));
            }
        }
    }
}

// Adds the atoms of one paragraph. Its mark comes last with length 1, so an empty paragraph is one
// position long. Other methods rely on the last atom of a paragraph being its mark.
void StoryModel::walkParagraph(pugi::xml_node p, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory)
{
    walkInline(p, atoms, off, depth, outOfStory);
    atoms.push_back({p.internal_object(), off, 1, Kind::ParaMark, Tag::P});
    off += 1;
}

// `depth` is the depth of parent; its children are passed on with one more. `off` runs on through
// nested containers, so offsets count from the start of the paragraph.
void StoryModel::walkInline(pugi::xml_node parent, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory)
{
    if (m_maxDepth && depth > m_maxDepth) {
        m_tooDeep = true;
        return;
    }
    for (pugi::xml_node child = parent.first_child(); child && !m_tooDeep; child = child.next_sibling())
        walkInlineChild(child, atoms, off, depth + 1, outOfStory);
}

// Adds the atoms of one child of a paragraph or of an inline container. inserted() calls it as
// well, for a single new node, so what it does with a node may not depend on the siblings.
void StoryModel::walkInlineChild(pugi::xml_node child, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory)
{
    const char *l = elementLocal(child);
    if (!l) {
        if (isForeignObject(child)) {
            // A drawing or math zone outside a run is one position, however much it holds.
            atoms.push_back({child.internal_object(), off, 1, Kind::Object, Tag::Other});
            off += 1;
        }
        scanSkipped(child, depth, outOfStory || isAlternateContent(child));
        return;
    }
    const Tag t = WordNames::tagOf(l);
    switch (t) {
    case Tag::R:
        walkRun(child, atoms, off, depth, outOfStory);
        break;
    case Tag::PPr:
    case Tag::RPr:
    case Tag::SdtPr:
    case Tag::SdtEndPr:
    case Tag::ProofErr:
    case Tag::P: // not allowed here; never counted
    case Tag::Tbl:
        scanSkipped(child, depth, outOfStory);
        break;
    default:
        if (isMarkTag(t)) {
            markIndexed(t, outOfStory);
            // Length 0: a mark has a place in the text but moves nothing after it.
            atoms.push_back({child.internal_object(), off, 0, Kind::Marker, t});
            scanSkipped(child, depth, outOfStory);
        } else { // hyperlink, ins, del, smartTag, sdt, fldSimple ...
            markLeftOut(t, outOfStory);
            // Noted for the caller, which stores it in Block::simpleFields; the field's content is
            // walked like other text.
            if (t == Tag::FldSimple)
                m_sawSimpleField = true;
            walkInline(child, atoms, off, depth, outOfStory || isOutOfStory(t));
        }
    }
}

// Reads the children of a run, going no deeper. Text is as long as its UTF-16 units, marks are 0
// and other content is 1. A character outside the basic plane, such as an emoji, therefore takes
// two positions.
void StoryModel::walkRun(pugi::xml_node run, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory)
{
    if (m_maxDepth && depth > m_maxDepth) {
        m_tooDeep = true;
        return;
    }
    const int below = depth + 1;
    for (pugi::xml_node child = run.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
        const char *l = elementLocal(child);
        Kind kind;
        int len = 1;
        const Tag t = l ? WordNames::tagOf(l) : Tag::Other;
        if (t == Tag::T || t == Tag::DelText || t == Tag::InstrText || t == Tag::DelInstrText) {
            // Text alone below it, the usual case: its value is at hand and
            // its depth is checked without a walk.
            const pugi::xml_node text = child.first_child();
            if (!text || (text.type() == pugi::node_pcdata && !text.next_sibling())) {
                // The element lies at `below`, and its text, when there is one, one level further
                // down.
                if (m_maxDepth && below + (text ? 1 : 0) > m_maxDepth)
                    m_tooDeep = true;
                len = text ? utf16Length(text.value()) : 0;
                // Empty text elements get no atom, so a search by node does not find them.
                if (len > 0) {
                    atoms.push_back({child.internal_object(), off, len, Kind::Text, t});
                    off += len;
                }
                continue;
            }
        }
        scanSkipped(child, below, outOfStory || isOutOfStory(t) || (!l && isAlternateContent(child)));
        if (!l) {
            if (!isForeignObject(child))
                continue;
            kind = Kind::Object;
        } else {
            switch (t) {
            case Tag::T:
            case Tag::DelText:
            case Tag::InstrText:
            case Tag::DelInstrText:
                // text() and splitIn() read the same child_value(), so the length counted here
                // fits the string they cut.
                len = utf16Length(child.child_value());
                if (len == 0)
                    continue;
                kind = Kind::Text;
                break;
            case Tag::Tab:
            case Tag::PTab:
                kind = Kind::Tab;
                break;
            case Tag::Br:
                // A break without a type, or with another type than "page", is a line break.
                kind = std::strcmp(m_names.attr(child, "type").value(), "page") == 0 ? Kind::PageBreak : Kind::Break;
                break;
            case Tag::Cr:
                kind = Kind::Break;
                break;
            case Tag::FldChar: {
                const char *ft = m_names.attr(child, "fldCharType").value();
                // Any other value, a missing one included, counts as the end of a field.
                kind = !std::strcmp(ft, "begin")      ? Kind::FieldBegin
                       : !std::strcmp(ft, "separate") ? Kind::FieldSeparate
                                                      : Kind::FieldEnd;
                break;
            }
            case Tag::CommentReference:
                markIndexed(t, outOfStory);
                kind = Kind::CommentRef;
                // The reference mark shows in the text but takes no position, like a range mark.
                len = 0;
                break;
            default:
                if (isObjectTag(t)) {
                    kind = Kind::Object;
                } else if (isMarkTag(t)) {
                    markIndexed(t, outOfStory);
                    kind = Kind::Marker;
                    len = 0;
                } else {
                    // What is neither an object nor a mark, run properties for example, is not
                    // indexed.
                    continue;
                }
            }
        }
        atoms.push_back({child.internal_object(), off, len, kind, t});
        off += len;
    }
}

// Declares the starts of the first `from` blocks still good and later ones stale. With 0 the total
// length is counted anew; otherwise the callers have already adjusted it by the change in length.
void StoryModel::recomputeStarts(int from)
{
    if (from <= 0) {
        m_total = 0;
        for (const Block &b : m_blocks)
            m_total += b.len;
    }
    m_validStarts = std::clamp(std::min(m_validStarts, from), 0, int(m_blocks.size()));
}

// Computes starts up to and including index, going on from the last valid one. Lengths 3, 3 and 1
// give 0, 3 and 6. An index past the end is capped, and a start already valid costs nothing.
void StoryModel::validateTo(int index)
{
    index = std::min(index, int(m_blocks.size()) - 1);
    if (index < m_validStarts)
        return;
    int pos =
        m_validStarts > 0 ? m_blocks[size_t(m_validStarts - 1)].start + m_blocks[size_t(m_validStarts - 1)].len : 0;
    for (int i = m_validStarts; i <= index; ++i) {
        m_blocks[size_t(i)].start = pos;
        m_starts[size_t(i)] = pos;
        pos += m_blocks[size_t(i)].len;
    }
    m_validStarts = index + 1;
}

// Reads one paragraph again from the tree. The block keeps its place and its outOfStory flag; the
// starts after it are left to the caller.
void StoryModel::refreshBlock(int index)
{
    Block &b = m_blocks[size_t(index)];
    b.dirty = false;
    // A row end is one position whatever the row holds.
    if (b.rowEnd)
        return;
    m_walkScratch.clear();
    int off = 0;
    m_sawSimpleField = false;
    walkParagraph(pugi::xml_node(b.node), m_walkScratch, off, 0, b.outOfStory);
    b.simpleFields = m_sawSimpleField;
    b.atoms.assign(m_walkScratch.begin(), m_walkScratch.end());
    // The total moves by the difference, so the other blocks need not be summed: from length 5 to
    // 8 adds 3.
    m_total += off - b.len;
    b.len = off;
}

// Brings the index in line with the tree: a full walk when the structure changed, else a new
// reading of the dirty paragraphs.
void StoryModel::update()
{
    if (m_full) {
        rebuild();
        return;
    }
    // Stays past the end when nothing is dirty; recomputeStarts() then caps it and the valid
    // starts remain.
    int first = int(m_blocks.size());
    for (int i : m_dirty) {
        refreshBlock(i);
        first = std::min(first, i);
    }
    m_dirty.clear();
    recomputeStarts(first + 1); // the first edited block keeps its start
}

// A paragraph the lookup does not know gives a negative index, which makes touchBlock() ask for a
// full rebuild.
void StoryModel::touch(pugi::xml_node paragraph)
{
    touchBlock(m_blockOf.find(paragraph.internal_object()));
}

// Marks one paragraph for re-reading at the next update. The tree may hold nodes its atoms do not
// name until then.
void StoryModel::touchBlock(int block)
{
    ++m_edits;
    if (m_full || block < 0 || block >= int(m_blocks.size())) {
        m_full = true;
        return;
    }
    Block &b = m_blocks[size_t(block)];
    // The flag keeps a block from being listed, and so read, more than once.
    if (!b.dirty) {
        b.dirty = true;
        m_dirty.push_back(block);
    }
}

int StoryModel::length()
{
    ensure();
    return m_total;
}

// For callers that go through the whole list: every start is valid on return. The reference is to
// the live index, which the next edit changes.
const std::vector<StoryModel::Block> &StoryModel::blocks()
{
    ensure();
    validateTo(int(m_blocks.size()) - 1);
    return m_blocks;
}

int StoryModel::blockCount()
{
    ensure();
    return int(m_blocks.size());
}

// Validates starts only as far as this block, so a question near the beginning of a long story
// stays cheap. The index must be within the list.
const StoryModel::Block &StoryModel::block(int index)
{
    ensure();
    validateTo(index);
    return m_blocks[size_t(index)];
}

// Finds the block that holds pos. A position at or past the end gives the last block and a
// negative one the first. The blocks have no gaps, so the last start not above pos decides.
int StoryModel::blockIndexAt(int pos)
{
    ensure();
    if (m_blocks.empty())
        return 0;
    // Extend the known starts until they reach past pos.
    while (m_validStarts < int(m_blocks.size())) {
        if (m_validStarts > 0) {
            const Block &last = m_blocks[size_t(m_validStarts - 1)];
            if (pos < last.start + last.len)
                break;
        }
        // Takes one more block a time, so that the starts beyond pos stay uncomputed.
        validateTo(m_validStarts);
    }
    // A fill goes through the story front to back: the block found last, or
    // the one after it, mostly holds pos.
    for (const int h : {m_lastBlockAt, m_lastBlockAt + 1})
        if (h < m_validStarts && m_starts[size_t(h)] <= pos && pos < m_starts[size_t(h)] + m_blocks[size_t(h)].len) {
            m_lastBlockAt = h;
            return h;
        }
    // Else a binary search over the starts alone, which lie close together.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.begin() + m_validStarts, pos);
    // upper_bound gives the first start above pos and the block before it holds pos. With starts
    // 0, 3 and 6, position 4 stops at index 2 and the answer is 1.
    const int idx = std::clamp(int(it - m_starts.begin()) - 1, 0, int(m_blocks.size()) - 1);
    m_lastBlockAt = idx;
    return idx;
}

pugi::xml_node StoryModel::paragraphOf(pugi::xml_node node) const
{
    int block;
    return paragraphBlockOf(node, block);
}

// Climbs from node to the nearest paragraph that is a block, the node itself included. A paragraph
// inside a text box is not a block, so the climb goes on to the paragraph that carries the box.
// Rows are passed over. Without a hit, block is -1 and the node is null.
pugi::xml_node StoryModel::paragraphBlockOf(pugi::xml_node node, int &block) const
{
    // The table holds the paragraphs and rows of the blocks: looking a node
    // up there is cheaper than reading its name, which lies elsewhere.
    for (pugi::xml_node n = node; n && n != m_body; n = n.parent()) {
        block = m_blockOf.find(n.internal_object());
        if (block >= 0 && block < int(m_blocks.size()) && !m_blocks[size_t(block)].rowEnd)
            return n;
    }
    block = -1;
    return {};
}

int StoryModel::positionOf(pugi::xml_node node)
{
    int block = -1;
    return positionOf(node, block);
}

// Returns the position where node begins. `hint` is read as the block to try first and written for
// the next call. Nodes without an atom get the nearest sensible place, as the steps below show.
int StoryModel::positionOf(pugi::xml_node node, int &hint)
{
    ensure();
    // A node of the index is looked for first among the atoms of the block
    // that held it last (a bookmark's mark asked for again), without reading
    // the node itself: a block's atoms lie in its paragraph and in no other
    // paragraph within it, so the answer is the one the search below gives.
    // (The paragraph itself is its mark's atom, but stands for its start.)
    if (hint >= 0 && hint < int(m_blocks.size()) && !m_blocks[size_t(hint)].rowEnd &&
        m_blocks[size_t(hint)].node != node.internal_object()) {
        const Block &b = block(hint);
        const pugi::xml_node_struct *raw = node.internal_object();
        for (const Atom &a : b.atoms)
            if (a.node == raw)
                return b.start + a.off;
    }
    int bi;
    pugi::xml_node p = paragraphBlockOf(node, bi);
    // Kept only for a direct child of the paragraph, such as a bookmark mark; other nodes clear
    // the hint.
    hint = p && node.parent() == p ? bi : -1;
    if (p) {
        const Block &b = block(bi);
        if (node == p)
            return b.start;
        // A node of the index itself (a mark, the usual question) first.
        const pugi::xml_node_struct *raw = node.internal_object();
        for (const Atom &a : b.atoms)
            if (a.node == raw)
                return b.start + a.off;
        // A container such as a run or hyperlink begins where the first atom inside it begins. The
        // climb from an atom stops at the paragraph.
        for (const Atom &a : b.atoms) {
            for (pugi::xml_node n(a.node); n && n != p; n = n.parent())
                if (n == node)
                    return b.start + a.off;
        }
        // In the paragraph but with nothing indexed in it, an empty run for example: the place of
        // the paragraph mark.
        return b.start + b.len - 1;
    }
    if (const int loose = m_looseBlock.find(node.internal_object()); loose >= 0) {
        // A mark after the last block stands at the final paragraph mark.
        if (loose >= int(m_blocks.size()))
            return std::max(0, length() - 1);
        return block(loose).start;
    }
    // For a row this is the position of its end mark, not of its first cell.
    if (const int row = m_blockOf.find(node.internal_object()); row >= 0)
        return block(row).start;
    return 0;
}

// Returns the text of [start, end) with one control character for each atom that is not text. An
// atom gives as many characters as it has positions, so offsets in the result match offsets in the
// story.
QString StoryModel::text(int start, int end)
{
    ensure();
    QString out;
    if (start >= end || m_blocks.empty())
        return out;
    for (int i = blockIndexAt(start); i < int(m_blocks.size()); ++i) {
        const Block &b = block(i);
        if (b.start >= end)
            break;
        for (const Atom &a : b.atoms) {
            const int as = b.start + a.off;
            // Zero-length atoms add nothing, and atoms that end at or before start lie outside the
            // range.
            if (a.len == 0 || as + a.len <= start)
                continue;
            if (as >= end)
                break;
            switch (a.kind) {
            case Kind::Text: {
                const QString t = QString::fromUtf8(pugi::xml_node(a.node).child_value());
                // The part of this atom inside the range. For "hello" at position 3 and a range of
                // 5 to 7, from is 2 and to is 4, which gives "ll".
                const int from = std::max(start - as, 0);
                const int to = std::min(end - as, a.len);
                out += t.mid(from, to - from);
                break;
            }
            case Kind::Tab:
                out += QLatin1Char('\t');
                break;
            case Kind::Break:
                out += QChar(0x0B);
                break;
            case Kind::PageBreak:
                out += QChar(0x0C);
                break;
            case Kind::FieldBegin:
                out += QChar(0x13);
                break;
            case Kind::FieldSeparate:
                out += QChar(0x14);
                break;
            case Kind::FieldEnd:
                out += QChar(0x15);
                break;
            case Kind::Object:
                out += QChar(0x01);
                break;
            case Kind::ParaMark:
                out += QLatin1Char('\r');
                break;
            case Kind::RowEnd:
                out += QChar(0x07);
                break;
            default:
                break;
            }
        }
    }
    return out;
}

// Makes a boundary at offset off of the block and returns where new content goes. Text and run are
// cut when off lies inside them. The leading part keeps its nodes and the atoms are adjusted on
// the spot, so the index stays current and positions do not move.
StoryModel::InsertPoint StoryModel::splitIn(int blockIndex, int off)
{
    Block &b = m_blocks[size_t(blockIndex)];
    pugi::xml_node p(b.node);
    size_t found = b.atoms.size();
    for (size_t i = 0; i < b.atoms.size(); ++i) {
        // Zero-length atoms are passed over, so marks that stand at off end up before the
        // boundary.
        if (b.atoms[i].len > 0 && b.atoms[i].off + b.atoms[i].len > off) {
            found = i;
            break;
        }
    }
    // At or past the paragraph mark: content is appended as the last child of the paragraph.
    if (found == b.atoms.size() || b.atoms[found].kind == Kind::ParaMark)
        return {p, {}, blockIndex};
    pugi::xml_node n(b.atoms[found].node);
    if (b.atoms[found].off < off && b.atoms[found].kind == Kind::Text) {
        const std::string value = n.child_value();
        const int units = off - b.atoms[found].off;
        // The tree holds UTF-8 while offsets count UTF-16 units: three units into "blåbær" is four
        // bytes, as "å" takes two.
        const size_t cut = utf8OffsetOf(value.c_str(), units);
        // A cut at either end of the string would leave an empty text element.
        if (cut > 0 && cut < value.size()) {
            // New nodes appear even though positions do not change, so the points remembered by
            // splitRange() must no longer match.
            ++m_edits;
            pugi::xml_node second = n.parent().insert_child_after(n.name(), n);
            // Either half may now begin or end with a blank, which a reader may drop without this
            // attribute.
            if (!n.attribute("xml:space"))
                n.append_attribute("xml:space") = "preserve";
            second.append_attribute("xml:space") = "preserve";
            n.text().set(value.substr(0, cut).c_str());
            second.text().set(value.substr(cut).c_str());
            // The text's atom becomes two, at the same places.
            Atom rest = b.atoms[found];
            // The new atom starts where the shortened one ends. Together they cover the same
            // positions, so nothing needs renumbering.
            rest.node = second.internal_object();
            rest.off += units;
            rest.len -= units;
            b.atoms[found].len = units;
            b.atoms.insert(b.atoms.begin() + std::ptrdiff_t(found) + 1, rest);
            n = second;
        }
    }
    pugi::xml_node run = n.parent();
    // An object or math zone outside a run cannot be cut; the point is right in front of it.
    if (!isRun(run))
        return {run, n, blockIndex};
    bool first = true;
    // When nothing but properties stands before n, the boundary is the front of the run and no cut
    // is needed. A zero-length mark counts as content here.
    for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling())
        if (s.type() == pugi::node_element && m_names.tag(s) != Tag::RPr)
            first = false;
    if (first)
        return {run.parent(), run, blockIndex};
    // The run is cut in two; its content keeps its nodes.
    ++m_edits;
    // The new run gets a copy of the properties and takes n with what follows it. The nodes are
    // moved, not copied, because the atoms point at them.
    pugi::xml_node second = run.parent().insert_child_after(run.name(), run);
    if (pugi::xml_node rPr = m_names.child(run, "rPr"))
        second.append_copy(rPr);
    for (pugi::xml_node c = n; c;) {
        // Read before the move, after which c has other siblings.
        pugi::xml_node next = c.next_sibling();
        second.append_move(c);
        c = next;
    }
    return {second.parent(), second, blockIndex};
}

// Turns a story position into an insert point. Position 6 in a table row whose last cell "ab"
// fills 3 to 5 is the row end, so the point becomes offset 2 of that cell, in front of its
// paragraph mark.
StoryModel::InsertPoint StoryModel::splitAt(int pos)
{
    ensure();
    int idx = blockIndexAt(pos);
    int off = pos - m_blocks[size_t(idx)].start;
    while (idx > 0 && m_blocks[size_t(idx)].rowEnd) { // a row end takes no text: use the cell before it
        --idx;
        off = m_blocks[size_t(idx)].len - 1;
    }
    // Row ends with no paragraph before them leave the end of the body as the only place.
    if (m_blocks[size_t(idx)].rowEnd)
        return {m_body, {}};
    return splitIn(idx, off);
}

// Makes boundaries at both ends of a range and returns them as start and end. The same range asked
// for again with no edit in between is answered from m_lastSplit; a split made twice would return
// the same points.
std::pair<StoryModel::InsertPoint, StoryModel::InsertPoint> StoryModel::splitRange(int start, int end)
{
    ensure();
    if (m_lastSplit.edits == m_edits && m_lastSplit.start == start && m_lastSplit.end == end && m_lastSplit.points)
        return *m_lastSplit.points;
    const auto remember = [&](const std::pair<InsertPoint, InsertPoint> &points) {
        // Read after the splits, which raise m_edits themselves; an earlier value would never
        // match again.
        m_lastSplit.edits = m_edits;
        m_lastSplit.start = start;
        m_lastSplit.end = end;
        m_lastSplit.points = points;
        return points;
    };
    if (start >= end) {
        InsertPoint ip = splitAt(start);
        // An empty or reversed range is one point, given twice.
        return remember({ip, ip});
    }
    auto locate = [&](int pos, int &idx, int &off) {
        idx = blockIndexAt(pos);
        off = pos - m_blocks[size_t(idx)].start;
        // Same step back from a row end as in splitAt().
        while (idx > 0 && m_blocks[size_t(idx)].rowEnd) {
            --idx;
            off = m_blocks[size_t(idx)].len - 1;
        }
    };
    int ie, oe, is, os;
    locate(end, ie, oe);
    // A start in the same paragraph is found from the block at hand, without a second search.
    const Block &b = m_blocks[size_t(ie)];
    if (!b.rowEnd && start >= b.start && start < b.start + b.len) { // both in one paragraph, the usual case
        is = ie;
        os = start - b.start;
    } else {
        locate(start, is, os);
    }
    // The end first: splitting keeps the leading part in the original nodes,
    // so the atoms of the start stay valid.
    InsertPoint pe = m_blocks[size_t(ie)].rowEnd ? InsertPoint{m_body, {}} : splitIn(ie, oe);
    InsertPoint ps = m_blocks[size_t(is)].rowEnd ? InsertPoint{m_body, {}} : splitIn(is, os);
    return remember({ps, pe});
}

// Finds the run properties that text put at this range should take: those of the first run in the
// range, else of the run at start, else of the last run before it, else of the paragraph mark. A
// null node means none. The result is a node of the live tree, or a copy that lasts until
// m_scratch is reset.
pugi::xml_node StoryModel::runPropertiesFor(int start, int end)
{
    ensure();
    auto propertiesOf = [&](pugi::xml_node run) { return m_names.child(run, "rPr"); };
    if (m_blocks.empty())
        return {};
    const int bi = blockIndexAt(start);
    if (start < end) {
        for (int i = bi; i < int(m_blocks.size()) && block(i).start < end; ++i) {
            const Block &b = m_blocks[size_t(i)];
            for (const Atom &a : b.atoms) {
                const int as = b.start + a.off;
                if (a.len == 0 || as + a.len <= start)
                    continue;
                if (as >= end)
                    break;
                // A paragraph mark or an object outside a run has no run as parent, and the search
                // goes on to the next atom.
                pugi::xml_node parent = pugi::xml_node(a.node).parent();
                if (isRun(parent))
                    return propertiesOf(parent);
            }
        }
    }
    const Block &b = m_blocks[size_t(bi)];
    const int off = start - b.start;
    // The last run content that ends at or before the position. At the end of "ab" the position is
    // that of the mark, and the properties of "ab" are used.
    const Atom *before = nullptr;
    for (const Atom &a : b.atoms) {
        if (a.len == 0 || a.kind == Kind::ParaMark || a.kind == Kind::RowEnd)
            continue;
        pugi::xml_node parent = pugi::xml_node(a.node).parent();
        if (!isRun(parent))
            continue;
        if (a.off <= off && off < a.off + a.len)
            return propertiesOf(parent);
        if (a.off + a.len <= off)
            before = &a;
    }
    if (before)
        return propertiesOf(pugi::xml_node(before->node).parent());
    if (b.rowEnd)
        return {};
    pugi::xml_node pPr = m_names.child(pugi::xml_node(b.node), "pPr");
    pugi::xml_node markProps = m_names.child(pPr, "rPr");
    if (!markProps)
        return {};
    // Resetting also ends the life of the copy an earlier call returned.
    m_scratch.reset();
    pugi::xml_node copy = m_scratch.append_copy(markProps);
    // These record that the paragraph mark itself was inserted, deleted, moved or reformatted.
    // Left in, they would put the same revision on the new text.
    for (const char *strip : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
        while (pugi::xml_node c = m_names.child(copy, strip))
            copy.remove_child(c);
    return copy;
}

// Converts into a buffer that is used again, sparing an allocation a call. The pointer holds until
// the next call.
const char *StoryModel::utf8Of(const QString &text)
{
    // Three bytes at most for each UTF-16 unit, and the terminating zero.
    m_utf8.resize(size_t(text.size()) * 3 + 1);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char *end = encoder.appendToBuffer(m_utf8.data(), text);
    *end = '\0';
    return m_utf8.data();
}

bool StoryModel::isPlainText(const QString &text)
{
    // Tabs and the break characters lie below 0x20, so text that passes can be one w:t. An empty
    // string passes too.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// Counts the positions text will take once makeRun() has written it. A CR and LF pair becomes one
// break, so "a\r\nb" is 3. The two methods must treat characters alike or the returned counts
// drift from the index.
int StoryModel::textUnits(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        ++n;
    }
    return n;
}

pugi::xml_node StoryModel::makeRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node rPr,
                                   const QString &text)
{
    const std::string rName = m_names.q("r");
    // Without a `before` the run goes last in parent. The index is not told of it; the callers do
    // that.
    pugi::xml_node run =
        before ? parent.insert_child_before(rName.c_str(), before) : parent.append_child(rName.c_str());
    // Copied, so rPr may belong to a run that is about to be deleted, as long as that happens
    // after this call.
    if (rPr)
        run.append_copy(rPr);
    if (isPlainText(text)) {
        if (!text.isEmpty()) { // the usual case: one w:t
            pugi::xml_node t = run.append_child(m_names.q("t").c_str());
            t.append_attribute("xml:space") = "preserve";
            t.text().set(utf8Of(text));
        }
        return run;
    }
    QString buffer;
    // Writes the text gathered so far as one w:t and does nothing when there is none, so
    // neighbouring breaks leave no empty elements. "a\tb" becomes w:t, w:tab and w:t.
    auto flush = [&]() {
        if (buffer.isEmpty())
            return;
        pugi::xml_node t = run.append_child(m_names.q("t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.text().set(buffer.toUtf8().constData());
        buffer.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x0B) || c == QChar(0x0C)) {
            // Skips the LF of a pair, as textUnits() does.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            flush();
            pugi::xml_node br = run.append_child(m_names.q("br").c_str());
            // Only a form feed makes a page break; CR, LF and vertical tab become line breaks
            // within the paragraph, not new paragraphs.
            if (c == QChar(0x0C))
                m_names.setAttr(br, "type", "page");
        } else if (c == QLatin1Char('\t')) {
            flush();
            run.append_child(m_names.q("tab").c_str());
        } else if (c.unicode() < 0x20) {
            buffer += QLatin1Char(' '); // control characters are not allowed in XML
        } else {
            buffer += c;
        }
    }
    flush();
    return run;
}

// Removes a piece of content, and its run as well when nothing but properties is left there. A
// mark still in the run keeps it alive. A node without a parent is left alone.
void StoryModel::removeContentNode(pugi::xml_node n)
{
    pugi::xml_node parent = n.parent();
    if (!parent)
        return;
    parent.remove_child(n);
    if (!isRun(parent))
        return;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && m_names.tag(c) != Tag::RPr)
            return;
    parent.parent().remove_child(parent);
}

// Replaces [start, end) with text and returns how many positions the text takes. Ranges inside one
// paragraph are patched in place; those that cross a paragraph mark or a row end go through
// deleteGeneral(). With start equal to end it is an insertion, with empty text a deletion.
int StoryModel::replace(int start, int end, const QString &text, pugi::xml_node rPr)
{
    ++m_edits;
    const int last = std::max(0, length() - 1); // the final paragraph mark stays
    // Both ends are forced into the story: in "ab" with its mark, three positions long, a range of
    // 0 to 99 becomes 0 to 2.
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    int count = 0;
    if (start < end) {
        const int bs = blockIndexAt(start);
        const Block &b = m_blocks[size_t(bs)];
        if (!b.rowEnd && end <= b.start + b.len - 1) {
            // Within one paragraph: split at the end first (the leading part
            // keeps the original nodes, so the atoms up to it stay valid).
            // A plain run's text needs no split at the start.
            const int from = b.start;
            splitIn(bs, end - from);
            // Tried before the split at start: a run already covered exactly gets its new string
            // without nodes being made or removed.
            if (rewriteText(bs, start, end, text, rPr))
                return int(text.size()); // plain text: a position a unit
            const InsertPoint at = splitIn(bs, start - from);
            deleteLocal(bs, start, end, &at, text, rPr, count);
            return count;
        }
        // The copy is made before the deletion, which can take the run rPr belongs to. Properties
        // already in m_scratch stay put, since the reset would destroy them.
        if (rPr && rPr.root() != m_scratch) { // its run may go below
            m_scratch.reset();
            rPr = m_scratch.append_copy(rPr);
        }
        deleteGeneral(start, end);
    }
    if (!text.isEmpty()) {
        InsertPoint ip = splitAt(start);
        // Only for a pure insertion. After a deletion the text takes the place of what went,
        // inside the marks around it.
        if (start == end)
            beforeOpeningMarkers(ip);
        // The new run is reported at once, so its atoms are in place before the next question.
        inserted(makeRun(ip.parent, ip.before, rPr, text), ip.block);
        count = textUnits(text);
    }
    return count;
}

// Text put where a bookmark or comment scope begins stays outside it (Word
// keeps a start marker with the text after it): the insert point moves in
// front of the start markers there whose ranges go on past this point.
// Collapsed ranges at the same point keep their place before the text.
void StoryModel::beforeOpeningMarkers(InsertPoint &ip)
{
    pugi::xml_node target;
    // Goes backwards over the marks directly in front of the point and ends at the first other
    // element. Only siblings within the same parent are looked at.
    for (pugi::xml_node n = ip.before ? ip.before.previous_sibling() : ip.parent.last_child(); n;
         n = n.previous_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        const Tag t = m_names.tag(n);
        if (!isMarkTag(t))
            break;
        if (t != Tag::BookmarkStart && t != Tag::CommentRangeStart)
            continue;
        const Tag endTag = t == Tag::BookmarkStart ? Tag::BookmarkEnd : Tag::CommentRangeEnd;
        const char *id = m_names.attr(n, "id").value();
        // A start mark stays open unless its end, with the same id, stands between it and the
        // point. For a start mark 1 right before the point the text goes in front of it; with
        // start 1 and end 1 both before it, the point stays.
        bool open = true;
        for (pugi::xml_node m = n.next_sibling(); m && m != ip.before; m = m.next_sibling())
            if (m_names.tag(m) == endTag && !std::strcmp(m_names.attr(m, "id").value(), id)) {
                open = false;
                break;
            }
        if (open)
            target = n;
    }
    // The loop runs backwards, so target is the outermost open start mark found.
    if (target)
        ip.before = target;
}

// Puts new text into an existing w:t when the result equals what deleting and makeRun() would
// give. It returns false without having changed anything when a condition fails, and the caller
// goes the long way.
bool StoryModel::rewriteText(int blockIndex, int s, int e, const QString &text, pugi::xml_node rPr)
{
    if (text.isEmpty() || !isPlainText(text))
        return false;
    ensure();
    Block &b = m_blocks[size_t(blockIndex)];
    const int os = s - b.start;
    auto a = std::find_if(b.atoms.begin(), b.atoms.end(),
                          [&](const Atom &x) { return x.len > 0 && x.off + x.len > os; });
    // The range has to be exactly one w:t atom. A range covering half of it, or two runs, is
    // refused.
    if (a == b.atoms.end() || a->tag != Tag::T || a->off != os || a->off + a->len != e - b.start)
        return false;
    // The run as makeRun would write it: no attributes, the given properties
    // (the very node, so its copy reads the same), then the text alone.
    pugi::xml_node t(a->node);
    const pugi::xml_node run = t.parent();
    if (!isRun(run) || run.first_attribute())
        return false;
    const pugi::xml_node first = run.first_child();
    // With rPr the run must hold that very node and then the text; without it the text must come
    // first.
    if (rPr ? (first != rPr || rPr.next_sibling() != t) : first != t)
        return false;
    if (t.next_sibling())
        return false;
    const pugi::xml_attribute space = t.first_attribute();
    // xml:space="preserve" is accepted, as is no attribute at all, which is filled in below.
    if (space && (space.next_attribute() || std::strcmp(space.name(), "xml:space") != 0 ||
                  std::strcmp(space.value(), "preserve") != 0))
        return false;
    pugi::xml_node value = t.first_child();
    if (!value || value.type() != pugi::node_pcdata || value.next_sibling())
        return false;
    if (!space)
        t.append_attribute("xml:space") = "preserve";
    value.set_value(utf8Of(text));
    a->len = int(text.size()); // plain text as XML holds it: a unit a position
    renumber(blockIndex);
    return true;
}

// Deletes [s, e) within one paragraph and, given text and a point, puts a new run there. The
// splits at both ends must have been made, so that no atom crosses s or e. `count` is set only
// when text is inserted.
void StoryModel::deleteLocal(int blockIndex, int s, int e, const InsertPoint *insertAt, const QString &text,
                             pugi::xml_node rPr, int &count)
{
    // The block's atoms are current (the splits kept them so): they name
    // what goes, and the new run goes where the split at s put it, before
    // the first atom that reaches past s (the paragraph mark when none does).
    ensure();
    Block &b = m_blocks[size_t(blockIndex)];
    const int os = s - b.start, oe = e - b.start;
    size_t at = b.atoms.size();
    for (size_t i = 0; i < b.atoms.size(); ++i)
        if (b.atoms[i].len > 0 && b.atoms[i].off + b.atoms[i].len > os) {
            // Remains right after the deletion below: the atoms that go stand at this index or
            // later.
            at = i;
            break;
        }
    pugi::xml_node run;
    if (!text.isEmpty() && insertAt) {
        // Made before anything is removed, because insertAt->before and rPr may belong to the
        // content that goes.
        run = makeRun(insertAt->parent, insertAt->before, rPr, text);
        count = textUnits(text);
    }
    // The text in [s, e) goes from the tree, and its atoms from the block.
    bool fieldChars = false;
    bool removed = false;
    for (Atom &a : b.atoms) {
        // Marks have length 0 and stay, so bookmarks and comments outlive the text they surround.
        // The paragraph mark stays too.
        if (a.len == 0 || a.kind == Kind::ParaMark || a.off < os || a.off >= oe)
            continue;
        if (a.kind == Kind::FieldBegin || a.kind == Kind::FieldSeparate || a.kind == Kind::FieldEnd)
            fieldChars = true;
        removeContentNode(pugi::xml_node(a.node));
        // A null node flags the atom, and the flagged ones are erased in one pass after the loop.
        a.node = nullptr;
        removed = true;
    }
    if (removed)
        b.atoms.erase(std::remove_if(b.atoms.begin(), b.atoms.end(), [](const Atom &a) { return !a.node; }),
                      b.atoms.end());
    if (run) {
        // Plain text makes a run of one w:t: one text atom. Breaks and tabs
        // make more; the index walks that run.
        pugi::xml_node t = run.last_child();
        // The offset is left at 0, since renumber() below sets it from the atoms before it.
        if (isPlainText(text) && at < b.atoms.size())
            b.atoms.insert(b.atoms.begin() + std::ptrdiff_t(at),
                           Atom{t.internal_object(), 0, utf16Length(t.child_value()), Kind::Text, Tag::T});
        else
            inserted(run, blockIndex);
    }
    renumber(blockIndex);
    // Removing part of a field changes more than text, so the structure version is raised for
    // those who watch it.
    if (fieldChars)
        ++m_structureVersion;
}

// ---- keeping the index as the story changes ----

bool StoryModel::matchesFreshWalk()
{
    // Compares the patched index with one built from nothing over the same tree: total, blocks,
    // starts, loose marks and atoms. It walks the whole story. simpleFields, outOfStory and the
    // lookup tables are not part of the comparison.
    ensure();
    validateTo(int(m_blocks.size()) - 1);
    StoryModel fresh(m_body, m_names);
    fresh.ensure();
    fresh.validateTo(int(fresh.m_blocks.size()) - 1);
    const auto sameAtoms = [](const auto &a, const auto &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Atom &x, const Atom &y) {
            return x.node == y.node && x.off == y.off && x.len == y.len && x.kind == y.kind && x.tag == y.tag;
        });
    };
    if (fresh.m_total != m_total || fresh.m_blocks.size() != m_blocks.size() ||
        fresh.m_trailingLoose != m_trailingLoose)
        return false;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const Block &x = m_blocks[i], &y = fresh.m_blocks[i];
        if (x.node != y.node || x.start != y.start || x.len != y.len || x.rowEnd != y.rowEnd ||
            x.looseBefore != y.looseBefore || !sameAtoms(x.atoms, y.atoms))
            return false;
    }
    return true;
}

// Gives the paragraph's block only when its atoms can be used as they are, and -1 for a null or
// unknown one.
int StoryModel::liveBlockOf(pugi::xml_node paragraph) const
{
    return paragraph ? liveBlock(m_blockOf.find(paragraph.internal_object())) : -1;
}

int StoryModel::liveBlock(int block) const
{
    // While a rebuild is pending the indices may be out of date, and a dirty block may name nodes
    // that are gone.
    return m_full || block < 0 || m_blocks[size_t(block)].dirty ? -1 : block;
}

bool StoryModel::walkedInto(pugi::xml_node n, pugi::xml_node p, bool &outOfStory, bool inRun) const
{
    // The walk of a paragraph goes into every element of the namespace but
    // runs, properties and the like; a run it reads, not going deeper.
    pugi::xml_node a = n.parent();
    // With inRun the node may be a run's direct child, as walkRun() reads those; anything deeper
    // within the run is refused below.
    if (inRun && a && m_names.tag(a) == Tag::R)
        a = a.parent();
    for (; a && a != p; a = a.parent()) {
        const Tag t = m_names.tag(a);
        switch (t) {
        case Tag::Other:
            // A container of the document's own namespace is walked into even when its tag is not
            // known; one of another namespace is not.
            if (!m_names.local(a))
                return false;
            break;
        case Tag::R:
        case Tag::PPr:
        case Tag::RPr:
        case Tag::SdtPr:
        case Tag::SdtEndPr:
        case Tag::ProofErr:
        case Tag::P:
        case Tag::Tbl:
            return false;
        default:
            if (isMarkTag(t))
                return false;
            // Collected on the way up, as the walk would have handed it down.
            outOfStory = outOfStory || isOutOfStory(t);
        }
    }
    // False when the climb ran out of the tree without meeting p.
    return a == p;
}

// The node that follows n and its whole subtree in document order, or null when p has none. n must
// lie within p, which is where the climb ends.
pugi::xml_node StoryModel::nextAfter(pugi::xml_node n, pugi::xml_node p)
{
    while (n != p && !n.next_sibling())
        n = n.parent();
    return n == p ? pugi::xml_node() : n.next_sibling();
}

size_t StoryModel::firstAtomFrom(const Block &b, pugi::xml_node n) const
{
    // In document order from n until a node of the index turns up; the
    // paragraph mark (always the last atom) when none does.
    const pugi::xml_node p(b.node);
    const auto indexOf = [&](pugi::xml_node x) {
        const pugi::xml_node_struct *raw = x.internal_object();
        // The last atom is left out, as it is the paragraph mark, whose node is the paragraph
        // itself. The list's size stands for "not found".
        for (size_t i = 0; i + 1 < b.atoms.size(); ++i)
            if (b.atoms[i].node == raw)
                return i;
        return b.atoms.size();
    };
    while (n && n != p) {
        const bool run = isRun(n); // never an atom itself
        if (const size_t i = run ? b.atoms.size() : indexOf(n); i < b.atoms.size())
            return i;
        pugi::xml_node c = n.first_child();
        if (c && run) { // a run's content is its children; its properties hold none
            for (; c; c = c.next_sibling())
                if (const size_t i = indexOf(c); i < b.atoms.size())
                    return i;
        } else if (c) {
            n = c;
            continue;
        }
        n = nextAfter(n, p);
    }
    return b.atoms.size() - 1;
}

// Sets the offsets again from the atoms' lengths after a patch. If a paragraph grows by 3, the
// total grows by 3 and the block keeps its start, while the starts after it become stale and are
// computed when asked for.
void StoryModel::renumber(int blockIndex)
{
    Block &b = m_blocks[size_t(blockIndex)];
    int off = 0;
    for (Atom &a : b.atoms) {
        a.off = off;
        off += a.len;
    }
    m_total += off - b.len;
    b.len = off;
    m_validStarts = std::min(m_validStarts, blockIndex + 1);
}

// Finds the block whose atoms can be patched for a change at n, trying hint first. -1 means it
// cannot be patched; p may then still name the paragraph, so that the caller can have it read
// again.
int StoryModel::blockHolding(pugi::xml_node n, int hint, bool inRun, pugi::xml_node &p, bool &outOfStory) const
{
    p = {};
    if (!m_full && hint >= 0 && hint < int(m_blocks.size()) && !m_blocks[size_t(hint)].rowEnd) {
        const Block &b = m_blocks[size_t(hint)];
        outOfStory = b.outOfStory;
        if (walkedInto(n, pugi::xml_node(b.node), outOfStory, inRun)) {
            p = pugi::xml_node(b.node);
            // The right paragraph, but its atoms are stale and will be re-read anyway.
            return b.dirty ? -1 : hint;
        }
    }
    int found;
    p = paragraphBlockOf(n, found);
    const int bi = liveBlock(found);
    outOfStory = bi >= 0 && m_blocks[size_t(bi)].outOfStory;
    // A node in a place the walk does not enter gives -1 with p set.
    return bi >= 0 && walkedInto(n, p, outOfStory, inRun) ? bi : -1;
}

// As blockHolding(), but a -1 has already been dealt with on return: the paragraph is marked dirty
// or, outside paragraphs, the whole index is set to be rebuilt.
int StoryModel::blockToPatch(pugi::xml_node n, int hint, bool inRun, pugi::xml_node &p, bool &outOfStory)
{
    const int bi = blockHolding(n, hint, inRun, p, outOfStory);
    if (bi < 0) {
        if (p)
            touch(p);
        else
            structuralChange();
    }
    return bi;
}

// Must be called after n has been put in the tree. It adds the atoms of n to its paragraph, by the
// fast ways for a mark or a comment reference, else by walking n alone. `block` is a hint, and a
// wrong one costs time but not correctness; `known` spares reading the tag.
void StoryModel::inserted(pugi::xml_node n, int block, Tag known)
{
    ++m_edits;
    // A mark put straight into a paragraph whose atoms are current (bookmark
    // and comment marks, the usual case) is one atom: no walk, the same index.
    if (!m_full && block >= 0 && block < int(m_blocks.size())) {
        Block &b = m_blocks[size_t(block)];
        const pugi::xml_node p(b.node);
        if (!b.rowEnd && !b.dirty && n.parent() == p && n.type() == pugi::node_element) {
            const pugi::xml_node c = n.first_child();
            const Tag t = known != Tag::Other ? known : m_names.tag(n);
            // Its atom goes next to the atom of a mark beside it, a mark
            // holding no atoms: after the mark that went in last (a comment's
            // reference after its end) at once; after or before another (a
            // comment's start after a bookmark's, its end before one) found
            // among the block's atoms. Else after the nodes before it.
            const auto atomIndex = [&]() {
                const pugi::xml_node_struct *prev = n.previous_sibling().internal_object();
                // m_lastMark may be out of date after other edits. It is trusted only when the
                // atom there is still a mark and is the node right before n.
                if (m_lastMark.block == block && m_lastMark.at < b.atoms.size()) {
                    const Atom &last = b.atoms[m_lastMark.at];
                    if (last.kind == Kind::Marker && last.node == prev)
                        return m_lastMark.at + 1;
                }
                const pugi::xml_node_struct *next = n.next_sibling().internal_object();
                for (size_t i = 0; i + 1 < b.atoms.size(); ++i) {
                    const Atom &a = b.atoms[i];
                    if (a.kind == Kind::Marker && (a.node == prev || a.node == next))
                        return a.node == prev ? i + 1 : i;
                }
                return firstAtomFrom(b, nextAfter(n, p));
            };
            if (!c && isMarkTag(t)) {
                markIndexed(t, b.outOfStory);
                const size_t at = atomIndex();
                b.atoms.insert(b.atoms.begin() + std::ptrdiff_t(at), Atom{n.internal_object(), 0, 0, Kind::Marker, t});
                // Kept for the next mark, which often follows directly after this one.
                m_lastMark = {block, at};
                renumber(block);
                return;
            }
            // So is a run holding one comment reference and nothing else.
            if (t == Tag::R && c && c == n.last_child() && c.type() == pugi::node_element && !c.first_child() &&
                m_names.tag(c) == Tag::CommentReference) {
                markIndexed(Tag::CommentReference, b.outOfStory);
                const size_t at = atomIndex();
                b.atoms.insert(b.atoms.begin() + std::ptrdiff_t(at),
                               Atom{c.internal_object(), 0, 0, Kind::CommentRef, Tag::CommentReference});
                renumber(block);
                return;
            }
        }
    }
    pugi::xml_node p;
    bool outOfStory = false;
    // inRun is false: something put inside an existing run makes the whole paragraph dirty
    // instead.
    const int bi = blockToPatch(n, block, false, p, outOfStory);
    if (bi < 0)
        return;
    Block &b = m_blocks[size_t(bi)];
    std::vector<Atom> &atoms = m_walkScratch;
    atoms.clear();
    int off = 0;
    m_sawSimpleField = false;
    walkInlineChild(n, atoms, off, 0, outOfStory);
    // The flag is only raised here; reading the paragraph again sets it anew.
    b.simpleFields = b.simpleFields || m_sawSimpleField;
    if (atoms.empty())
        return;
    // The new atoms go in front of the first atom after n, or of the paragraph mark when nothing
    // else follows.
    const size_t at = firstAtomFrom(b, nextAfter(n, p));
    b.atoms.insert(b.atoms.begin() + std::ptrdiff_t(at), atoms.begin(), atoms.end());
    renumber(bi);
}

// Must be called while n is still in the tree, as the parents of the atoms tell which of them lie
// inside it. Taking the node out is left to the caller.
void StoryModel::removing(pugi::xml_node n, int block)
{
    ++m_edits;
    pugi::xml_node p;
    bool outOfStory = false;
    const int bi = blockToPatch(n, block, true, p, outOfStory);
    if (bi < 0)
        return;
    Block &b = m_blocks[size_t(bi)];
    const bool leaf = !n.first_child();
    const auto inside = [&](const Atom &a) {
        if (a.node == n.internal_object())
            return true;
        // A node without children can hold no other atom, which saves the climb for each one.
        if (leaf || a.kind == Kind::ParaMark)
            return false;
        for (pugi::xml_node x = pugi::xml_node(a.node).parent(); x && x != p; x = x.parent())
            if (x == n)
                return true;
        return false;
    };
    const size_t before = b.atoms.size();
    b.atoms.erase(std::remove_if(b.atoms.begin(), b.atoms.end(), inside), b.atoms.end());
    // When no atom went, offsets and later starts still hold.
    if (b.atoms.size() != before)
        renumber(bi);
}

// Returns the positions from the first to past the last block inside node, or {0, -1} when it
// holds none. For a row it reaches from the first cell's start to past the row end.
std::pair<int, int> StoryModel::spanOf(pugi::xml_node node)
{
    int lo = INT_MAX, hi = -1;
    std::vector<pugi::xml_node> stack{node};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (const int bi = m_blockOf.find(n.internal_object()); bi >= 0) {
            lo = std::min(lo, bi);
            hi = std::max(hi, bi);
            // A paragraph's content holds no blocks, while a row still has to be searched for its
            // cells.
            if (m_names.is(n, "p"))
                continue;
        }
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element)
                stack.push_back(c);
    }
    if (hi < 0)
        return {0, -1};
    validateTo(hi);
    return {m_blocks[size_t(lo)].start, m_blocks[size_t(hi)].start + m_blocks[size_t(hi)].len};
}

// Deletes a range that crosses paragraphs or rows. It first sorts what the range covers into whole
// containers, paragraphs to empty and single pieces, then changes the tree, and last joins the two
// outer paragraphs.
void StoryModel::deleteGeneral(int s, int e)
{
    splitRange(s, e);
    // The splits moved no positions, but the passes below need nodes, lookup and starts from one
    // fresh walk.
    m_full = true;
    ensure();
    const int bs = blockIndexAt(s);
    const int be = blockIndexAt(e - 1);
    // The block at e holds what remains after the range; its content is what may be joined to the
    // first paragraph.
    const int bAtE = blockIndexAt(e);
    pugi::xml_node ps = m_blocks[size_t(bs)].rowEnd ? pugi::xml_node() : pugi::xml_node(m_blocks[size_t(bs)].node);
    pugi::xml_node pe = m_blocks[size_t(bAtE)].rowEnd ? pugi::xml_node() : pugi::xml_node(m_blocks[size_t(bAtE)].node);
    bool psMarkDeleted = false;
    bool psGone = false;
    std::vector<pugi::xml_node> contentNodes, emptied, removed;
    std::unordered_set<pugi::xml_node_struct *> removedSet;
    // True when node's blocks lie wholly inside the range. The last test refuses a node without
    // blocks, whose span is {0, -1}.
    auto within = [&](pugi::xml_node n) {
        auto span = spanOf(n);
        return span.first >= s && span.second <= e && span.second > span.first;
    };
    auto ancestorRemoved = [&](pugi::xml_node n) {
        for (pugi::xml_node a = n; a; a = a.parent())
            if (removedSet.count(a.internal_object()))
                return true;
        return false;
    };
    for (int i = bs; i <= be; ++i) {
        const Block &b = m_blocks[size_t(i)];
        if (b.rowEnd)
            continue;
        pugi::xml_node p(b.node);
        if (b.start >= s && b.start + b.len <= e) {
            pugi::xml_node cand = p;
            // Widens a fully covered paragraph to the largest container that is covered too: from
            // cell to row, from row to table, and out through content controls. Removing only the
            // paragraphs would leave an empty shell behind.
            for (;;) {
                pugi::xml_node parent = cand.parent();
                if (!parent || parent == m_body)
                    break;
                if (m_names.is(parent, "tc")) {
                    pugi::xml_node tr = parent.parent();
                    if (m_names.is(tr, "tr") && within(tr)) {
                        cand = tr;
                        continue;
                    }
                    // The row is covered in part, so its cells have to stay.
                    break;
                }
                if ((m_names.is(parent, "tbl") || m_names.is(parent, "sdt") || m_names.is(parent, "sdtContent") ||
                     m_names.is(parent, "customXml")) &&
                    within(parent)) {
                    cand = parent;
                    continue;
                }
                break;
            }
            if (p == ps)
                psGone = true;
            // Its container is already on the list through an earlier paragraph.
            if (ancestorRemoved(cand))
                continue;
            // A table cell has to keep a paragraph, so this one loses its content but stays.
            if (cand == p && m_names.is(p.parent(), "tc"))
                emptied.push_back(p);
            else {
                removed.push_back(cand);
                removedSet.insert(cand.internal_object());
            }
        } else {
            // Covered in part: the splits made atom borders at s and e, so an atom goes whole or
            // not at all. Nodes are only collected here, because within() still needs the tree
            // intact.
            for (const Atom &a : b.atoms) {
                const int as = b.start + a.off;
                if (a.len == 0 || as < s || as >= e)
                    continue;
                if (a.kind == Kind::ParaMark) {
                    // Only the mark of the first paragraph matters: it decides whether the text
                    // after the range moves up.
                    if (p == ps)
                        psMarkDeleted = true;
                    continue;
                }
                contentNodes.emplace_back(a.node);
            }
        }
    }
    for (pugi::xml_node n : contentNodes)
        removeContentNode(n);
    for (pugi::xml_node p : emptied) {
        for (pugi::xml_node c = p.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            // The paragraph properties are kept, so the emptied cell holds its formatting.
            if (!m_names.is(c, "pPr"))
                p.remove_child(c);
            c = next;
        }
    }
    for (pugi::xml_node n : removed)
        if (n.parent())
            n.parent().remove_child(n);
    // The first paragraph lost its mark but not its text, so the rest of the last one joins it. In
    // "ab" and "cd", deleting 1 to 4 takes "b", the mark and "c" and leaves "ad" with the first
    // paragraph's properties. Paragraphs with different parents, in two cells for example, are not
    // joined.
    if (psMarkDeleted && !psGone && ps && pe && ps != pe && !removedSet.count(pe.internal_object()) &&
        ps.parent() == pe.parent()) {
        for (pugi::xml_node c = pe.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            if (!m_names.is(c, "pPr"))
                ps.append_move(c);
            c = next;
        }
        pe.parent().remove_child(pe);
    }
    // Blocks are gone or joined, which the patching methods cannot express; the next query
    // rebuilds the index.
    structuralChange();
}

// Lists the positions where a page starts because the document says so, beginning with 0. There is
// no layout here: pages that begin because the one before is full are not found.
std::vector<int> StoryModel::pageStarts()
{
    ensure();
    validateTo(int(m_blocks.size()) - 1);
    std::vector<int> starts{0};
    const int total = length();
    for (const Block &b : m_blocks) {
        if (b.rowEnd)
            continue;
        pugi::xml_node pPr = m_names.child(pugi::xml_node(b.node), "pPr");
        if (pPr) {
            // A first paragraph with this property adds nothing, since the story starts a page
            // anyway.
            if (m_names.onOff(pPr, "pageBreakBefore") && b.start > 0)
                starts.push_back(b.start);
            if (pugi::xml_node sect = m_names.child(pPr, "sectPr")) {
                const QString type = m_names.val(sect, "type", QStringLiteral("nextPage"));
                if (type != QLatin1String("continuous"))
                    starts.push_back(b.start + b.len);
            }
        }
        // The new page begins after the break character: in "ab", break, "cd" the break is at 2
        // and the page starts at 3.
        for (const Atom &a : b.atoms)
            if (a.kind == Kind::PageBreak)
                starts.push_back(b.start + a.off + 1);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // A start at or past the end has no text on its page. The leading 0 stays, so the list is not
    // empty.
    while (starts.size() > 1 && starts.back() >= total)
        starts.pop_back();
    return starts;
}

} // namespace tb::word
