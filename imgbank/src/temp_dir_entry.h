// What happens to a directory typed in dialog 1028: the probe that it can take a file, and its completion to a
// full path. Pure apart from the probe file, so that the dialog's rules are tested without a dialog.
#pragma once

#include <string>

// True when `typed` names a directory in which a file can be created and deleted. An empty text names no
// directory and passes; a text that begins with a "." or ".." component is refused.
bool probe_typed_directory(const char* typed);

// The full path an entry becomes: absolute as typed, or under `cwd`; always ending in '/'. Empty stays empty.
std::string complete_temp_dir(const std::string& typed, const std::string& cwd);

// The OK of dialog 1028: probes both texts (reporting error 6 with the first that fails, which leaves every entry
// as it was) and, when both pass, stores them completed as entries 2 and 3. Returns true when the dialog may end.
bool accept_typed_directories(const char* text2, const char* text3);
