// The status protocol: a text by pointer, the Esc hint, a meter in percent that a count above 100 ends.
// Messages are sent, not posted, so the bar is current before the next row is read.
#include "status.h"

#include "messages.h"

namespace format {

namespace {
constexpr WPARAM kTextByPointer = 2, kMeterStart = 3, kMeterStep = 4;
constexpr unsigned kMeterParts = 100;
}  // namespace

StatusMeter::StatusMeter(HWND status_bar, WORD text_id) : m_bar(status_bar) {
  if (!m_bar) return;
  SendMessage(m_bar, kStatusText, kTextByPointer, reinterpret_cast<LPARAM>(format_text(text_id)));
  SendMessage(m_bar, kStatusEscHint, 0, 0);
  SendMessage(m_bar, kStatusMeter, kMeterStart, MAKELPARAM(0, kMeterParts));
}

StatusMeter::~StatusMeter() {
  if (m_bar) SendMessage(m_bar, kStatusMeter, kMeterStep, kMeterParts + 1);
}

Status StatusMeter::rows_done(uint32_t done, uint32_t total) {
  if (!m_bar) return Status::kOk;
  const unsigned percent = total ? unsigned(uint64_t(done) * kMeterParts / total) : kMeterParts;
  if (percent != m_percent) {
    m_percent = percent;
    SendMessage(m_bar, kStatusMeter, kMeterStep, LPARAM(percent));
  }
  MSG msg;
  if (PeekMessage(&msg, GetFocus(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) && msg.wParam == VK_ESCAPE)
    return Status::kAborted;
  return Status::kOk;
}

}  // namespace format
