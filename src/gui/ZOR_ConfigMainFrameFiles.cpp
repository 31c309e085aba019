// Parameter files, backups, the firmware update file and the update start.
//
// What a file holds, whether it suits, and what the questions before an
// update decide is worked out by the GUI-free ParameterFile and UpdateFile;
// the methods here apply those answers to the window's controls and members.
#include "ZOR_ConfigMainFrame.h"
#include "wxHelperFuncs.h"

#include "HomeDir.h"
#include "ParameterFile.h"
#include "UpdateFile.h"
#include "UserPrompts.h"
#include "WxUserPrompts.h"

#include <wx/hyperlink.h>

#include <algorithm>

namespace {

constexpr int LOAD_BUTTON_TIMER_MS = 2000;

const char* const kInconsistentReadBack = "die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n";

wxColour ToColour(const Rgb& c)
{
    return wxColour(c.r, c.g, c.b);
}

wxString Utf8(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// Backups and parameter files
// ---------------------------------------------------------------------------

int ZOR_ConfigMainFrame::SaveEEConfig(EEConfig* cfg)
{
    return SaveBackupRecord(m_HW_Fileheader, *cfg, static_cast<wxWindow*>(this));
}

int ZOR_ConfigMainFrame::LoadEEConfig(EEConfig* cfg)
{
    // cfg changes only when a valid record was read.
    return LoadBackupRecord(m_HW_Fileheader, cfg, static_cast<wxWindow*>(this));
}

void ZOR_ConfigMainFrame::FileOpen(wxCommandEvent& /*event*/)
{
    m_file_loaded = false;
    // Read into a record of its own: a file that is refused (its box has
    // been shown) leaves Config, the controls and the texts as they were.
    EEConfig loaded{};
    if (ChooseAndReadParameterFile(&loaded, static_cast<wxWindow*>(this)) != FileOutcome::Done)
        return;
    Config = loaded;
    m_file_loaded = true;

    m_spinCtrlCurLimit->SetRange(1, 655);
    EnableAllPanels(true);
    CopyValuesToWidgets();
    ShowText(m_textCtrlStatus, wxT("Parameter aus Konfigurations-Datei(.zcf) geladen!"));
    ShowText(m_textCtrlType, wxT("zcf-File"));
    ShowText(m_textCtrlFWVersion, wxT("zcf-File"));
    ShowText(m_textCtrlSerialNr, wxT("File(no ESC connect)"));
    m_buttonWrite->Enable(true);
}

void ZOR_ConfigMainFrame::FileSave(wxCommandEvent& /*event*/)
{
    // A control whose text its field cannot take stops the save (the user
    // has been told); nothing is asked and nothing written.
    if (!CopyWidgetValuesToConfig())
        return;
    ChooseAndWriteParameterFile(Config, static_cast<wxWindow*>(this));
}

// ---------------------------------------------------------------------------
// The update file
// ---------------------------------------------------------------------------

bool ZOR_ConfigMainFrame::ReadFileFwInfo(const wxString& filename)
{
    const UpdateFileCheck check = CheckUpdateFile(ToUtf8(filename), m_HW_Fileheader);
    const DownloadedFileLook look = LookOfDownloadedFile(check, m_FW_FileheaderTarget.FW_Version, m_UnsuitableDownloads,
                                                         static_cast<wxWindow*>(this));
    if (!look.log.empty())
        m_textCtrlInfo_U->AppendText(Utf8(look.log));
    if (!look.page_changes)
        return false;  // not opened: nothing else changes

    m_FW_FileheaderFile = check.header;
    if (look.installed_colour)
        SetTextBackground(m_textCtrlVersionU, ToColour(*look.installed_colour));
    if (look.update_colour)
        m_buttonUpdate->SetBackgroundColour(ToColour(*look.update_colour));
    if (look.offered_colour)
        SetTextBackground(m_textCtrlVersionAvail, ToColour(*look.offered_colour));
    if (look.mail_link_enabled)
        m_hyperlinkMailTo->Enable(*look.mail_link_enabled);
    m_buttonUpdate->Enable(UpdateButtonEnabled(m_connect_status, look.update_enabled));
    ShowText(m_textCtrlVersionAvail, Utf8(look.offered_text));
    if (look.show_type)
        ShowText(m_textCtrlFwType, GetUpdateFileTypeString(look.type, look.variant));
    if (look.box)
        Prompts().Message(*look.box);
    return look.suits;
}

void ZOR_ConfigMainFrame::SetFilePath(const wxString& path, bool /*connect*/)
{
    ApplyChosenFile(path, CheckUpdateFile(ToUtf8(path), m_HW_Fileheader));
}

void ZOR_ConfigMainFrame::ApplyChosenFile(const wxString& path, const UpdateFileCheck& check)
{
    m_textCtrlFile->SetValue(path);
    m_ActualFirmwareFilename = path;

    const ChosenFileLook look = LookOfChosenFile(check, m_FW_FileheaderTarget.FW_Version);
    if (look.take_header)
        m_FW_FileheaderFile = check.header;
    if (look.offered_colour)
        SetTextBackground(m_textCtrlVersionAvail, ToColour(*look.offered_colour));
    ShowText(m_textCtrlVersionAvail, Utf8(look.offered_text));
    if (look.installed_text)
        ShowText(m_textCtrlVersionU, Utf8(*look.installed_text));
    if (!look.suits) {
        // Only a file that passed may be flashed.
        m_buttonUpdate->Enable(false);
        m_textCtrlInfo_U->AppendText(Utf8(look.log));
    }
    // Chosen even when it does not suit: the keep-alive runs stop polling.
    m_file_path_selected = true;
}

void ZOR_ConfigMainFrame::UpdFileOpen(wxCommandEvent& /*event*/)
{
    const std::optional<std::string> picked
        = Prompts().File(UpdateFileOpenRequest(m_HW_Fileheader, static_cast<wxWindow*>(this)));
    if (!picked)
        return;  // cancelled: nothing changes

    const UpdateFileCheck check = CheckUpdateFile(*picked, m_HW_Fileheader);
    if (!check.opened)
        Prompts().Message(CantOpenFileBox(*picked, check.system_error, static_cast<wxWindow*>(this)));
    else
        ApplyChosenFile(Utf8(*picked), check);

    if (m_connect_status) {
        const bool enable = UpdateButtonEnabled(m_connect_status, check.suits);
        if (enable)
            m_buttonUpdate->SetBackgroundColour(ToColour(kColourGreen));
        m_buttonUpdate->Enable(enable);
        m_DoOnlineSearchCyclic = false;
        m_textCtrlFile->Enable(true);
        m_textCtrlFile->SetEditable(false);
    } else {
        m_buttonUpdate->Enable(false);
        m_textCtrlStatus->Clear();
    }
}

void ZOR_ConfigMainFrame::onButtonLoadFileManualClicked(wxCommandEvent& event)
{
    if (IsDownloadActive())
        return;
    const bool onlineUpdate = m_OnlineUpdateActive;
    m_OnlineUpdateActive = false;
    StopLiveWorker();
    UpdFileOpen(event);
    m_OnlineUpdateActive = onlineUpdate;
    // Also after a cancel: the keep-alive cycle goes on.
    ArmTimer(LOAD_BUTTON_TIMER_MS);
}

// ---------------------------------------------------------------------------
// The update start
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::OnButtonUpdateClicked(wxCommandEvent& /*event*/)
{
    if (IsDownloadActive())
        return;

    // The very file the run will flash (the run takes the first line of
    // m_textCtrlFile) is checked again now: it may have changed on the disk
    // since it was chosen.
    const wxString path = m_textCtrlFile->GetValue().BeforeFirst(wxT('\n'));
    UpdateStartInputs in;
    in.file = CheckUpdateFile(ToUtf8(path), m_HW_Fileheader);
    in.hw = m_HW_Fileheader;
    in.installed = m_FW_FileheaderTarget;
    in.firmware_valid_for_hw = m_FW_ValidForHW;
    in.preserve_config = m_checkBoxPreserveConfig->IsChecked();

    // The questions and the backup; Config is not touched.
    const UpdateStartDecision d = DecideUpdateStart(in, static_cast<wxWindow*>(this));
    if (!d.log.empty())
        m_textCtrlInfo_U->AppendText(Utf8(d.log));
    if (!d.start) {
        if (!in.file.suits)
            m_buttonUpdate->Enable(false);
        return;
    }

    m_TransferParameters = d.transfer_parameters;
    m_RestoreRecord = d.restore_record;
    // The answers were given for this file: it is the one flashed, with the
    // header just read (the record length of the read-back and the version
    // taken over at the end come from it), even if another file was chosen
    // while a question was open.
    m_FW_FileheaderFile = in.file.header;
    if (m_textCtrlFile->GetValue() != path)
        m_textCtrlFile->SetValue(path);
    m_ActualFirmwareFilename = path;
    ShowText(m_textCtrlVersionAvail, Utf8(FirmwareVersionText(in.file.header.FW_Version)));

    StopLiveWorker();
    m_textCtrlStatus->Clear();
    StartThreadJob(WRITE_FILE);
    if (IsDownloadActive()) {
        m_buttonConnect->SetLabel(wxT("Abort"));
        m_buttonUpdate->Enable(false);
    }
}

void ZOR_ConfigMainFrame::OnThreadEvent(wxCommandEvent& /*event*/)
{
    const wxString downloaded = Utf8(get_update_dir());
    if (!ReadFileFwInfo(downloaded)) {
        ReportText(Utf8(kNoOnlineUpdateText));
        return;
    }
    if (!m_force_firmware_update) {
        ReportText(Utf8(kOnlineUpdateReadyText));
        return;
    }

    // The installed firmware must be replaced: the update starts at once.
    m_textCtrlInfo_U->AppendText(Utf8(kForcedUpdateLogText));
    ReportText(Utf8(kOnlineUpdateReadyText));
    if (Prompts().Message(ForcedUpdateQuestion(static_cast<wxWindow*>(this))) == PromptAnswer::Yes) {
        m_checkBoxPreserveConfig->SetValue(true);
        if (m_connect_status && Config.Id == EE_ID_VALID && Config.Signature == EE_SIGNATURE_VALID) {
            // The box's own handler writes the backup now.
            wxCommandEvent tick(wxEVT_COMMAND_CHECKBOX_CLICKED, m_checkBoxPreserveConfig->GetId());
            tick.SetInt(1);
            tick.SetEventObject(m_checkBoxPreserveConfig);
            m_checkBoxPreserveConfig->GetEventHandler()->ProcessEvent(tick);
        }
    }
    // The button's handler flashes the file named in m_textCtrlFile: that
    // is the downloaded one from now on.
    SetFilePath(downloaded, false);
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, m_buttonUpdate->GetId());
    click.SetEventObject(m_buttonUpdate);
    wxPostEvent(m_buttonUpdate->GetEventHandler(), click);
    m_force_firmware_update = false;
}

// ---------------------------------------------------------------------------
// The record read back after an update
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::OnConfig2WidgetsEvent(wxCommandEvent& /*event*/)
{
    if (m_checkBoxForceRecoverFirmware->IsChecked())
        return;
    CopyValuesToWidgets();
    CheckCompat();
    if (!CheckDataConsistency()) {
        const wxColour yellow = ToColour(kColourYellow);
        SetTextBackground(m_textCtrlInfo_U, yellow);
        SetTextBackground(m_textCtrlStatus, yellow);
        SetTextBackground(m_textCtrlStatusSmall, yellow);
        ShowText(m_textCtrlStatusSmall, wxT("Fehler"));
        ShowText(m_textCtrlStatus, Utf8(kInconsistentReadBack));
        // The download has blocked the button; it stays disabled after it.
        SetControlEnabled(m_buttonWrite, false);
        m_ConfigGotten = false;
    }
    NoteRestoreReadBack();
    ReportText(Utf8("\nParameter vom Gerät zurückgelesen"));
}

void ZOR_ConfigMainFrame::NoteRestoreReadBack()
{
    const WorkerRun* run = LatestRun();
    if (!run || run->state.command != WRITE_FILE || !run->state.transferParameters || m_ReadBackNotedRun == run->id)
        return;
    // Written with the installed firmware's record length, read back with
    // the new one's; the restore is offered only when both agree.
    const std::uint16_t eesize = std::min(m_FW_FileheaderTarget.FW_EESize, m_FW_FileheaderFile.FW_EESize);
    const std::string note = RestoreReadBackNote(run->state.restoreRecord, Config, eesize);
    if (note.empty())
        return;
    m_ReadBackNotedRun = run->id;
    m_textCtrlInfo_U->AppendText(Utf8(note));
}
