// The program's icon table: every row a full row of palette digits or transparency, so nothing reads past a row.
#include <gtest/gtest.h>

#include <cstring>

#include "program_icon.h"

namespace {

TEST(ProgramIcon, EveryRowHas32PaletteDigitsOrTransparentPixels) {
  for (int row = 0; row < 32; ++row) {
    SCOPED_TRACE(row);
    ASSERT_NE(kProgramIconRows[row], nullptr);
    ASSERT_EQ(std::strlen(kProgramIconRows[row]), 32u);
    EXPECT_EQ(std::strspn(kProgramIconRows[row], "0123456789ABCDEF."), 32u) << kProgramIconRows[row];
  }
}

}  // namespace
