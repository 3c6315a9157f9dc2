#pragma once

// The temporary program and data folders of ProgramDataTest, with helpers for
// case and user folders.

#include "FileSystem.h"
#include "ProgramDataTest.h"
#include "TestSupport.h"
#include "Konstanter.h"
#include "AktivTilstand.h"

#include <QDir>

class DataFolderTest : public tb::test::ProgramDataTest {
protected:
    QString casePath(const QString &name) const { return data + QStringLiteral("/DATA/TUNBYTTER/") + name; }
    QString userPath(const QString &name) const { return data + QStringLiteral("/DATA/BRUKERE/") + name; }

    // A case folder with the given attribute lines.
    void writeCase(const QString &name, const QStringList &attributes) const
    {
        QDir().mkpath(casePath(name));
        tb::test::writeText1252(casePath(name) + QStringLiteral("/Info.txt"), attributes);
    }
};
