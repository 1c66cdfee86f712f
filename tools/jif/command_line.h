// The command line of tavrin-jif turned into one request record, or into the usage error that it contains.
// Parsing only checks what the words say; files are looked at by the jobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "JPEG.h"
#include "windows.h"

enum class JifCommand { Help, Version, Compress, Decompress, Info, Convert };

// Process and coder use the job record's codes.
struct CompressOptions {
  int8_t process = kSequential;
  int8_t coder = kHuffmanCoding;
  int level = 50;
  bool level_given = false;
  int sampling_horizontal = 1;
  int sampling_vertical = 1;
  bool sampling_given = false;
  std::string luminance_table;
  std::string chrominance_table;
  std::string bands;
  int last_band = -1;  // -1: every band of the table
};

// Compression of a converted file, as the user names it; "" lets the output format choose its usual one.
struct JifRequest {
  JifCommand command = JifCommand::Help;
  CompressOptions compress;
  std::string compression;
  std::string input;
  std::string output;
};

// A usage error: a string of the tool's table and up to two texts for its placeholders.
struct UsageError {
  UINT id = 0;
  std::string first;
  std::string second;
};

struct ParsedCommandLine {
  bool ok = false;
  JifRequest request;
  UsageError error;
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments);
