#pragma once

#include "windowprobe.h"

#include <dialogs.h>

#include <gtest/gtest.h>

// A test whose message boxes, file and print dialogs answer from the driver's queues: each test starts
// with empty queues and nothing recorded, and leaves no answer behind for the next.
class ScriptedDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { startScriptedDialogs(); }
    void TearDown() override { ui::Dialogs::instance().clearQueues(); }
};
