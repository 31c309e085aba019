// Per-control rules, mode and RC-system presets, throttle response, telemetry and signal input, log page.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

void ZOR_ConfigMainFrame::EvalSpinUp()
{
}

void ZOR_ConfigMainFrame::EnableMultiChannelFunc()
{
}

void ZOR_ConfigMainFrame::DisableMultiChannelFunc()
{
}

void ZOR_ConfigMainFrame::OpenSpinUpCalculator()
{
}

void ZOR_ConfigMainFrame::OnCheckBoxUserViewClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioModeChanged(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioBoxPowerCutClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnCheckBoxFixedVoltageClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioButtonAccuNixxClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioButtonLiFeClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioButtonLiPoClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioButtonLiHVClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioButtonAccuCustomClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnChoiceTimingSelected(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnCheckBoxAutotimingClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlPwmFreqUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnCheckBoxFreewheelClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlMinStartPwmUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlMaxStartPwmUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnChoiceStartupBehave(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnChoiceThrRespSelected(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlThrRespStartUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlThrottleRespRunUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlThrottleRespExpoUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnShowSpinUpClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onSliderBec(wxScrollEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onSliderFan(wxScrollEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioBoxBrakeClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnRadioBoxRpmClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onGovStoreTeachedInClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnTextCtrlMotConstUpdated(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onSpinControlTextPoles(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnGearRatioChanged(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnButtonRpmCalcClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlStZeroUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlRangeUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnCheckBoxRevClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onTextChangedKvMech(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnTorqueTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlIOffsetFractUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSpinCtrlIGainUpdated(wxSpinEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnChoiceTeleType(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnSigInTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnCheckBoxLockSetupClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnButtonClearClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onChoiceRpmSi(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onButtonCalibrateToMinimumClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onButtonResetClicked(wxCommandEvent& event)
{
    event.Skip();
}
