// The presentation of message boxes, kept apart from their recording and scripting so a drawn box can take over.
// A presenter must return one of the ID* answers of the style's buttons.
#pragma once

#include "windef.h"

using MessageBoxPresenter = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// Installs the presenter that shows unscripted boxes (nullptr: answer the default button and print to stderr);
// returns the one it replaces.
MessageBoxPresenter set_message_box_presenter(MessageBoxPresenter presenter);

struct ButtonSet {
  int answers[3];
  int count;
};
// The buttons of the style's button set (MB_TYPEMASK), left to right; an unknown set shows OK alone.
ButtonSet buttons_of(UINT style);
// What a box that cannot be shown does: its caption and text go to stderr and its default button answers.
int answer_unshown(LPCSTR text, LPCSTR caption, UINT style);

// The answer of the default button (MB_DEFBUTTONn) of the style's button set.
int default_message_box_answer(UINT style);
