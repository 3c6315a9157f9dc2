#include "CaseWindow_fixture.h"

#include "EngineConfig.h"
#include "VX.Data.TunbytteOversiktDataModule.h"
#include "VX.Data.VXConstants.h"
#include "VX.Data.VXGlobals.h"
#include "VX.Utils.ConversionUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

void CaseWindowTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    prog = tmp.path() + QStringLiteral("/prog");
    data = tmp.path() + QStringLiteral("/data");
    QDir().mkpath(prog);
    QDir().mkpath(userDir());
    konst = std::make_unique<TKvernloKonstanter>(prog);
    konst->HentSYS();
    konst->SetDataDir(data);
    konst->KONSTANTER.WebHoved = QStringLiteral("www.tunbytte.no");
    KvernloKonstanter = konst.get();
    InitialiserVXGlobals();
    writeFile(userDir() + QStringLiteral("/Info.txt"), {QStringLiteral("Navn=Kari R\u00e5dgiver"),
                                                        QStringLiteral("AktivtTunbytte=0")});
    AktivBruker->HentBrukerAttributter();
    writeCase(1, QStringLiteral("Ola Nordmann"));

    tb::word::EngineConfig::reset();
    tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
        editorOpened << path;
        return true;
    };
}

void CaseWindowTest::TearDown()
{
    DM_TunbytteOversikt = nullptr;
    liste.reset();
    FrigjorVXGlobals();
    KvernloKonstanter = nullptr;
    tb::word::EngineConfig::reset();
}

void CaseWindowTest::openCase(int id)
{
    liste = std::make_unique<TDM_TunbytteOversikt>();
    DM_TunbytteOversikt = liste.get();
    liste->HentTunbytteOversikt();
    AktivtTunbytte->ByttAktivtTunbytte(id);
}

QString CaseWindowTest::caseDir(int id) const
{
    return data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte") + SifferTilString(id, 4);
}

QString CaseWindowTest::userDir() const
{
    return data + QStringLiteral("/DATA/BRUKERE/Bruker0");
}

QString CaseWindowTest::officeDocs() const
{
    return data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte9999/Dokumenter");
}

void CaseWindowTest::writeCase(int id, const QString &seller)
{
    const QString dir = caseDir(id);
    for (const char *sub : {"Dokumenter", "EgneDok", "Kalkyler"})
        QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub));
    writeFile(dir + QStringLiteral("/Info.txt"),
              {QStringLiteral("Navn=") + seller, QStringLiteral("Tunbytte=Generasjonsskifte"),
               QStringLiteral("Aktiv=True"), QStringLiteral("CreationDate=05.03.25"),
               QStringLiteral("Opprettet av=Kari R\u00e5dgiver")});
}

namespace {

void addEntry(zip_t *z, const char *name, const QByteArray &bytes)
{
    void *copy = std::malloc(size_t(bytes.size()));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
    if (!src || zip_file_add(z, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
        throw std::runtime_error("zip_file_add");
}

} // namespace

void CaseWindowTest::writeDocx(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    const QByteArray doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                                          "2006/main\"><w:body><w:p><w:r><w:t>%1</w:t></w:r></w:p><w:sectPr/>"
                                          "</w:body></w:document>")
                               .arg(text.toHtmlEscaped())
                               .toUtf8();
    QFile::remove(path);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error("zip_open");
    addEntry(z, "[Content_Types].xml", types);
    addEntry(z, "_rels/.rels", rels);
    addEntry(z, "word/document.xml", doc);
    if (zip_close(z) < 0)
        throw std::runtime_error("zip_close");
}

QString CaseWindowTest::docxText(const QString &path)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, "word/document.xml", 0, &st) == 0) {
        zip_file_t *f = zip_fopen(z, "word/document.xml", 0);
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    // The text of the w:t elements.
    QString xml = QString::fromUtf8(out), text;
    qsizetype pos = 0;
    while ((pos = xml.indexOf(QLatin1String("<w:t"), pos)) >= 0) {
        const qsizetype start = xml.indexOf(QLatin1Char('>'), pos) + 1;
        const qsizetype end = xml.indexOf(QLatin1String("</w:t>"), start);
        if (end < 0)
            break;
        text += xml.mid(start, end - start);
        pos = end;
    }
    return text;
}
