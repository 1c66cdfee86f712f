// The demo's string table and module definition; every text it shows comes from here.
#include <string>

#include "demo.h"
#include "module.h"

namespace {

// Holds the demo's texts by identifier, registers them together with the menu resources as one
// module, and hands them out as C strings. RegisterDemoModule has to run before the first
// DemoText, because every lookup goes through the instance handle it stores. Texts with %
// conversions serve as formats, so their conversions must match the arguments at the place of use.
const ResourceString kStrings[] = {
    {IDS_TITLE_SCROLL, "Scrolling Text"},
    {IDS_TITLE_SHAPES, "Drawing"},
    {IDS_TITLE_PALETTE, "Palette Picture"},
    {IDS_TITLE_CLOCK, "Timer"},
    {IDS_LINE_FORMAT, "Line %d of the scrolling window: the quick brown fox jumps over the lazy dog."},
    {IDS_TICKS_FORMAT, "%d ticks"},
    {IDS_SHAPES_LABEL, "TextOut, DrawText && hatches"},
    {IDS_PALETTE_LABEL, "256 shades through DIB_PAL_COLORS"},
    {IDS_SCREENSHOT_WRITTEN, "tavrin-demo: screen written to %s\n"},
    {IDS_SCREENSHOT_FAILED, "tavrin-demo: cannot write %s\n"},
    {IDS_USAGE, "usage: tavrin-demo [--png FILE] [--ticks N]\n"},
    {IDS_TITLE_FRAME, "Tavrin Demo"},
    {IDS_ABOUT, "The system layer of Tavrin: windows, menus, accelerators and documents."},
    {IDS_PNG_MAXIMISED, "%.*s-maximised.png"},
    {IDS_BOX_TEXT, "The file 'holiday.jif' has existed, replace it?"},
    {IDS_BOX_CAPTION, "Tavrin"},
    {IDS_BOX_ANSWER, "Answer: %s"},
    {IDS_ANSWER_FIRST + 0, "OK"},
    {IDS_ANSWER_FIRST + 1, "Cancel"},
    {IDS_ANSWER_FIRST + 2, "Abort"},
    {IDS_ANSWER_FIRST + 3, "Retry"},
    {IDS_ANSWER_FIRST + 4, "Ignore"},
    {IDS_ANSWER_FIRST + 5, "Yes"},
    {IDS_ANSWER_FIRST + 6, "No"},
    {IDS_FORMAT_FIRST + 0, "Tag Image File Format (.tif)"},
    {IDS_FORMAT_FIRST + 1, "TARGA File Format (.tga)"},
    {IDS_FORMAT_FIRST + 2, "Bitmap Format of Windows (.bmp)"},
    {IDS_FORMAT_FIRST + 3, "PC Paintbrush File Format (.pcx)"},
    {IDS_FORMAT_FIRST + 4, "Graphics Interchange Format (.gif)"},
    {IDS_FORMAT_FIRST + 5, "JPEG Interchange File Format (.jif)"},
    {IDS_HELP_FILE, "DEMO.HLP"},
};

const ModuleDefinition kDemoModule = {"TAVDEMO", nullptr, 0, kStrings, sizeof(kStrings) / sizeof(kStrings[0]),
                                     kDemoResources, kDemoResourceCount};

}  // namespace

HINSTANCE hInstDemo = 0;

HINSTANCE RegisterDemoModule() {
  hInstDemo = RegisterProgramModule(&kDemoModule);
  return hInstDemo;
}

// Takes the four buffers in turn, so a returned text lasts until the fourth call after it: the
// fifth call writes over the first result. A failed lookup gives an empty string, not null.
const char* DemoText(UINT id) {
  static char buffers[4][256];
  static int next = 0;
  char* buffer = buffers[next++ % 4];
  if (LoadString(hInstDemo, id, buffer, sizeof(buffers[0])) <= 0) buffer[0] = 0;
  return buffer;
}

const char* DemoHelpPath() {
  static std::string path;
  char directory[4096];
  // The path is built once and then kept, so the returned pointer stays valid. A directory too
  // long for the buffer leaves it empty, and the next call tries again.
  if (path.empty() && GetWindowsDirectory(directory, sizeof directory) < sizeof directory)
    path = std::string(directory) + "/" + DemoText(IDS_HELP_FILE);
  return path.c_str();
}
