#pragma once

// The fields of a fillable PDF form, read and written through qpdf. The file
// is read whole into memory, so qpdf never holds it open; a save writes the
// new file beside the old one and renames it over it. No window and no
// message box: failures come back as Norwegian message texts.

#include <QList>
#include <QString>

#include <memory>

class PdfForm {
public:
    // The kinds of field, numbered as the form filler knows them.
    enum Kind {
        Text = 0,
        CheckBox = 1,
        Radio = 2,
        PushButton = 3,
        Signature = 4,
        ListBox = 6,
        ComboBox = 7,
    };

    struct Field {
        QString name; // the full name, parts joined with "."
        Kind kind = Text;
        // What the field holds as text: the value of a text, radio or choice
        // field, "True" or "False" for a check box, the caption of a push
        // button, nothing for a signature.
        QString text;
    };

    PdfForm();
    ~PdfForm();
    PdfForm(const PdfForm &) = delete;
    PdfForm &operator=(const PdfForm &) = delete;

    // Reads the form. Empty when it loaded; otherwise the message, and the
    // form holds no field. An encrypted file is refused.
    QString load(const QString &path);
    bool isLoaded() const;

    // The terminal fields, depth first in the order of the form's field tree.
    const QList<Field> &fields() const { return FFields; }

    // Writes field i back: its default value goes, its read-only mark is
    // cleared, and its value is set from text: a check box is ticked for
    // "true" and cleared for "false" (letter case ignored) and keeps its
    // state for any other text; a text field gets the text; a radio group or
    // choice field gets it when it differs from what it holds (a radio group
    // only a state one of its buttons has); a push button and a signature
    // keep their value.
    void write(int i, const QString &text);

    // Writes the form over path: text values shown by the viewer
    // (NeedAppearances), no XFA part. Empty on success, else the message;
    // on failure the file stays as it was.
    QString save(const QString &path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QList<Field> FFields;
};
