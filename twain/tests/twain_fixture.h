// The fixture of the manager and source tests: an empty screen, a settings folder of the test's own, and the
// program driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "program_driver.h"

class TwainTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets the user's default source as a previous Select Source would have.
  void choose_default(const char* product_name);
  // Brings the driver to a state of the protocol (2 … 7), the way a program gets there; memory transfer for 7.
  void reach(int state);

  std::unique_ptr<ProgramDriver> program;
  std::string config;
};

// Environment variables set for one test and restored after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();

 private:
  std::string m_name;
  std::string m_old;
  bool m_had;
};
