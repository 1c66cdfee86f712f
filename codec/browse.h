// The file name, directory and file lists that the compression dialogs and the table file dialogs share
// (controls 801, 803, 804, 805). Listing a directory makes it the current one, as the classic listing did, so a
// typed name always joins the directory the user sees.
#pragma once

#include <string>

#include "typed_names.h"
#include "windows.h"

constexpr size_t kPathChars = 128;  // SaveName, CurrentPath and the job record's file name
constexpr size_t kExtChars = 32;

extern char CurrentPath[kPathChars];  // the directory listed next; empty: the current directory
extern char DefSpec[kPathChars];      // the pattern of the file list
extern char DefExt[kExtChars];        // the extension a typed name without one gets

// Lists CurrentPath + DefSpec: directories into 805, matching files into 804, the directory into 803, DefSpec
// into 801. CurrentPath then holds the directory now current, so the next listing comes back to it.
void UpdateListBox(HWND dialog);
// Takes the extension of a pattern such as "*.qt" as the default extension; "*.*" leaves it as it is.
void ChangeDefExt(char (&ext)[kExtChars], const char* typed_pattern);
// Splits a name after its last '/': the directory part (with the '/') and the pattern. No '/': no directory.
void SeparateFile(const std::string& name, std::string& dir, std::string& pattern);
// Appends the extension when the file part of the name has no '.'.
void AddExt(std::string& name, const char* ext);

// The name typed in 801 as a full path: an absolute name as typed, "~/" in the home directory, anything else in
// the current directory; with AddExt(DefExt). Empty when the path would not fit kPathChars.
std::string typed_file_path(const char* typed);

// What a typed name asks the dialog to do before it can be a file.
enum class TypedName { File, Empty, Listed };
// Lists again when the text is a pattern ('*' or '?': its directory part becomes CurrentPath, the pattern
// DefSpec and its extension DefExt) or names a directory (listed with DefSpec). An empty text does nothing.
TypedName browse_typed_name(HWND dialog, const char* typed);
// OK of a file dialog: a pattern or a directory lists again and nothing typed does nothing (empty results); a
// name becomes its full path, or is reported (10014) when the path would not fit and gives an empty result.
std::string chosen_file_path(HWND dialog);
// Selection change in 804: a file's name goes into 801, all selected. Returns true for a file.
bool take_listed_file(HWND dialog);
// Selection change in 805: lists the chosen directory with DefSpec. Returns true when it listed one.
bool enter_listed_directory(HWND dialog);
// Puts a name into 801, all of it selected, so that typing replaces it.
void show_name(HWND dialog, const char* name);
// 801's text (at most kPathChars - 1 characters).
std::string name_field_text(HWND dialog);
