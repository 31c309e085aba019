// Parameter editing: the record to the controls and back, flight modes and presets.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

void ZOR_ConfigMainFrame::CopyValuesToWidgets()
{
}

bool ZOR_ConfigMainFrame::CopyWidgetValuesToConfig()
{
    return true;
}

void ZOR_ConfigMainFrame::SetCommonHeliSettings()
{
}

void ZOR_ConfigMainFrame::SetCommonPlaneSettings()
{
}

void ZOR_ConfigMainFrame::SetupSetDefaultMode()
{
}

bool ZOR_ConfigMainFrame::PerformModeSwitch(int /*sel*/)
{
    return false;
}

void ZOR_ConfigMainFrame::MarkControlChanged(wxWindow* control)
{
    m_RuleSetControls.insert(control);
}
