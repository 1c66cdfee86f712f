// The fuzz entries' view of their input: values taken from the front, the rest left as payload. Past the end
// every value is 0, so each input, however short, describes one whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  template <typename T>
  T take() {
    T value{};
    const size_t n = m_size < sizeof value ? m_size : sizeof value;
    if (n) std::memcpy(&value, m_data, n);
    m_data += n, m_size -= n;
    return value;
  }

  const uint8_t* rest() const { return m_data; }
  size_t rest_size() const { return m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
};
