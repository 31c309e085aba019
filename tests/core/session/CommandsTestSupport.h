// Helpers of the tests of the user's commands, the keep-alive timer and the
// data-protection consent against the session: a session started without
// its first run, online or offline; a port held by another program; update
// files and a firmware download under way on a paced controller; a
// prompter that looks at the session while a file picker is open.
#pragma once

#include "SessionTestSupport.h"

#include "BootProtocol.h"
#include "ComThread.h"
#include "SimUpdate.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace commandtest {

using namespace sessiontest;

inline const char* const kConsentCaption = "Achtung: Datenschutz";
inline const char* const kConsentStart = "Datenschutz Einverständniserklärung:\n\nIch erkläre mich einverstanden";
inline const char* const kConsentRefusedCaption = "Programm wird beendet";
inline const char* const kPortBoxCaption = "Fehler: USB-COM Schnittstelle";
inline const char* const kLostBoxCaption = "Fehler!!!";
inline const char* const kFailedConnect
    = "Missglückter Verbindungsaufbau!!\nBitte prüfen Sie alle Verbindungen!\nGgf. Recovery-Mode probieren";

// The answer of a reachable portal without news: online mode.
inline PortalPostResult OnlineNews()
{
    return PortalPostResult{true, "<no news>"};
}

// A session object that holds the port, as another program would.
inline std::unique_ptr<ComThread> Hold(const std::string& path)
{
    auto c = std::make_unique<ComThread>(9600, path.c_str(), nullptr);
    EXPECT_EQ(c->ComOpen(), 1) << ser_error_text(c->LastSystemError());
    return c;
}

// Expect().Connect(enabled, label), with the label built in place: GCC 12
// warns of an uninitialised string where the builder assigns it to a
// temporary in the sanitized build.
inline Expect ConnectShows(bool enabled, const char* label)
{
    Expect e;
    e.connectEnabled = enabled;
    e.connectLabel.emplace(label);
    return e;
}


inline std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The scripted prompter that also calls `atPicker` when a file picker
// opens, before it answers.
class PickerProbe : public zortest::ScriptedPrompts {
public:
    std::function<void()> atPicker;
    std::optional<std::string> File(const PromptFile& request) override
    {
        if (atPicker)
            atPicker();
        return ScriptedPrompts::File(request);
    }
};

class CommandsTest : public SessionTest {
protected:
    // A session started without its first run: nothing is opened and
    // nothing asked but the offline notice.
    Session& MakeQuiet(std::optional<PortalPostResult> news = OfflineNews())
    {
        if (news && !news->ok)
            prompts.answers.push_back(PromptAnswer::Ok);  // "Offline-Modus!"
        session = std::make_unique<Session>(win, MakeSetup());
        session->Start(news, false);
        PumpFor(10);
        prompts.Clear();
        return *session;
    }

    // Connected to the simulator, the first keep-alive tick has passed.
    void ConnectAndTick(std::optional<PortalPostResult> news = OfflineNews())
    {
        PointAt(sim);
        Make(news);
        prompts.Clear();
        ASSERT_TRUE(Connect());
        const std::size_t checks = Logins();
        ASSERT_TRUE(PumpUntil([&] { return Logins() > checks && win.timerMs.has_value() && !session->RunActive(); }));
    }

    // An update file for the simulated controller, newer than its firmware.
    std::string WriteUpdateFile(std::size_t size = 0x2000)
    {
        return zortest::WriteNewerSimUpdate(home.file("fw.zfw"), size, image);
    }

    std::vector<uint8_t> FlashedImage() const
    {
        return zortest::FlashedSimImage(sim, image.size());
    }

    // Connected to a paced controller, a download of 16 KiB under way: every
    // byte takes its time on the line (a record of 2048 bytes is 180 ms at
    // 115200 baud), so the receive time-out T is 500 ms here.
    void StartDownload()
    {
        timing.link.recv_timeout_ms = 500;
        sim.SetPaced(true);
        ConnectAndTick();
        prompts.files.push_back(WriteUpdateFile(0x4000));
        session->Command(UserCommand::LoadUpdateFile);
        ASSERT_TRUE(win.view.updateEnabled);
        session->Command(UserCommand::Update);
        ASSERT_TRUE(PumpUntil([&] { return !sim.Frames().empty(); }));
        ASSERT_EQ(session->ActiveCommand(), WRITE_FILE);
        prompts.Clear();
    }

    std::vector<uint8_t> image;
};

}  // namespace commandtest
