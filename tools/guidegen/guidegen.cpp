// guidegen <sources> <pdf folder>
//
// Writes the PDF guides of the help folder (HJELP/pdf) from readable sources:
// every <sources>/<folder>/<name>.txt becomes <pdf folder>/<folder>/<name>.pdf.
// The output is the same byte for byte on every run (no dates, a fixed id).
//
// Guide source (UTF-8), one paragraph per line:
//   # text          the title (the first line; also the PDF's title)
//   ## text         a heading
//   - text          a bullet point (consecutive lines make one list)
//   | a | b |       a table row (consecutive rows make one table; the first
//                   row is the header)
//   > text          a note in a frame
//   other text      a paragraph; an empty line is skipped
// In the text, *text* is bold.

#include "../common/Kildefil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <cstdio>
#include <string>
#include <stdexcept>

namespace {

using kilde::lesUtf8;

QString inline_(const QString &text)
{
    QString s = text.toHtmlEscaped();
    static const QRegularExpression fet(QStringLiteral("\\*([^*]+)\\*"));
    s.replace(fet, QStringLiteral("<b>\\1</b>"));
    return s;
}

const char *kCss = "body { font-size: 10.5pt; }"
                   "h1 { font-size: 17pt; color: #15315e; margin-bottom: 10px; }"
                   "h2 { font-size: 12.5pt; color: #15315e; margin-top: 14px; margin-bottom: 4px; }"
                   "p { margin-top: 0px; margin-bottom: 7px; }"
                   "li { margin-bottom: 3px; }"
                   "th { background-color: #dfe6f0; text-align: left; }"
                   "td, th { padding: 3px; }";

struct Veileder {
    QString tittel;
    QString html;
};

Veileder tilHtml(const QString &source)
{
    Veileder v;
    QStringList lines = source.split(QLatin1Char('\n'));
    QString body;
    enum { Ingen, Liste, Tabell } blokk = Ingen;
    bool forsteRad = false;
    auto lukk = [&] {
        if (blokk == Liste)
            body += QStringLiteral("</ul>");
        else if (blokk == Tabell)
            body += QStringLiteral("</table>");
        blokk = Ingen;
    };
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1String("- "))) {
            if (blokk != Liste) {
                lukk();
                body += QStringLiteral("<ul>");
                blokk = Liste;
            }
            body += QStringLiteral("<li>") + inline_(line.mid(2)) + QStringLiteral("</li>");
            continue;
        }
        if (line.startsWith(QLatin1Char('|'))) {
            if (blokk != Tabell) {
                lukk();
                body += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                                       "style=\"border-color: #8090a8; margin-bottom: 8px;\">");
                blokk = Tabell;
                forsteRad = true;
            }
            QStringList cells = line.split(QLatin1Char('|'));
            cells.removeFirst();
            if (!cells.isEmpty() && cells.last().trimmed().isEmpty())
                cells.removeLast();
            body += QStringLiteral("<tr>");
            for (const QString &c : cells)
                body += (forsteRad ? QStringLiteral("<th>") : QStringLiteral("<td>")) + inline_(c.trimmed()) +
                        (forsteRad ? QStringLiteral("</th>") : QStringLiteral("</td>"));
            body += QStringLiteral("</tr>");
            forsteRad = false;
            continue;
        }
        lukk();
        if (line.startsWith(QLatin1String("# "))) {
            if (v.tittel.isEmpty())
                v.tittel = line.mid(2).trimmed();
            body += QStringLiteral("<h1>") + inline_(line.mid(2)) + QStringLiteral("</h1>");
        } else if (line.startsWith(QLatin1String("## "))) {
            body += QStringLiteral("<h2>") + inline_(line.mid(3)) + QStringLiteral("</h2>");
        } else if (line.startsWith(QLatin1String("> "))) {
            body += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" width=\"100%\" "
                                   "style=\"border-color: #8090a8; margin-bottom: 8px;\"><tr><td "
                                   "style=\"background-color: #f2f5f9;\">") +
                    inline_(line.mid(2)) + QStringLiteral("</td></tr></table>");
        } else {
            body += QStringLiteral("<p>") + inline_(line) + QStringLiteral("</p>");
        }
    }
    lukk();
    if (v.tittel.isEmpty())
        throw std::runtime_error("a guide needs a title line \"# \"");
    v.html = QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
    return v;
}

// Six capital letters from a font's name (FNV-1a).
std::string subsetTag(const std::string &fontName)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : fontName)
        h = (h ^ c) * 16777619u;
    std::string tag;
    for (int i = 0; i < 6; ++i, h /= 26)
        tag += char('A' + h % 26);
    return tag;
}

QByteArray lagPdf(const Veileder &v, const QString &tmpPath)
{
    {
        QPdfWriter w(tmpPath);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        w.setResolution(300);
        w.setTitle(v.tittel);
        w.setCreator(QStringLiteral("Tunbytte"));
        QTextDocument doc;
        QFont font;
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
        font.setPointSizeF(10.5);
        doc.setDefaultFont(font);
        doc.setDefaultStyleSheet(QString::fromLatin1(kCss));
        doc.setHtml(v.html);
        doc.setDocumentMargin(0);
        doc.print(&w);
    }
    // Without the writer's date, with a fixed id and with subset tags taken
    // from the font's name (the writer's tags follow the order in which it
    // happened to meet the fonts), so that a new run writes the same bytes.
    QPDF pdf;
    pdf.processFile(QFile::encodeName(tmpPath).constData());
    for (QPDFObjectHandle o : pdf.getAllObjects()) {
        if (!o.isDictionary())
            continue;
        for (const char *key : {"/BaseFont", "/FontName"}) {
            QPDFObjectHandle n = o.getKey(key);
            if (!n.isName())
                continue;
            const std::string name = n.getName();
            if (name.size() > 8 && name[7] == '+')
                o.replaceKey(key, QPDFObjectHandle::newName("/" + subsetTag(name.substr(8)) + "+" + name.substr(8)));
        }
    }
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        info.removeKey("/CreationDate");
        info.removeKey("/ModDate");
    }
    const QString ut = tmpPath + QStringLiteral(".2");
    {
        QPDFWriter w(pdf, QFile::encodeName(ut).constData());
        w.setStaticID(true);
        w.write();
    }
    QFile f(ut);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + ut.toStdString());
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(ut);
    QFile::remove(tmpPath);
    return bytes;
}

void skriv(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.exists() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
        return; // unchanged: keep the time stamp
    f.close();
    const QString tmp = path + QStringLiteral(".tmp");
    QFile t(tmp);
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate) || t.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + tmp.toStdString());
    t.close();
    QFile::remove(path);
    if (!QFile::rename(tmp, path))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: guidegen <sources> <pdf folder>\n");
        return 2;
    }
    // Fonts and layout need the GUI module; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString src = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    try {
        const QDir kilder(src);
        for (const QString &mappe : kilder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString til = out + QLatin1Char('/') + mappe;
            if (!QDir().mkpath(til))
                throw std::runtime_error("cannot make " + til.toStdString());
            for (const QString &navn :
                 QDir(src + QLatin1Char('/') + mappe).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
                const Veileder v = tilHtml(lesUtf8(src + QLatin1Char('/') + mappe + QLatin1Char('/') + navn));
                skriv(til + QLatin1Char('/') + QFileInfo(navn).completeBaseName() + QStringLiteral(".pdf"),
                      lagPdf(v, til + QStringLiteral("/.guidegen.tmp")));
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "guidegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
