// The driver's status items and the three gamma tables they drive; one set per loaded driver.
// Every table entry must follow the gamma formula exactly: the displayed colours depend on each value.
#include "core/driver_status.h"

#include <cmath>

#include "display_driver.h"

namespace display {
namespace {

struct Status {
  int16_t gamma[3] = {kInitialGamma, kInitialGamma, kInitialGamma};
  GammaTable table[3];
  int16_t threshold = kInitialThreshold;
  int16_t matrix = 0;
  unsigned generation = 0;

  Status() {
    table[0] = build_gamma_table(kInitialGamma);
    table[1] = table[0];
    table[2] = table[0];
  }
};

Status& status() {
  static Status instance;
  return instance;
}

// A channel whose new gamma another channel already has takes that channel's table instead of computing it.
void set_gamma(Status& s, int channel, int16_t value) {
  s.gamma[channel] = value;
  bool copied = false;
  for (int other = 0; other < 3 && !copied; ++other) {
    if (other != channel && s.gamma[other] == value) {
      s.table[channel] = s.table[other];
      copied = true;
    }
  }
  if (!copied) s.table[channel] = build_gamma_table(value);
  ++s.generation;
}

}  // namespace

GammaTable build_gamma_table(int16_t gamma) {
  // Double precision throughout, the constant 1/255 as a double: the entries must match the classic curve.
  // A gamma of 0 or below gives an infinite or negative exponent; clamping in double keeps those tables defined.
  const double c = 1.0 / 255.0;
  const double exponent = 100.0 / gamma;
  GammaTable table{};
  for (int i = 0; i < 256; ++i) {
    const double v = 255.0 * std::pow(i * c, exponent);
    table[i] = !(v > 0.0) ? 0 : v >= 255.0 ? 255 : static_cast<BYTE>(v);
  }
  return table;
}

GammaTables gamma_tables() {
  const Status& s = status();
  return {s.table[0], s.table[1], s.table[2]};
}

unsigned gamma_generation() { return status().generation; }

int16_t get_status(int16_t item) {
  const Status& s = status();
  switch (item) {
    case kDspRedGamma:
    case kDspGreenGamma:
    case kDspBlueGamma:
      return s.gamma[item - kDspRedGamma];
    case kDspThreshold:
      return s.threshold;
    case kDspMatrix:
      return s.matrix;
    default:
      return 0;
  }
}

int16_t set_status(int16_t item, int16_t value) {
  Status& s = status();
  int16_t previous;
  switch (item) {
    case kDspRedGamma:
    case kDspGreenGamma:
    case kDspBlueGamma:
      previous = s.gamma[item - kDspRedGamma];
      if (value != previous) set_gamma(s, item - kDspRedGamma, value);
      break;
    case kDspThreshold:
      previous = s.threshold;
      s.threshold = value;
      break;
    case kDspMatrix:
      // A number outside 0..4 names no matrix; it is refused like an unknown item.
      if (value < 0 || value >= kMatrixCount) return value;
      previous = s.matrix;
      s.matrix = value;
      break;
    default:
      return value;
  }
  return previous;  // equals value when nothing changed
}

int threshold_limit() {
  const int16_t scaled = static_cast<int16_t>(static_cast<uint16_t>(LOBYTE(status().threshold) * 256));
  return scaled / 10;
}

int status_matrix() { return status().matrix; }

}  // namespace display
