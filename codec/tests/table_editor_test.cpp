// The quantisation and band table editors and their table files: typing, defaults, scaling, the checks and their
// messages, and files saved and loaded through the table folders.
#include <cstring>
#include <filesystem>

#include "GBLDATA.h"
#include "JPEG.h"
#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "option_dialogs.h"
#include "options.h"
#include "table_file_dialogs.h"
#include "testing.h"
#include "testing_screen.h"

namespace {

// One substitution into an otherwise valid table. The five cases sit on and just outside both
// limits, 1 and 255, with -1 added for the sign.
struct QtCase {
  int16_t changed_value;  // at natural position 9
  bool valid;
};

TEST(TableChecks, CheckQTAcceptsOnlyValuesFromOneTo255) {
  constexpr QtCase kCases[] = {{1, true}, {255, true}, {0, false}, {256, false}, {-1, false}};
  for (const QtCase& c : kCases) {
    int16_t values[64];
    // The other 63 values hold 16, which is in range, so the verdict depends on position 9 alone.
    for (int16_t& v : values) v = 16;
    values[9] = c.changed_value;
    EXPECT_EQ(CheckQT(values), c.valid ? 1 : 0) << c.changed_value;
  }
}

// A band table is 16 pairs of bytes: entry k keeps its first position at 2k and its last at 2k +
// 1, both inclusive.
struct BtCase {
  const char* what;
  std::vector<std::pair<int, int>> entries;  // from entry 0; the rest are (0, 0)
  bool valid;
};

// Entry 0 has its own rule: it may start at 0, while a later entry may hold 0 only as the unused
// pair (0, 0). Ranges are inclusive, so (1, 4) and (4, 7) collide on position 4, but (0, 5) and
// (6, 63) do not.
TEST(TableChecks, CheckBTRefusesBrokenRangesZerosInLaterEntriesAndOverlaps) {
  const BtCase cases[] = {
      {"all (0, 0)", {}, true},
      {"the default", {{0, 0}, {1, 3}, {4, 7}, {8, 63}}, true},
      {"gaps are allowed", {{0, 0}, {5, 9}}, true},
      {"entry 0 may be any range", {{0, 5}, {6, 63}}, true},
      {"a later entry holding 0", {{0, 0}, {1, 3}, {4, 7}, {0, 5}}, false},
      {"Ss after Se", {{0, 0}, {9, 4}}, false},
      {"beyond 63", {{0, 0}, {1, 64}}, false},
      {"negative", {{0, 0}, {-1, 3}}, false},
      {"position 4 twice", {{0, 0}, {1, 4}, {4, 7}}, false},
      {"entry 0 overlapping", {{0, 5}, {5, 9}}, false},
  };
  for (const BtCase& c : cases) {
    // Zero-filling makes the entries a case leaves out read as (0, 0), that is, unused.
    int8_t table[32] = {};
    for (size_t k = 0; k < c.entries.size(); ++k) {
      table[2 * k] = static_cast<int8_t>(c.entries[k].first);
      table[2 * k + 1] = static_cast<int8_t>(c.entries[k].second);
    }
    EXPECT_EQ(CheckBT(table), c.valid ? 1 : 0) << c.what;
  }
}

// Both paths are built by plain concatenation, so m_program must end with a separator.
class TableEditorTest : public DialogTest {
 protected:
  std::string quant_file(const char* name) const { return m_program + "qttable/" + name; }
  std::string band_file(const char* name) const { return m_program + "bndtable/" + name; }
};

// The translated flag is dropped, so a field without a number reads as 0, a value no valid
// quantisation cell can have.
int cell(HWND dialog, int first, int k) {
  BOOL translated = FALSE;
  return static_cast<int16_t>(GetDlgItemInt(dialog, first + k, &translated, TRUE));
}

// Replaces the text directly, without the keyboard input that clear_field and type go through. It
// does no checking, so tests can plant values the editor must refuse.
void set_cell(HWND dialog, int id, const char* text) { SetDlgItemText(dialog, id, text); }

TEST_F(TableEditorTest, TypedValuesBecomeTheUserTablesOnOk) {
  int shown_first = 0;
  // The steps are registered before Dlg_Quant is called, because that call returns only once the
  // dialog has closed. Results therefore leave the lambda through captured locals.
  on_dialog([&](HWND dialog) {
    shown_first = cell(dialog, kIdLuminance, 0);
    clear_field(dialog, kIdLuminance + 9);
    type("7");
    // The cells of a table have consecutive ids in natural order, so + 63 is the last chrominance
    // cell.
    clear_field(dialog, kIdChrominance + 63);
    type("255");
    click(dialog, IDOK);
  });
  Dlg_Quant(0);
  EXPECT_EQ(shown_first, Def_Lun[0]);
  EXPECT_EQ(Lun[9], 7);
  EXPECT_EQ(Chr[63], 255);
  EXPECT_EQ(Lun[0], Def_Lun[0]);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TableEditorTest, AValueOutsideTheRangeOrNotANumberKeepsTheDialogOpen) {
  for (const char* bad : {"0", "256", "ab", ""}) {
    // Messages accumulate, so they are cleared for each value; otherwise the exact one-message
    // comparison below would fail from the second value on.
    tavrin_testing::clear_message_boxes();
    bool still_open = false;
    on_dialog([&](HWND dialog) {
      clear_field(dialog, kIdChrominance + 5);
      type(bad);
      click(dialog, IDOK);
      // Lets the click on OK take effect before the window is tested for being open.
      tavrin_testing::run_until_idle();
      still_open = IsWindow(dialog);
      // A refused OK leaves the dialog up, and without Escape Dlg_Quant would not return.
      press(VK_ESCAPE);
    });
    Dlg_Quant(0);
    EXPECT_TRUE(still_open) << bad;
    EXPECT_EQ(messages(), std::vector<int>{kMsgBadQuantValue}) << bad;
    EXPECT_EQ(0, std::memcmp(Chr, Def_Chr, sizeof Chr)) << bad;
  }
}

// Each field becomes value x multiplier + addend, limited to 1..255. With 2 and 0, 200 gives 400
// and is cut to 255, 1 gives 2 and 50 gives 100.
TEST_F(TableEditorTest, ScalingMultipliesAddsAndLimits) {
  std::vector<int> shown;
  on_dialog([&](HWND dialog) {
    set_cell(dialog, kIdLuminance, "200");
    set_cell(dialog, kIdLuminance + 1, "1");
    set_cell(dialog, kIdLuminance + 2, "50");
    set_cell(dialog, kIdLumMultiplier, "2");
    set_cell(dialog, kIdLumAddend, "0");
    click(dialog, kIdLumScale);
    tavrin_testing::run_until_idle();
    for (int k = 0; k < 3; ++k) shown.push_back(cell(dialog, kIdLuminance, k));
    set_cell(dialog, kIdChrMultiplier, "0");
    set_cell(dialog, kIdChrAddend, "-5");
    click(dialog, kIdChrScale);  // everything below 1 becomes 1
    tavrin_testing::run_until_idle();
    shown.push_back(cell(dialog, kIdChrominance, 0));
    // A multiplier that is not a number is reported once and scales nothing: luminance cell 0 is
    // still 255 when OK stores it.
    set_cell(dialog, kIdLumMultiplier, "x");
    click(dialog, kIdLumScale);
    tavrin_testing::run_until_idle();
    click(dialog, IDOK);
  });
  Dlg_Quant(0);
  EXPECT_EQ(shown, (std::vector<int>{255, 2, 100, 1}));
  EXPECT_EQ(messages(), std::vector<int>{kMsgBadQuantValue});
  EXPECT_EQ(Lun[0], 255);
  EXPECT_EQ(Chr[40], 1);
}

// The Default button refills only the fields. The table itself changes on OK, so leaving with
// Escape keeps the 3 in Lun[0].
TEST_F(TableEditorTest, DefaultsComeBackAndCancelKeepsTheTables) {
  Lun[0] = 3;
  int after_default = 0;
  on_dialog([&](HWND dialog) {
    click(dialog, kIdLumDefault);
    tavrin_testing::run_until_idle();
    after_default = cell(dialog, kIdLuminance, 0);
    press(VK_ESCAPE);
  });
  Dlg_Quant(0);
  EXPECT_EQ(after_default, Def_Lun[0]);
  EXPECT_EQ(Lun[0], 3);
}

TEST_F(TableEditorTest, ASavedTableLoadsBackIntoTheOtherTable) {
  std::vector<int> loaded;
  on_dialog([&](HWND dialog) {
    // Save checks the fields before it opens the file dialog, so no handler is registered for this
    // click.
    set_cell(dialog, kIdLuminance + 1, "300");  // refused: nothing is saved
    click(dialog, kIdLumSave);
    tavrin_testing::run_until_idle();
    set_cell(dialog, kIdLuminance + 1, "254");
    // The handler for the nested dialog has to be in place before the click that opens it.
    on_dialog([](HWND save) {
      type("mine");
      click(save, IDOK);
    });
    click(dialog, kIdLumSave);
    tavrin_testing::run_until_idle();
    on_dialog([](HWND load) {
      // The name was saved without its extension and is loaded with it; both forms lead to
      // mine.qt.
      type("mine.qt");
      click(load, IDOK);
    });
    click(dialog, kIdChrLoad);
    tavrin_testing::run_until_idle();
    for (int k = 0; k < 3; ++k) loaded.push_back(cell(dialog, kIdChrominance, k));
    click(dialog, IDOK);
  });
  Dlg_Quant(0);
  EXPECT_EQ(messages(), std::vector<int>{kMsgBadQuantValue});
  const std::vector<uint8_t> bytes = read_file(quant_file("mine.qt"));
  // 64 values of two bytes. The size is asserted first because the lines below index into the
  // vector.
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(bytes[0], Def_Lun[0]);  // little-endian 16-bit values in natural order
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 254);
  EXPECT_EQ(loaded, (std::vector<int>{Def_Lun[0], 254, Def_Lun[2]}));
  EXPECT_EQ(Chr[1], 254);
}

TEST_F(TableEditorTest, AQuantisationFileOfTheWrongSizeOrWithAZeroIsRefused) {
  std::vector<uint8_t> good(128, 0);
  for (int k = 0; k < 64; ++k) good[2 * k] = 9;
  std::vector<uint8_t> zero = good;
  // Bytes 20 and 21 are the low and high half of value 10. Clearing the low one makes the value 0,
  // as the high one is 0 already.
  zero[20] = 0;
  std::vector<uint8_t> wide = good;
  // Setting the high half instead gives 9 + 256 = 265, which a check of the low bytes alone would
  // miss.
  wide[21] = 1;  // 265
  // The two size cases miss 128 by one byte each way, 127 and 129, while their values stay in
  // range.
  write_file(quant_file("short.qt"), std::vector<uint8_t>(good.begin(), good.end() - 1));
  std::vector<uint8_t> longer = good;
  longer.push_back(9);
  write_file(quant_file("long.qt"), longer);
  write_file(quant_file("zero.qt"), zero);
  write_file(quant_file("wide.qt"), wide);
  for (const char* name : {"short", "long", "zero", "wide"}) {
    tavrin_testing::clear_message_boxes();
    int shown = 0;
    on_dialog([&](HWND dialog) {
      on_dialog([name](HWND load) {
        type(name);
        click(load, IDOK);
      });
      click(dialog, kIdLumLoad);
      tavrin_testing::run_until_idle();
      shown = cell(dialog, kIdLuminance, 0);
      press(VK_ESCAPE);
    });
    Dlg_Quant(0);
    EXPECT_EQ(messages(), std::vector<int>{kMsgBadQuantValue}) << name;
    // A refused file leaves the fields as they were; a partial load would show 9 here if it had
    // reached cell 0.
    EXPECT_EQ(shown, Def_Lun[0]) << name;
  }
}

TEST_F(TableEditorTest, AFileThatCannotBeOpenedIsReportedAndTheFileDialogStays) {
  tagJPEGLOADSTRUCT load{kQuantTableFile, 0, ""};
  std::string listed_path, caption;
  on_dialog([&](HWND dialog) {
    char text[128];
    GetWindowText(dialog, text, sizeof text);
    caption = text;
    listed_path = text_of(dialog, kIdPath);
    type("missing");
    // The failed open is reported without closing the dialog, so Escape has to end it. Dlg_Load
    // then returns 0 and hFile holds HFILE_ERROR.
    click(dialog, IDOK);
    press(VK_ESCAPE);
  });
  EXPECT_EQ(Dlg_Load(0, &load), 0);
  EXPECT_EQ(load.hFile, HFILE_ERROR);
  EXPECT_EQ(caption, "Load Quantization Table");
  EXPECT_EQ(listed_path + "/", m_program + "qttable/");
  EXPECT_EQ(messages(), std::vector<int>{kMsgCantOpen});
  const auto& boxes = tavrin_testing::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The message names the full path that was tried, including the .qt added to the typed name.
  EXPECT_NE(boxes[0].text.find(m_program + "qttable/missing.qt"), std::string::npos);
  EXPECT_EQ(Get_Current_Path(), m_work);  // the directory of the caller is current again
}

struct BandEditCase {
  const char* what;
  // An even offset is the first position of entry offset / 2, an odd one its last: 6 starts entry
  // 3, and 31 ends entry 15.
  int edit;           // offset from 250
  const char* typed;
  bool accepted;
};

TEST_F(TableEditorTest, TheBandEditorChecksTheTableOnOk) {
  const BandEditCase cases[] = {
      {"entry 3 as (0, 5)", 6, "0", false},
      {"entries 1 and 2 both holding 4", 3, "4", false},
      {"a position beyond 63", 31, "64", false},
      {"not a number", 10, "x", false},
      {"a narrower band", 31, "60", true},
  };
  for (const BandEditCase& c : cases) {
    // An accepted case changes Sptrm, so each case starts again from the defaults; the comparison
    // below relies on that.
    std::memcpy(Sptrm, Def_Sptrm, sizeof Sptrm);
    tavrin_testing::clear_message_boxes();
    on_dialog([&](HWND dialog) {
      set_cell(dialog, kIdBandFirst + c.edit, c.typed);
      click(dialog, IDOK);
      press(VK_ESCAPE);
    });
    Dlg_Spectral(0);
    EXPECT_EQ(messages().empty(), c.accepted) << c.what;
    // The table must differ from the defaults exactly when the edit was accepted, so a refused OK
    // may not store part of it.
    EXPECT_EQ(std::memcmp(Sptrm, Def_Sptrm, sizeof Sptrm) == 0, !c.accepted) << c.what;
  }
}

TEST_F(TableEditorTest, ClearGivesSixteenEmptyEntriesWhichAreAValidTable) {
  on_dialog([](HWND dialog) {
    click(dialog, kIdBandClear);
    click(dialog, IDOK);
  });
  Dlg_Spectral(0);
  const int8_t empty[32] = {};
  EXPECT_EQ(std::memcmp(Sptrm, empty, sizeof Sptrm), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TableEditorTest, BandTablesRoundTripThroughTheirFolderAndWrongSizesAreRefused) {
  write_file(band_file("short.bt"), std::vector<uint8_t>(31, 0));
  std::string load_caption, save_caption;
  std::vector<int> after_wrong, after_load;
  on_dialog([&](HWND dialog) {
    set_cell(dialog, kIdBandFirst + 31, "60");  // the last band ends at 60
    on_dialog([&save_caption](HWND save) {
      char text[64];
      GetWindowText(save, text, sizeof text);
      save_caption = text;
      type("narrow");
      click(save, IDOK);
    });
    click(dialog, kIdBandSave);
    tavrin_testing::run_until_idle();
    // Puts 63 back in the last field after the save. Without this the field would still show 60,
    // and neither the refused load nor the good one could be told from no load at all.
    click(dialog, kIdBandDefault);
    on_dialog([](HWND load) {
      type("short");
      click(load, IDOK);
    });
    click(dialog, kIdBandLoad);
    tavrin_testing::run_until_idle();
    after_wrong.push_back(cell(dialog, kIdBandFirst, 31));
    on_dialog([&load_caption](HWND load) {
      char text[64];
      GetWindowText(load, text, sizeof text);
      load_caption = text;
      type("narrow");
      click(load, IDOK);
    });
    click(dialog, kIdBandLoad);
    tavrin_testing::run_until_idle();
    after_load.push_back(cell(dialog, kIdBandFirst, 31));
    click(dialog, IDOK);
  });
  Dlg_Spectral(0);
  EXPECT_EQ(save_caption, "Save Spectral Selection");
  EXPECT_EQ(load_caption, "Load Spetral Selection");
  const std::vector<uint8_t> bytes = read_file(band_file("narrow.bt"));
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(bytes[31], 60);
  EXPECT_EQ(bytes[3], 3);
  EXPECT_EQ(messages(), std::vector<int>{kMsgBadBandTable});
  EXPECT_EQ(after_wrong, std::vector<int>{63});
  EXPECT_EQ(after_load, std::vector<int>{60});
  EXPECT_EQ(Sptrm[31], 60);
}

// Three dialogs are nested here: options, quantisation editor and file dialog. The innermost
// handler closes them from the inside out, then types a bare name, which must resolve to the
// working folder and not to the table folder the file dialog browsed.
TEST_F(TableEditorTest, TheTableFileDialogGivesTheOptionDialogItsBrowsingBack) {
  open_document("/pics/a.tif [1:1]", 24, false);
  usercontrol = 1;
  on_dialog([&](HWND dialog) {
    on_dialog([dialog](HWND quant) {
      on_dialog([quant, dialog](HWND) {
        press(VK_ESCAPE);
        click(quant, IDCANCEL);
        clear_field(dialog, kIdName);
        type("result");
        click(dialog, IDOK);
      });
      click(quant, kIdLumLoad);
    });
    click(dialog, kIdQuantTables);
  });
  ASSERT_EQ(Dlg_Sequential(m_document), 1);
  EXPECT_EQ(std::string(SaveName), m_work + "result.jif");
}

TEST_F(TableEditorTest, TheShippedTableFilesPassTheEditorsChecks) {
  char dir[512];
  ASSERT_GT(GetProgramDirectory(dir, sizeof dir), 0u);
  const std::string program = dir;
  for (const char* name : {"standard-luminance.qt", "standard-chrominance.qt", "flat-16.qt"}) {
    const std::vector<uint8_t> bytes = read_file(program + "qttable/" + name);
    ASSERT_EQ(bytes.size(), 128u) << name;
    int16_t values[64];
    // The low byte comes first, and the shift binds tighter than the |, so bytes 44 and 1 would
    // give 44 + 256 = 300.
    for (int k = 0; k < 64; ++k) values[k] = static_cast<int16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
    EXPECT_EQ(CheckQT(values), 1) << name;
    if (std::strcmp(name, "standard-luminance.qt") == 0) {
      // Index 8 starts the second row in natural order; in zigzag order that place would belong to
      // natural position 17.
      EXPECT_EQ(values[8], Def_Lun[8]);
    }
  }
  for (const char* name : {"default.bt", "four-bands.bt"}) {
    const std::vector<uint8_t> bytes = read_file(program + "bndtable/" + name);
    // CheckBT gets only a pointer and cannot know the length, so the 32 bytes must be assured
    // before the call.
    ASSERT_EQ(bytes.size(), 32u) << name;
    EXPECT_EQ(CheckBT(reinterpret_cast<const int8_t*>(bytes.data())), 1) << name;
  }
}

}  // namespace
