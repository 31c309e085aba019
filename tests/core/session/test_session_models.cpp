// The connected controller's model in the session: the names the type
// lookups give the information fields, where "Einstellungen behalten" is
// unticked, the box of a model this tool does not know, and the model's
// settings handed to the pages before the record is shown there. Single
// decisions as tables; the connect as the user makes it against the
// controller simulator.
#include "SessionTestSupport.h"

#include "ControllerTypes.h"
#include "PlausibleRecord.h"
#include "SessionFlow.h"
#include "UpdateFile.h"

#include <cstdio>
#include <utility>

using namespace sessiontest;

namespace {

const char* const kNotificationText = "Dieses Tool konnte den angeschlossenen Regler nicht zuordnen!\n Prüfen Sie "
                                      "die Aktualität des Tools\n und  aktualisieren sie ggf.";
const char* const kNotificationCaption = "Fehler Erkennung des Regler-Typs";
const char* const kNoSpeedcontroller = "Kein Speedcontroller angeschlossen,\nParameter werden gesperrt!";

// The simulator's controller with another type and variant.
Boot_Header_t Hw(std::uint32_t type, std::uint32_t variant, std::uint32_t version = 0x00010004)
{
    Boot_Header_t hw = zorsim::DefaultHwHeader();
    hw.HW_Type = type;
    hw.HW_Variant = variant;
    hw.HW_Version = version;
    return hw;
}

// A firmware header of that controller (same id and serial number).
FW_Header_t Fw(std::uint32_t type, std::uint32_t variant)
{
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Type = type;
    fw.FW_Variant = variant;
    return fw;
}

std::string Hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

// The session as the last run of a connect leaves it: the headers and a
// plausible record read, no access key yet, "Einstellungen behalten" ticked.
struct AtConnectEnd {
    AtConnectEnd(const Boot_Header_t& hw, const FW_Header_t& fw)
    {
        s.m_HW_Fileheader = hw;
        s.m_FW_FileheaderTarget = fw;
        s.Config = zortest::PlausibleRecord();
        s.m_Command = READ_EEPROM_INITIAL;
        s.connectSequence = true;
        s.m_StringSW_Version = FirmwareVersionText(fw.FW_Version);
        // Online: the device login of the connect end comes between its two
        // displays of the connection.
        s.m_OnlineConnectActive = true;
        v.preserveChecked = true;
        v.preserveEnabled = true;
    }
    Decision End(ComCommand_t command, int result) const
    {
        RunEnd end;
        end.command = command;
        end.result = result;
        return flow::RunEnded(s, v, end, ViewFacts{}, flow::CommandContext{});
    }
    SessionState s;
    SessionView v;
};

using Model = std::pair<std::uint32_t, std::uint32_t>;

// The model lookups of a decision (each hands over its family's part first).
std::vector<Model> ModelsOf(const Decision& d)
{
    std::vector<Model> out;
    for (const step::ApplyModel& m : d.StepsOf<step::ApplyModel>())
        if (m.part == ModelPart::Family)
            out.emplace_back(m.type, m.variant);
    return out;
}

// The order of the model's steps in a decision: "F" the family's settings,
// "B" the box of a model this tool does not know, "R" the row's settings.
std::string ModelStepOrder(const Decision& d)
{
    std::string out;
    for (const PlannedStep& p : d.steps) {
        if (const auto* m = std::get_if<step::ApplyModel>(&p.step))
            out += m->part == ModelPart::Family ? 'F' : 'R';
        else if (const auto* b = std::get_if<step::Box>(&p.step); b && b->message.caption == kNotificationCaption)
            out += 'B';
    }
    return out;
}

// The notification boxes of a decision; each must be the whole box.
std::size_t NotificationsOf(const Decision& d)
{
    std::size_t n = 0;
    for (const step::Box& b : d.StepsOf<step::Box>()) {
        if (b.message.caption != kNotificationCaption)
            continue;
        ++n;
        EXPECT_EQ(b.message.text, kNotificationText);
        EXPECT_EQ(b.message.buttons, PromptButtons::Ok);
        EXPECT_EQ(b.message.icon, PromptIcon::Information);
        EXPECT_TRUE(b.windowIsParent);
    }
    return n;
}

// Index of the first step of kind T, or the number of steps.
template <class T> std::size_t FirstStep(const Decision& d)
{
    for (std::size_t i = 0; i < d.steps.size(); ++i)
        if (std::holds_alternative<T>(d.steps[i].step))
            return i;
    return d.steps.size();
}

constexpr std::uint32_t kReadMask = 0xFFF0FFFFu;   // the lookup when the record has been read
constexpr std::uint32_t kShownMask = 0x8000FFFFu;  // the lookup of the connection display

}  // namespace

// ---------------------------------------------------------------------------
// The connect end: both lookups of the firmware header, the speed-controller
// test, and what they leave on the page.
// ---------------------------------------------------------------------------

TEST(SessionModels, TheConnectEndNamesTheModelAndUnticksWhereTheLookupsSaySo)
{
    const Boot_Header_t speedcontroller = Hw(0x1A2B, 0x137);
    const Boot_Header_t module = Hw(0x50000000, 0, 2u << 16);
    struct Row {
        const char* what;
        FW_Header_t fw;
        Boot_Header_t hw;
        // nullptr: the name of the table's row or board text for the variant
        // under the lookup's mask
        const char* readName;  // the fields filled at the record read
        bool readNote;
        bool isSpeedcontroller;
        const char* shownName;  // "Typ" after the connection display
        bool shownNote;
        bool untick;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {"a model of family 0x137", Fw(0x10004050, 0x137), Hw(0x405, 0x137), nullptr, false, true, nullptr, false, false},
        {"bits 16-19 are no part of the family", Fw(0x2551, 0x00050137), speedcontroller, nullptr, false, true, nullptr, false, false},
        {"bit 24 counts at the read, not at the display", Fw(0x2551, 0x01000137), speedcontroller, "1A2B", true, true, nullptr, false, false},
        {"bit 31 of the variant is not the family's", Fw(0x1853, 0x80000100), Hw(0x185, 0x100), nullptr, false, true, nullptr, false, false},
        {"an unknown type of a family with a board text", Fw(0x1234, 0x45), speedcontroller, nullptr, true, true, nullptr, true, false},
        {"an unknown type of a family with its BEC off", Fw(0x1234, 0x47), speedcontroller, nullptr, true, true, nullptr, true, false},
        {"an unknown type of a family without a box", Fw(0x1234, 0x56), speedcontroller, "1A2B", false, true, "1A2B", false, false},
        {"an unknown type of a family with the hexadecimal text", Fw(0x1234, 0x137), speedcontroller, "1A2B", false, true, "1A2B", false, false},
        {"an unknown family", Fw(0x1234, 0x999), speedcontroller, "1A2B", true, true, "1A2B", true, false},
        {"family 0 without a row", Fw(0x1234, 0), speedcontroller, "Unknown", false, true, "Unknown", false, false},
        {"a programming device's firmware", Fw(0xC0000000, 0), speedcontroller, nullptr, false, true, nullptr, false, true},
        {"another programming device's firmware", Fw(0xD0000000, 0), speedcontroller, nullptr, false, true, nullptr, false, true},
        {"the telemetry module's firmware", Fw(0x50000000, 0), speedcontroller, "Kivo", false, true, "Kivo", false, true},
        {"a programming device", Fw(0x2551, 0x137), Hw(0xC0000000, 0), nullptr, false, false, nullptr, false, true},
        {"another programming device keeps the box", Fw(0x2551, 0x137), Hw(0xD0000000, 0), nullptr, false, false, nullptr, false, false},
        {"variant 0 of another type is a speed controller", Fw(0x2551, 0x137), Hw(0x1234, 0), nullptr, false, true, nullptr, false, false},
        {"the module's other variant is a speed controller", Fw(0x2551, 0x137), Hw(0x50000000, 1, 1u << 16), nullptr, false, true, nullptr, false, false},
        {"the telemetry module, named by its hardware", Fw(0x50000000, 0x80000000), module, "", false, false, nullptr, false, true},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const AtConnectEnd at(r.hw, r.fw);
        const Decision d = at.End(READ_EEPROM_INITIAL, READ_EEPROM_INITIAL_DONE);

        auto nameOf = [&](const char* typed, std::uint32_t mask) {
            if (typed && *typed == '\0')
                return HardwareTypeName(r.hw);
            return typed ? std::string(typed) : LookupFirmwareType(r.fw.FW_Type, r.fw.FW_Variant & mask, r.hw).text;
        };
        std::vector<Model> models = {{r.fw.FW_Type, r.fw.FW_Variant & kReadMask}};
        if (r.isSpeedcontroller)
            models.emplace_back(r.fw.FW_Type, r.fw.FW_Variant & kShownMask);
        EXPECT_EQ(ModelsOf(d), models);
        EXPECT_EQ(NotificationsOf(d), (r.readNote ? 1u : 0u) + (r.isSpeedcontroller && r.shownNote ? 1u : 0u));
        EXPECT_EQ(d.view.fwType, nameOf(r.readName, kReadMask));
        EXPECT_EQ(d.view.type, r.isSpeedcontroller ? nameOf(r.shownName, kShownMask) : nameOf(r.readName, kReadMask));
        EXPECT_EQ(d.view.preserveChecked, !r.untick);
        // Without an access key the device login follows.
        EXPECT_TRUE(d.Has<step::Login>());

        if (r.isSpeedcontroller) {
            // The pages know the model before they show the record.
            ASSERT_TRUE(d.Has<step::ShowRecord>());
            EXPECT_LT(FirstStep<step::ApplyModel>(d), FirstStep<step::ShowRecord>(d));
            EXPECT_TRUE(d.view.pagesEnabled);
            EXPECT_TRUE(d.view.writeEnabled);
            EXPECT_EQ(d.view.status.text.find(kNoSpeedcontroller), std::string::npos);
            EXPECT_EQ(d.Has<step::SaveBackup>(), !r.untick) << "the backup follows the box";
        } else {
            EXPECT_FALSE(d.Has<step::ShowRecord>());
            EXPECT_FALSE(d.view.pagesEnabled);
            EXPECT_FALSE(d.view.readEnabled);
            EXPECT_FALSE(d.view.writeEnabled);
            EXPECT_TRUE(d.view.recoveryChecked);
            EXPECT_NE(d.view.status.text.find(kNoSpeedcontroller), std::string::npos) << d.view.status.text;
            EXPECT_FALSE(d.Has<step::SaveBackup>());
        }
    }
}

// The box of a model this tool does not know comes after the family's
// settings and before the row's (the fallback's), at both lookups of the
// connect end; a known model's parts follow each other.
TEST(SessionModels, TheBoxOfAnUnknownModelComesBetweenTheFamilyAndTheRowSettings)
{
    const Boot_Header_t hw = Hw(0x1A2B, 0x137);
    struct Row {
        const char* what;
        FW_Header_t fw;
        const char* order;
    };
    const Row rows[] = {
        {"a known model", Fw(0x10004050, 0x137), "FRFR"},
        {"an unknown type of a family with a board text", Fw(0x1234, 0x45), "FBRFBR"},
        {"an unknown family", Fw(0x1234, 0x999), "FBRFBR"},
        {"an unknown type of a family without a box", Fw(0x1234, 0x137), "FRFR"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const AtConnectEnd at(hw, r.fw);
        const Decision d = at.End(READ_EEPROM_INITIAL, READ_EEPROM_INITIAL_DONE);
        EXPECT_EQ(ModelStepOrder(d), r.order);
        // Each part names the same lookup.
        for (const step::ApplyModel& m : d.StepsOf<step::ApplyModel>())
            EXPECT_EQ(m.type, r.fw.FW_Type);
    }
}

// A firmware header that does not belong to the hardware: the connection
// display names the device by the hardware lookup of its own header, and
// the box is unticked and locked whatever the lookup says.
TEST(SessionModels, FirmwareOfAnotherDeviceIsNamedByTheHardwareLookup)
{
    struct Row {
        Boot_Header_t hw;
        const char* name;  // nullptr: the table's name of the hardware
    };
    const Row rows[] = {
        {Hw(0x35, 0x999), "nk:35"},       // an unknown variant
        {Hw(0x35, 0x80000019), "nk:35"},  // the whole variant counts, bit 31 too
        {Hw(0x999, 0x100), "ko999"},      // a family without a row for the type
        {Hw(0x255, 0x137), nullptr},     {Hw(0x185, 0x100), nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Hex(r.hw.HW_Type) + " / " + Hex(r.hw.HW_Variant));
        FW_Header_t fw = Fw(0x2551, 0x137);
        fw.FW_SerialNumber = r.hw.HW_SerialNumber + 1;
        const AtConnectEnd at(r.hw, fw);
        const Decision d = at.End(READ_EEPROM_INITIAL, READ_EEPROM_INITIAL_DONE);
        const std::string name = r.name
            ? std::string(r.name)
            : LookupHardwareType(r.hw.HW_Type, r.hw.HW_Variant, r.hw.HW_Version, r.hw.HW_Type).text;
        EXPECT_EQ(d.view.fwType, name);
        EXPECT_FALSE(d.view.preserveChecked);
        EXPECT_FALSE(d.view.preserveEnabled);
        EXPECT_EQ(d.view.versionU.text, "  Not Valid!");
        EXPECT_FALSE(d.state.m_FW_ValidForHW);
        EXPECT_EQ(NotificationsOf(d), 0u);
        EXPECT_FALSE(d.Has<step::SaveBackup>());
    }
}

// The device login names the device by the hardware lookup on the GUI
// thread: online, the lookup's untick takes effect; offline the login sends
// nothing and the box keeps its tick.
TEST(SessionModels, TheLoginAfterTheHardwareHeaderUnticksWhereTheHardwareLookupSaysSo)
{
    struct Row {
        Boot_Header_t hw;
        bool untick;  // online
    };
    const Row rows[] = {
        {Hw(0xC0000000, 0), true},  {Hw(0x50000000, 0, 1u << 16), true},
        {Hw(0xD0000000, 0), false}, {Hw(0x50000000, 1, 1u << 16), false},
        {Hw(0x2051, 0x135), false},
    };
    for (const Row& r : rows) {
        for (bool online : {true, false}) {
            SCOPED_TRACE(Hex(r.hw.HW_Type) + " / " + Hex(r.hw.HW_Variant) + (online ? " online" : " offline"));
            AtConnectEnd at(r.hw, zorsim::DefaultFwHeader());
            at.s.m_Command = READ_TARGET_HW_INFO;
            at.s.m_OnlineConnectActive = online;
            const Decision d = at.End(READ_TARGET_HW_INFO, READ_TARGET_HW_INFO_DONE);
            // Offline nothing is sent: the firmware header is read at once.
            EXPECT_EQ(d.Has<step::Login>(), online);
            EXPECT_EQ(!d.StepsOf<step::StartRun>().empty(), !online);
            EXPECT_EQ(d.view.preserveChecked, !(online && r.untick));
            EXPECT_TRUE(ModelsOf(d).empty());
        }
    }
}

// The name of a downloaded update file comes from a lookup that leaves the
// connected controller's model alone: no model goes to the pages and the
// box keeps its tick, whatever the file's header names.
TEST(SessionModels, ADownloadedUpdateFileIsNamedWithoutTouchingTheConnectedModel)
{
    const Boot_Header_t hw = Hw(0x405, 0x137);
    struct Row {
        std::uint32_t type, variant;
        const char* name;  // nullptr: the table's name of (type, variant AND 0x8000FFFF)
        bool note;
    };
    const Row rows[] = {
        {0x2551, 0x137, nullptr, false},       // another model of the family
        {0x1234, 0x137, "405", false},         // unknown type: the connected HW_Type in hexadecimal
        {0x1234, 0x45, nullptr, true},         // unknown type of a family that asks for the box
        {0xC0000000, 0x0, nullptr, false},     // a programming device's firmware
        {0x2551, 0x80000137, nullptr, false},  // bit 31 of the variant
        {0x2551, 0x01000137, nullptr, false},  // the mask leaves family 0x137
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Hex(r.type) + " / " + Hex(r.variant));
        AtConnectEnd at(hw, Fw(0x10004050, 0x137));
        at.s.m_connect_status = true;
        at.s.m_Command = DONE;
        at.s.connectSequence = false;
        UpdateFileCheck check;
        check.suits = true;
        check.opened = true;
        check.problem = UpdateFileProblem::None;
        check.header = Fw(r.type, r.variant);
        check.header.FW_Version = 103700;

        const Decision d = flow::UpdateDownloaded(at.s, at.v, "/tmp/onlineupdate.zfw", check);

        const std::string name
            = r.name ? std::string(r.name) : LookupFirmwareType(r.type, r.variant & kShownMask, hw).text;
        EXPECT_EQ(d.view.fwType, name);
        EXPECT_EQ(NotificationsOf(d), r.note ? 1u : 0u);
        EXPECT_TRUE(ModelsOf(d).empty());
        EXPECT_FALSE(d.Has<step::ForgetModel>());
        EXPECT_TRUE(d.view.preserveChecked);
        EXPECT_TRUE(d.view.updateEnabled);
    }
}

// ---------------------------------------------------------------------------
// Against the simulator, as the user connects
// ---------------------------------------------------------------------------

class SessionModelScenario : public SessionTest {
protected:
    // The simulator presents this model; the user ticks "Einstellungen
    // behalten" before the connect.
    void Present(const Boot_Header_t& hw, const FW_Header_t& fw)
    {
        sim.SetHwHeader(hw);
        sim.SetFwHeader(fw);
        MakeWithSim();
        session->Command(UserCommand::PreserveTicked);
        ASSERT_TRUE(win.view.preserveChecked);
    }
};

TEST_F(SessionModelScenario, AConnectHandsTheModelToThePagesAndALostLinkTakesItBack)
{
    Present(Hw(0x405, 0x137), Fw(0x10004050, 0x137));
    const int forgotten = win.modelsForgotten;
    ASSERT_TRUE(win.models.empty());
    RunScenario({
        {"Verbinden", [&] { session->Command(UserCommand::Connect); }, [&] { return win.timerMs.has_value(); },
         Expect().Label("Neu verbinden").Pages(true).Read(true).Write(true).Connected(true)},
    });
    // The connect forgot the previous model, then the record read, the
    // display and the display after the login each named this one.
    EXPECT_EQ(win.modelsForgotten, forgotten + 1);
    EXPECT_EQ(win.models, (std::vector<std::uint32_t>{0x10004050, 0x10004050, 0x10004050}));
    const std::string name = LookupFirmwareType(0x10004050, 0x137, Hw(0x405, 0x137)).text;
    EXPECT_EQ(win.view.type, name);
    EXPECT_EQ(win.view.fwType, name);
    EXPECT_TRUE(win.view.preserveChecked);
    EXPECT_GE(win.recordsShown, 1);
    EXPECT_TRUE(prompts.Messages().empty());

    prompts.answers.push_back(PromptAnswer::Ok);  // "Verbindung zum Gerät verloren!!"
    sim.Unplug();
    ASSERT_TRUE(PumpUntil(BoxShown("Fehler!!!")));
    EXPECT_EQ(win.modelsForgotten, forgotten + 2);
    EXPECT_EQ(win.models.size(), 3u);
}

TEST_F(SessionModelScenario, ADeviceWithoutARecordLocksThePagesAndUnticksTheBox)
{
    Present(Hw(0x50000000, 0), Fw(0x50000000, 0));
    RunScenario({
        {"Verbinden", [&] { session->Command(UserCommand::Connect); }, [&] { return win.timerMs.has_value(); },
         Expect().Pages(false).Read(false).Write(false).Connected(true)},
    });
    EXPECT_FALSE(win.view.preserveChecked);
    EXPECT_TRUE(win.view.recoveryChecked);
    EXPECT_EQ(win.view.type, "Kivo");
    // Only the read names the model: the display of a device in recovery
    // mode does not, and no record goes onto the pages.
    EXPECT_EQ(win.models, std::vector<std::uint32_t>{0x50000000});
    EXPECT_EQ(win.recordsShown, 0);
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(SessionModelScenario, AModelThisToolDoesNotKnowIsReportedAtEachLookup)
{
    Present(zorsim::DefaultHwHeader(), Fw(0x1234, 0x45));
    // Where each box comes among the model's parts the pages were given.
    std::vector<std::size_t> partsAtBox;
    prompts.onMessage = [&](const PromptMessage&) {
        partsAtBox.push_back(win.modelParts.size());
        return PromptAnswer::Ok;
    };
    ASSERT_TRUE(Connect());
    prompts.onMessage = nullptr;
    // Each box between the family's and the row's part of its lookup.
    ASSERT_EQ(partsAtBox.size(), win.models.size());
    for (std::size_t at : partsAtBox) {
        ASSERT_GE(at, 1u);
        ASSERT_LT(at, win.modelParts.size());
        EXPECT_EQ(win.modelParts[at - 1].second, ModelPart::Family) << at;
        EXPECT_EQ(win.modelParts[at].second, ModelPart::Row) << at;
    }
    const std::vector<PromptMessage> boxes = prompts.Messages();
    std::string captions;
    for (const std::string& c : prompts.Captions())
        captions += "\n  " + c;
    ASSERT_EQ(boxes.size(), win.models.size()) << "the boxes:" << captions;
    EXPECT_EQ(boxes.size(), 3u) << "the boxes:" << captions;
    for (const PromptMessage& m : boxes) {
        EXPECT_EQ(m.caption, kNotificationCaption);
        EXPECT_EQ(m.text, kNotificationText);
        EXPECT_EQ(m.parent, static_cast<void*>(&win));
    }
    EXPECT_EQ(win.view.type, LookupFirmwareType(0x1234, 0x45, zorsim::DefaultHwHeader()).text);
    EXPECT_TRUE(win.view.pagesEnabled) << "an unknown model is no reason to lock the pages";
    EXPECT_TRUE(win.view.preserveChecked);
}
