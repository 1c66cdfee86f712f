// Editing rules of the single-line edit: the limit counts characters, and a selection is replaced as one step.
#include "user/edit_text.h"

#include <algorithm>
#include <cctype>

namespace {

// Carries out edits on a text with a caret and an anchor, both kept between 0 and the length. Both
// deletions first select one character when nothing is selected and then leave the work to
// replace_selection, where the limit is applied; set_text does not apply it.
bool is_word_char(char c) { return !std::isspace(static_cast<unsigned char>(c)); }

}  // namespace

void EditText::set_text(std::string text) {
  m_text = std::move(text);
  m_caret = m_anchor = 0;
}

void EditText::set_limit(int characters) { m_limit = characters > 0 ? characters : kDefaultLimit; }

void EditText::select(int anchor, int caret) {
  m_anchor = std::clamp(anchor, 0, length());
  m_caret = std::clamp(caret, 0, length());
}

void EditText::move_caret(int position, bool extend) {
  m_caret = std::clamp(position, 0, length());
  if (!extend) m_anchor = m_caret;
}

bool EditText::replace_selection(const std::string& typed, bool& hit_limit) {
  const int start = selection_start(), end = selection_end();
  // The selection counts as free: with a limit of 5 and 2 of "abcde" selected there is room for 2.
  const int room = m_limit - (length() - (end - start));
  hit_limit = room < static_cast<int>(typed.size());
  const std::string fitted = typed.substr(0, static_cast<size_t>(std::max(0, room)));
  if (fitted.empty() && start == end) return false;
  if (fitted.empty() && hit_limit) return false;  // typing into a full edit leaves its selection alone
  m_text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), fitted);
  m_caret = m_anchor = start + static_cast<int>(fitted.size());
  return true;
}

bool EditText::delete_forward() {
  if (!has_selection()) {
    if (m_caret >= length()) return false;
    m_anchor = m_caret + 1;
  }
  bool unused;
  return replace_selection("", unused);
}

bool EditText::delete_backward() {
  if (!has_selection()) {
    if (m_caret == 0) return false;
    m_anchor = m_caret - 1;
  }
  bool unused;
  return replace_selection("", unused);
}

int EditText::word_start_before(int position) const {
  // Blanks first, then the word: from 4 in "one two" it goes back to 3 and on to 0.
  int p = std::clamp(position, 0, length());
  while (p > 0 && !is_word_char(m_text[p - 1])) --p;
  while (p > 0 && is_word_char(m_text[p - 1])) --p;
  return p;
}

int EditText::word_end_after(int position) const {
  // The word first, then the blanks after it: from 1 in "one two" it stops at 4, where the next
  // word starts.
  int p = std::clamp(position, 0, length());
  while (p < length() && is_word_char(m_text[p])) ++p;
  while (p < length() && !is_word_char(m_text[p])) ++p;
  return p;
}
