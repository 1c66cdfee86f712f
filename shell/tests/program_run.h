// The real tavrin executable, run headless by a test: a private program folder (the build's files linked, the
// program and its settings file its own, so a run never writes the build's TAVRIN.INI), a private lock directory,
// and a script of the user's input.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  struct Run {
    int status;
    std::string output;  // standard output and errors together
  };
  // Runs the program with these arguments (already quoted for the shell) and, when not empty, this input script.
  Run run_program(const std::string& arguments, const std::string& script = "");

  // All under one temporary folder; each ends in '/'.
  std::string m_dir;      // for the test's own files
  std::string m_bin;      // the program folder
  std::string m_runtime;  // XDG_RUNTIME_DIR: the lock and the socket
};

// The file's bytes; empty when it cannot be read.
std::vector<unsigned char> file_bytes(const std::string& path);
