#pragma once

// Kalk on case 12 of a realistic farm for the taxable-gain window: the
// calculation's file and the property value file copied in from fixtures
// (below tests/kalk/fixtures), the window registered, recorded messages.

#include "HovedVindu.h"
#include "KalkForm.h"
#include "Optimalisering2020.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class GevinstSakTest : public ::testing::Test {
protected:
    // Call from SetUp (under ASSERT_NO_FATAL_FAILURE) with the fixtures of
    // Kalk7.txt and SentralVerdierEiendom.csv.
    void lagSak(const QString &kalk7Fixtur, const QString &csvFixtur)
    {
        prog = tmp.filePath(QStringLiteral("prog"));
        data = tmp.filePath(QStringLiteral("data"));
        sak = data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte0012");
        ASSERT_TRUE(QDir().mkpath(sak + QStringLiteral("/Kalkyler")));
        ASSERT_TRUE(QDir().mkpath(prog));
        ASSERT_NO_FATAL_FAILURE(kopier(kalk7Fixtur, kalk7()));
        ASSERT_NO_FATAL_FAILURE(kopier(csvFixtur, csv()));
        tb::kalk::registrerOptimalisering2020();
        QApplication::setApplicationName(tb::kalk::HovedVindu::AppTitle);
    }
    void TearDown() override
    {
        vindu.reset();
        tb::kalk::fjernKalkForm(7);
    }
    static QString fixturFil(const QString &sti) { return QStringLiteral(TB_SOURCE_DIR "/tests/kalk/fixtures/") + sti; }
    static void kopier(const QString &fixturSti, const QString &til)
    {
        ASSERT_TRUE(QFile::copy(fixturFil(fixturSti), til));
        QFile::setPermissions(til, QFile::ReadOwner | QFile::WriteOwner);
    }
    QString kalk7() const { return sak + QStringLiteral("/Kalkyler/Kalk7.txt"); }
    QString csv() const { return sak + QStringLiteral("/SentralVerdierEiendom.csv"); }

    QTemporaryDir tmp;
    QString prog, data, sak;
    tb::test::RecordingMessageService messages;
    std::unique_ptr<tb::kalk::HovedVindu> vindu;
};
