/*
 * Flattens a form's field tree into a list, edits the fields through qpdf handles and serialises
 * the whole document again. load walks the tree and fills two lists in step, the handles in
 * Impl::fields and the name, kind and text in FFields, so index i of write means the same field in
 * both. write changes only the document in memory, and save puts it on disk. qpdf reads from the
 * byte array held in Impl, so those bytes must outlive the QPDF object.
 */
#include "PdfForm.h"

#include "FileError.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <set>
#include <vector>

namespace {

// Bits of the field flags /Ff. The PDF standard counts bits from 1, so its bit 16 is 1 << 15 here.
// The button bits and the combo bit mean something only together with the matching /FT.
constexpr long long kReadOnly = 1;
constexpr long long kRadio = 1 << 15;
constexpr long long kPushButton = 1 << 16;
constexpr long long kCombo = 1 << 17;
// A deeper field tree is taken as damaged (or a loop).
constexpr int kMaxDepth = 32;

// Anything but a string, a missing key's null included, gives an empty text instead of a qpdf type
// error.
QString utf8(QPDFObjectHandle h)
{
    return h.isString() ? QString::fromStdString(h.getUTF8Value()) : QString();
}

// qpdf keeps the slash in a name, so "/2" comes back as "2".
QString nameText(QPDFObjectHandle h)
{
    return h.isName() ? QString::fromStdString(h.getName()).mid(1) : QString();
}

// The field's own key, else the nearest parent's.
QPDFObjectHandle inherited(QPDFObjectHandle field, const char *key)
{
    // The bound also ends the climb when /Parent links form a loop. At the top node the missing
    // /Parent gives null, which is no dictionary.
    for (int depth = 0; depth < kMaxDepth && field.isDictionary(); ++depth) {
        if (field.hasKey(key))
            return field.getKey(key);
        field = field.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

long long flags(QPDFObjectHandle field)
{
    QPDFObjectHandle ff = inherited(field, "/Ff");
    return ff.isInteger() ? ff.getIntValue() : 0;
}

// The widgets of a terminal field: its kids, or the field itself.
std::vector<QPDFObjectHandle> widgets(QPDFObjectHandle field)
{
    // A field without /Kids is merged with its only widget. The handles returned refer to the
    // document's own objects, so a key replaced through one of them changes the document.
    QPDFObjectHandle kids = field.getKey("/Kids");
    if (!kids.isArray())
        return {field};
    std::vector<QPDFObjectHandle> out;
    for (int i = 0; i < kids.getArrayNItems(); ++i)
        if (kids.getArrayItem(i).isDictionary())
            out.push_back(kids.getArrayItem(i));
    return out;
}

// The names of a widget's normal appearance states, "/Off" left out.
std::vector<std::string> onStates(QPDFObjectHandle widget)
{
    std::vector<std::string> out;
    // /N is a dictionary of states for check boxes and radio buttons. For other fields it is a
    // single stream, which gives no states.
    QPDFObjectHandle n =
        widget.getKey("/AP").isDictionary() ? widget.getKey("/AP").getKey("/N") : QPDFObjectHandle::newNull();
    // getKeys returns a sorted set, so the states come in name order and not in file order.
    if (n.isDictionary())
        for (const std::string &k : n.getKeys())
            if (k != "/Off")
                out.push_back(k);
    return out;
}

// When known comes back false, /FT is absent or unfamiliar and the returned Text must be ignored.
PdfForm::Kind kindOf(QPDFObjectHandle field, bool *known)
{
    QPDFObjectHandle ft = inherited(field, "/FT");
    const std::string type = ft.isName() ? ft.getName() : std::string();
    const long long ff = flags(field);
    *known = true;
    if (type == "/Tx")
        return PdfForm::Text;
    // The push button bit is tested before the radio bit, so it decides if both are set. A button
    // with neither is a check box.
    if (type == "/Btn")
        return (ff & kPushButton) ? PdfForm::PushButton : (ff & kRadio) ? PdfForm::Radio : PdfForm::CheckBox;
    if (type == "/Sig")
        return PdfForm::Signature;
    if (type == "/Ch")
        return (ff & kCombo) ? PdfForm::ComboBox : PdfForm::ListBox;
    *known = false;
    return PdfForm::Text;
}

bool isChecked(QPDFObjectHandle field)
{
    // The value decides whenever it is a name, even when the widget's /AS says something else.
    QPDFObjectHandle v = inherited(field, "/V");
    if (v.isName())
        return v.getName() != "/Off";
    // No value: the look of the first widget.
    auto w = widgets(field);
    return !w.empty() && w.front().getKey("/AS").isName() && w.front().getKey("/AS").getName() != "/Off";
}

QString textOf(QPDFObjectHandle field, PdfForm::Kind kind)
{
    switch (kind) {
    case PdfForm::Text:
        return utf8(inherited(field, "/V"));
    case PdfForm::CheckBox:
        return isChecked(field) ? QStringLiteral("True") : QStringLiteral("False");
    case PdfForm::Radio:
        // This is the state name of the chosen button, the same form of text that write expects
        // for a radio group.
        return nameText(inherited(field, "/V"));
    case PdfForm::PushButton: {
        auto w = widgets(field);
        QPDFObjectHandle mk = w.empty() ? QPDFObjectHandle::newNull() : w.front().getKey("/MK");
        return mk.isDictionary() ? utf8(mk.getKey("/CA")) : QString();
    }
    case PdfForm::Signature:
        return QString();
    case PdfForm::ListBox:
    case PdfForm::ComboBox: {
        QPDFObjectHandle v = inherited(field, "/V");
        // A list with several selections holds an array, of which the first entry alone is
        // reported.
        if (v.isArray())
            return v.getArrayNItems() > 0 ? utf8(v.getArrayItem(0)) : QString();
        return utf8(v);
    }
    }
    return QString();
}

QString encrypted(const QString &path)
{
    return QStringLiteral("PDF-dokumentet er kryptert eller passordbeskyttet og kan ikke fylles ut:\r\n%1")
        .arg(QDir::toNativeSeparators(path));
}

QString damaged(const QString &path)
{
    return QStringLiteral("PDF-dokumentet kan ikke leses. Filen er skadet eller er ikke en PDF-fil:\r\n%1")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

struct PdfForm::Impl {
    // Declared before pdf because members are destroyed in reverse order: the QPDF object goes
    // first and its source bytes after it.
    QByteArray bytes; // the file read; qpdf reads from here
    std::unique_ptr<QPDF> pdf;
    std::vector<QPDFObjectHandle> fields;

    void walk(QPDFObjectHandle node, const QString &prefix, int depth, std::set<QPDFObjGen> &seen,
              QList<PdfForm::Field> &out)
    {
        // The set of visited objects stops loops and keeps a field that is reached twice from
        // being listed twice.
        if (!node.isDictionary() || depth > kMaxDepth || !seen.insert(node.getObjGen()).second)
            return;
        const QString part = utf8(node.getKey("/T"));
        // A node without /T adds nothing to the name. A part "b" below the prefix "a" gives "a.b".
        const QString name = part.isEmpty() ? prefix : prefix.isEmpty() ? part : prefix + QLatin1Char('.') + part;
        QPDFObjectHandle kids = node.getKey("/Kids");
        bool kidFields = false;
        // Kids with a /T are fields of their own, and one is enough to make this node a group.
        // Otherwise the kids are just the widgets of this field.
        if (kids.isArray())
            for (int i = 0; i < kids.getArrayNItems(); ++i)
                if (kids.getArrayItem(i).isDictionary() && kids.getArrayItem(i).hasKey("/T"))
                    kidFields = true;
        if (kidFields) {
            for (int i = 0; i < kids.getArrayNItems(); ++i)
                walk(kids.getArrayItem(i), name, depth + 1, seen, out);
            return;
        }
        bool known = false;
        const PdfForm::Kind kind = kindOf(node, &known);
        if (!known)
            return;
        // Both lists grow together here. A field of unknown type has already returned, so it is
        // absent from both and the indexes stay equal.
        fields.push_back(node);
        out.push_back({name, kind, textOf(node, kind)});
    }
};

PdfForm::PdfForm()
    : d(std::make_unique<Impl>())
{}

PdfForm::~PdfForm() = default;

bool PdfForm::isLoaded() const
{
    return d->pdf != nullptr;
}

QString PdfForm::load(const QString &path)
{
    // A fresh Impl drops the earlier document, so a failed load never leaves old fields behind.
    d = std::make_unique<Impl>();
    FFields.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Finner ikke fil:\r\n") + QDir::toNativeSeparators(path);
    d->bytes = f.readAll();
    f.close();
    auto pdf = std::make_unique<QPDF>();
    try {
        pdf->setSuppressWarnings(true);
        // Without recovery a broken file throws and is reported as damaged, instead of being
        // rebuilt by guesswork and later saved in that shape.
        pdf->setAttemptRecovery(false);
        const std::string description = QFile::encodeName(path).toStdString();
        // qpdf does not copy the buffer, so d->bytes must stay unchanged while the document is in
        // use.
        pdf->processMemoryFile(description.c_str(), d->bytes.constData(), size_t(d->bytes.size()));
        // A file encrypted with an empty user password opens without an exception, so it has to be
        // caught here. One that needs a password throws and ends in the handler below.
        if (pdf->isEncrypted()) {
            pdf.reset();
            d = std::make_unique<Impl>();
            return encrypted(path);
        }
        // A PDF without a form loads successfully with an empty field list.
        QPDFObjectHandle acro = pdf->getRoot().getKey("/AcroForm");
        QPDFObjectHandle top = acro.isDictionary() ? acro.getKey("/Fields") : QPDFObjectHandle::newNull();
        std::set<QPDFObjGen> seen;
        if (top.isArray())
            for (int i = 0; i < top.getArrayNItems(); ++i)
                d->walk(top.getArrayItem(i), QString(), 0, seen, FFields);
    } catch (const QPDFExc &e) {
        pdf.reset(); // before the bytes it reads from
        d = std::make_unique<Impl>();
        FFields.clear();
        return e.getErrorCode() == qpdf_e_password ? encrypted(path) : damaged(path);
    } catch (const std::exception &) {
        pdf.reset();
        d = std::make_unique<Impl>();
        FFields.clear();
        return damaged(path);
    }
    // Set last, so isLoaded is true only after the whole tree has been read.
    d->pdf = std::move(pdf);
    return QString();
}

void PdfForm::write(int i, const QString &text)
{
    // An index out of range, or a call without a loaded form, changes nothing.
    if (!d->pdf || i < 0 || i >= int(d->fields.size()))
        return;
    QPDFObjectHandle field = d->fields[size_t(i)];
    Field &info = FFields[i];

    // No default value anywhere up the tree, no read-only mark.
    QPDFObjectHandle up = field;
    // This happens for every kind of field, also when the value stays the same. Removing /DV from
    // a parent takes it away from the sibling fields too.
    for (int depth = 0; depth < kMaxDepth && up.isDictionary(); ++depth) {
        up.removeKey("/DV");
        up = up.getKey("/Parent");
    }
    // The flags may come from a parent, but the result is stored on the field itself, so siblings
    // keep theirs. Flags of 3 become 2: only the lowest bit goes.
    const long long ff = flags(field);
    if (ff & kReadOnly)
        field.replaceKey("/Ff", QPDFObjectHandle::newInteger(ff & ~kReadOnly));

    switch (info.kind) {
    case Text:
    case ListBox:
    case ComboBox:
        // An unchanged text leaves both the value and the existing appearance alone.
        if (text != info.text) {
            field.replaceKey("/V", QPDFObjectHandle::newUnicodeString(text.toStdString()));
            // The old look would show the old value: the viewer draws anew.
            for (QPDFObjectHandle w : widgets(field))
                w.removeKey("/AP");
            info.text = text;
        }
        break;
    case CheckBox: {
        const bool on = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        const bool off = text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
        // Any other text keeps the tick as it is, though the default value and the read-only mark
        // are already gone.
        if (!on && !off)
            break;
        std::string value = "/Off";
        for (QPDFObjectHandle w : widgets(field)) {
            const auto states = onStates(w);
            // Widgets of one field may name their ticked state differently, so each gets its own,
            // or "/Yes" if it has none. With "/A" on the first and "/B" on the second, the field's
            // value becomes "/A".
            const std::string state = on ? (states.empty() ? std::string("/Yes") : states.front()) : "/Off";
            w.replaceKey("/AS", QPDFObjectHandle::newName(state));
            if (on && value == "/Off")
                value = state;
        }
        field.replaceKey("/V", QPDFObjectHandle::newName(value));
        info.text = on ? QStringLiteral("True") : QStringLiteral("False");
        break;
    }
    case Radio: {
        // An empty text does not clear the group, so a choice once made can be changed but not
        // removed here.
        if (text == info.text || text.isEmpty())
            break;
        const std::string state = "/" + text.toStdString();
        bool found = false;
        for (QPDFObjectHandle w : widgets(field))
            for (const std::string &s : onStates(w))
                found = found || s == state;
        // A value that no button carries would leave the group with nothing selected, so the old
        // choice stays.
        if (!found)
            break;
        // Each button without the state is turned off, which removes the mark of the earlier
        // choice.
        for (QPDFObjectHandle w : widgets(field)) {
            bool has = false;
            for (const std::string &s : onStates(w))
                has = has || s == state;
            w.replaceKey("/AS", QPDFObjectHandle::newName(has ? state : "/Off"));
        }
        field.replaceKey("/V", QPDFObjectHandle::newName(state));
        info.text = text;
        break;
    }
    case PushButton:
    case Signature:
        break;
    }
}

QString PdfForm::save(const QString &path)
{
    if (!d->pdf)
        return damaged(path);
    QByteArray out;
    try {
        QPDFObjectHandle acro = d->pdf->getRoot().getKey("/AcroForm");
        if (acro.isDictionary()) {
            // Needed because write removes the appearance of changed texts; the viewer must build
            // them from the values.
            acro.replaceKey("/NeedAppearances", QPDFObjectHandle::newBool(true));
            // A viewer that supports XFA would show that part with its own data instead of the
            // fields changed here.
            acro.removeKey("/XFA");
        }
        // The document is built entirely in memory first, so a qpdf error returns before the
        // target file is touched.
        QPDFWriter w(*d->pdf);
        w.setOutputMemory();
        w.write();
        const std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
        // A deep copy is made, since the writer's buffer goes away at the end of this block.
        out = QByteArray(reinterpret_cast<const char *>(b->getBuffer()), qsizetype(b->getSize()));
    } catch (const std::exception &) {
        return damaged(path);
    }
    if (!tb::saveBytes(path, out))
        return tb::fileErrorText(path);
    return QString();
}
