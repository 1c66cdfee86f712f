// Templates of the table editors: 10513 shows the two quantisation tables as 8 x 8 grids side by side, each with
// its scaling and file buttons below; 10617 shows the 16 band entries as two columns of (Ss, Se) pairs.
#include "dialog_ids.h"
#include "dialog_templates.h"

namespace {

// Builds the item lists of the two table editors at compile time and ends in the two templates
// that point at them. table_items and band_items work out positions and control ids from an
// entry's index, join_items appends the common buttons, and each template takes the address and
// length of the joined array. Those arrays have static storage, so the pointers hold for the whole
// run.
constexpr DWORD kCell = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_RIGHT;

// A braced initialiser refuses to narrow a computed int, so positions made from variables pass
// through this cast; plain literals that fit need none.
constexpr int16_t at(int value) { return static_cast<int16_t>(value); }

// ---- 10513: quantisation tables ------------------------------------------------------------------
constexpr int kCellWidth = 18, kCellHeight = 12, kCellStepX = 20, kCellStepY = 14;
constexpr int kGridTop = 16;
// The cells span 7 * 20 + 18 = 158 units and start 6 in from the left edge, which leaves 8 at the
// right.
constexpr int kTableWidth = 172;  // one group: 8 cells and their margins

struct TableIds {
  const char* caption;
  int first_cell, multiplier, addend, scale, defaults, load, save;
};

// One group box, 64 cells, five scaling items and three file buttons make 73. The count must match
// what table_items writes: one item too many fails to compile, one too few leaves a blank item at
// the end.
constexpr size_t kTableItems = 1 + 64 + 5 + 3;

// Lays out one table's group with its left edge at `left`; both tables share this code and differ
// only in ids, captions and that offset.
constexpr std::array<DialogItemTemplate, kTableItems> table_items(const TableIds& ids, int left) {
  std::array<DialogItemTemplate, kTableItems> items{};
  size_t n = 0;
  items[n++] = {ids.caption, kNoId, "BUTTON", kGroupBox, at(left), 4, at(kTableWidth), 166};
  for (int k = 0; k < 64; ++k) {
    // Ids run row by row with the cells, so cell k is found as first_cell + k. For the luminance
    // table k = 63 gives id 164, at x = left + 146 and y = 114.
    items[n++] = {"", static_cast<WORD>(ids.first_cell + k), "EDIT", kCell, at(left + 6 + (k % 8) * kCellStepX),
                  at(kGridTop + (k / 8) * kCellStepY), at(kCellWidth), at(kCellHeight)};
  }
  // The scaling row starts at 16 + 8 * 14 + 4 = 132 and the file buttons at 150; they end at 164,
  // inside the group box, whose bottom is at 170.
  const int row = kGridTop + 8 * kCellStepY + 4;
  items[n++] = {"Multiply", kNoId, "STATIC", kText, at(left + 6), at(row + 2), 28, 8};
  items[n++] = {"", static_cast<WORD>(ids.multiplier), "EDIT", kCell, at(left + 36), at(row), 20, 12};
  items[n++] = {"add", kNoId, "STATIC", kText, at(left + 62), at(row + 2), 14, 8};
  items[n++] = {"", static_cast<WORD>(ids.addend), "EDIT", kCell, at(left + 78), at(row), 20, 12};
  items[n++] = {"Apply", static_cast<WORD>(ids.scale), "BUTTON", kPush, at(left + 106), at(row - 1), 50, 14};
  const int buttons = row + 18;
  items[n++] = {"Default", static_cast<WORD>(ids.defaults), "BUTTON", kPush, at(left + 6), at(buttons), 50, 14};
  items[n++] = {"Load...", static_cast<WORD>(ids.load), "BUTTON", kPush, at(left + 60), at(buttons), 50, 14};
  items[n++] = {"Save...", static_cast<WORD>(ids.save), "BUTTON", kPush, at(left + 114), at(buttons), 50, 14};
  return items;
}

constexpr TableIds kLuminance = {"&Luminance",  kIdLuminance, kIdLumMultiplier, kIdLumAddend,
                                 kIdLumScale,   kIdLumDefault, kIdLumLoad,      kIdLumSave};
constexpr TableIds kChrominance = {"C&hrominance", kIdChrominance, kIdChrMultiplier, kIdChrAddend,
                                   kIdChrScale,    kIdChrDefault,  kIdChrLoad,       kIdChrSave};

constexpr std::array<DialogItemTemplate, 2> kQuantButtons = {{
    {"OK", IDOK, "BUTTON", kDefault, 252, 176, 50, 14},
    {"Cancel", IDCANCEL, "BUTTON", kPush, 306, 176, 50, 14},
}};

// The second group starts at 184, which is 6 units after the first one ends at 6 + 172 = 178. It
// ends at 356, leaving the same margin in the dialog's width of 362.
constexpr auto kQuantItems =
    join_items(join_items(table_items(kLuminance, 6), table_items(kChrominance, 184)), kQuantButtons);

// ---- 10617: band table ---------------------------------------------------------------------------
constexpr const char* kEntryNames[16] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                         "8", "9", "10", "11", "12", "13", "14", "15"};
constexpr int kColumnWidth = 84, kRowStep = 14, kFirstRow = 18;
constexpr size_t kBandItems = 2 * 3 + 16 * 3;  // two column heads of three texts, three items per entry

// Writes the two column heads first, then the 16 entries, eight to a column; the total must stay
// equal to kBandItems.
constexpr std::array<DialogItemTemplate, kBandItems> band_items() {
  std::array<DialogItemTemplate, kBandItems> items{};
  size_t n = 0;
  for (int column = 0; column < 2; ++column) {
    const int left = 8 + column * kColumnWidth;
    items[n++] = {"Band", kNoId, "STATIC", kText, at(left), 6, 20, 8};
    items[n++] = {"Start", kNoId, "STATIC", kText, at(left + 26), 6, 22, 8};
    items[n++] = {"End", kNoId, "STATIC", kText, at(left + 52), 6, 22, 8};
  }
  for (int k = 0; k < 16; ++k) {
    // Entry 9 falls in the second column, second row: left = 92 and y = 32.
    const int left = 8 + (k / 8) * kColumnWidth, y = kFirstRow + (k % 8) * kRowStep;
    items[n++] = {kEntryNames[k], kNoId, "STATIC", kTextRight, at(left), at(y + 2), 14, 8};
    // Each entry takes two neighbouring ids, start then end, so entry 9 has 268 and 269 and the
    // last entry ends the range at 281.
    items[n++] = {"", static_cast<WORD>(kIdBandFirst + 2 * k), "EDIT", kCell, at(left + 26), at(y), 22, 12};
    items[n++] = {"", static_cast<WORD>(kIdBandFirst + 2 * k + 1), "EDIT", kCell, at(left + 52), at(y), 22, 12};
  }
  return items;
}

constexpr std::array<DialogItemTemplate, 6> kBandButtons = {{
    {"OK", IDOK, "BUTTON", kDefault, 180, 6, 50, 14},
    {"Cancel", IDCANCEL, "BUTTON", kPush, 180, 22, 50, 14},
    {"&Default", kIdBandDefault, "BUTTON", kPush, 180, 50, 50, 14},
    {"C&lear", kIdBandClear, "BUTTON", kPush, 180, 66, 50, 14},
    {"L&oad...", kIdBandLoad, "BUTTON", kPush, 180, 94, 50, 14},
    {"&Save...", kIdBandSave, "BUTTON", kPush, 180, 110, 50, 14},
}};

constexpr auto kSpectralItems = join_items(band_items(), kBandButtons);

}  // namespace

// The item count comes from the array itself, so adding an item needs no change here, though the
// dialog's size is fixed by hand.
const DialogTemplate kQuantTemplate = {kDialogStyle,          0,  0, 362, 196, "Quantization Tables", kDialogFont,
                                       kDialogPoints, kQuantItems.data(), kQuantItems.size()};
const DialogTemplate kSpectralTemplate = {kDialogStyle, 0, 0, 238, 134, "Spectral Selection", kDialogFont,
                                          kDialogPoints, kSpectralItems.data(), kSpectralItems.size()};
