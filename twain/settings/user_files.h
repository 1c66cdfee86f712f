// Files the manager and its sources keep per user, in $XDG_CONFIG_HOME/tavrin/ (~/.config/tavrin/ when
// XDG_CONFIG_HOME is not set). Each is written whole through a temporary file, so a crash never leaves half of one.
#pragma once

#include <map>
#include <string>

// The path of a file of that name in the folder; empty when neither variable names a home.
std::string user_file(const char* name);

// "key value" lines; an unreadable or missing file reads as no entries.
std::map<std::string, std::string> read_user_settings(const char* name);
bool write_user_settings(const char* name, const std::map<std::string, std::string>& settings);
