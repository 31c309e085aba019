// The main window controller. It owns the session with the controller and
// turns the user's clicks into commands for the device link.
#pragma once

#include "code_de.h"

class ZOR_ConfigMainFrame : public MainFrame {
public:
    explicit ZOR_ConfigMainFrame(wxWindow* parent);
    ~ZOR_ConfigMainFrame() override;

    ZOR_ConfigMainFrame(const ZOR_ConfigMainFrame&) = delete;
    ZOR_ConfigMainFrame& operator=(const ZOR_ConfigMainFrame&) = delete;
};
