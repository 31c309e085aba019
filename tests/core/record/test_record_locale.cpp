// Numbers in the texts of the pages are written and read with a point,
// whatever LC_NUMERIC holds. The test program runs with LC_NUMERIC set to
// de_DE.UTF-8, whose decimal separator is a comma.
#include "MappingTestSupport.h"
#include "PlausibleRecord.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

using namespace maptest;

class GermanNumbers : public testing::Test {
protected:
    void SetUp() override
    {
        // From the environment; set here as well when run by hand.
        const char* env = std::setlocale(LC_NUMERIC, "");
        if (!env || std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
            ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "locales-all is needed";
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", 3.3);
        ASSERT_STREQ(buf, "3,30") << "the numeric locale is not in effect";
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(GermanNumbers, ShownTextsUseAPoint)
{
    EEConfig c = zortest::PlausibleRecord();
    c.CurrentGain = 100;
    c.BattType = 2;
    c.BattLimit = 33;
    c.VoltLimitLow = 1234;
    c.LiMotor_H = 0x0180;
    c.FanVoltage = 74;
    c.BecVoltage = 120;
    c.WorkHours_L = 3600 + 36;
    c.MotPolePairs = 7;
    c.LambdaMotor_L = 0x673B;
    MappingContext ctx;
    ctx.fwVersion = 103600;
    ctx.fwType = 0x1853;
    ctx.becEnabled = true;
    const ShowResult r = RecordToControls(c, ctx);
    EXPECT_EQ(r.values.Text(Ctl::textCtrlFixedVoltage), "3.30");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlUBatAlarmMin), "12.34");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlLi), "1.500000");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlFanVoltage), "7.40V(fix)");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlBecVoltage), "12.00");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlUsageTime), "   1.01");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlMotoKv), "500.02");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlGovSpeed), "1.48");
}

TEST_F(GermanNumbers, TextsAreReadWithAPoint)
{
    EEConfig c = zortest::PlausibleRecord();
    c.CurrentGain = 100;
    c.MotPolePairs = 7;
    MappingContext ctx;
    ctx.becEnabled = true;
    ctx.becSliderMax = 123;
    const ShowResult shown = RecordToControls(c, ctx);
    const ControlValues controls = Simulate(shown, InitialControls(), ctx);
    ControlValues v = controls;
    v[Ctl::checkBoxFixedVoltage].num = 1;
    v[Ctl::textCtrlFixedVoltage].text = "7.5";
    v[Ctl::textCtrlUBatAlarmMin].text = "0.29";
    v[Ctl::textCtrlBecVoltage].text = "12.00";
    v[Ctl::textCtrlLi].text = "1.5";
    v[Ctl::textCtrlMotoKv].text = "500";
    v[Ctl::textCtrlRxFails].text = "12.9";
    WriteBackResult r = ControlsToRecord(shown.record, controls, v, CtlSet(), ctx, kPresetTables);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.record.BattLimit, 75);
    EXPECT_EQ(r.record.VoltLimitLow, 29);
    EXPECT_EQ(r.record.BecVoltage, 120);
    EXPECT_EQ(r.record.LiMotor_H, 0x0180);
    EXPECT_EQ(r.record.LambdaMotor_L, 0x673B);
    EXPECT_EQ(r.record.TxDropouts, 12);
    EXPECT_EQ(r.diagnostics, std::vector<std::string>{"VoltLimitLow: 29\n"});
    bool lambdaText = false;
    for (const ShowAction& a : r.actions)
        lambdaText = lambdaText || (a.ctl == Ctl::textCtrlMotoLambda && a.value.text == "0.001575");
    EXPECT_TRUE(lambdaText);
    bool becText = false;
    for (const ShowAction& a : r.actions)
        becText = becText || (a.ctl == Ctl::textCtrlBecVoltage && a.value.text == "12.00");
    EXPECT_TRUE(becText);

    // A comma is not the decimal separator of these fields.
    v[Ctl::textCtrlFixedVoltage].text = "7,5";
    r = ControlsToRecord(shown.record, controls, v, CtlSet(), ctx, kPresetTables);
    EXPECT_EQ(r.record.BattLimit, 70);
}

}  // namespace
