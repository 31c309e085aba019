// Per-control rules, mode and RC-system presets, throttle response, telemetry
// and signal input, log page. The rules themselves live in the record library
// (RcSystemPresets, ThrottleResponse, TelemetryRules, ControlRules,
// LogPageRules); the handlers here read the controls, apply a rule and show
// its boxes. Every handler consumes its event.
//
// Controls a rule sets are marked for the write-back (MarkControlChanged). The
// record itself is written here only for the user's own change, never while
// a record is being shown.
#include "ZOR_ConfigMainFrame.h"

#include "DialogSpinUpCalculator.h"
#include "FeatureGates.h"
#include "LogPageRules.h"
#include "PanelGates.h"
#include "SpinUpWidget.h"
#include "TelemetryRules.h"
#include "ThrottleResponse.h"
#include "Tr.h"
#include "UserPrompts.h"
#include "WxUserPrompts.h"

#include <cstdio>

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::SetTextByRule(wxTextCtrl* text, const std::string& utf8)
{
    // ChangeValue sends no text event, so a rule that sets a text does not start that text's own
    // handler.
    text->ChangeValue(wxString::FromUTF8(utf8));
    MarkControlChanged(text);
}

// Marks the control even if the value is the same as before. The mark holds no value; the
// write-back reads whatever the spin contains by then.
void ZOR_ConfigMainFrame::SetSpinByRule(wxSpinCtrl* spin, int value)
{
    spin->SetValue(value);
    MarkControlChanged(spin);
}

std::uint32_t ZOR_ConfigMainFrame::TargetFirmwareVersion() const
{
    return m_FW_FileheaderTarget.FW_Version;
}

// Runs the steps in their given order, so a later step for the same control wins. A control
// without a window is skipped.
void ZOR_ConfigMainFrame::ApplyCtlSteps(const CtlSteps& steps)
{
    for (const CtlStep& step : steps) {
        wxWindow* w = CtlWindow(step.ctl);
        if (!w)
            continue;
        switch (step.kind) {
        case CtlStep::Enable:
            w->Enable(true);
            break;
        case CtlStep::Disable:
            w->Enable(false);
            break;
        // These two change a value and therefore mark the control; enabling and disabling do not.
        // SetValue sends no event, so a box ticked here does not start its own click handler, and
        // a rule has to list its follow-up steps itself.
        case CtlStep::Tick:
        case CtlStep::Untick: {
            const bool on = step.kind == CtlStep::Tick;
            if (auto* box = dynamic_cast<wxCheckBox*>(w))
                box->SetValue(on);
            else if (auto* radio = dynamic_cast<wxRadioButton*>(w))
                radio->SetValue(on);
            MarkControlChanged(w);
            break;
        }
        }
    }
}

// ---------------------------------------------------------------------------
// Mode choice and RC-system presets
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ApplyPowerBoxStep(PowerBoxStep step)
{
    switch (step) {
    // Returns instead of breaking, so that a step without effect does not reach the mark at the
    // end.
    case PowerBoxStep::None:
        return;
    case PowerBoxStep::SetExtern:
        m_PowerBoxSysIntern = false;
        break;
    case PowerBoxStep::Ask:
        // Anything but Yes, including a closed box, counts as an external system.
        m_PowerBoxSysIntern = PromptBox(kPowerBoxQuestion, kPowerBoxCaption, PromptButtons::YesNo,
                                        PromptIcon::Question, this)
                           == PromptAnswer::Yes;
        break;
    }
    // The telemetry type written back depends on the answer.
    MarkControlChanged(m_choiceTeleType);
}

// Puts the settings of an RC system on the controls. Apart from the m_PowerBoxSysIntern flag
// nothing goes straight into the record: the values reach it through the marks at the next
// write-back.
void ZOR_ConfigMainFrame::ApplyRcSystemPreset(const RcSystemPreset& preset)
{
    m_choiceTeleType->SetSelection(preset.teleItem);
    MarkControlChanged(m_choiceTeleType);

    if (preset.hideAddressGroup)
        bSizerTeleAddrs->Show(false);
    EnableTelemetryAlarms({.capacityAlarm = preset.enableCapacityAlarm,
                           .voltageAndCurrentAlarms = preset.enableVoltageCurrentAlarms,
                           .addressGroup = preset.showAddressGroup});
    // A group that has just become visible needs a new layout of its page to get its space.
    if (preset.showAddressGroup)
        m_panelAdvanced->Layout();
    ApplyPowerBoxStep(preset.powerBox);

    SetSpinByRule(m_spinCtrlStZero, preset.stickZero);
    SetSpinByRule(m_spinCtrlStRange, preset.stickRange);
    SetSpinByRule(m_spinCtrlPpmPeriod, preset.ppmPeriod);

    // The fallback position may be new by now: after an accepted switch, CopyValuesToWidgets has
    // set m_orig_Mode_selection from the changed record, and after a refused one it still names
    // the old mode.
    if (preset.modeSetupBox) {
        PromptBox(kModeSetupText, kModeSetupCaption, PromptButtons::Ok, PromptIcon::Information, this);
        m_radioBoxModeSetting->SetSelection(m_orig_Mode_selection);
    }
}

// Runs when the radio box already shows the new position, so each way out that does not switch has
// to set it back. MODE_FREE switches directly, while the other modes first ask for the RC system,
// whose preset depends on the mode.
void ZOR_ConfigMainFrame::OnRadioModeChanged(wxCommandEvent& /*event*/)
{
    const int selection = m_radioBoxModeSetting->GetSelection();
    if (selection == MODE_FREE) {
        if (PerformModeSwitch(MODE_FREE))
            EvalSpinUp();
        else
            m_radioBoxModeSetting->SetSelection(m_orig_Mode_selection);
        return;
    }
    if (selection == MODE_V_GOV)
        PromptBox(kRecommendationText, kRecommendationCaption, PromptButtons::Ok, PromptIcon::Information, this);

    const int demanded_mode = selection;
    DialogRCSystem dlg(this, wxID_ANY, Tr("RC-System"), wxDefaultPosition, wxSize(220, 145),
                       wxDEFAULT_DIALOG_STYLE);
    const int rc = PromptModal("DialogRCSystem", &dlg);
    // A position outside the list counts as Cancel: nothing has changed yet.
    const std::optional<RcSystemPreset> preset =
        rc == wxID_OK ? RcSystemPresetFor(dlg.m_choiceRCSystem->GetSelection(), demanded_mode, TargetFirmwareVersion())
                      : std::nullopt;
    // Covers both a cancelled dialog and a selection for which there is no preset. It is checked
    // before the switch, so the record is still untouched.
    if (!preset) {
        m_radioBoxModeSetting->SetSelection(m_orig_Mode_selection);
        return;
    }

    // The switch has to come before the preset. It ends in CopyValuesToWidgets, which rewrites the
    // controls from the record and clears the marks, so a preset applied earlier would be lost.
    if (PerformModeSwitch(selection))
        EvalSpinUp();
    else
        m_radioBoxModeSetting->SetSelection(m_orig_Mode_selection);

    // Refusing the switch still applies the RC system's stick and telemetry
    // settings to the controls.
    ApplyRcSystemPreset(*preset);
}

// ---------------------------------------------------------------------------
// Throttle response and spin-up
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::EnableThrottleSpins(bool enable)
{
    // The labels are switched together with their spins, so that a locked group looks locked as a
    // whole.
    wxWindow* const controls[] = {m_spinCtrlThrRespStart, m_spinCtrlThrRespRun, m_spinCtrlThrRespFade,
                                  m_staticTextThrRespStart, m_staticTextThrRespRun, m_staticTextThrRespExpo};
    for (wxWindow* w : controls)
        w->Enable(enable);
}

// Handles both kinds of item. The user-defined one unlocks the three spins and opens the
// calculator; a preset fills them from its table row and locks them. The row depends on the flight
// mode too, so the same item can give different values in another mode.
void ZOR_ConfigMainFrame::OnChoiceThrRespSelected(wxCommandEvent& /*event*/)
{
    const ThrottlePresetChoice choice =
        ThrottlePresetFor(m_choiceSpinnUp->GetSelection(), m_radioBoxModeSetting->GetSelection());
    if (choice.userDefined) {
        // The bit in LockSetup records which kind was chosen: cleared for user-defined, set for a
        // preset. While a record is shown, it must keep the bit it was loaded with.
        if (!m_ShowingRecord)
            Config.LockSetup = WithThrottlePresetBit(Config.LockSetup, false);
        EnableThrottleSpins(true);
        // If the dialog is cancelled, the item stays on user-defined and the spins stay open with
        // their old values.
        OpenSpinUpCalculator();
    } else {
        if (!m_ShowingRecord)
            Config.LockSetup = WithThrottlePresetBit(Config.LockSetup, true);
        if (choice.clipped) {
            // Flushed at once so that the line appears while the program is still running, even
            // when the output is buffered.
            std::fputs(kThrottleClipLine, stdout);
            std::fflush(stdout);
        }
        // Relies on FillPresetTables having filled the table. A row holds the three values packed
        // together, which ThrottleSpinsOf takes apart.
        const ThrottleSpins spins = ThrottleSpinsOf(SpinUpChoicesCompare[choice.row]);
        SetSpinByRule(m_spinCtrlThrRespStart, spins.start);
        SetSpinByRule(m_spinCtrlThrRespRun, spins.run);
        SetSpinByRule(m_spinCtrlThrRespFade, spins.fade);
        EnableThrottleSpins(false);
    }
    // Needed because setting the spins sends no event that would bring the label up to date.
    EvalSpinUp();
}

// Only the run value is corrected; the start value stays as entered. The comparison avoids marking
// a spin that needs no correction.
void ZOR_ConfigMainFrame::KeepRunNotBelowStart()
{
    const int run = m_spinCtrlThrRespRun->GetValue();
    const int corrected = RunNotBelowStart(m_spinCtrlThrRespStart->GetValue(), run);
    if (corrected != run)
        SetSpinByRule(m_spinCtrlThrRespRun, corrected);
}

void ZOR_ConfigMainFrame::OnSpinCtrlThrRespStartUpdated(wxSpinEvent& /*event*/)
{
    EvalSpinUp();
    KeepRunNotBelowStart();
}

void ZOR_ConfigMainFrame::OnSpinCtrlThrottleRespRunUpdated(wxSpinEvent& /*event*/)
{
    EvalSpinUp();
    KeepRunNotBelowStart();
}

void ZOR_ConfigMainFrame::OnSpinCtrlThrottleRespExpoUpdated(wxSpinEvent& /*event*/)
{
    EvalSpinUp();
}

void ZOR_ConfigMainFrame::OnSpinCtrlRangeUpdated(wxSpinEvent& /*event*/)
{
    EvalSpinUp();
}

void ZOR_ConfigMainFrame::OnShowSpinUpClicked(wxCommandEvent& /*event*/)
{
    OpenSpinUpCalculator();
}

// Evaluates the run-up from what the controls show, not from the record. The setters used by the
// rules send no events, so code that changes one of these inputs has to call this itself if the
// button is to follow.
void ZOR_ConfigMainFrame::EvalSpinUp()
{
    const float period = SpinUpStepPeriod(m_radioBoxRpm->GetSelection(), m_spinCtrlPpmPeriod->GetValue());
    EvaluateSpinUp(m_spinCtrlThrRespStart->GetValue(), m_spinCtrlThrRespRun->GetValue(),
                   m_spinCtrlThrRespFade->GetValue(), m_spinCtrlStRange->GetValue(), period);
}

// Puts the result on the button as its label and hands m_spinup_step to the evaluation as its step
// array. The step count is returned for callers that need it; EvalSpinUp drops it.
int ZOR_ConfigMainFrame::EvaluateSpinUp(int start, int run, int expo, int stick_range, float period)
{
    const SpinUpEvaluation e =
        EvaluateSpinUpForLabel(start, run, expo, stick_range, period, SpinUpStepArray(m_spinup_step));
    m_buttonSpinUp->SetLabel(wxString::FromUTF8(e.label));
    return e.steps;
}

// Lends the current values to a modal dialog and takes three of them back on OK. Stick range and
// frame period go in but do not come back, so changes to them in the dialog do not reach the
// controls.
void ZOR_ConfigMainFrame::OpenSpinUpCalculator()
{
    DialogSpinUpCalculator dlg(this);
    dlg.SetStartValue(m_spinCtrlThrRespStart->GetValue());
    dlg.SetRunValue(m_spinCtrlThrRespRun->GetValue());
    dlg.SetFadeValue(m_spinCtrlThrRespFade->GetValue());
    dlg.SetRange(m_spinCtrlStRange->GetValue());
    dlg.SetPpmPeriod(m_spinCtrlPpmPeriod->GetValue());
    // Position 0 of the box means no governor mode; any other position, even no selection at -1,
    // switches it on.
    dlg.SetGovMode(m_radioBoxRpm->GetSelection() != 0);
    dlg.m_spinupwidget->Refresh(true);
    // The dialog works on its own copies, so leaving here needs no undoing.
    if (PromptModal("DialogSpinUpCalculator", &dlg) != wxID_OK)
        return;
    // LockSetup and the spins' enabled state stay as they are.
    SetSpinByRule(m_spinCtrlThrRespStart, dlg.GetStartValue());
    SetSpinByRule(m_spinCtrlThrRespRun, dlg.GetRunValue());
    SetSpinByRule(m_spinCtrlThrRespFade, dlg.GetFadeValue());
    EvalSpinUp();
    // The item changes even if the values happen to equal a preset. SetSelection sends no event,
    // so OnChoiceThrRespSelected does not run and the calculator does not open a second time.
    m_choiceSpinnUp->SetSelection(kThrottleUserDefinedItem);
    MarkControlChanged(m_choiceSpinnUp);
}

// ---------------------------------------------------------------------------
// Telemetry, signal input and multi-channel
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::OnChoiceTeleType(wxCommandEvent& /*event*/)
{
    // Starts from everything switched off, so that nothing enabled for the previous telemetry type
    // is left over; the rule then enables what the new type needs.
    m_textCtrlUBatAlarmMin->Enable(false);
    m_textCtrlCurrentAlarmHigh->Enable(false);
    m_spinCtrlTelemAhAlarm->Enable(false);
    bSizerTeleAddrs->Show(false);

    const TelemetryChoiceRule rule = TelemetryChoiceRuleFor(m_choiceTeleType->GetSelection(), TargetFirmwareVersion());
    EnableTelemetryAlarms({.capacityAlarm = rule.enableCapacityAlarm,
                           .voltageAndCurrentAlarms = rule.enableVoltageCurrentAlarms,
                           .addressGroup = rule.showAddressGroup});
    // Works outwards: the option box is shown and laid out first, then the sizer of the page, so
    // that the page takes the new size into account.
    if (rule.showAddressGroup) {
        sbSizerTeleOpt->Show(true);
        sbSizerTeleOpt->Layout();
        fgSizerPanelAdvanced->Layout();
    }
    if (rule.ppmPeriod)
        SetSpinByRule(m_spinCtrlPpmPeriod, *rule.ppmPeriod);
    // The two power box steps are split around the note. Setting the flag needs no answer and
    // happens at once, while the question waits until the user has read the note.
    if (rule.powerBox == PowerBoxStep::SetExtern)
        ApplyPowerBoxStep(PowerBoxStep::SetExtern);
    if (rule.note != TeleNote::None)
        PromptBox(TeleNoteText(rule.note), kTeleNoteCaption, PromptButtons::Ok, PromptIcon::Information, this);
    if (rule.powerBox == PowerBoxStep::Ask)
        ApplyPowerBoxStep(PowerBoxStep::Ask);
}

void ZOR_ConfigMainFrame::OnSigInTypeChoice(wxCommandEvent& /*event*/)
{
    // The rule depends only on the selected input type. Its optional parts are independent of each
    // other: a type may set the frame period, the telemetry item, both or neither.
    const SignalInputRule rule = SignalInputRuleFor(m_SigInType->GetSelection());
    if (rule.multiChannel)
        EnableMultiChannelFunc();
    else
        DisableMultiChannelFunc();
    // The new frame period does not re-evaluate the run-up time.
    if (rule.ppmPeriod)
        SetSpinByRule(m_spinCtrlPpmPeriod, *rule.ppmPeriod);
    if (rule.masterCableNote)
        PromptBox(kMasterCableNote, kMasterCableCaption, PromptButtons::Ok, PromptIcon::Information, this);
    if (rule.teleItem) {
        // Chosen here, the telemetry's own rule (alarms, notes) does not run.
        m_choiceTeleType->SetSelection(*rule.teleItem);
        MarkControlChanged(m_choiceTeleType);
    }
}

// Switches the same five controls as DisableMultiChannelFunc, and a control added to one has to be
// added to the other. The mapping also reaches both through its hooks.
void ZOR_ConfigMainFrame::EnableMultiChannelFunc()
{
    m_spinCtrlID1->Enable(true);
    m_spinCtrlID2->Enable(true);
    m_choiceFuncID2->Enable(true);
    m_spinCtrlStRangeID2->Enable(true);
    m_spinCtrlStZeroID2->Enable(true);
}

// The controls keep their values while disabled, and ReadControls still reads them.
void ZOR_ConfigMainFrame::DisableMultiChannelFunc()
{
    m_spinCtrlID1->Enable(false);
    m_spinCtrlID2->Enable(false);
    m_choiceFuncID2->Enable(false);
    m_spinCtrlStRangeID2->Enable(false);
    m_spinCtrlStZeroID2->Enable(false);
}

// ---------------------------------------------------------------------------
// Battery, cut-off and power cut
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ApplyBatteryChoice(BatteryChoice battery)
{
    // Applies the steps for the battery type and then adapts the texts of the cut-off list. Some
    // types may come without labels, in which case the list keeps the texts it had.
    ApplyCtlSteps(BatteryRule(battery));
    if (const auto labels = CutOffLabels(battery)) {
        const int selected = m_choiceCutOffVolt->GetSelection();
        // The shorter of the two lists sets the limit: with 5 items and 4 labels, items 0 to 3 are
        // renamed and item 4 keeps its text.
        const unsigned n = std::min<unsigned>(m_choiceCutOffVolt->GetCount(), labels->size());
        for (unsigned i = 0; i < n; ++i)
            m_choiceCutOffVolt->SetString(i, wxString::FromUTF8((*labels)[i]));
        // Puts the same position back after the renaming. The position is what the write-back
        // reads, so the setting stays while its text changes; that is why the control is not
        // marked.
        m_choiceCutOffVolt->SetSelection(selected);
    }
}

// The five battery handlers differ only in the choice they pass on. A radio button switched on by
// ApplyCtlSteps sends no click, so the rule does not call itself again.
void ZOR_ConfigMainFrame::OnRadioButtonAccuNixxClicked(wxCommandEvent& /*event*/)
{
    ApplyBatteryChoice(BatteryChoice::Nixx);
}

void ZOR_ConfigMainFrame::OnRadioButtonLiFeClicked(wxCommandEvent& /*event*/)
{
    ApplyBatteryChoice(BatteryChoice::LiFe);
}

void ZOR_ConfigMainFrame::OnRadioButtonLiPoClicked(wxCommandEvent& /*event*/)
{
    ApplyBatteryChoice(BatteryChoice::LiPo);
}

void ZOR_ConfigMainFrame::OnRadioButtonLiHVClicked(wxCommandEvent& /*event*/)
{
    ApplyBatteryChoice(BatteryChoice::LiPoHV);
}

void ZOR_ConfigMainFrame::OnRadioButtonAccuCustomClicked(wxCommandEvent& /*event*/)
{
    ApplyBatteryChoice(BatteryChoice::Custom);
}

void ZOR_ConfigMainFrame::OnCheckBoxFixedVoltageClicked(wxCommandEvent& /*event*/)
{
    // The click event arrives after the box has changed, so this reads the new state.
    ApplyCtlSteps(FixedVoltageRule(m_checkBoxFixedVoltage->GetValue()));
}

void ZOR_ConfigMainFrame::OnRadioBoxPowerCutClicked(wxCommandEvent& /*event*/)
{
    // The result also depends on m_FixedBattCapEna, which CopyValuesToWidgets may set from a
    // record. The same selection can therefore lead to other steps after another record was shown.
    const PowerCutResult r = PowerCutRule(m_radioBoxPowerCut->GetSelection(), m_FixedBattCapEna);
    ApplyCtlSteps(r.steps);
    if (r.fixedVoltageText)
        SetTextByRule(m_textCtrlFixedVoltage, *r.fixedVoltageText);
}

// ---------------------------------------------------------------------------
// Brake, timing, freewheel and current control
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::OnRadioBoxBrakeClicked(wxCommandEvent& /*event*/)
{
    const BrakeResult r = BrakeRule(m_radioBoxBrakeType->GetSelection());
    ApplyCtlSteps(r.steps);
    // The spin and the record field are separate results of the rule, and either may be absent.
    // The spin follows even while a record is shown, though without a mark; the record field is
    // then left alone.
    if (r.limitSpin)
        SetSpinByRule(m_spinCtrlBrakeLimit, *r.limitSpin);
    if (r.recordBrakeLimit && !m_ShowingRecord)
        Config.BrakeLimit = *r.recordBrakeLimit;
}

// Also called by the mapping through its hook while a record is shown. It therefore takes its
// input from the check box, which has to be set before the hook runs.
void ZOR_ConfigMainFrame::OnCheckBoxAutotimingClicked(wxCommandEvent& /*event*/)
{
    ApplyCtlSteps(AutotimingRule(m_checkBoxAutotiming->GetValue()));
}

void ZOR_ConfigMainFrame::OnCheckBoxFreewheelClicked(wxCommandEvent& /*event*/)
{
    ApplyCtlSteps(FreewheelRule(m_checkBoxFreeWheel->GetValue()));
}

void ZOR_ConfigMainFrame::OnTorqueTypeChoice(wxCommandEvent& /*event*/)
{
    // Whether regeneration is possible is kept as a number; every value other than 0 counts as
    // yes.
    ApplyCtlSteps(TorqueRule(m_checkBoxTorqueControl->GetValue(), m_RekupPossible != 0));
}

// ---------------------------------------------------------------------------
// Governor
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::OnRadioBoxRpmClicked(wxCommandEvent& /*event*/)
{
    // Called for a click and, through the hook, by the mapping. In the second case the marks are
    // suppressed, so a motor constant text set here belongs to the baseline.
    const GovernorResult r = GovernorRule(m_radioBoxRpm->GetSelection(), TargetFirmwareVersion());
    ApplyCtlSteps(r.steps);
    if (r.motConstText)
        SetTextByRule(m_textCtrlMotConst, *r.motConstText);
    // The governor mode sets the step period of the run-up.
    EvalSpinUp();
}

void ZOR_ConfigMainFrame::onGovStoreTeachedInClicked(wxCommandEvent& /*event*/)
{
    // Most of the decision lies in the rule: depending on the box and the governor mode, a click
    // may need no reset, and then nothing is touched.
    if (!TeachInResets(m_checkBoxGovStoreTeachedIn->GetValue(), m_radioBoxRpm->GetSelection()))
        return;
    if (!m_ShowingRecord) {
        // The motor constant counts as not learnt.
        Config.KMotor = 1;
        Config.KMotorExt = 1;
    }
    // Keeps the text in step with the two fields above. The mark carries the 1 into the next
    // write-back even if the text already showed it.
    SetTextByRule(m_textCtrlMotConst, "1");
}

// ---------------------------------------------------------------------------
// Motor data, gearing, RPM calculator, BEC and fan
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ApplyMotorData()
{
    // Showing a record leaves the record's motor data as it is.
    if (m_ShowingRecord)
        return;
    // The Kv is read as text, so it may be empty or half typed; the optional lambda tells whether
    // it was usable.
    const MotorData m = MotorFromPolesAndKv(m_spinCtrlPoles->GetValue(), ToUtf8(m_textCtrlMotoKv->GetValue()));
    // Stored before the check below, because the number of pole pairs is valid even when the Kv
    // gives no lambda.
    Config.MotPolePairs = m.polePairs;
    if (!m.lambda)
        return;  // no valid lambda from this Kv: the record and the text keep theirs
    // The record holds the value in two 16-bit halves: 0x00012345 becomes 0x2345 in LambdaMotor_L
    // and 0x0001 in LambdaMotor_H. Both have to be written together, or the record would mix an
    // old half with a new one.
    Config.LambdaMotor_L = static_cast<std::uint16_t>(m.lambdaFixed & 0xFFFFu);
    Config.LambdaMotor_H = static_cast<std::uint16_t>(m.lambdaFixed >> 16);
    SetTextByRule(m_textCtrlMotoLambda, m.lambdaText);
}

void ZOR_ConfigMainFrame::onSpinControlTextPoles(wxCommandEvent& /*event*/)
{
    ApplyMotorData();
}

void ZOR_ConfigMainFrame::onTextChangedKvMech(wxCommandEvent& /*event*/)
{
    ApplyMotorData();
}

// Only the ratio text changes; the record gets the tooth counts and the text at the next
// write-back.
void ZOR_ConfigMainFrame::OnGearRatioChanged(wxSpinEvent& /*event*/)
{
    SetTextByRule(m_textCtrlGearRatio,
                  GearRatioText(m_spinCtrlMainPinTooths->GetValue(), m_spinCtrlMotPinTooths->GetValue()));
}

void ZOR_ConfigMainFrame::OnButtonRpmCalcClicked(wxCommandEvent& /*event*/)
{
    // The conversion does not check the sign: -1 would become 4294967295, so the spins' ranges
    // must not go below zero.
    const auto u32 = [](int v) { return static_cast<std::uint32_t>(v); };
    // Mixes two sources: the tooth counts, poles, stick range and demand come from the controls,
    // but the motor constant comes from Config. A constant just typed in has no effect until the
    // controls have been copied into the record. The tooth counts are passed in the opposite order
    // to GearRatioText.
    const std::optional<double> rpm =
        RpmCalculator(u32(m_spinCtrlMotPinTooths->GetValue()), u32(m_spinCtrlMainPinTooths->GetValue()),
                      u32(m_spinCtrlPoles->GetValue()), Config.KMotorExt, u32(m_spinCtrlStRange->GetValue()),
                      u32(m_spinCtrlDemand->GetValue()));
    // Without a result the text keeps its previous number, so only the box tells the user that the
    // calculation failed.
    if (!rpm) {
        PromptBox(kPolesErrorText, kPolesErrorCaption, PromptButtons::Ok, PromptIcon::Information, this);
        return;
    }
    SetTextByRule(m_textCtrlResultRpm, TwoDecimals(*rpm));
}

void ZOR_ConfigMainFrame::onSliderBec(wxScrollEvent& /*event*/)
{
    // Only the text is marked, not the slider; a slider that has been moved shows up in the
    // comparison with the baseline.
    SetTextByRule(m_textCtrlBecVoltage, BecSliderText(m_sliderBECVoltage->GetValue()));
}

void ZOR_ConfigMainFrame::onSliderFan(wxScrollEvent& /*event*/)
{
    const FanResult r = FanSliderRule(m_sliderFANVoltage->GetValue());
    SetTextByRule(m_textCtrlFanVoltage, r.text);
    // Lasts until the controls are next copied into the record, which
    // stores the slider value itself: the slider counts as changed even
    // when it is back on the value shown.
    if (!m_ShowingRecord)
        Config.FanVoltage = r.fanVoltage;
    MarkControlChanged(m_sliderFANVoltage);
}

// Connected, without a rule of their own.
void ZOR_ConfigMainFrame::OnChoiceTimingSelected(wxCommandEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnSpinCtrlPwmFreqUpdated(wxSpinEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnSpinCtrlMinStartPwmUpdated(wxSpinEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnSpinCtrlMaxStartPwmUpdated(wxSpinEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnChoiceStartupBehave(wxCommandEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnTextCtrlMotConstUpdated(wxCommandEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnSpinCtrlStZeroUpdated(wxSpinEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnCheckBoxRevClicked(wxCommandEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnCheckBoxLockSetupClicked(wxCommandEvent& /*event*/) {}

// ---------------------------------------------------------------------------
// Log page and view rules
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::onChoiceRpmSi(wxCommandEvent& /*event*/)
{
    // Both texts are computed afresh from the record, not from the texts on screen. Changing the
    // unit back and forth therefore adds up no rounding errors.
    const SpeedTexts t = SpeedUnitTexts(m_choiceFreqSi->GetSelection(), Config);
    SetTextByRule(m_textCtrlFreqMin, t.min);
    SetTextByRule(m_textCtrlFreqMax, t.max);
}

void ZOR_ConfigMainFrame::onButtonResetClicked(wxCommandEvent& /*event*/)
{
    // Has to match the fields that ResetPeakValues clears: a text missing here would go on showing
    // an old value. Emptied texts are marked, so they take part in the next write-back as well.
    wxTextCtrl* const texts[] = {
        m_textCtrlBECSpgMin,  m_textCtrlBECSpgMax,  m_textCtrlBatSpgMin,   m_textCtrlBatSpgMax,
        m_textCtrlCurPrimMin, m_textCtrlCurPrimMax, m_textCtrlFreqMin,     m_textCtrlFreqMax,
        m_textCtrlPwmMin,     m_textCtrlPwmMax,     m_textCtrlSetpointMin, m_textCtrlSetpointMax,
        m_textCtrlTempAmpMin, m_textCtrlTempAmpMax, m_textCtrlmAhPrim,     m_textCtrlLastErrorCode,
        m_textCtrlTempBecMin, m_textCtrlTempBecMax, m_textCtrlTempCapMin,  m_textCtrlTempCapMax,
    };
    for (wxTextCtrl* t : texts)
        SetTextByRule(t, "");
    // Resets the record in memory directly, so the peaks are gone there without waiting for a
    // write-back.
    if (!m_ShowingRecord)
        ResetPeakValues(Config);
}

void ZOR_ConfigMainFrame::OnButtonClearClicked(wxCommandEvent& /*event*/)
{
    // The same flag steers the loop and ClearEventCounters. In the user view the expert counters
    // thus keep their values both on screen and in the record, and nothing the user cannot see is
    // cleared.
    const bool expertView = !m_checkBoxUserView->GetValue();
    for (const CounterRow& row : kEventCounters) {
        if (row.expertOnly && !expertView)
            continue;
        // Every counter's control is a text.
        SetTextByRule(static_cast<wxTextCtrl*>(CtlWindow(row.ctl)), "0");
    }
    if (!m_ShowingRecord)
        ClearEventCounters(Config, expertView);
}

void ZOR_ConfigMainFrame::onButtonCalibrateToMinimumClicked(wxCommandEvent& /*event*/)
{
    // Takes the minimum current as the text on screen, so after onButtonResetClicked the function
    // is handed an empty text.
    const CalibrationFromMinimum c = CalibrationOffsetFromMinimum(ToUtf8(m_textCtrlCurPrimMin->GetValue()));
    SetSpinByRule(m_spinCtrlFineCalibrationIOffsetFract, c.offset);
    // The rule decides whether the button may be used again; nothing in this handler enables it
    // later.
    if (c.disableButton)
        m_buttonCalibrateToMinimum->Enable(false);
}

void ZOR_ConfigMainFrame::OnCheckBoxUserViewClicked(wxCommandEvent& /*event*/)
{
    // The spins are set after DisplayAllSettings so that their state here is the final one,
    // whatever that call did to them. The user view opens the two governor gains, and the expert
    // view locks them and opens the three throttle spins instead.
    if (m_checkBoxUserView->GetValue()) {
        DisplayAllSettings(false);
        m_spinCtrlGovPValue->Enable(true);
        m_spinCtrlGovIValue->Enable(true);
        return;
    }
    DisplayAllSettings(true);
    m_spinCtrlGovPValue->Enable(false);
    m_spinCtrlGovIValue->Enable(false);
    // No preset and no radio box follow: only the record's mode changes.
    if (!m_ShowingRecord)
        Config.ProgrammedMode = ProgrammedModeForExpertView(Config.ProgrammedMode);
    // Opens the spins without regard to the selected throttle item, so in the expert view they can
    // be edited even after a preset has locked them. LockSetup keeps its preset bit.
    m_spinCtrlThrRespStart->Enable(true);
    m_spinCtrlThrRespRun->Enable(true);
    m_spinCtrlThrRespFade->Enable(true);
}

// The fine calibration spins are read only when the controls are copied
// into the record.
void ZOR_ConfigMainFrame::OnSpinCtrlIGainUpdated(wxSpinEvent& /*event*/) {}
void ZOR_ConfigMainFrame::OnSpinCtrlIOffsetFractUpdated(wxSpinEvent& /*event*/) {}
