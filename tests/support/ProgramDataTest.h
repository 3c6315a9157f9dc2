#pragma once

// A temporary program folder and data folder behind the settings object and
// the active-state objects, a fixed clock (5 March 2025, 14.07.31) and
// recorded message boxes. Fixtures derive from it and add their own files.

#include "TestSupport.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class KvernloInnstillinger;

namespace tb::test {

class ProgramDataTest : public ::testing::Test {
protected:
    ProgramDataTest();
    ~ProgramDataTest() override;

    void SetUp() override;
    void TearDown() override;

    QTemporaryDir tmp;
    QString prog; // <tmp>/prog
    QString data; // <tmp>/data
    RecordingMessageService messages;
    ScopedClock clock;
    std::unique_ptr<KvernloInnstillinger> konst;
};

} // namespace tb::test
