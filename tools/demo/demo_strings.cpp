// The demo's string table and module definition; every text it shows comes from here.
#include "demo.h"
#include "module.h"

namespace {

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
};

const ModuleDefinition kDemoModule = {"TAVDEMO", nullptr, 0, kStrings, sizeof(kStrings) / sizeof(kStrings[0]), nullptr, 0};

}  // namespace

HINSTANCE hInstDemo = 0;

HINSTANCE RegisterDemoModule() {
  hInstDemo = RegisterProgramModule(&kDemoModule);
  return hInstDemo;
}

const char* DemoText(UINT id) {
  static char buffers[4][256];
  static int next = 0;
  char* buffer = buffers[next++ % 4];
  if (LoadString(hInstDemo, id, buffer, sizeof(buffers[0])) <= 0) buffer[0] = 0;
  return buffer;
}
