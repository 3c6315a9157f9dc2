#pragma once

// A temporary program folder and data folder behind the settings object and
// the active-state objects, a fixed clock (5 March 2025, 14.07) and recorded
// message boxes.

#include "FileSystem.h"
#include "TestSupport.h"
#include "VX.Data.VXConstants.h"
#include "VX.Data.VXGlobals.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + QStringLiteral("/prog");
        data = tmp.path() + QStringLiteral("/data");
        QDir().mkpath(prog);
        QDir().mkpath(data);
        konst = std::make_unique<TKvernloKonstanter>(prog);
        konst->HentSYS();
        konst->SetDataDir(data);
        KvernloKonstanter = konst.get();
        InitialiserVXGlobals();
    }

    void TearDown() override
    {
        FrigjorVXGlobals();
        KvernloKonstanter = nullptr;
    }

    QString casePath(const QString &name) const { return data + QStringLiteral("/DATA/TUNBYTTER/") + name; }
    QString userPath(const QString &name) const { return data + QStringLiteral("/DATA/BRUKERE/") + name; }

    // A case folder with the given attribute lines.
    void writeCase(const QString &name, const QStringList &attributes) const
    {
        QDir().mkpath(casePath(name));
        tb::test::writeText1252(casePath(name) + QStringLiteral("/Info.txt"), attributes);
    }

    QTemporaryDir tmp;
    QString prog;
    QString data;
    tb::test::RecordingMessageService messages;
    tb::test::ScopedClock clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7, 31))};
    std::unique_ptr<TKvernloKonstanter> konst;
};
