// Test fixture of the image store: a private directory as temporary directory 1, plenty of faked free space,
// a memory budget chosen per test, and checks that every test frees what it made.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "imgbank.h"
#include "imgbank_testing.h"
#include "testing.h"

// Where blocks land: Memory leaves a large budget; File sets one below the reserve, so every block goes to a file.
enum class Backing { Memory, File };

inline const char* backing_name(Backing b) { return b == Backing::Memory ? "Memory" : "File"; }

class ImgbankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/imgbank-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = std::string(pattern) + "/";
    imgbank_testing::reset_temp_dirs();
    imgbank_testing::set_temp_dir(0, m_dir.c_str());
    imgbank_testing::set_free_space([](const char*) -> int64_t { return int64_t(1) << 40; });
    imgbank_testing::script_temp_drive_dialog({});
    use(Backing::Memory);
    tavrin_testing::clear_message_boxes();
    tavrin_testing::script_message_boxes({});
  }
  void TearDown() override {
    tavrin_testing::fail_allocation_after(0);
    tavrin_testing::set_global_budget(kLargeBudget);
    imgbank_testing::set_free_space(nullptr);
    imgbank_testing::reset_temp_dirs();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  void use(Backing backing) {
    tavrin_testing::set_global_budget(backing == Backing::Memory ? kLargeBudget : kSmallBudget);
  }

  size_t reports() const { return tavrin_testing::recorded_message_boxes().size(); }
  std::string last_report() const {
    const auto& boxes = tavrin_testing::recorded_message_boxes();
    return boxes.empty() ? std::string() : boxes.back().text;
  }

  static constexpr DWORD kLargeBudget = 512u << 20;
  static constexpr DWORD kSmallBudget = 300000;  // below the reserve, above a chunk buffer
  std::string m_dir;
};

inline WORD kind_of(LONG handle) { return HIWORD(handle); }
