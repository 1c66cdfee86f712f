// The image store side of the codecs: a sink that fills a new image object and a source that reads one.
// Rows are reached through line locks of up to 16 rows, in either direction, and every lock is released.
#pragma once

#include <memory>
#include <vector>

#include "imgbank.h"
#include "picture.h"
#include "status.h"

namespace format {

// A window of locked rows that moves with the row asked for.
class LockedRows {
 public:
  LockedRows(LONG image, uint32_t height, WORD unchanged) : m_image(image), m_height(height), m_unchanged(unchanged) {}
  ~LockedRows() { release(); }
  LockedRows(const LockedRows&) = delete;
  LockedRows& operator=(const LockedRows&) = delete;
  uint8_t* row(uint32_t y);  // nullptr: the image store has reported the failure
  void release();

 private:
  LONG m_image;
  uint32_t m_height;
  WORD m_unchanged;
  bool m_locked = false;
  uint32_t m_first = 0;
  tag_LnLock918 m_lock{};
};

class ImageSink final : public PixelSink {
 public:
  explicit ImageSink(StatusMeter& meter) : m_meter(meter) {}
  ~ImageSink() override;  // frees an image that was not taken
  Status begin(const PictureInfo& info) override;
  uint8_t* writable_row(uint32_t y) override { return m_rows ? m_rows->row(y) : nullptr; }
  Status progress(uint32_t rows_done) override { return m_meter.rows_done(rows_done, m_height); }
  Status last_failure() const override { return Status::kReported; }
  // Global memory, so that a reader's buffers and the picture share one budget.
  uint8_t* working_memory(size_t bytes) override;
  LONG take();  // the finished image; the sink forgets it

 private:
  StatusMeter& m_meter;
  std::vector<HGLOBAL> m_working;
  LONG m_image = 0;
  uint32_t m_height = 0;
  std::unique_ptr<LockedRows> m_rows;
};

class ImageSource final : public PixelSource {
 public:
  explicit ImageSource(StatusMeter& meter) : m_meter(meter) {}
  Status open(LONG image);  // kReported when the image store refused the handle
  const PictureInfo& info() const override { return m_info; }
  const uint8_t* row(uint32_t y) override { return m_rows ? m_rows->row(y) : nullptr; }
  Status progress(uint32_t rows_done) override { return m_meter.rows_done(rows_done, m_info.height); }
  Status last_failure() const override { return Status::kReported; }

 private:
  StatusMeter& m_meter;
  PictureInfo m_info;
  std::unique_ptr<LockedRows> m_rows;
};

}  // namespace format
