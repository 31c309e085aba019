// What the user sees on a small screen (1024 x 768): the status fields are
// readable on their status colours.
// CTest runs this program under an Xvfb screen of its own of that size; the
// colours are measured in what that screen shows.
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "wxHelperFuncs.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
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
                         [](const testing::TestParamInfo<StatusState>& info) {
                             std::string name = info.param.name;
                             name = name.substr(0, name.find(':'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
