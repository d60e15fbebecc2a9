// SPDX-License-Identifier: GPL-3.0-or-later
// The run's state is one value that its owner holds: a scope binds the
// run's names to a fresh state of its own and, when it goes, gives back the
// binding it replaced untouched (a test's program made inside the test
// process's run).
#include "app/program.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<const void*> Bound()
{
    return {matchSession, screen, matchAnimation, netLink, netStatus};
}
} // namespace

TEST(RunScope, BindsAFreshStateOfItsOwnAndGivesTheReplacedOneBack)
{
    const std::vector<const void*> outer = Bound();
    for (const void* name : outer)
    {
        ASSERT_NE(name, nullptr);
    }
    CMatch selected;
    ASSERT_TRUE(selected.Select(3));
    matchSession->Replace(selected);
    screen->mode = Playing;
    netStatus->notice = "the outer run's";
    netLink->counts.sent = 3;
    {
        const CRunScope inner;
        const std::vector<const void*> bound = Bound();
        for (size_t n = 0; n < bound.size(); ++n)
        {
            EXPECT_NE(bound[n], nullptr) << n;
            EXPECT_NE(bound[n], outer[n]) << n;
        }
        EXPECT_EQ(screen->mode, MainMenu);
        EXPECT_TRUE(netStatus->notice.empty());
        EXPECT_EQ(netLink->counts.sent, 0u);
        EXPECT_TRUE(matchSession->Match() == CMatch());
        screen->mode = InGameMenu;
        netStatus->notice = "the inner run's";
    }
    EXPECT_EQ(Bound(), outer);
    EXPECT_TRUE(matchSession->Match() == selected);
    EXPECT_EQ(screen->mode, Playing);
    EXPECT_EQ(netStatus->notice, "the outer run's");
    EXPECT_EQ(netLink->counts.sent, 3u);
}
