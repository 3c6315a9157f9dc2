#pragma once

// The document choice of a case without widgets: the office's case types with
// their rows, the other cases that hold each document, the ticks and template
// choices, and the OK processing that writes Doknavn.txt and Linker.txt (and,
// for a new case, makes the case). Questions and messages go through the
// callbacks, so the dialog and the tests decide how they are answered.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class DokumentValg {
public:
    // The standard template's name wherever a source is named.
    static const QString StandardMal;

    struct Sak {
        QString nr;   // four-digit case number
        QString navn; // display name (attribute "Navn" of its Info.txt)
    };
    struct Rad {
        int type = 0;      // 1-based case type
        int rad = 0;       // 1-based row in the type
        QString id;        // document id
        QStringList saker; // numbers of other cases holding the document, scan order
        bool valgt = false;
        int mal = 0;          // 0 the standard template, k the k-th case of saker
        bool stempel = false; // in the case's document list when opened
        QString editNavn() const { return QStringLiteral("%1_%2").arg(type).arg(rad); }
    };
    struct Type {
        QString tittel;
        QString infoFil;  // Info/Type<k>.txt (may be missing)
        QList<int> rader; // indices into rader()
    };

    using Sporsmal = std::function<bool(const QString &text)>;
    using Melding = std::function<void(const QString &text)>;

    // Reads the types, titles and the case's files, and scans the other cases.
    // For an existing case the current case folder is the case.
    explicit DokumentValg(bool nyttTunbytte);

    bool nyttTunbytte() const { return m_ny; }
    // The written-standard switch is offered (user attribute "Målform").
    bool maalformSynlig() const { return m_maalformSynlig; }
    // The standard in force when the dialog opened; the titles of Doknavn.txt
    // and of the questions are from its file.
    bool nynorskVedStart() const { return m_nynorskStart; }
    bool nynorsk() const { return m_nynorsk; }
    void settNynorsk(bool nynorsk) { m_nynorsk = nynorsk; }

    const QList<Type> &typer() const { return m_typer; }
    const QList<Rad> &rader() const { return m_rader; }
    int maksRader() const;

    // The title of a document in the standard shown now.
    QString tittel(const QString &id) const;
    // The title from the file read at opening.
    QString startTittel(const QString &id) const;
    QString saksNavn(const QString &nr) const { return m_idNavn.value(nr); }
    // The source name of a row: the standard template or the case's display name.
    QString kilde(int rad) const;

    // Ticks a row; every other row of the same document follows.
    void settValgt(int rad, bool valgt);
    // Chooses the template of a row (0 standard, k the k-th case); every other
    // row of the same document follows.
    void settMal(int rad, int mal);

    // OK: makes the new case, asks about opened documents that are unticked
    // or get another template, and writes Doknavn.txt and Linker.txt. Throws
    // tb::EFileError when a file cannot be written; false when a new case
    // could not be made (nothing is written then).
    bool utfor(const Sporsmal &sporsmal, const Melding &melding);

    // The case folder written at the last utfor.
    QString katalog() const { return m_katalog; }

private:
    void skann(Rad &r, const QString &egenKatalog);
    int posisjon(const Rad &r, const QString &nr) const;

    bool m_ny;
    bool m_maalformSynlig = false;
    bool m_nynorskStart = false;
    bool m_nynorsk = false;
    QMap<QString, QString> m_bokmaal, m_nynorskNavn; // id (upper case) -> title
    QMap<QString, QString> m_idNavn;                 // case number -> display name
    QMap<QString, QString> m_lenker;                 // id (upper case) -> case number
    QStringList m_meny;                              // ids of Doknavn.txt (upper case)
    QList<Type> m_typer;
    QList<Rad> m_rader;
    QString m_katalog;
};
