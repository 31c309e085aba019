/*
 * Turns the program's arguments into a finished answer, either "open the window" or texts with an
 * exit code, and leaves the printing to the caller. The argc/argv form drops the program name,
 * gathers the settings paths and the home folder and hands them to the vector form, which picks
 * help, version or refusal. The help text takes its settings listing from ChoosePortalSettings, so
 * what it reports comes from that function's own choice.
 */
#include "CommandLine.h"

#include "HomeDir.h"
#include "PortalSettings.h"
#include "ProgramVersion.h"

namespace {

constexpr char kUsageLine[] = "Aufruf: zor-config [--help] [--version]\n";

std::string SettingsListing(const std::vector<std::string>& paths)
{
    std::string text = "Portal-Einstellungen (die erste vorhandene Datei gilt):\n";
    const PortalSettingsChoice choice = ChoosePortalSettings(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        text += "  " + paths[i] + "\n    ";
        // choice.index splits the list: paths before it are missing, the one at it is in effect,
        // later ones are passed over. With three paths and index 1 the marks are missing, in
        // effect, passed over. An index equal to paths.size() means no file was found, so every
        // path takes this first branch.
        if (i < choice.index)
            text += "nicht vorhanden\n";
        else if (i > choice.index)
            text += "übergangen\n";
        else if (choice.valid)
            text += "gilt, Portal: " + choice.settings.online_upd_server_name + "\n";
        else
            text += "gilt, ist aber fehlerhaft (" + choice.error + "): das Portal gilt als nicht erreichbar\n";
    }
    if (choice.index == paths.size())
        text += "  Keine vorhanden: das Portal gilt als nicht erreichbar.\n";
    return text;
}

std::string HelpText(const std::vector<std::string>& paths, const std::string& home)
{
    std::string text = kUsageLine;
    text += "Konfiguriert Drehzahlsteller von RC-Hubschraubern und -Flugzeugen über einen\n"
            "USB-Seriell-Adapter und spielt ihre Firmware-Updates auf. Ohne Option öffnet\n"
            "sich das Programmfenster \"Velorin\".\n"
            "\n"
            "  -h, --help     diese Hilfe zeigen und beenden\n"
            "  -V, --version  die Version zeigen und beenden\n"
            "\n";
    text += SettingsListing(paths);
    text += "\nDateien im Home-Ordner "
        + (home.empty() ? std::string("(keiner bekannt, HOME ist nicht gesetzt)") : home)
        + ":\n"
          "  comm.cfg             die serielle Schnittstelle, z. B. /dev/ttyUSB0; zugleich die\n"
          "                       Zustimmung zum Datenschutzhinweis\n"
          "  <Seriennr>#<ID>.zcf  Sicherung der Parameter eines Reglers (_old.zcf: die vorige)\n"
          "  onlineupdate.zfw     das zuletzt vom Portal geladene Update\n"
          "\nMehr in der Handbuchseite: man zor-config\n";
    return text;
}

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& args,
                                    const std::vector<std::string>& settings_paths, const std::string& home)
{
    CommandLineAnswer a;
    if (args.empty())
        return a;
    a.start_window = false;
    const std::string& first = args.front();
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-V";
    if (args.size() == 1 && help) {
        a.out = HelpText(settings_paths, home);
    } else if (args.size() == 1 && version) {
        a.out = std::string(kProgramName) + " " + kProgramVersion + "\n";
    } else {
        // Blames the argument that does not fit. A known option gets here only with something
        // after it, because the branches above took the single-argument cases, so args[1] exists:
        // "--help foo" names foo, while "foo --help" names foo as the first argument.
        const std::string& wrong = (help || version) ? args[1] : first;
        a.err = std::string("zor-config: unbekanntes Argument \"") + wrong + "\"\n" + kUsageLine
            + "\"zor-config --help\" zeigt mehr.\n";
        a.exit_code = 2;
    }
    return a;
}

CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    // A plain start returns before the settings paths and the home folder are looked up; the
    // default answer already says to open the window.
    if (args.empty())
        return CommandLineAnswer{};
    return AnswerCommandLine(args, PortalSettingsSearchPaths(), get_home_dir());
}
