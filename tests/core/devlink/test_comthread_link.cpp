// Link check, configuration-area check, baud negotiation, and opening and
// closing the session's port, against the simulated controller.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <termios.h>

using namespace devlinktest;

namespace {

class Link : public SimFixture {
protected:
    speed_t PcSpeed()
    {
        struct termios t;
        EXPECT_EQ(tcgetattr(com->UniFd.ifd, &t), 0);
        return cfgetospeed(&t);
    }
    bool SentSwitch()
    {
        const std::vector<uint8_t> c = sim.Commands();
        return std::find(c.begin(), c.end(), COM_CMD_BAUD_SWITCH) != c.end();
    }
};

} // namespace

TEST_F(Link, LinkCheck)
{
    const struct {
        const char* what;
        zorsim::LoginState state;
        uint32_t controller_baud;
        int expected;
    } cases[] = {
        {"logged in at the same rate", zorsim::LoginState::LoggedIn, 115200, LINK_CHECK_DONE},
        {"logged in at another rate", zorsim::LoginState::LoggedIn, 9600, LINK_CHECK_ERROR},
        {"waiting for a login", zorsim::LoginState::Waiting, 115200, LINK_CHECK_ERROR},
        {"without power", zorsim::LoginState::Off, 115200, LINK_CHECK_ERROR},
    };
    Open(115200, false);
    for (const auto& k : cases) {
        sim.SetBaud(k.controller_baud);
        sim.SetLoginState(k.state);
        Stopwatch sw;
        EXPECT_EQ(com->CheckLink(), k.expected) << k.what;
        EXPECT_LT(sw.Ms(), 500 + 600 + kSlackMs) << k.what;
        EXPECT_EQ(serial_recv_timeout, RecvTimeout()) << k.what;
    }
}

TEST_F(Link, ConfigurationAreaCheck)
{
    const struct {
        int answer;
        int expected;
    } cases[] = {
        {'i', CHECK_FIRMWARE_INIT_EE_DONE},
        {'x', CHECK_FIRMWARE_INIT_EE_DONE},
        {'-', CHECK_FIRMWARE_INIT_EE_ERROR},
        {-1, CHECK_FIRMWARE_INIT_EE_ERROR},
    };
    Open();
    for (const auto& k : cases) {
        sim.SetInitEEAnswer(k.answer);
        Stopwatch sw;
        EXPECT_EQ(com->CheckFirmwareInitEE(), k.expected) << k.answer;
        const long long ms = sw.Ms();
        if (k.answer < 0) {
            EXPECT_GE(ms, 6000) << "a silent controller gets 2 * 3000 ms";
            EXPECT_LT(ms, 7000 + kSlackMs);
        }
        EXPECT_EQ(serial_recv_timeout, RecvTimeout());
    }
}

TEST_F(Link, BaudNegotiation)
{
    const struct {
        const char* what;
        int64_t offer;
        int offer_bytes;
        bool silent;
        int expected;
        bool sends_switch;
        speed_t pc_after;
    } cases[] = {
        {"57600", 57600, 4, false, 57600, true, B57600},
        {"115200", 115200, 4, false, 115200, true, B115200},
        {"above the range", 250000, 4, false, 9600, false, B9600},
        {"below the range", 4800, 4, false, 9600, false, B9600},
        {"not a rate of the table", 14400, 4, false, -1, false, B9600},
        {"two bytes only", 115200, 2, false, -1, false, B9600},
        {"no answer", 115200, 4, true, -1, false, B9600},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        sim.ClearLog();
        zorsim::Faults f;
        f.baud_answer = k.offer;
        f.baud_answer_bytes = k.offer_bytes;
        if (k.silent)
            f.silent_from_command = COM_CMD_BAUD_QUERY;
        sim.SetFaults(f);
        Open(9600, true);
        Stopwatch sw;
        EXPECT_EQ(com->ChangeBaudTarget(), k.expected);
        EXPECT_LT(sw.Ms(), 5 * RecvTimeout() + 600 + kSlackMs);
        EXPECT_EQ(SentSwitch(), k.sends_switch);
        EXPECT_EQ(PcSpeed(), k.pc_after);
        if (!k.silent) {
            EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE) << "both sides still agree";
        }
        com.reset();
    }
}

TEST_F(Link, AnIgnoredSwitchLosesTheLink)
{
    zorsim::Faults f;
    f.ignore_baud_switch = true;
    sim.SetFaults(f);
    Open(9600, true);
    EXPECT_EQ(com->ChangeBaudTarget(), 115200);
    EXPECT_EQ(sim.Baud(), 9600u);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
}

TEST_F(Link, OpeningAndClosing)
{
    RecordingCom none(0, path.c_str(), nullptr);
    EXPECT_EQ(none.ComOpen(), 0);
    EXPECT_EQ(none.UniFd.ifd, -1);

    RecordingCom missing(9600, "/dev/zor-no-such-adapter", nullptr);
    EXPECT_EQ(missing.ComOpen(), -1);
    EXPECT_EQ(missing.UniFd.ifd, -1);
    EXPECT_EQ(missing.LastSystemError(), ENOENT);

    {
        RecordingCom first(9600, path.c_str(), nullptr);
        ASSERT_EQ(first.ComOpen(), 1);
        RecordingCom second(9600, path.c_str(), nullptr);
        EXPECT_EQ(second.ComOpen(), -1);
        EXPECT_EQ(ser_error_kind(second.LastSystemError()), SerialErrorKind::Busy);
        EXPECT_EQ(first.ComOpen(), 1) << "opening an open session again";
        EXPECT_EQ(first.SetBaudHostOnly(250000), -1);
    } // the destructor releases the port
    RecordingCom third(9600, path.c_str(), nullptr);
    EXPECT_EQ(third.ComOpen(), 1);
    EXPECT_EQ(third.ComClose(), 0);
    EXPECT_EQ(third.ComClose(), 0);

    // Every operation on a closed session fails at once with its own error.
    Stopwatch sw;
    EEConfig c{};
    FW_Header_t fw{};
    Boot_Header_t hw{};
    EXPECT_EQ(third.Login(), LOGIN_TARGET_ERROR);
    EXPECT_EQ(third.CheckLink(), LINK_CHECK_ERROR);
    EXPECT_EQ(third.CheckFirmwareInitEE(), CHECK_FIRMWARE_INIT_EE_ERROR);
    EXPECT_EQ(third.ReadHwInfo(&hw), READ_TARGET_HW_INFO_ERROR);
    EXPECT_EQ(third.ReadFwInfo(&fw), READ_TARGET_FW_INFO_ERROR);
    EXPECT_EQ(third.ChangeBaudTarget(), -1);
    EXPECT_EQ(third.ReadEeprom(&c, 386), READ_EEPROM_ERROR);
    EXPECT_EQ(third.WriteEeprom(&c, 386), WRITE_EEPROM_ERROR);
    EXPECT_EQ(third.SetBaudHostOnly(9600), -1);
    EXPECT_EQ(third.LastSystemError(), EBADF);
    EXPECT_LT(sw.Ms(), kSlackMs);
    EXPECT_EQ(serial_recv_timeout, RecvTimeout());
}
