/*
 * Drives wx events while no main loop runs. ZorPumpEvents does one bounded burst of event
 * handling, and the waiting and window-destroying helpers are built on it. The ZorAllowModal
 * objects share one counter, which the test program's modal hook reads through ZorModalAllowed.
 */
#include "GuiTestSupport.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>

void ZorPumpEvents()
{
    // The bound ends the loop even when an idle handler asks for more idle time in each round.
    for (int i = 0; i < 50; ++i) {
        bool more = false;
        if (wxTheApp->HasPendingEvents()) {
            wxTheApp->ProcessPendingEvents();
            more = true;
        }
        wxTheApp->Yield(true);
        if (wxTheApp->ProcessIdle())
            more = true;
        if (!more)
            break;
    }
}

bool PumpUntil(const std::function<bool()>& cond, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        ZorPumpEvents();
        // Tested before the deadline, so a timeout of 0 still gives the condition one try.
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxMilliSleep(2);
    }
}

void PumpFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        ZorPumpEvents();
        wxMilliSleep(2);
    }
}

void ZorDestroyTopWindows()
{
    for (int guard = 0; guard < 100 && !wxTopLevelWindows.empty(); ++guard) {
        wxWindow* w = wxTopLevelWindows.GetFirst()->GetData();
        w->Destroy();
        ZorPumpEvents();
        // Destroy() leaves the deletion of a top-level window to idle time; one still first after
        // pumping is deleted directly, so that the loop moves on.
        if (!wxTopLevelWindows.empty() && wxTopLevelWindows.GetFirst()->GetData() == w)
            delete w;
    }
}

std::string U8(const wxString& s)
{
    return std::string(s.utf8_str());
}

bool ZorFireCommand(wxWindow* w, wxEventType type, int intValue)
{
    wxCommandEvent ev(type, w->GetId());
    ev.SetEventObject(w);
    ev.SetInt(intValue);
    return w->GetEventHandler()->ProcessEvent(ev);
}

namespace {
int g_modalAllowed = 0;
}  // namespace

ZorAllowModal::ZorAllowModal()
{
    ++g_modalAllowed;
}

ZorAllowModal::~ZorAllowModal()
{
    --g_modalAllowed;
}

bool ZorModalAllowed()
{
    return g_modalAllowed > 0;
}
