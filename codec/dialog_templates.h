// The templates of the codec's dialogs, in dialog units of the layer's UI font, and the resource table that the
// program module lists so that DialogBox finds them by number.
#pragma once

#include <array>
#include <cstddef>

#include "module.h"
#include "windows.h"

extern const DialogTemplate kSequentialTemplate;
extern const DialogTemplate kProgressiveTemplate;
extern const DialogTemplate kDpcmTemplate;
extern const DialogTemplate kLoadTableTemplate;
extern const DialogTemplate kSaveTableTemplate;
extern const DialogTemplate kQuantTemplate;
extern const DialogTemplate kSpectralTemplate;
extern const DialogTemplate kResultTemplate;
extern const DialogTemplate kStepTemplate;
extern const DialogTemplate kImageInfoTemplate;

constexpr size_t kCodecDialogCount = 10;
extern const ResourceItem kCodecDialogResources[kCodecDialogCount];

// Templates share runs of items (the file name and lists); joined at compile time they stay one constant each.
template <size_t A, size_t B>
constexpr std::array<DialogItemTemplate, A + B> join_items(const std::array<DialogItemTemplate, A>& a,
                                                           const std::array<DialogItemTemplate, B>& b) {
  std::array<DialogItemTemplate, A + B> out{};
  for (size_t i = 0; i < A; ++i) out[i] = a[i];
  for (size_t i = 0; i < B; ++i) out[A + i] = b[i];
  return out;
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr char kDialogFont[] = "MS Sans Serif";
constexpr WORD kDialogPoints = 8;
constexpr WORD kNoId = 0xFFFF;  // static texts that nothing addresses

constexpr DWORD kText = WS_VISIBLE | SS_LEFT;
constexpr DWORD kTextRight = WS_VISIBLE | SS_RIGHT;
constexpr DWORD kEditStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
