// The small pictures of menus: check marks, submenu arrows, and the system and restore boxes that a
// maximised document puts into its frame's menu bar. OBM_CLOSE and OBM_RESTORE are drawn with the same code.
#pragma once

#include "gdi/region.h"
#include "winuser.h"

void draw_document_system_box(HDC hdc, const IRect& box);
void draw_restore_box(HDC hdc, const IRect& box, bool pressed);
void draw_check_mark(HDC hdc, int x, int y, COLORREF colour);
void draw_submenu_arrow(HDC hdc, int x, int y, COLORREF colour);
void fill_sys_color(HDC hdc, const IRect& r, int sys_color);
