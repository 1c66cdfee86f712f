// The manager's module record: DSM_Entry and the "Select Source" dialog.
#include "dsm_entry.h"
#include "module.h"
#include "select_source_dialog.h"
#include "windows.h"

namespace {

constexpr DWORD kVisible = WS_VISIBLE;
// The dialog procedure works by these ids: it fills and reads kSelectSourceList, and IDOK and
// IDCANCEL end the dialog. LBS_NOTIFY is needed for the list to report double-clicks, which count
// as Select.
const DialogItemTemplate kSelectSourceItems[] = {
    {"&Sources:", 102, "STATIC", kVisible | SS_LEFT, 6, 6, 100, 8},
    {"", kSelectSourceList, "LISTBOX", kVisible | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 6, 16, 130, 60},
    {"&Select", IDOK, "BUTTON", kVisible | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 144, 16, 44, 14},
    {"Cancel", IDCANCEL, "BUTTON", kVisible | WS_TABSTOP | BS_PUSHBUTTON, 144, 34, 44, 14},
};
const DialogTemplate kSelectSource = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 40, 40, 194, 82,
                                      "Select Source", "Helv", 8, kSelectSourceItems, std::size(kSelectSourceItems)};

const ModuleExport kExports[] = {TAVRIN_EXPORT(1, DSM_Entry)};
// The name must equal the one run_select_source_dialog passes to DialogBox, or the template is not
// found.
const ResourceItem kResources[] = {
    {RT_DIALOG, MAKEINTRESOURCE(kSelectSourceDialog), &kSelectSource, sizeof kSelectSource},
};

}  // namespace

TAVRIN_MODULE(twain, "TWAIN", kExports, nullptr, kResources);
