// The running program with a settings folder of the test's own for the manager and the sources, and the steps a
// user takes: F4, the source's dialog, Scan or Cancel, Select Source.
#pragma once

#include <string>
#include <vector>

#include "picture_rows_support.h"
#include "program_fixture.h"
#include "virtual_picture.h"

struct ScanSettings {
  PictureKind kind;
  int width;
  int height;
  int bits;
  bool unknown_size = false;
};

class AcquireTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The user's default source, as a previous Select Source would have left it.
  void choose_default(const char* product_name);
  // Runs the program's message loop until the queue is empty.
  void pump();
  // The dialog of the open source, found by its caption; 0 when none is shown.
  HWND source_dialog(const char* product_name) const;
  void fill_dialog(HWND dialog, const ScanSettings& scan);
  void press(HWND dialog, int control);
  // The documents inside the frame.
  std::vector<HWND> documents() const;
  bool menu_enabled(UINT command) const;

  std::string m_config;
};
