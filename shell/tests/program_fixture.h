// A running Tavrin inside the test process: the start-up steps of WinMain up to the message loop, with the
// settings file in a directory of the test's own. Tests drive it through the window procedures and the queue.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "windows.h"

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a picture through add_file, as Open would, and lets the views paint.
  HWND open_picture(const std::string& path);
  // An image object of the given size and depth (1: black and white, 8: a 256-colour palette picture, 80: 8-bit
  // gray, 24).
  LONG make_image(int width, int height, int depth);
  // A picture file of make_image's picture in the test's directory.
  std::string make_picture(const char* name, int width, int height, int depth);
  void idle();
  HWND view_of(HWND document);
  std::string title_of(HWND hwnd);

  std::string m_dir;  // ends in '/'; TavrinPath during the test
};
