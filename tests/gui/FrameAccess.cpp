/*
 * Maps the names of a MainFrame's window and sizer members to their pointers, and sends controls
 * the events that tests ask for. Both maps expand one member list with different macros. Events
 * built here go through ProcessEvent, so their handlers have run when the call returns.
 */
#include "FrameAccess.h"

#include <wx/notebook.h>
#include <wx/spinctrl.h>

namespace {

// Names the layout's protected members: a pointer to a member formed through
// a class derived from the layout reaches it in any layout object.
struct LayoutMembers : MainFrame {
    static std::map<std::string, wxWindow*> Windows(MainFrame& frame)
    {
        std::map<std::string, wxWindow*> m;
#define ZOR_W(member) m[#member] = frame.*(&LayoutMembers::member);
// Empty, so that the list's sizer entries expand to nothing here; Sizers() swaps the two roles.
#define ZOR_S(member)
#include "members_all.inc"
#undef ZOR_W
#undef ZOR_S
        return m;
    }

    static std::map<std::string, wxSizer*> Sizers(MainFrame& frame)
    {
        std::map<std::string, wxSizer*> m;
#define ZOR_W(member)
#define ZOR_S(member) m[#member] = frame.*(&LayoutMembers::member);
#include "members_all.inc"
#undef ZOR_W
#undef ZOR_S
        return m;
    }
};

}  // namespace

std::map<std::string, wxWindow*> LayoutWindows(MainFrame& frame)
{
    return LayoutMembers::Windows(frame);
}

std::map<std::string, wxSizer*> LayoutSizers(MainFrame& frame)
{
    return LayoutMembers::Sizers(frame);
}

bool ZorSendEvent(wxWindow* frame, wxWindow* control, wxEventType type, int menuId)
{
    // Comes before the null check because menu events need no control; menuId is used only here.
    if (type == wxEVT_COMMAND_MENU_SELECTED) {
        wxCommandEvent ev(type, menuId);
        ev.SetEventObject(frame);
        return frame->GetEventHandler()->ProcessEvent(ev);
    }
    if (!control) {
        ADD_FAILURE() << "no control to send the event from";
        return false;
    }
    const int id = control->GetId();
    if (type == wxEVT_COMMAND_SPINCTRL_UPDATED) {
        // Handlers take the event by its own class, so a spin type needs a wxSpinEvent object, not
        // a plain wxCommandEvent.
        wxSpinEvent ev(type, id);
        ev.SetEventObject(control);
        return control->GetEventHandler()->ProcessEvent(ev);
    }
    if (type == wxEVT_COMMAND_NOTEBOOK_PAGE_CHANGED) {
        // Reports a change from page 0 to page 1; the notebook's actual selection stays as it is.
        wxNotebookEvent ev(type, id, 1, 0);
        ev.SetEventObject(control);
        return control->GetEventHandler()->ProcessEvent(ev);
    }
    if (type == wxEVT_SCROLL_TOP || type == wxEVT_SCROLL_BOTTOM || type == wxEVT_SCROLL_LINEUP
        || type == wxEVT_SCROLL_LINEDOWN || type == wxEVT_SCROLL_PAGEUP || type == wxEVT_SCROLL_PAGEDOWN
        || type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_THUMBRELEASE || type == wxEVT_SCROLL_CHANGED) {
        // The event's position is fixed at 0, whatever value the control holds.
        wxScrollEvent ev(type, id, 0, wxHORIZONTAL);
        ev.SetEventObject(control);
        return control->GetEventHandler()->ProcessEvent(ev);
    }
    return ZorFireCommand(control, type);
}
