#include "ConfigDialogComm.h"

#include "CommConfigFile.h"
#include "HomeDir.h"
#include "SerialPortList.h"
#include "Tr.h"
#include "UserPrompts.h"

#include <algorithm>
#include <cstdio>

namespace {

// Entries of the port list; it never grows or shrinks.
constexpr int kListEntries = 13;

// Positions printed by the comparison of two scans.
constexpr std::size_t kPrintedPositions = 20;

// A name from the file or the system: UTF-8, or single bytes when it is not.
wxString ToWx(const std::string& s)
{
    wxString w = wxString::FromUTF8(s.data(), s.size());
    if (w.empty() && !s.empty())
        w = wxString::From8BitData(s.data(), s.size());
    return w;
}

}  // namespace

ConfigDialogComm::ConfigDialogComm(wxWindow* parent, std::shared_ptr<SerialPortList> ports)
    : DialogComm(parent, wxID_ANY, Tr("Communication"), wxDefaultPosition, wxSize(249, 195), wxDEFAULT_DIALOG_STYLE)
    , m_ports(ports ? std::move(ports) : std::make_shared<DevSerialPortList>())
{
    wxString name = wxT("no valid POM-Port");
    const std::optional<std::string> stored = ReadCommConfig(get_config_dir());
    if (stored && !stored->empty())
        name = ToWx(*stored);
    m_textCtrlComm->SetValue(name);

    ComPortArray.clear();
    GetComPorts();
    ComPortArray_old = ComPortArray;
}

int ConfigDialogComm::GetComPorts()
{
    ComPortArray.clear();
    const std::optional<std::vector<std::string>> found = m_ports->ListPorts();
    if (!found) {
        std::printf("konnte REG-Path nicht oeffnen!!");
        std::fflush(stdout);
        return -1;
    }

    int j = 0;
    for (const std::string& port : *found) {
        const std::string name = CutUtf8(port, kCommCfgMaxNameBytes);
        ComPortArray.push_back(name);
        if (j < kListEntries)
            m_choiceComPort->SetString(j, ToWx(name));
        if (j == 0)
            m_textCtrlComm->SetValue(ToWx(name));
        ++j;
    }
    // The end marker; the entries after it keep their earlier texts.
    if (j < kListEntries)
        m_choiceComPort->SetString(j, wxT("--"));
    return j;
}

void ConfigDialogComm::OnTextCtrlConnChanged(wxCommandEvent& WXUNUSED(event))
{
}

void ConfigDialogComm::OnCoiceComPortClicked(wxCommandEvent& WXUNUSED(event))
{
    m_textCtrlComm->SetValue(m_choiceComPort->GetStringSelection());
}

void ConfigDialogComm::OnButtonCheckClicked(wxCommandEvent& WXUNUSED(event))
{
    const int res = GetComPorts();
    if (res == 0 || res == -1)
        return;

    for (std::size_t i = 0; i < kPrintedPositions; ++i) {
        const char* now = i < ComPortArray.size() ? ComPortArray[i].c_str() : "";
        const char* before = i < ComPortArray_old.size() ? ComPortArray_old[i].c_str() : "";
        std::printf("%zu: New:%s Old:%s|", i, now, before);
    }
    std::printf("\n");
    std::fflush(stdout);

    // The adapter plugged in last is the first one that the previous scan
    // did not see.
    for (std::size_t i = 0; i < ComPortArray.size(); ++i) {
        const std::string& name = ComPortArray[i];
        if (std::find(ComPortArray_old.begin(), ComPortArray_old.end(), name) != ComPortArray_old.end())
            continue;
        std::printf("A: %s\n", name.c_str());
        std::fflush(stdout);
        if (i < static_cast<std::size_t>(kListEntries)) {
            m_choiceComPort->SetSelection(static_cast<int>(i));
            m_textCtrlComm->SetValue(m_choiceComPort->GetString(static_cast<unsigned>(i)));
        } else {
            // Beyond the list: the name goes straight into the text field.
            m_textCtrlComm->SetValue(ToWx(name));
        }
        break;
    }

    ComPortArray_old = ComPortArray;
}

void ConfigDialogComm::OnCommOkButtonClicked(wxCommandEvent& WXUNUSED(event))
{
    const std::string name(m_textCtrlComm->GetValue().utf8_str());
    const std::string path = get_config_dir();
    std::string error;
    if (!WriteCommConfig(path, name, &error)) {
        // The dialog stays open, so the user can try again or cancel.
        PromptBox("Die Schnittstelle konnte nicht gespeichert werden.\n\nDatei: "
                      + (path.empty() ? std::string("comm.cfg") : path) + "\n" + error,
                  "Fehler", PromptButtons::Ok, PromptIcon::Error, this);
        return;
    }
    CloseDialog(wxID_OK);
}

void ConfigDialogComm::OnCommCancelButtonClicked(wxCommandEvent& WXUNUSED(event))
{
    CloseDialog(wxID_CANCEL);
}

void ConfigDialogComm::CloseDialog(int code)
{
    if (IsModal()) {
        EndModal(code);
        return;
    }
    SetReturnCode(code);
    Hide();
    Destroy();
}
