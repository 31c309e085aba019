// Controller type tables, panels, views, compatibility and feature gates.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

bool ZOR_ConfigMainFrame::IsSpeedcontroller(std::uint32_t /*type*/, std::uint32_t /*variant*/, std::uint32_t /*hw_version*/)
{
    return false;
}

wxString ZOR_ConfigMainFrame::GetTypeString(std::uint32_t /*type*/, std::uint32_t /*fw_variant*/)
{
    return wxString();
}

wxString ZOR_ConfigMainFrame::GetTypeStringHw(std::uint32_t /*type*/, std::uint32_t /*variant*/, std::uint32_t /*hw_version*/)
{
    return wxString();
}

void ZOR_ConfigMainFrame::ShowUpdateNotification()
{
}

void ZOR_ConfigMainFrame::EnableAllPanels(bool /*enable*/)
{
}

bool ZOR_ConfigMainFrame::CheckCompat()
{
    return false;
}

void ZOR_ConfigMainFrame::EnableBecSettings(bool /*ena*/)
{
}

void ZOR_ConfigMainFrame::DisplayAllSettings(bool /*val*/)
{
}
