#pragma once

// The Info.txt files of the case folders, read in steps that threads can
// share: the listing, each file's bytes, then the fields of the cases as
// HentTunbytterFelt gives them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "TextFile.h"

#include <vector>

class TunbytteFiler {
public:
    // The case folders of root ("Tunbytte" and four digits), sorted as
    // fs::list sorts names; nothing read yet.
    explicit TunbytteFiler(const QString &root);

    qsizetype Antall() const { return m_navn.size(); }
    // The folder of file i, as the fields give it.
    QString Katalog(qsizetype i) const;
    // Whether katalog is spelled exactly as Katalog(i).
    bool ErKatalog(qsizetype i, const QString &katalog) const;
    // Reads the bytes of file i as its path spells it. Thread-safe for
    // different i; each i once.
    void Les(qsizetype i);
    // The cases' fields (see HentTunbytterFelt). A file not read, or not
    // opened as spelled, is read here as TextFile::load reads it.
    QList<QStringList> Felt(bool Alle, bool Arkiverte, bool Aktive);
    // The fields of file i, the same way, read through info; false (felt
    // untouched) when the file is not one of the cases asked for or cannot
    // be read. Thread-safe for different i, each i once.
    bool Felt(qsizetype i, bool Alle, bool Arkiverte, bool Aktive, QStringList &felt, tb::TextFile &info);

private:
    QString m_root;
    QStringList m_navn;
    std::vector<QByteArray> m_bytes;
    std::vector<char> m_lest;
};
