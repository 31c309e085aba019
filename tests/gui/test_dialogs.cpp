// The auxiliary dialogs under a real display: the COM-port dialog with a
// fixed port list and comm.cfg in a temporary home folder, the RC-system
// dialog, and the spin-up calculator with its curve widget.
#include "ConfigDialogComm.h"
#include "DialogSpinUpCalculator.h"
#include "GuiTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "SerialPortList.h"
#include "SpinUpWidget.h"
#include "code_de.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// Test support
// ---------------------------------------------------------------------------

// A temporary home folder (HOME) for one test; HOMEDRIVE/HOMEPATH cleared.
class TempHome {
public:
    TempHome()
    {
        m_env.SetHome(m_dir.path());
    }
    std::string Cfg() const { return m_dir.file("comm.cfg"); }
    bool CfgExists() const { return fs::exists(Cfg()); }
    std::string CfgBytes() const { return zortest::ReadFileBytes(Cfg()); }
    void WriteCfg(const std::string& bytes) const { zortest::WriteFileBytes(Cfg(), bytes); }
    // Points HOME at a folder that does not exist, so nothing can be written.
    void MakeUnwritable() { m_env.Set("HOME", (m_dir.path() / "missing" / "home").c_str()); }

private:
    zortest::TempDir m_dir{"zor_home"};
    zortest::EnvGuard m_env;
};

// A port list the test controls.
class FakePorts : public SerialPortList {
public:
    explicit FakePorts(std::optional<std::vector<std::string>> names = std::vector<std::string>{})
        : ports(std::move(names))
    {
    }
    std::optional<std::vector<std::string>> ListPorts() override { return ports; }
    std::optional<std::vector<std::string>> ports;
};

// The COM-port dialog with its controls reachable; its boxes go to a
// scripted prompter for as long as it lives.
class CommProbe : public ConfigDialogComm {
public:
    CommProbe(wxWindow* parent, std::shared_ptr<SerialPortList> ports)
        : ConfigDialogComm(parent, std::move(ports)), m_scope(prompts)
    {
    }
    wxTextCtrl* Text() { return m_textCtrlComm; }
    wxChoice* List() { return m_choiceComPort; }
    wxButton* Check() { return m_buttonCheck; }
    wxButton* Ok() { return m_sdbSizer1OK; }
    wxButton* Cancel() { return m_sdbSizer1Cancel; }
    zortest::ScriptedPrompts prompts;
    // The texts of the boxes shown so far.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> out;
        for (const PromptMessage& m : prompts.Messages())
            out.push_back(m.text);
        return out;
    }

private:
    zortest::ScopedPrompts m_scope;
};

std::vector<std::string> ListTexts(wxChoice* c)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < c->GetCount(); ++i)
        out.push_back(U8(c->GetString(i)));
    return out;
}

std::vector<std::string> Ports(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

void Click(wxButton* b)
{
    ZorFireCommand(b, wxEVT_COMMAND_BUTTON_CLICKED);
}

void PressEscape(wxDialog* d)
{
    wxKeyEvent ev(wxEVT_CHAR_HOOK);
    ev.m_keyCode = WXK_ESCAPE;
    ev.SetEventObject(d);
    d->GetEventHandler()->ProcessEvent(ev);
}

void Choose(wxChoice* c, int index)
{
    c->SetSelection(index);
    ZorFireCommand(c, wxEVT_COMMAND_CHOICE_SELECTED, index);
}

// Shows the dialog modally and runs `action` once its modal loop runs. A
// loop that `action` fails to end is ended after two seconds with
// kLoopNotEnded, so a failing test does not hang.
constexpr int kLoopNotEnded = -999;

int ShowModalThen(wxDialog* d, std::function<void()> action)
{
    wxTimer fallback;
    fallback.Bind(wxEVT_TIMER, [d](wxTimerEvent&) {
        if (d->IsModal())
            d->EndModal(kLoopNotEnded);
    });
    d->CallAfter([action, &fallback] {
        fallback.StartOnce(2000);
        action();
    });
    ZorAllowModal allow;
    return d->ShowModal();
}

// ---------------------------------------------------------------------------
// COM-port dialog
// ---------------------------------------------------------------------------

TEST(ComPortDialog, LayoutTitleAndControls)
{
    TempHome home;
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>());
    EXPECT_EQ(U8(d->GetTitle()), "Communication");
    EXPECT_EQ(d->GetBackgroundColour(), wxColour(209, 235, 255));
    EXPECT_EQ(d->GetParent(), nullptr);
    EXPECT_EQ(d->Ok()->GetId(), wxID_OK);
    EXPECT_EQ(d->Cancel()->GetId(), wxID_CANCEL);
    // German whatever the system's language.
    EXPECT_EQ(U8(d->Ok()->GetLabel()), "OK");
    EXPECT_EQ(U8(d->Cancel()->GetLabel()), "Abbrechen");
    EXPECT_EQ(U8(d->Check()->GetLabel()), "Prüfen");
    EXPECT_EQ(U8(d->Check()->GetToolTipText()),
              "Stecken Sie den USB-Adapter in den PC und klicken Sie auf Prüfen, die neu hinzu gekommene "
              "Schnittstelle sollte die richtige sein");
    EXPECT_EQ(d->List()->GetCount(), 13u);
    EXPECT_EQ(d->List()->GetSelection(), 0);
    EXPECT_FALSE(d->IsShown());
    d->Destroy();
    ZorPumpEvents();
}

struct ConstructCase {
    const char* what;
    std::optional<std::string> file;  // comm.cfg content, none = missing
    std::vector<std::string> ports;
    std::string text;                 // the text field afterwards
    std::vector<std::string> list;    // the first entries of the list
};

const ConstructCase kConstructCases[] = {
    {"no file, no adapter", std::nullopt, {}, "no valid POM-Port", {"--", "--"}},
    {"empty file (consent only), no adapter", std::string(""), {}, "no valid POM-Port", {"--"}},
    {"file name kept when no adapter", std::string("/dev/ttyUSB7"), {}, "/dev/ttyUSB7", {"--"}},
    {"trailing newline ignored", std::string("/dev/ttyUSB7\n"), {}, "/dev/ttyUSB7", {"--"}},
    {"non-ASCII name read as UTF-8", std::string("/dev/serial/by-id/usb-Gr\xC3\xA4tz-if00"), {},
     "/dev/serial/by-id/usb-Grätz-if00", {"--"}},
    {"first adapter found replaces the file's name", std::string("/dev/ttyUSB7"),
     Ports({"/dev/ttyUSB0", "/dev/ttyACM0"}), "/dev/ttyUSB0", {"/dev/ttyUSB0", "/dev/ttyACM0", "--", "--"}},
    {"no file, one adapter", std::nullopt, Ports({"/dev/ttyACM3"}), "/dev/ttyACM3", {"/dev/ttyACM3", "--"}},
};

class ComPortDialogConstruct : public testing::TestWithParam<ConstructCase> {};

TEST_P(ComPortDialogConstruct, TextFieldAndList)
{
    const ConstructCase& c = GetParam();
    TempHome home;
    if (c.file)
        home.WriteCfg(*c.file);
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(c.ports));
    EXPECT_EQ(U8(d->Text()->GetValue()), c.text);
    const std::vector<std::string> list = ListTexts(d->List());
    ASSERT_EQ(list.size(), 13u);
    for (std::size_t i = 0; i < c.list.size(); ++i)
        EXPECT_EQ(list[i], c.list[i]) << "entry " << i;
    // Opening the dialog never writes the file.
    EXPECT_EQ(home.CfgExists(), c.file.has_value());
    d->Destroy();
    ZorPumpEvents();
}

INSTANTIATE_TEST_SUITE_P(Dialog, ComPortDialogConstruct, testing::ValuesIn(kConstructCases),
                         [](const testing::TestParamInfo<ConstructCase>& i) { return "case" + std::to_string(i.index); });

TEST(ComPortDialog, ScanCountMarkerAndStaleEntries)
{
    TempHome home;
    auto ports = std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}));
    auto* d = new CommProbe(nullptr, ports);
    EXPECT_EQ(ListTexts(d->List())[3], "--");

    // Fewer adapters: the marker moves up, the names after it stay.
    ports->ports = Ports({"/dev/ttyUSB2"});
    EXPECT_EQ(d->GetComPorts(), 1);
    std::vector<std::string> list = ListTexts(d->List());
    EXPECT_EQ(list[0], "/dev/ttyUSB2");
    EXPECT_EQ(list[1], "--");
    EXPECT_EQ(list[2], "/dev/ttyUSB2");
    EXPECT_EQ(list[3], "--");
    EXPECT_EQ(U8(d->Text()->GetValue()), "/dev/ttyUSB2");

    // 15 adapters: 13 entries, no marker, the full count returned.
    std::vector<std::string> many;
    for (int i = 0; i < 15; ++i)
        many.push_back("/dev/ttyUSB" + std::to_string(i));
    ports->ports = many;
    EXPECT_EQ(d->GetComPorts(), 15);
    list = ListTexts(d->List());
    ASSERT_EQ(list.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(list[i], many[i]);

    // No adapter: the marker at entry 0, the text field keeps its text.
    d->Text()->SetValue("COM9");
    ports->ports = std::vector<std::string>{};
    EXPECT_EQ(d->GetComPorts(), 0);
    EXPECT_EQ(ListTexts(d->List())[0], "--");
    EXPECT_EQ(ListTexts(d->List())[1], "/dev/ttyUSB1");
    EXPECT_EQ(U8(d->Text()->GetValue()), "COM9");

    d->Destroy();
    ZorPumpEvents();
}

TEST(ComPortDialog, UnreadableListKeepsWhatTheDialogShows)
{
    TempHome home;
    home.WriteCfg("/dev/ttyUSB4");
    auto ports = std::make_shared<FakePorts>(std::nullopt);
    testing::internal::CaptureStdout();
    auto* d = new CommProbe(nullptr, ports);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "konnte REG-Path nicht oeffnen!!");
    EXPECT_EQ(U8(d->Text()->GetValue()), "/dev/ttyUSB4");
    EXPECT_EQ(ListTexts(d->List()), std::vector<std::string>(13, "--"));

    // "Prüfen" changes nothing either.
    testing::internal::CaptureStdout();
    Click(d->Check());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "konnte REG-Path nicht oeffnen!!");
    EXPECT_EQ(U8(d->Text()->GetValue()), "/dev/ttyUSB4");
    EXPECT_EQ(d->List()->GetSelection(), 0);
    d->Destroy();
    ZorPumpEvents();
}

TEST(ComPortDialog, ChoosingAnEntryFillsTheTextField)
{
    TempHome home;
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0", "/dev/ttyACM0"})));
    Choose(d->List(), 1);
    EXPECT_EQ(U8(d->Text()->GetValue()), "/dev/ttyACM0");
    Choose(d->List(), 2);
    EXPECT_EQ(U8(d->Text()->GetValue()), "--");
    d->Destroy();
    ZorPumpEvents();
}

struct CheckCase {
    const char* what;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int selected;           // list selection afterwards (it starts at 0 or at `preselect`)
    int preselect;
    std::string text;       // text field afterwards
    std::string announced;  // the "A:" line, empty when no new adapter
};

std::vector<std::string> Numbered(int count, const char* family = "/dev/ttyUSB")
{
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i)
        v.push_back(family + std::to_string(i));
    return v;
}

std::vector<std::string> Plus(std::vector<std::string> v, const std::string& extra)
{
    v.push_back(extra);
    return v;
}

const CheckCase kCheckCases[] = {
    {"adapter appears after the others", Ports({"/dev/ttyUSB0"}), Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"}), 1, 0,
     "/dev/ttyUSB1", "A: /dev/ttyUSB1\n"},
    {"adapter appears before the others", Ports({"/dev/ttyACM0"}), Ports({"/dev/ttyUSB0", "/dev/ttyACM0"}), 0, 2,
     "/dev/ttyUSB0", "A: /dev/ttyUSB0\n"},
    {"first adapter plugged into an empty system", {}, Ports({"/dev/ttyACM2"}), 0, 3, "/dev/ttyACM2",
     "A: /dev/ttyACM2\n"},
    {"nothing changed", Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"}), Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"}), 1, 1,
     "/dev/ttyUSB0", ""},
    {"adapter removed", Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"}), Ports({"/dev/ttyUSB1"}), 0, 0, "/dev/ttyUSB1", ""},
    {"new adapter beyond the list", Numbered(13), Plus(Numbered(13), "/dev/ttyACM0"), 5, 5, "/dev/ttyACM0",
     "A: /dev/ttyACM0\n"},
};

class ComPortDialogCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(ComPortDialogCheck, SelectsTheAdapterPluggedInLast)
{
    const CheckCase& c = GetParam();
    TempHome home;
    auto ports = std::make_shared<FakePorts>(c.before);
    auto* d = new CommProbe(nullptr, ports);
    d->List()->SetSelection(c.preselect);

    ports->ports = c.after;
    testing::internal::CaptureStdout();
    Click(d->Check());
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(d->List()->GetSelection(), c.selected);
    EXPECT_EQ(U8(d->Text()->GetValue()), c.text);
    // The comparison of the two scans, then the new adapter.
    const std::string first = "0: New:" + c.after[0] + " Old:" + (c.before.empty() ? "" : c.before[0]) + "|";
    EXPECT_EQ(out.rfind(first, 0), 0u) << out;
    EXPECT_NE(out.find("|19: New: Old:|\n"), std::string::npos) << out;
    if (c.announced.empty())
        EXPECT_EQ(out.find("A: "), std::string::npos) << out;
    else
        EXPECT_EQ(out.substr(out.size() - c.announced.size()), c.announced) << out;

    // The scan becomes the reference: a second check finds nothing new.
    testing::internal::CaptureStdout();
    Click(d->Check());
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("A: "), std::string::npos);
    EXPECT_EQ(home.CfgExists(), false) << "checking writes nothing";
    d->Destroy();
    ZorPumpEvents();
}

INSTANTIATE_TEST_SUITE_P(Dialog, ComPortDialogCheck, testing::ValuesIn(kCheckCases),
                         [](const testing::TestParamInfo<CheckCase>& i) { return "case" + std::to_string(i.index); });

// With no adapter left, the check stops before the comparison and the
// previous scan stays the reference.
TEST(ComPortDialog, CheckWithNoAdapterKeepsThePreviousScan)
{
    TempHome home;
    auto ports = std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0"}));
    auto* d = new CommProbe(nullptr, ports);
    ports->ports = std::vector<std::string>{};
    testing::internal::CaptureStdout();
    Click(d->Check());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The same adapter back again is no news; another one is.
    ports->ports = Ports({"/dev/ttyUSB0"});
    testing::internal::CaptureStdout();
    Click(d->Check());
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("A: "), std::string::npos);
    ports->ports = Ports({"/dev/ttyUSB0", "/dev/ttyUSB5"});
    testing::internal::CaptureStdout();
    Click(d->Check());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("A: /dev/ttyUSB5\n"), std::string::npos);
    EXPECT_EQ(U8(d->Text()->GetValue()), "/dev/ttyUSB5");
    d->Destroy();
    ZorPumpEvents();
}

struct OkCase {
    const char* what;
    std::string field;   // what the user leaves in the text field (UTF-8)
    std::string stored;  // comm.cfg afterwards
};

const OkCase kOkCases[] = {
    {"chosen port", "/dev/ttyUSB1", "/dev/ttyUSB1"},
    {"70-byte by-id path", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-abcdefg",
     "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-abcdefg"},
    {"non-ASCII letters", "/dev/serial/by-id/usb-Gerät_Ü", "/dev/serial/by-id/usb-Gerät_Ü"},
    {"the end marker", "--", "--"},
    {"the placeholder text", "no valid POM-Port", "no valid POM-Port"},
    {"300 characters cut to 255 bytes", std::string(300, 'n'), std::string(255, 'n')},
    {"ü across the limit", std::string(254, 'x') + "ü", std::string(254, 'x')},
};

class ComPortDialogOk : public testing::TestWithParam<OkCase> {};

// Modeless (menu, connect button): OK writes the field and destroys the
// dialog; the file replaces an older one.
TEST_P(ComPortDialogOk, ModelessWritesExactlyTheFieldAndGoesAway)
{
    const OkCase& c = GetParam();
    TempHome home;
    home.WriteCfg("/dev/ttyOLD");
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"})));
    wxWeakRef<CommProbe> alive(d);
    d->Show();
    ZorPumpEvents();
    d->Text()->SetValue(wxString::FromUTF8(c.field));
    Click(d->Ok());
    EXPECT_EQ(home.CfgBytes(), c.stored);
    EXPECT_TRUE(d->Errors().empty());
    ZorPumpEvents();
    EXPECT_EQ(alive.get(), nullptr) << "a modeless dialog destroys itself";
}

INSTANTIATE_TEST_SUITE_P(Dialog, ComPortDialogOk, testing::ValuesIn(kOkCases),
                         [](const testing::TestParamInfo<OkCase>& i) { return "case" + std::to_string(i.index); });

// Modal (no port configured): OK ends the loop; the caller destroys it.
TEST(ComPortDialog, ModalOkWritesTheChosenPortAndEndsTheLoop)
{
    TempHome home;
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0", "/dev/ttyACM0"})));
    wxWeakRef<CommProbe> alive(d);
    const int rc = ShowModalThen(d, [d] {
        Choose(d->List(), 1);
        Click(d->Ok());
    });
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(home.CfgBytes(), "/dev/ttyACM0");
    ZorPumpEvents();
    ASSERT_NE(alive.get(), nullptr) << "the caller destroys a modal dialog";
    EXPECT_FALSE(d->IsShown());
    d->Destroy();
    ZorPumpEvents();
    EXPECT_EQ(alive.get(), nullptr);
}

enum class Closer { CancelButton, Escape, CloseBox };

struct CloseCase {
    const char* what;
    Closer how;
    std::optional<std::string> file;
};

const CloseCase kCloseCases[] = {
    {"Cancel, file kept", Closer::CancelButton, std::string("/dev/ttyUSB3")},
    {"Escape, file kept", Closer::Escape, std::string("/dev/ttyUSB3")},
    {"close box, file kept", Closer::CloseBox, std::string("/dev/ttyUSB3")},
    {"Cancel, no file created", Closer::CancelButton, std::nullopt},
    {"Escape, no file created", Closer::Escape, std::nullopt},
    {"close box, no file created", Closer::CloseBox, std::nullopt},
};

void CloseBy(CommProbe* d, Closer how)
{
    switch (how) {
    case Closer::CancelButton:
        Click(d->Cancel());
        break;
    case Closer::Escape:
        PressEscape(d);
        break;
    case Closer::CloseBox:
        d->Close();
        break;
    }
}

class ComPortDialogClose : public testing::TestWithParam<CloseCase> {};

TEST_P(ComPortDialogClose, ModelessWritesNothingAndGoesAway)
{
    const CloseCase& c = GetParam();
    TempHome home;
    if (c.file)
        home.WriteCfg(*c.file);
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0"})));
    wxWeakRef<CommProbe> alive(d);
    d->Show();
    ZorPumpEvents();
    d->Text()->SetValue("/dev/ttyUSB9");
    CloseBy(d, c.how);
    ZorPumpEvents();
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(home.CfgExists(), c.file.has_value());
    if (c.file) {
        EXPECT_EQ(home.CfgBytes(), *c.file);
    }
}

TEST_P(ComPortDialogClose, ModalEndsWithCancelAndWritesNothing)
{
    const CloseCase& c = GetParam();
    TempHome home;
    if (c.file)
        home.WriteCfg(*c.file);
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0"})));
    const int rc = ShowModalThen(d, [d, how = c.how] {
        d->Text()->SetValue("/dev/ttyUSB9");
        CloseBy(d, how);
    });
    EXPECT_EQ(rc, wxID_CANCEL);
    EXPECT_EQ(home.CfgExists(), c.file.has_value());
    if (c.file) {
        EXPECT_EQ(home.CfgBytes(), *c.file);
    }
    d->Destroy();
    ZorPumpEvents();
}

INSTANTIATE_TEST_SUITE_P(Dialog, ComPortDialogClose, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& i) { return "case" + std::to_string(i.index); });

// When comm.cfg cannot be written, the user is told and the dialog stays
// open, so the choice can be saved again or given up with Cancel.
TEST(ComPortDialog, FailedWriteIsReportedAndTheDialogStaysOpen)
{
    TempHome home;
    home.MakeUnwritable();
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0"})));
    wxWeakRef<CommProbe> alive(d);
    d->Show();
    ZorPumpEvents();
    Click(d->Ok());
    ZorPumpEvents();
    ASSERT_NE(alive.get(), nullptr);
    EXPECT_TRUE(d->IsShown());
    const std::vector<PromptMessage> boxes = d->prompts.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Fehler");
    EXPECT_EQ(boxes[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(boxes[0].icon, PromptIcon::Error);
    EXPECT_EQ(boxes[0].parent, static_cast<void*>(d));
    EXPECT_EQ(boxes[0].text.rfind("Die Schnittstelle konnte nicht gespeichert werden.\n\nDatei: ", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("/missing/home/comm.cfg\n"), std::string::npos) << boxes[0].text;
    Click(d->Cancel());
    ZorPumpEvents();
    EXPECT_EQ(alive.get(), nullptr);
}

// comm.cfg that is no file (a folder, a named pipe): the dialog opens at
// once without a name from it, and OK replaces nothing: a German box says
// what stands there and what to do, and the dialog stays open with the
// user's choice.
TEST(ComPortDialog, NoFileInCommCfgsPlaceIsReportedAndLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* what_stands_there;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "ein Verzeichnis"},
        {"FIFO with no writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "eine Named Pipe (FIFO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        c.make(home.Cfg());
        const fs::file_type before = fs::symlink_status(home.Cfg()).type();
        auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>());
        wxWeakRef<CommProbe> alive(d);
        EXPECT_EQ(U8(d->Text()->GetValue()), "no valid POM-Port");
        d->Show();
        ZorPumpEvents();
        d->Text()->SetValue("/dev/ttyUSB2");
        Click(d->Ok());
        ZorPumpEvents();
        ASSERT_NE(alive.get(), nullptr);
        EXPECT_TRUE(d->IsShown());
        EXPECT_EQ(U8(d->Text()->GetValue()), "/dev/ttyUSB2");
        EXPECT_EQ(fs::symlink_status(home.Cfg()).type(), before);
        const std::vector<PromptMessage> boxes = d->prompts.Messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Fehler");
        EXPECT_EQ(boxes[0].parent, static_cast<void*>(d));
        const std::string& text = boxes[0].text;
        EXPECT_EQ(text.rfind("Die Schnittstelle konnte nicht gespeichert werden.\n\nDatei: " + home.Cfg() + "\n", 0),
                  0u)
            << text;
        EXPECT_NE(text.find(std::string("ist keine gewöhnliche Datei, sondern ") + c.what_stands_there),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Bitte entfernen oder verschieben Sie diesen Eintrag"), std::string::npos) << text;
        Click(d->Cancel());
        ZorPumpEvents();
        EXPECT_EQ(alive.get(), nullptr);
    }
}

TEST(ComPortDialog, FailedWriteInTheModalDialogKeepsTheLoopRunning)
{
    TempHome home;
    home.WriteCfg("/dev/ttyUSB3");
    auto* d = new CommProbe(nullptr, std::make_shared<FakePorts>(Ports({"/dev/ttyUSB0"})));
    const int rc = ShowModalThen(d, [d, &home] {
        home.MakeUnwritable();
        Click(d->Ok());
        // Still modal after the failed write: the user cancels.
        EXPECT_TRUE(d->IsModal());
        Click(d->Cancel());
    });
    EXPECT_EQ(rc, wxID_CANCEL);
    EXPECT_EQ(d->Errors().size(), 1u);
    EXPECT_EQ(home.CfgBytes(), "/dev/ttyUSB3") << "the old file stays as it was";
    d->Destroy();
    ZorPumpEvents();
}

// ---------------------------------------------------------------------------
// RC-system dialog
// ---------------------------------------------------------------------------

const char* const kRcSystems[] = {
    "Graupner", "Jeti", "Multiplex", "Futaba (Kivo)", "Mikado VBC", "PowerBoxCore",
    "JR / Propo", "Rotorflight / OpenZOR", "ELRS / HoTT", "FrSky (Kivo)", "Others",
};

// As the mode choice opens it.
struct RcDialog : DialogRCSystem {
    RcDialog()
        : DialogRCSystem(nullptr, wxID_ANY, wxT("RC-System"), wxDefaultPosition, wxSize(220, 145),
                         wxDEFAULT_DIALOG_STYLE)
    {
    }
    wxButton* Ok() { return m_sdbSizer1OK; }
    wxButton* Cancel() { return m_sdbSizer1Cancel; }
};

TEST(RcSystemDialog, ElevenEntriesInOrderStartingAtGraupner)
{
    RcDialog d;
    EXPECT_EQ(U8(d.GetTitle()), "RC-System");
    EXPECT_EQ(d.GetBackgroundColour(), wxColour(209, 235, 255));
    EXPECT_EQ(d.Ok()->GetId(), wxID_OK);
    EXPECT_EQ(d.Cancel()->GetId(), wxID_CANCEL);
    EXPECT_EQ(U8(d.Ok()->GetLabel()), "OK");
    EXPECT_EQ(U8(d.Cancel()->GetLabel()), "Abbrechen");
    ASSERT_EQ(d.m_choiceRCSystem->GetCount(), std::size(kRcSystems));
    for (unsigned i = 0; i < std::size(kRcSystems); ++i)
        EXPECT_EQ(U8(d.m_choiceRCSystem->GetString(i)), kRcSystems[i]);
    EXPECT_EQ(d.m_choiceRCSystem->GetSelection(), 0);
}

TEST(RcSystemDialog, OkReturnsTheChosenIndex)
{
    const int indexes[] = {0, 7, 10};
    for (int index : indexes) {
        RcDialog d;
        const int rc = ShowModalThen(&d, [&d, index] {
            if (index != 0)
                Choose(d.m_choiceRCSystem, index);
            Click(d.Ok());
        });
        EXPECT_EQ(rc, wxID_OK);
        EXPECT_EQ(d.m_choiceRCSystem->GetSelection(), index);
    }
}

TEST(RcSystemDialog, CancelEscapeAndCloseBoxEndWithCancel)
{
    const std::function<void(RcDialog&)> closers[] = {
        [](RcDialog& d) { Click(d.Cancel()); },
        [](RcDialog& d) { PressEscape(&d); },
        [](RcDialog& d) { d.Close(); },
    };
    for (const auto& close : closers) {
        RcDialog d;
        const int rc = ShowModalThen(&d, [&d, &close] {
            Choose(d.m_choiceRCSystem, 4);
            close(d);
        });
        EXPECT_EQ(rc, wxID_CANCEL);
    }
}

// ---------------------------------------------------------------------------
// Spin-up calculator and curve widget
// ---------------------------------------------------------------------------

class CalcProbe : public DialogSpinUpCalculator {
public:
    CalcProbe()
        : DialogSpinUpCalculator(nullptr)
    {
    }
    wxSlider* Start() { return m_slider_Start; }
    wxSlider* Run() { return m_slider_Run; }
    wxSlider* Fade() { return m_slider_Fade; }
    wxButton* Ok() { return m_buttonOK; }
    wxButton* Abort() { return m_button10; }
    wxCheckBox* Gov() { return m_checkBoxGovSel; }
    wxSpinCtrl* Range() { return m_spinCtrlStickRange; }
    wxSpinCtrl* Period() { return m_spinCtrlImpPeriod; }
    wxStaticText* RangeLabel() { return m_staticText7621; }
    wxStaticText* PeriodLabel() { return m_staticText7622; }
};

// The user moves a slider: the toolkit sets the value and sends the
// slider's command event (and, for the run slider, its scroll events).
void MoveSlider(wxSlider* s, int value, bool scroll_event = false)
{
    s->SetValue(value);
    if (scroll_event) {
        wxScrollEvent ev(wxEVT_SCROLL_THUMBTRACK, s->GetId(), value, wxHORIZONTAL);
        ev.SetEventObject(s);
        s->GetEventHandler()->ProcessEvent(ev);
    } else {
        ZorFireCommand(s, wxEVT_COMMAND_SLIDER_UPDATED, value);
    }
}

TEST(SpinUpCalculator, LayoutIdsRangesAndInformationFields)
{
    CalcProbe d;
    EXPECT_EQ(U8(d.GetTitle()), "ZOR ESC Spin-Up calculator");
    EXPECT_TRUE(d.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(d.HasFlag(wxMINIMIZE_BOX));
    struct SliderRow {
        wxSlider* s;
        int value, min, max;
    };
    const SliderRow sliders[] = {{d.Start(), 1, 0, 100}, {d.Run(), 15, 1, 200}, {d.Fade(), 210, 0, 250}};
    for (const SliderRow& r : sliders) {
        EXPECT_EQ(r.s->GetId(), 1000);
        EXPECT_EQ(r.s->GetValue(), r.value);
        EXPECT_EQ(r.s->GetMin(), r.min);
        EXPECT_EQ(r.s->GetMax(), r.max);
    }
    // Default ids, so the labels are the layout's own and German.
    EXPECT_NE(d.Ok()->GetId(), wxID_OK);
    EXPECT_NE(d.Abort()->GetId(), wxID_CANCEL);
    EXPECT_EQ(U8(d.Ok()->GetLabel()), "OK");
    EXPECT_EQ(U8(d.Abort()->GetLabel()), "Abbruch");
    EXPECT_EQ(U8(d.Abort()->GetToolTipText()), "Schließt das Berechnungs-Werkzeug wieder");
    for (wxWindow* w : std::initializer_list<wxWindow*>{d.Gov(), d.Range(), d.Period(), d.RangeLabel(), d.PeriodLabel()})
        EXPECT_FALSE(w->IsEnabled());
    EXPECT_TRUE(d.Gov()->GetValue());
    EXPECT_EQ(d.Range()->GetMax(), 1600);
    EXPECT_EQ(d.Period()->GetMax(), 65535);
    ASSERT_NE(d.m_spinupwidget, nullptr);
    EXPECT_EQ(d.m_spinupwidget->GetSize().GetHeight(), 305);
}

// The slider grid has six rows of equal height, of which the controls fill
// four; only on a screen too low for the dialog are the two empty rows
// dropped (the small-screen test checks that). Here, on a tall screen, the
// row of "OK" lies below all six.
TEST(SpinUpCalculator, KeepsTheSixGridRowsWhereTheScreenIsTallEnough)
{
    CalcProbe d;
    d.Show();
    ZorPumpEvents();
    const wxRect workArea = wxDisplay(&d).GetClientArea();
    ASSERT_GE(workArea.height, 900) << "meant for a screen taller than the dialog";
    const int top = d.Start()->GetPosition().y;
    const int row = d.Run()->GetPosition().y - top;
    ASSERT_GT(row, 0);
    EXPECT_GE(d.Ok()->GetPosition().y - top, 6 * row);
    EXPECT_LT(d.Ok()->GetPosition().y - top, 7 * row);
}

TEST(SpinUpCalculator, SettersClampToTheControlsAndGettersReadThem)
{
    CalcProbe d;
    d.SetStartValue(150);
    d.SetRunValue(0);
    d.SetFadeValue(300);
    d.SetRange(2000);
    d.SetPpmPeriod(20000);
    d.SetGovMode(false);
    EXPECT_EQ(d.GetStartValue(), 100);
    EXPECT_EQ(d.GetRunValue(), 1);
    EXPECT_EQ(d.GetFadeValue(), 250);
    EXPECT_EQ(d.GetRange(), 1600);
    EXPECT_EQ(d.GetPpmPeriod(), 20000);
    EXPECT_FALSE(d.GetGovMode());
}

TEST(SpinUpCalculator, RunNeverStaysBelowStart)
{
    CalcProbe d;
    // Handed in the wrong way round: shown as given until a slider moves.
    d.SetStartValue(40);
    d.SetRunValue(20);
    EXPECT_EQ(d.Run()->GetValue(), 20);
    MoveSlider(d.Fade(), 200);
    EXPECT_EQ(d.Run()->GetValue(), 40);

    // The start slider drags the run value up, not back down.
    MoveSlider(d.Start(), 60);
    EXPECT_EQ(d.Run()->GetValue(), 60);
    MoveSlider(d.Start(), 30);
    EXPECT_EQ(d.Run()->GetValue(), 60);

    // The run slider moved below the start value goes back (scroll events
    // and the slider's command event alike).
    MoveSlider(d.Run(), 10, true);
    EXPECT_EQ(d.Run()->GetValue(), 30);
    MoveSlider(d.Run(), 5);
    EXPECT_EQ(d.Run()->GetValue(), 30);
    MoveSlider(d.Run(), 120, true);
    EXPECT_EQ(d.Run()->GetValue(), 120);

    // Start 0 is allowed.
    MoveSlider(d.Start(), 0);
    EXPECT_EQ(d.GetStartValue(), 0);
    EXPECT_EQ(d.GetRunValue(), 120);
}

TEST(SpinUpCalculator, OkReturnsTheSliderValues)
{
    CalcProbe d;
    d.SetStartValue(2);
    d.SetRunValue(20);
    d.SetFadeValue(230);
    const int rc = ShowModalThen(&d, [&d] {
        MoveSlider(d.Start(), 25);
        MoveSlider(d.Fade(), 100);
        Click(d.Ok());
    });
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(d.GetStartValue(), 25);
    EXPECT_EQ(d.GetRunValue(), 25);
    EXPECT_EQ(d.GetFadeValue(), 100);
}

TEST(SpinUpCalculator, AbortEscapeAndCloseBoxEndWithCancel)
{
    const std::function<void(CalcProbe&)> closers[] = {
        [](CalcProbe& d) { Click(d.Abort()); },
        [](CalcProbe& d) { PressEscape(&d); },
        [](CalcProbe& d) { d.Close(); },
    };
    for (const auto& close : closers) {
        CalcProbe d;
        const int rc = ShowModalThen(&d, [&d, &close] {
            MoveSlider(d.Start(), 50);
            close(d);
        });
        EXPECT_EQ(rc, wxID_CANCEL);
    }
}

struct DrawCase {
    const char* what;
    int start, run, expo, range, ppm;
    bool gov;
    const char* runUp;
    const char* operation;
};

// Start 2/run 2 reaches twice the range 11 after 10 steps; start 0 counts as
// 1 with the period doubled (21 steps), and the blue curve then runs from the
// run value with the doubled period too.
const DrawCase kDrawCases[] = {
    {"impulse period 20 ms", 2, 2, 0, 11, 20000, false, "Hochlauf:0.2 sec.(100%)", "Betrieb:0.2 sec.(100%)"},
    {"governor: 50 ms whatever the period", 2, 2, 0, 11, 20000, true, "Hochlauf:0.5 sec.(100%)", "Bailout:0.5 sec.(100%)"},
    {"start 0", 0, 2, 0, 11, 20000, false, "Hochlauf:0.8 sec.(100%)", "Betrieb:0.4 sec.(100%)"},
    {"start 0 with governor", 0, 2, 0, 11, 20000, true, "Hochlauf:2.1 sec.(100%)", "Bailout:1.0 sec.(100%)"},
    {"no stick range", 5, 10, 100, 0, 20000, false, "Hochlauf:0.0 sec.(100%)", "Betrieb:0.0 sec.(100%)"},
    {"largest stick range", 1, 1, 0, 1600, 20000, false, "Hochlauf:64.0 sec.(100%)", "Betrieb:64.0 sec.(100%)"},
};

class SpinUpWidgetDraw : public testing::TestWithParam<DrawCase> {};

TEST_P(SpinUpWidgetDraw, TimesFollowTheCalculatorsValues)
{
    const DrawCase& c = GetParam();
    CalcProbe d;
    d.SetStartValue(c.start);
    d.SetRunValue(c.run);
    d.SetFadeValue(c.expo);
    d.SetRange(c.range);
    d.SetPpmPeriod(c.ppm);
    d.SetGovMode(c.gov);
    wxBitmap bmp(700, 320);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(209, 235, 255)));
    dc.Clear();
    d.m_spinupwidget->Draw(dc);
    EXPECT_EQ(U8(d.m_spinupwidget->GetRunUpText()), c.runUp);
    EXPECT_EQ(U8(d.m_spinupwidget->GetOperationText()), c.operation);
}

INSTANTIATE_TEST_SUITE_P(Widget, SpinUpWidgetDraw, testing::ValuesIn(kDrawCases),
                         [](const testing::TestParamInfo<DrawCase>& i) { return "case" + std::to_string(i.index); });

TEST(SpinUpWidget, CurvesAndMarkerLinesAreDrawnWhereExpected)
{
    CalcProbe d;
    // Start 1 growing to 20 every 12 steps (red) against a start at 20 (blue).
    d.SetStartValue(1);
    d.SetRunValue(20);
    d.SetFadeValue(240);
    d.SetRange(100);
    d.SetPpmPeriod(20000);
    d.SetGovMode(false);

    wxBitmap bmp(700, 320);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(wxColour(209, 235, 255)));
        dc.Clear();
        d.m_spinupwidget->Draw(dc);
    }
    const wxImage img = bmp.ConvertToImage();
    // Lines may be smoothed, so colours are told apart by their dominant part.
    auto reddish = [&img](int x, int y) {
        const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
        return r > g + 60 && r > b + 60;
    };
    auto bluish = [&img](int x, int y) {
        const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
        return b > r + 60 && b > g + 60;
    };
    auto white = [&img](int x, int y) {
        return img.GetRed(x, y) > 245 && img.GetGreen(x, y) > 245 && img.GetBlue(x, y) > 245;
    };

    // Red, by hand: the increment is 1 in steps 1-11, 2 in 12-23, 3 in
    // 24-35, 4 in 36-47, 5 in 48-59 and 6 from step 60; the sum passes
    // 2 x 100 in step 63 (179 after step 59, then 185, 191, 197, 203), so
    // the red count is 62. Blue: 20 per step reaches 200 in step 10: count 9.
    const int redLimit = 62, blueLimit = 9;

    int redPixels = 0, bluePixels = 0;
    for (int x = 0; x < img.GetWidth(); ++x) {
        for (int y = 0; y < img.GetHeight(); ++y) {
            redPixels += reddish(x, y);
            bluePixels += bluish(x, y);
            // Curves stay in the 300-pixel field and left of their ends.
            if (reddish(x, y)) {
                EXPECT_LE(y, 301);
                EXPECT_LE(x, redLimit + 1);
            }
            if (bluish(x, y)) {
                EXPECT_LE(y, 301);
                EXPECT_LE(x, blueLimit + 1);
            }
        }
    }
    EXPECT_GT(redPixels, 50);
    EXPECT_GT(bluePixels, 5);
    // Both curves start at the bottom left; blue is drawn last.
    EXPECT_TRUE(bluish(0, 300) || bluish(1, 300) || bluish(0, 299));
    // The red curve reaches the top just right of its marker.
    bool redAtTop = false;
    for (int y = 0; y <= 8; ++y)
        redAtTop = redAtTop || reddish(redLimit + 1, y);
    EXPECT_TRUE(redAtTop);
    // The white marker lines, from y 0 to 208 at each curve's step count.
    for (int x : {redLimit, blueLimit}) {
        for (int y : {0, 50, 150, 200})
            EXPECT_TRUE(white(x, y)) << x << "," << y;
        EXPECT_FALSE(white(x, 260)) << x;
    }
}

TEST(SpinUpWidget, PaintsInTheShownDialogWithoutAssertion)
{
    struct Setting {
        int start, run, range;
        bool gov;
    };
    const Setting settings[] = {{1, 8, 1000, true}, {0, 200, 1600, false}, {100, 1, 0, false}};
    for (const Setting& s : settings) {
        CalcProbe d;
        d.SetStartValue(s.start);
        d.SetRunValue(s.run);
        d.SetRange(s.range);
        d.SetPpmPeriod(20000);
        d.SetGovMode(s.gov);
        d.Show();
        d.m_spinupwidget->Refresh(true);
        d.m_spinupwidget->Update();
        ZorPumpEvents();
        // The repaint drew the curves (it records the texts it drew).
        EXPECT_EQ(U8(d.m_spinupwidget->GetRunUpText()).rfind("Hochlauf:", 0), 0u);
        MoveSlider(d.Fade(), 10);
        ZorPumpEvents();
        d.SetSize(wxSize(900, 700));
        ZorPumpEvents();
        d.Hide();
    }
}

}  // namespace
