#pragma once

#include "NodeIndexMap.h"
#include "WordNames.h"

#include <pugixml.hpp>

#include <QString>

#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

namespace tb::word {

// The main story of a document as the automation model counts it: one
// position per UTF-16 unit of text and one for each paragraph end, tab,
// break, field character, drawing and row end. Blocks (paragraphs and row
// ends) keep their atoms; an edit inside one paragraph refreshes only it.
class StoryModel {
public:
    enum class Kind : uint8_t {
        Text,
        Tab,
        Break,
        PageBreak,
        FieldBegin,
        FieldSeparate,
        FieldEnd,
        Object,
        Marker,
        CommentRef,
        ParaMark,
        RowEnd
    };
    struct Atom {
        pugi::xml_node_struct *node;
        int off; // within the block
        int len;
        Kind kind;
        Tag tag; // of node; Tag::Other outside the namespace
    };
    struct Block {
        Block() = default;
        // Atoms from the index's pool.
        explicit Block(std::pmr::memory_resource *pool)
            : atoms(pool)
        {}
        pugi::xml_node_struct *node = nullptr; // w:p or w:tr (row end)
        int start = 0;
        int len = 0;
        bool rowEnd = false;
        bool outOfStory = false; // in a text box or the like
        bool dirty = false;      // to be walked again
        bool simpleFields = false; // holds a simple field (w:fldSimple)
        std::pmr::vector<Atom> atoms;
        std::vector<pugi::xml_node_struct *> looseBefore; // markers between blocks
    };
    // Where new content goes: before `before`, or at the end of `parent`.
    struct InsertPoint {
        mutable pugi::xml_node parent;
        mutable pugi::xml_node before;
        int block = -1; // the block it lies in, -1 when none
        void insert(pugi::xml_node n) const;
    };

    StoryModel(pugi::xml_node body, const WordNames &names);
    // Builds the index of a part parsed without the depth check, and checks
    // it on the way: false when a node of the part lies more than maxDepth
    // below the root element (then nothing else may walk the tree).
    bool buildWithinDepth(int maxDepth);
    // Every bookmark and comment mark the document counts (those outside
    // text boxes, drawings and alternate content) is in the index and no
    // other: none lies in a math zone, a ruby, properties or the like.
    bool marksIndexed() const { return m_marksIndexed; }
    // Whether the index, kept up as the story changed, is what walking the
    // story afresh gives (for tests).
    bool matchesFreshWalk();
    // Calls f(node, tag) for each bookmark and comment mark and comment
    // reference in the index, in document order.
    template <class F>
    void forEachIndexedMark(F &&f)
    {
        forEachIndexedMarkInBlock([&](pugi::xml_node n, Tag t, int, pugi::xml_node_struct *) { f(n, t); });
    }

    // The same with the block whose atoms hold each one and its paragraph
    // (-1 and null for a mark between blocks): f(node, tag, block, paragraph).
    template <class F>
    void forEachIndexedMarkInBlock(F &&f)
    {
        ensure();
        auto loose = [&](const std::vector<pugi::xml_node_struct *> &nodes) {
            for (pugi::xml_node_struct *n : nodes)
                if (const Tag t = m_names.tag(pugi::xml_node(n)); isBookmarkOrCommentTag(t))
                    f(pugi::xml_node(n), t, -1, nullptr);
        };
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            const Block &b = m_blocks[i];
            loose(b.looseBefore);
            for (const Atom &a : b.atoms)
                if (isBookmarkOrCommentTag(a.tag))
                    f(pugi::xml_node(a.node), a.tag, int(i), b.node);
        }
        loose(m_trailingLoose);
    }

    const WordNames &names() const { return m_names; }
    pugi::xml_node body() const { return m_body; }

    int length();
    // Every block with its start; brings all starts up to date.
    const std::vector<Block> &blocks();
    int blockCount();
    // One block, its start up to date.
    const Block &block(int index);
    int blockIndexAt(int pos);
    // The block of a mark lying directly in a paragraph whose atoms are
    // current, or -1.
    int liveBlockOfMark(pugi::xml_node mark) const
    {
        const pugi::xml_node p = mark.parent();
        return m_names.tag(p) == Tag::P ? liveBlockOf(p) : -1;
    }
    // The same with a hint: the block the mark was found in last (-1 when
    // none), tried before the lookup.
    int liveBlockOfMark(pugi::xml_node mark, int hint) const
    {
        if (hint >= 0 && hint < int(m_blocks.size()) && mark.parent().internal_object() == m_blocks[size_t(hint)].node &&
            !m_blocks[size_t(hint)].rowEnd)
            return liveBlock(hint);
        return liveBlockOfMark(mark);
    }
    // Position of a node in a paragraph (markers included) or of a loose marker.
    int positionOf(pugi::xml_node node);
    // The same with a hint: the block found for the node last time (-1 when
    // none), updated.
    int positionOf(pugi::xml_node node, int &hint);
    pugi::xml_node paragraphOf(pugi::xml_node node) const;
    // The same with its block's index (-1 with no paragraph).
    pugi::xml_node paragraphBlockOf(pugi::xml_node node, int &block) const;
    QString text(int start, int end);

    // After an edit inside one paragraph: it is walked again before the
    // index next answers.
    void touch(pugi::xml_node paragraph);
    // The same for a block (a paragraph) by its index.
    void touchBlock(int block);
    // After putting n (a mark, a run) into the story: its content goes into
    // the index without walking its paragraph again. block: where n was put
    // (an insert point's block), -1 when not known.
    // known: n's tag where the caller just made it (Tag::Other: looked up).
    void inserted(pugi::xml_node n, int block = -1, Tag known = Tag::Other);
    // Before taking n (a mark, a run or what a run holds) out of the story.
    void removing(pugi::xml_node n, int block = -1);
    // After edits that add or remove paragraphs, rows or tables.
    void structuralChange()
    {
        m_full = true;
        ++m_structureVersion;
        ++m_edits;
    }
    // Increases when markers or field characters may have been removed.
    int structureVersion() const { return m_structureVersion; }

    // Boundaries so that content at `pos` starts a run of its own.
    InsertPoint splitAt(int pos);
    // Splits at both ends with one index; returns {at start, at end}. Asked
    // again for the same range with no edit in between (a bookmark and then
    // a comment set over it), it gives the same points without a search.
    std::pair<InsertPoint, InsertPoint> splitRange(int start, int end);

    // Run properties for text written over [start, end): the first replaced
    // run's, else the run at or before start, else the paragraph mark's (a
    // copy). The node holds until the story next changes; replace() keeps a
    // copy where it removes text before it writes.
    pugi::xml_node runPropertiesFor(int start, int end);
    // Replaces [start, end) by text (CR and LF become line breaks, TAB tabs);
    // returns the length of the new text. Keeps markers in place.
    int replace(int start, int end, const QString &text, pugi::xml_node rPr);
    // Builds a run with the given properties and text.
    pugi::xml_node makeRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node rPr, const QString &text);
    static int textUnits(const QString &text);
    // Text without breaks, tabs or other control characters: one w:t.
    static bool isPlainText(const QString &text);

    // Positions where pages start, from explicit breaks only: page breaks,
    // page-break-before paragraphs and section ends other than continuous.
    std::vector<int> pageStarts();

private:
    // Brings the index up to date; asked before nearly every answer, so the
    // check that it is current costs no call.
    void ensure()
    {
        if (m_full || !m_dirty.empty())
            update();
    }
    void update();
    void rebuild();
    // The walks take the depth of the node they walk and whether it lies
    // where the document counts no marks.
    void walkBlocks(pugi::xml_node parent, std::vector<pugi::xml_node_struct *> &loose, int depth, bool outOfStory);
    void walkParagraph(pugi::xml_node p, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory);
    void walkInline(pugi::xml_node parent, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory);
    void walkInlineChild(pugi::xml_node child, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory);
    void walkRun(pugi::xml_node run, std::vector<Atom> &atoms, int &off, int depth, bool outOfStory);
    // A subtree the walk does not index: while building within a depth,
    // its depth is checked and its marks noted.
    void scanSkipped(pugi::xml_node top, int depth, bool outOfStory);
    void markIndexed(Tag t, bool outOfStory);
    void markLeftOut(Tag t, bool outOfStory);
    void refreshBlock(int index);
    // Starts are brought up to date lazily, from the front: an edit in one
    // block leaves the starts after it stale until a lookup reaches them.
    void recomputeStarts(int from);
    void validateTo(int index);
    InsertPoint splitIn(int blockIndex, int off);
    void beforeOpeningMarkers(InsertPoint &ip);
    // Text over exactly the text of a run holding nothing else: written into
    // that node when the tree comes out as replacing the run would make it.
    bool rewriteText(int blockIndex, int s, int e, const QString &text, pugi::xml_node rPr);
    void deleteLocal(int blockIndex, int s, int e, const InsertPoint *insertAt, const QString &text, pugi::xml_node rPr,
                     int &count);
    // The block of a paragraph whose atoms are current, or -1.
    int liveBlockOf(pugi::xml_node paragraph) const;
    // The block given when its atoms are current, or -1 (also for -1).
    int liveBlock(int block) const;
    // The live block whose walk reaches n (hint: the block n is likely in),
    // or -1; p: n's paragraph when known, and whether n lies out of the story.
    int blockHolding(pugi::xml_node n, int hint, bool inRun, pugi::xml_node &p, bool &outOfStory) const;
    // blockHolding for an edit at n: when there is no such block, n's
    // paragraph is walked again later, or the whole index when n has none.
    int blockToPatch(pugi::xml_node n, int hint, bool inRun, pugi::xml_node &p, bool &outOfStory);
    // Whether the walk of paragraph p reaches n (inRun: also as the content
    // of a run), and whether n then lies out of the story.
    bool walkedInto(pugi::xml_node n, pugi::xml_node p, bool &outOfStory, bool inRun = false) const;
    // The node after n and all it holds, within paragraph p.
    static pugi::xml_node nextAfter(pugi::xml_node n, pugi::xml_node p);
    // The index of the first atom of the block at or after n in document order.
    size_t firstAtomFrom(const Block &b, pugi::xml_node n) const;
    // The offsets and length of a block from its atoms.
    void renumber(int blockIndex);
    void deleteGeneral(int start, int end);
    std::pair<int, int> spanOf(pugi::xml_node node);
    void removeContentNode(pugi::xml_node n);
    bool isRun(pugi::xml_node n) const { return m_names.tag(n) == Tag::R; }
    // The local name of an element in the namespace, else nullptr. The parts
    // are parsed without processing instructions, declarations or document
    // types, so only elements have names: text has an empty one, and the
    // walks need not ask for each node's type.
    const char *elementLocal(pugi::xml_node n) const
    {
        const char *l = m_names.local(n);
        return l && *l ? l : nullptr;
    }

    pugi::xml_node m_body;
    WordNames m_names;
    // The blocks' atoms come from one pool, emptied when the index is built
    // again: a block costs no allocation of its own, and the atoms of
    // neighbouring blocks lie together. A block's vector that grows leaves
    // its old room in the pool until then. (Under the address sanitizer
    // each vector has an allocation of its own, so overruns are caught.)
    std::pmr::monotonic_buffer_resource m_atomPool{64 * 1024};
    std::pmr::memory_resource *m_atoms;
    std::vector<Block> m_blocks;
    std::vector<pugi::xml_node_struct *> m_trailingLoose;
    NodeIndexMap m_blockOf;    // paragraph or row to its block
    NodeIndexMap m_looseBlock; // loose marker to the block after it
    std::vector<int> m_dirty;
    int m_validStarts = 0; // blocks [0, m_validStarts) have their start right
    std::vector<int> m_starts; // the blocks' starts again, for searching
    int m_lastBlockAt = 0;     // the block blockIndexAt() found last
    int m_total = 0;       // length of the story
    bool m_full = true;
    int m_structureVersion = 0;
    // Increases with every change of the story the index is told of, and
    // with every split; the last split's points hold while it stays.
    unsigned m_edits = 0;
    // Where inserted() put the last mark's atom.
    struct {
        int block = -1;
        size_t at = 0;
    } m_lastMark;
    struct {
        unsigned edits = ~0u;
        int start = 0, end = 0;
        std::optional<std::pair<InsertPoint, InsertPoint>> points;
    } m_lastSplit;
    pugi::xml_document m_scratch;
    // Text in UTF-8 for the tree, in a buffer kept between edits.
    const char *utf8Of(const QString &text);
    std::string m_utf8;
    std::vector<Atom> m_walkScratch; // atoms of the paragraph being walked
    int m_maxDepth = 0;               // while building within a depth
    bool m_tooDeep = false;
    bool m_marksIndexed = true;
    bool m_sawSimpleField = false; // the walk went into a simple field
};

} // namespace tb::word
