/*
 * Moves values between the child controls of a box and one delimited record line, and locks,
 * opens, empties or marks those controls. The tag and field order live as dynamic properties on
 * the widgets, so nothing is stored here. BoksKontroller lists the children, sortedEntries picks
 * and orders those with tag 1, and FeltKontroller hands them to DetaljTilListe and ListeTilDetalj.
 * Both walk that same sequence, so a line can be read back only while tags and order are as they
 * were when it was written.
 */
#include "KontrollBoks.h"

#include "NumberEdit.h"
#include "Konvertering.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVariant>
#include <QtDebug>

namespace {

const char *const tagProperty = "tag";
const char *const fieldOrderProperty = "fieldOrder";

// Changes Base on a copy of the widget's palette, so its other colours stay as they are.
void setBaseColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

bool isMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

bool isEditLike(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || isMemo(w) || qobject_cast<const QComboBox *>(w);
}

// Memo text with CR LF line breaks, as the record lines keep them.
QString memoText(const QWidget *w)
{
    QString t;
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        t = p->toPlainText();
    else if (auto *te = qobject_cast<const QTextEdit *>(w))
        t = te->toPlainText();
    return t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The reverse of memoText: CR LF becomes a single LF, so that a round trip does not add characters
// at the line breaks.
void setMemoText(QWidget *w, QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setPlainText(t);
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        te->setPlainText(t);
}

QString editText(const QLineEdit *e)
{
    // With an input mask, text() leaves out the blank positions; displayText() keeps them, so the
    // characters stay in their places.
    return e->inputMask().isEmpty() ? e->text() : e->displayText();
}

// Lines with these delimiters hold their fields in the record codec.
bool codecDelimiter(QChar delimiter)
{
    return delimiter == u',' || delimiter == u';';
}

// A plain value in a line with this delimiter.
QString escapeValue(const QString &v, QChar delimiter)
{
    if (codecDelimiter(delimiter))
        return EncodeRecordField(v, delimiter);
    return v;
}

// A plain value as ItemPart gave it.
QString unescapeValue(const QString &v, QChar delimiter)
{
    if (delimiter == u';')
        return DecodeRecordField(v);
    return v; // "," fields come decoded from ItemPart
}

// One data control: its place in the BoksKontroller list and the two keys it is sorted by.
struct Entry {
    int index;
    int key1;
    int key2;
};

// Picks the controls with tag 1 and sorts them by (key1, key2). The declared order is used only if
// each of them has one: with three data controls and two orders, 2 < 3 switches the whole box to
// geometry. A box without data controls gives an empty list.
std::vector<Entry> sortedEntries(const QWidget *box, bool byGeometry)
{
    const QList<QWidget *> controls = BoksKontroller(box);
    if (!byGeometry) {
        int declared = 0;
        int data = 0;
        for (QWidget *w : controls) {
            if (Tag(w) != 1)
                continue;
            ++data;
            if (FeltRekkefolge(w) >= 0)
                ++declared;
        }
        if (declared > 0 && declared < data)
            qWarning("Box %s: only some data controls have a field order; ordering by geometry",
                     qPrintable(box->objectName()));
        byGeometry = declared < data;
    }
    std::vector<Entry> list;
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *w = controls.at(i);
        if (Tag(w) != 1)
            continue;
        const Entry e =
            byGeometry ? Entry{i, w->geometry().top(), w->geometry().left()} : Entry{i, FeltRekkefolge(w), 0};
        auto pos = list.begin();
        // Steps past entries with smaller or equal keys. (10,5) put into (10,2), (10,8), (30,0)
        // stops at (10,8) and lands between the first two. Equal keys keep their child order.
        while (pos != list.end() && !(pos->key1 > e.key1 || (pos->key1 == e.key1 && pos->key2 > e.key2)))
            ++pos;
        list.insert(pos, e);
    }
    return list;
}

} // namespace

int Tag(const QWidget *control)
{
    return control ? control->property(tagProperty).toInt() : 0;
}

void SettTag(QWidget *control, int tag)
{
    control->setProperty(tagProperty, tag);
}

int FeltRekkefolge(const QWidget *control)
{
    const QVariant v = control ? control->property(fieldOrderProperty) : QVariant();
    // 0 is a valid first position, so a missing property must give -1 rather than the 0 of an
    // invalid QVariant.
    return v.isValid() ? v.toInt() : -1;
}

void SettFeltRekkefolge(QWidget *control, int order)
{
    control->setProperty(fieldOrderProperty, order);
}

void SettDataFelter(QWidget *box, std::initializer_list<QWidget *> fields)
{
    int order = 0;
    for (QWidget *w : fields) {
        // Only a warning: the widget is still tagged and numbered, but BoksKontroller looks at
        // direct children, so the box's routines will not find it.
        if (w->parentWidget() != box)
            qWarning("SettDataFelter: %s is not a direct child of %s", qPrintable(w->objectName()),
                     qPrintable(box->objectName()));
        SettTag(w, 1);
        SettFeltRekkefolge(w, order++);
    }
}

QList<QWidget *> BoksKontroller(const QWidget *box)
{
    QList<QWidget *> out;
    if (!box)
        return out;
    // Positions in the result count widgets only, not layouts or other child objects. Qt reorders
    // children when a widget is raised or lowered, so an index must not be kept for later.
    for (QObject *o : box->children()) {
        if (o->isWidgetType())
            out << static_cast<QWidget *>(o);
    }
    return out;
}

QColor SperretFarge()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor ApenFarge()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor MerketFarge()
{
    return QApplication::palette().color(QPalette::ToolTipBase);
}

// Disabling the box blocks input to its children whatever their tag; the loop only changes how
// tagged controls look. OpneFelter must undo each branch here.
void SperrFelter(QWidget *Box)
{
    Box->setEnabled(false);
    for (QWidget *w : BoksKontroller(Box)) {
        if (Tag(w) <= 0)
            continue;
        if (isEditLike(w))
            setBaseColour(w, SperretFarge());
        else if (qobject_cast<QCheckBox *>(w))
            w->setEnabled(false);
        else if (qobject_cast<QLabel *>(w) || qobject_cast<QPushButton *>(w))
            w->hide();
    }
}

void OpneFelter(QWidget *Box)
{
    Box->setEnabled(true);
    for (QWidget *w : BoksKontroller(Box)) {
        if (Tag(w) <= 0)
            continue;
        if (isEditLike(w))
            setBaseColour(w, ApenFarge());
        else if (qobject_cast<QCheckBox *>(w))
            w->setEnabled(true);
        else if (qobject_cast<QLabel *>(w) || qobject_cast<QPushButton *>(w))
            w->show();
    }
}

// Empties the data controls and enables the box, but does not restore colours or hidden controls;
// that takes OpneFelter. Combo boxes keep their choice.
void TomFelter(QWidget *Box)
{
    Box->setEnabled(true);
    for (QWidget *w : BoksKontroller(Box)) {
        if (Tag(w) != 1)
            continue;
        // Tested before QLineEdit, since a NumberEdit also passes that cast and would then be
        // emptied without going through SetTextAndValue.
        if (auto *ne = qobject_cast<NumberEdit *>(w))
            ne->SetTextAndValue(QString());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (isMemo(w))
            setMemoText(w, QString());
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->clear();
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(false);
    }
}

QStringList LagSortertKomponentListe(const QWidget *Box)
{
    QStringList out;
    for (const Entry &e : sortedEntries(Box, false))
        out << QStringLiteral("%1;%2;%3").arg(e.index).arg(e.key1).arg(e.key2);
    return out;
}

QList<QWidget *> SkjermRekkefolge(const QWidget *Box)
{
    const QList<QWidget *> controls = BoksKontroller(Box);
    QList<QWidget *> out;
    // Forces geometry even when an order is declared, which makes the result comparable with
    // FeltKontroller.
    for (const Entry &e : sortedEntries(Box, true))
        out << controls.at(e.index);
    return out;
}

QList<QWidget *> FeltKontroller(const QWidget *Box)
{
    const QList<QWidget *> controls = BoksKontroller(Box);
    QList<QWidget *> out;
    for (const Entry &e : sortedEntries(Box, false))
        out << controls.at(e.index);
    return out;
}

// Writes one field per data control. A kind with no branch leaves value empty but still gets its
// delimiter, so x, a combo box and z give "x;;z".
QString DetaljTilListe(const QWidget *Box, QChar Delimiter)
{
    QString result;
    for (const QWidget *w : FeltKontroller(Box)) {
        QString value;
        if (auto *e = qobject_cast<const QLineEdit *>(w))
            value = escapeValue(editText(e), Delimiter);
        else if (isMemo(w))
            value = codecDelimiter(Delimiter) ? escapeValue(memoText(w), Delimiter) : MemoToStr(memoText(w));
        else if (auto *l = qobject_cast<const QLabel *>(w))
            value = escapeValue(l->text(), Delimiter);
        else if (auto *c = qobject_cast<const QCheckBox *>(w))
            value = BoolToStr(c->isChecked());
        result += value;
        result += Delimiter;
    }
    // Drops the delimiter after the last field; on a box without data controls the string is empty
    // and chop does nothing.
    result.chop(1);
    return result;
}

void ListeTilDetalj(QWidget *Box, const QString &data, QChar Delimiter)
{
    int k = 0;
    for (QWidget *w : FeltKontroller(Box)) {
        // k advances for each control, also one that no branch sets, so the later fields still
        // meet their own controls.
        const QString field = ItemPart(data, k++, Delimiter);
        if (auto *ne = qobject_cast<NumberEdit *>(w))
            ne->SetTextAndValue(unescapeValue(field, Delimiter));
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(unescapeValue(field, Delimiter));
        else if (isMemo(w))
            setMemoText(w, codecDelimiter(Delimiter) ? unescapeValue(field, Delimiter) : StrToMemo(field));
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(unescapeValue(field, Delimiter));
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(StrToBool(field));
    }
}

// Looks at edits and memos whatever their tag, and gives those without a hit the open colour,
// which also clears earlier marks.
void MerkFelt(QWidget *Box, const QString &data)
{
    for (QWidget *w : BoksKontroller(Box)) {
        QString text;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            text = e->text();
        else if (isMemo(w))
            text = memoText(w);
        else
            continue;
        // contains() is true for an empty string, so without the first test an empty search would
        // mark each field.
        const bool hit = !data.isEmpty() && text.contains(data, Qt::CaseSensitive);
        setBaseColour(w, hit ? MerketFarge() : ApenFarge());
    }
}
