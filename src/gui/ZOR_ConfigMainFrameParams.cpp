// Parameter editing: the record to the controls and back, flight modes and presets.
// The arithmetic lives in RecordMapping and FlightModes; this file carries
// out what they compute on the window's controls.
#include "ZOR_ConfigMainFrame.h"

#include "UserPrompts.h"
#include "WxUserPrompts.h"
#include "wxHelperFuncs.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>

namespace {

// Sets a flag for the length of a scope and restores the value it had.
class FlagScope {
public:
    // Keeping the old value makes nesting work: a scope opened while the flag is already true
    // leaves it true when it ends, and only the outermost one puts back false.
    explicit FlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    // A copy would restore the flag a second time, at the end of its own life, so copying is ruled
    // out.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

// The cases are generated from ZOR_RECORD_CONTROLS, so an entry there needs a member of the same
// name with the m_ prefix, or the build fails. A value outside the list yields nullptr, which the
// callers have to check for.
wxWindow* ZOR_ConfigMainFrame::CtlWindow(Ctl ctl) const
{
    switch (ctl) {
#define ZOR_CTL_WINDOW(name, kind, lo, hi) \
    case Ctl::name: return m_##name;
        ZOR_RECORD_CONTROLS(ZOR_CTL_WINDOW)
#undef ZOR_CTL_WINDOW
    }
    return nullptr;
}

// Collects the raw state of the controls, positions and texts, with no conversion to record units.
// CopyValuesToWidgets keeps one such snapshot and CopyWidgetValuesToConfig takes another to
// compare with it, so both must read a control in the same way. Where the cast fails, the entry
// keeps its initial value.
ControlValues ZOR_ConfigMainFrame::ReadControls() const
{
    ControlValues values;
    for (const CtlInfo& info : kCtlInfo) {
        wxWindow* w = CtlWindow(info.ctl);
        CtlValue& v = values[info.ctl];
        switch (info.kind) {
        case CtlKind::Spin:
            if (auto* spin = dynamic_cast<wxSpinCtrl*>(w))
                v.num = spin->GetValue();
            break;
        case CtlKind::Slider:
            if (auto* slider = dynamic_cast<wxSlider*>(w))
                v.num = slider->GetValue();
            break;
        case CtlKind::Choice:
            // With nothing selected this stores wxNOT_FOUND, which is -1, so a reader of the
            // snapshot must not use the number as an index unchecked.
            if (auto* choice = dynamic_cast<wxChoice*>(w))
                v.num = choice->GetSelection();
            break;
        case CtlKind::RadioBox:
            if (auto* radio = dynamic_cast<wxRadioBox*>(w))
                v.num = radio->GetSelection();
            break;
        case CtlKind::Check:
            if (auto* check = dynamic_cast<wxCheckBox*>(w))
                v.num = check->GetValue() ? 1 : 0;
            break;
        case CtlKind::RadioButton:
            if (auto* button = dynamic_cast<wxRadioButton*>(w))
                v.num = button->GetValue() ? 1 : 0;
            break;
        case CtlKind::Text:
            if (auto* text = dynamic_cast<wxTextCtrl*>(w))
                v.text = ToUtf8(text->GetValue());
            break;
        // This kind has no widget value to read, so its entry stays as it was initialised.
        case CtlKind::State:
            break;
        }
    }
    return values;
}

// Sets a control's value without sending a change event: texts through
// ChangeValue; the other controls' setters send none.
void ZOR_ConfigMainFrame::WriteControl(Ctl ctl, const CtlValue& v)
{
    // The window may be null here. The dynamic_casts below then give null as well, and the write
    // is dropped silently.
    wxWindow* w = CtlWindow(ctl);
    switch (InfoOf(ctl).kind) {
    case CtlKind::Spin:
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(w))
            spin->SetValue(v.num);
        break;
    case CtlKind::Slider:
        if (auto* slider = dynamic_cast<wxSlider*>(w))
            slider->SetValue(v.num);
        break;
    case CtlKind::Choice:
        // A position outside the list clears the selection: with 4 items, 3 selects the last one
        // and 4 or -1 selects nothing. The radio box below differs, as it keeps its old selection
        // in that case.
        if (auto* choice = dynamic_cast<wxChoice*>(w))
            choice->SetSelection(v.num >= 0 && static_cast<unsigned>(v.num) < choice->GetCount() ? v.num : wxNOT_FOUND);
        break;
    case CtlKind::RadioBox:
        if (auto* radio = dynamic_cast<wxRadioBox*>(w); radio && v.num >= 0 &&
                                                         static_cast<unsigned>(v.num) < radio->GetCount())
            radio->SetSelection(v.num);
        break;
    case CtlKind::Check:
        if (auto* check = dynamic_cast<wxCheckBox*>(w))
            check->SetValue(v.num != 0);
        break;
    case CtlKind::RadioButton:
        // A button of a group cannot be switched off by itself; another one
        // of its group switches it off.
        if (auto* button = dynamic_cast<wxRadioButton*>(w); button && v.num != 0)
            button->SetValue(true);
        break;
    case CtlKind::Text:
        if (auto* text = dynamic_cast<wxTextCtrl*>(w))
            text->ChangeValue(wxString::FromUTF8(v.text.c_str()));
        break;
    case CtlKind::State:
        break;
    }
}

// Carries out one step of a list the mapping computed. The steps depend on their order: a Value
// for a choice is checked against the items present at that moment, so an Items step that
// lengthens the list has to come before it.
void ZOR_ConfigMainFrame::RunShowAction(const ShowAction& a)
{
    wxWindow* w = CtlWindow(a.ctl);
    switch (a.op) {
    case ShowAction::Op::Value:
        WriteControl(a.ctl, a.value);
        break;
    case ShowAction::Op::Enable:
        if (w)
            w->Enable(a.flag);
        break;
    case ShowAction::Op::Show:
        if (w)
            w->Show(a.flag);
        break;
    case ShowAction::Op::Label:
        if (w)
            w->SetLabel(wxString::FromUTF8(a.text.c_str()));
        break;
    case ShowAction::Op::ItemText:
        // For this operation value.num is the index of the item to rename, not a value to show. An
        // index outside the list is ignored.
        if (auto* choice = dynamic_cast<wxChoice*>(w); choice && a.value.num >= 0 &&
                                                        static_cast<unsigned>(a.value.num) < choice->GetCount())
            choice->SetString(static_cast<unsigned>(a.value.num), wxString::FromUTF8(a.text.c_str()));
        break;
    case ShowAction::Op::Items:
        // Brings the list to the wanted length first and renames afterwards, because SetString
        // needs an existing item. Going from 5 items to 3 deletes index 4, then 3, and then
        // rewrites 0 to 2.
        if (auto* choice = dynamic_cast<wxChoice*>(w)) {
            while (choice->GetCount() < a.items.size())
                choice->Append(wxString());
            while (choice->GetCount() > a.items.size())
                choice->Delete(choice->GetCount() - 1);
            for (unsigned i = 0; i < a.items.size(); ++i)
                choice->SetString(i, wxString::FromUTF8(a.items[i].c_str()));
        }
        break;
    case ShowAction::Op::Call:
        // The hooks run the same code as the user's clicks. Under CopyValuesToWidgets
        // m_ShowingRecord is set, so that code neither marks controls nor writes the record.
        switch (a.hook) {
        case ShowHook::EvalSpinUp: EvalSpinUp(); break;
        // The handler ignores its event, so an empty one of type wxEVT_NULL is enough to call it
        // directly.
        case ShowHook::OnRadioBoxRpmClicked: {
            wxCommandEvent event(wxEVT_NULL, 0);
            OnRadioBoxRpmClicked(event);
            break;
        }
        case ShowHook::OnCheckBoxAutotimingClicked: {
            wxCommandEvent event(wxEVT_NULL, 0);
            OnCheckBoxAutotimingClicked(event);
            break;
        }
        case ShowHook::EnableMultiChannelFunc: EnableMultiChannelFunc(); break;
        case ShowHook::DisableMultiChannelFunc: DisableMultiChannelFunc(); break;
        // Takes no notice of a.flag and can only enable; the fan group below follows the flag.
        case ShowHook::EnableBecSettings: EnableBecSettings(true); break;
        case ShowHook::EnableFanGroup: EnableAllInSizer(fgSizerFanControl, a.flag); break;
        }
        break;
    case ShowAction::Op::Box: {
        const MappingBoxText box = BoxText(a.box);
        PromptBox(box.message, box.caption, PromptButtons::Ok, PromptIcon::Information, this);
        break;
    }
    }
}

// Gathers what the mapping needs besides the record itself. It is built anew for each call because
// the flags and control ranges in it can change between two mappings.
MappingContext ZOR_ConfigMainFrame::CurrentMappingContext() const
{
    MappingContext ctx;
    ctx.fwVersion = m_FW_FileheaderTarget.FW_Version;
    ctx.fwType = m_FW_FileheaderTarget.FW_Type;
    ctx.curLimitFakt = m_CurLimitFakt;
    ctx.rekupPossible = m_RekupPossible;
    // The field's own state: the pages may be locked as a whole meanwhile.
    ctx.becEnabled = m_textCtrlBecVoltage->IsThisEnabled();
    // The limits are taken from the controls themselves, so the mapping works with the ranges in
    // force at this moment.
    ctx.becSliderMax = m_sliderBECVoltage->GetMax();
    ctx.curLimitMin = m_spinCtrlCurLimit->GetMin();
    ctx.curLimitMax = m_spinCtrlCurLimit->GetMax();
    ctx.fileLoaded = m_Session.State().m_file_loaded;
    ctx.powerBoxSysIntern = m_PowerBoxSysIntern;
    ctx.fixedBattCapEna = m_FixedBattCapEna;
    ctx.freqUnitItem = m_choiceFreqSi->GetSelection();
    return ctx;
}

// The firmware version comes from the target's header and the hardware variant from
// m_HW_Fileheader, so both have to be filled before a preset is computed.
PresetContext ZOR_ConfigMainFrame::CurrentPresetContext() const
{
    PresetContext ctx;
    ctx.fwVersion = m_FW_FileheaderTarget.FW_Version;
    ctx.hwVariant = m_HW_Fileheader.HW_Variant;
    return ctx;
}

PresetTables ZOR_ConfigMainFrame::CurrentPresetTables() const
{
    PresetTables t{};
    // The byte counts are those of the window's own arrays. FillPresetTables checks these sizes
    // against kPresetTables at compile time.
    std::memcpy(t.SpinUpChoicesCompare, SpinUpChoicesCompare, sizeof(SpinUpChoicesCompare));
    std::memcpy(t.GovernorSetP, GovernorSetP, sizeof(GovernorSetP));
    std::memcpy(t.GovernorSetI, GovernorSetI, sizeof(GovernorSetI));
    t.TargetSpecificUserPGain = TargetSpecificUserPGain;
    t.TargetSpecificUserIGain = TargetSpecificUserIGain;
    return t;
}

// Fills the members that CurrentPresetTables and OnChoiceThrRespSelected read, so it has to run
// before either of them.
void ZOR_ConfigMainFrame::FillPresetTables()
{
    // The copies below use the size of the destination. A source table of another size would be
    // read past its end or copied only in part, so a mismatch stops the build.
    static_assert(sizeof(SpinUpChoicesCompare) == sizeof(kPresetTables.SpinUpChoicesCompare));
    static_assert(sizeof(GovernorSetP) == sizeof(kPresetTables.GovernorSetP));
    static_assert(sizeof(GovernorSetI) == sizeof(kPresetTables.GovernorSetI));
    std::memcpy(SpinUpChoicesCompare, kPresetTables.SpinUpChoicesCompare, sizeof(SpinUpChoicesCompare));
    std::memcpy(GovernorSetP, kPresetTables.GovernorSetP, sizeof(GovernorSetP));
    std::memcpy(GovernorSetI, kPresetTables.GovernorSetI, sizeof(GovernorSetI));
    TargetSpecificUserPGain = kPresetTables.TargetSpecificUserPGain;
    TargetSpecificUserIGain = kPresetTables.TargetSpecificUserIGain;
}

// Turns the marked windows back into control ids for the write-back. A marked window that has no
// entry in kCtlInfo drops out here, and a null from CtlWindow matches nothing because
// MarkControlChanged does not store null.
CtlSet ZOR_ConfigMainFrame::RuleSetCtls() const
{
    CtlSet set;
    for (const CtlInfo& info : kCtlInfo)
        if (m_RuleSetControls.count(CtlWindow(info.ctl)))
            Add(set, info.ctl);
    return set;
}

// Ignored while a record is being shown: values that a rule sets then belong to the display and
// must not count as changes by the user.
void ZOR_ConfigMainFrame::MarkControlChanged(wxWindow* control)
{
    if (!m_ShowingRecord && control)
        m_RuleSetControls.insert(control);
}

void ZOR_ConfigMainFrame::CopyValuesToWidgets()
{
    // Has to be set before the first action runs, since the hooks among the actions check it. The
    // destructor restores it on every way out.
    FlagScope showing(m_ShowingRecord);
    const ShowResult shown = RecordToControls(Config, CurrentMappingContext());

    Config = shown.record;
    // OnRadioModeChanged puts the mode box back to this position when a switch is cancelled or
    // refused.
    m_orig_Mode_selection = shown.origModeSelection;
    // An empty optional means the mapping made no decision, and the flag keeps its value.
    if (shown.fixedBattCapEna)
        m_FixedBattCapEna = *shown.fixedBattCapEna;
    if (shown.powerBoxSysIntern)
        m_PowerBoxSysIntern = *shown.powerBoxSysIntern;

    // One layout after the loop serves all Show steps together.
    bool shownOrHidden = false;
    for (const ShowAction& a : shown.actions) {
        RunShowAction(a);
        shownOrHidden = shownOrHidden || a.op == ShowAction::Op::Show;
    }
    if (shownOrHidden)
        m_panelLog->Layout();

    // Taken only after all actions, so that what the hooks did is part of the baseline. The
    // snapshot holds what the controls really contain: an item number beyond a choice's list reads
    // back as -1 now and again at the write-back, and so shows no difference.
    m_RuleSetControls.clear();
    m_ShownControls = ReadControls();
    m_HaveShownControls = true;
}

// Returns false when the mapping refuses the values. Config and the controls are then untouched,
// apart from the box shown, and the user can correct the entry.
bool ZOR_ConfigMainFrame::CopyWidgetValuesToConfig()
{
    const ControlValues current = ReadControls();
    // Before any record was shown nothing counts as changed but what a rule set.
    const ControlValues& shown = m_HaveShownControls ? m_ShownControls : current;
    // The marked controls go in separately, because comparing the snapshots would miss a control
    // that a rule set to the very value already shown.
    const WriteBackResult r =
        ControlsToRecord(Config, shown, current, RuleSetCtls(), CurrentMappingContext(), CurrentPresetTables());
    if (!r.ok()) {
        PromptBox(RefusalMessage(r.refused), kRefusalCaption, PromptButtons::Ok, PromptIcon::Warning, this);
        return false;
    }
    // This method does not set m_ShowingRecord, so a hook run from here may mark controls. Neither
    // the marks nor the baseline are renewed afterwards; that happens at the next
    // CopyValuesToWidgets.
    for (const ShowAction& a : r.actions)
        RunShowAction(a);
    for (const std::string& line : r.diagnostics)
        std::fputs(line.c_str(), stdout);
    // Comes after the actions, so the mapped record replaces anything they may have written to
    // Config.
    Config = r.record;
    // Only a notice: the record has already been taken over and the result is still true.
    if (r.markerWarning) {
        const MappingBoxText box = BoxText(MappingBox::CorruptRecord);
        PromptBox(box.message, box.caption, PromptButtons::Ok, PromptIcon::Information, this);
    }
    return true;
}

// The leading :: selects the free function. Without it the lookup would stop at this member, which
// takes no arguments. Only Config changes here; the controls follow when CopyValuesToWidgets runs.
void ZOR_ConfigMainFrame::SetCommonHeliSettings()
{
    ::SetCommonHeliSettings(Config, CurrentPresetContext(), CurrentPresetTables());
}

void ZOR_ConfigMainFrame::SetCommonPlaneSettings()
{
    ::SetCommonPlaneSettings(Config, CurrentPresetContext(), CurrentPresetTables());
}

void ZOR_ConfigMainFrame::SetupSetDefaultMode()
{
    ::SetupSetDefaultMode(Config, CurrentPresetContext(), CurrentPresetTables());
}

// Switches the record to the mode at radio box position sel. False means that nothing has changed,
// and the caller has to put the radio box back itself.
bool ZOR_ConfigMainFrame::PerformModeSwitch(int sel)
{
    // Keeps an invalid position away from the row lookup below.
    if (sel < MODE_V_GOV || sel > MODE_FREE)
        return false;
    const ModeSwitchRow& row = ModeSwitchOf(sel);
    // A row without a caption asks nothing and goes straight on. Any answer other than Yes leaves
    // before the first write.
    if (row.question.caption &&
        PromptBox(row.question.message, row.question.caption, PromptButtons::YesNo, PromptIcon::Question) !=
            PromptAnswer::Yes)
        return false;

    // Has to be worked out before the preset is written, as it depends on the mode the record
    // still holds.
    const bool reminder = ReminderDue(sel, Config.ProgrammedMode);
    const auto showReminder = [&] {
        const ModeBoxText text = ReminderText(row.reminder);
        PromptBox(text.message, text.caption, PromptButtons::Ok, PromptIcon::Information, this);
    };
    if (reminder && !row.reminderAfterPreset)
        showReminder();
    WriteModePreset(Config, sel, CurrentPresetContext(), CurrentPresetTables());
    if (reminder && row.reminderAfterPreset)
        showReminder();
    // Set after the preset, so this mode code is the one that stays in the record.
    Config.ProgrammedMode = ModeCode(sel);
    // Also renews the baseline and clears the marks: edits not yet copied into Config no longer
    // count as changes after a switch.
    CopyValuesToWidgets();
    return true;
}
