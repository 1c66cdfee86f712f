// What a name typed into a file dialog stands for. The program's file dialogs and the codec's compression and
// table dialogs resolve names the same way.
#pragma once

#include <string>

// The current directory with a trailing '/'; "" when it cannot be read (names then stay relative).
std::string Get_Current_Path();
// "~" and "~/..." in the home directory; any other name, or one without a home to go to, as typed.
std::string home_expanded(const std::string& name);
// An absolute name as typed, "~/" in the home directory, anything else in the current directory.
std::string typed_name_path(const std::string& name);
