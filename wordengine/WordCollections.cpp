/*
 * Lets callers list, find, add, change and remove a document's bookmarks, form fields and
 * comments. The objects are light handles: a weak pointer to the DocumentCore plus a key (a name,
 * a node pointer or an id) that is looked up again on use, so they don't keep the document alive.
 * Indexes are 1-based and refer to a list fetched anew for the call. A failed lookup in a
 * collection raises MemberMissing; where a handle's own lookup fails, it is ObjectDeleted.
 * Bookmark order and visibility live in the core, so the handles of one document share them.
 */
#include "WordCollections.h"

#include "DocumentCore.h"
#include "EOleException.h"
#include "EngineConfig.h"
#include "WordConstants.h"

#include <QStringList>

#include <algorithm>

namespace tb::word {

namespace {
const QString kPage = QStringLiteral("\\page");

// The predefined bookmark of the page around the selection.
bool isPageBookmark(const QString &name)
{
    // Case is ignored but the backslash is required: "\Page" matches, "page" doesn't.
    return name.size() == kPage.size() && name.startsWith(QLatin1Char('\\')) &&
           name.compare(kPage, Qt::CaseInsensitive) == 0;
}

// The page around the selection's start, from explicit breaks only.
std::pair<int, int> pageAroundSelection(DocumentCore &c)
{
    // Needs the starts in rising order and walks them from the last, to find the nearest one at or
    // before the selection. With starts 0, 120 and 300 and a length of 450, a selection at 120
    // gives 120 to 300, and one at 310 gives 300 to 450. If no start fits, the whole story is the
    // page.
    const std::vector<int> starts = c.pageStarts();
    const int total = c.story->length();
    const int at = c.selection->start;
    for (size_t i = starts.size(); i-- > 0;)
        if (starts[i] <= at)
            return {starts[i], i + 1 < starts.size() ? starts[i + 1] : total};
    return {0, total};
}

// begin is the internal pointer of the field's begin node and is only passed on here as a search
// key. The record belongs to the core, so use the reference at once and don't keep it.
const DocumentCore::FieldRec &fieldOf(DocumentCore &c, void *begin)
{
    const DocumentCore::FieldRec *f = c.formFieldByBegin(static_cast<pugi::xml_node_struct *>(begin));
    if (!f)
        EOleException::raise(err::ObjectDeleted);
    return *f;
}
} // namespace

// ---- Bookmark ----

Bookmark::Bookmark(std::weak_ptr<DocumentCore> core, const QString &name)
    : m_core(std::move(core))
    , m_name(name)
{}

std::shared_ptr<DocumentCore> Bookmark::core() const
{
    return lockCore(m_core);
}

int Bookmark::start() const
{
    return range().start();
}

int Bookmark::end() const
{
    return range().end();
}

// Works the positions out afresh on each call; for the page bookmark they follow the selection.
// start() and end() come through here too, so they can raise ObjectDeleted and each call makes a
// new range in the core.
Range Bookmark::range() const
{
    auto c = core();
    std::pair<int, int> r;
    if (isPageBookmark(m_name)) {
        r = pageAroundSelection(*c);
    } else {
        const DocumentCore::BookmarkRec *b = c->findBookmark(m_name);
        if (!b)
            EOleException::raise(err::ObjectDeleted);
        r = c->bookmarkRange(*b);
    }
    return Range(m_core, c->newRange(r.first, r.second));
}

void Bookmark::select()
{
    FaultInjector::check("Bookmark.select");
    range().select();
}

void Bookmark::remove()
{
    FaultInjector::check("Bookmark.remove");
    auto c = core();
    if (!c->deleteBookmark(m_name))
        EOleException::raise(err::ObjectDeleted);
}

// ---- Bookmarks ----

Bookmarks::Bookmarks(std::weak_ptr<DocumentCore> core)
    : m_core(std::move(core))
{}

std::shared_ptr<DocumentCore> Bookmarks::core() const
{
    return lockCore(m_core);
}

// count() and item(int) both rest on this list, so a hidden bookmark (leading underscore) has no
// index while showHiddenBookmarks is off. item(name) and exists() don't filter and still find it.
QStringList Bookmarks::names() const
{
    auto c = core();
    QStringList out;
    std::vector<std::pair<int, QString>> byLocation;
    for (const DocumentCore::BookmarkRec *rec : c->bookmarksByName()) {
        if (!c->showHiddenBookmarks && rec->name.startsWith(QLatin1Char('_')))
            continue;
        if (c->bookmarkSorting == wdSortByLocation)
            byLocation.push_back({c->bookmarkRange(*rec).first, rec->name});
        else
            out << rec->name;
    }
    if (c->bookmarkSorting == wdSortByLocation) {
        // Stable, so bookmarks with the same start keep the order in which bookmarksByName() gave
        // them: A, B and C starting at 90, 40 and 40 come out as B, C, A.
        std::stable_sort(byLocation.begin(), byLocation.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &p : byLocation)
            out << p.second;
    }
    return out;
}

int Bookmarks::count() const
{
    return int(names().size());
}

Bookmark Bookmarks::item(int index) const
{
    const QStringList all = names();
    if (index < 1 || index > all.size())
        EOleException::raise(err::MemberMissing);
    return Bookmark(m_core, all[index - 1]);
}

Bookmark Bookmarks::item(const QString &name) const
{
    FaultInjector::check("Bookmarks.item");
    auto c = core();
    // Answered without a lookup. The handle gets kPage here and the record's own spelling below,
    // not the caller's.
    if (isPageBookmark(name))
        return Bookmark(m_core, kPage);
    const DocumentCore::BookmarkRec *b = c->findBookmark(name);
    if (!b)
        EOleException::raise(err::MemberMissing);
    return Bookmark(m_core, b->name);
}

bool Bookmarks::exists(const QString &name) const
{
    auto c = core();
    return isPageBookmark(name) || c->findBookmark(name) != nullptr;
}

Bookmark Bookmarks::add(const QString &name, const Range &range)
{
    FaultInjector::check("Bookmarks.add");
    auto c = core();
    // Only the positions are passed on, so range has to belong to this same document.
    c->addBookmark(name, range.start(), range.end());
    return Bookmark(m_core, name);
}

bool Bookmarks::showHidden() const
{
    return core()->showHiddenBookmarks;
}

void Bookmarks::setShowHidden(bool show)
{
    core()->showHiddenBookmarks = show;
}

int Bookmarks::defaultSorting() const
{
    return core()->bookmarkSorting;
}

void Bookmarks::setDefaultSorting(int sorting)
{
    // Any other value counts as sorting by name, so names() has just two cases to handle.
    core()->bookmarkSorting = sorting == wdSortByLocation ? wdSortByLocation : wdSortByName;
}

// ---- CheckBox ----

CheckBox::CheckBox(std::weak_ptr<DocumentCore> core, void *begin)
    : m_core(std::move(core))
    , m_begin(begin)
{}

// Tells whether the field is a check box, not whether it still exists: a field that is gone raises
// ObjectDeleted instead of giving false.
bool CheckBox::valid() const
{
    auto c = lockCore(m_core);
    return c->formFieldType(fieldOf(*c, m_begin)) == wdFieldFormCheckBox;
}

bool CheckBox::value() const
{
    auto c = lockCore(m_core);
    return c->checkBoxValue(fieldOf(*c, m_begin));
}

void CheckBox::setValue(bool checked)
{
    FaultInjector::check("CheckBox.setValue");
    auto c = lockCore(m_core);
    c->setCheckBoxValue(fieldOf(*c, m_begin), checked);
}

// ---- FormField ----

FormField::FormField(std::weak_ptr<DocumentCore> core, void *begin)
    : m_core(std::move(core))
    , m_begin(begin)
{}

QString FormField::name() const
{
    auto c = lockCore(m_core);
    return c->formFieldName(fieldOf(*c, m_begin));
}

void FormField::setName(const QString &name)
{
    FaultInjector::check("FormField.setName");
    auto c = lockCore(m_core);
    // Comes before the lookup and the change, so a throw here leaves the name as it was.
    c->requireEditable();
    c->setFormFieldName(fieldOf(*c, m_begin), name);
}

int FormField::type() const
{
    auto c = lockCore(m_core);
    return c->formFieldType(fieldOf(*c, m_begin));
}

QString FormField::result() const
{
    auto c = lockCore(m_core);
    return c->fieldResult(fieldOf(*c, m_begin));
}

void FormField::setResult(const QString &text)
{
    FaultInjector::check("FormField.setResult");
    auto c = lockCore(m_core);
    c->setFieldResult(fieldOf(*c, m_begin), text);
}

bool FormField::enabled() const
{
    auto c = lockCore(m_core);
    pugi::xml_node ff = fieldOf(*c, m_begin).ffData();
    // A missing element means enabled, so the value is read only when there is one.
    return !c->names.child(ff, "enabled") || c->names.onOff(ff, "enabled");
}

void FormField::setEnabled(bool on)
{
    auto c = lockCore(m_core);
    const WordNames &n = c->names;
    pugi::xml_node ff = fieldOf(*c, m_begin).ffData();
    pugi::xml_node e = n.child(ff, "enabled");
    if (!e) {
        pugi::xml_node after; // w:enabled follows w:name, w:label and w:tabIndex
        // Runs to the end without a break, because the last match counts: after name and tabIndex,
        // the new element goes behind tabIndex. With no match it becomes the first child.
        for (pugi::xml_node x = ff.first_child(); x; x = x.next_sibling())
            if (n.is(x, "name") || n.is(x, "label") || n.is(x, "tabIndex"))
                after = x;
        e = after ? ff.insert_child_after(n.q("enabled").c_str(), after) : ff.prepend_child(n.q("enabled").c_str());
    }
    n.setAttr(e, "val", on ? "1" : "0");
    c->markChanged();
}

CheckBox FormField::checkBox() const
{
    return CheckBox(m_core, m_begin);
}

Range FormField::range() const
{
    auto c = lockCore(m_core);
    const auto r = c->fieldRange(fieldOf(*c, m_begin));
    return Range(m_core, c->newRange(r.first, r.second));
}

void FormField::select()
{
    range().select();
}

void FormField::remove()
{
    FaultInjector::check("FormField.remove");
    auto c = lockCore(m_core);
    c->deleteFormField(fieldOf(*c, m_begin));
}

// ---- FormFields ----

FormFields::FormFields(std::weak_ptr<DocumentCore> core)
    : m_core(std::move(core))
{}

std::shared_ptr<DocumentCore> FormFields::core() const
{
    return lockCore(m_core);
}

int FormFields::count() const
{
    return int(core()->formFields().size());
}

FormField FormFields::item(int index) const
{
    const auto list = core()->formFields();
    if (index < 1 || index > int(list.size()))
        EOleException::raise(err::MemberMissing);
    // The handle keeps the node and not the index, so it still means the same field after others
    // are added before it.
    return FormField(m_core, list[size_t(index - 1)]->begin.internal_object());
}

FormField FormFields::item(const QString &name) const
{
    FaultInjector::check("FormFields.item");
    const DocumentCore::FieldRec *f = core()->findFormField(name);
    if (!f)
        EOleException::raise(err::MemberMissing);
    return FormField(m_core, f->begin.internal_object());
}

FormField FormFields::add(const Range &range, int type)
{
    FaultInjector::check("FormFields.add");
    auto c = core();
    return FormField(m_core, c->addFormField(range.start(), range.end(), type));
}

// ---- Comment ----

Comment::Comment(std::weak_ptr<DocumentCore> core, int id)
    : m_core(std::move(core))
    , m_id(id)
{}

// Finds the comment by its id and joins its paragraphs with a carriage return between them, none
// at the end: "a" and "b" give "a\rb".
QString Comment::text() const
{
    auto c = lockCore(m_core);
    for (pugi::xml_node n : c->commentNodes()) {
        // Names are resolved from the comment's own parent element, not from c->names, which the
        // form field code uses.
        const WordNames cn = WordNames::forRoot(n.parent());
        if (QByteArray(cn.attr(n, "id").value()).toInt() != m_id)
            continue;
        QString out;
        bool firstPara = true;
        for (pugi::xml_node p : n.children()) {
            if (!cn.is(p, "p"))
                continue;
            if (!firstPara)
                out += QLatin1Char('\r');
            firstPara = false;
            pugi::xml_node x;
            std::vector<pugi::xml_node> stack;
            // Walks depth-first without recursion. Children are pushed last to first, so the first
            // is popped first and text comes out in document order: "Hel", "lo", a br and "x" give
            // "Hello", a vertical tab and "x".
            for (pugi::xml_node ch = p.last_child(); ch; ch = ch.previous_sibling())
                stack.push_back(ch);
            while (!stack.empty()) {
                x = stack.back();
                stack.pop_back();
                if (cn.is(x, "t"))
                    out += QString::fromUtf8(x.child_value());
                else if (cn.is(x, "br"))
                    out += QChar(0x0B);
                else
                    for (pugi::xml_node ch = x.last_child(); ch; ch = ch.previous_sibling())
                        if (ch.type() == pugi::node_element)
                            stack.push_back(ch);
            }
        }
        return out;
    }
    EOleException::raise(err::ObjectDeleted);
}

QString Comment::author() const
{
    auto c = lockCore(m_core);
    for (pugi::xml_node n : c->commentNodes()) {
        const WordNames cn = WordNames::forRoot(n.parent());
        if (QByteArray(cn.attr(n, "id").value()).toInt() == m_id)
            return QString::fromUtf8(cn.attr(n, "author").value());
    }
    EOleException::raise(err::ObjectDeleted);
}

Range Comment::scope() const
{
    auto c = lockCore(m_core);
    const auto r = c->commentScope(m_id);
    return Range(m_core, c->newRange(r.first, r.second));
}

void Comment::remove()
{
    auto c = lockCore(m_core);
    c->deleteComment(m_id);
}

// ---- Comments ----

Comments::Comments(std::weak_ptr<DocumentCore> core)
    : m_core(std::move(core))
{}

std::shared_ptr<DocumentCore> Comments::core() const
{
    return lockCore(m_core);
}

int Comments::count() const
{
    return core()->commentCount();
}

Comment Comments::item(int index) const
{
    const auto nodes = core()->commentNodes();
    if (index < 1 || index > int(nodes.size()))
        EOleException::raise(err::MemberMissing);
    // The id is stored, not the position: once the first comment is removed, a handle taken at
    // index 2 still finds its own comment, now at index 1.
    const pugi::xml_node n = nodes[size_t(index - 1)];
    const WordNames cn = WordNames::forRoot(n.parent());
    return Comment(m_core, QByteArray(cn.attr(n, "id").value()).toInt());
}

Comment Comments::add(const Range &range, const QString &text)
{
    FaultInjector::check("Comments.add");
    auto c = core();
    // The value addComment() returns becomes the handle's id, by which text() and author() find
    // the comment again.
    return Comment(m_core, c->addComment(range.start(), range.end(), text));
}

} // namespace tb::word
