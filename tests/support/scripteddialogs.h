#pragma once

#include <dialogs.h>

#include <gtest/gtest.h>

// A test whose message boxes, file and print dialogs answer from the driver's queues: each test starts
// with empty queues and nothing recorded, and leaves no answer behind for the next.
class ScriptedDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui::Dialogs::instance().setScripted(true);
        ui::Dialogs::instance().clearQueues();
        ui::Dialogs::instance().shown().clear();
    }
    void TearDown() override { ui::Dialogs::instance().clearQueues(); }
};
