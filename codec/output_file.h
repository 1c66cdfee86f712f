// The output of a compression: written under a temporary name beside the chosen one and put in its place only
// when complete, so that a failed or aborted job never touches an existing file of that name.
#pragma once

#include "windows.h"

// Creates the temporary file for `final_name`; HFILE_ERROR when it cannot be made.
HFILE create_output_beside(const char* final_name);
// Closes the file and renames it over the final name (keeping an existing file's permissions); false on failure.
bool commit_output(HFILE file);
// Closes and deletes the temporary file.
void discard_output(HFILE file);
