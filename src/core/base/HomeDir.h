// Paths in the user's home folder: the parameter backups, the port settings
// file comm.cfg and the downloaded update file live there.
#pragma once

#include <string>

// The home folder with a trailing separator. HOMEDRIVE + HOMEPATH when both
// are set (as on the controller maker's platform), otherwise HOME. Empty when
// neither gives a folder.
std::string get_home_dir();
// get_home_dir() + "comm.cfg"
std::string get_config_dir();
// get_home_dir() + "onlineupdate.zfw"
std::string get_update_dir();
