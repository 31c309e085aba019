// Header reads and the record read and write against the simulated
// controller: lengths from the device, short answers, wrong echoes, silence,
// babbling and a line that goes away.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>
#include <thread>

using namespace devlinktest;

namespace {

// Checks how the session moves the configuration record and the two headers, and what it leaves
// behind when that fails. Each test arranges the simulated controller with an area, faults or
// timing, runs operations through com, then compares the result code, the elapsed time, the
// progress reports and both sides' bytes. Buffers are filled with a marker value first, so a byte
// that a failed or short read should have left alone can be told from one that was stored. The
// fixture's sim, com and timing are shared by the cases of a table, so each case sets its own
// faults.
class Record : public SimFixture {
protected:
    // A record the controller holds that differs from the caller's in every byte.
    EEConfig ControllerRecord()
    {
        EEConfig c = zorsim::DefaultRecord();
        uint8_t* p = reinterpret_cast<uint8_t*>(&c);
        // The value 0xCC is kept out because the read tests fill the caller's record with it and
        // look for it afterwards. At i = 55 the formula gives 716, whose low byte is 0xCC, so 0x11
        // is stored instead. Byte 0 and the bytes from 382 on keep their default values.
        for (std::size_t i = 1; i < 382; ++i)
            p[i] = static_cast<uint8_t>(i * 13 + 1) == 0xCC ? 0x11 : static_cast<uint8_t>(i * 13 + 1);
        return c;
    }
    static EEConfig Filled(uint8_t value)
    {
        EEConfig c;
        std::memset(&c, value, sizeof c);
        return c;
    }
    // Each percentage is reported once: a done transfer reports 0 to 100,
    // one after the other; no report repeats the one before it.
    static void ExpectEachPercentOnce(const std::vector<int>& progress, bool done)
    {
        // adjacent_find returns end() when no two neighbours are equal, so an empty list passes as
        // well; callers that need a report check for that themselves.
        EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
        if (done) {
            std::vector<int> all(101);
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(progress, all);
        }
    }
};

} // namespace

TEST_F(Record, ReadLengthsAndFaults)
{
    const EEConfig theirs = ControllerRecord();
    const std::vector<uint8_t> bytes = RecordVector(theirs);
    // An expected error goes with stored = 0: even when 100 of 386 bytes arrive, none of them may
    // reach the caller's record. The two refused lengths must fail before a single byte is sent.
    const struct {
        const char* what;
        std::size_t area;        // bytes the controller holds
        int max_bytes;           // what the caller asks for
        zorsim::Faults faults;
        int expected;
        std::size_t stored;      // leading bytes of the caller's record replaced
        bool sends_nothing;
    } cases[] = {
        {"whole record", 386, 386, {}, READ_EEPROM_DONE, 386, false},
        {"shorter area", 380, 380, {}, READ_EEPROM_DONE, 380, false},
        {"longer area: 386 stored", 400, 400, {}, READ_EEPROM_DONE, 386, false},
        {"controller sends more than asked", 386, 380, {}, READ_EEPROM_DONE, 380, false},
        {"short record", 386, 386, [] { zorsim::Faults f; f.record_bytes = 100; return f; }(), READ_EEPROM_ERROR, 0, false},
        {"no answer", 386, 386, [] { zorsim::Faults f; f.silent_from_command = 'R'; return f; }(), READ_EEPROM_ERROR, 0, false},
        {"length 0", 386, 0, {}, READ_EEPROM_ERROR, 0, true},
        {"length beyond the buffer", 386, 2048, {}, READ_EEPROM_ERROR, 0, true},
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // An area longer than the record is filled up with other values: index 386 gets 0x22, the
        // low byte of 0xA0 + 386. In the 400-byte case these bytes are sent too, but the caller's
        // record has no room for them.
        std::vector<uint8_t> area(k.area);
        for (std::size_t i = 0; i < k.area; ++i)
            area[i] = i < bytes.size() ? bytes[i] : static_cast<uint8_t>(0xA0 + i);
        sim.SetConfigArea(area);
        sim.SetFaults(k.faults);
        sim.ClearLog();
        com->progress.clear();
        // A fresh marker record for each case, so bytes stored by the case before cannot pass for
        // bytes read now.
        EEConfig mine = Filled(0xCC);
        Stopwatch sw;
        EXPECT_EQ(com->ReadEeprom(&mine, static_cast<unsigned short>(k.max_bytes)), k.expected);
        EXPECT_LT(sw.Ms(), 2 * DrainMs() + 2 * T() + kSlackMs);
        const std::vector<uint8_t> got = RecordVector(mine);
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<long>(k.stored), bytes.begin()));
        EXPECT_TRUE(std::all_of(got.begin() + static_cast<long>(k.stored), got.end(), [](uint8_t b) { return b == 0xCC; }))
            << "bytes beyond what was read keep the caller's content";
        // This has to be an ASSERT, since back() on an empty vector is undefined. Refused lengths
        // report progress too: their last value is 0, as for every failed read here.
        ASSERT_FALSE(com->progress.empty());
        EXPECT_EQ(com->progress.back(), k.expected == READ_EEPROM_DONE ? 100 : 0);
        ExpectEachPercentOnce(com->progress, k.expected == READ_EEPROM_DONE);
        if (k.sends_nothing) {
            // The controller gets time to take whatever is on the line before its count is read;
            // otherwise a byte still under way would be missed.
            Settle();
            EXPECT_EQ(sim.ReceivedCount(), 0u);
        }
    }
}

// A PC that waits for the processor for a moment in the middle of a record
// write, as a busy machine makes it, has not given up: the controller takes
// the rest of the record.
TEST_F(Record, AWriteGoesOnAfterThePcWaitedForTheProcessor)
{
    Open();
    // The test speaks the protocol itself on the session's descriptor, which lets it choose the
    // exact byte before which the PC pauses.
    const int h = com->UniFd.ifd;
    const std::vector<uint8_t> record = RecordVector(ControllerRecord());
    ASSERT_TRUE(SendRaw(h, {kComCmdWriteEe}));
    // The count comes low byte first: 0x82 + 0x01 * 256 = 130 + 256 = 386.
    ASSERT_EQ(ReceiveRaw(h, 3, 2000), (std::vector<uint8_t>{kComAnsWriteEe, 0x82, 0x01})) << "386 bytes";
    for (std::size_t i = 0; i < record.size(); ++i) {
        // The pause falls after the echoes of bytes 0 to 99, so the controller is waiting for byte
        // 100 with the transfer half open.
        if (i == 100)
            std::this_thread::sleep_for(std::chrono::milliseconds(zortest::kBusyMachineStallMs));
        ASSERT_TRUE(SendRaw(h, {record[i]}));
        // One byte goes out at a time, and the next only after its echo. ASSERT ends the test at
        // the first missing echo instead of waiting 2000 ms for each of the remaining bytes.
        ASSERT_EQ(ReceiveRaw(h, 1, 2000), std::vector<uint8_t>{record[i]}) << "the echo of byte " << i;
    }
    Settle();
    EXPECT_EQ(sim.LastWrite(), record);
    EXPECT_EQ(sim.ConfigArea(), record);
}

TEST_F(Record, ReadOnALineThatGoesAway)
{
    zorsim::Faults f;
    f.hangup_on_command = 'R';
    sim.SetFaults(f);
    Open();
    EEConfig mine = Filled(0xCC);
    Stopwatch sw;
    EXPECT_EQ(com->ReadEeprom(&mine, 386), READ_EEPROM_ERROR);
    // The bound has no receive time-out in it: a line that is gone must end the read at once,
    // unlike a controller that is merely silent.
    EXPECT_LT(sw.Ms(), DrainMs() + kSlackMs);
    EXPECT_EQ(RecordVector(mine), RecordVector(Filled(0xCC)));
    EXPECT_NE(com->LastSystemError(), 0);
    // The session does not recover by itself; a later operation on the lost line fails as well.
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
}

TEST_F(Record, WriteLengthsAndFaults)
{
    const EEConfig mine = ControllerRecord();
    const std::vector<uint8_t> before(386, 0x77);
    // The controller's count must equal the length asked for: 380 against 386 and 400 against 386
    // both end after 'W' with no data sent. Lengths 0 and 387 do not even get that far. With the
    // wrong echo at byte 100, bytes 0 to 100 have gone out, which makes 101 bytes, and 101 of 386
    // is just over 26 percent. A last_progress of -1 means that nothing is reported at all.
    const struct {
        const char* what;
        std::size_t area;
        int max_bytes;
        zorsim::Faults faults;
        int expected;
        bool sends_command;  // 'W' goes out
        int data_sent;       // record bytes sent after 'W' (-1: all)
        int last_progress;
    } cases[] = {
        {"whole record", 386, 386, {}, WRITE_EEPROM_DONE, true, -1, 100},
        {"shorter area", 380, 380, {}, WRITE_EEPROM_DONE, true, -1, 100},
        {"area shorter than the record", 380, 386, {}, UNKNOW_RESULT, true, 0, -1},
        {"controller count larger", 386, 386, [] { zorsim::Faults f; f.write_count = 400; return f; }(), UNKNOW_RESULT, true, 0, -1},
        {"record length beyond 386", 400, 387, {}, UNKNOW_RESULT, false, 0, -1},
        {"record length 0", 386, 0, {}, UNKNOW_RESULT, false, 0, -1},
        {"wrong echo at byte 100", 386, 386, [] { zorsim::Faults f; f.wrong_echo_at = 100; return f; }(), WRITE_EEPROM_ERROR, true, 101, 26},
        {"no answer", 386, 386, [] { zorsim::Faults f; f.silent_from_command = 'W'; return f; }(), WRITE_EEPROM_ERROR, true, 0, 0},
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The copy stops at 386 because before holds no more; resize then adds the last 14 bytes
        // of the 400-byte area with the same value.
        std::vector<uint8_t> area(before.begin(), before.begin() + static_cast<long>(std::min<std::size_t>(k.area, 386)));
        area.resize(k.area, 0x77);
        sim.SetConfigArea(area);
        sim.SetFaults(k.faults);
        sim.ClearLog();
        com->progress.clear();
        EEConfig copy = mine;
        Stopwatch sw;
        EXPECT_EQ(com->WriteEeprom(&copy, static_cast<unsigned short>(k.max_bytes)), k.expected);
        EXPECT_LT(sw.Ms(), 2 * DrainMs() + 3 * 2 * T() + kSlackMs);
        Settle();
        const std::vector<uint8_t> received = sim.Received();
        if (!k.sends_command) {
            EXPECT_TRUE(received.empty());
        } else {
            ASSERT_FALSE(received.empty());
            const std::vector<uint8_t> data = ReceivedAfter(kComCmdWriteEe);
            const std::size_t expected_data = k.data_sent < 0 ? static_cast<std::size_t>(k.max_bytes)
                                                              : static_cast<std::size_t>(k.data_sent);
            EXPECT_EQ(data.size(), expected_data);
            const std::vector<uint8_t> record = RecordVector(mine);
            EXPECT_TRUE(std::equal(data.begin(), data.end(), record.begin())) << "only the record's bytes";
        }
        // Comparing whole vectors checks the length too: after a write of 380 bytes the area must
        // still be 380 bytes long.
        if (k.expected == WRITE_EEPROM_DONE) {
            const std::vector<uint8_t> record = RecordVector(mine);
            EXPECT_EQ(sim.ConfigArea(), std::vector<uint8_t>(record.begin(), record.begin() + k.max_bytes));
        } else {
            // This also holds for the wrong echo, where 101 bytes had already arrived: a transfer
            // that breaks off must not leave a partly new record in the controller.
            EXPECT_EQ(sim.ConfigArea(), area) << "the controller's record is unchanged";
        }
        if (k.last_progress >= 0) {
            ASSERT_FALSE(com->progress.empty());
            EXPECT_EQ(com->progress.back(), k.last_progress);
            ExpectEachPercentOnce(com->progress, k.expected == WRITE_EEPROM_DONE);
        } else {
            EXPECT_TRUE(com->progress.empty());
        }
        EXPECT_EQ(RecordVector(copy), RecordVector(mine)) << "the caller's record is not changed";
    }
}

TEST_F(Record, HeaderReadsNeedTheWholeHeader)
{
    // Each case spoils one header and leaves the other whole, so the failed read must not disturb
    // the good one that precedes or follows it on the same session.
    const struct {
        const char* what;
        zorsim::Faults faults;
        bool hw_done;
        bool fw_done;
    } cases[] = {
        {"short hardware header", [] { zorsim::Faults f; f.hw_header_bytes = 20; return f; }(), false, true},
        {"firmware header one byte short", [] { zorsim::Faults f; f.fw_header_bytes = 47; return f; }(), true, false},
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        sim.SetFaults(k.faults);
        Boot_Header_t hw;
        // memset also sets any padding, which the memcmp calls below compare along with the
        // fields.
        std::memset(&hw, 0xCD, sizeof hw);
        FW_Header_t fw;
        std::memset(&fw, 0xCD, sizeof fw);
        Stopwatch sw;
        EXPECT_EQ(com->ReadHwInfo(&hw), k.hw_done ? READ_TARGET_HW_INFO_DONE : READ_TARGET_HW_INFO_ERROR);
        EXPECT_EQ(com->ReadFwInfo(&fw), k.fw_done ? READ_TARGET_FW_INFO_DONE : READ_TARGET_FW_INFO_ERROR);
        EXPECT_LT(sw.Ms(), 4 * DrainMs() + 45 * T() + kSlackMs);
        const Boot_Header_t sim_hw = sim.HwHeader();
        const FW_Header_t sim_fw = sim.FwHeader();
        Boot_Header_t untouched_hw;
        std::memset(&untouched_hw, 0xCD, sizeof untouched_hw);
        FW_Header_t untouched_fw;
        std::memset(&untouched_fw, 0xCD, sizeof untouched_fw);
        EXPECT_EQ(0, std::memcmp(&hw, k.hw_done ? &sim_hw : &untouched_hw, sizeof hw));
        EXPECT_EQ(0, std::memcmp(&fw, k.fw_done ? &sim_fw : &untouched_fw, sizeof fw));
    }
}

TEST_F(Record, SilentAndBabblingControllers)
{
    // Set before Open so that the session starts with it; the wait is then 45 * 20 = 900 ms.
    timing.recv_timeout_ms = 20; // a silent 'H' waits 45 * T
    Open();
    zorsim::Faults silent;
    silent.silent_from_command = 'H';
    sim.SetFaults(silent);
    Boot_Header_t hw;
    std::memset(&hw, 0xCD, sizeof hw);
    Stopwatch sw1;
    EXPECT_EQ(com->ReadHwInfo(&hw), READ_TARGET_HW_INFO_ERROR);
    EXPECT_GE(sw1.Ms(), 45 * 20);
    EXPECT_LT(sw1.Ms(), 2 * DrainMs() + 45 * 20 + kSlackMs);
    EXPECT_TRUE(LayerAtDefaults()) << "the session's T is applied only while it runs";

    zorsim::Faults babble;
    babble.babble = true;
    // The new faults replace the old ones as a whole, so the silence on 'H' ends here.
    sim.SetFaults(babble);
    FW_Header_t fw;
    std::memset(&fw, 0xCD, sizeof fw);
    Stopwatch sw2;
    EXPECT_EQ(com->ReadFwInfo(&fw), READ_TARGET_FW_INFO_ERROR);
    // While bytes keep coming the line never falls quiet, so only the limit can end the drain; the
    // read then fails and leaves fw as it was.
    EXPECT_GE(sw2.Ms(), timing.drain_limit_ms) << "the drain gives up at its bound";
    EXPECT_LT(sw2.Ms(), timing.drain_limit_ms + DrainMs() + kSlackMs);
    FW_Header_t untouched;
    std::memset(&untouched, 0xCD, sizeof untouched);
    EXPECT_EQ(0, std::memcmp(&fw, &untouched, sizeof fw));
}
