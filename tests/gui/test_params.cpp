// The record shown on the real window and read back from it: showing runs
// no change handler, an unedited record comes back byte for byte, an edit
// writes its own fields, a text its field cannot take stops the write, and
// the mode switch asks, reminds and writes its preset.
#include "../core/record/MappingTestSupport.h"
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "NumberText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace maptest;

// The using-declarations make members of the main frame reachable from the tests, so these can
// drive showing and writing directly instead of through menus and buttons.
class ParamsFrame : public FrameAccess<ZOR_ConfigMainFrame> {
public:
    ParamsFrame() : FrameAccess<ZOR_ConfigMainFrame>(nullptr) {}

    using ZOR_ConfigMainFrame::ApplyModel;
    // A model's two parts, as the session hands them over without a box
    // between them.
    void ApplyModel(std::uint32_t type, std::uint32_t variant)
    {
        // The family part is applied before the row part, the two calls a test would otherwise
        // have to make itself. The using-declaration above is needed as well: this two-argument
        // overload alone would hide the base's three-argument one.
        ApplyModel(type, variant, ModelPart::Family);
        ApplyModel(type, variant, ModelPart::Row);
    }
    using ZOR_ConfigMainFrame::CtlWindow;
    using ZOR_ConfigMainFrame::ReadControls;
    using ZOR_ConfigMainFrame::m_RuleSetControls;

    // What the session holds for the pages: the connected controller's
    // headers and whether the record came from a parameter file.
    SessionState& State() { return TestState(GetSession()); }

    // Finds a control by its table entry and casts it to the widget class the caller names. T must
    // be the control's real class or a base of it; otherwise the control's name is reported and
    // null comes back, and that report does not end the test.
    template <class T>
    T* W(Ctl ctl)
    {
        T* w = dynamic_cast<T*>(CtlWindow(ctl));
        EXPECT_NE(w, nullptr) << InfoOf(ctl).name;
        return w;
    }
};

// A frame whose handlers only record that they ran.
using RecordingParamsFrame = HandlerRecorder<ParamsFrame>;

// The window's state that the mappings read, set as the controller type
// tables and session control would leave it.
void ApplyContext(ParamsFrame* f, const MappingContext& ctx, std::uint32_t hwVariant = 0x136)
{
    // Has to run before a record is shown: the ranges set here decide how far a slider or spin can
    // follow the record's value, and the firmware type and version decide how fields are mapped.
    f->State().m_FW_FileheaderTarget.FW_Version = ctx.fwVersion;
    f->State().m_FW_FileheaderTarget.FW_Type = ctx.fwType;
    // The default variant 0x136 is also the one the flight mode test passes to PresetContext when
    // it works out the expected preset, so the two must be changed together.
    f->State().m_HW_Fileheader.HW_Variant = hwVariant;
    f->m_CurLimitFakt = ctx.curLimitFakt;
    f->m_RekupPossible = ctx.rekupPossible;
    f->State().m_file_loaded = ctx.fileLoaded;
    f->Window("m_textCtrlBecVoltage")->Enable(ctx.becEnabled);
    // The slider counts tenths of a volt, as a BecVoltage of 120 is shown as 12.00, so its lower
    // end of 48 means 4.8 V. The upper end comes from the context.
    dynamic_cast<wxSlider*>(f->Window("m_sliderBECVoltage"))->SetRange(48, ctx.becSliderMax);
    f->W<wxSpinCtrl>(Ctl::spinCtrlCurLimit)->SetRange(ctx.curLimitMin, ctx.curLimitMax);
    dynamic_cast<wxChoice*>(f->Window("m_choiceFreqSi"))->SetSelection(ctx.freqUnitItem);
}

// The context a test gets when it asks for none. Type 0x2551 lacks bit 28, which gives the short
// list of six start-up items; members not set here keep the defaults of MappingContext.
MappingContext DefaultContext()
{
    MappingContext ctx;
    ctx.fwVersion = 103600;
    ctx.fwType = 0x2551;
    ctx.becEnabled = true;
    ctx.curLimitMax = 420;
    return ctx;
}

// The generator's seed is fixed, so each call returns the same record. The fields set afterwards
// give the tests a known start from which an edit is a real change, such as PpmPeriod going from
// 20000 to 17400 or BattType from 1 to LiFe.
EEConfig PlainRecord()
{
    std::mt19937 rng(11);
    EEConfig c = RandomValidRecord(rng);
    c.PpmPeriod = 20000;
    c.StickRange = 1000;
    c.StickZero = 1100;
    c.BattType = 1;
    c.BecVoltage = 60;
    c.TeleType = 3;
    c.ProgrammedMode = 'r';
    c.WorkHours_L = c.WorkHours_H = 0;
    return c;
}

// Each test builds its frame with Make, puts a record into Config, shows it with
// CopyValuesToWidgets and writes it back with CopyWidgetValuesToConfig. Message boxes do not wait
// for a user: they go to m_prompts, which answers them and keeps them for checking.
class ParamsWindow : public testing::Test {
protected:
    // The preset tables and the context are in place before the test sees the frame. The prompts
    // are cleared last, so boxes raised while the window was built are not counted as the test's
    // own. F lets a test ask for the recording frame instead.
    template <class F = ParamsFrame>
    F* Make(const MappingContext& ctx = DefaultContext())
    {
        F* f = m_fx.Make<F>();
        f->FillPresetTables();
        ApplyContext(f, ctx);
        m_prompts.Clear();
        return f;
    }

    // Must stay declared before m_prompts: members are initialised in the order of their
    // declaration, and the reference below is taken from this fixture.
    zortest::MainFrameFixture m_fx{"zor_params"};
    zortest::ScriptedPrompts& m_prompts = m_fx.prompts();
};

// Holds the control table against the real window. The other tests reach controls through this
// table, so a wrong entry here would make their results meaningless.
TEST_F(ParamsWindow, EveryListedControlIsTheWindowsMemberWithItsKindAndRange)
{
    ParamsFrame* f = Make();
    for (const CtlInfo& info : kCtlInfo) {
        SCOPED_TRACE(info.name);
        wxWindow* w = f->CtlWindow(info.ctl);
        ASSERT_NE(w, nullptr);
        // A lookup by the member's name must give the same object as the lookup by Ctl. This
        // catches an entry that leads to another control of the same kind, which the casts below
        // would accept.
        EXPECT_EQ(w, f->Window(std::string("m_") + info.name));
        switch (info.kind) {
        case CtlKind::Spin: {
            auto* s = dynamic_cast<wxSpinCtrl*>(w);
            ASSERT_NE(s, nullptr);
            // The current limit's range belongs to the controller model and has just been set by
            // ApplyContext, so the table's fixed bounds are not compared for it.
            if (info.ctl != Ctl::spinCtrlCurLimit) {
                EXPECT_EQ(s->GetMin(), info.lo);
                EXPECT_EQ(s->GetMax(), info.hi);
            }
            break;
        }
        case CtlKind::Slider: {
            auto* s = dynamic_cast<wxSlider*>(w);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetMin(), info.lo);
            EXPECT_EQ(s->GetMax(), info.hi);
            break;
        }
        case CtlKind::Choice: {
            auto* c = dynamic_cast<wxChoice*>(w);
            ASSERT_NE(c, nullptr);
            // The table's upper bound is the last item's index and counting starts at 0, so a
            // bound of 5 stands for six items. The radio boxes below follow the same rule.
            EXPECT_EQ(static_cast<int>(c->GetCount()), info.hi + 1);
            break;
        }
        case CtlKind::RadioBox: {
            auto* r = dynamic_cast<wxRadioBox*>(w);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(static_cast<int>(r->GetCount()), info.hi + 1);
            break;
        }
        case CtlKind::Check: EXPECT_NE(dynamic_cast<wxCheckBox*>(w), nullptr); break;
        case CtlKind::RadioButton: EXPECT_NE(dynamic_cast<wxRadioButton*>(w), nullptr); break;
        case CtlKind::Text: EXPECT_NE(dynamic_cast<wxTextCtrl*>(w), nullptr); break;
        // Such an entry has no widget class to check; that it exists and is the right member has
        // been tested above.
        case CtlKind::State: break;
        }
    }
}

// Setting a widget's value from code can raise the same events as a user's input. A handler run by
// that would take the shown value for an edit and write it back, so the recording frame lists each
// handler that runs during showing.
TEST_F(ParamsWindow, ShowingARecordRunsNoChangeHandler)
{
    auto* f = Make<RecordingParamsFrame>();
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        EEConfig c = RandomValidRecord(rng);
        // Every third seed has no pole pairs at all, so zero goes through showing as well as the
        // ordinary value 7. Seeds 15 and 30 combine it with a run of the event queue.
        c.MotPolePairs = static_cast<std::uint8_t>(seed % 3 == 0 ? 0 : 7);
        f->Config = c;
        // Cleared after the record is set and right before showing, so that the list holds calls
        // from this round alone.
        f->calls.clear();
        f->CopyValuesToWidgets();
        if (seed % 5 == 0)
            ZorPumpEvents();  // nothing queued by the toolkit either
        // Only the two handlers that showing runs itself, page by page.
        const std::vector<std::string> expected = {"OnCheckBoxAutotimingClicked", "OnRadioBoxRpmClicked"};
        // Comparing the whole list also checks order and number: a permitted handler that runs
        // twice, or the two in the other order, fails too.
        ASSERT_EQ(f->calls, expected) << "seed " << seed;
        // The pole count and the Kv text did not rewrite the motor data.
        EXPECT_EQ(f->Config.MotPolePairs, c.MotPolePairs);
        EXPECT_EQ(f->Config.LambdaMotor_L, c.LambdaMotor_L);
        EXPECT_EQ(f->Config.LambdaMotor_H, c.LambdaMotor_H);
    }
}

// Each record is shown and written back twice without an edit. Oracle works out independently
// which corrections showing makes, and after every step the window's record must equal that
// result. The second round finds errors that appear only once a corrected record is shown again.
TEST_F(ParamsWindow, RandomRecordsComeBackThroughTheWindow)
{
    ParamsFrame* f = Make();
    auto check = [&](const EEConfig& record, const MappingContext& ctx, const std::string& what) {
        SCOPED_TRACE(what);
        // Window and oracle must work from the same context, so it is applied before either of
        // them sees the record.
        ApplyContext(f, ctx);
        const EEConfig expected = Oracle(record, ctx);
        f->Config = record;
        f->CopyValuesToWidgets();
        ASSERT_EQ(Diff(expected, f->Config), "") << "showing changed more than its corrections";
        // Picks descriptions that end in 0, which are seeds 5000, 5010 and so on and boundary
        // records 0, 10 and so on. The other rounds write without running the event loop in
        // between.
        if (what.back() == '0')
            ZorPumpEvents();  // now and then the toolkit's idle time between showing and writing
        ASSERT_TRUE(f->CopyWidgetValuesToConfig());
        ASSERT_EQ(Diff(expected, f->Config), "") << "an unedited write-back changed the record";
        f->CopyValuesToWidgets();
        ASSERT_TRUE(f->CopyWidgetValuesToConfig());
        ASSERT_EQ(Diff(expected, f->Config), "") << "the second pass changed the record";
    };
    for (unsigned i = 0; i < 120; ++i) {
        const unsigned seed = 5000 + i;
        std::mt19937 rng(seed);
        const EEConfig record = RandomValidRecord(rng);
        // The context is drawn from the same generator after the record, so the seed in the trace
        // is enough to rebuild both. Swapping the two draws would change every case.
        const MappingContext ctx = RandomContext(rng);
        check(record, ctx, "seed " + std::to_string(seed));
        // An ASSERT inside the lambda leaves only the lambda. Without this test the loop would go
        // on and repeat the failure for the remaining records.
        if (HasFatalFailure())
            return;
    }
    unsigned n = 0;
    for (const EEConfig& record : BoundaryRecords())
        for (std::uint32_t fw : {103243u, 103595u})
            for (bool bec : {false, true}) {
                // Each boundary record runs under four contexts: two firmware versions, each with
                // and without the BEC controls enabled. The BEC flag also picks the type, the
                // slider's end and the current factor, so without it the type has bit 28 set, the
                // slider ends at 84 and the factor is 2.
                MappingContext ctx = DefaultContext();
                ctx.fwVersion = fw;
                ctx.fwType = bec ? 0x1853 : 0x10002551;
                ctx.becEnabled = bec;
                ctx.becSliderMax = bec ? 123 : 84;
                ctx.curLimitFakt = bec ? 1 : 2;
                check(record, ctx, "boundary record " + std::to_string(n++));
                if (HasFatalFailure())
                    return;
            }
}

// Runs one user edit per case and compares the record field by field before and after the write.
// The set of changed fields must match exactly, so both a lost edit and a side effect on a
// neighbouring field fail.
TEST_F(ParamsWindow, AnEditedControlWritesItsOwnFields)
{
    ParamsFrame* f = Make();
    struct Case {
        const char* what;
        std::function<void(ParamsFrame*)> edit;
        std::set<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"frame period", [](ParamsFrame* p) { p->W<wxSpinCtrl>(Ctl::spinCtrlPpmPeriod)->SetValue(17400); },
         {"PpmPeriod"}},
        {"telemetry", [](ParamsFrame* p) { p->W<wxChoice>(Ctl::choiceTeleType)->SetSelection(8); }, {"TeleType"}},
        {"BEC text", [](ParamsFrame* p) { p->W<wxTextCtrl>(Ctl::textCtrlBecVoltage)->ChangeValue("7.4"); },
         {"BecVoltage"}},
        {"reversing", [](ParamsFrame* p) { p->W<wxCheckBox>(Ctl::checkBoxEnaRev)->SetValue(true); },
         {"MControlFlags"}},
        {"LiFe", [](ParamsFrame* p) { p->W<wxRadioButton>(Ctl::radioBtnAccuLiFe)->SetValue(true); }, {"BattType"}},
        {"brake", [](ParamsFrame* p) {
             p->W<wxRadioBox>(Ctl::radioBoxBrakeType)->SetSelection(2);
             p->W<wxSpinCtrl>(Ctl::spinCtrlBrakeStrength)->SetValue(50);
             p->W<wxSpinCtrl>(Ctl::spinCtrlBrakeLimit)->SetValue(79);
         }, {"BrakePwm", "BrakeLimit"}},
        {"hall angle", [](ParamsFrame* p) { p->W<wxSpinCtrl>(Ctl::spinCtrlAngle3)->SetValue(61); }, {"HallSensor3"}},
        {"fan", [](ParamsFrame* p) { p->W<wxSlider>(Ctl::sliderFANVoltage)->SetValue(55); }, {"FanVoltage"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EEConfig record = PlainRecord();
        // These values differ from what the edits enter, since an edit to the same value would
        // leave no trace: HallSensor3 goes from 10 to 61 and FanVoltage from 23 to 55. The record
        // is rebuilt for each case, so edits do not add up.
        record.BrakePwm = 0;
        record.BrakeLimit = 0x10;
        record.MControlFlags = 0x40;
        record.FanVoltage = 23;
        record.HallSensor3 = 10;
        f->Config = record;
        f->CopyValuesToWidgets();
        // Taken after showing, not before, because showing may itself correct the record and those
        // corrections are not the edit's work.
        const EEConfig shown = f->Config;
        k.edit(f);
        ASSERT_TRUE(f->CopyWidgetValuesToConfig());
        std::set<std::string> changed;
        for (const FieldRow& row : Fields())
            if (std::memcmp(Bytes(shown) + row.offset, Bytes(f->Config) + row.offset, row.size) != 0)
                changed.insert(row.name);
        EXPECT_EQ(changed, k.fields);
    }
    EXPECT_EQ(f->Config.FanVoltage, 55);
}

// Covers a control whose item stands for more than one stored value. TeleType 8 is shown as item
// 1, and an unedited write must keep the 8. Once a rule has set the control, the item counts
// although the selection looks unchanged, and 1 is written.
TEST_F(ParamsWindow, ARuleSetControlIsWrittenButNotWhileARecordIsShown)
{
    ParamsFrame* f = Make();
    EEConfig record = PlainRecord();
    record.TeleType = 8;  // shown as item 1
    f->Config = record;
    f->CopyValuesToWidgets();
    EXPECT_EQ(f->W<wxChoice>(Ctl::choiceTeleType)->GetSelection(), 1);

    // The flag is set by hand to act out a rule that fires in the middle of showing. The mark must
    // be ignored then, or the next write would turn the 8 into 1 without any edit.
    f->m_ShowingRecord = true;
    f->MarkControlChanged(f->W<wxChoice>(Ctl::choiceTeleType));
    f->m_ShowingRecord = false;
    EXPECT_TRUE(f->m_RuleSetControls.empty());
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.TeleType, 8);

    // The same call outside showing is accepted, so this write takes the item's value instead of
    // keeping the record's.
    f->MarkControlChanged(f->W<wxChoice>(Ctl::choiceTeleType));
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.TeleType, 1);

    // Showing a record forgets what rules set before.
    f->Config = record;
    f->CopyValuesToWidgets();
    EXPECT_TRUE(f->m_RuleSetControls.empty());
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.TeleType, 8);
}

TEST_F(ParamsWindow, ATextItsFieldCannotTakeStopsTheWriteAndKeepsTheRecord)
{
    ParamsFrame* f = Make();
    f->Config = PlainRecord();
    f->CopyValuesToWidgets();
    const EEConfig before = f->Config;
    // A valid edit is made along with the bad text on purpose. If the write stored fields as it
    // went, the 17400 would reach the record before the refusal, and the comparison below would
    // show it.
    f->W<wxSpinCtrl>(Ctl::spinCtrlPpmPeriod)->SetValue(17400);
    // ChangeValue, unlike SetValue, sends no text event, so the text is judged by the write itself
    // and not by a handler.
    f->W<wxTextCtrl>(Ctl::textCtrlBecVoltage)->ChangeValue("abc");
    m_prompts.Clear();
    EXPECT_FALSE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(Diff(before, f->Config), "") << "nothing of the refused write reached the record";
    const std::vector<PromptMessage> boxes = m_prompts.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, kRefusalCaption);
    EXPECT_NE(boxes[0].text.find("BecVoltage"), std::string::npos);
    // The limits are named in volts as the user types them. The field stores tenths, so 25.5 is a
    // stored 255.
    EXPECT_NE(boxes[0].text.find("0.0 .. 25.5"), std::string::npos);
    EXPECT_EQ(boxes[0].buttons, PromptButtons::Ok);
    // The cast goes through wxWindow* first because a void* keeps just the address it is given,
    // and a base class part may lie at a different address than the whole object.
    EXPECT_EQ(boxes[0].parent, static_cast<void*>(static_cast<wxWindow*>(f)));

    // Correcting the text is enough: the edit of the frame period is still in its control, so this
    // write stores both, 17400 and 7.4 V as 74.
    f->W<wxTextCtrl>(Ctl::textCtrlBecVoltage)->ChangeValue("7.4");
    m_prompts.Clear();
    EXPECT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_TRUE(m_prompts.Messages().empty());
    EXPECT_EQ(f->Config.PpmPeriod, 17400);
    EXPECT_EQ(f->Config.BecVoltage, 74);
}

// Raises the boxes one after the other on the same frame. A BecVoltage of 120 brings the high
// voltage notice and sets 0x10 in FeatureFlags, 140 brings the corrupt record message alone, and a
// Signature of 0xAFFE brings a warning when writing.
TEST_F(ParamsWindow, BoxesOfShowingAndOfTheMarkerCheck)
{
    ParamsFrame* f = Make();
    EEConfig record = PlainRecord();
    record.BecVoltage = 120;
    record.FeatureFlags = 0;
    f->Config = record;
    f->CopyValuesToWidgets();
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].text, BoxText(MappingBox::HighBecVoltage).message);
    EXPECT_EQ(m_prompts.Messages()[0].icon, PromptIcon::Information);
    EXPECT_EQ(f->Config.FeatureFlags, 0x10);

    record.BecVoltage = 140;
    f->Config = record;
    m_prompts.Clear();
    f->CopyValuesToWidgets();
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].text, BoxText(MappingBox::CorruptRecord).message);

    record.BecVoltage = 60;
    record.Signature = 0xAFFE;
    f->Config = record;
    f->CopyValuesToWidgets();
    // Cleared after showing, so the one box counted next comes from the write. That warning does
    // not stop the write, and the signature stays as it was.
    m_prompts.Clear();
    EXPECT_TRUE(f->CopyWidgetValuesToConfig());
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].caption, "Warnung!");
    EXPECT_EQ(f->Config.Signature, 0xAFFE);
}

TEST_F(ParamsWindow, ShownTextsAndSelections)
{
    ParamsFrame* f = Make();
    EEConfig record = PlainRecord();
    record.BattType = 2;
    // Stored in tenths of a volt, so 33 must appear as 3.30.
    record.BattLimit = 33;
    record.Timing = 3;
    record.Autotiming = 2;
    record.ProgrammedMode = 0x70;
    record.SigInType = 12;
    f->Config = record;
    f->CopyValuesToWidgets();
    EXPECT_EQ(U8(f->W<wxTextCtrl>(Ctl::textCtrlFixedVoltage)->GetValue()), "3.30");
    EXPECT_TRUE(f->W<wxRadioButton>(Ctl::radioBtnAccuCustom)->GetValue());
    EXPECT_TRUE(f->m_FixedBattCapEna);
    EXPECT_EQ(f->W<wxChoice>(Ctl::choiceTiming)->GetSelection(), 2);
    // IsThisEnabled asks about the control's own state. IsEnabled would also be false when a
    // parent is disabled and would not prove that Autotiming 2 locks this choice.
    EXPECT_FALSE(f->W<wxChoice>(Ctl::choiceTiming)->IsThisEnabled());
    EXPECT_EQ(f->W<wxRadioBox>(Ctl::radioBoxModeSetting)->GetSelection(), 6);
    EXPECT_EQ(f->m_orig_Mode_selection, 6);
    // No item stands for 12, so nothing is selected rather than a wrong item.
    EXPECT_EQ(f->W<wxChoice>(Ctl::SigInType)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(U8(f->W<wxChoice>(Ctl::choiceCutOffVolt)->GetString(0)), "2.9V/2.2V") << "kept for a fixed voltage";
    record.BattType = 3;
    // With BattType 3 the list is filled anew and starts at 2.2V, and number 4 selects 2.6V in it.
    record.CutOffVoltageNr = 4;
    f->Config = record;
    f->CopyValuesToWidgets();
    EXPECT_EQ(U8(f->W<wxChoice>(Ctl::choiceCutOffVolt)->GetString(0)), "2.2V");
    EXPECT_EQ(U8(f->W<wxChoice>(Ctl::choiceCutOffVolt)->GetStringSelection()), "2.6V");
    EXPECT_TRUE(f->W<wxRadioButton>(Ctl::radioBtnAccuLiFe)->GetValue());
    EXPECT_FALSE(f->W<wxRadioButton>(Ctl::radioBtnAccuCustom)->GetValue());
    record.BattType = 2;

    // A firmware family with bit 28 gets nine start-up items, the others six.
    MappingContext ctx = DefaultContext();
    // This is the default type 0x2551 with bit 28 added, so the longer list can be traced to that
    // bit alone.
    ctx.fwType = 0x10002551;
    ApplyContext(f, ctx);
    record.StartupBehave = 0x18;
    f->Config = record;
    f->CopyValuesToWidgets();
    EXPECT_EQ(f->W<wxChoice>(Ctl::choiceStartupBehave)->GetCount(), 9u);
    EXPECT_EQ(f->W<wxChoice>(Ctl::choiceStartupBehave)->GetSelection(), 8);
    EXPECT_EQ(U8(f->W<wxChoice>(Ctl::choiceStartupBehave)->GetString(8)), "Learn->FOC");
    // Config still holds 0x18 here, which was item 8 of nine. The list of six has no item for it,
    // so nothing is selected, and the write at the end must leave the field at 0x18 instead of
    // storing an empty selection.
    ApplyContext(f, DefaultContext());
    f->CopyValuesToWidgets();
    EXPECT_EQ(f->W<wxChoice>(Ctl::choiceStartupBehave)->GetCount(), 6u);
    EXPECT_EQ(f->W<wxChoice>(Ctl::choiceStartupBehave)->GetSelection(), wxNOT_FOUND);
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.StartupBehave, 0x18);
}

// Here the ranges come from the program's own model tables through ApplyModel, not from a test
// context. The target's header is filled in first, so that it agrees with the model applied.
TEST_F(ParamsWindow, WithTheTypeTablesOfAModelWithAHighBecAndAFan)
{
    ParamsFrame* f = Make();
    f->State().m_FW_FileheaderTarget.FW_Version = 103600;
    f->State().m_FW_FileheaderTarget.FW_Type = 0x1853;
    f->State().m_FW_FileheaderTarget.FW_Variant = 0x100;
    f->ApplyModel(0x1853, 0x100);
    EXPECT_EQ(f->W<wxSpinCtrl>(Ctl::spinCtrlCurLimit)->GetMax(), 250);

    EEConfig record = PlainRecord();
    record.BecVoltage = 120;
    record.FeatureFlags = 0x80;
    record.FanVoltage = 60;
    record.CurrentLimit = 30000;  // shown as 250, the spin's maximum
    f->Config = record;
    m_prompts.Clear();
    f->CopyValuesToWidgets();
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].text, BoxText(MappingBox::HighBecVoltage).message);
    // Showing adds 0x10 to the flags and keeps what was there: 0x80 becomes 0x90.
    EXPECT_EQ(f->Config.FeatureFlags, 0x90);
    EXPECT_EQ(dynamic_cast<wxSlider*>(f->Window("m_sliderBECVoltage"))->GetValue(), 120);
    EXPECT_EQ(U8(f->W<wxTextCtrl>(Ctl::textCtrlBecVoltage)->GetValue()), "12.00");
    EXPECT_EQ(U8(f->W<wxTextCtrl>(Ctl::textCtrlFanVoltage)->GetValue()), "6.00V(fix)");
    EXPECT_EQ(f->W<wxSpinCtrl>(Ctl::spinCtrlCurLimit)->GetValue(), 250);

    // The spin can show no more than 250, yet the record holds 30000. Comparing with the record as
    // shown proves that an unedited write does not store the cut value.
    const EEConfig shown = f->Config;
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(Diff(shown, f->Config), "");

    // The edit to 12.5 V is stored as 125 and also changes the flags from 0x90 to 0x10, so 0x80 is
    // dropped. The current limit was not edited and keeps its 30000.
    f->W<wxTextCtrl>(Ctl::textCtrlBecVoltage)->ChangeValue("12.5");
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.BecVoltage, 125);
    EXPECT_EQ(f->Config.FeatureFlags, 0x10);
    EXPECT_EQ(f->Config.CurrentLimit, 30000);
}

// ---------------------------------------------------------------------------
// Flight modes
// ---------------------------------------------------------------------------

TEST_F(ParamsWindow, EachModeAsksWritesItsPresetAndShowsIt)
{
    ParamsFrame* f = Make();
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        EEConfig record = PlainRecord();
        // Each round starts from the same record and mode byte, because the reminders depend on
        // the mode before the switch and would otherwise depend on the previous round.
        record.ProgrammedMode = 0xFF;
        f->Config = record;
        f->CopyValuesToWidgets();
        m_prompts.Clear();
        m_prompts.answers = {PromptAnswer::Yes};
        ASSERT_TRUE(f->PerformModeSwitch(mode));

        // The expected record is built in the switch's own order: the preset, then the mode code.
        // Oracle then adds the corrections of showing, since the switch shows its result.
        EEConfig expected = record;
        WriteModePreset(expected, mode, PresetContext{103600, 0x136}, kPresetTables);
        expected.ProgrammedMode = ModeCode(mode);
        EXPECT_EQ(Diff(Oracle(expected, DefaultContext()), f->Config), "");
        EXPECT_EQ(f->m_orig_Mode_selection, mode);
        EXPECT_EQ(f->W<wxRadioBox>(Ctl::radioBoxModeSetting)->GetSelection(), mode);

        const std::vector<PromptMessage> boxes = m_prompts.Messages();
        const ModeSwitchRow& row = ModeSwitchOf(mode);
        // The index at which a reminder must stand. It is 1 after a question and stays 0 for a
        // mode that asks nothing, and without a reminder it is the total number of boxes.
        std::size_t i = 0;
        if (row.question.caption) {
            ASSERT_GE(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, row.question.caption);
            EXPECT_EQ(boxes[0].text, row.question.message);
            EXPECT_EQ(boxes[0].buttons, PromptButtons::YesNo);
            EXPECT_EQ(boxes[0].icon, PromptIcon::Question);
            EXPECT_EQ(boxes[0].parent, nullptr);
            i = 1;
        }
        if (row.reminder != ModeReminder::None) {
            ASSERT_EQ(boxes.size(), i + 1);
            EXPECT_EQ(boxes[i].caption, ReminderText(row.reminder).caption);
            EXPECT_EQ(boxes[i].text, ReminderText(row.reminder).message);
            EXPECT_EQ(boxes[i].buttons, PromptButtons::Ok);
            EXPECT_EQ(boxes[i].icon, PromptIcon::Information);
            EXPECT_EQ(boxes[i].parent, static_cast<void*>(static_cast<wxWindow*>(f)));
        } else {
            EXPECT_EQ(boxes.size(), i);
        }
    }
}

// Answering No must leave both the record and the controls as they were. The loop ends at 5
// because mode 6 asks no question that could be refused.
TEST_F(ParamsWindow, NoOrAModeOutOfRangeChangesNothing)
{
    ParamsFrame* f = Make();
    f->Config = PlainRecord();
    f->CopyValuesToWidgets();
    const EEConfig before = f->Config;
    const ControlValues controls = f->ReadControls();
    for (int mode = 0; mode <= 5; ++mode) {
        m_prompts.Clear();
        m_prompts.answers = {PromptAnswer::No};
        EXPECT_FALSE(f->PerformModeSwitch(mode)) << mode;
        EXPECT_EQ(m_prompts.Messages().size(), 1u) << "only the question";
    }
    m_prompts.Clear();
    // 7 and -1 lie just outside the modes 0 to 6. They are turned down before any box appears.
    EXPECT_FALSE(f->PerformModeSwitch(7));
    EXPECT_FALSE(f->PerformModeSwitch(-1));
    EXPECT_TRUE(m_prompts.Messages().empty());
    EXPECT_EQ(Diff(before, f->Config), "");
    EXPECT_EQ(DiffControls(controls, f->ReadControls()), "");
}

TEST_F(ParamsWindow, RemindersDependOnTheModeBeforeTheSwitch)
{
    ParamsFrame* f = Make();
    EEConfig record = PlainRecord();

    record.ProgrammedMode = 'u';
    f->Config = record;
    m_prompts.Clear();
    m_prompts.answers = {PromptAnswer::Yes};
    ASSERT_TRUE(f->PerformModeSwitch(MODE_GOV));
    EXPECT_EQ(m_prompts.Messages().size(), 1u) << "from 'u' no reminder";

    record.ProgrammedMode = 't';
    f->Config = record;
    m_prompts.Clear();
    m_prompts.answers = {PromptAnswer::Yes};
    ASSERT_TRUE(f->PerformModeSwitch(MODE_GOV));
    ASSERT_EQ(m_prompts.Messages().size(), 2u);
    EXPECT_EQ(m_prompts.Messages()[1].caption, "Knüppelwege");

    // Mode 3 reminds after its preset is written and before the code is.
    record.ProgrammedMode = 'r';
    record.BrakePwm = 0;
    record.PowerCutOffType = 0;
    f->Config = record;
    m_prompts.Clear();
    // The order inside the switch cannot be seen from its result, so the callback looks at the
    // record while the reminder is open. By then the preset's 80, 0xFF and 1 must be there, but
    // the mode byte must still be 'r'.
    bool sawPreset = false;
    std::uint8_t modeSeen = 0;
    m_prompts.onMessage = [&](const PromptMessage& m) {
        if (m.buttons == PromptButtons::YesNo)
            return PromptAnswer::Yes;
        sawPreset = f->Config.BrakePwm == 80 && f->Config.BrakeLimit == 0xFF && f->Config.PowerCutOffType == 1;
        modeSeen = f->Config.ProgrammedMode;
        return PromptAnswer::Ok;
    };
    ASSERT_TRUE(f->PerformModeSwitch(MODE_GLIDER));
    // The callback refers to local variables of this test, and the switch to mode 6 below raises
    // another box, so it is taken out first.
    m_prompts.onMessage = nullptr;
    EXPECT_EQ(m_prompts.Messages().size(), 2u);
    EXPECT_TRUE(sawPreset);
    EXPECT_EQ(modeSeen, 'r');
    EXPECT_EQ(f->Config.ProgrammedMode, 't');

    // Mode 6 cannot be refused; it only informs.
    f->Config = record;
    const EEConfig before = f->Config;
    m_prompts.Clear();
    ASSERT_TRUE(f->PerformModeSwitch(MODE_FREE));
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].caption, "Free parameter setting");
    EEConfig expected = before;
    // Mode 6 writes no preset, only its code 0x7F. The record is otherwise expected unchanged,
    // apart from the corrections of showing.
    expected.ProgrammedMode = 0x7F;
    EXPECT_EQ(Diff(Oracle(expected, DefaultContext()), f->Config), "");
}

// Nothing is edited between the switch and the write, so the preset's values must survive the way
// through the controls, even where a control shows a different number, such as the 31 in
// spinCtrlPwmMax.
TEST_F(ParamsWindow, AfterF3AAnUneditedWriteSendsThePreset)
{
    ParamsFrame* f = Make();
    f->Config = PlainRecord();
    f->CopyValuesToWidgets();
    m_prompts.answers = {PromptAnswer::Yes};
    ASSERT_TRUE(f->PerformModeSwitch(MODE_F3A));
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.BrakePwm, 80);
    EXPECT_EQ(f->Config.BrakeLimit, 200);
    EXPECT_EQ(f->Config.MaxStartPwm, 32);
    EXPECT_EQ(f->Config.MinStartPwm, 1);
    EXPECT_EQ(f->W<wxSpinCtrl>(Ctl::spinCtrlPwmMax)->GetValue(), 31);
}

TEST_F(ParamsWindow, PresetTablesOfTheWindow)
{
    ParamsFrame* f = Make();
    // The size is that of the window's own array, so the whole table is compared and not just its
    // first entries.
    EXPECT_EQ(std::memcmp(f->SpinUpChoicesCompare, kPresetTables.SpinUpChoicesCompare, sizeof f->SpinUpChoicesCompare), 0);
    EXPECT_EQ(std::memcmp(f->GovernorSetP, kPresetTables.GovernorSetP, sizeof f->GovernorSetP), 0);
    EXPECT_EQ(std::memcmp(f->GovernorSetI, kPresetTables.GovernorSetI, sizeof f->GovernorSetI), 0);
    EXPECT_EQ(f->TargetSpecificUserPGain, 4);
    EXPECT_EQ(f->TargetSpecificUserIGain, 3);
    // The helicopter preset of the window reads its own tables.
    f->GovernorSetI[2] = 9;
    f->SetCommonHeliSettings();
    EXPECT_EQ(f->Config.IGain, 9);
    EXPECT_EQ(f->Config.PGain, 100);
}

// Puts the numeric locale back as it was, also when a test stops early.
class NumericLocaleGuard {
public:
    // Called with a null pointer, setlocale only asks for the current name. The name is copied
    // into a string because a later setlocale call may overwrite the returned buffer.
    NumericLocaleGuard() : m_old(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    // Copying is ruled out so that the old locale is put back once, at the end of the scope that
    // changed it.
    NumericLocaleGuard(const NumericLocaleGuard&) = delete;
    NumericLocaleGuard& operator=(const NumericLocaleGuard&) = delete;

private:
    std::string m_old;
};

TEST_F(ParamsWindow, NumbersUseAPointUnderAGermanNumericLocale)
{
    // The program also runs as a whole with LC_NUMERIC=de_DE.UTF-8; here the
    // locale is set for this test alone when it is not German already.
    const NumericLocaleGuard restoreLocale;
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    }
    // Makes sure that C formatting really prints a comma now. Otherwise the checks below would
    // pass without testing anything.
    ASSERT_EQ(U8(wxString::Format("%.2f", 3.3)), "3,30") << "the numeric locale is not in effect";

    ParamsFrame* f = Make();
    EEConfig record = PlainRecord();
    record.BattType = 2;
    record.BattLimit = 33;
    record.VoltLimitLow = 29;
    record.LiMotor_L = 0;
    // The Li value is split into two halves, and the upper one counts in steps of 1/256: 0x0180 is
    // 384, and 384 / 256 gives 1.5. Typing 2.25 gives 2.25 * 256 = 576, which is the 0x0240
    // expected at the end.
    record.LiMotor_H = 0x0180;
    f->Config = record;
    f->CopyValuesToWidgets();
    EXPECT_EQ(U8(f->W<wxTextCtrl>(Ctl::textCtrlFixedVoltage)->GetValue()), "3.30");
    EXPECT_EQ(U8(f->W<wxTextCtrl>(Ctl::textCtrlUBatAlarmMin)->GetValue()), "0.29");
    EXPECT_EQ(U8(f->W<wxTextCtrl>(Ctl::textCtrlLi)->GetValue()), "1.500000");
    // The other direction: the typed numbers have a point while the C library expects a comma. A
    // reader that followed the locale would stop at the point and take 7.5 as 7, not store 75.
    f->W<wxTextCtrl>(Ctl::textCtrlFixedVoltage)->ChangeValue("7.5");
    f->W<wxTextCtrl>(Ctl::textCtrlUBatAlarmMin)->ChangeValue("0.30");
    f->W<wxTextCtrl>(Ctl::textCtrlLi)->ChangeValue("2.25");
    ASSERT_TRUE(f->CopyWidgetValuesToConfig());
    EXPECT_EQ(f->Config.BattLimit, 75);
    EXPECT_EQ(f->Config.VoltLimitLow, 30);
    EXPECT_EQ(f->Config.LiMotor_H, 0x0240);
}

}  // namespace
