#pragma once

#include "WordNames.h"

#include <pugixml.hpp>

#include <QString>

#include <unordered_map>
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
    };
    struct Block {
        pugi::xml_node_struct *node; // w:p or w:tr (row end)
        int start = 0;
        int len = 0;
        bool rowEnd = false;
        std::vector<Atom> atoms;
        std::vector<pugi::xml_node_struct *> looseBefore; // markers between blocks
    };
    // Where new content goes: before `before`, or at the end of `parent`.
    struct InsertPoint {
        mutable pugi::xml_node parent;
        mutable pugi::xml_node before;
        void insert(pugi::xml_node n) const;
    };

    StoryModel(pugi::xml_node body, const WordNames &names);

    const WordNames &names() const { return m_names; }
    pugi::xml_node body() const { return m_body; }

    int length();
    // Every block with its start; brings all starts up to date.
    const std::vector<Block> &blocks();
    int blockCount();
    // One block, its start up to date.
    const Block &block(int index);
    int blockIndexAt(int pos);
    // Position of a node in a paragraph (markers included) or of a loose marker.
    int positionOf(pugi::xml_node node);
    pugi::xml_node paragraphOf(pugi::xml_node node) const;
    QString text(int start, int end);

    // After an edit inside one paragraph.
    void touch(pugi::xml_node paragraph);
    // After edits that add or remove paragraphs, rows or tables.
    void structuralChange()
    {
        m_full = true;
        ++m_structureVersion;
    }
    // Increases when markers or field characters may have been removed.
    int structureVersion() const { return m_structureVersion; }

    // Boundaries so that content at `pos` starts a run of its own.
    InsertPoint splitAt(int pos);
    // Splits at both ends with one index; returns {at start, at end}.
    std::pair<InsertPoint, InsertPoint> splitRange(int start, int end);

    // Run properties for text written over [start, end): the first replaced
    // run's, else the run at or before start, else the paragraph mark's.
    // The copy lives until the next call.
    pugi::xml_node runPropertiesFor(int start, int end);
    // Replaces [start, end) by text (CR and LF become line breaks, TAB tabs);
    // returns the length of the new text. Keeps markers in place.
    int replace(int start, int end, const QString &text, pugi::xml_node rPr);
    // Builds a run with the given properties and text.
    pugi::xml_node makeRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node rPr, const QString &text);
    static int textUnits(const QString &text);

    // Positions where pages start, from explicit breaks only: page breaks,
    // page-break-before paragraphs and section ends other than continuous.
    std::vector<int> pageStarts();

private:
    void ensure();
    void rebuild();
    void walkBlocks(pugi::xml_node parent, std::vector<pugi::xml_node_struct *> &loose);
    void walkParagraph(pugi::xml_node p, std::vector<Atom> &atoms, int &off);
    void walkInline(pugi::xml_node parent, std::vector<Atom> &atoms, int &off);
    void walkRun(pugi::xml_node run, std::vector<Atom> &atoms, int &off);
    void refreshBlock(int index);
    // Starts are brought up to date lazily, from the front: an edit in one
    // block leaves the starts after it stale until a lookup reaches them.
    void recomputeStarts(int from);
    void validateTo(int index);
    InsertPoint splitIn(int blockIndex, int off);
    void beforeOpeningMarkers(InsertPoint &ip);
    void deleteLocal(int blockIndex, int s, int e, const InsertPoint *insertAt, const QString &text, pugi::xml_node rPr,
                     int &inserted);
    void deleteGeneral(int start, int end);
    std::pair<int, int> spanOf(pugi::xml_node node);
    void removeContentNode(pugi::xml_node n);
    bool isRun(pugi::xml_node n) const { return m_names.is(n, "r"); }

    pugi::xml_node m_body;
    WordNames m_names;
    std::vector<Block> m_blocks;
    std::vector<pugi::xml_node_struct *> m_trailingLoose;
    std::unordered_map<pugi::xml_node_struct *, int> m_blockOf;
    std::unordered_map<pugi::xml_node_struct *, int> m_looseBlock;
    std::vector<int> m_dirty;
    int m_validStarts = 0; // blocks [0, m_validStarts) have their start right
    int m_total = 0;       // length of the story
    bool m_full = true;
    int m_structureVersion = 0;
    pugi::xml_document m_scratch;
    std::vector<Atom> m_walkScratch; // atoms of the paragraph being walked
};

} // namespace tb::word
