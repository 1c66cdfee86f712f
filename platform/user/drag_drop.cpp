// Dropped files: the HDROP block is a small header followed by the names, each ending in a NUL, and one more NUL.
// A program may pass any handle, so every read is bounded by the block's size.
#include "user/drag_drop.h"

#include <cstring>

#include "winbase.h"
#include "winuser.h"

namespace {

struct DropHeader {
  WORD pFiles;  // where the names begin, from the start of the block
  POINT pt;
  BOOL fNC;
};

constexpr UINT kCountQuery16 = 0xFFFF;

// The block of a drop list, locked, with its size; null when the handle names none.
const char* lock_list(HDROP drop, DWORD& size) {
  size = GlobalSize(drop);
  const char* block = size >= sizeof(DropHeader) ? static_cast<const char*>(GlobalLock(drop)) : nullptr;
  if (!block) return nullptr;
  DropHeader header;
  std::memcpy(&header, block, sizeof header);
  if (header.pFiles < sizeof(DropHeader) || header.pFiles > size) {
    GlobalUnlock(drop);
    return nullptr;
  }
  return block;
}

}  // namespace

HDROP make_drop_list(const std::vector<std::string>& files, POINT point, bool nonclient) {
  DWORD size = sizeof(DropHeader) + 1;
  for (const std::string& name : files) size += static_cast<DWORD>(name.size() + 1);
  const HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size);
  char* block = drop ? static_cast<char*>(GlobalLock(drop)) : nullptr;
  if (!block) {
    if (drop) GlobalFree(drop);
    return 0;
  }
  const DropHeader header{sizeof(DropHeader), point, nonclient ? TRUE : FALSE};
  std::memcpy(block, &header, sizeof header);
  char* name_at = block + sizeof header;
  for (const std::string& name : files) {
    std::memcpy(name_at, name.c_str(), name.size() + 1);
    name_at += name.size() + 1;
  }
  GlobalUnlock(drop);
  return drop;
}

extern "C" {

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (!IsWindow(hwnd)) return;
  const LONG style = GetWindowLong(hwnd, GWL_EXSTYLE);
  SetWindowLong(hwnd, GWL_EXSTYLE, accept ? style | WS_EX_ACCEPTFILES : style & ~WS_EX_ACCEPTFILES);
}

UINT DragQueryFile(HDROP drop, UINT file, LPSTR buffer, UINT size) {
  DWORD block_size = 0;
  const char* block = lock_list(drop, block_size);
  if (!block) return 0;
  DropHeader header;
  std::memcpy(&header, block, sizeof header);
  const bool count_asked = file == kCountQuery16 || file == static_cast<UINT>(-1);
  UINT index = 0, result = 0;
  for (DWORD at = header.pFiles; at < block_size && block[at];) {
    const void* end = std::memchr(block + at, 0, block_size - at);
    if (!end) break;  // a name without its NUL is no name
    const UINT length = static_cast<UINT>(static_cast<const char*>(end) - (block + at));
    if (!count_asked && index == file) {
      result = length;
      if (buffer && size > 0) {
        result = length < size ? length : size - 1;
        std::memcpy(buffer, block + at, result);
        buffer[result] = '\0';
      } else if (buffer) {
        result = 0;
      }
      break;
    }
    ++index;
    at += length + 1;
  }
  GlobalUnlock(drop);
  return count_asked ? index : result;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  DWORD size = 0;
  const char* block = lock_list(drop, size);
  if (!block || !point) {
    if (block) GlobalUnlock(drop);
    return FALSE;
  }
  DropHeader header;
  std::memcpy(&header, block, sizeof header);
  GlobalUnlock(drop);
  *point = header.pt;
  return !header.fNC;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }

}  // extern "C"
