// The user's default source, kept by product name in $XDG_CONFIG_HOME/tavrin/twain-source
// (~/.config/tavrin/twain-source when XDG_CONFIG_HOME is not set).
#pragma once

#include <string>

// The default before the user has chosen one: the source that works without any hardware.
constexpr char kFirstDefaultSource[] = "Virtual Source";

std::string read_default_source();  // empty when none was chosen
bool write_default_source(const std::string& product_name);
