// System cursors (shown by the backend), system icons (drawn with the layer's own GDI at 32 x 32) and the icons
// of a module's resources (16-colour pixel rows). A program's own cursor resources are not loaded.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "backends/backend.h"
#include "kernel/modules.h"
#include "user/cursors.h"
#include "user/window_record.h"

namespace {

// Hands out integer handles for cursors and icons and decodes them again: a handle is a base plus
// a one-based index, so there is no object behind it to free. SetCursor turns the index into a
// shape for the backend, and DrawIcon tells module icons from system icons by the range of the
// handle. Module icons are appended to a shared list on first load and stay there, which keeps
// their handles valid.
constexpr HCURSOR kCursorBase = 0x7F00;
constexpr HICON kIconBase = 0x7E00;
constexpr HICON kModuleIconBase = 0x7C00;  // up to 512 loaded module icons below the system icons

// The classic 16-colour palette that a module icon's hex digits index.
constexpr COLORREF kIconPalette[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Module icons get a handle when first loaded; the same icon keeps its handle.
std::vector<const ResourceIcon*>& loaded_icons() {
  static std::vector<const ResourceIcon*> icons;
  return icons;
}

HICON module_icon(HINSTANCE instance, uintptr_t id) {
  const ModuleDefinition* module = module_definition(instance);
  if (!module || !module->icons) return 0;
  for (size_t i = 0; i < module->icon_count; ++i) {
    const ResourceIcon* icon = &module->icons[i];
    if (icon->id != id) continue;
    auto& loaded = loaded_icons();
    // Compares addresses, not ids, so icons with the same id in two modules get different handles.
    auto found = std::find(loaded.begin(), loaded.end(), icon);
    if (found == loaded.end()) {
      // Stops at 511 entries: the last handle is then 0x7C00 + 511 = 0x7DFF, just below the first
      // system icon value.
      if (loaded.size() >= kIconBase - kModuleIconBase - 1) return 0;
      found = loaded.insert(loaded.end(), icon);
    }
    return static_cast<HICON>(kModuleIconBase + 1 + (found - loaded.begin()));
  }
  return 0;
}

// Rows shorter than 32 characters, or characters that are no hex digit, leave their pixels transparent.
void draw_module_icon(HDC hdc, int x, int y, const ResourceIcon& icon) {
  for (int row = 0; row < 32; ++row) {
    const char* pixels = icon.rows[row];
    // A null row is skipped whole, and a short row ends at its terminator.
    for (int column = 0; pixels && column < 32 && pixels[column]; ++column) {
      const char c = pixels[column];
      // Either case of letter works: 'A' and 'a' both give 10, the bright green entry of the
      // palette.
      const int index = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (index >= 0) SetPixel(hdc, x + column, y + row, kIconPalette[index]);
    }
  }
}

struct CursorName {
  uintptr_t id;
  CursorShape shape;
};

// The order fixes the handles: the entry at index i is 0x7F01 + i, so the arrow is 0x7F01.
// LoadCursor, handle_of and SetCursor all count on the same index.
const CursorName kCursors[] = {
    {32512, CursorShape::Arrow},   {32513, CursorShape::IBeam},    {32514, CursorShape::Wait},
    {32515, CursorShape::Cross},   {32516, CursorShape::UpArrow},  {32640, CursorShape::SizeAll},
    {32641, CursorShape::SizeAll}, {32642, CursorShape::SizeNWSE}, {32643, CursorShape::SizeNESW},
    {32644, CursorShape::SizeWE},  {32645, CursorShape::SizeNS},
};
constexpr int kCursorCount = sizeof(kCursors) / sizeof(kCursors[0]);

// Returns the first entry with the shape; SizeAll is listed twice, so it gives the handle of id
// 32640.
HCURSOR handle_of(CursorShape shape) {
  for (int i = 0; i < kCursorCount; ++i)
    if (kCursors[i].shape == shape) return static_cast<HCURSOR>(kCursorBase + i + 1);
  return 0;
}

void fill(HDC hdc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  // RECT has 16-bit fields here, and brace initialisation does not allow narrowing from int
  // without the casts.
  const RECT rc{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

// A round sign with a letter: the hand (stop), question and information icons.
void sign(HDC hdc, int x, int y, COLORREF face, COLORREF ink, const char* letter) {
  HBRUSH brush = CreateSolidBrush(face);
  HGDIOBJ old_brush = SelectObject(hdc, brush);
  HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  Ellipse(hdc, x + 2, y + 2, x + 30, y + 30);
  // The old pen and brush go back first, because a brush must not be deleted while a DC still has
  // it selected.
  SelectObject(hdc, old_pen);
  SelectObject(hdc, old_brush);
  DeleteObject(brush);
  // A negative height asks for characters 18 units high, not counting the internal leading.
  HFONT font = CreateFont(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_ROMAN, "Tms Rmn");
  HGDIOBJ old_font = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, ink);
  RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 32), static_cast<int16_t>(y + 32)};
  DrawText(hdc, letter, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, old_font);
  DeleteObject(font);
}

}  // namespace

// Opposite corners share a diagonal cursor, and the grow box acts as a bottom-right corner. Codes
// not listed, the client area among them, get the arrow.
HCURSOR cursor_for_hit(int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return handle_of(CursorShape::SizeWE);
    case HTTOP: case HTBOTTOM: return handle_of(CursorShape::SizeNS);
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTGROWBOX: return handle_of(CursorShape::SizeNWSE);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return handle_of(CursorShape::SizeNESW);
    default: return handle_of(CursorShape::Arrow);
  }
}

extern "C" {

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  // The name must be an integer id stored in the pointer; string names and module instances give
  // 0.
  if (instance || !IS_INTRESOURCE(name)) return 0;
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  for (int i = 0; i < kCursorCount; ++i)
    if (kCursors[i].id == id) return static_cast<HCURSOR>(kCursorBase + i + 1);
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  UserState& s = user_state();
  const HCURSOR previous = s.cursor;
  s.cursor = cursor;
  const int index = cursor - kCursorBase - 1;
  // Both bounds are needed before the table is indexed. Other values, 0 included, are still stored
  // and returned by GetCursor, but the backend keeps the shape it shows.
  if (cursor > kCursorBase && index < kCursorCount) backend().set_cursor(kCursors[index].shape);
  return previous;
}

HCURSOR GetCursor(void) { return user_state().cursor; }

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return 0;
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (instance) return module_icon(instance, id);
  // Ids 32512 to 32516 become 0x7E01 to 0x7E05; 32513, for example, is 0x7E02 and is drawn by case
  // 2 of DrawIcon.
  return (id >= 32512 && id <= 32516) ? static_cast<HICON>(kIconBase + (id - 32512) + 1) : 0;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  // The bounds are exclusive because indexes start at one, so neither base value is a module icon
  // handle.
  if (icon > kModuleIconBase && icon < kIconBase) {
    const size_t index = icon - kModuleIconBase - 1;
    // Catches values inside the module range that LoadIcon has not given out yet.
    if (index >= loaded_icons().size()) return FALSE;
    draw_module_icon(hdc, x, y, *loaded_icons()[index]);
    return TRUE;
  }
  switch (icon - kIconBase) {
    case 1:  // application: a small window
      // Each fill covers part of the one before, so the order matters: black outline, white inside
      // one pixel smaller, then the blue title bar.
      fill(hdc, x + 2, y + 4, x + 30, y + 28, RGB(0, 0, 0));
      fill(hdc, x + 3, y + 5, x + 29, y + 27, RGB(255, 255, 255));
      fill(hdc, x + 3, y + 5, x + 29, y + 10, RGB(0, 0, 128));
      return TRUE;
    case 2: sign(hdc, x, y, RGB(255, 0, 0), RGB(255, 255, 255), "X"); return TRUE;
    case 3: sign(hdc, x, y, RGB(255, 255, 255), RGB(0, 0, 128), "?"); return TRUE;
    case 4: sign(hdc, x, y, RGB(255, 255, 0), RGB(0, 0, 0), "!"); return TRUE;
    case 5: sign(hdc, x, y, RGB(255, 255, 255), RGB(0, 0, 128), "i"); return TRUE;
    default: return FALSE;
  }
}

}  // extern "C"
