// Controller types, panels, views and compatibility in the real main window:
// what a model's settings do to the controls when the session hands them
// over, the boxes the window raises itself, one controller's ranges not
// carrying over to the next, and a connect against the simulator that puts
// the model on the pages before the record. The names the lookups give,
// the unticking of "Einstellungen behalten", the box of an unknown model and
// the name of an update file are the session's (tests/core/session/
// test_session_models.cpp).
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "SessionTestSupport.h"

#include "ControllerTypes.h"
#include "RecordMapping.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TypesFrame : public FrameAccess<ZOR_ConfigMainFrame> {
public:
    TypesFrame() : FrameAccess<ZOR_ConfigMainFrame>(nullptr) {}

    // What the session asks of the window about the connected model.
    using ZOR_ConfigMainFrame::ApplyModel;
    // A model's two parts, as the session hands them over without a box
    // between them.
    void ApplyModel(std::uint32_t type, std::uint32_t variant)
    {
        ApplyModel(type, variant, ModelPart::Family);
        ApplyModel(type, variant, ModelPart::Row);
    }
    using ZOR_ConfigMainFrame::ForgetModel;

    // The connected controller's headers, as the session holds them.
    Boot_Header_t& Hw() { return TestState(GetSession()).m_HW_Fileheader; }
    FW_Header_t& FwTarget() { return TestState(GetSession()).m_FW_FileheaderTarget; }

    using MainFrame::bSizerID2Func;
    using MainFrame::bSizerPwmAndFreewheel;
    using MainFrame::bSizerSetpComType;
    using MainFrame::bSizerTeleAddrs;
    using MainFrame::fgSizerBrakeLimit;
    using MainFrame::fgSizerCheckboxCurControl;
    using MainFrame::fgSizerGovExpertParams;
    using MainFrame::fgSizerRpmCalc;
    using MainFrame::fgSizerUsageTime;
    using MainFrame::m_buttonRegisterUpdateOnline;
    using MainFrame::m_checkBoxEnaRev;
    using MainFrame::m_checkBoxPreserveConfig;
    using MainFrame::m_choiceTeleType;
    using MainFrame::m_hyperlinkMailTo;
    using MainFrame::m_panelAdvanced;
    using MainFrame::m_panelFWUpdate;
    using MainFrame::m_panelGeneral;
    using MainFrame::m_panelLog;
    using MainFrame::m_panelSpecial;
    using MainFrame::m_radioBoxModeSetting;
    using MainFrame::m_sliderBECVoltage;
    using MainFrame::m_sliderFANVoltage;
    using MainFrame::m_spinCtrlCurLimit;
    using MainFrame::m_spinCtrlPpmPeriod;
    using MainFrame::m_spinCtrlTelemAhAlarm;
    using MainFrame::m_staticTextAmpCalib;
    using MainFrame::m_staticTextHW_AmpCalib;
    using MainFrame::m_textCtrlBECSpgMax;
    using MainFrame::m_textCtrlBECSpgMin;
    using MainFrame::m_textCtrlCurrentAlarmHigh;
    using MainFrame::m_textCtrlFanVoltage;
    using MainFrame::m_textCtrlHW_AmpCalib;
    using MainFrame::m_textCtrlTempBecMax;
    using MainFrame::m_textCtrlTempBecMin;
    using MainFrame::m_textCtrlUBatAlarmMin;
    using MainFrame::sbSizerOnlineVerbindung;

    // The ten controls of the BEC group and its four value fields.
    std::vector<wxWindow*> BecGroup()
    {
        return {m_staticText54,       m_textCtrlBecVoltage, m_staticTextBecVoltage, m_staticTextBECVoltage,
                m_textCtrlBECSpgMin,  m_textCtrlBECSpgMax,  m_sliderBECVoltage,     m_staticTextBECTemp,
                m_textCtrlTempBecMin, m_textCtrlTempBecMax};
    }
    std::vector<wxTextCtrl*> BecFields()
    {
        return {m_textCtrlTempBecMin, m_textCtrlTempBecMax, m_textCtrlBECSpgMin, m_textCtrlBECSpgMax};
    }
};

// The frame is built once for all tests: its constructor may ask the portal
// and start a first worker run. The home folder is a fresh one (no
// comm.cfg) and every box is answered by the script; each test counts only
// the boxes of the operations it calls.
class TypesWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fx = std::make_unique<zortest::MainFrameFixture>("zor_types_home");
        // The first run finds no comm.cfg: the consent is given, so that the
        // session goes on, and the port dialog is cancelled.
        s_fx->prompts().onMessage = [](const PromptMessage& m) {
            return m.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
        };
        s_frame = s_fx->Make<TypesFrame>();
        s_fx->prompts().onMessage = nullptr;
    }
    static void TearDownTestSuite()
    {
        s_frame = nullptr;
        s_fx.reset();
    }

    void SetUp() override
    {
        f = s_frame;
        prompts().Clear();
        prompts().answers.clear();
        // A connected controller that names itself 0x1A2B.
        f->Hw() = Boot_Header_t{};
        f->Hw().HW_Type = 0x1A2B;
        f->Hw().HW_Variant = 0x137;
        f->Hw().HW_Version = 0x10000;
        f->FwTarget() = FW_Header_t{};
        TestState(f->GetSession()).m_OnlineUpdateActive = true;
        f->m_CurLimitFakt = 1;
        f->m_RekupPossible = 0;
        f->Config.BecVoltage = 70;
    }

    static zortest::ScriptedPrompts& prompts() { return s_fx->prompts(); }

    TypesFrame* f = nullptr;
    static inline std::unique_ptr<zortest::MainFrameFixture> s_fx;
    static inline TypesFrame* s_frame = nullptr;
};

enum class St { Keep, On, Off };

bool After(St s, bool before)
{
    return s == St::Keep ? before : s == St::On;
}

std::string Hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

// One row for each kind of setting the firmware lookup gives.
struct TypeRow {
    std::uint32_t type;
    std::uint32_t variant;
    int limit;   // m_spinCtrlCurLimit 1..limit
    int slider;  // m_sliderBECVoltage maximum
    bool fan;
    St bec;
    St rev;
    St mode;
    int fakt;
    int rekup;  // m_RekupPossible after a call that started at 0
};

// clang-format off
const TypeRow kTypeRows[] = {
    {0x350,      0x19,       60, 84,  false, St::On,   St::Off,  St::Keep, 1, 0},
    {0x10000350, 0x19,       60, 84,  false, St::On,   St::On,   St::Off,  1, 0},
    {0x650,      0x43,       110, 84, false, St::Keep, St::Keep, St::Keep, 1, 0},
    {0x1853,     0x80000100, 250, 123, true, St::On,   St::Keep, St::Keep, 1, 0},
    {0x2653,     0x141,      420, 123, true, St::On,   St::Keep, St::Keep, 1, 0},
    {0x4050,     0x137,      640, 84, false, St::Off,  St::Keep, St::Keep, 2, 0},
    {0x10004050, 0x137,      650, 84, false, St::Off,  St::Keep, St::Keep, 2, 1},
    {0x10002550, 0x137,      400, 84, false, St::Off,  St::Keep, St::Keep, 1, 1},
    {0x2050,     0x134,      280, 84, false, St::Off,  St::Keep, St::Keep, 1, 0},
    {0x600,      0x53,       655, 84, false, St::Off,  St::Keep, St::Keep, 1, 0},
    {0x1234,     0x45,       655, 84, false, St::On,   St::Keep, St::Keep, 1, 0},
    {0x1234,     0x47,       90, 84,  false, St::Off,  St::Keep, St::Keep, 1, 0},
    {0x1234,     0x137,      655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0},
    {0x1234,     0x56,       655, 84, false, St::On,   St::Keep, St::Keep, 1, 0},
    {0x1234,     0x999,      655, 84, false, St::Keep, St::On,   St::Off,  1, 0},
    {0xC0000000, 0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0},
    {0xD0000000, 0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0},
    {0x50000000, 0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0},
    {0x1234,     0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0},
};
// clang-format on

TEST_F(TypesWindow, ApplyModelAppliesEachKindOfSetting)
{
    for (const TypeRow& r : kTypeRows) {
        // Each row from both starting states of the controls it may keep.
        for (bool before : {false, true}) {
            SCOPED_TRACE(Hex(r.type) + " / " + Hex(r.variant) + (before ? " from enabled" : " from disabled"));
            for (wxWindow* w : f->BecGroup())
                w->Enable(before);
            for (wxTextCtrl* t : f->BecFields())
                t->ChangeValue("1.5");
            f->m_checkBoxEnaRev->Enable(before);
            f->m_radioBoxModeSetting->Enable(before);
            f->m_sliderFANVoltage->Enable(true);
            f->m_textCtrlFanVoltage->Enable(true);
            f->m_checkBoxPreserveConfig->SetValue(true);
            f->m_CurLimitFakt = 2;
            f->m_RekupPossible = 0;
            f->Config.BecVoltage = r.slider == 123 ? 110 : 70;
            prompts().Clear();

            f->ApplyModel(r.type, r.variant);

            EXPECT_EQ(f->m_spinCtrlCurLimit->GetMin(), 1);
            EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), r.limit);
            EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), r.slider);
            EXPECT_EQ(f->m_sliderFANVoltage->IsThisEnabled(), r.fan);
            EXPECT_EQ(f->m_textCtrlFanVoltage->IsThisEnabled(), r.fan);
            for (wxWindow* w : f->BecGroup())
                EXPECT_EQ(w->IsThisEnabled(), After(r.bec, before)) << U8(w->GetName());
            if (r.bec == St::Off) {
                for (wxTextCtrl* t : f->BecFields())
                    EXPECT_EQ(U8(t->GetValue()), "");
                EXPECT_EQ(f->m_sliderBECVoltage->GetValue(), f->m_sliderBECVoltage->GetMin());
            } else {
                for (wxTextCtrl* t : f->BecFields())
                    EXPECT_EQ(U8(t->GetValue()), "1.5");
            }
            if (r.bec == St::On) {
                EXPECT_EQ(f->m_sliderBECVoltage->GetValue(), f->Config.BecVoltage);
            }
            EXPECT_EQ(f->m_checkBoxEnaRev->IsThisEnabled(), After(r.rev, before));
            EXPECT_EQ(f->m_radioBoxModeSetting->IsThisEnabled(), After(r.mode, before));
            EXPECT_EQ(f->m_CurLimitFakt, r.fakt);
            EXPECT_EQ(f->m_RekupPossible, r.rekup);
            // The box and the unknown model's box are the session's: the
            // pages' side of a model touches neither.
            EXPECT_TRUE(f->m_checkBoxPreserveConfig->GetValue());
            EXPECT_TRUE(prompts().Messages().empty());
        }
    }
}

TEST_F(TypesWindow, RegenerativeFlagIsClearedOnlyWhenTheModelIsForgotten)
{
    f->m_RekupPossible = 0;
    f->ApplyModel(0x10004050, 0x137);
    EXPECT_EQ(f->m_RekupPossible, 1);
    EXPECT_EQ(f->m_CurLimitFakt, 2);
    f->ApplyModel(0x2550, 0x137);
    EXPECT_EQ(f->m_RekupPossible, 1) << "only the connection reset clears it";
    EXPECT_EQ(f->m_CurLimitFakt, 1) << "the factor starts at 1 on every call";

    f->ApplyModel(0x4050, 0x137);
    ASSERT_EQ(f->m_CurLimitFakt, 2);
    f->ForgetModel();
    EXPECT_EQ(f->m_RekupPossible, 0);
    EXPECT_EQ(f->m_CurLimitFakt, 1);
}

TEST_F(TypesWindow, NextControllerGetsItsOwnRangesNotThePreviousOnes)
{
    // Controller 1: the fan model with the high-voltage BEC.
    f->Hw().HW_Type = 0x185;
    f->Hw().HW_Variant = 0x100;
    f->ApplyModel(0x1853, 0x100);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMin(), 48);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), 123);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 250);

    // Controller 2 in the same session: a model whose row names no range.
    f->Hw().HW_Type = 0x80000060;
    f->Hw().HW_Variant = 0x53;
    f->ApplyModel(0x600, 0x53);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMin(), 48);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), 84);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMin(), 1);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 655);

    // An unknown family after a narrow range: the layout's range again.
    f->ApplyModel(0x640, 0x47);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 90);
    f->ApplyModel(0x1234, 0x999);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 655);
    EXPECT_TRUE(prompts().Messages().empty());
}

TEST_F(TypesWindow, SameControllerLookedUpAgainKeepsItsShownValues)
{
    // The connect end looks the controller up with two variant masks, with
    // the record shown in between.
    f->Hw().HW_Type = 0x185;
    f->Hw().HW_Variant = 0x100;
    f->Config.BecVoltage = 110;
    f->ApplyModel(0x1853, 0x80000100 & 0xFFF0FFFF);
    f->m_sliderBECVoltage->SetValue(110);
    f->m_spinCtrlCurLimit->SetValue(240);
    f->ApplyModel(0x1853, 0x80000100 & 0x8000FFFF);
    EXPECT_EQ(f->m_sliderBECVoltage->GetValue(), 110);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetValue(), 240);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), 123);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 250);
}

TEST_F(TypesWindow, EnableBecSettings)
{
    f->Config.BecVoltage = 66;
    for (wxTextCtrl* t : f->BecFields())
        t->ChangeValue("7.4");
    f->m_sliderBECVoltage->SetMax(84);
    f->EnableBecSettings(true);
    for (wxWindow* w : f->BecGroup())
        EXPECT_TRUE(w->IsThisEnabled());
    for (wxTextCtrl* t : f->BecFields())
        EXPECT_EQ(U8(t->GetValue()), "7.4");
    EXPECT_EQ(f->m_sliderBECVoltage->GetValue(), 66);

    f->EnableBecSettings(false);
    for (wxWindow* w : f->BecGroup())
        EXPECT_FALSE(w->IsThisEnabled());
    for (wxTextCtrl* t : f->BecFields())
        EXPECT_EQ(U8(t->GetValue()), "");
    // Set to 0, which the toolkit holds at the slider's minimum.
    EXPECT_EQ(f->m_sliderBECVoltage->GetValue(), 48);
}

// Whether every window in a sizer tree is shown (or every one hidden).
void ExpectTreeShown(wxSizer* sizer, bool shown, const char* what)
{
    ASSERT_NE(sizer, nullptr) << what;
    EXPECT_EQ(sizer->AreAnyItemsShown(), shown) << what;
    int windows = 0;
    std::function<void(wxSizer*)> walk = [&](wxSizer* s) {
        for (wxSizerItem* item : s->GetChildren()) {
            if (item->IsWindow()) {
                ++windows;
                EXPECT_EQ(item->GetWindow()->IsShown(), shown) << what << ": " << U8(item->GetWindow()->GetName());
            } else if (item->IsSizer()) {
                walk(item->GetSizer());
            }
        }
    };
    walk(sizer);
    EXPECT_GT(windows, 0) << what;
}

TEST_F(TypesWindow, EnableAllPanelsLocksFourPagesAndShowsNegativeCurrentForTwoTypes)
{
    struct Case {
        std::uint32_t fwType;
        bool negShown;
    };
    const Case cases[] = {
        {0x10002550, true}, {0x10002551, true}, {0x10004050, false}, {0x2551, false}, {0, false},
    };
    for (const Case& c : cases) {
        for (bool updatePage : {true, false}) {
            SCOPED_TRACE(Hex(c.fwType) + (updatePage ? " update page enabled" : " update page disabled"));
            f->FwTarget().FW_Type = c.fwType;
            f->m_panelFWUpdate->Enable(updatePage);
            f->bSizerTeleAddrs->Show(true);
            f->fgSizerNegCurrentControl->Show(true);

            f->EnableAllPanels(false);
            for (wxPanel* p : {f->m_panelGeneral, f->m_panelAdvanced, f->m_panelSpecial, f->m_panelLog})
                EXPECT_FALSE(p->IsThisEnabled()) << U8(p->GetName());
            EXPECT_EQ(f->m_panelFWUpdate->IsThisEnabled(), updatePage);
            ExpectTreeShown(f->fgSizerNegCurrentControl, false, "negative current, locked");
            ExpectTreeShown(f->bSizerTeleAddrs, false, "telemetry addresses, locked");

            f->bSizerTeleAddrs->Show(true);
            f->EnableAllPanels(true);
            for (wxPanel* p : {f->m_panelGeneral, f->m_panelAdvanced, f->m_panelSpecial, f->m_panelLog})
                EXPECT_TRUE(p->IsThisEnabled()) << U8(p->GetName());
            EXPECT_EQ(f->m_panelFWUpdate->IsThisEnabled(), updatePage);
            ExpectTreeShown(f->fgSizerNegCurrentControl, c.negShown, "negative current, unlocked");
            ExpectTreeShown(f->bSizerTeleAddrs, false, "telemetry addresses, unlocked");
        }
    }
    f->m_panelFWUpdate->Enable(true);
    EXPECT_TRUE(prompts().Messages().empty());
}

TEST_F(TypesWindow, DisplayAllSettingsSwitchesUserAndExpertView)
{
    for (bool online : {false, true}) {
        for (bool val : {true, false, true}) {
            SCOPED_TRACE(std::string(val ? "expert view" : "user view") + (online ? ", online" : ", offline"));
            // The mail link and the register button are the session's: the
            // view switch tells it, and the window shows what it decides.
            TestState(f->GetSession()).m_OnlineUpdateActive = online;
            f->sbSizerOnlineVerbindung->Show(false);
            f->m_spinCtrlPpmPeriod->Enable(!val);

            f->DisplayAllSettings(val);

            EXPECT_FALSE(f->m_hyperlinkMailTo->IsShown());
            EXPECT_EQ(f->GetSession().View().registerEnabled, val && online);
            ExpectTreeShown(f->bSizerID2Func, val, "bSizerID2Func");
            ExpectTreeShown(f->bSizerSetpComType, val, "bSizerSetpComType");
            ExpectTreeShown(f->fgSizerRpmCalc, val, "fgSizerRpmCalc");
            ExpectTreeShown(f->bSizerPwmAndFreewheel, val, "bSizerPwmAndFreewheel");
            ExpectTreeShown(f->fgSizerCheckboxCurControl, val, "fgSizerCheckboxCurControl");
            ExpectTreeShown(f->fgSizerNegCurrentControl, val, "fgSizerNegCurrentControl");
            ExpectTreeShown(f->fgSizerUsageTime, val, "fgSizerUsageTime");
            ExpectTreeShown(f->fgSizerGovExpertParams, val, "fgSizerGovExpertParams");
            ExpectTreeShown(f->fgSizerBrakeLimit, val, "fgSizerBrakeLimit");
            ExpectTreeShown(f->sbSizerMotorSpecific, val, "sbSizerMotorSpecific");
            ExpectTreeShown(f->sbSizerOnlineVerbindung, true, "sbSizerOnlineVerbindung");
            EXPECT_EQ(f->m_staticTextAmpCalib->IsShown(), val);
            EXPECT_EQ(f->m_staticTextHW_AmpCalib->IsShown(), val);
            EXPECT_EQ(f->m_textCtrlHW_AmpCalib->IsShown(), val);
            EXPECT_EQ(f->m_spinCtrlPpmPeriod->IsThisEnabled(), val);
            EXPECT_EQ(f->m_buttonRegisterUpdateOnline->IsThisEnabled(), val && online);
        }
    }

    // The expert view shows the negative-current group whatever the type,
    // until the next EnableAllPanels.
    f->FwTarget().FW_Type = 0x10004050;
    f->DisplayAllSettings(true);
    ExpectTreeShown(f->fgSizerNegCurrentControl, true, "expert view");
    f->EnableAllPanels(true);
    ExpectTreeShown(f->fgSizerNegCurrentControl, false, "after EnableAllPanels");
    EXPECT_TRUE(prompts().Messages().empty());
}

TEST_F(TypesWindow, CheckCompatVerdictAndTelemetryAlarms)
{
    struct Case {
        unsigned dataSet;
        std::uint32_t fw;
        int tele;
        bool result;
        const char* caption;  // nullptr: no box
        bool ah, alarms, addrs;
    };
    const char* tool = "Bitte PC-Tool Aktualisieren!";
    const char* ctrl = "Bitte aktualisieren Sie den Regler!";
    // clang-format off
    const Case cases[] = {
        {10, 200000, 0, false, tool, false, false, false},
        {10, 103228, 0, false, tool, false, false, false},
        {5, 103228, 0, false, ctrl, false, false, false},
        {5, 103229, 0, true, nullptr, false, false, false},
        {9, 103229, 0, true, nullptr, false, false, false},
        {4, 200000, 0, false, ctrl, false, false, false},
        {5, 103292, 5, true, nullptr, true, false, false},
        {5, 103293, 5, true, nullptr, true, true, true},
        {5, 103292, 3, true, nullptr, true, false, false},
        {5, 103293, 3, true, nullptr, true, true, false},
        {5, 103293, 4, true, nullptr, true, false, false},
        {5, 103293, 6, true, nullptr, false, false, false},
        // the alarms follow the telemetry choice even when the verdict is no
        {10, 103293, 5, false, tool, true, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("data set " + std::to_string(c.dataSet) + ", firmware " + std::to_string(c.fw) + ", item "
                     + std::to_string(c.tele));
        f->Config.DataSetVersion = static_cast<std::uint8_t>(c.dataSet);
        f->FwTarget().FW_Version = c.fw;
        f->m_choiceTeleType->SetSelection(c.tele);
        f->m_textCtrlUBatAlarmMin->Enable(true);
        f->m_textCtrlCurrentAlarmHigh->Enable(true);
        f->m_spinCtrlTelemAhAlarm->Enable(true);
        f->bSizerTeleAddrs->Show(false);
        prompts().Clear();

        EXPECT_EQ(f->CheckCompat(), c.result);

        EXPECT_EQ(f->m_spinCtrlTelemAhAlarm->IsThisEnabled(), c.ah);
        EXPECT_EQ(f->m_textCtrlUBatAlarmMin->IsThisEnabled(), c.alarms);
        EXPECT_EQ(f->m_textCtrlCurrentAlarmHigh->IsThisEnabled(), c.alarms);
        ExpectTreeShown(f->bSizerTeleAddrs, c.addrs, "telemetry addresses");
        const std::vector<PromptMessage> boxes = prompts().Messages();
        if (c.caption) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, " Diese Reglersoftware passt nicht zu diesem Konfigurationstool");
            EXPECT_EQ(boxes[0].caption, c.caption);
            EXPECT_EQ(boxes[0].buttons, PromptButtons::Ok);
            EXPECT_EQ(boxes[0].icon, PromptIcon::Error);
            EXPECT_EQ(boxes[0].parent, nullptr);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // The address group stays shown until the next EnableAllPanels.
    f->Config.DataSetVersion = 5;
    f->FwTarget().FW_Version = 103293;
    f->m_choiceTeleType->SetSelection(5);
    EXPECT_TRUE(f->CheckCompat());
    f->m_choiceTeleType->SetSelection(0);
    EXPECT_TRUE(f->CheckCompat());
    ExpectTreeShown(f->bSizerTeleAddrs, true, "after another item");
    f->EnableAllPanels(true);
    ExpectTreeShown(f->bSizerTeleAddrs, false, "after EnableAllPanels");
}

// The real window connected to a factor-2 model with regenerative braking:
// the session hands the model over before the record is shown, so the
// current limit shows in the model's units, and the window forgets the
// model when the link is lost.
class TypesConnect : public sessiontest::SessionTest {};

TEST_F(TypesConnect, TheModelReachesThePagesBeforeTheRecordAndGoesWithTheLink)
{
    Boot_Header_t hw = zorsim::DefaultHwHeader();
    hw.HW_Type = 0x405;
    hw.HW_Variant = 0x137;
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Type = 0x10004050;
    fw.FW_Variant = 0x137;
    sim.SetHwHeader(hw);
    sim.SetFwHeader(fw);
    const EEConfig record = zorsim::DefaultRecord();
    BuildConnectedToSim();
    ASSERT_EQ(f->m_CurLimitFakt, 1);
    ASSERT_TRUE(Connect());

    auto* limit = dynamic_cast<wxSpinCtrl*>(f->Window("m_spinCtrlCurLimit"));
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(f->m_CurLimitFakt, 2);
    EXPECT_EQ(f->m_RekupPossible, 1);
    EXPECT_EQ(limit->GetMax(), 650);
    // A factor-2 model counts the current limit in units of 50.
    EXPECT_EQ(limit->GetValue(), record.CurrentLimit / 50);
    EXPECT_FALSE(f->Window("m_textCtrlBecVoltage")->IsThisEnabled());
    EXPECT_EQ(sessiontest::Text(f->m_textCtrlType), LookupFirmwareType(0x10004050, 0x137, hw).text);
    // The record comes back as it was read: the pages used the model's factor.
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.CurrentLimit, record.CurrentLimit);

    prompts.answers.push_back(PromptAnswer::Ok);  // "Verbindung zum Gerät verloren!!"
    sim.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return !prompts.Captions().empty(); }));
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler!!!"});
    EXPECT_EQ(f->m_CurLimitFakt, 1);
    EXPECT_EQ(f->m_RekupPossible, 0);
}

// A model this tool does not know, in the real window: its box comes after
// the family's settings and before the row's (the fallback's), so the
// window behind the box shows the family's settings and not yet the row's.
TEST_F(TypesConnect, TheBoxOfAnUnknownModelComesBetweenTheFamilyAndTheRowSettings)
{
    // A family without a row of its own: the fallback enables the reversing
    // box and disables the mode radio box after the box.
    Boot_Header_t hw = zorsim::DefaultHwHeader();
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Type = 0x1234;
    fw.FW_Variant = 0x999;
    sim.SetHwHeader(hw);
    sim.SetFwHeader(fw);
    BuildConnectedToSim();
    wxWindow* rev = f->Window("m_checkBoxEnaRev");
    wxWindow* mode = f->Window("m_radioBoxModeSetting");
    ASSERT_NE(rev, nullptr);
    ASSERT_NE(mode, nullptr);
    rev->Enable(false);
    mode->Enable(true);
    struct AtBox {
        bool rev, mode;
    };
    std::vector<AtBox> atBoxes;
    prompts.onMessage = [&](const PromptMessage& m) {
        if (m.caption == "Fehler Erkennung des Regler-Typs")
            atBoxes.push_back({rev->IsThisEnabled(), mode->IsThisEnabled()});
        return PromptAnswer::Ok;
    };
    ASSERT_TRUE(Connect());
    prompts.onMessage = nullptr;
    // Every lookup of the connect raises the box; the first one finds the
    // controls as they were, the later ones as the first left them.
    ASSERT_EQ(atBoxes.size(), 3u);
    EXPECT_FALSE(atBoxes[0].rev) << "the row's settings came before the box";
    EXPECT_TRUE(atBoxes[0].mode) << "the row's settings came before the box";
    EXPECT_TRUE(rev->IsThisEnabled());
    EXPECT_FALSE(mode->IsThisEnabled());
}

}  // namespace
