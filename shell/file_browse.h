// Browsing, shared by the Open and Save dialogs: the name field (29) holds a file name or a pattern, list 31 the
// files that match the pattern, list 32 the directories and "/", static 30 the current directory. Browsing
// changes the program's current directory, and the change outlasts the dialog: relative names are taken from it.
#pragma once

#include <string>

#include "windows.h"

// 1 when the text holds '*' or '?', else 0.
int Check_Wild(LPCSTR text);
// Nonzero when the path names a file that the system can open (a directory is not a file).
int FileExists(LPCSTR path);
// With a wildcard in the name field: browses (SetSelect) and returns 0, so the dialog stays. Otherwise 1: the field
// holds the answer.
int SelectFile(HWND hDlg);
// Moves into the directory the name field names, lists it, and leaves the field's pattern, in lower case, there.
void SetSelect(HWND hDlg);

// The pattern that lists the file part of a name: no dot or two dots list every file ("*.*"), one dot the names
// with its extension, three or more dots are a pattern as typed. A part that begins with a dot and holds a
// wildcard stays as typed too: it asks for hidden files, which are listed only then.
std::string browse_pattern(const std::string& file_part);
// The path a name typed into a file dialog stands for: an absolute path as it is, "~/" the home directory, anything
// else in the current directory. Empty when it does not fit kFilePathSize.
std::string typed_path(const std::string& name);
// The text of the name field (at most a path's length).
std::string file_name_text(HWND hDlg);
// The selected entry of a list, whole ("" when none is selected).
std::string selected_entry(HWND hDlg, int list);
// The directory selected in list 32 as a name to put in front of a pattern ("sub/", "../" or "/"); "" for none.
std::string selected_directory(HWND hDlg);
// The part of a name behind its last '/'.
std::string file_part_of(const std::string& name);
