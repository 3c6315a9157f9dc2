#pragma once

// The calculations program's main window on a temporary program folder (with
// report templates from the built one) and a data folder holding case 12's
// Kalkyler folder; recorded messages and shell, and Word through the
// document engine with the desktop editor replaced (the files it was asked
// to show in visteFiler).

#include "EngineConfig.h"
#include "HovedVindu.h"
#include "TestSupport.h"
#include "WordInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// A report read back through LibreOffice in a folder and profile of its own:
// its text ("txt"), or its PDF's text laid out as on the page ("pdf", through
// pdftotext -layout). Empty when a program is missing.
inline QString lesTilbake(const QString &rapport, const QString &som)
{
    const QString prog = som == QLatin1String("pdf") ? QStringLiteral("pdftotext") : QStringLiteral("soffice");
    if (!tb::test::haveProgram(QStringLiteral("soffice")) || !tb::test::haveProgram(prog))
        return QString();
    QTemporaryDir lo(QDir::tempPath() + QStringLiteral("/tb-rapport-XXXXXX"));
    const QString docx = lo.filePath(QStringLiteral("rapport.docx"));
    if (!QFile::copy(rapport, docx))
        return QString();
    tb::test::runProgram(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(lo.filePath(QStringLiteral("profil"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         som == QLatin1String("pdf") ? QStringLiteral("pdf") : QStringLiteral("txt:Text (encoded):UTF8"),
         QStringLiteral("--outdir"), lo.path(), docx},
        300000);
    if (som == QLatin1String("pdf"))
        tb::test::runProgram(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), lo.filePath(QStringLiteral("rapport.pdf")),
                              lo.filePath(QStringLiteral("rapport.txt"))});
    return QString::fromUtf8(tb::test::readBytes(lo.filePath(QStringLiteral("rapport.txt"))));
}

class KalkProgramTest : public ::testing::Test {
protected:
    // Call from SetUp (under ASSERT_NO_FATAL_FAILURE) with the report
    // templates to copy.
    void lagMapper(std::initializer_list<const char *> rapporter)
    {
        const QString bygd = QStringLiteral(TB_BINARY_DIR "/programdir");
        prog = tmp.filePath(QStringLiteral("prog"));
        data = tmp.filePath(QStringLiteral("data"));
        kalk = data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte0012/Kalkyler");
        ASSERT_TRUE(QDir().mkpath(kalk));
        ASSERT_TRUE(QDir().mkpath(prog + QStringLiteral("/RAPPORTER")));
        for (const char *n : rapporter)
            ASSERT_TRUE(QFile::copy(bygd + "/RAPPORTER/" + n, prog + "/RAPPORTER/" + n)) << "build programdir";
        tb::word::EngineConfig::reset();
        tb::word::EngineConfig::instance().openInEditor = [this](const QString &p) {
            visteFiler << p;
            return true;
        };
        WordVersionInfo::ResetInstalledWordVersion();
        QApplication::setApplicationName(tb::kalk::HovedVindu::AppTitle);
    }
    void TearDown() override
    {
        vindu.reset();
        tb::word::EngineConfig::reset();
    }

    QTemporaryDir tmp;
    QString prog, data, kalk;
    tb::test::RecordingMessageService messages;
    tb::test::RecordingShellService shell;
    std::unique_ptr<tb::kalk::HovedVindu> vindu;
    QStringList visteFiler;
};
