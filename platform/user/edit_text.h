// The text and selection of a single-line edit, apart from any window: what typing, deleting and moving the
// caret do. Positions are character offsets; the anchor stays put while Shift or a drag extends the selection.
#pragma once

#include <string>

class EditText {
 public:
  static constexpr int kDefaultLimit = 30000;

  const std::string& text() const { return m_text; }
  int length() const { return static_cast<int>(m_text.size()); }
  int caret() const { return m_caret; }
  int anchor() const { return m_anchor; }
  int selection_start() const { return m_caret < m_anchor ? m_caret : m_anchor; }
  int selection_end() const { return m_caret < m_anchor ? m_anchor : m_caret; }
  bool has_selection() const { return m_caret != m_anchor; }
  int limit() const { return m_limit; }

  void set_text(std::string text);  // the caret goes to the start
  void set_limit(int characters);   // 0 or less: the default limit
  void select(int anchor, int caret);  // clamped to the text
  void move_caret(int position, bool extend);

  // Replaces the selection with as much of `typed` as the limit leaves room for; false when nothing fitted
  // (the caller beeps and reports EN_MAXTEXT) or the text did not change.
  bool replace_selection(const std::string& typed, bool& hit_limit);
  bool delete_forward();
  bool delete_backward();

  int word_start_before(int position) const;
  int word_end_after(int position) const;

 private:
  std::string m_text;
  int m_caret = 0, m_anchor = 0;
  int m_limit = kDefaultLimit;
};
