// Controller type tables, panels, views and compatibility: the window side.
// The answers come from the core library (ControllerTypes, PanelGates); the
// methods here only apply them to the controls, in the order the window has
// always applied them.
#include "ZOR_ConfigMainFrame.h"

#include "ControllerTypes.h"
#include "PanelGates.h"
#include "UserPrompts.h"

#include <algorithm>

// One family's or one row's settings, in the order the table names them.
// The ranges and the current factor are set once per lookup, from its
// answer as a whole. Whether "Einstellungen behalten" is unticked, and the
// name and box of an unknown model, are the session's.
void ZOR_ConfigMainFrame::ApplyTypeSettings(const TypeSettings& s)
{
    if (s.bec != EnableSetting::Keep)
        EnableBecSettings(s.bec == EnableSetting::On);
    if (s.fan) {
        m_sliderFANVoltage->Enable(true);
        m_textCtrlFanVoltage->Enable(true);
    }
    if (s.enaRev != EnableSetting::Keep)
        m_checkBoxEnaRev->Enable(s.enaRev == EnableSetting::On);
    if (s.modeRadio != EnableSetting::Keep)
        m_radioBoxModeSetting->Enable(s.modeRadio == EnableSetting::On);
    if (s.rekupPossible)
        m_RekupPossible = 1;
}

void ZOR_ConfigMainFrame::ApplyModelSettings(const FwTypeAnswer& a, ModelPart part)
{
    if (part == ModelPart::Row) {
        ApplyTypeSettings(a.row);
        return;
    }
    m_CurLimitFakt = a.CurLimitFakt();
    m_sliderFANVoltage->Enable(false);
    m_textCtrlFanVoltage->Enable(false);

    // Both ranges are set by every lookup: a model that names none gets the
    // layout's, so nothing of a previous controller carries over. A lookup
    // for the same controller sets the same ranges and so changes nothing.
    // (A lookup that ends in the box of an unknown model matched no row, so
    // the ranges are the family's or the layout's.)
    m_spinCtrlCurLimit->SetRange(kCurLimitMin, a.CurLimitMax());
    m_sliderBECVoltage->SetMax(a.BecSliderMax());

    ApplyTypeSettings(a.family);
}

std::array<wxPanel*, 4> ZOR_ConfigMainFrame::LockablePages() const
{
    return {m_panelGeneral, m_panelSpecial, m_panelAdvanced, m_panelLog};
}

void ZOR_ConfigMainFrame::EnableAllPanels(bool enable)
{
    LockPages(enable, false);
}

void ZOR_ConfigMainFrame::LockPages(bool enable, bool stepwise)
{
    // The "Update" page stays usable: a controller without a usable record
    // can still be updated.
    for (wxPanel* page : LockablePages())
        SetPageLocked(page, !enable, stepwise);

    fgSizerNegCurrentControl->Show(false);
    if (ShowsNegativeCurrentGroup(m_FW_FileheaderTarget.FW_Type)) {
        fgSizerNegCurrentControl->Show(enable);
        m_panelAdvanced->Layout();
    }

    bSizerTeleAddrs->Show(false);

    Refresh();
}

void ZOR_ConfigMainFrame::SetPageLocked(wxPanel* page, bool locked, bool stepwise)
{
    const std::array<wxPanel*, 4> pages = LockablePages();
    const std::size_t i = static_cast<std::size_t>(std::find(pages.begin(), pages.end(), page) - pages.begin());
    if (i < pages.size())
        m_PageWanted[i] = !locked;
    if (locked || !stepwise) {
        page->Enable(!locked);
        return;
    }
    if (!page->IsThisEnabled() && !m_PageUnlock.Pending())
        m_PageUnlock.Request([this] { UnlockNextPage(); });
}

void ZOR_ConfigMainFrame::UnlockNextPage()
{
    // The page shown first, then the others in the notebook's order. A page
    // the session has locked again meanwhile stays locked.
    const std::array<wxPanel*, 4> pages = LockablePages();
    const wxWindow* shown = m_notebook->GetCurrentPage();
    wxPanel* next = nullptr;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (m_PageWanted[i] && !pages[i]->IsThisEnabled() && (!next || pages[i] == shown))
            next = pages[i];
    if (!next)
        return;
    next->Enable(true);
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (m_PageWanted[i] && !pages[i]->IsThisEnabled()) {
            m_PageUnlock.Request([this] { UnlockNextPage(); });
            return;
        }
}

// Enables the alarm fields that `alarms` names and shows the address group
// it names, laid out again; disables and hides nothing.
void ZOR_ConfigMainFrame::EnableTelemetryAlarms(const TelemetryAlarmFields& alarms)
{
    if (alarms.capacityAlarm)
        m_spinCtrlTelemAhAlarm->Enable(true);
    if (alarms.voltageAndCurrentAlarms) {
        m_textCtrlUBatAlarmMin->Enable(true);
        m_textCtrlCurrentAlarmHigh->Enable(true);
    }
    if (alarms.addressGroup) {
        bSizerTeleAddrs->Show(true);
        bSizerTeleAddrs->Layout();
    }
}

bool ZOR_ConfigMainFrame::CheckCompat()
{
    m_textCtrlUBatAlarmMin->Enable(false);
    m_textCtrlCurrentAlarmHigh->Enable(false);
    m_spinCtrlTelemAhAlarm->Enable(false);

    const std::uint32_t fwVersion = m_FW_FileheaderTarget.FW_Version;
    EnableTelemetryAlarms(TelemetryAlarmsFor(m_choiceTeleType->GetSelection(), fwVersion));

    const char* caption = nullptr;
    switch (CheckCompatVerdict(Config.DataSetVersion, fwVersion)) {
    case CompatVerdict::Editable:
        return true;
    case CompatVerdict::ToolTooOld:
        caption = "Bitte PC-Tool Aktualisieren!";
        break;
    case CompatVerdict::ControllerTooOld:
        caption = "Bitte aktualisieren Sie den Regler!";
        break;
    }
    PromptBox(" Diese Reglersoftware passt nicht zu diesem Konfigurationstool", caption, PromptButtons::Ok,
              PromptIcon::Error, nullptr);
    return false;
}

void ZOR_ConfigMainFrame::EnableBecSettings(bool ena)
{
    wxWindow* const group[] = {
        m_staticText54,       m_textCtrlBecVoltage, m_staticTextBecVoltage, m_staticTextBECVoltage,
        m_textCtrlBECSpgMin,  m_textCtrlBECSpgMax,  m_sliderBECVoltage,     m_staticTextBECTemp,
        m_textCtrlTempBecMin, m_textCtrlTempBecMax,
    };
    for (wxWindow* w : group)
        w->Enable(ena);

    if (!ena) {
        m_textCtrlTempBecMin->Clear();
        m_textCtrlTempBecMax->Clear();
        m_textCtrlBECSpgMin->Clear();
        m_textCtrlBECSpgMax->Clear();
    }
    // 0 lies below the slider's range; the toolkit holds it at its minimum.
    m_sliderBECVoltage->SetValue(ena ? Config.BecVoltage : 0);
}

void ZOR_ConfigMainFrame::DisplayAllSettings(bool val)
{
    bSizerID2Func->Show(val);
    bSizerID2Func->Layout();
    bSizerSetpComType->Show(val);
    bSizerSetpComType->Layout();
    fgSizerRpmCalc->Show(val);
    fgSizerRpmCalc->Layout();
    bSizerPwmAndFreewheel->Show(val);
    bSizerPwmAndFreewheel->Layout();
    fgSizerCheckboxCurControl->Show(val);
    fgSizerCheckboxCurControl->Layout();
    fgSizerNegCurrentControl->Show(val);
    fgSizerCheckboxCurControl->Layout();
    fgSizerUsageTime->Show(val);
    fgSizerUsageTime->Layout();

    // The mail link and the register button are the session's.
    m_Session.Command(val ? UserCommand::ExpertViewShown : UserCommand::UserViewShown);
    sbSizerOnlineVerbindung->Show(true);
    sbSizerOnlineVerbindung->Layout();

    m_staticTextAmpCalib->Show(val);
    m_staticTextAmpCalib->Layout();
    m_staticTextHW_AmpCalib->Show(val);
    m_staticTextHW_AmpCalib->Layout();
    m_textCtrlHW_AmpCalib->Show(val);
    m_textCtrlHW_AmpCalib->Layout();
    fgSizerGovExpertParams->Show(val);
    fgSizerPanelAdvanced->Layout();
    fgSizerBrakeLimit->Show(val);
    fgSizerBrakeLimit->Layout();

    m_spinCtrlPpmPeriod->Enable(val);

    sbSizerMotorSpecific->Show(val);
    sbSizerMotorSpecific->Layout();
    fgSizerSpecial->Layout();
    fgSizer19->Layout();

    Refresh();
}
