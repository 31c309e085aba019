// The rules of the parameter pages through the real main window: the mode
// choice with the RC-system dialog, the throttle response with the
// calculator, telemetry and signal input, the per-control rules and the log
// page. Every box and dialog is answered by the test. Each flow starts from
// a shown record; after it the controls that the flow set are the ones
// marked for the write-back, and the write-back changes the record in
// exactly the fields the flow set, to the values typed here.
#include "../core/record/MappingTestSupport.h"
#include "BlueConfig.h"
#include "DialogSpinUpCalculator.h"
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "PlausibleRecord.h"
#include "RcSystemPresets.h"
#include "RecordBytes.h"
#include "TelemetryRules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The main window with its marks for the write-back reachable.
class RulesFrame : public FrameAccess<ZOR_ConfigMainFrame> {
public:
    using FrameAccess<ZOR_ConfigMainFrame>::FrameAccess;

    // Collects the member names of the windows in m_RuleSetControls, the set in which the rules
    // keep the controls they changed themselves. The frame holds plain window pointers there, so
    // the names come from walking Windows() and testing each pointer against the set.
    std::set<std::string> MarkedNames()
    {
        std::set<std::string> names;
        for (const auto& [name, w] : Windows())
            if (m_RuleSetControls.count(w))
                names.insert(name);
        // The counts differ when a marked window has no name in Windows(). Without this check such
        // a mark would drop out of the result and a test comparing names would pass although a
        // rule had marked something unexpected.
        EXPECT_EQ(names.size(), m_RuleSetControls.size()) << "a marked window that is no member";
        return names;
    }
};

using Names = std::set<std::string>;

using zortest::SameRecord;

// A field of the record and the value a flow leaves in it.
struct FieldWrite {
    // Must be spelled as in maptest::Fields(); Apply() looks the name up at run time, so a
    // misspelt one shows up as a test failure and not as a compile error.
    const char* field;
    // Wide and signed, so that byte codes such as 0xFF, 16-bit patterns such as 0x673B and
    // negative values such as -32767 can share one table.
    long long value;
};
using Writes = std::vector<FieldWrite>;

// Writes each value into its field, little-endian, in the field's width.
void Apply(EEConfig& c, const Writes& writes)
{
    // Works on the raw bytes by offset and size, so one loop serves fields of different widths,
    // those inside PeakValues included. The writes are applied in list order: when a field is
    // named twice, the later value stays. The mode-switch tables rely on this.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&c);
    for (const FieldWrite& w : writes) {
        const maptest::FieldRow* row = nullptr;
        // Looks through the whole table for the name; there is no early exit, so a name listed
        // twice would resolve to its last row.
        for (const maptest::FieldRow& r : maptest::Fields())
            if (std::string(r.name) == w.field)
                row = &r;
        // An unknown name fails the test but does not stop it: the remaining writes are still
        // applied, so the comparison that follows reports real differences only for the misspelt
        // field.
        if (!row) {
            ADD_FAILURE() << "no field " << w.field;
            continue;
        }
        // The conversion to unsigned makes the shifts below well defined for negative values. In a
        // two-byte field -32767 becomes the pattern 0x8001 and is stored as 0x01, 0x80; 1090 is
        // 0x0442 and is stored as 0x42, 0x04. Higher bytes are cut off by the field's size.
        const auto v = static_cast<unsigned long long>(w.value);
        for (std::size_t i = 0; i < row->size; ++i)
            bytes[row->offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// One window for the whole suite (its constructor may probe the portal and
// start a first worker run); the home folder is a fresh one and every box is
// answered by the script. Each test starts from Prepare().
class RulesInWindow : public testing::Test {
protected:
    // Runs before the first test object is constructed, which matters because the member reference
    // prompts is initialised from s_fx. Sharing the window means that control states a test
    // changes by hand carry over to the next test unless Prepare() or the test itself sets them
    // again.
    static void SetUpTestSuite()
    {
        s_fx = std::make_unique<zortest::MainFrameFixture>("zor_rules_home", PromptAnswer::Yes);
        s_frame = s_fx->Make<RulesFrame>(nullptr);
    }
    static void TearDownTestSuite()
    {
        // The raw pointer is cleared before the fixture that made the frame goes away, so it does
        // not outlive what it points to.
        s_frame = nullptr;
        s_fx.reset();
    }

    void SetUp() override
    {
        // The modal hook is installed anew for each test because it captures this test object. It
        // reads the member modal when a dialog opens, so a test can set or change its dialog
        // answer at a later point; with no answer set, a dialog counts as cancelled.
        f = s_frame;
        prompts.onModal = [this](PromptDialog& d) { return modal ? modal(d) : static_cast<int>(wxID_CANCEL); };
        Prepare();
    }

    // The record every flow starts from: the plausible record in mode 2
    // ("(Heli)Gov.", item 1), governor off, brake "Normal", LiPo with "Slow
    // down", telemetry "Futaba(Kivo)", a logged peak log and counters.
    static EEConfig BaseRecord()
    {
        // The values are chosen so that their display is known to the tests: SoftBlendingFactor 52
        // shows as fade 200 (252 - 200), BrakePwm 128 as strength 50, BrakeLimit 0xFF as limit
        // 100, CurrentOffsDelta 12 as 120 mA, and TeleType 0x89 as item 9. Changing one of them
        // shifts the expected start of several flows.
        EEConfig c = zortest::PlausibleRecord();
        c.DataSetVersion = 5;
        c.SoftAccel = 3;
        c.SoftPower = 30;
        c.SoftBlendingFactor = 52;
        c.MaxStartPwm = 10;
        c.Timing = 3;
        c.Autotiming = 2;
        c.BattLimit = 75;
        c.CutOffVoltageNr = 3;
        c.PowerCutOffType = 0;
        c.BrakePwm = 128;
        c.BrakeLimit = 0xFF;
        // A learnt motor constant: with it the teach-in box shows ticked, whereas KMotor 1 shows
        // it unticked. A ticked box makes the write-back take the constant from the text field,
        // which is why several governor flows list KMotor and KMotorExt.
        c.KMotor = 40;
        c.KMotorExt = 256;
        c.LambdaMotor_L = 0x1234;
        c.LambdaMotor_H = 0x0001;
        c.FanVoltage = 74;
        c.TeleType = 0x89;
        c.CurrentOffsDelta = 12;
        c.CurrentLimit = 10000;
        c.MaxCurGov = 10000;
        c.MinCurGov = 2000;
        c.MaxCurGovNeg = 700;
        c.TxDropouts = c.TempHighs = c.OverCurrents = c.BrownOutResets = 3;
        c.BattLows = c.OvrSpeeds = c.SyncLostPrev = c.OverVoltages = 3;
        // Each minimum lies below its maximum here, as in a log with data. The reset on the log
        // page turns these pairs round, so the test of the reset can see that every one of them
        // was written.
        peak_values_t& p = c.PeakValues;
        p.VoltageBattMinDigits = 1100;
        p.VoltageBattMaxDigits = 1260;
        p.PrimCurrentMinDigits = 52;
        p.PrimCurrentMaxDigits = 8000;
        p.FreqMinDigits = 1000;
        p.FreqMaxDigits = 2500;
        p.TempAmpMinDigits = 60;
        p.TempAmpMaxDigits = 90;
        p.SetpointMinDigits = 10;
        p.SetpointMaxDigits = 900;
        p.PowerAmpMinDigits = 100;
        p.PowerAmpMaxDigits = 16000;
        p.VoltageBECMinDigits = 5900;
        p.VoltageBECMaxDigits = 6100;
        p.mAhPrim = 220;
        p.LastMotorStopBattVoltage = 2222;
        p.TempBecMinDigits8 = 60;
        p.TempBecMaxDigits8 = 80;
        p.TempCapMinDigits8 = 61;
        p.TempCapMaxDigits8 = 81;
        return c;
    }

    // Shows the base record, changed by `edit`, on firmware `fw`: nothing
    // marked, no box asked yet, the radio boxes of the mode and of the
    // governor on the record's items.
    void Prepare(std::uint32_t fw = 103700, const std::function<void(EEConfig&)>& edit = {})
    {
        // Tests set this flag to stop the rules from touching the record. It is cleared first so
        // that a new flow starts with the rules active.
        f->m_ShowingRecord = false;
        // The firmware gates in the tests compare against this version, for example 103292 against
        // 103293. The variant 0x136 is neither 0x135 nor 0x8110, the two for which the mode
        // presets expected below would not hold. Both are in place before the tables are filled
        // and the record is shown.
        TestState(f->GetSession()).m_FW_FileheaderTarget.FW_Version = fw;
        TestState(f->GetSession()).m_HW_Fileheader.HW_Variant = 0x136;
        f->FillPresetTables();
        EEConfig c = BaseRecord();
        if (edit)
            edit(c);
        f->Config = c;
        // Drops the dialog answer of an earlier flow, so AnswerRcSystem() or an assignment to
        // modal has to come after Prepare(). The members powerBoxAnswer and modeAnswer are not
        // reset here; a test with several flows sets them itself.
        modal = nullptr;
        f->CopyValuesToWidgets();
        // The start of the flow is taken after showing, since showing may itself correct a record.
        // The comparison with the record handed in makes sure that it did not; otherwise a flow
        // would be credited with changes that came from the display.
        shown = f->Config;
        EXPECT_EQ(maptest::Diff(c, shown), "") << "a record that showing corrects";
        // Boxes that appeared while the record was being shown are forgotten, so the tests can
        // compare the list of prompts from the first entry on.
        prompts.Clear();
        prompts.onMessage = [this](const PromptMessage& m) { return Answer(m); };
        EXPECT_TRUE(f->MarkedNames().empty());
    }

    // Copies the controls into the record and compares it byte for byte
    // with the record shown, changed by `writes` and nothing else. The
    // record written is then shown, as the start of the next flow.
    void ExpectWriteBack(const Writes& writes)
    {
        // Starts from the shown record and not from the current f->Config, because a handler may
        // already have changed the record before the write-back. Such early changes must therefore
        // appear in the list as well if they are to last.
        EEConfig expected = shown;
        Apply(expected, writes);
        // A refused write-back ends this helper at once, before the comparisons. It does not end
        // the calling test, which goes on with its next step.
        ASSERT_TRUE(f->CopyWidgetValuesToConfig());
        EXPECT_EQ(maptest::Diff(expected, f->Config), "");
        EXPECT_TRUE(SameRecord(expected, f->Config));
        // Showing the written record again also clears the marks. Tests with several steps depend
        // on it: after a step that marked a control, the next step can expect an empty set or just
        // its own marks.
        f->CopyValuesToWidgets();
        shown = f->Config;
        EXPECT_EQ(maptest::Diff(expected, shown), "") << "a record that showing corrects";
    }

    // Boxes: OK boxes with OK; the PowerBox question with `powerBoxAnswer`;
    // any other question (the mode switch's) with `modeAnswer`.
    PromptAnswer Answer(const PromptMessage& m)
    {
        // Decided by the buttons first, then by the text. A mode question therefore needs no text
        // of its own here: each Yes/No box other than the PowerBox question gets modeAnswer. The
        // members are read when the box appears, so a test may set them after Prepare().
        if (m.buttons != PromptButtons::YesNo)
            return PromptAnswer::Ok;
        if (m.text == kPowerBoxQuestion)
            return powerBoxAnswer;
        return modeAnswer;
    }

    // Finds a member window by name and casts it to the control type asked for. A wrong name or
    // type is reported here with the name and yields null.
    template <class T>
    T* Get(const char* name)
    {
        auto* w = dynamic_cast<T*>(f->Window(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    wxSpinCtrl* Spin(const char* n) { return Get<wxSpinCtrl>(n); }
    wxTextCtrl* Text(const char* n) { return Get<wxTextCtrl>(n); }
    wxChoice* Choice(const char* n) { return Get<wxChoice>(n); }
    wxRadioBox* Radio(const char* n) { return Get<wxRadioBox>(n); }
    wxCheckBox* Check(const char* n) { return Get<wxCheckBox>(n); }
    wxRadioButton* RadioButton(const char* n) { return Get<wxRadioButton>(n); }
    // Asks for the control's own state. IsThisEnabled() leaves out whether a parent is disabled,
    // so the result depends on what the rules did to this control and not on the page or window
    // around it.
    bool Enabled(const char* n) { return f->Window(n)->IsThisEnabled(); }
    std::string TextOf(const char* n) { return U8(Text(n)->GetValue()); }
    std::string Label(const char* n) { return U8(f->Window(n)->GetLabel()); }

    // The user picks item `item` of a choice or radio box.
    void Pick(const char* n, int item)
    {
        // Does what a user's pick does in two steps: the selection is set, which sends no event by
        // itself, and then the event is sent by hand. The order matters because the event carries
        // no item, so the handler has to read it from the control. The control's class decides
        // which of the two event types fits.
        wxWindow* w = f->Window(n);
        wxEventType type = wxEVT_COMMAND_CHOICE_SELECTED;
        if (auto* r = dynamic_cast<wxRadioBox*>(w)) {
            r->SetSelection(item);
            type = wxEVT_COMMAND_RADIOBOX_SELECTED;
        } else {
            Choice(n)->SetSelection(item);
        }
        EXPECT_TRUE(ZorSendEvent(f, w, type)) << n << " event not consumed";
    }
    // The value comes first, then the click event, so the handler finds the box in its new state
    // as after a real click. Tests that want to prepare a box without running its rule use
    // SetValue() alone.
    void Tick(const char* n, bool on)
    {
        Check(n)->SetValue(on);
        EXPECT_TRUE(ZorSendEvent(f, f->Window(n), wxEVT_COMMAND_CHECKBOX_CLICKED));
    }
    void Select(const char* n)
    {
        RadioButton(n)->SetValue(true);
        EXPECT_TRUE(ZorSendEvent(f, f->Window(n), wxEVT_COMMAND_RADIOBUTTON_SELECTED));
    }
    void Click(const char* n) { EXPECT_TRUE(ZorSendEvent(f, f->Window(n), wxEVT_COMMAND_BUTTON_CLICKED)); }
    // Runs the spin's rule with the new value already in place. In contrast, Spin(n)->SetValue()
    // is used in the tests to place a value without running the rule.
    void SpinTo(const char* n, int v)
    {
        Spin(n)->SetValue(v);
        EXPECT_TRUE(ZorSendEvent(f, f->Window(n), wxEVT_COMMAND_SPINCTRL_UPDATED));
    }
    // Sends the event of a thumb being dragged; other scroll events of the sliders are covered by
    // the table of wired events at the end.
    void Slide(const char* n, int v)
    {
        Get<wxSlider>(n)->SetValue(v);
        EXPECT_TRUE(ZorSendEvent(f, f->Window(n), wxEVT_SCROLL_THUMBTRACK));
    }
    // Switches the three throttle spins together with their labels. Tests call it to put them in
    // the state opposite to the expected one, so that a rule which did nothing would be noticed.
    void EnableSpins(bool enable)
    {
        for (const char* n : {"m_spinCtrlThrRespStart", "m_spinCtrlThrRespRun", "m_spinCtrlThrRespFade",
                              "m_staticTextThrRespStart", "m_staticTextThrRespRun", "m_staticTextThrRespExpo"})
            f->Window(n)->Enable(enable);
    }
    // One label stands for the whole group when reading; when setting, the sizer shows or hides
    // its items together.
    bool AddressGroupShown() { return f->Window("m_staticTextTeleAddrs")->IsShown(); }
    void ShowAddressGroup(bool show) { f->Sizer("bSizerTeleAddrs")->Show(show); }

    // The RC-system dialog answers with position `rc` and OK (or Cancel).
    void AnswerRcSystem(int rc, bool ok = true)
    {
        // The lambda is run later, when the dialog opens, so it keeps its own copies of rc and ok.
        // The list position is set on Cancel too: a flow that took over the choice in spite of the
        // Cancel would then show the preset's values.
        modal = [this, rc, ok](PromptDialog& d) {
            EXPECT_STREQ(d.Name(), "DialogRCSystem");
            auto* dlg = static_cast<DialogRCSystem*>(static_cast<wxDialog*>(d.Window()));
            EXPECT_EQ(U8(dlg->GetTitle()), "RC-System");
            EXPECT_EQ(dlg->GetParent(), f);
            EXPECT_EQ(dlg->m_choiceRCSystem->GetSelection(), 0) << "each opening starts at Graupner";
            dlg->m_choiceRCSystem->SetSelection(rc);
            return static_cast<int>(ok ? wxID_OK : wxID_CANCEL);
        };
    }

    // The texts of the boxes shown so far, in order.
    std::vector<std::string> BoxTexts()
    {
        // Gives the texts alone, for tests that care about which boxes came and not about their
        // captions or buttons.
        std::vector<std::string> out;
        for (const PromptMessage& m : prompts.Messages())
            out.push_back(m.text);
        return out;
    }
    static inline std::unique_ptr<zortest::MainFrameFixture> s_fx;
    static inline RulesFrame* s_frame = nullptr;

    // Bound when the test object is constructed, so s_fx must exist by then. It refers to the
    // shared script; what one test installs there stays until SetUp() or Prepare() replaces it.
    zortest::ScriptedPrompts& prompts = s_fx->prompts();
    // Answers the next modal dialogs with a button id. Empty means Cancel, and Prepare() empties
    // it.
    std::function<int(PromptDialog&)> modal;
    PromptAnswer powerBoxAnswer = PromptAnswer::No;
    PromptAnswer modeAnswer = PromptAnswer::No;
    RulesFrame* f = nullptr;
    // Moves forward with each ExpectWriteBack(), so in a test with several steps each list of
    // writes names the changes since the previous step and not since Prepare().
    EEConfig shown{};  // the record as the flow's start showed it
};

// The controls an RC-system preset sets. They are marked whenever such a preset was applied,
// whether or not the mode itself was switched.
const Names kRcPresetControls = {"m_choiceTeleType", "m_spinCtrlStZero", "m_spinCtrlStRange", "m_spinCtrlPpmPeriod"};

// ---------------------------------------------------------------------------
// Mode choice and RC-system presets
// ---------------------------------------------------------------------------

TEST_F(RulesInWindow, FreeModeOpensNoRcSystemDialog)
{
    // The free mode skips the RC-system dialog and with it the preset, so no control is marked. No
    // dialog answer is set here; a dialog that opened would still be recorded and fail the check.
    Pick("m_radioBoxModeSetting", MODE_FREE);
    EXPECT_TRUE(prompts.Dialogs().empty());
    for (const std::string& t : BoxTexts())
        EXPECT_NE(t, kRecommendationText);
    EXPECT_TRUE(f->MarkedNames().empty());
    // The free mode changes nothing but the mode's code.
    ExpectWriteBack({{"ProgrammedMode", 0x7F}});
}

TEST_F(RulesInWindow, CancelInTheDialogLeavesEverythingAsItWas)
{
    // Mode 3 clicked while the record is in mode 2 ("(Heli)Gov.", item 1);
    // then mode 0, which first shows the recommendation.
    for (int mode : {MODE_GLIDER, MODE_V_GOV}) {
        // TeleType 0x87 and stick zero 1500 differ from what a Jeti preset would set (item 4 and
        // 1090 or 1020), so a preset applied in spite of the Cancel could not go unnoticed.
        Prepare(103700, [](EEConfig& c) {
            c.TeleType = 0x87;
            c.StickZero = 1500;
        });
        AnswerRcSystem(JETI, false);
        Pick("m_radioBoxModeSetting", mode);
        EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"DialogRCSystem"});
        // Both the order and the number are checked: first the box, then the dialog. The count is
        // asserted because the lines below index into the records.
        if (mode == MODE_V_GOV) {
            // The recommendation comes before the dialog.
            ASSERT_EQ(prompts.records.size(), 2u);
            EXPECT_EQ(prompts.records[0].kind, zortest::ScriptedPrompts::Record::MessageBox);
            EXPECT_EQ(prompts.records[1].kind, zortest::ScriptedPrompts::Record::ModalDialog);
            ASSERT_EQ(prompts.Messages().size(), 1u);
            EXPECT_EQ(prompts.Messages()[0].caption, kRecommendationCaption);
            EXPECT_EQ(prompts.Messages()[0].text, kRecommendationText);
            EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Information);
            EXPECT_EQ(prompts.Messages()[0].parent, static_cast<void*>(f));
        } else {
            EXPECT_TRUE(prompts.Messages().empty());
        }
        // The click had already moved the radio box to the new mode; the Cancel has to put it back
        // to the record's mode, item 1.
        EXPECT_EQ(Radio("m_radioBoxModeSetting")->GetSelection(), 1);
        EXPECT_TRUE(SameRecord(f->Config, shown));
        // Item 7 is how the list shows TeleType 0x87: the code without its top bit.
        EXPECT_EQ(Choice("m_choiceTeleType")->GetSelection(), 7);
        EXPECT_EQ(Spin("m_spinCtrlStZero")->GetValue(), 1500);
        EXPECT_TRUE(f->MarkedNames().empty());
        ExpectWriteBack({});
    }
}

TEST_F(RulesInWindow, ARcSystemOutsideTheListCountsAsCancel)
{
    // OK without a selected entry gives the index wxNOT_FOUND, for which there is no preset. The
    // flow must end before the mode question, with the radio box back on item 1 and the record
    // untouched.
    modal = [](PromptDialog& d) {
        auto* dlg = static_cast<DialogRCSystem*>(static_cast<wxDialog*>(d.Window()));
        dlg->m_choiceRCSystem->SetSelection(wxNOT_FOUND);
        return static_cast<int>(wxID_OK);
    };
    Pick("m_radioBoxModeSetting", MODE_MOTOR);
    EXPECT_EQ(Radio("m_radioBoxModeSetting")->GetSelection(), 1);
    EXPECT_TRUE(prompts.Messages().empty()) << "no mode question after an unknown RC system";
    EXPECT_TRUE(SameRecord(f->Config, shown));
    EXPECT_TRUE(f->MarkedNames().empty());
    ExpectWriteBack({});
}

// The dialog and the question are two separate decisions. The No keeps the mode, but the RC system
// was already confirmed with OK, so its four values still go into the controls.
TEST_F(RulesInWindow, NoToTheModeQuestionStillAppliesTheRcSystemPreset)
{
    // The question closed without an answer (Escape, its close button) is
    // no "Ja" either.
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel}) {
        SCOPED_TRACE(answer == PromptAnswer::No ? "Nein" : "closed");
        Prepare();
        // Set after Prepare() and for each round, since Prepare() leaves the answer of the
        // previous round in place.
        modeAnswer = answer;
        AnswerRcSystem(JETI);
        Pick("m_radioBoxModeSetting", MODE_GLIDER);
        // The radio box is compared with the mode the frame remembers and with the record's item,
        // so that the remembered value cannot drift away unnoticed together with the radio box.
        EXPECT_EQ(Radio("m_radioBoxModeSetting")->GetSelection(), f->m_orig_Mode_selection);
        EXPECT_EQ(Radio("m_radioBoxModeSetting")->GetSelection(), 1);
        // At this point the preset is in the controls only. It reaches the record through the
        // write-back checked below, which is why these controls must be marked.
        EXPECT_TRUE(SameRecord(f->Config, shown)) << "the record's mode is unchanged";
        // Group B of Jeti.
        EXPECT_EQ(Choice("m_choiceTeleType")->GetSelection(), 4);
        // The values depend on the mode picked as well as on the RC system: Jeti with the glider
        // mode gives 1090 and 905, while the same system with MODE_V_GOV gives 1020 and 970 in the
        // mode-switch table.
        EXPECT_EQ(Spin("m_spinCtrlStZero")->GetValue(), 1090);
        EXPECT_EQ(Spin("m_spinCtrlStRange")->GetValue(), 905);
        EXPECT_EQ(Spin("m_spinCtrlPpmPeriod")->GetValue(), 20000);
        EXPECT_EQ(f->MarkedNames(), kRcPresetControls);
        ExpectWriteBack({{"TeleType", 4}, {"StickZero", 1090}, {"StickRange", 905}, {"PpmPeriod", 20000}});
    }
}

// The presets of the mode switch on firmware above 103269 and a controller
// whose HW_Variant is neither 0x135 nor 0x8110.
const Writes kHeliPreset = {
    {"FeatureFlags", 0},   {"MaxPwmTicksPerRev", 30}, {"BrakePwm", 0},    {"BattType", 1},
    {"SoftAccel", 2},      {"StartPwmFreq", 18},      {"PwmFreq", 40},    {"CutOffVoltageNr", 2},
    {"MinStartPwm", 0},    {"MaxStartPwm", 10},       {"Timing", 2},      {"Autotiming", 1},
    {"PGain", 100},        {"PGainFilt", 28},         {"PGainFilter", 78}, {"IGain", 4},
    {"DGain", 0},          {"LockSetup", 0xFF},       {"DilaPattern", 0}, {"PowerCutOffType", 0},
    {"LiCellCount", 0xFF}, {"SoftBlendingFactor", 80},
};
// Shared by the glider, motor and F3A modes. It holds no BrakePwm, because each of these modes
// adds its own, and no governor gains, so those stay as the record has them.
const Writes kPlanePreset = {
    {"FeatureFlags", 0},      {"Timing", 2},        {"Autotiming", 1},     {"BattType", 1},
    {"PowerCutOffType", 0},   {"CutOffVoltageNr", 2}, {"LiCellCount", 0xFF}, {"StartupBehave", 0},
    {"MaxPwmTicksPerRev", 30}, {"FreeRunDemand", 1}, {"DisableGovMode", 1}, {"SoftAccel", 17},
    {"SoftPower", 35},        {"SoftBlendingFactor", 14}, {"MinStartPwm", 1}, {"MaxStartPwm", 32},
    {"DilaPattern", 0},       {"LockSetup", 0xFF},
};

// Joins preset, mode values and RC values in that order. As Apply() lets the later entry win, a
// mode can override its preset: the helicopter preset sets SoftAccel to 2 and the part for
// MODE_V_GOV then sets it to 1, so 1 is expected in the record.
Writes operator+(Writes a, const Writes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One mode switch that is confirmed: the mode and RC system picked, the boxes expected on the way
// and the complete change of the record.
struct ModeSwitchCase {
    int mode;
    int rc;
    std::vector<std::string> captions;  // the boxes, in order
    // May name a field more than once; the last entry is the one expected.
    Writes writes;                      // preset, mode code, then the RC system's
};

TEST_F(RulesInWindow, OkAndYesSwitchesTheModeThenAppliesThePreset)
{
    // The caption of the mode question. The Gov. store mode asks under a caption of its own, and
    // some modes follow up with a reminder, so the captions also show which path was taken.
    const std::string question = "Rücksetzen aller Einstellungen auf neuen Modus?";
    // Each mode is paired with a different RC system. The mode codes follow the radio item, 'q'
    // for item 0 up to 't' for item 3 and so on, with 0x7F for the free mode as the exception. In
    // the glider row PowerCutOffType goes from the preset's 0 to 1.
    const ModeSwitchCase cases[] = {
        {MODE_V_GOV, JETI, {kRecommendationCaption, question},
         kHeliPreset + Writes{{"DisableGovMode", 1}, {"SoftPower", 50}, {"SoftAccel", 1}, {"SoftBlendingFactor", 17},
                              {"FreeRunDemand", 3}, {"ProgrammedMode", 'q'}}
             + Writes{{"TeleType", 4}, {"StickZero", 1020}, {"StickRange", 970}, {"PpmPeriod", 20000}}},
        {MODE_GOV_STORE, MIKADO, {"Rücksetzen/Neulernen des Gov. Store Modes"},
         kHeliPreset + Writes{{"DisableGovMode", 0}, {"KMotor", 1}, {"DilaPattern", 1}, {"KMotorExt", 1},
                              {"FreeRunDemand", 3}, {"SoftAccel", 2}, {"SoftPower", 20}, {"SoftBlendingFactor", 22},
                              {"ProgrammedMode", 's'}}
             + Writes{{"TeleType", 2}, {"StickZero", 1110}, {"StickRange", 790}, {"PpmPeriod", 17400}}},
        {MODE_GLIDER, MULTIPLEX, {question, "Bremsweg und Bremspunkt Knüppel"},
         kPlanePreset + Writes{{"BrakeLimit", 0xFF}, {"BrakePwm", 80}, {"PowerCutOffType", 1}, {"ProgrammedMode", 't'}}
             + Writes{{"TeleType", 5}, {"StickZero", 1080}, {"StickRange", 910}, {"PpmPeriod", 17800}}},
        {MODE_MOTOR, GRAUPNER, {question},
         kPlanePreset + Writes{{"BrakePwm", 0}, {"ProgrammedMode", 'u'}}
             + Writes{{"TeleType", 3}, {"StickZero", 1130}, {"StickRange", 750}, {"PpmPeriod", 20000}}},
        {MODE_F3A, ROTORFLIGHT, {question, "Knüppelwege"},
         kPlanePreset + Writes{{"BrakeLimit", 200}, {"BrakePwm", 80}, {"ProgrammedMode", 'v'}}
             + Writes{{"TeleType", 0}, {"StickZero", 1100}, {"StickRange", 920}, {"PpmPeriod", 10000}}},
    };
    for (const ModeSwitchCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Prepare();
        // The Yes makes the difference from the test above: with the same dialog answer, No
        // changes four fields, Yes also the preset and the mode code.
        modeAnswer = PromptAnswer::Yes;
        AnswerRcSystem(c.rc);
        Pick("m_radioBoxModeSetting", c.mode);
        EXPECT_EQ(prompts.Captions(), c.captions);
        EXPECT_EQ(Radio("m_radioBoxModeSetting")->GetSelection(), c.mode);
        // The remembered mode has to follow a confirmed switch, as it is what a later No or Cancel
        // returns the radio box to.
        EXPECT_EQ(f->m_orig_Mode_selection, c.mode);
        // The many fields of the mode preset leave no marks behind; the marked controls are those
        // of the RC system, which is applied after the mode.
        EXPECT_EQ(f->MarkedNames(), kRcPresetControls);
        ExpectWriteBack(c.writes);
    }
}

// One run through the RC-system dialog with the mode question answered No, so that what remains
// visible is the effect of the RC system alone.
struct RcCase {
    const char* what;
    int mode;
    int rc;
    std::uint32_t fw;
    // Matters from firmware 103605 on, where the question is asked. The row for 103604 passes Yes
    // on purpose: the answer must have no effect there.
    PromptAnswer powerBox;
    int tele, zero, range, period;
    // Can differ from the list position in tele: for position 10 the record gets 0x8A, which is 10
    // with the top bit set, unless the PowerBox question was answered Yes, which gives a plain 10.
    int teleType;             // TeleType written back
    bool capacity, voltCur;   // alarm fields enabled after the flow
    // Two values, because some systems hide the address group, some show it and some leave it as
    // it was.
    bool groupShownBefore, groupShownAfter;
    int powerBoxIntern;       // -1: untouched (stays true)
    std::vector<std::string> boxes;
};

TEST_F(RulesInWindow, RcSystemPresetsThroughTheWindow)
{
    const std::string modeSetup = kModeSetupText;
    const std::string question = kPowerBoxQuestion;
    // Rows come in pairs around a firmware gate. Multiplex on 103292 enables the capacity alarm
    // and leaves the address group as found, hidden or shown; on 103293 it also enables the
    // voltage and current alarms and shows the group. PowerBoxCore asks its question on 103605 but
    // not on 103604.
    const RcCase cases[] = {
        {"glider with Jeti", MODE_GLIDER, JETI, 103700, PromptAnswer::No, 4, 1090, 905, 20000, 4, false, false, true, false, -1, {}},
        {"motor aircraft with Graupner", MODE_MOTOR, GRAUPNER, 103700, PromptAnswer::No, 3, 1130, 750, 20000, 3, false, false, false, false, -1, {}},
        {"F3A with Multiplex on 103292", MODE_F3A, MULTIPLEX, 103292, PromptAnswer::No, 5, 1080, 910, 17800, 5, true, false, false, false, -1, {}},
        {"F3A with Multiplex on 103292, group shown", MODE_F3A, MULTIPLEX, 103292, PromptAnswer::No, 5, 1080, 910, 17800, 5, true, false, true, true, -1, {}},
        {"F3A with Multiplex on 103293", MODE_F3A, MULTIPLEX, 103293, PromptAnswer::No, 5, 1080, 910, 17800, 5, true, true, false, true, -1, {}},
        {"PowerBoxCore on 103604", MODE_GOV, POWERBOX_Kivo, 103604, PromptAnswer::Yes, 10, 1020, 950, 20000, 0x8A, false, false, false, false, 0, {}},
        {"PowerBoxCore on 103605, No", MODE_GOV, POWERBOX_Kivo, 103605, PromptAnswer::No, 10, 1020, 950, 20000, 0x8A, false, false, false, false, 0, {question}},
        {"PowerBoxCore on 103605, Yes", MODE_GOV, POWERBOX_Kivo, 103605, PromptAnswer::Yes, 10, 1020, 950, 20000, 10, false, false, false, false, 1, {question}},
        {"FrSky with a helicopter mode", MODE_GOV_STORE, FRSKY_S_PORT_Kivo, 103700, PromptAnswer::No, 1, 1020, 950, 20000, 1, false, false, false, false, -1, {modeSetup}},
        {"Others with a helicopter mode", MODE_GOV, 10, 103700, PromptAnswer::No, 1, 1020, 950, 20000, 1, false, false, false, false, -1, {modeSetup}},
        {"Others in F3A", MODE_F3A, 10, 103700, PromptAnswer::No, 1, 1100, 820, 20000, 1, false, false, false, false, -1, {modeSetup}},
        {"ELRS in F3A", MODE_F3A, ELRS_HoTT, 103700, PromptAnswer::No, 3, 1100, 920, 10000, 3, false, false, false, false, -1, {}},
    };
    for (const RcCase& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.fw);
        powerBoxAnswer = c.powerBox;
        modeAnswer = PromptAnswer::No;
        // Starts as true so that the PowerBox rows which turn it off can be told from the rows
        // that must leave it alone.
        f->m_PowerBoxSysIntern = true;
        // The alarm fields are disabled by hand first, since the window is shared and an earlier
        // row may have enabled them. A field found enabled afterwards was enabled by this flow.
        Text("m_textCtrlUBatAlarmMin")->Enable(false);
        Text("m_textCtrlCurrentAlarmHigh")->Enable(false);
        Spin("m_spinCtrlTelemAhAlarm")->Enable(false);
        ShowAddressGroup(c.groupShownBefore);
        AnswerRcSystem(c.rc);
        Pick("m_radioBoxModeSetting", c.mode);

        EXPECT_EQ(Choice("m_choiceTeleType")->GetSelection(), c.tele);
        EXPECT_EQ(Spin("m_spinCtrlStZero")->GetValue(), c.zero);
        EXPECT_EQ(Spin("m_spinCtrlStRange")->GetValue(), c.range);
        EXPECT_EQ(Spin("m_spinCtrlPpmPeriod")->GetValue(), c.period);
        EXPECT_EQ(Enabled("m_spinCtrlTelemAhAlarm"), c.capacity);
        EXPECT_EQ(Enabled("m_textCtrlUBatAlarmMin"), c.voltCur);
        EXPECT_EQ(Enabled("m_textCtrlCurrentAlarmHigh"), c.voltCur);
        EXPECT_EQ(AddressGroupShown(), c.groupShownAfter);
        // Untouched means still true, the value set before the pick; 0 and 1 stand for the value
        // the flow has to set.
        EXPECT_EQ(f->m_PowerBoxSysIntern, c.powerBoxIntern == -1 ? true : c.powerBoxIntern == 1);

        // The boxes of this flow (the mode switch's own question and
        // reminders aside), in order; the mode-setup box comes last and
        // the radio box then shows the record's mode.
        std::vector<std::string> ours;
        // The mode question and its reminders depend on the mode and have their own test, so only
        // the three boxes belonging to the recommendation and the RC system are kept for the
        // comparison.
        for (const PromptMessage& m : prompts.Messages()) {
            if (m.text == kPowerBoxQuestion || m.text == kModeSetupText || m.text == kRecommendationText)
                ours.push_back(m.text);
        }
        EXPECT_EQ(ours, c.boxes);
        // With a mode-setup box expected, the unfiltered list is looked at too: no other box may
        // follow it.
        if (!prompts.Messages().empty() && c.boxes == std::vector<std::string>{modeSetup}) {
            const PromptMessage last = prompts.Messages().back();
            EXPECT_EQ(last.caption, kModeSetupCaption);
            EXPECT_EQ(last.icon, PromptIcon::Information);
        }
        EXPECT_EQ(Radio("m_radioBoxModeSetting")->GetSelection(), f->m_orig_Mode_selection);
        EXPECT_EQ(f->MarkedNames(), kRcPresetControls);
        // The mode code is missing from the list because the question was answered No;
        // ProgrammedMode keeps the record's value.
        ExpectWriteBack({{"TeleType", c.teleType}, {"StickZero", c.zero}, {"StickRange", c.range},
                         {"PpmPeriod", c.period}});
    }
}

TEST_F(RulesInWindow, PowerBoxQuestionIsAYesNoQuestionOnTheMainWindow)
{
    // The lowest version on which the question is asked; on 103604 the loop below would find
    // nothing.
    Prepare(103605);
    AnswerRcSystem(POWERBOX_Kivo);
    Pick("m_radioBoxModeSetting", MODE_GOV);
    // The mode question may be among the boxes as well, so the PowerBox question is searched by
    // its text. The flag makes the test fail if it did not come at all; the loop alone would then
    // pass.
    bool seen = false;
    for (const PromptMessage& m : prompts.Messages()) {
        if (m.text != kPowerBoxQuestion)
            continue;
        seen = true;
        EXPECT_EQ(m.caption, "Empfehlung");
        EXPECT_EQ(m.buttons, PromptButtons::YesNo);
        EXPECT_EQ(m.icon, PromptIcon::Question);
        EXPECT_EQ(m.parent, static_cast<void*>(f));
    }
    EXPECT_TRUE(seen);
}

// ---------------------------------------------------------------------------
// Throttle response and spin-up
// ---------------------------------------------------------------------------

struct PresetCase {
    // The radio item of the mode and the item of the throttle list; together they choose the row
    // of the preset table.
    int mode, item;
    int start, run, fade;
    // What the record stores for the fade spin. In each row here it is 252 minus the fade, for
    // example 252 - 230 = 22 and 252 - 200 = 52.
    int expo;  // SoftBlendingFactor: the row's SpinUpExpo
    bool clipLine;
};

TEST_F(RulesInWindow, ThrottlePresetsSetTheSpinsAndTheirBit)
{
    const PresetCase cases[] = {
        {1, 1, 2, 20, 230, 22, false},  // mode 2, "Middle"
        {0, 0, 1, 50, 235, 17, false},  // external governor, any preset
        {0, 2, 1, 50, 235, 17, false},
        {0, 4, 1, 50, 235, 17, false},
        {4, 4, 0, 8, 200, 52, true},    // "Scale" in mode 5: clipped to row 7
        {2, 4, 8, 17, 238, 14, false},  // "Scale" in mode 3: row 4, not 8
        {3, 2, 50, 100, 238, 14, false},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " item " + std::to_string(c.item));
        // Bit 7 is clear and bit 0 is set, so the expected 0x81 proves two things: the preset sets
        // its own bit and leaves the other one alone.
        Prepare(103700, [](EEConfig& r) { r.LockSetup = 0x01; });
        // Set without an event, since the rule under test only has to read the mode. A real pick
        // would start the mode switch with its dialog. The write-back below names no
        // ProgrammedMode, so a radio item set in this way does not reach the record as a mode
        // change.
        Radio("m_radioBoxModeSetting")->SetSelection(c.mode);
        // The spins start enabled; the preset has to disable them with their labels.
        EnableSpins(true);
        // The clipped table index is reported on standard output only. The capture ends right
        // after the pick, before the first check can print, so the text holds nothing but what the
        // handler wrote.
        testing::internal::CaptureStdout();
        Pick("m_choiceSpinnUp", c.item);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find(" Warning: Index selection Clipped!\n") != std::string::npos, c.clipLine) << out;
        EXPECT_EQ(Spin("m_spinCtrlThrRespStart")->GetValue(), c.start);
        EXPECT_EQ(Spin("m_spinCtrlThrRespRun")->GetValue(), c.run);
        EXPECT_EQ(Spin("m_spinCtrlThrRespFade")->GetValue(), c.fade);
        for (const char* n : {"m_spinCtrlThrRespStart", "m_spinCtrlThrRespRun", "m_spinCtrlThrRespFade",
                              "m_staticTextThrRespStart", "m_staticTextThrRespRun", "m_staticTextThrRespExpo"})
            EXPECT_FALSE(Enabled(n)) << n;
        EXPECT_EQ(f->Config.LockSetup, 0x81);
        EXPECT_EQ(f->MarkedNames(),
                  (Names{"m_spinCtrlThrRespStart", "m_spinCtrlThrRespRun", "m_spinCtrlThrRespFade"}));
        ExpectWriteBack({{"SoftAccel", c.start}, {"SoftPower", c.run}, {"SoftBlendingFactor", c.expo},
                         {"LockSetup", 0x81}});
    }
}

TEST_F(RulesInWindow, RunUpTimeOnTheButton)
{
    // Mode 2 "Middle" with stick range 1000 and frame period 20000.
    Pick("m_choiceSpinnUp", 1);
    // The time is the number of steps times the time per step. With the governor off a step lasts
    // one frame period, 20000 us: 264 x 0.02 s = 5.28 s, shown as 5.3.
    EXPECT_EQ(Label("m_buttonSpinUp"), "5.3 sec.");
    // The governor makes it 0.05 s per step (264 steps).
    Pick("m_radioBoxRpm", 1);
    // The same 264 steps at 0.05 s give 13.2 s. Both governor items give the same time, and going
    // back to item 0 returns to the frame period.
    EXPECT_EQ(Label("m_buttonSpinUp"), "13.2 sec.");
    Pick("m_radioBoxRpm", 2);
    EXPECT_EQ(Label("m_buttonSpinUp"), "13.2 sec.");
    Pick("m_radioBoxRpm", 0);
    EXPECT_EQ(Label("m_buttonSpinUp"), "5.3 sec.");
    // Stick range and frame period re-evaluate it.
    SpinTo("m_spinCtrlStRange", 500);
    // Half the stick range takes fewer steps. The two labels here fit 178 steps: 178 x 0.02 s =
    // 3.56 s, and after the frame period is doubled 178 x 0.04 s = 7.12 s.
    EXPECT_EQ(Label("m_buttonSpinUp"), "3.6 sec.");
    SpinTo("m_spinCtrlPpmPeriod", 40000);
    EXPECT_EQ(Label("m_buttonSpinUp"), "7.1 sec.");
    // The model's small case, straight through the evaluation.
    EXPECT_EQ(f->EvaluateSpinUp(1, 1, 0, 10, 0.02f), 19);
    // The evaluation returns the number of steps and sets the label as well: 19 x 0.02 s = 0.38 s,
    // rounded to 0.4.
    EXPECT_EQ(Label("m_buttonSpinUp"), "0.4 sec.");
    f->EvaluateSpinUp(0, 1, 0, 10, 0.02f);
    EXPECT_EQ(Label("m_buttonSpinUp"), "0.8 sec.");
    EXPECT_EQ(f->m_spinup_step[0], 1);
    // The preset, the stick range and the period; the governor items left
    // "1" in the motor-constant text, which the ticked teach-in box takes.
    ExpectWriteBack({{"SoftAccel", 2}, {"SoftPower", 20}, {"SoftBlendingFactor", 22}, {"StickRange", 500},
                     {"PpmPeriod", 40000}, {"KMotor", 1}, {"KMotorExt", 1}});
}

TEST_F(RulesInWindow, RunSpinNeverStaysBelowTheStartSpin)
{
    // Placed without an event. The rule must run from the start spin: raising it to 60 pulls the
    // run value of 50 up with it. The start spin holds the user's own entry and is not marked; the
    // run spin was changed by the rule and is.
    Spin("m_spinCtrlThrRespRun")->SetValue(50);
    SpinTo("m_spinCtrlThrRespStart", 60);
    EXPECT_EQ(Spin("m_spinCtrlThrRespRun")->GetValue(), 60);
    EXPECT_EQ(f->MarkedNames(), Names{"m_spinCtrlThrRespRun"});
    ExpectWriteBack({{"SoftAccel", 60}, {"SoftPower", 60}});

    Prepare();
    Spin("m_spinCtrlThrRespStart")->SetValue(50);
    // The other direction: the user lowers the run spin to 40 below a start of 50. The rule
    // corrects the run spin back to 50 and leaves the start spin alone.
    SpinTo("m_spinCtrlThrRespRun", 40);
    EXPECT_EQ(Spin("m_spinCtrlThrRespRun")->GetValue(), 50);
    EXPECT_EQ(f->MarkedNames(), Names{"m_spinCtrlThrRespRun"});
    ExpectWriteBack({{"SoftAccel", 50}, {"SoftPower", 50}});

    Prepare();
    Spin("m_spinCtrlThrRespStart")->SetValue(10);
    // Here 40 is already above the start of 10, so nothing is corrected and nothing marked. The
    // fade of 100 is written as 252 - 100 = 152.
    SpinTo("m_spinCtrlThrRespRun", 40);
    EXPECT_EQ(Spin("m_spinCtrlThrRespRun")->GetValue(), 40);
    SpinTo("m_spinCtrlThrRespFade", 100);
    EXPECT_TRUE(f->MarkedNames().empty()) << "the user's own values";
    ExpectWriteBack({{"SoftAccel", 10}, {"SoftPower", 40}, {"SoftBlendingFactor", 152}});
}

TEST_F(RulesInWindow, UserDefinedOpensTheCalculatorAndCancelKeepsTheSpins)
{
    // The record's spins show 3, 30 and 200.
    EnableSpins(false);
    // Starting at -1, and the governor flag at true, the opposite of what is expected, these
    // values show that the dialog really ran and was handed the window's settings.
    int handedStart = -1, handedRun = -1, handedFade = -1, handedRange = -1, handedPeriod = -1;
    bool handedGov = true;
    modal = [&](PromptDialog& d) {
        EXPECT_STREQ(d.Name(), "DialogSpinUpCalculator");
        auto* dlg = static_cast<DialogSpinUpCalculator*>(static_cast<wxDialog*>(d.Window()));
        EXPECT_EQ(dlg->GetParent(), f);
        handedStart = dlg->GetStartValue();
        handedRun = dlg->GetRunValue();
        handedFade = dlg->GetFadeValue();
        handedRange = dlg->GetRange();
        handedPeriod = dlg->GetPpmPeriod();
        handedGov = dlg->GetGovMode();
        // A change made in the calculator before Cancel. The start spin has to remain at 3.
        dlg->SetStartValue(9);
        return static_cast<int>(wxID_CANCEL);
    };
    Pick("m_choiceSpinnUp", 3);
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"DialogSpinUpCalculator"});
    EXPECT_EQ(handedStart, 3);
    EXPECT_EQ(handedRun, 30);
    EXPECT_EQ(handedFade, 200);
    EXPECT_EQ(handedRange, 1000);
    EXPECT_EQ(handedPeriod, 20000);
    EXPECT_FALSE(handedGov);
    // Bit 7 of the record's 0xFF is cleared as soon as "User def." is picked, which means no
    // preset; the Cancel in the calculator does not bring it back. The spins are enabled for the
    // same reason.
    EXPECT_EQ(f->Config.LockSetup, 0x7F);
    EXPECT_TRUE(Enabled("m_spinCtrlThrRespStart"));
    EXPECT_TRUE(Enabled("m_staticTextThrRespExpo"));
    EXPECT_EQ(Spin("m_spinCtrlThrRespStart")->GetValue(), 3);
    EXPECT_EQ(Choice("m_choiceSpinnUp")->GetSelection(), 3);
    EXPECT_TRUE(f->MarkedNames().empty());
    ExpectWriteBack({{"LockSetup", 0x7F}});
}

TEST_F(RulesInWindow, CalculatorOkFromTheButtonTakesTheSlidersAndKeepsThePreset)
{
    // A record with the preset "Middle" (bit 7 set, the spins disabled by
    // the preset) and the governor on.
    Prepare(103700, [](EEConfig& r) {
        r.SoftAccel = 2;
        r.SoftPower = 20;
        r.SoftBlendingFactor = 22;
        r.DisableGovMode = 0;
        r.KMotor = 0;
    });
    // Showing the record has to recognise the three values together with bit 7 as the preset
    // "Middle". Governor item 1 comes from DisableGovMode 0 with KMotor 0.
    EXPECT_EQ(Choice("m_choiceSpinnUp")->GetSelection(), 1);
    EXPECT_EQ(Radio("m_radioBoxRpm")->GetSelection(), 1);
    EnableSpins(false);
    bool handedGov = false;
    modal = [&](PromptDialog& d) {
        auto* dlg = static_cast<DialogSpinUpCalculator*>(static_cast<wxDialog*>(d.Window()));
        // The governor state is handed to the calculator because it decides the time per step,
        // 0.05 s with the governor on.
        handedGov = dlg->GetGovMode();
        dlg->SetStartValue(5);
        dlg->SetRunValue(40);
        dlg->SetFadeValue(100);
        return static_cast<int>(wxID_OK);
    };
    Click("m_buttonSpinUp");
    EXPECT_TRUE(handedGov);
    EXPECT_EQ(Spin("m_spinCtrlThrRespStart")->GetValue(), 5);
    EXPECT_EQ(Spin("m_spinCtrlThrRespRun")->GetValue(), 40);
    EXPECT_EQ(Spin("m_spinCtrlThrRespFade")->GetValue(), 100);
    // The list moves to "User def.", as the values no longer match "Middle". Unlike a pick of that
    // item by the user, this leaves bit 7 set and the spins disabled; LockSetup is therefore
    // missing from the list of writes.
    EXPECT_EQ(Choice("m_choiceSpinnUp")->GetSelection(), 3);
    EXPECT_FALSE(Enabled("m_spinCtrlThrRespStart"));
    EXPECT_EQ(f->Config.LockSetup & 0x80, 0x80);
    EXPECT_EQ(f->MarkedNames(), (Names{"m_spinCtrlThrRespStart", "m_spinCtrlThrRespRun",
                                       "m_spinCtrlThrRespFade", "m_choiceSpinnUp"}));
    // The label shows the new values' time: 5, 40, 100 with the governor.
    const std::string label = Label("m_buttonSpinUp");
    // The label must have been evaluated again: 13.2 s belongs to "Middle" with the governor on.
    // The exact time is not checked, only that it changed and keeps its unit.
    EXPECT_NE(label, "13.2 sec.");
    EXPECT_EQ(label.substr(label.size() - 5), " sec.");
    ExpectWriteBack({{"SoftAccel", 5}, {"SoftPower", 40}, {"SoftBlendingFactor", 152}});
}

// ---------------------------------------------------------------------------
// Telemetry, signal input and multi-channel
// ---------------------------------------------------------------------------

struct TeleCase {
    // The item of the telemetry list, which is also the code written for most items. Exceptions in
    // the table are 8 and 10, stored as 0x88 and 0x8A, and 11, stored as 0x7F.
    int item;
    std::uint32_t fw;
    PromptAnswer powerBox;
    bool capacity, voltCur, group;
    int period;
    const char* note;   // nullptr: none
    // Also tells whether the rule marks the telemetry list: it does so for the PowerBox item
    // alone.
    int intern;         // -1 untouched (stays true)
    bool question;
    int teleType;       // TeleType written back
};

TEST_F(RulesInWindow, TelemetryChoiceOnBothSidesOfItsGates)
{
    // The rows sit on both sides of three gates: 103292 and 103293 for the voltage and current
    // alarms and the address group, 103468 and 103469 for the note on item 6, 103604 and 103605
    // for the PowerBox question, which replaces the note.
    const TeleCase cases[] = {
        {3, 103292, PromptAnswer::No, true, false, false, 20000, nullptr, -1, false, 3},
        {3, 103293, PromptAnswer::No, true, true, false, 20000, nullptr, -1, false, 3},
        {5, 103292, PromptAnswer::No, true, false, false, 20000, nullptr, -1, false, 5},
        {5, 103293, PromptAnswer::No, true, true, true, 20000, nullptr, -1, false, 5},
        {2, 103700, PromptAnswer::No, false, false, false, 17400, nullptr, -1, false, 2},
        {6, 103468, PromptAnswer::No, false, false, false, 20000, TeleNoteText(TeleNote::N3), -1, false, 6},
        {6, 103469, PromptAnswer::No, false, false, false, 20000, nullptr, -1, false, 6},
        {10, 103604, PromptAnswer::Yes, true, false, false, 20000, TeleNoteText(TeleNote::N4), 0, false, 0x8A},
        {10, 103605, PromptAnswer::No, true, false, false, 20000, nullptr, 0, true, 0x8A},
        {10, 103605, PromptAnswer::Cancel, true, false, false, 20000, nullptr, 0, true, 0x8A}, // closed: no "Ja"
        {10, 103605, PromptAnswer::Yes, true, false, false, 20000, nullptr, 1, true, 10},
        {11, 103700, PromptAnswer::No, false, false, false, 20000, TeleNoteText(TeleNote::N5), -1, false, 0x7F},
        {0, 103700, PromptAnswer::No, false, false, false, 20000, TeleNoteText(TeleNote::N1), -1, false, 0},
        {1, 103700, PromptAnswer::No, false, false, false, 20000, TeleNoteText(TeleNote::N2), -1, false, 1},
        {8, 103700, PromptAnswer::No, false, false, false, 20000, TeleNoteText(TeleNote::N4), -1, false, 0x88},
    };
    for (const TeleCase& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " on " + std::to_string(c.fw));
        Prepare(c.fw);
        powerBoxAnswer = c.powerBox;
        f->m_PowerBoxSysIntern = true;
        // The field and the address group start enabled and shown, the reverse of the RC-system
        // test, so that the rows which expect false prove that the rule switched them off.
        Text("m_textCtrlUBatAlarmMin")->Enable(true);
        ShowAddressGroup(true);
        // Kept for comparison. Item 2 changes the frame period from 20000 to 17400, and a new
        // evaluation of the run-up would be free to change the text on this button.
        const wxString label = f->Window("m_buttonSpinUp")->GetLabel();
        Pick("m_choiceTeleType", c.item);
        EXPECT_EQ(Enabled("m_spinCtrlTelemAhAlarm"), c.capacity);
        EXPECT_EQ(Enabled("m_textCtrlUBatAlarmMin"), c.voltCur);
        EXPECT_EQ(Enabled("m_textCtrlCurrentAlarmHigh"), c.voltCur);
        EXPECT_EQ(AddressGroupShown(), c.group);
        EXPECT_EQ(Spin("m_spinCtrlPpmPeriod")->GetValue(), c.period);
        EXPECT_EQ(f->Window("m_buttonSpinUp")->GetLabel(), label) << "the run-up is not evaluated again";
        EXPECT_EQ(f->m_PowerBoxSysIntern, c.intern == -1 ? true : c.intern == 1);

        // Builds the full list of boxes for the row, empty for the rows without a note or
        // question, so a box too many fails as well as a missing one.
        std::vector<PromptMessage> expected;
        if (c.note)
            expected.push_back({c.note, kTeleNoteCaption, PromptButtons::Ok, PromptIcon::Information, f});
        if (c.question)
            expected.push_back({kPowerBoxQuestion, kPowerBoxCaption, PromptButtons::YesNo, PromptIcon::Question, f});
        const std::vector<PromptMessage> got = prompts.Messages();
        // Asserted, because the loop reads both lists with the same index.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, expected[i].text);
            EXPECT_EQ(got[i].caption, expected[i].caption);
            EXPECT_EQ(got[i].buttons, expected[i].buttons);
            EXPECT_EQ(got[i].icon, expected[i].icon);
            EXPECT_EQ(got[i].parent, expected[i].parent);
        }
        // A control is marked when the rule changed it: the period when it left the record's
        // 20000, the list itself when the PowerBox state was decided. The item picked by the user
        // leaves no mark.
        Names marks;
        if (c.period != 20000)
            marks.insert("m_spinCtrlPpmPeriod");
        if (c.intern != -1)
            marks.insert("m_choiceTeleType");
        EXPECT_EQ(f->MarkedNames(), marks);
        // A row whose period is 20000 names the record's own value, so that entry changes nothing
        // in the expected record.
        ExpectWriteBack({{"TeleType", c.teleType}, {"PpmPeriod", c.period}});
    }
}

// One item of the signal input list: whether the second channel's controls are on after it, the
// frame period it sets, and whether the cable note appears.
struct SigCase {
    int item;
    bool multi;
    int period;
    bool note;
};

TEST_F(RulesInWindow, SignalInputChoice)
{
    // Item 5 sets its own period of 25000. Item 6 brings the note and switches the telemetry list
    // too. Items 0, 5 and 8 turn the second channel's controls off, the others turn them on.
    const SigCase cases[] = {
        {0, false, 20000, false}, {1, true, 20000, false}, {2, true, 20000, false},
        {3, true, 20000, false},  {4, true, 20000, false}, {5, false, 25000, false},
        {6, true, 20000, true},   {7, true, 20000, false}, {8, false, 20000, false},
    };
    const char* multi[] = {"m_spinCtrlID1", "m_spinCtrlID2", "m_choiceFuncID2", "m_spinCtrlStRangeID2",
                           "m_spinCtrlStZeroID2"};
    for (const SigCase& c : cases) {
        SCOPED_TRACE(c.item);
        Prepare();
        // Each control is first put in the opposite state, so that both enabling and disabling
        // need the rule to act.
        for (const char* n : multi)
            f->Window(n)->Enable(!c.multi);
        // Disabled on purpose for item 6: that rule moves the telemetry list to item 4, and this
        // field staying off shows that the telemetry handler was not run along with it.
        Spin("m_spinCtrlTelemAhAlarm")->Enable(false);
        const wxString label = f->Window("m_buttonSpinUp")->GetLabel();
        Pick("m_SigInType", c.item);
        for (const char* n : multi)
            EXPECT_EQ(Enabled(n), c.multi) << n;
        EXPECT_EQ(Spin("m_spinCtrlPpmPeriod")->GetValue(), c.period);
        EXPECT_EQ(f->Window("m_buttonSpinUp")->GetLabel(), label) << "the run-up is not evaluated again";
        Names marks;
        if (c.note) {
            ASSERT_EQ(prompts.Messages().size(), 1u);
            const PromptMessage m = prompts.Messages()[0];
            EXPECT_EQ(m.caption, kMasterCableCaption);
            EXPECT_EQ(m.text, kMasterCableNote);
            EXPECT_EQ(m.icon, PromptIcon::Information);
            EXPECT_EQ(m.parent, static_cast<void*>(f));
            EXPECT_EQ(Choice("m_choiceTeleType")->GetSelection(), 4);
            EXPECT_FALSE(Enabled("m_spinCtrlTelemAhAlarm")) << "the telemetry's own rule does not run";
            marks.insert("m_choiceTeleType");
        } else {
            EXPECT_TRUE(prompts.Messages().empty());
            EXPECT_EQ(Choice("m_choiceTeleType")->GetSelection(), 9) << "the record's";
        }
        if (c.period != 20000)
            marks.insert("m_spinCtrlPpmPeriod");
        EXPECT_EQ(f->MarkedNames(), marks);
        // "JetiExBUS" is TeleType 4; the record's own is 0x89.
        ExpectWriteBack({{"SigInType", c.item}, {"PpmPeriod", c.period}, {"TeleType", c.note ? 4 : 0x89}});
    }
}

// ---------------------------------------------------------------------------
// Per-control rules
// ---------------------------------------------------------------------------

TEST_F(RulesInWindow, BrakeAcroThenNormalThenOff)
{
    // From "Normal" with strength 50 (BrakePwm 128).
    Pick("m_radioBoxBrakeType", 2);
    // The limit spin is a percentage of 255: 79 % is 201.45, stored as 201. The rule writes it
    // into the record at once and marks the spin it filled in.
    EXPECT_EQ(Spin("m_spinCtrlBrakeLimit")->GetValue(), 79);
    EXPECT_TRUE(Enabled("m_spinCtrlBrakeLimit"));
    EXPECT_TRUE(Enabled("m_spinCtrlBrakeStrength"));
    EXPECT_EQ(f->Config.BrakeLimit, 201);
    EXPECT_EQ(f->MarkedNames(), Names{"m_spinCtrlBrakeLimit"});
    ExpectWriteBack({{"BrakeLimit", 201}});

    Pick("m_radioBoxBrakeType", 1);
    // "Normal" has no limit of its own, so the spin goes to 100 and is disabled. The record still
    // holds 201 until the write-back turns the 100 into 0xFF.
    EXPECT_EQ(Spin("m_spinCtrlBrakeLimit")->GetValue(), 100);
    EXPECT_FALSE(Enabled("m_spinCtrlBrakeLimit"));
    EXPECT_TRUE(Enabled("m_spinCtrlBrakeStrength"));
    EXPECT_EQ(f->Config.BrakeLimit, 201) << "left to the write-back";
    ExpectWriteBack({{"BrakeLimit", 0xFF}});

    // With the brake off the strength is written as 0 although the spin is merely disabled; the
    // limit keeps the 0xFF of the step before.
    Pick("m_radioBoxBrakeType", 0);
    EXPECT_FALSE(Enabled("m_spinCtrlBrakeLimit"));
    EXPECT_FALSE(Enabled("m_spinCtrlBrakeStrength"));
    ExpectWriteBack({{"BrakePwm", 0}});
}

// A record whose maximum start power lies below its minimum: another
// "Anlauftyp" writes the start-up byte and leaves the minimum (byte 11) as
// it is; a changed start-power spin clamps the minimum.
TEST_F(RulesInWindow, StartUpChoiceLeavesTheMinimumStartPowerToItsSpins)
{
    // The test reads this byte by its position further down, so the layout is pinned here.
    static_assert(offsetof(EEConfig, MinStartPwm) == 11);
    Prepare(103700, [](EEConfig& c) {
        // The two fields have different units: the minimum is stored in tenths of a percent, the
        // maximum in whole percent. 120 against 10 x 8 = 80 is thus a minimum above the maximum.
        c.MinStartPwm = 120;  // 12 %
        c.MaxStartPwm = 8;
        c.StartupBehave = 0;
    });
    ASSERT_EQ(Spin("m_spinCtrlPwmMin")->GetValue(), 12);
    ASSERT_EQ(Spin("m_spinCtrlPwmMax")->GetValue(), 8);
    // Neither start-power spin is touched, so the write-back must not repair the pair. Had it
    // recomputed the minimum, byte 11 would read 80 in place of 120.
    Pick("m_choiceStartupBehave", 3);
    ExpectWriteBack({{"StartupBehave", 3}});
    EXPECT_EQ(zortest::RecordVector(f->Config)[11], 120);

    // The minimum spin changed: the maximum clamps it to 10 x 8.
    SpinTo("m_spinCtrlPwmMin", 13);
    ExpectWriteBack({{"MinStartPwm", 80}});

    // The maximum spin changed: the record's minimum of 80, clamped by the
    // start-up item to 50, then by the new maximum to 10 x 4.
    SpinTo("m_spinCtrlPwmMax", 4);
    ExpectWriteBack({{"MaxStartPwm", 4}, {"MinStartPwm", 40}});
}

TEST_F(RulesInWindow, BatteryRadioButtonsRelabelTheCutOffKeepingTheItem)
{
    // The record's cut-off item is 3.
    Check("m_checkBoxFixedVoltage")->SetValue(true);
    // The box for the fixed voltage was ticked by hand just before, so this pick has something to
    // clear. It clears and disables the box and marks it.
    Select("m_radioBtnAccuLiFe");
    const wxChoice* c = Choice("m_choiceCutOffVolt");
    const char* life[] = {"2.2V", "2.3V", "2.4V", "2.5V", "2.6V", "2.7V"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(U8(c->GetString(i)), life[i]);
    // The labels are replaced but the position is kept: item 3 now reads 2.5V. The record stores
    // the position, so CutOffVoltageNr does not change with the battery type.
    EXPECT_EQ(c->GetSelection(), 3);
    EXPECT_TRUE(Enabled("m_choiceCellCount"));
    EXPECT_TRUE(Enabled("m_choiceCutOffVolt"));
    EXPECT_FALSE(Enabled("m_checkBoxFixedVoltage"));
    EXPECT_FALSE(Check("m_checkBoxFixedVoltage")->GetValue());
    EXPECT_EQ(f->MarkedNames(), Names{"m_checkBoxFixedVoltage"});
    ExpectWriteBack({{"BattType", 3}});

    Select("m_radioBtnAccuLiPoHV");
    EXPECT_EQ(U8(c->GetString(0)), "3.05V");
    EXPECT_EQ(U8(c->GetString(5)), "3.55V");
    ExpectWriteBack({{"BattType", 4}});
    Select("m_radioBtnAccuLiPo");
    EXPECT_EQ(U8(c->GetString(0)), "2.9V");
    EXPECT_EQ(c->GetSelection(), 3);
    ExpectWriteBack({{"BattType", 1}});

    // Cell count and cut-off have no use with this type and are disabled. The labels are still
    // those of the LiPo picked before.
    Select("m_radioBtnAccuNixx");
    EXPECT_FALSE(Enabled("m_choiceCellCount"));
    EXPECT_FALSE(Enabled("m_choiceCutOffVolt"));
    EXPECT_EQ(U8(c->GetString(0)), "2.9V") << "NiXX keeps the labels";
    ExpectWriteBack({{"BattType", 0}});

    // ChangeValue() sends no text event, so only the radio button's rule runs. The text is in
    // volts and the record holds tenths: 7.5 becomes 75.
    Text("m_textCtrlFixedVoltage")->ChangeValue("7.5");
    Select("m_radioBtnAccuCustom");
    EXPECT_TRUE(Enabled("m_checkBoxFixedVoltage"));
    EXPECT_TRUE(Check("m_checkBoxFixedVoltage")->GetValue());
    EXPECT_TRUE(Enabled("m_textCtrlFixedVoltage"));
    ExpectWriteBack({{"BattType", 2}, {"BattLimit", 75}});
}

TEST_F(RulesInWindow, PowerCutOffThenSlowDown)
{
    // From "Cut off", with a LiPo record and with a fixed-voltage one.
    for (bool fixedRecord : {false, true}) {
        SCOPED_TRACE(fixedRecord ? "record had BattType 2" : "record had LiPo");
        // Both records start from "Cut off"; they differ in the battery type, which decides
        // whether the fixed voltage can be used again after the protection is switched back on.
        Prepare(103700, [&](EEConfig& r) {
            r.PowerCutOffType = 1;
            if (fixedRecord)
                r.BattType = 2;
        });
        // The frame notes while showing the record whether it used a fixed voltage. The rule needs
        // this later, when the controls no longer tell.
        EXPECT_EQ(f->m_FixedBattCapEna, fixedRecord);
        Pick("m_radioBoxPowerCut", 0);
        // "Off" is expressed as a fixed voltage of zero, so the rule writes the text itself and
        // disables the whole battery group.
        EXPECT_EQ(TextOf("m_textCtrlFixedVoltage"), "0.0");
        for (const char* n : {"m_choiceCellCount", "m_choiceCutOffVolt", "m_radioBtnAccuNixx", "m_radioBtnAccuLiPo",
                              "m_radioBtnAccuLiFe", "m_staticTextCellCount", "m_textCtrlFixedVoltage",
                              "m_checkBoxFixedVoltage"})
            EXPECT_FALSE(Enabled(n)) << n;
        EXPECT_EQ(f->MarkedNames(), Names{"m_textCtrlFixedVoltage"});

        // Ticked by hand so that the step back to "Slow down" has to clear it.
        Check("m_checkBoxFixedVoltage")->SetValue(true);
        Pick("m_radioBoxPowerCut", 1);
        EXPECT_TRUE(RadioButton("m_radioBtnAccuLiPo")->GetValue());
        EXPECT_FALSE(Check("m_checkBoxFixedVoltage")->GetValue());
        for (const char* n : {"m_choiceCellCount", "m_choiceCutOffVolt", "m_radioBtnAccuNixx", "m_radioBtnAccuLiPo",
                              "m_radioBtnAccuLiFe", "m_staticTextCellCount"})
            EXPECT_TRUE(Enabled(n)) << n;
        EXPECT_EQ(Enabled("m_textCtrlFixedVoltage"), fixedRecord);
        EXPECT_EQ(Enabled("m_checkBoxFixedVoltage"), fixedRecord);
        // The marks of both picks add up, as there was no write-back in between.
        EXPECT_EQ(f->MarkedNames(), (Names{"m_textCtrlFixedVoltage", "m_radioBtnAccuLiPo", "m_checkBoxFixedVoltage"}));
        // "Slow down" with LiPo; the fixed voltage is kept.
        ExpectWriteBack({{"PowerCutOffType", 0}, {"BattType", 1}});
    }

    // "Off" alone: the battery protection is off; "Cut off" alone.
    Prepare();
    // Without a second pick the zero voltage is what counts: BattLimit 0 together with BattType 2.
    // In the loop above the 0.0 was in the text as well, but the LiPo type kept it from being
    // written.
    Pick("m_radioBoxPowerCut", 0);
    ExpectWriteBack({{"BattLimit", 0}, {"BattType", 2}});
    Prepare();
    // The radio items and the stored code are shifted: item 1 is "Slow down" with code 0, item 2
    // is "Cut off" with code 1.
    Pick("m_radioBoxPowerCut", 2);
    ExpectWriteBack({{"PowerCutOffType", 1}});
}

TEST_F(RulesInWindow, FixedVoltageBox)
{
    // The LiPo+HV button is not part of this rule. It is disabled before the tick and enabled
    // before the untick, so a rule that touched it in either direction would show.
    RadioButton("m_radioBtnAccuLiPoHV")->Enable(false);
    Text("m_textCtrlFixedVoltage")->ChangeValue("7.5");
    Tick("m_checkBoxFixedVoltage", true);
    EXPECT_TRUE(RadioButton("m_radioBtnAccuCustom")->GetValue());
    for (const char* n : {"m_choiceCellCount", "m_choiceCutOffVolt", "m_radioBtnAccuNixx", "m_radioBtnAccuLiFe",
                          "m_radioBtnAccuLiPo"})
        EXPECT_FALSE(Enabled(n)) << n;
    EXPECT_TRUE(Enabled("m_radioBtnAccuCustom"));
    EXPECT_TRUE(Enabled("m_textCtrlFixedVoltage"));
    EXPECT_FALSE(Enabled("m_radioBtnAccuLiPoHV")) << "LiPo+HV keeps its state";
    // The rule moves the selection to the custom type for the user, so that button is marked; the
    // tick itself is the user's own.
    EXPECT_EQ(f->MarkedNames(), Names{"m_radioBtnAccuCustom"});
    ExpectWriteBack({{"BattType", 2}, {"BattLimit", 75}});

    RadioButton("m_radioBtnAccuLiPoHV")->Enable(true);
    Tick("m_checkBoxFixedVoltage", false);
    // Unticking returns to LiPo and not to the type the record had before.
    EXPECT_TRUE(RadioButton("m_radioBtnAccuLiPo")->GetValue());
    EXPECT_FALSE(Enabled("m_textCtrlFixedVoltage"));
    EXPECT_TRUE(Enabled("m_radioBtnAccuLiPoHV"));
    EXPECT_EQ(f->MarkedNames(), Names{"m_radioBtnAccuLiPo"});
    ExpectWriteBack({{"BattType", 1}});
}

TEST_F(RulesInWindow, TimingFreewheelAndTorque)
{
    // Automatic timing with strength item 1.
    Tick("m_checkBoxAutotiming", true);
    // The timing list and the strength list exclude each other; the box decides which of them is
    // enabled.
    EXPECT_FALSE(Enabled("m_choiceTiming"));
    EXPECT_TRUE(Enabled("m_choiceAutotimingStrength"));
    Tick("m_checkBoxAutotiming", false);
    EXPECT_TRUE(Enabled("m_choiceTiming"));
    EXPECT_FALSE(Enabled("m_choiceAutotimingStrength"));
    // The box and the strength list share one field: unticked is 0, ticked is the strength item
    // plus 1, so item 1 comes back as 2.
    ExpectWriteBack({{"Autotiming", 0}});
    Tick("m_checkBoxAutotiming", true);
    ExpectWriteBack({{"Autotiming", 2}});

    // Freewheel on, not always.
    Check("m_checkBoxFreeWheelAlwaysOn")->SetValue(true);
    // Switching the freewheel off must also take away "always on", which depends on it. That box
    // was ticked by hand just before, so the rule has something to clear and marks it.
    Tick("m_checkBoxFreeWheel", false);
    EXPECT_FALSE(Check("m_checkBoxFreeWheelAlwaysOn")->GetValue());
    EXPECT_FALSE(Enabled("m_checkBoxFreeWheelAlwaysOn"));
    EXPECT_EQ(f->MarkedNames(), Names{"m_checkBoxFreeWheelAlwaysOn"});
    ExpectWriteBack({{"FreeRunDemand", 0}});
    Tick("m_checkBoxFreeWheel", true);
    EXPECT_TRUE(Enabled("m_checkBoxFreeWheelAlwaysOn"));
    Tick("m_checkBoxFreeWheelAlwaysOn", true);
    // Marks from the step before are gone, and the tick for "always on" came from the user, so
    // nothing is marked. Freewheel with "always on" is stored as 3, both boxes off as 0.
    EXPECT_TRUE(f->MarkedNames().empty());
    ExpectWriteBack({{"FreeRunDemand", 3}});

    // Current control off; the regenerative current 5 A.
    for (int rekup : {0, 1}) {
        // Set directly to cover both kinds of controller. It matters for the negative current
        // alone: the minimum current follows the box in both rounds.
        f->m_RekupPossible = rekup;
        Tick("m_checkBoxTorqueControl", false);
        EXPECT_FALSE(Enabled("m_spinCtrlCurMinTorque"));
        EXPECT_FALSE(Enabled("m_spinCtrlCurTorqueNeg0"));
        Tick("m_checkBoxTorqueControl", true);
        EXPECT_TRUE(Enabled("m_spinCtrlCurMinTorque"));
        EXPECT_EQ(Enabled("m_spinCtrlCurTorqueNeg0"), rekup != 0);
    }
    // The base record's 700 survived the write-backs made while the control was off; with it on,
    // the field is written too. After it is switched off again the 500 stays.
    ExpectWriteBack({{"CurGovOn", 1}, {"MaxCurGovNeg", 500}});
    Tick("m_checkBoxTorqueControl", false);
    ExpectWriteBack({{"CurGovOn", 0}});
}

TEST_F(RulesInWindow, GovernorRadioAndF3CAuroGate)
{
    // The last version without the F3C box and the first one with it.
    for (std::uint32_t fw : {103455u, 103456u}) {
        SCOPED_TRACE(fw);
        // Governor off, a learnt motor constant (teach-in box ticked).
        Prepare(fw);
        // "Gov. store" starts with the constant 1, which stands for not yet learnt. The gate on
        // the F3C box is the one difference between the two versions; the other governor controls
        // are enabled on both.
        Pick("m_radioBoxRpm", 2);
        EXPECT_EQ(TextOf("m_textCtrlMotConst"), "1");
        EXPECT_EQ(Enabled("m_checkBoxF3CAuro"), fw >= 103456);
        for (const char* n : {"m_textCtrlMotConst", "m_spinCtrlGovPGain", "m_spinCtrlGovIGain", "m_spinCtrlGovPt1Gain",
                              "m_spinCtrlPt1", "m_textCtrlGovSpeed"})
            EXPECT_TRUE(Enabled(n)) << n;
        // The ticked box takes the text's constant.
        ExpectWriteBack({{"DisableGovMode", 0}, {"KMotor", 1}, {"KMotorExt", 1}});

        // The plain governor puts 0 into the constant's text. The mark set contains just this
        // text, since the previous write-back cleared the earlier marks.
        Pick("m_radioBoxRpm", 1);
        EXPECT_EQ(TextOf("m_textCtrlMotConst"), "0");
        EXPECT_EQ(Enabled("m_checkBoxF3CAuro"), fw >= 103456);
        EXPECT_EQ(f->MarkedNames(), Names{"m_textCtrlMotConst"});
        // Now unticked (KMotor 1): the constants stay, and with the governor
        // on the last error is "GOV STORE noch nicht eingelernt!".
        ExpectWriteBack({{"DilaPattern", 1}});

        // With the governor off its controls are disabled on both versions, the F3C box included.
        // The last error code 1 from the step before goes back to 0.
        Pick("m_radioBoxRpm", 0);
        for (const char* n : {"m_textCtrlMotConst", "m_spinCtrlGovPGain", "m_spinCtrlGovIGain", "m_spinCtrlGovPt1Gain",
                              "m_spinCtrlPt1", "m_textCtrlGovSpeed", "m_checkBoxF3CAuro"})
            EXPECT_FALSE(Enabled(n)) << n;
        ExpectWriteBack({{"DisableGovMode", 1}, {"DilaPattern", 0}});
    }
}

TEST_F(RulesInWindow, TeachInResetFromBothBoxes)
{
    // Unticking the teach-in box with "Gov. store" on.
    Prepare(103700, [](EEConfig& r) { r.DisableGovMode = 0; });
    EXPECT_EQ(Radio("m_radioBoxRpm")->GetSelection(), 2);
    EXPECT_TRUE(Check("m_checkBoxGovStoreTeachedIn")->GetValue());
    // The reset goes into the record straight away, not at the write-back: both constants drop to
    // 1, and the text follows. The old values, 40 and 256, are gone at this point.
    Tick("m_checkBoxGovStoreTeachedIn", false);
    EXPECT_EQ(f->Config.KMotor, 1);
    EXPECT_EQ(f->Config.KMotorExt, 1);
    EXPECT_EQ(TextOf("m_textCtrlMotConst"), "1");
    EXPECT_EQ(f->MarkedNames(), Names{"m_textCtrlMotConst"});
    ExpectWriteBack({{"KMotor", 1}, {"KMotorExt", 1}, {"DilaPattern", 1}});

    // Clicking "Force" while the box is unticked.
    Prepare(103700, [](EEConfig& r) {
        r.DisableGovMode = 0;
        r.KMotor = 1;
        r.KMotorExt = 300;
    });
    EXPECT_EQ(Radio("m_radioBoxRpm")->GetSelection(), 2);
    EXPECT_FALSE(Check("m_checkBoxGovStoreTeachedIn")->GetValue());
    // The second way to the same reset: the handler of the "Force" box looks at the teach-in box,
    // which is unticked here because KMotor is 1. KMotorExt 300 is there to be reset; the box
    // itself is stored as 0x10 in StartupBehave.
    Tick("m_checkBoxUseFOC", true);
    EXPECT_EQ(f->Config.KMotor, 1);
    EXPECT_EQ(f->Config.KMotorExt, 1);
    EXPECT_EQ(TextOf("m_textCtrlMotConst"), "1");
    EXPECT_EQ(f->MarkedNames(), Names{"m_textCtrlMotConst"});
    ExpectWriteBack({{"KMotorExt", 1}, {"StartupBehave", 0x10}});

    // Governor item 1, or the box ticked: nothing but the user's own edits.
    Prepare();
    // The selection is set without an event, so that the governor rule does not overwrite the
    // text. The reset needs both "Gov. store" and an unticked box; each of the two clicks here
    // meets just one of these conditions.
    Radio("m_radioBoxRpm")->SetSelection(1);
    Text("m_textCtrlMotConst")->ChangeValue("40");
    Tick("m_checkBoxGovStoreTeachedIn", false);
    Radio("m_radioBoxRpm")->SetSelection(2);
    Tick("m_checkBoxGovStoreTeachedIn", true);
    EXPECT_EQ(f->Config.KMotor, 40);
    EXPECT_EQ(f->Config.KMotorExt, 256);
    EXPECT_EQ(TextOf("m_textCtrlMotConst"), "40");
    EXPECT_TRUE(f->MarkedNames().empty());
    // With the box ticked again both constants are taken from the text, so KMotorExt goes from 256
    // to 40.
    ExpectWriteBack({{"DisableGovMode", 0}, {"KMotor", 40}, {"KMotorExt", 40}});
}

TEST_F(RulesInWindow, PolesAndKvGiveMotorData)
{
    Spin("m_spinCtrlPoles")->SetValue(14);
    Text("m_textCtrlMotoKv")->SetValue("500");  // the text event runs the rule
    // 14 poles are 7 pairs. The text shows lambda, the record a fixed-point number scaled by 2^24:
    // 0x673B is 26427, and 26427 / 16777216 gives 0.001575. The high word stays 0 for such small
    // values.
    EXPECT_EQ(f->Config.MotPolePairs, 7);
    EXPECT_EQ(f->Config.LambdaMotor_L, 0x673B);
    EXPECT_EQ(f->Config.LambdaMotor_H, 0);
    EXPECT_EQ(TextOf("m_textCtrlMotoLambda"), "0.001575");
    EXPECT_EQ(f->MarkedNames(), Names{"m_textCtrlMotoLambda"});
    ExpectWriteBack({{"MotPolePairs", 7}, {"LambdaMotor_L", 0x673B}, {"LambdaMotor_H", 0}});

    // 7 poles are 3 pairs: with Kv 500 lambda is 0.003676 (0xF0E1).
    Spin("m_spinCtrlPoles")->SetValue(7);
    EXPECT_TRUE(ZorSendEvent(f, f->Window("m_spinCtrlPoles"), wxEVT_COMMAND_TEXT_UPDATED));
    // The odd pole count is divided as a whole number, 7 / 2 = 3. Lambda falls with pairs times
    // Kv: 0.001575 x 7 x 500 and 0.003676 x 3 x 500 both come to about 5.51.
    EXPECT_EQ(f->Config.MotPolePairs, 3);
    Text("m_textCtrlMotoKv")->SetValue("500");
    EXPECT_EQ(TextOf("m_textCtrlMotoLambda"), "0.003676");
    ExpectWriteBack({{"MotPolePairs", 3}, {"LambdaMotor_L", 0xF0E1}, {"LambdaMotor_H", 0}});
    // The record keeps pairs, so the 7 typed comes back as 3 x 2 = 6 once the record is shown
    // again.
    EXPECT_EQ(Spin("m_spinCtrlPoles")->GetValue(), 6);

    // A Kv that gives no lambda: the pole pairs are written, the lambda and
    // its text stay.
    for (const char* kv : {"", "0", "-5", "x"}) {
        SCOPED_TRACE(kv);
        Prepare();
        // A text that fits neither the old nor a new lambda, to prove that the rule leaves it
        // alone and does not blank or recompute it.
        Text("m_textCtrlMotoLambda")->ChangeValue("0.123456");
        Spin("m_spinCtrlPoles")->SetValue(14);
        Text("m_textCtrlMotoKv")->SetValue(kv);
        EXPECT_TRUE(ZorSendEvent(f, f->Window("m_textCtrlMotoKv"), wxEVT_COMMAND_TEXT_UPDATED));
        EXPECT_EQ(f->Config.MotPolePairs, 7);
        EXPECT_EQ(f->Config.LambdaMotor_L, 0x1234);
        EXPECT_EQ(f->Config.LambdaMotor_H, 0x0001);
        EXPECT_EQ(TextOf("m_textCtrlMotoLambda"), "0.123456");
        EXPECT_TRUE(f->MarkedNames().empty());
        ExpectWriteBack({{"MotPolePairs", 7}});
    }

    // While a record is shown the rule leaves the record's motor data.
    Prepare();
    // Filling the controls from a record can send text events too. With the flag set, the rule
    // must not write values computed from half-filled controls back into the record.
    f->m_ShowingRecord = true;
    Spin("m_spinCtrlPoles")->SetValue(14);
    Text("m_textCtrlMotoKv")->SetValue("500");
    f->m_ShowingRecord = false;
    EXPECT_EQ(f->Config.MotPolePairs, 5);
    EXPECT_EQ(f->Config.LambdaMotor_L, 0x1234);
    EXPECT_TRUE(f->MarkedNames().empty());
}

TEST_F(RulesInWindow, GearRatioAndRpmCalculator)
{
    // Pinion 20 on a main gear of 100; 10 poles.
    Prepare(103700, [](EEConfig& r) { r.PinionTooths = 20; });
    // The ratio is main gear over pinion, 100 / 10 = 10.00. It is display text set by a rule, so
    // it is marked, but no field of the record holds it.
    SpinTo("m_spinCtrlMotPinTooths", 10);
    EXPECT_EQ(TextOf("m_textCtrlGearRatio"), "10.00");

    Spin("m_spinCtrlDemand")->SetValue(83);
    Click("m_buttonCalcRpm");
    EXPECT_EQ(TextOf("m_textCtrlResultRpm"), "198.20");
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(f->MarkedNames(), (Names{"m_textCtrlGearRatio", "m_textCtrlResultRpm"}));
    // The calculator writes nothing.
    ExpectWriteBack({{"PinionTooths", 10}});

    // An odd number of poles makes the calculator stop with a message. Set without the event that
    // runs the motor data rule, so the record's pole pairs stay as they are.
    Spin("m_spinCtrlPoles")->SetValue(7);
    Click("m_buttonCalcRpm");
    EXPECT_EQ(TextOf("m_textCtrlResultRpm"), "198.20") << "the error changes nothing";
    EXPECT_TRUE(SameRecord(f->Config, shown));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "Error");
    EXPECT_EQ(prompts.Messages()[0].text, "nicht mögliche Anzahl an Magneten/Polen (Muss gerade sein!)");
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompts.Messages()[0].parent, static_cast<void*>(f));
}

TEST_F(RulesInWindow, BecAndFanSliders)
{
    // Slider and record count tenths of a volt: 50 is 5.00 V.
    Slide("m_sliderBECVoltage", 50);
    EXPECT_EQ(TextOf("m_textCtrlBecVoltage"), "5.00");
    EXPECT_EQ(f->MarkedNames(), Names{"m_textCtrlBecVoltage"});
    ExpectWriteBack({{"BecVoltage", 50}});

    // A model whose BEC slider reaches 12.3 V: above 9 V the high-voltage
    // bit is set.
    auto* slider = Get<wxSlider>("m_sliderBECVoltage");
    // The slider belongs to the window shared by the suite, so its upper end is kept and restored
    // after the step that widens the range.
    const int max = slider->GetMax();
    slider->SetRange(48, 123);
    Slide("m_sliderBECVoltage", 120);
    EXPECT_EQ(TextOf("m_textCtrlBecVoltage"), "12.00");
    ExpectWriteBack({{"BecVoltage", 120}, {"FeatureFlags", 0x10}});
    slider->SetRange(48, max);

    // The handler's FanVoltage lasts until the write-back, which stores the
    // slider's value.
    struct FanCase {
        // The values lie on the edges of three ranges. Above 50 the voltage is fixed and stored as
        // it is; from 24 to 50 the handler stores 0; at 23 and below it stores 23.
        int value;
        const char* text;
        int fan;      // written by the handler
        int written;  // after the write-back
    };
    const FanCase cases[] = {
        {51, "5.10V(fix)", 51, 51}, {50, "Temp(var)", 0, 50}, {24, "Temp(var)", 0, 24}, {23, "Temp(var)", 23, 23}};
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.value);
        Slide("m_sliderFANVoltage", c.value);
        EXPECT_EQ(TextOf("m_textCtrlFanVoltage"), c.text);
        EXPECT_EQ(f->Config.FanVoltage, c.fan);
        EXPECT_EQ(f->MarkedNames(), (Names{"m_textCtrlFanVoltage", "m_sliderFANVoltage"}));
        // The write-back takes the slider's position and so replaces the handler's value: slider
        // 50 leaves 0 behind at first and 50 in the end.
        ExpectWriteBack({{"FanVoltage", c.written}});
    }

    // Moved and brought back to the record's value: the handler's value
    // does not outlast the write-back either.
    for (int record : {40, 21}) {
        SCOPED_TRACE(record);
        Prepare(103700, [&](EEConfig& r) { r.FanVoltage = static_cast<std::uint8_t>(record); });
        Slide("m_sliderFANVoltage", 60);
        Slide("m_sliderFANVoltage", record);
        // For a slider at 21 the handler stores 23, the bottom value of its variable range. The
        // write-back must still yield the original 21, so the expected list is empty.
        EXPECT_EQ(f->Config.FanVoltage, record > 23 ? 0 : 23);
        ExpectWriteBack({});
    }
}

// ---------------------------------------------------------------------------
// Log page and view rules
// ---------------------------------------------------------------------------

TEST_F(RulesInWindow, SpeedUnits)
{
    // Raw log values, the motor data needed for the conversion, the unit picked and the two texts
    // expected.
    struct Case {
        std::uint16_t lo, hi;
        std::uint8_t pairs, pinion;
        int unit;
        const char* min;
        const char* max;
    };
    // Each unit builds on the one before. 1000 raw is 100.00 in unit 0; times 60 is 6000.00;
    // divided by 5 pole pairs is 1200.00; times 10 / 100 for the gear is 120.00. Where the pole
    // pairs or the pinion are 0 there is nothing to divide by and the text is empty. An unlogged
    // pair, 0xFFFF and 0, is blank in unit 0 but converted in unit 1: 6553.5 x 60 = 393210.00.
    const Case cases[] = {
        {0xFFFF, 0, 5, 10, 0, "", ""},
        {0xFFFF, 0, 5, 10, 1, "393210.00", "0.00"},
        {1000, 2500, 5, 10, 0, "100.00", "250.00"},
        {1000, 2500, 5, 10, 1, "6000.00", "15000.00"},
        {1000, 2500, 5, 10, 2, "1200.00", "3000.00"},
        {1000, 2500, 5, 10, 3, "120.00", "300.00"},
        {1000, 2500, 0, 10, 2, "", ""},
        {1000, 2500, 0, 10, 3, "", ""},
        {1000, 2500, 5, 0, 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " pairs " + std::to_string(c.pairs) + " pinion " +
                     std::to_string(c.pinion));
        Prepare(103700, [&](EEConfig& r) {
            r.PeakValues.FreqMinDigits = c.lo;
            r.PeakValues.FreqMaxDigits = c.hi;
            r.MotPolePairs = c.pairs;
            r.HZR = 100;
            r.PinionTooths = c.pinion;
        });
        // Old text in both fields, so that an empty result proves the rule cleared them and did
        // not just skip them.
        Text("m_textCtrlFreqMin")->ChangeValue("old");
        Text("m_textCtrlFreqMax")->ChangeValue("old");
        Pick("m_choiceFreqSi", c.unit);
        EXPECT_EQ(TextOf("m_textCtrlFreqMin"), c.min);
        EXPECT_EQ(TextOf("m_textCtrlFreqMax"), c.max);
        EXPECT_EQ(f->MarkedNames(), (Names{"m_textCtrlFreqMin", "m_textCtrlFreqMax"}));
        // The unit is a matter of display; the logged values in the record remain in their raw
        // form.
        ExpectWriteBack({});
    }
}

TEST_F(RulesInWindow, PeakReset)
{
    const char* texts[] = {
        "m_textCtrlBECSpgMin",  "m_textCtrlBECSpgMax",  "m_textCtrlBatSpgMin",   "m_textCtrlBatSpgMax",
        "m_textCtrlCurPrimMin", "m_textCtrlCurPrimMax", "m_textCtrlFreqMin",     "m_textCtrlFreqMax",
        "m_textCtrlPwmMin",     "m_textCtrlPwmMax",     "m_textCtrlSetpointMin", "m_textCtrlSetpointMax",
        "m_textCtrlTempAmpMin", "m_textCtrlTempAmpMax", "m_textCtrlmAhPrim",     "m_textCtrlLastErrorCode",
        "m_textCtrlTempBecMin", "m_textCtrlTempBecMax", "m_textCtrlTempCapMin",  "m_textCtrlTempCapMax",
    };
    // A logged peak log, its last error 15 ("OVER CURRENT").
    Prepare(103700, [](EEConfig& r) { r.DilaPattern = 15; });
    // Filled by hand so that a field the reset forgets keeps 12.34 and is named in the failure.
    for (const char* n : texts)
        Text(n)->ChangeValue("12.34");
    // Not part of the peak log; the reset must leave this text alone.
    Text("m_textCtrlAccuRi")->ChangeValue("5.00");
    Click("m_button93");
    Names marks;
    for (const char* n : texts) {
        EXPECT_EQ(TextOf(n), "") << n;
        marks.insert(n);
    }
    EXPECT_EQ(TextOf("m_textCtrlAccuRi"), "5.00");
    const peak_values_t& p = f->Config.PeakValues;
    // Minimum values go to the top of their range and maximum values to the bottom, so a log
    // without data can be told from one with data by its reversed order.
    EXPECT_EQ(p.FreqMinDigits, 0xFFFF);
    EXPECT_EQ(p.FreqMaxDigits, 0);
    EXPECT_EQ(p.PowerAmpMinDigits, 0x7FFF);
    EXPECT_EQ(p.PowerAmpMaxDigits, -32767);
    EXPECT_EQ(p.TempAmpMinDigits, 0x00FF);
    EXPECT_EQ(p.TempBecMinDigits8, 0xFF);
    EXPECT_EQ(p.mAhPrim, 0);
    // Lies in the same structure as the peaks but survives the reset, so the structure cannot
    // simply be overwritten as a whole.
    EXPECT_EQ(p.LastMotorStopBattVoltage, 2222);
    EXPECT_EQ(f->Config.DilaPattern, 0);
    EXPECT_EQ(f->MarkedNames(), marks);
    // Every minimum above its maximum; LastMotorStopBattVoltage kept.
    ExpectWriteBack({
        {"FreqMinDigits", 0xFFFF}, {"FreqMaxDigits", 0}, {"PowerAmpMinDigits", 0x7FFF},
        {"PowerAmpMaxDigits", -32767}, {"PrimCurrentMinDigits", 0xFFFF}, {"PrimCurrentMaxDigits", 0},
        {"SetpointMinDigits", 0x7FFF}, {"SetpointMaxDigits", 0}, {"TempAmpMinDigits", 0x00FF},
        {"TempAmpMaxDigits", 0}, {"TempCapMinDigits8", 0xFF}, {"TempCapMaxDigits8", 0},
        {"TempBecMinDigits8", 0xFF}, {"TempBecMaxDigits8", 0}, {"VoltageBECMinDigits", 0xFFFF},
        {"VoltageBECMaxDigits", 0}, {"VoltageBattMinDigits", 0xFFFF}, {"VoltageBattMaxDigits", 0},
        {"mAhPrim", 0}, {"DilaPattern", 0},
    });
}

TEST_F(RulesInWindow, CounterClearInBothViews)
{
    // The counters cleared in both views. The overvoltage counter is left out of the list because
    // it is cleared in the expert view alone.
    const char* counters[] = {"m_textCtrlRxFails",      "m_textCtrlOvertemp",   "m_textCtrlOverCurrents",
                              "m_textCtrlBrownOutResets", "m_textCtrlBattLows", "m_textCtrlOverSpeeds",
                              "m_textCtrlSyncLostPrev"};
    for (bool userView : {true, false}) {
        SCOPED_TRACE(userView ? "user view" : "expert view");
        Prepare(103700, [](EEConfig& r) {
            r.TxDropouts = r.TempHighs = r.OverCurrents = r.BrownOutResets = 9;
            r.BattLows = r.OvrSpeeds = r.SyncLostPrev = r.OverVoltages = 9;
        });
        for (const char* n : counters)
            EXPECT_EQ(TextOf(n), "9") << n;
        // Set without an event: the clear button reads the box, while the box's own rule, which
        // may write the mode code, stays out of this flow.
        Check("m_checkBoxUserView")->SetValue(userView);
        Click("m_buttonClearRxFails");
        Names marks;
        for (const char* n : counters) {
            EXPECT_EQ(TextOf(n), "0") << n;
            marks.insert(n);
        }
        EXPECT_EQ(f->Config.TxDropouts + f->Config.TempHighs + f->Config.OverCurrents + f->Config.BrownOutResets +
                      f->Config.BattLows + f->Config.OvrSpeeds + f->Config.SyncLostPrev,
                  0);
        // In the user view this counter keeps its 9 in the record and in the text, and its control
        // is not marked.
        EXPECT_EQ(f->Config.OverVoltages, userView ? 9 : 0);
        EXPECT_EQ(TextOf("m_textCtrlOvrVolts"), userView ? "9" : "0");
        if (!userView)
            marks.insert("m_textCtrlOvrVolts");
        EXPECT_EQ(f->MarkedNames(), marks);
        Writes cleared = {{"TxDropouts", 0}, {"TempHighs", 0}, {"OverCurrents", 0}, {"BrownOutResets", 0},
                          {"BattLows", 0},   {"OvrSpeeds", 0}, {"SyncLostPrev", 0}};
        if (!userView)
            cleared.push_back({"OverVoltages", 0});
        ExpectWriteBack(cleared);
    }
}

TEST_F(RulesInWindow, CalibrationFromTheMinimumCurrent)
{
    // The text of the minimum current in ampere, and what the button makes of it: the offset spin
    // in mA, the button's own state and the stored steps.
    struct Case {
        const char* text;
        int offset;
        bool buttonEnabled;
        int offsDelta;  // CurrentOffsDelta, in steps of 10 mA
    };
    // The offset is the negated reading: 0.52 A gives -520 mA, stored as -52. A reading of -2.5 A
    // would need 2500, is limited to 999 and stored as 99, the tenths being cut off. Empty, zero
    // or unreadable text gives an offset of 0 and leaves the button usable.
    const Case cases[] = {
        {"0.52", -520, false, -52}, {"", 0, true, 0}, {"0", 0, true, 0}, {"-2.5", 999, false, 99}, {"abc", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The record's offset is 120 mA.
        Prepare();
        EXPECT_EQ(Spin("m_spinCtrlFineCalibrationIOffsetFract")->GetValue(), 120);
        // A row with a usable reading disables the button, so it is enabled again before the next
        // one.
        f->Window("m_buttonCalibrateToMinimum")->Enable(true);
        Text("m_textCtrlCurPrimMin")->ChangeValue(wxString::FromUTF8(c.text));
        Click("m_buttonCalibrateToMinimum");
        EXPECT_EQ(Spin("m_spinCtrlFineCalibrationIOffsetFract")->GetValue(), c.offset);
        EXPECT_EQ(Enabled("m_buttonCalibrateToMinimum"), c.buttonEnabled);
        // The spin is marked even when the new offset is 0, as this too replaces the record's 120
        // mA.
        EXPECT_EQ(f->MarkedNames(), Names{"m_spinCtrlFineCalibrationIOffsetFract"});
        ExpectWriteBack({{"CurrentOffsDelta", c.offsDelta}});
    }
}

TEST_F(RulesInWindow, UserViewBox)
{
    // A record never set up.
    Prepare(103700, [](EEConfig& r) { r.ProgrammedMode = 0xFF; });
    EnableSpins(false);
    // Entering the user view leaves a mode code that was never set as it is; leaving the view
    // gives the record its first mode code.
    Tick("m_checkBoxUserView", true);
    EXPECT_TRUE(Enabled("m_spinCtrlGovPValue"));
    EXPECT_TRUE(Enabled("m_spinCtrlGovIValue"));
    EXPECT_EQ(f->Config.ProgrammedMode, 0xFF);

    const int radio = Radio("m_radioBoxModeSetting")->GetSelection();
    Tick("m_checkBoxUserView", false);
    EXPECT_FALSE(Enabled("m_spinCtrlGovPValue"));
    EXPECT_FALSE(Enabled("m_spinCtrlGovIValue"));
    // 'q' is the code of radio item 0, yet the radio box stays where it was, and none of that
    // mode's preset values are written.
    EXPECT_EQ(f->Config.ProgrammedMode, 'q');
    EXPECT_EQ(Radio("m_radioBoxModeSetting")->GetSelection(), radio) << "no preset, no radio update";
    for (const char* n : {"m_spinCtrlThrRespStart", "m_spinCtrlThrRespRun", "m_spinCtrlThrRespFade"})
        EXPECT_TRUE(Enabled(n)) << n;
    EXPECT_TRUE(f->MarkedNames().empty());
    ExpectWriteBack({{"ProgrammedMode", 'q'}});

    Prepare();
    // A record that already has a mode keeps it: the code 'r' is not replaced by 'q'.
    Tick("m_checkBoxUserView", false);
    EXPECT_EQ(f->Config.ProgrammedMode, 'r');
    ExpectWriteBack({});
}

TEST_F(RulesInWindow, LockBoxAndThrottlePresetBit)
{
    // The receiver lock is bit 0 (clear: locked), the throttle preset bit 7.
    Tick("m_checkBoxLockRCSetup", true);
    EXPECT_TRUE(f->MarkedNames().empty()) << "no rule of its own";
    // 0xFF with bit 0 cleared. The write-back alone does this; the box has no handler that touches
    // the record before.
    ExpectWriteBack({{"LockSetup", 0xFE}});
    EXPECT_TRUE(Check("m_checkBoxLockRCSetup")->GetValue());

    // "User def." with OK in the calculator.
    modal = [](PromptDialog& d) {
        auto* dlg = static_cast<DialogSpinUpCalculator*>(static_cast<wxDialog*>(d.Window()));
        dlg->SetStartValue(5);
        dlg->SetRunValue(40);
        dlg->SetFadeValue(100);
        return static_cast<int>(wxID_OK);
    };
    Pick("m_choiceSpinnUp", 3);
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"DialogSpinUpCalculator"});
    // Two owners share this byte and must keep each other's bit: 0xFE loses bit 7 and becomes
    // 0x7E, the lock in bit 0 staying as it is. The preset picked next sets bit 7 again, back to
    // 0xFE.
    ExpectWriteBack({{"LockSetup", 0x7E}, {"SoftAccel", 5}, {"SoftPower", 40}, {"SoftBlendingFactor", 152}});

    // A preset again.
    Pick("m_choiceSpinnUp", 1);
    ExpectWriteBack({{"LockSetup", 0xFE}, {"SoftAccel", 2}, {"SoftPower", 20}, {"SoftBlendingFactor", 22}});
}

// ---------------------------------------------------------------------------
// While a record is shown and for every handler
// ---------------------------------------------------------------------------

TEST_F(RulesInWindow, WhileARecordIsShownNothingIsMarkedAndTheRecordStays)
{
    // A copy from before the events, since the comparison has to catch changes made directly by
    // the handlers and not just those of a write-back.
    const EEConfig before = f->Config;
    f->m_ShowingRecord = true;
    Radio("m_radioBoxRpm")->SetSelection(2);
    ZorSendEvent(f, f->Window("m_radioBoxRpm"), wxEVT_COMMAND_RADIOBOX_SELECTED);
    ZorSendEvent(f, f->Window("m_checkBoxAutotiming"), wxEVT_COMMAND_CHECKBOX_CLICKED);
    // Called directly because these helpers are reached from several handlers; they too must
    // respect the flag and leave no marks.
    f->EvalSpinUp();
    f->EnableMultiChannelFunc();
    f->DisableMultiChannelFunc();
    f->m_ShowingRecord = false;
    // The rule did run: its text is in place. The flag holds back the marks and the record, not
    // the display.
    EXPECT_EQ(TextOf("m_textCtrlMotConst"), "1");
    EXPECT_TRUE(f->MarkedNames().empty());
    EXPECT_TRUE(SameRecord(f->Config, before));
}

TEST_F(RulesInWindow, MultiChannelControlsOnAndOff)
{
    const char* multi[] = {"m_spinCtrlID1", "m_spinCtrlID2", "m_choiceFuncID2", "m_spinCtrlStRangeID2",
                           "m_spinCtrlStZeroID2"};
    // Both directions in a row, so the result does not depend on the state an earlier test left in
    // the shared window.
    f->EnableMultiChannelFunc();
    for (const char* n : multi)
        EXPECT_TRUE(Enabled(n)) << n;
    f->DisableMultiChannelFunc();
    for (const char* n : multi)
        EXPECT_FALSE(Enabled(n)) << n;
}

// Under a numeric locale whose decimal separator is a comma, the texts the
// rules write and read still carry a point.
TEST_F(RulesInWindow, TextsKeepTheirPointWhateverTheNumericLocale)
{
    // Copied into a string, because the text setlocale() returns may be overwritten by the next
    // call.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // On failure setlocale() leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // A conversion that follows the locale would write 7,30.
    Slide("m_sliderBECVoltage", 73);
    EXPECT_EQ(TextOf("m_textCtrlBecVoltage"), "7.30");
    Spin("m_spinCtrlPoles")->SetValue(14);
    Text("m_textCtrlMotoKv")->SetValue("500.0");
    EXPECT_EQ(TextOf("m_textCtrlMotoLambda"), "0.001575");
    Text("m_textCtrlCurPrimMin")->ChangeValue("0.52");
    Click("m_buttonCalibrateToMinimum");
    // Reading is affected as well: with a comma as separator the number would end at the point,
    // 0.52 would count as 0 and the offset would be 0 in place of -520.
    EXPECT_EQ(Spin("m_spinCtrlFineCalibrationIOffsetFract")->GetValue(), -520);
    Pick("m_choiceSpinnUp", 1);
    EXPECT_EQ(Label("m_buttonSpinUp"), "5.3 sec.");
    Spin("m_spinCtrlMainPinTooths")->SetValue(100);
    SpinTo("m_spinCtrlMotPinTooths", 30);
    EXPECT_EQ(TextOf("m_textCtrlGearRatio"), "3.33");
    // The locale belongs to the whole process; left as it is, it would reach the tests that
    // follow.
    std::setlocale(LC_NUMERIC, old.c_str());
}

// Every event of the 44 handlers is consumed, those without a rule too.
TEST_F(RulesInWindow, EveryHandlerConsumesItsEvent)
{
    // A control and one event type that must end in a handler of the main window.
    struct Wire {
        const char* control;
        wxEventType type;
    };
    // The events are sent with the controls as they stand and no dialog answer set, so the mode
    // and calculator handlers run into a Cancel; whether the event is consumed does not depend on
    // the outcome of the rule. The sliders appear with scroll events other than the thumb track
    // used by Slide().
    const Wire wires[] = {
        {"m_checkBoxUserView", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_radioBoxModeSetting", wxEVT_COMMAND_RADIOBOX_SELECTED},
        {"m_radioBoxPowerCut", wxEVT_COMMAND_RADIOBOX_SELECTED},
        {"m_checkBoxFixedVoltage", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_radioBtnAccuNixx", wxEVT_COMMAND_RADIOBUTTON_SELECTED},
        {"m_radioBtnAccuLiFe", wxEVT_COMMAND_RADIOBUTTON_SELECTED},
        {"m_radioBtnAccuLiPo", wxEVT_COMMAND_RADIOBUTTON_SELECTED},
        {"m_radioBtnAccuLiPoHV", wxEVT_COMMAND_RADIOBUTTON_SELECTED},
        {"m_radioBtnAccuCustom", wxEVT_COMMAND_RADIOBUTTON_SELECTED},
        {"m_choiceTiming", wxEVT_COMMAND_CHOICE_SELECTED},
        {"m_checkBoxAutotiming", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_spinCtrlStartPwmFreq", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlPwmFreq", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlBeepLoud", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlPt1", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_checkBoxFreeWheel", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_checkBoxFreeWheelAlwaysOn", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_spinCtrlPwmMin", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlPwmMax", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_choiceStartupBehave", wxEVT_COMMAND_CHOICE_SELECTED},
        {"m_choiceSpinnUp", wxEVT_COMMAND_CHOICE_SELECTED},
        {"m_spinCtrlThrRespStart", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlThrRespRun", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlThrRespFade", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_buttonSpinUp", wxEVT_COMMAND_BUTTON_CLICKED},
        {"m_sliderBECVoltage", wxEVT_SCROLL_CHANGED},
        {"m_sliderFANVoltage", wxEVT_SCROLL_TOP},
        {"m_radioBoxBrakeType", wxEVT_COMMAND_RADIOBOX_SELECTED},
        {"m_radioBoxRpm", wxEVT_COMMAND_RADIOBOX_SELECTED},
        {"m_checkBoxGovStoreTeachedIn", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_checkBoxUseFOC", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_textCtrlMotConst", wxEVT_COMMAND_TEXT_UPDATED},
        {"m_spinCtrlPoles", wxEVT_COMMAND_TEXT_UPDATED},
        {"m_spinCtrlMotPinTooths", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlMainPinTooths", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_buttonCalcRpm", wxEVT_COMMAND_BUTTON_CLICKED},
        {"m_spinCtrlStZero", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlStZeroID2", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlStRange", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlPpmPeriod", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlStRangeID2", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_checkBoxEnaRev", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_textCtrlMotoKv", wxEVT_COMMAND_TEXT_UPDATED},
        {"m_checkBoxTorqueControl", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_spinCtrlFineCalibrationIOffsetFract", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_spinCtrlFineCalibrationIGain", wxEVT_COMMAND_SPINCTRL_UPDATED},
        {"m_choiceTeleType", wxEVT_COMMAND_CHOICE_SELECTED},
        {"m_SigInType", wxEVT_COMMAND_CHOICE_SELECTED},
        {"m_checkBoxLockRCSetup", wxEVT_COMMAND_CHECKBOX_CLICKED},
        {"m_buttonClearRxFails", wxEVT_COMMAND_BUTTON_CLICKED},
        {"m_choiceFreqSi", wxEVT_COMMAND_CHOICE_SELECTED},
        {"m_buttonCalibrateToMinimum", wxEVT_COMMAND_BUTTON_CLICKED},
        {"m_button93", wxEVT_COMMAND_BUTTON_CLICKED},
    };
    for (const Wire& w : wires)
        EXPECT_TRUE(ZorSendEvent(f, f->Window(w.control), w.type)) << w.control;
    // The pole spin's own spin event has no rule: it goes on.
    EXPECT_FALSE(ZorSendEvent(f, f->Window("m_spinCtrlPoles"), wxEVT_COMMAND_SPINCTRL_UPDATED));
}

}  // namespace
