// The COM-port dialog: lists the USB-serial adapters, finds the one plugged
// in last ("Prüfen") and writes the chosen device name to comm.cfg on OK.
//
// Modeless (menu, connect button):
//     ConfigDialogComm* dlg = new ConfigDialogComm(NULL);
//     dlg->GetComPorts();   // the connect button scans once more
//     dlg->Show();          // OK, Cancel, Escape and the close box destroy it
// Modal (no port configured):
//     ConfigDialogComm* dlg = new ConfigDialogComm(NULL);
//     dlg->ShowModal();     // OK, Cancel, Escape and the close box end the loop
//     dlg->Destroy();       // the caller destroys it
// The result is the file: the caller reads nothing from the dialog.
#pragma once

#include "code_de.h"

#include <memory>
#include <string>
#include <vector>

class SerialPortList;

class ConfigDialogComm : public DialogComm {
public:
    // `ports` lists the adapters; the system's own list when null.
    explicit ConfigDialogComm(wxWindow* parent, std::shared_ptr<SerialPortList> ports = nullptr);

    // Scans the adapters: the first 13 names go into the list, followed by
    // the end marker "--" when there is room; the first name found replaces
    // the text field. Returns the number of adapters found, or -1 when the
    // list cannot be read (the list and the text field keep what they show).
    int GetComPorts();

protected:
    void OnTextCtrlConnChanged(wxCommandEvent& event) override;
    void OnCoiceComPortClicked(wxCommandEvent& event) override;
    void OnButtonCheckClicked(wxCommandEvent& event) override;
    // Also reached by Escape and the close box (the toolkit clicks Cancel).
    void OnCommCancelButtonClicked(wxCommandEvent& event) override;
    void OnCommOkButtonClicked(wxCommandEvent& event) override;

private:
    // Ends a modal dialog's loop; hides a modeless one and leaves it to the
    // toolkit's deferred destruction.
    void CloseDialog(int code);

    std::shared_ptr<SerialPortList> m_ports;
    // Device names of the latest and of the previous scan, by position.
    std::vector<std::string> ComPortArray;
    std::vector<std::string> ComPortArray_old;
};
