// The session against the controller simulator, without a window: the
// connect as the user starts it, with the keep-alive timer running.
#include "SessionTestSupport.h"

using namespace sessiontest;

TEST_F(SessionTest, ConnectShowsTheControllerAndKeepsTheLinkAlive)
{
    MakeWithSim();
    EXPECT_TRUE(win.view.connect.enabled);
    EXPECT_EQ(win.view.connect.label, "Verbinden");

    session->Command(UserCommand::Connect);
    EXPECT_EQ(win.view.connect.label, "Abbruch");
    EXPECT_EQ(win.view.statusSmall.text, "connect");
    ASSERT_TRUE(PumpUntil([this] { return session->LatestCommand() == LINK_CHECK; }));
    EXPECT_EQ(win.view.statusSmall.text, "OK");
    EXPECT_EQ(win.view.connect.label, "Neu verbinden");
    EXPECT_TRUE(win.view.readEnabled);
    EXPECT_TRUE(win.view.writeEnabled);
    EXPECT_TRUE(win.view.pagesEnabled);
    EXPECT_EQ(win.view.serialNr, "4711");
    EXPECT_EQ(win.view.fwVersion, "1.03600");
    EXPECT_GE(win.recordsShown, 1);
    // The connection is shown twice at the connect's end; its text once.
    const std::string& status = win.view.status.text;
    const std::string connected = "Verbindung hergestellt";
    const std::size_t first = status.find(connected);
    ASSERT_NE(first, std::string::npos) << status;
    EXPECT_EQ(status.find(connected, first + 1), std::string::npos) << status;
    EXPECT_TRUE(session->State().m_connect_status);

    // The keep-alive: link checks one after the other.
    const std::size_t before = CountCommand(0xEA);
    ASSERT_TRUE(PumpUntil([&] { return CountCommand(0xEA) >= before + 3; }));
    EXPECT_FALSE(win.view.connect.enabled); // the polling cycle keeps it disabled
}
