// The hand-overs to outside programs: a program that is not there is named,
// with the package that brings it, by the desktop's opener and starter.
#include "ExternalProgram.h"
#include "ShellService.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ExternalProgram, AMissingProgramIsNamedWithItsPackage)
{
    // A full path must yield the same package as the bare name, while the message still quotes the
    // program as given: "/usr/local/bin/lp" appears whole between the guillemets, yet cups-client
    // is suggested.
    const struct {
        const char *program;
        const char *package; // empty: none named
    } cases[] = {
        {"lp", "cups-client"},
        {"/usr/local/bin/lp", "cups-client"},
        {"xdg-open", "xdg-utils"},
        {"soffice", "libreoffice-writer"},
        {"ukjent-program", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        const QString text = tb::ExternalProgram::missingText(QString::fromUtf8(c.program));
        EXPECT_TRUE(text.startsWith(QStringLiteral("Programmet \u00ab%1\u00bb finnes ikke").arg(c.program)))
            << text.toStdString();
        // An empty package string has the terminator as its first character, so "ukjent-program"
        // takes the else branch, where no install hint may appear.
        if (*c.package)
            EXPECT_TRUE(text.contains(QStringLiteral("apt-get install %1").arg(c.package))) << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Installer"))) << text.toStdString();
    }
}

TEST(ExternalProgram, FindsByPathOrByName)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("verktoy"));
    ASSERT_TRUE(tb::saveBytes(script, "#!/bin/sh\n"));
    // The file exists but has no execute permission yet, so existence alone must not count as a
    // find.
    EXPECT_TRUE(tb::ExternalProgram::find(script).isEmpty()) << "not executable";
    // setPermissions replaces the whole set, so read and write are listed again beside the execute
    // bit.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(tb::ExternalProgram::find(script), script);
    // A bare name is looked up through PATH, so this needs a system with sh on it.
    EXPECT_FALSE(tb::ExternalProgram::find(QStringLiteral("sh")).isEmpty());
    EXPECT_TRUE(tb::ExternalProgram::find(dir.filePath(QStringLiteral("finnes-ikke"))).isEmpty());
    EXPECT_TRUE(tb::ExternalProgram::find(QString()).isEmpty());
}

// Without xdg-open on PATH the desktop service opens nothing and says which
// program is missing; the "OrTell" forms show it.
TEST(ExternalProgram, TheDesktopServiceNamesAMissingOpenerAndStarter)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("Skj\u00f8te.pdf"));
    ASSERT_TRUE(tb::saveBytes(doc, "%PDF-1.4\n"));
    const QByteArray path = qgetenv("PATH");
    // The temporary folder holds only the PDF, so neither xdg-open nor lp can be found by name
    // from here on.
    qputenv("PATH", QFile::encodeName(dir.path()));
    // Restores PATH on every way out of the test, including the early return of a failed ASSERT,
    // so later tests in the same process still find their programs.
    struct Tilbake {
        QByteArray path;
        ~Tilbake() { qputenv("PATH", path); }
    } tilbake{path};

    tb::test::RecordingMessageService messages;
    tb::ShellService &shell = tb::ShellService::instance();
    EXPECT_FALSE(shell.openFile(doc));
    EXPECT_TRUE(shell.lastError().contains(QStringLiteral("\u00abxdg-open\u00bb"))) << shell.lastError().toStdString();
    EXPECT_TRUE(shell.lastError().contains(QStringLiteral("xdg-utils")));
    // Plain openFile reports through lastError alone; a message here would also upset the count of
    // two below.
    EXPECT_TRUE(messages.entries.empty());

    EXPECT_FALSE(shell.openUrlOrTell(QUrl(QStringLiteral("https://www.skatteetaten.no"))));
    EXPECT_FALSE(shell.openFileOrTell(doc));
    // One message per "OrTell" call. The count is asserted first because the loop would pass
    // unnoticed on an empty list.
    ASSERT_EQ(messages.entries.size(), 2u);
    for (const QString &m : messages.texts())
        EXPECT_TRUE(m.contains(QStringLiteral("xdg-open")) && m.contains(QStringLiteral("xdg-utils")))
            << m.toStdString();

    EXPECT_FALSE(shell.startDetached(QStringLiteral("lp"), {doc}));
    // The error must now name lp, not the xdg-open left from the calls above.
    EXPECT_TRUE(shell.lastError().contains(QStringLiteral("\u00ablp\u00bb"))) << shell.lastError().toStdString();
    EXPECT_TRUE(shell.lastError().contains(QStringLiteral("cups-client")));
}

} // namespace
