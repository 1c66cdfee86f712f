// The layer's string table, as the module "USER": every text the layer itself shows comes from here.
#include "user/system_strings.h"

#include "module.h"
#include "winbase.h"
#include "winuser.h"

namespace {

// Keeps the layer's texts in one table, registers it as a module and reads single entries back by
// id through LoadString, the call programs use for their own strings. An entry with %s is returned
// as it stands; filling it in is left to the caller.
const ResourceString kStrings[] = {
    {kStrButtonBase + IDOK, "OK"},
    {kStrButtonBase + IDCANCEL, "Cancel"},
    {kStrButtonBase + IDABORT, "&Abort"},
    {kStrButtonBase + IDRETRY, "&Retry"},
    {kStrButtonBase + IDIGNORE, "&Ignore"},
    {kStrButtonBase + IDYES, "&Yes"},
    {kStrButtonBase + IDNO, "&No"},
    {kStrHelpCaption, "%s - Help"},
    {kStrHelpIndex, "&Index"},
    {kStrHelpBack, "&Back"},
    {kStrHelpMissingFile, "Cannot find the help file %s."},
    {kStrHelpMissingKey, "There is no help topic for \"%s\"; the index is shown instead."},
    {kStrHelpIndexHeading, "Index"},
    {kStrHelpBoxCaption, "Help"},
};

}  // namespace

TAVRIN_MODULE(user, "USER", nullptr, kStrings, nullptr);

std::string system_string(UINT id) {
  char buffer[256];
  const int n = LoadString(GetModuleHandle("USER"), id, buffer, sizeof buffer);
  // LoadString's count leaves out the terminator; zero becomes an empty string.
  return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}
