// Small helpers shared by the GUI tests.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

#include <functional>
#include <string>

// Handles pending events and idle processing until nothing is left
// (bounded), so layout and deferred destruction take place.
void ZorPumpEvents();

// Pumps events until `cond` holds; false when it still does not after
// timeout_ms.
bool PumpUntil(const std::function<bool()>& cond, int timeout_ms = 15000);

// Pumps events for `ms` milliseconds.
void PumpFor(int ms);

// Destroys every top-level window that is still alive and pumps events.
void ZorDestroyTopWindows();

// UTF-8 text of a wxString, for assertions and messages.
std::string U8(const wxString& s);

// Sends a command event of the given type from the window as the toolkit
// would (event object and id set), through the window's own handler chain.
// Returns true when some handler processed it without skipping.
bool ZorFireCommand(wxWindow* w, wxEventType type, int intValue = 0);

// Within the life of one of these a test may run a dialog modally itself
// (its ShowModal). Outside, every modal dialog that opens fails the test and
// is refused with wxID_CANCEL without being shown (GuiTestMain).
class ZorAllowModal {
public:
    ZorAllowModal();
    ~ZorAllowModal();
    ZorAllowModal(const ZorAllowModal&) = delete;
    ZorAllowModal& operator=(const ZorAllowModal&) = delete;
};
bool ZorModalAllowed();
