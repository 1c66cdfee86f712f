// The image store's private folder inside each temporary directory, and the removal of every folder it made.
// A folder is named after the process, so that the folders of processes that died can be found and removed.
#pragma once

#include <string>

// The private folder inside `dir` (which ends in '/'), made on first use, ending in '/'; "" when it cannot be made.
// Making the first folder in a directory removes the folders that dead processes of this user left there.
std::string temp_folder_in(const std::string& dir);
