#pragma once

// The office's own document templates without widgets: the case types with
// their Word documents, the titles in either written standard, and the own
// templates in the template case's Dokumenter folder (made from the shipped
// template on first use, deleted on request).

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class EgneMaler {
public:
    struct Type {
        QString tittel;
        QStringList dokNavn; // the rows that have a Word template, in file order
    };

    // Makes the template case again when its folder, its Dokumenter folder
    // or its Info.txt is missing. Throws tb::EFileError when it cannot.
    static void SikreMalTunbytte();

    // Reads the case types Type1.txt .. TypeN.txt and the titles of the
    // standard the user's attribute "Bokmål" gives. Rows naming a PDF
    // document (no Word template) and empty rows are left out. The names of
    // missing title files are in manglendeFiler().
    EgneMaler();

    const QList<Type> &typer() const { return m_typer; }
    // The largest number of rows of any type.
    int maksRader() const;

    // The user's attribute "Bokmål" (true when missing or unreadable).
    bool brukerBokmaal() const { return m_brukerBokmaal; }
    bool nynorsk() const { return m_nynorsk; }
    // Switches the titles to the other standard; reads its file again.
    void settNynorsk(bool nynorsk);
    // The title of a document in the standard shown (empty when unknown).
    QString tittel(const QString &dokNavn) const { return m_titler.value(dokNavn.toUpper()); }
    QStringList manglendeFiler() const { return m_mangler; }

    // The own template of a document, and whether it exists.
    static QString EgenMal(const QString &dokNavn);
    static bool HarEgenMal(const QString &dokNavn);
    // The shipped template an own template is made from.
    static QString LevertMal(const QString &dokNavn, bool bokmaal);
    // The own template, copied from the shipped one (bokmål or nynorsk) when
    // there is none yet. A shipped template that is missing leaves nothing
    // behind; the path is returned all the same, so that opening it fails.
    static QString OpprettEgenMal(const QString &dokNavn, bool bokmaal);
    // Deletes the own template. True when it is gone (or never was); false,
    // with the file kept, while it is open in the editor or the engine or
    // when it cannot be removed.
    static bool SlettEgenMal(const QString &dokNavn);

private:
    void lesTitler();

    QList<Type> m_typer;
    QMap<QString, QString> m_titler; // DokNavn (upper case) -> title
    QStringList m_mangler;
    bool m_brukerBokmaal = true;
    bool m_nynorsk = false;
};
