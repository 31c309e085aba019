// The window's handlers: each forwards its event to the session, which
// decides and tells the window what to show.
#include "ZOR_ConfigMainFrame.h"

#include "ProgramVersion.h"
#include "UserPrompts.h"

void ZOR_ConfigMainFrame::OnThreadEndEvent(wxThreadEvent& /*event*/)
{
    m_WakePending = false;
    Guarded([this] { m_Session.ProcessEvents(); });
}

void ZOR_ConfigMainFrame::OnTimerEvent(wxTimerEvent& /*event*/)
{
    Guarded([this] { m_Session.TimerExpired(); });
}

void ZOR_ConfigMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    // Refused while the firmware is written; while a box of the session is
    // open, the session closes the window once it is done.
    bool refused = false;
    Guarded([&] { refused = !m_Session.Command(UserCommand::CloseWindow); });
    if (refused && event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip(); // the window is destroyed; its destructor ends the session
}

void ZOR_ConfigMainFrame::OnButtonConnectClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::Connect); });
}

void ZOR_ConfigMainFrame::OnButtonReadClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::Read); });
}

void ZOR_ConfigMainFrame::OnButtonWriteClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] {
        // The pages first: a record this tool does not suit (its box has
        // told the user why) or a text its field cannot take writes nothing.
        // The record the pages hold, with the user's edits, is what goes.
        if (m_Session.View().downloadRunning || !CheckCompat() || !CopyWidgetValuesToConfig())
            return;
        m_Session.Command(UserCommand::Write, Config);
    });
}

void ZOR_ConfigMainFrame::OnMenuExitClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::Exit); });
}

void ZOR_ConfigMainFrame::OnMenuLoadClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::LoadParameters); });
}

void ZOR_ConfigMainFrame::OnMenuSaveClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] {
        // A control whose text its field cannot take stops the save (the
        // user has been told).
        if (m_Session.View().downloadRunning || !CopyWidgetValuesToConfig())
            return;
        m_Session.Command(UserCommand::SaveParameters, Config);
    });
}

void ZOR_ConfigMainFrame::OnMenuConnection(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::PortSettings); });
}

void ZOR_ConfigMainFrame::onButtonDataProtectionClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::DataProtection); });
}

void ZOR_ConfigMainFrame::onNotebookPageChanged(wxNotebookEvent& event)
{
    event.Skip(); // the notebook switches the page
}

void ZOR_ConfigMainFrame::onCheckBoxPreserveConfigClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] {
        m_Session.Command(m_checkBoxPreserveConfig->IsChecked() ? UserCommand::PreserveTicked
                                                                 : UserCommand::PreserveUnticked);
    });
}

void ZOR_ConfigMainFrame::onCheckboxRecoveryClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] {
        m_Session.Command(m_checkBoxForceRecoverFirmware->IsChecked() ? UserCommand::RecoveryTicked
                                                                       : UserCommand::RecoveryUnticked);
    });
}

void ZOR_ConfigMainFrame::onButtonLoadFileManualClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::LoadUpdateFile); });
}

void ZOR_ConfigMainFrame::OnButtonUpdateClicked(wxCommandEvent& /*event*/)
{
    Guarded([this] { m_Session.Command(UserCommand::Update); });
}

void ZOR_ConfigMainFrame::OnMenuAbout(wxCommandEvent& /*event*/)
{
    std::string text = "Version V";
    text += kProgramVersion;
    text += "  © ZOR Antriebstechnik GmbH\nWerkstraße 7\n12345 Beispielstadt\nDeutschland";
    PromptBox(text, "Über ZOR-Config", PromptButtons::Ok, PromptIcon::Information, this);
}
