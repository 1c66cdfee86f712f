// Parsing of tavrin-jif's arguments: a command word, options as "--name value" or "--name=value", file names,
// and "--" before file names that begin with a dash. Every refusal names the word that caused it.
#include "command_line.h"

#include <charconv>
#include <optional>

#include "jif_strings.h"

namespace {

// Turns the argument list into a request or a single error in one pass over the words, after a
// first search for help and version. The command word comes first and fixes how many files are
// needed and which options are allowed. Options write straight into the request, and rules between
// options are checked only at the end, so their order does not matter. A failed step records its
// error and returns false, and parsing stops there.
struct CommandWord {
  const char* word;
  JifCommand command;
  size_t files;
};

constexpr CommandWord kCommands[] = {
    {"compress", JifCommand::Compress, 2},
    {"decompress", JifCommand::Decompress, 2},
    {"info", JifCommand::Info, 1},
    {"convert", JifCommand::Convert, 2},
};

constexpr const char* kCompressOptions[] = {"--process",         "--coder",          "--level", "--sampling",
                                            "--luminance-table", "--chrominance-table", "--bands", "--last-band"};

// Accepts a number only if it uses up the whole text and lies in the range, both ends included.
// For 1 to 100, "75" passes, while "75x", "+75", "101" and an empty text give no value.
std::optional<int> whole_number(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

class Parser {
 public:
  // Only a reference is kept, so the list must outlive the parser.
  explicit Parser(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

  ParsedCommandLine run();

 private:
  // Returning false lets a caller record the error and leave in one statement.
  bool fail(UINT id, const std::string& first = {}, const std::string& second = {}) {
    m_result.error = {id, first, second};
    return false;
  }
  bool take_option(const std::string& argument, size_t& index);
  bool take_value(const std::string& name, std::optional<std::string> inline_value, size_t& index,
                  std::string& value);
  bool apply_compress_option(const std::string& name, const std::string& value);
  bool check_combinations();

  const std::vector<std::string>& m_arguments;
  const CommandWord* m_command = nullptr;
  ParsedCommandLine m_result;
  std::vector<std::string> m_files;
};

// An inline value wins even when empty, so "--level=" does not take the next word. Otherwise the
// next word is taken as it stands, dash or not, and the caller's index moves on so that run does
// not read it again as a file or option.
bool Parser::take_value(const std::string& name, std::optional<std::string> inline_value, size_t& index,
                        std::string& value) {
  if (inline_value) {
    value = *inline_value;
    return true;
  }
  if (index + 1 >= m_arguments.size()) return fail(IDS_JIF_MISSING_VALUE, name);
  value = m_arguments[++index];
  return true;
}

bool Parser::apply_compress_option(const std::string& name, const std::string& value) {
  CompressOptions& options = m_result.request.compress;
  if (name == "--process") {
    if (value == "sequential") options.process = kSequential;
    else if (value == "progressive") options.process = kProgressive;
    else if (value == "lossless") options.process = kLossless;
    else return fail(IDS_JIF_BAD_VALUE, value, name);
  } else if (name == "--coder") {
    if (value == "huffman") options.coder = kHuffmanCoding;
    else if (value == "arithmetic") options.coder = kArithmeticCoding;
    else return fail(IDS_JIF_BAD_VALUE, value, name);
  } else if (name == "--level") {
    const auto level = whole_number(value, 1, 100);
    if (!level) return fail(IDS_JIF_BAD_VALUE, value, name);
    options.level = *level;
    // Lets check_combinations tell a level that was asked for from the default.
    options.level_given = true;
  } else if (name == "--sampling") {
    // "2x1" splits into 2 across and 1 down. Without an x both parts stay empty and the value is
    // refused, as is "2x1x1", whose second part is not a number.
    const size_t x = value.find_first_of("xX");
    const auto horizontal = x == std::string::npos ? std::nullopt : whole_number(value.substr(0, x), 1, 4);
    const auto vertical = x == std::string::npos ? std::nullopt : whole_number(value.substr(x + 1), 1, 4);
    if (!horizontal || !vertical) return fail(IDS_JIF_BAD_VALUE, value, name);
    options.sampling_horizontal = *horizontal;
    options.sampling_vertical = *vertical;
    options.sampling_given = true;
  } else if (name == "--luminance-table" || name == "--chrominance-table" || name == "--bands") {
    // An empty name is refused here because check_combinations takes an empty one to mean that the
    // option was not given.
    if (value.empty()) return fail(IDS_JIF_BAD_VALUE, value, name);
    (name == "--bands" ? options.bands
     : name == "--luminance-table" ? options.luminance_table
                                   : options.chrominance_table) = value;
  } else {  // --last-band
    const auto band = whole_number(value, 0, 15);
    if (!band) return fail(IDS_JIF_BAD_VALUE, value, name);
    options.last_band = *band;
  }
  return true;
}

bool Parser::take_option(const std::string& argument, size_t& index) {
  std::string name = argument;
  std::optional<std::string> inline_value;
  // Splits at the first equals sign, so a value may contain further ones.
  if (const size_t equals = argument.find('='); equals != std::string::npos) {
    name = argument.substr(0, equals);
    inline_value = argument.substr(equals + 1);
  }
  JifRequest& request = m_result.request;
  bool is_compress_option = false;
  for (const char* option : kCompressOptions) is_compress_option = is_compress_option || name == option;
  if (!is_compress_option && name != "--compression") return fail(IDS_JIF_UNKNOWN_OPTION, argument);

  // Tested before the value is taken, so an option that belongs to another command is reported as
  // such and not as lacking its value.
  const bool fits = is_compress_option ? request.command == JifCommand::Compress
                                       : request.command == JifCommand::Convert;
  if (!fits) return fail(IDS_JIF_OPTION_NOT_HERE, name, m_command->word);

  std::string value;
  if (!take_value(name, inline_value, index, value)) return false;
  if (is_compress_option) return apply_compress_option(name, value);
  if (value != "none" && value != "lzw" && value != "ccitt" && value != "rle") {
    return fail(IDS_JIF_BAD_VALUE, value, name);
  }
  request.compression = value;
  return true;
}

bool Parser::check_combinations() {
  const CompressOptions& options = m_result.request.compress;
  const bool tables = !options.luminance_table.empty() || !options.chrominance_table.empty();
  if (options.process != kProgressive) {
    if (!options.bands.empty()) return fail(IDS_JIF_ONLY_PROGRESSIVE, "--bands");
    // Accepted values are 0 to 15, so a value of zero or more counts as given.
    if (options.last_band >= 0) return fail(IDS_JIF_ONLY_PROGRESSIVE, "--last-band");
  }
  if (options.process == kLossless) {
    if (options.level_given) return fail(IDS_JIF_NOT_LOSSLESS, "--level");
    if (options.sampling_given) return fail(IDS_JIF_NOT_LOSSLESS, "--sampling");
    if (tables) {
      return fail(IDS_JIF_NOT_LOSSLESS, options.luminance_table.empty() ? "--chrominance-table" : "--luminance-table");
    }
  }
  // A level and explicit tables exclude each other, whichever table was named.
  if (options.level_given && tables) return fail(IDS_JIF_LEVEL_AND_TABLES);
  return true;
}

ParsedCommandLine Parser::run() {
  JifRequest& request = m_result.request;
  // --help and --version win wherever they stand, so that a half-typed command line can still ask for help.
  for (const std::string& argument : m_arguments) {
    // Words after "--" are file names, so a file called "--help" can still be given.
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      request.command = JifCommand::Help;
      m_result.ok = true;
      return m_result;
    }
    if (argument == "--version") {
      request.command = JifCommand::Version;
      m_result.ok = true;
      return m_result;
    }
  }
  if (m_arguments.empty()) {
    fail(IDS_JIF_NO_COMMAND);
    return m_result;
  }
  for (const CommandWord& candidate : kCommands) {
    if (m_arguments[0] == candidate.word) m_command = &candidate;
  }
  if (!m_command) {
    fail(IDS_JIF_UNKNOWN_COMMAND, m_arguments[0]);
    return m_result;
  }
  // Must be set before the loop, because take_option checks each option against it.
  request.command = m_command->command;

  bool only_files = false;
  for (size_t i = 1; i < m_arguments.size(); ++i) {
    const std::string& argument = m_arguments[i];
    if (!only_files && argument == "--") {
      only_files = true;
    } else if (!only_files && argument.size() > 1 && argument[0] == '-') {
      // The index goes by reference: for "--level 75" it comes back on "75", and the loop goes on
      // after it.
      if (!take_option(argument, i)) return m_result;
    } else if (m_files.size() == m_command->files) {
      fail(IDS_JIF_EXTRA_FILE, argument);
      return m_result;
    } else {
      m_files.push_back(argument);
    }
  }
  if (m_files.size() < m_command->files) {
    fail(IDS_JIF_MISSING_FILES, m_command->word);
    return m_result;
  }
  // The count now matches the command exactly; info has one file and leaves the output unset.
  request.input = m_files[0];
  if (m_files.size() > 1) request.output = m_files[1];
  if (request.command == JifCommand::Compress && !check_combinations()) return m_result;
  m_result.ok = true;
  return m_result;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments) {
  return Parser(arguments).run();
}
