// The message-box seam in the GUI tests: a box a test did not script fails
// it, and no real modal box or picker can open, whether it is asked for
// through the toolkit's prompter or past the seam.
#include "GtkDriving.h"
#include "GuiTestSupport.h"
#include "ScriptedPrompts.h"
#include "UserPrompts.h"
#include "WxUserPrompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

namespace {

TEST(GuiPrompts, AnUnscriptedBoxFailsTheTest)
{
    PromptAnswer answer = PromptAnswer::Yes;
    EXPECT_NONFATAL_FAILURE(answer = PromptBox("Wirklich?", "Frage", PromptButtons::YesNo, PromptIcon::Question),
                            "unscripted message box [Frage] Wirklich?");
    EXPECT_EQ(answer, PromptAnswer::No);
    EXPECT_NONFATAL_FAILURE(Prompts().EndProcess(1), "unscripted process end, code 1");
}

// The toolkit's own prompter shows real boxes; under test each is refused
// before it opens, the test fails, and the refusal never reads as consent.
TEST(GuiPrompts, TheToolkitsBoxesCannotOpenInATest)
{
    WxUserPrompts real;
    struct Case {
        PromptButtons buttons;
        PromptAnswer expected;
    };
    const Case cases[] = {
        {PromptButtons::YesNo, PromptAnswer::Cancel},
        {PromptButtons::OkCancel, PromptAnswer::Cancel},
    };
    for (const Case& c : cases) {
        PromptAnswer answer = PromptAnswer::Yes;
        EXPECT_NONFATAL_FAILURE(answer = real.Message({"Text", "Titel", c.buttons, PromptIcon::Warning, nullptr}),
                                "a modal dialog opened");
        EXPECT_EQ(answer, c.expected);
    }
    std::optional<std::string> file = std::string("set");
    EXPECT_NONFATAL_FAILURE(file = real.File({"Datei laden", "", "", "*.zcf", false, nullptr}),
                            "a modal dialog opened");
    EXPECT_FALSE(file.has_value());

    wxDialog* dialog = new wxDialog(nullptr, wxID_ANY, wxT("eigener Dialog"));
    int code = 0;
    EXPECT_NONFATAL_FAILURE(code = PromptModal("eigener Dialog", dialog), "unscripted modal dialog");
    EXPECT_EQ(code, wxID_CANCEL);
    dialog->Destroy();
    ZorPumpEvents();
}

// Boxes and dialogs shown past the seam are refused just the same.
TEST(GuiPrompts, BoxesPastTheSeamCannotOpenInATest)
{
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = wxMessageBox(wxT("Text"), wxT("Titel"), wxYES_NO), "a modal dialog opened");
    EXPECT_EQ(answer, wxCANCEL);
    wxFileDialog picker(nullptr, wxT("Datei"));
    EXPECT_NONFATAL_FAILURE(answer = picker.ShowModal(), "a modal dialog opened");
    EXPECT_EQ(answer, wxID_CANCEL);
    wxDialog dialog(nullptr, wxID_ANY, wxT("Dialog"));
    EXPECT_NONFATAL_FAILURE(answer = dialog.ShowModal(), "a modal dialog opened");
    EXPECT_EQ(answer, wxID_CANCEL);
}

// The toolkit's real box, answered as a user does: by its buttons, by
// Escape, or by the window manager's close button. A Yes/No box closed
// without an answer was answered neither "Ja" nor "Nein".
TEST(GuiPrompts, TheRealBoxTellsABoxClosedWithoutAnAnswerFromNein)
{
    using Act = std::function<void(GtkWidget*)>;
    const auto press = [](const char* label) {
        return [label](GtkWidget* box) {
            GtkWidget* button = zortest::FindButton(box, label);
            ASSERT_NE(button, nullptr) << label;
            gtk_button_clicked(GTK_BUTTON(button));
        };
    };
    const Act pressJa = press("Ja");
    const Act pressNein = press("Nein");
    const Act pressAbbrechen = press("Abbrechen");
    // The key's binding, as a press of Escape on the box runs it.
    const Act escape = [](GtkWidget* box) {
        EXPECT_TRUE(gtk_bindings_activate(G_OBJECT(box), GDK_KEY_Escape, GdkModifierType(0)));
    };
    const Act closeButton = [](GtkWidget* box) { gtk_window_close(GTK_WINDOW(box)); };
    struct Case {
        const char* how;
        PromptButtons buttons;
        Act act;
        PromptAnswer expected;
    };
    const Case cases[] = {
        {"Ja", PromptButtons::YesNo, pressJa, PromptAnswer::Yes},
        {"Nein", PromptButtons::YesNo, pressNein, PromptAnswer::No},
        {"Escape on a Yes/No box", PromptButtons::YesNo, escape, PromptAnswer::Cancel},
        {"the close button of a Yes/No box", PromptButtons::YesNo, closeButton, PromptAnswer::Cancel},
        {"Abbrechen", PromptButtons::OkCancel, pressAbbrechen, PromptAnswer::Cancel},
        {"Escape on an OK/Cancel box", PromptButtons::OkCancel, escape, PromptAnswer::Cancel},
    };
    WxUserPrompts real;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        zortest::BoxDriver driver([&](GtkWidget* box, const std::string&, int seen) {
            if (seen < 3)
                return false; // shown and mapped first
            c.act(box);
            if (::testing::Test::HasFatalFailure())
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT); // no hang
            return true;
        });
        ZorAllowModal allow;
        const PromptAnswer answer = real.Message({"Einverstanden?", "Frage", c.buttons, PromptIcon::Question, nullptr});
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(driver.titles, std::vector<std::string>{"Frage"});
        EXPECT_EQ(driver.unanswered, 0);
    }
}

// A test that means to run a dialog modally says so, and then it runs.
TEST(GuiPrompts, AnAllowedModalDialogRuns)
{
    wxDialog dialog(nullptr, wxID_ANY, wxT("Dialog"));
    dialog.CallAfter([&dialog] { dialog.EndModal(wxID_OK); });
    ZorAllowModal allow;
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
}

}  // namespace
