// The fixture shared by the manager and source tests.
#include "twain_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

// Gives each test a scratch settings folder and a freshly loaded manager, then walks the driver up
// the protocol on request. The environment is set before the manager loads, so the user's own
// settings stay out of reach. A test picks its source and variables first, then calls reach, which
// starts from state 2.
void TwainTest::SetUp() {
  tavrin_testing::reset_window_manager();
  tavrin_testing::clear_message_boxes();
  tavrin_testing::clear_dialog_hooks();
  config = make_scratch_folder();
  ASSERT_FALSE(config.empty());
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("SANE_CONFIG_DIR", config.c_str(), 1);  // no SANE backends unless a test names them
  unsetenv("TAVRIN_TWAIN_SOURCES");
  unsetenv("TAVRIN_VIRTUAL_XFERMECH");
  program = std::make_unique<ProgramDriver>();
  ASSERT_TRUE(program->load_manager());
}

void TwainTest::TearDown() {
  // The driver goes first, while its settings folder and the variables naming it still exist.
  program.reset();
  tavrin_testing::clear_dialog_hooks();
  remove_folder(config);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("SANE_CONFIG_DIR");
}

void TwainTest::choose_default(const char* product_name) {
  const std::string folder = config + "/tavrin";
  std::system(("mkdir -p '" + folder + "'").c_str());
  // Mode "w" replaces an earlier choice; "Virtual Source" gives the line "source Virtual Source".
  FILE* out = std::fopen((folder + "/twain-source").c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fprintf(out, "source %s\n", product_name);
  std::fclose(out);
}

void TwainTest::reach(int state) {
  // The steps accumulate: reach(5) opens the manager and source, negotiates and enables, while
  // reach(2) does nothing.
  if (state >= 3) {
    ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  }
  if (state >= 4) {
    ASSERT_EQ(program->open_default_source(), TWRC_SUCCESS);
  }
  if (state >= 5) {
    ASSERT_EQ(program->negotiate(), TWRC_SUCCESS);
    ASSERT_EQ(program->enable(), TWRC_SUCCESS);
  }
  if (state >= 6) {
    program->press(IDOK);
    ASSERT_EQ(program->pump_for_notice(), MSG_XFERREADY);
  }
  if (state >= 7) {
    ASSERT_EQ(program->mechanism, TWSX_MEMORY);
    TW_SETUPMEMXFER setup{};
    ASSERT_EQ(program->to_source(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
    static std::vector<BYTE> buffer;
    buffer.assign(setup.Preferred, 0);
    TW_IMAGEMEMXFER xfer{};
    xfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()};
    // TWRC_SUCCESS means more strips remain, so a picture that fits one preferred buffer fails
    // here with TWRC_XFERDONE.
    ASSERT_EQ(program->to_source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer), TWRC_SUCCESS);
  }
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  const char* old = std::getenv(name);
  // Tells an unset variable from an empty one, so the destructor can unset it again.
  m_had = old != nullptr;
  // Copied before setenv, which may invalidate the pointer from getenv.
  if (old) m_old = old;
  setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
  if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
  else unsetenv(m_name.c_str());
}
