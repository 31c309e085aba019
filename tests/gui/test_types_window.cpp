// Controller types, panels, views and compatibility in the real main window:
// what the lookups' answers do to the controls, the boxes they raise, and
// the two faults of the type lookup (an update file's name changing the
// connected controller's settings, one controller's ranges carrying over to
// the next).
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"

#include "ControllerTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class TypesFrame : public FrameAccess<ZOR_ConfigMainFrame> {
public:
    TypesFrame() : FrameAccess<ZOR_ConfigMainFrame>(nullptr) {}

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
        s_frame = s_fx->Make<TypesFrame>();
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
        f->m_HW_Fileheader = Boot_Header_t{};
        f->m_HW_Fileheader.HW_Type = 0x1A2B;
        f->m_HW_Fileheader.HW_Variant = 0x137;
        f->m_HW_Fileheader.HW_Version = 0x10000;
        f->m_FW_FileheaderTarget = FW_Header_t{};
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

constexpr const char* kNotificationText =
    "Dieses Tool konnte den angeschlossenen Regler nicht zuordnen!\n Prüfen Sie die Aktualität des Tools\n und  aktualisieren sie ggf.";
constexpr const char* kNotificationCaption = "Fehler Erkennung des Regler-Typs";

// One row for each kind of setting the firmware lookup gives.
struct TypeRow {
    std::uint32_t type;
    std::uint32_t variant;
    int limit;     // m_spinCtrlCurLimit 1..limit
    int slider;    // m_sliderBECVoltage maximum
    bool fan;
    St bec;
    St rev;
    St mode;
    int fakt;
    int rekup;     // m_RekupPossible after a call that started at 0
    bool untick;
    bool note;
    const char* text;  // nullptr: the model name of the table
};

// clang-format off
const TypeRow kTypeRows[] = {
    {0x350,      0x19,       60, 84,  false, St::On,   St::Off,  St::Keep, 1, 0, false, false, nullptr},
    {0x10000350, 0x19,       60, 84,  false, St::On,   St::On,   St::Off,  1, 0, false, false, nullptr},
    {0x650,      0x43,       110, 84, false, St::Keep, St::Keep, St::Keep, 1, 0, false, false, nullptr},
    {0x1853,     0x80000100, 250, 123, true, St::On,   St::Keep, St::Keep, 1, 0, false, false, nullptr},
    {0x2653,     0x141,      420, 123, true, St::On,   St::Keep, St::Keep, 1, 0, false, false, nullptr},
    {0x4050,     0x137,      640, 84, false, St::Off,  St::Keep, St::Keep, 2, 0, false, false, nullptr},
    {0x10004050, 0x137,      650, 84, false, St::Off,  St::Keep, St::Keep, 2, 1, false, false, nullptr},
    {0x10002550, 0x137,      400, 84, false, St::Off,  St::Keep, St::Keep, 1, 1, false, false, nullptr},
    {0x2050,     0x134,      280, 84, false, St::Off,  St::Keep, St::Keep, 1, 0, false, false, nullptr},
    {0x600,      0x53,       655, 84, false, St::Off,  St::Keep, St::Keep, 1, 0, false, false, nullptr},
    {0x1234,     0x45,       655, 84, false, St::On,   St::Keep, St::Keep, 1, 0, false, true,  nullptr},
    {0x1234,     0x47,       90, 84,  false, St::Off,  St::Keep, St::Keep, 1, 0, false, true,  nullptr},
    {0x1234,     0x137,      655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0, false, false, "1A2B"},
    {0x1234,     0x56,       655, 84, false, St::On,   St::Keep, St::Keep, 1, 0, false, false, "1A2B"},
    {0x1234,     0x999,      655, 84, false, St::Keep, St::On,   St::Off,  1, 0, false, true,  "1A2B"},
    {0xC0000000, 0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0, true,  false, nullptr},
    {0xD0000000, 0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0, true,  false, nullptr},
    {0x50000000, 0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0, true,  false, "Kivo"},
    {0x1234,     0x0,        655, 84, false, St::Keep, St::Keep, St::Keep, 1, 0, false, false, "Unknown"},
};
// clang-format on

TEST_F(TypesWindow, GetTypeStringAppliesEachKindOfSetting)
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

            const wxString name = f->GetTypeString(r.type, r.variant);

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
            EXPECT_EQ(f->m_checkBoxPreserveConfig->GetValue(), !r.untick);

            const std::vector<PromptMessage> boxes = prompts().Messages();
            if (r.note) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, kNotificationText);
                EXPECT_EQ(boxes[0].caption, kNotificationCaption);
                EXPECT_EQ(boxes[0].buttons, PromptButtons::Ok);
                EXPECT_EQ(boxes[0].icon, PromptIcon::Information);
                EXPECT_EQ(boxes[0].parent, static_cast<void*>(static_cast<wxWindow*>(f)));
            } else {
                EXPECT_TRUE(boxes.empty());
            }

            const std::string expected =
                r.text ? r.text : LookupFirmwareType(r.type, r.variant, f->m_HW_Fileheader).text;
            EXPECT_EQ(U8(name), expected);
            EXPECT_FALSE(expected.empty());
            if (r.text && std::string(r.text) == "1A2B") {
                EXPECT_EQ(U8(f->m_TypeStr), "1A2B");
            }
        }
    }
}

TEST_F(TypesWindow, RegenerativeFlagIsNeverClearedByTheLookup)
{
    f->m_RekupPossible = 0;
    f->GetTypeString(0x10004050, 0x137);
    EXPECT_EQ(f->m_RekupPossible, 1);
    f->GetTypeString(0x2550, 0x137);
    EXPECT_EQ(f->m_RekupPossible, 1) << "only the connection reset clears it";
    EXPECT_EQ(f->m_CurLimitFakt, 1) << "the factor starts at 1 on every call";
}

TEST_F(TypesWindow, TelemetryModuleWithBit31IsNamedByTheHardwareLookup)
{
    f->m_HW_Fileheader.HW_Type = 0x50000000;
    f->m_HW_Fileheader.HW_Variant = 0;
    f->m_HW_Fileheader.HW_Version = 2u << 16;
    f->m_checkBoxPreserveConfig->SetValue(true);
    const wxString name = f->GetTypeString(0x50000000, 0x80000000);
    EXPECT_EQ(U8(name), HardwareTypeName(f->m_HW_Fileheader));
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->GetValue());
    EXPECT_TRUE(prompts().Messages().empty());
}

TEST_F(TypesWindow, HardwareLookupAndSpeedcontrollerTest)
{
    struct Case {
        std::uint32_t type, variant, version, headerType;
        const char* text;  // nullptr: the table's name
        bool untick;
    };
    const Case cases[] = {
        {0x35, 0x999, 0, 0x35, "nk:35", false},
        {0x999, 0x100, 0, 0x1A2B, "ko1A2B", false},
        {0xC0000000, 0, 0, 0xC0000000, nullptr, true},
        {0xD0000000, 0, 0, 0xD0000000, nullptr, false},
        {0x50000000, 0, 1u << 16, 0x50000000, nullptr, true},
        {0x255, 0x137, 0, 0x255, nullptr, false},
        {0x35, 0x80000019, 0, 0x35, "nk:35", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.type) + " / " + Hex(c.variant));
        f->m_HW_Fileheader.HW_Type = c.headerType;
        f->m_checkBoxPreserveConfig->SetValue(true);
        f->m_str = wxString();
        const wxString name = f->GetTypeStringHw(c.type, c.variant, c.version);
        const std::string expected = c.text ? c.text : LookupHardwareType(c.type, c.variant, c.version, c.headerType).text;
        EXPECT_EQ(U8(name), expected);
        if (c.text) {
            EXPECT_EQ(U8(f->m_str), c.text);
        }
        EXPECT_EQ(f->m_checkBoxPreserveConfig->GetValue(), !c.untick);
    }

    struct Sc {
        std::uint32_t type, variant;
        bool result, untick;
    };
    const Sc sc[] = {
        {0xC0000000, 0, false, true}, {0xD0000000, 0, false, false}, {0x50000000, 0, false, true},
        {0x1234, 0, true, false},     {0x50000000, 1, true, false},
    };
    for (const Sc& c : sc) {
        SCOPED_TRACE(Hex(c.type) + " / " + Hex(c.variant));
        f->m_checkBoxPreserveConfig->SetValue(true);
        EXPECT_EQ(f->IsSpeedcontroller(c.type, c.variant, 0x10000), c.result);
        EXPECT_EQ(f->m_checkBoxPreserveConfig->GetValue(), !c.untick);
    }
    EXPECT_TRUE(prompts().Messages().empty());
}

TEST_F(TypesWindow, WorkerLookupsTouchNoControl)
{
    Boot_Header_t module{};
    module.HW_Type = 0x50000000;
    module.HW_Version = 1u << 16;
    f->m_checkBoxPreserveConfig->SetValue(true);

    bool speedcontroller = true;
    std::string name;
    std::thread worker([&] {
        speedcontroller = IsSpeedcontrollerDevice(module);
        name = HardwareTypeName(module);
    });
    worker.join();
    EXPECT_FALSE(speedcontroller);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(f->m_checkBoxPreserveConfig->GetValue()) << "the worker's lookups leave the box alone";

    // The GUI thread's own call at the connect end unticks it.
    EXPECT_FALSE(f->IsSpeedcontroller(module.HW_Type, module.HW_Variant, module.HW_Version));
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->GetValue());
}

TEST_F(TypesWindow, NextControllerGetsItsOwnRangesNotThePreviousOnes)
{
    // Controller 1: the fan model with the high-voltage BEC.
    f->m_HW_Fileheader.HW_Type = 0x185;
    f->m_HW_Fileheader.HW_Variant = 0x100;
    f->GetTypeString(0x1853, 0x100);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMin(), 48);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), 123);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 250);

    // Controller 2 in the same session: a model whose row names no range.
    f->m_HW_Fileheader.HW_Type = 0x80000060;
    f->m_HW_Fileheader.HW_Variant = 0x53;
    f->GetTypeString(0x600, 0x53);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMin(), 48);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), 84);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMin(), 1);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 655);

    // An unknown family after a narrow range: the layout's range again.
    f->GetTypeString(0x640, 0x47);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 90);
    prompts().Clear();
    f->GetTypeString(0x1234, 0x999);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 655);
    EXPECT_EQ(prompts().Captions(), std::vector<std::string>{kNotificationCaption});
}

TEST_F(TypesWindow, SameControllerLookedUpAgainKeepsItsShownValues)
{
    // The connect end looks the controller up with two variant masks, with
    // the record shown in between.
    f->m_HW_Fileheader.HW_Type = 0x185;
    f->m_HW_Fileheader.HW_Variant = 0x100;
    f->Config.BecVoltage = 110;
    f->GetTypeString(0x1853, 0x80000100 & 0xFFF0FFFF);
    f->m_sliderBECVoltage->SetValue(110);
    f->m_spinCtrlCurLimit->SetValue(240);
    f->GetTypeString(0x1853, 0x80000100 & 0x8000FFFF);
    EXPECT_EQ(f->m_sliderBECVoltage->GetValue(), 110);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetValue(), 240);
    EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), 123);
    EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 250);
}

TEST_F(TypesWindow, UpdateFileNameLeavesTheConnectedControllersSettings)
{
    f->m_HW_Fileheader.HW_Type = 0x405;
    f->m_HW_Fileheader.HW_Variant = 0x137;
    f->GetTypeString(0x10004050, 0x137);
    ASSERT_EQ(f->m_CurLimitFakt, 2);
    ASSERT_EQ(f->m_spinCtrlCurLimit->GetMax(), 650);
    f->m_spinCtrlCurLimit->SetValue(600);
    f->m_sliderFANVoltage->Enable(true);
    const bool becEnabled = f->m_sliderBECVoltage->IsThisEnabled();
    f->m_checkBoxPreserveConfig->SetValue(true);

    struct FileCase {
        std::uint32_t type, variant;
        bool note;
    };
    const FileCase files[] = {
        {0x2551, 0x137, false},       // another model of the family
        {0x1234, 0x137, false},       // unknown type, hexadecimal text
        {0x1234, 0x45, true},         // unknown type of a family that asks for the box
        {0xC0000000, 0x0, false},     // a programming device's firmware
        {0x2551, 0x80000137, false},  // the masked variant with bit 31
    };
    for (const FileCase& c : files) {
        SCOPED_TRACE(Hex(c.type) + " / " + Hex(c.variant));
        prompts().Clear();
        const wxString name = f->GetUpdateFileTypeString(c.type, c.variant);
        EXPECT_EQ(U8(name), LookupFirmwareType(c.type, c.variant, f->m_HW_Fileheader).text);
        EXPECT_EQ(f->m_CurLimitFakt, 2);
        EXPECT_EQ(f->m_RekupPossible, 1);
        EXPECT_EQ(f->m_spinCtrlCurLimit->GetMin(), 1);
        EXPECT_EQ(f->m_spinCtrlCurLimit->GetMax(), 650);
        EXPECT_EQ(f->m_spinCtrlCurLimit->GetValue(), 600);
        EXPECT_EQ(f->m_sliderBECVoltage->GetMax(), 84);
        EXPECT_EQ(f->m_sliderBECVoltage->IsThisEnabled(), becEnabled);
        EXPECT_TRUE(f->m_sliderFANVoltage->IsThisEnabled());
        EXPECT_TRUE(f->m_checkBoxPreserveConfig->GetValue());
        EXPECT_EQ(prompts().Messages().size(), c.note ? 1u : 0u);
        if (c.note) {
            EXPECT_EQ(prompts().Captions()[0], kNotificationCaption);
        }
    }
    EXPECT_EQ(U8(f->GetUpdateFileTypeString(0x1234, 0x137)), "405");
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
            f->m_FW_FileheaderTarget.FW_Type = c.fwType;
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
            f->m_OnlineUpdateActive = online;
            f->m_hyperlinkMailTo->Show(true);
            f->sbSizerOnlineVerbindung->Show(false);
            f->m_buttonRegisterUpdateOnline->Enable(!val);
            f->m_spinCtrlPpmPeriod->Enable(!val);

            f->DisplayAllSettings(val);

            EXPECT_FALSE(f->m_hyperlinkMailTo->IsShown());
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
    f->m_FW_FileheaderTarget.FW_Type = 0x10004050;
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
        SCOPED_TRACE("data set " + std::to_string(c.dataSet) + ", firmware " + std::to_string(c.fw) + ", item " +
                     std::to_string(c.tele));
        f->Config.DataSetVersion = static_cast<std::uint8_t>(c.dataSet);
        f->m_FW_FileheaderTarget.FW_Version = c.fw;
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
    f->m_FW_FileheaderTarget.FW_Version = 103293;
    f->m_choiceTeleType->SetSelection(5);
    EXPECT_TRUE(f->CheckCompat());
    f->m_choiceTeleType->SetSelection(0);
    EXPECT_TRUE(f->CheckCompat());
    ExpectTreeShown(f->bSizerTeleAddrs, true, "after another item");
    f->EnableAllPanels(true);
    ExpectTreeShown(f->bSizerTeleAddrs, false, "after EnableAllPanels");
}

}  // namespace
