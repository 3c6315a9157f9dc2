#pragma once

// Client of the land-register search proxy on the maker's web service:
// printouts of a property unit and overviews of a title holder, as PDF
// documents or as a list of items. The requests carry the access key and
// the office's token of the web service, the case the search is made for
// and the search customer identifier.
//
// Replies are capped (PDF documents at MaksPdf bytes, JSON at MaksJson); a
// PDF reply must begin with "%PDF-". Messages name the service's origin
// only, never the path, query, token or identity number.

#include "HttpClient.h"
#include "KtoApi.h"
#include "JsonKlasser.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class EGrunnbokProxy : public std::runtime_error {
public:
    enum class Art {
        Innstilling, // missing or unsafe base address
        Transport,   // no connection, time-out, TLS failure
        HttpStatus,  // an HTTP error status
        Omdirigering,
        ForStort, // a reply above the cap
        IkkePdf,  // a PDF request that got something else
        Svar,     // an overview that cannot be read
        Fil,      // a file that cannot be written
    };
    EGrunnbokProxy(Art art, const QString &melding, int status = 0);
    Art art() const { return m_art; }
    int status() const { return m_status; }
    QString Melding() const { return QString::fromStdString(what()); }

private:
    Art m_art;
    int m_status;
};

using ItemList = std::vector<std::unique_ptr<ItemClass>>;

class GrunnbokProxy {
public:
    static constexpr qint64 MaksPdf = tb::HttpRequest::PdfReplyLimit;
    static constexpr qint64 MaksJson = tb::HttpRequest::DefaultReplyLimit;

    // The installation's settings and the search customer identifier of the
    // user named by the network settings. An empty case is "Felles".
    explicit GrunnbokProxy(const QString &CurrentTunbytte = QString());
    GrunnbokProxy(KtoInnstillinger innstillinger, const QString &CurrentTunbytte, const QString &RavnlysId);

    const QString &CurrentTunbytte() const { return FCurrentTunbytte; }

    // The printout of a property unit ("knr-gnr-bnr-fnr-snr") of the type
    // "cadastre", "technical" or "historicalcadastre"; the new current document.
    const QByteArray &GetCadastrePDF(const QString &Matrikkel, const QString &Version);
    // The overview of a title holder as a PDF; the new current document.
    const QByteArray &GetCadastreOverviewPDF(const QString &Personnr);
    // The overview of a title holder as items, in reply order.
    ItemList GetCadastreOverview(const QString &Personnr);

    bool HarDokument() const { return FDocument.has_value(); }
    // The current document; empty when there is none.
    QByteArray Dokument() const { return FDocument.value_or(QByteArray()); }
    // Writes the current document whole to Path; nothing without one.
    void SaveCurrentDocument(const QString &Path) const;

    static bool ErPdf(const QByteArray &data) { return data.startsWith("%PDF-"); }

private:
    QByteArray hent(const QString &sti, const QList<std::pair<QString, QString>> &query, qint64 maks) const;
    const QByteArray &hentPdf(const QString &sti, const QList<std::pair<QString, QString>> &query);

    KtoInnstillinger m_innstillinger;
    QString FCurrentTunbytte;
    QString m_ravnlysId;
    std::optional<QByteArray> FDocument;
};
