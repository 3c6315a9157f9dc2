#pragma once

// A PDF viewer that holds its own copy of the document: shown from bytes or
// a file, printed page by page as images through a print dialog (or into
// the test's PDF file, see TextPrinter::setPdfRedirect).

#include <QBuffer>
#include <QByteArray>
#include <QWidget>

class QPdfDocument;
class QPdfView;
class QPrinter;

namespace tb {

class PdfVisning : public QWidget {
    Q_OBJECT
public:
    explicit PdfVisning(QWidget *parent = nullptr);
    ~PdfVisning() override;

    // False (and an empty viewer) when the data is no readable PDF.
    bool visData(const QByteArray &data);
    bool visFil(const QString &path);
    void tom();

    bool harDokument() const;
    int sider() const;
    const QByteArray &data() const { return m_data; }

    // Shows the print dialog; false when cancelled or printing failed.
    bool skrivUt(QWidget *parent = nullptr);
    bool skrivTil(QPrinter &printer);

    QPdfView *view = nullptr;
    QPdfDocument *document = nullptr;

private:
    QPdfView *lagView(QPdfDocument *doc);

    QByteArray m_data;
    QBuffer m_buffer;
};

} // namespace tb
