// SPDX-License-Identifier: GPL-3.0-or-later
// Every test starts from the program's state as a new run has it, whatever
// ran before it in the same process and in whatever order.
#include "app/program.h"
#include "app/program_state.h"
#include "common/translate.h"

#include <gtest/gtest.h>

namespace
{
// The test process's run state (the match session, the screen, the
// animation, the link and the connection's lines), bound for the whole
// process; ResetProgramState puts fresh values in it before every test.
const CRunScope run;

class FreshState : public testing::EmptyTestEventListener
{
  public:
    void OnTestStart(const testing::TestInfo&) override
    {
        ResetProgramState();
        // The tests read the program's own English whatever the desktop's
        // language is; a test of another language chooses it.
        ApplyLanguage("en");
    }
};

class FreshStateEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    }
};

[[maybe_unused]] testing::Environment* const freshState =
    testing::AddGlobalTestEnvironment(new FreshStateEnvironment);
} // namespace
