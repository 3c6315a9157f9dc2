#pragma once

#include <QString>

#include <memory>

namespace tb::word {

class DocumentCore;
struct RangeData;

// A stretch of the main story [start, end). Like the automation object, a
// Range is a reference: copies share one extent, and the extent follows
// edits made elsewhere in the document. duplicate() gives an independent one.
class Range {
public:
    Range(std::weak_ptr<DocumentCore> core, std::shared_ptr<RangeData> data);

    int start() const;
    int end() const;
    void setStart(int pos);
    void setEnd(int pos);
    void setRange(int start, int end);
    QString text() const;
    // Replaces the text; the range then covers the new text. CR/LF become
    // line breaks, TAB tabs. Fails in a protected document.
    void setText(const QString &text);
    // Deletes the range, or `count` characters after a collapsed range.
    void remove(int unit = 1, int count = 1);
    void select();
    Range duplicate() const;
    void collapse(bool toStart = true);

private:
    friend class Selection;
    std::shared_ptr<DocumentCore> core() const;
    std::weak_ptr<DocumentCore> m_core;
    std::shared_ptr<RangeData> m_data;
};

// The selection of a document's window.
class Selection {
public:
    explicit Selection(std::weak_ptr<DocumentCore> core);

    Range range() const; // an independent range over the selection
    int start() const;
    int end() const;
    void setRange(int start, int end);
    // The selected text; a collapsed selection gives the character after it.
    QString text() const;
    void homeKey(int unit = 5);
    void endKey(int unit = 5);
    // wdGoToPage with wdGoToNext/Previous (relative) or wdGoToAbsolute/First/Last.
    Range goTo(int what, int which, int count = 1, const QString &name = {});
    void typeText(const QString &text);
    void copy();
    void paste();

private:
    std::shared_ptr<DocumentCore> core() const;
    std::weak_ptr<DocumentCore> m_core;
};

} // namespace tb::word
