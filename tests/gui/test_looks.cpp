// What the user sees on a small screen (1024 x 768): the status fields are
// readable on their status colours, every dialog fits the screen with its
// buttons uncovered, and the pages scroll to every control, locked or not.
// CTest runs this program under an Xvfb screen of its own of that size; the
// colours are measured in what that screen shows.
#include "code_de.h"
#include "ConfigDialogComm.h"
#include "DialogSpinUpCalculator.h"
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "SerialPortList.h"
#include "wxHelperFuncs.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Screen and drawing
// ---------------------------------------------------------------------------

const wxSize kSmallScreen(1024, 768);

// Each test runs on the small screen, and no tooltip covers what is measured.
class SmallScreen : public testing::Test {
protected:
    void SetUp() override
    {
        const wxRect screen = wxDisplay(0u).GetGeometry();
        ASSERT_EQ(screen.GetSize(), kSmallScreen)
            << "meant to run on a screen of 1024 x 768 (see tests/CMakeLists.txt)";
        wxToolTip::Enable(false);
        // GTK fades an entry's background to a new colour; what is measured
        // is the colour it ends at.
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, NULL);
    }
    void TearDown() override
    {
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, NULL);
        wxToolTip::Enable(true);
    }
};

gboolean CountDraw(GtkWidget*, cairo_t*, gpointer counter)
{
    ++*static_cast<int*>(counter);
    return FALSE;
}

// Redraws the top-level window and waits (at most two seconds) until GTK
// has drawn it to the screen.
void WaitUntilDrawn(wxWindow* top)
{
    int draws = 0;
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    const gulong id = g_signal_connect_after(widget, "draw", G_CALLBACK(CountDraw), &draws);
    top->Refresh();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (draws == 0 && std::chrono::steady_clock::now() < until) {
        ZorPumpEvents();
        wxMilliSleep(5);
    }
    g_signal_handler_disconnect(widget, id);
    gdk_display_sync(gdk_display_get_default());
    ZorPumpEvents();
}

wxRect ScreenRect(const wxWindow* w)
{
    return wxRect(w->GetScreenPosition(), w->GetSize());
}

// ---------------------------------------------------------------------------
// Contrast (WCAG 2: relative luminance of sRGB colours)
// ---------------------------------------------------------------------------

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(int r, int g, int b)
{
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ContrastRatio(double l1, double l2)
{
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

struct FieldLook {
    wxColour background;  // the most frequent colour in the field
    int textPixels = 0;   // pixels that differ from it
    double contrast = 1;  // of the text's pixels against the background
};

// Reads the field's inside from the screen (a few pixels off its frame and,
// on the right, off a scroll bar). The background is the field's most
// frequent colour; the text's pixels are all that differ from it. Glyphs
// are smoothed at their edges, so the text's contrast is taken at the
// glyphs' cores: the 90th percentile of the text pixels' contrasts.
FieldLook LookOf(wxWindow* top, wxWindow* field)
{
    FieldLook look;
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(top->GetHandle()));
    int ox = 0;
    int oy = 0;
    gdk_window_get_origin(window, &ox, &oy);
    const wxRect r = ScreenRect(field);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(window, r.x - ox + 4, r.y - oy + 4, r.width - 24, r.height - 8);
    if (!shot) {
        ADD_FAILURE() << "the screen could not be read";
        return look;
    }
    const int w = gdk_pixbuf_get_width(shot);
    const int h = gdk_pixbuf_get_height(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    auto at = [&](int x, int y) { return pixels + y * stride + x * channels; };

    std::map<unsigned, int> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const guchar* p = at(x, y);
            ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
        }
    const unsigned bg = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    look.background = wxColour((bg >> 16) & 0xFF, (bg >> 8) & 0xFF, bg & 0xFF);
    const double bgLum = Luminance(look.background.Red(), look.background.Green(), look.background.Blue());

    std::vector<double> contrasts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const guchar* p = at(x, y);
            if (static_cast<unsigned>((p[0] << 16) | (p[1] << 8) | p[2]) != bg)
                contrasts.push_back(ContrastRatio(Luminance(p[0], p[1], p[2]), bgLum));
        }
    g_object_unref(shot);
    look.textPixels = static_cast<int>(contrasts.size());
    if (!contrasts.empty()) {
        std::sort(contrasts.begin(), contrasts.end());
        look.contrast = contrasts[contrasts.size() * 9 / 10];
    }
    return look;
}

// ---------------------------------------------------------------------------
// The main window, locked as before a connect
// ---------------------------------------------------------------------------

class LooksFrame : public FrameAccess<ZOR_ConfigMainFrame> {
public:
    LooksFrame() : FrameAccess<ZOR_ConfigMainFrame>(nullptr) {}
};

const char* const kLockedPages[] = {"m_panelGeneral", "m_panelSpecial", "m_panelAdvanced", "m_panelLog"};
const char* const kPages[] = {"m_panelGeneral", "m_panelSpecial", "m_panelAdvanced", "m_panelLog", "m_panelFWUpdate"};

struct StatusState {
    const char* name;
    wxColour colour;
    const char* text;
};

// The colours the window gives its status fields, each with a text it shows
// in that state.
const StatusState kStatusStates[] = {
    {"yellow: connecting", wxColour(255, 255, 0), "Verbindungsaufbau: Bitte warten"},
    {"green: connected", wxColour(0, 255, 0), "Verbindung hergestellt"},
    {"red: link lost", wxColour(255, 0, 0), "Verbindung zum Gerät unterbrochen!"},
    {"red-orange: failed", wxColour(255, 63, 0), "Keine Verbindung zum Gerät"},
};

// The status and log fields, and the page that shows each.
struct StatusField {
    const char* member;
    int page;
};
const StatusField kStatusFields[] = {
    {"m_textCtrlStatus", 0},
    {"m_textCtrlStatusSmall", 0},
    {"m_textCtrlInfo_U", 4},
};

class StatusContrast : public SmallScreen, public testing::WithParamInterface<StatusState> {};

TEST_P(StatusContrast, DarkTextOnEveryStatusColourWhileThePagesAreLocked)
{
    const StatusState& state = GetParam();
    zortest::MainFrameFixture fixture("zor_looks");
    LooksFrame* f = fixture.Make<LooksFrame>();
    f->Show();
    auto* notebook = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    ASSERT_NE(notebook, nullptr);
    // Locked, as the window starts before a connect: the status text lies on
    // a locked page and is disabled itself.
    ASSERT_FALSE(f->Window("m_panelGeneral")->IsEnabled());
    ASSERT_FALSE(f->Window("m_textCtrlStatus")->IsEnabled());

    for (const StatusField& field : kStatusFields) {
        SCOPED_TRACE(field.member);
        auto* text = dynamic_cast<wxTextCtrl*>(f->Window(field.member));
        ASSERT_NE(text, nullptr);
        SetTextBackground(text, state.colour);
        text->SetValue(wxString::FromUTF8(state.text));
        notebook->SetSelection(static_cast<size_t>(field.page));
        WaitUntilDrawn(f);

        const FieldLook look = LookOf(f, text);
        EXPECT_EQ(U8(look.background.GetAsString(wxC2S_HTML_SYNTAX)), U8(state.colour.GetAsString(wxC2S_HTML_SYNTAX)))
            << "the field does not show its status colour";
        EXPECT_GE(look.textPixels, 100) << "no text to be seen";
        EXPECT_GE(look.contrast, 4.5) << "the text is too pale on " << state.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, StatusContrast, testing::ValuesIn(kStatusStates),
                         [](const testing::TestParamInfo<StatusState>& instance) {
                             std::string name = instance.param.name;
                             name = name.substr(0, name.find(':'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The pages' colour is what the screen shows on every page, locked or
// open, the update page (with a font of its own) included.
TEST_F(SmallScreen, EveryPageShowsThePagesColour)
{
    zortest::MainFrameFixture fixture("zor_looks");
    LooksFrame* f = fixture.Make<LooksFrame>();
    f->Show();
    auto* notebook = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    ASSERT_NE(notebook, nullptr);
    const wxColour pages(209, 235, 255);
    for (bool open : {false, true}) {
        for (const char* page : kLockedPages)
            f->Window(page)->Enable(open);
        for (size_t i = 0; i < std::size(kPages); ++i) {
            SCOPED_TRACE(std::string(kPages[i]) + (open ? " open" : " locked"));
            notebook->SetSelection(i);
            WaitUntilDrawn(f);
            const FieldLook look = LookOf(f, f->Window(kPages[i]));
            EXPECT_EQ(U8(look.background.GetAsString(wxC2S_HTML_SYNTAX)), U8(pages.GetAsString(wxC2S_HTML_SYNTAX)));
        }
    }
}

// The first time a page is shown, GTK draws each of its controls where the
// window placed it, and a text field there is as tall as one on the page
// shown at the start: also on the pages laid out only when first shown.
TEST_F(SmallScreen, APageShownTheFirstTimeShowsItsControlsInPlace)
{
    zortest::MainFrameFixture fixture("zor_looks");
    LooksFrame* f = fixture.Make<LooksFrame>();
    f->Show();
    WaitUntilDrawn(f);
    auto* notebook = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    ASSERT_NE(notebook, nullptr);
    int fieldHeight = 0;
    int fields = 0;
    for (size_t i = 0; i < std::size(kPages); ++i) {
        SCOPED_TRACE(kPages[i]);
        notebook->SetSelection(i);
        WaitUntilDrawn(f);
        wxWindow* page = f->Window(kPages[i]);
        for (wxWindow* w : page->GetChildren()) {
            if (!w->IsShown())
                continue;
            SCOPED_TRACE(U8(w->GetName()) + " " + U8(w->GetClassInfo()->GetClassName()));
            GtkWidget* widget = static_cast<GtkWidget*>(w->GetHandle());
            EXPECT_TRUE(gtk_widget_get_mapped(widget));
            GtkAllocation a;
            gtk_widget_get_allocation(widget, &a);
            EXPECT_EQ(wxSize(a.width, a.height), w->GetSize());
            EXPECT_EQ(page->ClientToScreen(wxPoint(0, 0)) + wxPoint(a.x, a.y), w->GetScreenPosition());
            auto* text = dynamic_cast<wxTextCtrl*>(w);
            if (text && !text->IsMultiLine() && w->GetMinSize().y < 0) {
                if (fieldHeight == 0)
                    fieldHeight = w->GetSize().y;
                EXPECT_EQ(w->GetSize().y, fieldHeight);
                ++fields;
            }
        }
    }
    EXPECT_GT(fields, 30);
}

// ---------------------------------------------------------------------------
// Locked pages scroll
// ---------------------------------------------------------------------------

// Every window below `w`.
void Descendants(wxWindow* w, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : w->GetChildren()) {
        out.push_back(child);
        Descendants(child, out);
    }
}

// The part of the page that the window shows, in screen coordinates.
wxRect VisiblePageArea(wxWindow* frame, wxWindow* page)
{
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    const wxRect pageArea(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
    return pageArea.Intersect(client);
}

// Turns the mouse wheel once over the page, as GTK gets it from the X server:
// the event goes to the page's client area (GTK passes it on to the scroll
// bars' owner when the client area is disabled).
void Wheel(wxWindow* page, GdkScrollDirection direction)
{
    GtkWidget* client = page->m_wxwindow;
    GdkWindow* window = gtk_widget_get_window(client);
    GdkEvent* ev = gdk_event_new(GDK_SCROLL);
    ev->scroll.window = GDK_WINDOW(g_object_ref(window));
    ev->scroll.send_event = TRUE;
    ev->scroll.time = GDK_CURRENT_TIME;
    ev->scroll.x = 20;
    ev->scroll.y = 20;
    ev->scroll.direction = direction;
    gdk_event_set_device(ev, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
    gtk_main_do_event(ev);
    gdk_event_free(ev);
    ZorPumpEvents();
}

// Wheels until the page stops moving (bounded); returns how often it moved.
int WheelToTheEnd(wxWindow* page, GdkScrollDirection direction)
{
    int moved = 0;
    auto* scrolled = dynamic_cast<wxScrollHelperBase*>(page);
    for (int i = 0; i < 200; ++i) {
        const wxPoint before = scrolled->GetViewStart();
        Wheel(page, direction);
        if (scrolled->GetViewStart() == before)
            break;
        ++moved;
    }
    return moved;
}

struct WindowSize {
    const char* name;
    wxSize size;  // wxDefaultSize: the size the window starts at
};

const WindowSize kWindowSizes[] = {
    {"start_size", wxDefaultSize},
    // Made smaller by the user: "Generelles" and "Log und Alarme" also
    // scroll down.
    {"made_smaller", wxSize(800, 560)},
};

class LockedPages : public SmallScreen, public testing::WithParamInterface<WindowSize> {};

TEST_P(LockedPages, ScrollToEveryControlAndKeepThemLocked)
{
    zortest::MainFrameFixture fixture("zor_looks");
    LooksFrame* f = fixture.Make<LooksFrame>();
    f->Show();
    ZorPumpEvents();
    const wxRect workArea = wxDisplay(f).GetClientArea();
    EXPECT_TRUE(workArea.Contains(f->GetScreenRect())) << "the window is larger than the screen";
    if (GetParam().size != wxDefaultSize) {
        // The window takes its new size once the X server has confirmed it.
        f->SetSize(GetParam().size);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (f->GetSize() != GetParam().size && std::chrono::steady_clock::now() < until) {
            ZorPumpEvents();
            wxMilliSleep(5);
        }
        ASSERT_EQ(f->GetSize(), GetParam().size);
    }
    WaitUntilDrawn(f);
    auto* notebook = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    ASSERT_NE(notebook, nullptr);
    std::map<wxWindow*, std::string> names;
    for (const auto& [name, w] : f->Windows())
        names[w] = name;

    for (size_t i = 0; i < std::size(kPages); ++i) {
        SCOPED_TRACE(kPages[i]);
        auto* page = dynamic_cast<PagePanel*>(f->Window(kPages[i]));
        ASSERT_NE(page, nullptr);
        const bool locked = std::find(std::begin(kLockedPages), std::end(kLockedPages), std::string(kPages[i]))
            != std::end(kLockedPages);
        ASSERT_EQ(page->IsEnabled(), !locked) << "the window starts with four pages locked";
        notebook->SetSelection(i);
        WaitUntilDrawn(f);

        std::vector<wxWindow*> controls;
        Descendants(page, controls);
        // What the lock means for the user: no control of a locked page
        // takes input, in wx's eyes or in GTK's.
        if (locked) {
            for (wxWindow* c : controls) {
                SCOPED_TRACE(names.count(c) ? names[c] : U8(c->GetName()));
                EXPECT_FALSE(c->IsEnabled());
                EXPECT_FALSE(gtk_widget_is_sensitive(static_cast<GtkWidget*>(c->GetHandle())));
            }
        }

        // The scroll bars that the page needs can be dragged.
        const wxSize need = page->GetSizer()->GetMinSize();
        const wxSize shown = page->GetClientSize();
        GtkScrolledWindow* sw = GTK_SCROLLED_WINDOW(page->GetHandle());
        if (need.x > shown.x) {
            EXPECT_TRUE(gtk_widget_is_sensitive(gtk_scrolled_window_get_hscrollbar(sw))) << "no horizontal scrolling";
        }
        if (need.y > shown.y) {
            EXPECT_TRUE(gtk_widget_is_sensitive(gtk_scrolled_window_get_vscrollbar(sw))) << "no vertical scrolling";
        }

        // The wheel brings the far right and the bottom into view.
        if (need.x > shown.x) {
            EXPECT_GT(WheelToTheEnd(page, GDK_SCROLL_RIGHT), 0) << "the wheel does not scroll to the right";
        }
        if (need.y > shown.y) {
            EXPECT_GT(WheelToTheEnd(page, GDK_SCROLL_DOWN), 0) << "the wheel does not scroll down";
        }
        const wxRect visible = VisiblePageArea(f, page);
        for (wxWindow* c : controls) {
            if (!c->IsShown())
                continue;
            SCOPED_TRACE(names.count(c) ? names[c] : U8(c->GetName()));
            const wxRect r = ScreenRect(c);
            EXPECT_LE(r.GetRight(), visible.GetRight());
            EXPECT_LE(r.GetBottom(), visible.GetBottom());
        }
        // And back to the start.
        WheelToTheEnd(page, GDK_SCROLL_LEFT);
        WheelToTheEnd(page, GDK_SCROLL_UP);
        EXPECT_EQ(page->GetViewStart(), wxPoint(0, 0));
    }
    // "Generelles" is wider than the window even at its start size: its
    // right column is out of view until the page is scrolled.
    auto* general = f->Window("m_panelGeneral");
    EXPECT_GT(general->GetSizer()->GetMinSize().x, general->GetClientSize().x);
    if (GetParam().size != wxDefaultSize) {
        EXPECT_GT(general->GetSizer()->GetMinSize().y, general->GetClientSize().y);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, LockedPages, testing::ValuesIn(kWindowSizes),
                         [](const testing::TestParamInfo<WindowSize>& instance) { return std::string(instance.param.name); });

// ---------------------------------------------------------------------------
// Dialogs fit
// ---------------------------------------------------------------------------

class OnePort : public SerialPortList {
public:
    std::optional<std::vector<std::string>> ListPorts() override { return std::vector<std::string>{"/dev/ttyUSB0"}; }
};

struct DialogCase {
    const char* name;
    std::function<wxDialog*()> make;
    std::vector<std::string> buttons;  // labels of the buttons that must be seen
};

const DialogCase kDialogs[] = {
    {"port", [] { return new ConfigDialogComm(nullptr, std::make_shared<OnePort>()); }, {"OK", "Abbrechen", "Prüfen"}},
    {"rc_system", [] { return new DialogRCSystem(nullptr); }, {"OK", "Abbrechen"}},
    {"spin_up_calculator", [] { return new DialogSpinUpCalculator(nullptr); }, {"OK", "Abbruch"}},
};

class DialogFit : public SmallScreen, public testing::WithParamInterface<DialogCase> {};

// The dialog lies on the screen, every control inside it, no control on
// another (a static box holds its controls and is left out), and its
// buttons show.
TEST_P(DialogFit, FitsTheScreenWithItsButtonsUncovered)
{
    const DialogCase& c = GetParam();
    std::unique_ptr<wxDialog, void (*)(wxDialog*)> d(c.make(), [](wxDialog* p) {
        p->Destroy();
        ZorPumpEvents();
    });
    d->Show();
    WaitUntilDrawn(d.get());

    const wxRect workArea = wxDisplay(d.get()).GetClientArea();
    EXPECT_TRUE(workArea.Contains(d->GetScreenRect()))
        << "the dialog (" << d->GetSize().x << " x " << d->GetSize().y << ") is larger than the screen";
    const wxRect client(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize());
    // The dialog is as large as its content needs.
    EXPECT_GE(d->GetClientSize().y, d->GetSizer()->GetMinSize().y) << "the dialog cuts its content";

    std::vector<wxWindow*> all;
    Descendants(d.get(), all);
    std::vector<wxWindow*> controls;
    for (wxWindow* w : all)
        if (w->IsShown() && !dynamic_cast<wxStaticBox*>(w) && !w->GetChildren().size())
            controls.push_back(w);
    std::vector<std::string> seen;
    for (wxWindow* w : controls) {
        const std::string label = U8(w->GetLabel());
        SCOPED_TRACE(U8(w->GetClassInfo()->GetClassName()) + " '" + label + "'");
        EXPECT_TRUE(client.Contains(ScreenRect(w))) << "outside the dialog";
        for (wxWindow* other : controls) {
            if (other != w) {
                EXPECT_FALSE(ScreenRect(w).Intersects(ScreenRect(other)))
                    << "covered by " << U8(other->GetClassInfo()->GetClassName()) << " '" << U8(other->GetLabel())
                    << "'";
            }
        }
        if (dynamic_cast<wxButton*>(w) && w->IsShownOnScreen())
            seen.push_back(label);
    }
    for (const std::string& b : c.buttons)
        EXPECT_NE(std::find(seen.begin(), seen.end(), b), seen.end()) << "button \"" << b << "\" not shown";
}

INSTANTIATE_TEST_SUITE_P(Looks, DialogFit, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& instance) { return std::string(instance.param.name); });

}  // namespace
