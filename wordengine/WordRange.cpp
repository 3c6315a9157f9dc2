/*
 * Moves extents over a document's main story and edits the text under them. A Range works on
 * extent data shared between its copies, while a Selection works on the single extent kept in
 * DocumentCore. Both hold the core weakly and lock or check it before they touch an extent. New
 * positions go through clampPos() and keep start <= end; edits go through replaceText(). Copy and
 * paste share one text for the whole process, whichever document it came from.
 */
#include "WordRange.h"

#include "DocumentCore.h"
#include "EOleException.h"
#include "EngineConfig.h"
#include "WordApplication.h"
#include "WordConstants.h"

#include <algorithm>

namespace tb::word {

namespace {
QString &clipboard()
{
    static QString text;
    return text;
}
} // namespace

QString engineClipboard()
{
    return clipboard();
}

Range::Range(std::weak_ptr<DocumentCore> core, std::shared_ptr<RangeData> data)
    : m_core(std::move(core))
    , m_data(std::move(data))
{}

std::shared_ptr<DocumentCore> Range::core() const
{
    return lockCore(m_core);
}

int Range::start() const
{
    requireOpen(m_core);
    return m_data->start;
}

int Range::end() const
{
    requireOpen(m_core);
    return m_data->end;
}

// A start past the end drags the end along, so the extent never turns inside out: on [5, 9),
// setStart(12) gives [12, 12) if the story reaches that far. setEnd() mirrors this by pulling the
// start down.
void Range::setStart(int pos)
{
    auto c = core();
    m_data->start = c->clampPos(pos);
    m_data->end = std::max(m_data->start, m_data->end);
}

void Range::setEnd(int pos)
{
    auto c = core();
    m_data->end = c->clampPos(pos);
    m_data->start = std::min(m_data->start, m_data->end);
}

void Range::setRange(int start, int end)
{
    auto c = core();
    m_data->start = c->clampPos(std::min(start, end));
    m_data->end = c->clampPos(std::max(start, end));
}

QString Range::text() const
{
    return core()->story->text(m_data->start, m_data->end);
}

void Range::setText(const QString &text)
{
    FaultInjector::check("Range.setText");
    // Passing m_data lets replaceText() tell this extent from the others it has to adjust.
    core()->replaceText(m_data->start, m_data->end, text, m_data.get());
}

void Range::remove(int /*unit*/, int count)
{
    FaultInjector::check("Range.remove");
    auto c = core();
    int s = m_data->start, e = m_data->end;
    // Only a collapsed range uses `count`; a negative one counts as 0, which leaves nothing to
    // delete. At 10 with count 3 the stretch is [10, 13), cut short at the story's end.
    if (s == e)
        e = c->clampPos(s + std::max(count, 0));
    if (s == e)
        return;
    const int total = c->story->length();
    // Deleting through to the end of the story takes the page break before
    // it along, so no empty last page remains.
    if (e >= total - 1 && s > 0 && c->story->text(s - 1, s) == QString(QChar(0x0C)))
        --s;
    c->replaceText(s, e, QString(), m_data.get());
}

void Range::select()
{
    auto c = core();
    c->selection->start = m_data->start;
    c->selection->end = m_data->end;
}

Range Range::duplicate() const
{
    auto c = core();
    return Range(m_core, c->newRange(m_data->start, m_data->end));
}

void Range::collapse(bool toStart)
{
    // The returned core is not needed here; the call gives collapse() the same lockCore() step as
    // the other methods.
    core();
    if (toStart)
        m_data->end = m_data->start;
    else
        m_data->start = m_data->end;
}

Selection::Selection(std::weak_ptr<DocumentCore> core)
    : m_core(std::move(core))
{}

std::shared_ptr<DocumentCore> Selection::core() const
{
    return lockCore(m_core);
}

Range Selection::range() const
{
    auto c = core();
    return Range(m_core, c->newRange(c->selection->start, c->selection->end));
}

int Selection::start() const
{
    return core()->selection->start;
}

int Selection::end() const
{
    return core()->selection->end;
}

void Selection::setRange(int start, int end)
{
    auto c = core();
    c->selection->start = c->clampPos(std::min(start, end));
    c->selection->end = c->clampPos(std::max(start, end));
}

QString Selection::text() const
{
    auto c = core();
    const int s = c->selection->start, e = c->selection->end;
    return c->story->text(s, s == e ? s + 1 : e);
}

void Selection::homeKey(int unit)
{
    FaultInjector::check("Selection.homeKey");
    auto c = core();
    int pos = 0;
    if (unit != wdStory) {
        const auto &blocks = c->story->blocks();
        pos = blocks[size_t(c->story->blockIndexAt(c->selection->start))].start;
    }
    c->selection->start = c->selection->end = pos;
}

// Lands before the last character of the story or block, not after it: a block at 10 with length 6
// gives 15.
void Selection::endKey(int unit)
{
    auto c = core();
    int pos = std::max(0, c->story->length() - 1);
    if (unit != wdStory) {
        const auto &b = c->story->blocks()[size_t(c->story->blockIndexAt(c->selection->end))];
        pos = b.start + b.len - 1;
    }
    c->selection->start = c->selection->end = pos;
}

Range Selection::goTo(int what, int which, int count, const QString & /*name*/)
{
    FaultInjector::check("Selection.goTo");
    auto c = core();
    if (what != wdGoToPage)
        EOleException::raise(err::NotSupported, QStringLiteral("GoTo %1").arg(what));
    const std::vector<int> starts = c->pageStarts();
    const int pages = int(starts.size());
    int current = 1;
    // The current page is the last one starting at or before the selection. With starts 0, 50 and
    // 120 and the selection at 60 it is page 2, so wdGoToNext with count 1 goes to 120.
    for (int i = 0; i < pages; ++i)
        if (starts[size_t(i)] <= c->selection->start)
            current = i + 1;
    int target;
    if (which == wdGoToNext)
        target = current + count;
    else if (which == wdGoToPrevious)
        target = current - count;
    else if (which == wdGoToLast)
        target = pages;
    else
        target = count;
    // Pages come from explicit breaks only; a page beyond them is not guessed.
    if (target < 1 || target > pages)
        EOleException::raise(err::ValueOutOfRange);
    const int pos = starts[size_t(target - 1)];
    c->selection->start = c->selection->end = pos;
    return Range(m_core, c->newRange(pos, pos));
}

void Selection::typeText(const QString &text)
{
    FaultInjector::check("Selection.typeText");
    auto c = core();
    // No range owns this edit, so nullptr is passed and the returned end becomes the new caret.
    const int end = c->replaceText(c->selection->start, c->selection->end, text, nullptr);
    c->selection->start = c->selection->end = end;
}

// Unlike text(), this does not widen a collapsed selection. The control characters are stripped
// from the copy only; the story keeps them.
void Selection::copy()
{
    auto c = core();
    QString t = c->story->text(c->selection->start, c->selection->end);
    t.remove(QChar(0x13)).remove(QChar(0x14)).remove(QChar(0x15)).remove(QChar(0x01)).remove(QChar(0x07));
    clipboard() = t;
}

void Selection::paste()
{
    typeText(clipboard());
}

} // namespace tb::word
