// The pages' two views ("Benutzer-Ansicht" ticked or not) as the session
// sees them: the switch hides the mail link and enables the register button
// only for the full view while update polling is allowed.
#include "SessionFlow.h"

#include <gtest/gtest.h>

TEST(SessionViews, TheViewSwitchHidesTheMailLinkAndGatesTheRegisterButton)
{
    for (const UserCommand command : {UserCommand::UserViewShown, UserCommand::ExpertViewShown}) {
        const bool expert = command == UserCommand::ExpertViewShown;
        for (bool polling : {false, true}) {
            for (bool before : {false, true}) {
                SCOPED_TRACE(std::string(expert ? "full view" : "user view") + (polling ? ", polling" : "")
                             + (before ? ", link shown, button enabled" : ""));
                SessionState s;
                s.m_OnlineUpdateActive = polling;
                SessionView v;
                v.mailVisible = before;
                v.mailEnabled = true;
                v.registerEnabled = before;

                const Decision d = flow::Command(s, v, command, flow::CommandContext{});

                EXPECT_FALSE(d.view.mailVisible);
                EXPECT_TRUE(d.view.mailEnabled);
                EXPECT_EQ(d.view.registerEnabled, expert && polling);
                EXPECT_TRUE(d.steps.empty());
                EXPECT_FALSE(d.refused);
            }
        }
    }
}
