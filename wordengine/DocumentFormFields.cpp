// Fields and the form fields among them.
#include "DocumentCore.h"
#include "DocumentHelpers.h"
#include "EOleException.h"
#include "WordConstants.h"

#include <algorithm>
#include <cstring>

namespace tb::word {

// Compares the part of the name after the colon, because a record has no access to the document's
// prefixes. A null result means the field carries no form data, and fields() uses that to tell
// form fields from others.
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

// Pairs field characters with a stack, which lives across blocks so that a field may span
// paragraphs. Separators, ends and instruction text go to the innermost open field. A begin
// without an end yields no record, and a separator or end with nothing open is ignored.
void DocumentCore::scanFields()
{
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
                // Only the first separator counts; instruction text after it is no longer
                // collected.
                if (!stack.empty() && !stack.back().rec.separate)
                    stack.back().rec.separate = n;
                break;
            case StoryModel::Kind::FieldEnd:
                if (!stack.empty()) {
                    stack.back().rec.end = n;
                    done.push_back({stack.back().order, stack.back().rec});
                    stack.pop_back();
                }
                break;
            case StoryModel::Kind::Text:
                if (!stack.empty() && !stack.back().rec.separate && a.tag == Tag::InstrText)
                    stack.back().rec.instr += QString::fromUtf8(n.child_value());
                break;
            default:
                break;
            }
        }
    }
    // Inner fields close first, so a field nested in another is finished as order 1 before order
    // 0. Sorting brings the records back to the order of their begins.
    std::sort(done.begin(), done.end(), [](auto &x, auto &y) { return x.first < y.first; });
    for (auto &d : done)
        m_fields.push_back(d.second);
}

// Rescans when the dirty flag is set or the story's structure version has moved on. A rescan
// refills m_fields, so references and pointers obtained earlier must not be used after it; code
// that edits copies the record first.
const std::vector<DocumentCore::FieldRec> &DocumentCore::fields()
{
    if (m_fieldsDirty || m_fieldVersion != story->structureVersion()) {
        scanFields();
        m_fieldsDirty = false;
        m_fieldVersion = story->structureVersion();
        // The form fields among them, kept with the scan: they are asked for
        // on every form-field and bookmark lookup.
        m_formFields.clear();
        // The name index points into the old records, so it has to be rebuilt before its next use.
        m_formFieldIndexed = false;
        for (const FieldRec &f : m_fields) {
            if (!f.ffData())
                continue;
            // The first word decides, whatever its case: " FORMTEXT " is trimmed to FORMTEXT, and
            // switches after it are ignored.
            const QString code = f.instr.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (code == QLatin1String("FORMTEXT") || code == QLatin1String("FORMCHECKBOX") ||
                code == QLatin1String("FORMDROPDOWN"))
                m_formFields.push_back(&f);
        }
    }
    return m_fields;
}

// The list is a copy, but its pointers still lead into the cached records and last only until the
// next scan.
std::vector<const DocumentCore::FieldRec *> DocumentCore::formFields()
{
    fields();
    return m_formFields;
}

QString DocumentCore::formFieldName(const FieldRec &f)
{
    return names.val(f.ffData(), "name");
}

// The type comes from the elements in the form data, not from the instruction. Anything with
// neither a check box nor a list counts as a text input.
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
    if (!m_formFieldIndexed) { // by case-folded name; the first field of a name wins
        m_formFieldIndex.clear();
        for (const FieldRec *f : list) {
            const QString key = foldedName(formFieldName(*f));
            if (!m_formFieldIndex.contains(key))
                m_formFieldIndex.insert(key, f);
        }
        m_formFieldIndexed = true;
    }
    if (const FieldRec *f = m_formFieldIndex.value(foldedName(name), nullptr))
        return f;
    // A bookmark of that name around a field (round trips through other
    // editors rename one or the other).
    const BookmarkRec *b = findBookmark(name);
    // A virtual entry stands for a form field's own name and has no marks of its own to search
    // between.
    if (!b || b->virtualField)
        return nullptr;
    const auto [bs, be] = bookmarkRange(*b);
    for (const FieldRec *f : list) {
        const auto [fs, fe] = fieldRange(*f);
        // The field must lie wholly within the bookmark: for one over 10 to 20, a field at 12 to
        // 18 matches and one at 8 to 15 does not. The first match in document order wins.
        if (fs >= bs && fe <= be)
            return f;
    }
    return nullptr;
}

// The begin node identifies a field across rescans, where a record pointer would not. addFormField
// returns such a node.
const DocumentCore::FieldRec *DocumentCore::formFieldByBegin(pugi::xml_node_struct *begin)
{
    for (const FieldRec *f : formFields())
        if (f->begin.internal_object() == begin)
            return f;
    return nullptr;
}

// The range is half open and takes in the field characters themselves; the 1 added covers the end
// character. The result alone is narrower, see fieldResult.
std::pair<int, int> DocumentCore::fieldRange(const FieldRec &f)
{
    return {story->positionOf(f.begin), story->positionOf(f.end) + 1};
}

// A check box has no result text, so its state is given as "1" or "0". A field without a separator
// gives an empty string.
QString DocumentCore::fieldResult(const FieldRec &f)
{
    if (formFieldType(f) == wdFieldFormCheckBox)
        return checkBoxValue(f) ? QStringLiteral("1") : QStringLiteral("0");
    if (!f.separate)
        return {};
    return story->text(story->positionOf(f.separate) + 1, story->positionOf(f.end));
}

namespace {

// The position of a field character looked for first in the paragraph of
// `from`, where a field's end usually lies; elsewhere through the index.
int positionFrom(StoryModel &story, int from, pugi::xml_node n)
{
    const StoryModel::Block &b = story.block(story.blockIndexAt(from));
    for (const StoryModel::Atom &a : b.atoms)
        if (a.node == n.internal_object())
            return b.start + a.off;
    return story.positionOf(n);
}

} // namespace

void DocumentCore::setFieldResult(const FieldRec &field, const QString &text)
{
    // The copy keeps its node handles, which stay usable when the record behind the reference is
    // gone.
    const FieldRec f = field; // the cache may be rebuilt below
    const int type = formFieldType(f);
    if (type == wdFieldFormCheckBox)
        EOleException::raise(err::CommandNotAvailable);
    if (type == wdFieldFormDropDown) {
        pugi::xml_node dd = names.child(f.ffData(), "ddList");
        // Only listEntry children are counted, from zero, so text equal to the third entry stores
        // "2". With duplicate entries the first one is taken.
        int index = 0;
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
    // A field without a separator has no place for a result, so one is inserted just before its
    // end character, in a run formatted like the one holding the begin.
    if (!sep) {
        StoryModel::InsertPoint ip = story->splitAt(story->positionOf(f.end));
        const std::string rName = names.q("r");
        // A null ip.before means the split point is at the end of the parent, where the run is
        // appended.
        pugi::xml_node run =
            ip.before ? ip.parent.insert_child_before(rName.c_str(), ip.before) : ip.parent.append_child(rName.c_str());
        if (pugi::xml_node rPr = names.child(f.begin.parent(), "rPr"))
            run.append_copy(rPr);
        sep = run.append_child(names.q("fldChar").c_str());
        names.setAttr(sep, "fldCharType", "separate");
        // The paragraph is touched before the position is asked for, since the index has to know
        // the new node.
        if (pugi::xml_node p = story->paragraphOf(run))
            story->touch(p);
        const int at = story->positionOf(sep);
        // The separator takes one position, so live ranges shift by one. The cached record still
        // lacks it, hence the dirty flag.
        adjustRanges(at, at, 1, nullptr);
        m_fieldsDirty = true;
    }
    // With the separator at 12 and the end at 18, the text replaced is 13 to 18, and both field
    // characters survive.
    const int s = story->positionOf(sep) + 1;
    const int e = std::max(s, positionFrom(*story, s - 1, f.end));
    // An empty text field shows Word's five en spaces, so it stays clickable.
    const QString result = text.isEmpty() ? QString(5, QChar(0x2002)) : text;
    // The protection check is switched off, so a result can be set where requireEditable would
    // refuse an edit.
    replaceText(s, e, result, nullptr, false);
}

bool DocumentCore::checkBoxValue(const FieldRec &f)
{
    pugi::xml_node cb = names.child(f.ffData(), "checkBox");
    // An explicit checked element wins over the default even when it says off.
    if (names.child(cb, "checked"))
        return names.onOff(cb, "checked");
    return names.onOff(cb, "default");
}

// The state lives in the form data alone. No text moves, so ranges and the field cache need no
// update.
void DocumentCore::setCheckBoxValue(const FieldRec &f, bool value)
{
    pugi::xml_node cb = names.child(f.ffData(), "checkBox");
    if (!cb)
        EOleException::raise(err::CommandNotAvailable);
    pugi::xml_node checked = names.ensureChild(cb, "checked");
    names.setAttr(checked, "val", value ? "1" : "0");
    markChanged();
}

void DocumentCore::setFormFieldName(const FieldRec &f, const QString &name)
{
    // The record is copied because the lookups below may rebuild the cache it comes from.
    const FieldRec field = f;
    const QString old = formFieldName(field);
    pugi::xml_node nameNode = names.child(field.ffData(), "name");
    if (!nameNode) {
        nameNode = field.ffData().prepend_child(names.q("name").c_str()); // w:name leads w:ffData
    }
    names.setAttr(nameNode, "val", xmlSafeText(name).toUtf8().constData());
    markChanged();
    // Both caches take names from the form data, so they are marked stale before the lookups that
    // follow.
    m_bookmarksDirty = true;
    m_fieldsDirty = true;
    const auto [fs, fe] = fieldRange(field);
    if (!old.isEmpty()) {
        const BookmarkRec *b = findBookmark(old);
        if (b && !b->virtualField) {
            const auto [bs, be] = bookmarkRange(*b);
            // A bookmark under the old name that covers the whole field is renamed in place, which
            // keeps its marks where they are and avoids adding a second one.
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

// Builds the field run by run at start, after removing any text in the range. Returns the begin
// node, which formFieldByBegin accepts.
pugi::xml_node_struct *DocumentCore::addFormField(int start, int end, int type)
{
    requireEditable();
    start = clampPos(start);
    end = std::clamp(end, start, story->length());
    if (start < end)
        replaceText(start, end, QString(), nullptr);
    // Measured after the old text is gone, so the later difference counts only what the field
    // adds.
    const int before = story->length();
    // The formatting is read before the split and copied into each new run.
    pugi::xml_node rPr = story->runPropertiesFor(start, start);
    StoryModel::InsertPoint ip = story->splitAt(start);
    const std::string rName = names.q("r");
    auto newRun = [&]() {
        // Each run goes before the same node, or at the end of the parent, so the order of the
        // calls below is the order in the document.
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
    pugi::xml_node ff = begin.append_child(names.q("ffData").c_str());
    names.setAttr(ff.append_child(names.q("name").c_str()), "val", "");
    // Without a val attribute an on/off element such as this one means on.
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
    // The spaces around the code would otherwise be open to trimming by a reader.
    instr.append_attribute("xml:space") = "preserve";
    instr.text().set(code);
    // A check box gets no separator or result. The other types start with five en spaces, the same
    // filler setFieldResult uses for empty text.
    if (type != wdFieldFormCheckBox) {
        fldChar("separate");
        pugi::xml_node t = newRun().append_child(names.q("t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.text().set(QString(5, QChar(0x2002)).toUtf8().constData());
    }
    fldChar("end");
    // The index must take in the new runs before the length is read below. Touching the paragraph
    // does that for one paragraph; without one, the whole structure is reported changed.
    if (pugi::xml_node p = story->paragraphOf(begin))
        story->touch(p);
    else
        story->structuralChange();
    // Treated as a pure insertion: a range ending at start grows over the field.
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
    // Name and range are read first, as the nodes they come from go with the text.
    const QString name = formFieldName(field);
    const auto [fs, fe] = fieldRange(field);
    replaceText(fs, fe, QString(), nullptr);
    m_fieldsDirty = true;
    m_bookmarksDirty = true;
    if (!name.isEmpty()) {
        const BookmarkRec *b = findBookmark(name);
        if (b && !b->virtualField) {
            const auto [bs, be] = bookmarkRange(*b);
            // A bookmark over just the field, say 10 to 25, has shrunk to 10 to 10 and is deleted.
            // One over 8 to 25 still holds text at 8 to 10 and stays.
            if (bs == be)
                deleteBookmark(name);
        }
    }
}

} // namespace tb::word
