// The status bar. A progress step redraws only the newly covered span and the percentage, never the whole bar,
// because jobs step once per strip or band and a full repaint each time would flicker.
#include "status.h"

#include <cstdio>
#include <cstring>

#include "GBLDATA.h"
#include "job_status.h"
#include "result_dialogs.h"

namespace {

// Keeps a one-line text in a shared buffer and paints it, with a meter that inverts the bar from
// the left. Messages reach StatusBarWndProc, which changes the text or the part counts; then
// either on_paint redraws, or, for a step of a running meter, meter_step draws just the
// difference. Both leave the meter's right edge in meter_right, where the next step goes on, so a
// full paint has to come before the first step. Inverting a pixel twice restores it, so a step may
// invert only what is not inverted at that moment. The state is file-wide and so serves one bar at
// a time.
constexpr size_t kStatusSize = 128;
constexpr WPARAM kTextByPointer = 2;
constexpr WPARAM kMeterStart = 3;
constexpr int kTextLeft = 8;
constexpr char kPercentFormat[] = ", %u%%";
constexpr char kWidestPercent[] = "100%";

char szStatusMsg[kStatusSize] = "";
WORD wStatusMsgLen = 0;
// Points into szStatusMsg at the end of the message proper: the percentage is written from here
// on, and a NUL stored here cuts it off again.
char* lpPercentage = szStatusMsg;
// More parts complete than the job has means that no meter runs, so 2 of 1 is the off state. The
// job count is a divisor and must not become zero.
WORD wPartsInJob = 1;
WORD wPartsComplete = 2;
// The span covered newly by the latest step, in client pixels; meter_right outlives the step as
// the start of the next one.
WORD meter_left = 0;
WORD meter_right = 0;
WORD PercentagePos = 0;
// Set by meter_step just before it forces a paint: that one paint clears the area and draws
// nothing.
BOOL fPaint = FALSE;
WORD ClientRight = 0;

bool meter_on() { return wPartsComplete <= wPartsInJob; }

// Has to follow every change of the message and come before the redraw, since on_paint writes or
// cuts the percentage at lpPercentage.
void set_message_length() {
  wStatusMsgLen = static_cast<WORD>(std::strlen(szStatusMsg));
  lpPercentage = szStatusMsg + wStatusMsgLen;
}

// The percentage is written behind the message; a message that fills the buffer leaves it out rather than overrun.
void write_percentage() {
  // The message holds at most 127 characters, so room is at least 1 and snprintf can always place
  // its NUL.
  const size_t room = kStatusSize - wStatusMsgLen;
  // Rounds down: 3 of 8 parts give 300 / 8 = 37, written as ", 37%".
  const unsigned percent = static_cast<unsigned>(100UL * wPartsComplete / wPartsInJob);
  std::snprintf(lpPercentage, room, kPercentFormat, percent);
}

// UpdateWindow sends WM_PAINT straight to the window procedure, so on_paint has run by the time
// this returns; meter_step draws on the cleared area right afterwards and relies on that.
void redraw_now(HWND hwnd, const RECT* area) {
  InvalidateRect(hwnd, area, TRUE);
  UpdateWindow(hwnd);
}

RECT bar_rect(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  rc.right = static_cast<int16_t>(ClientRight);
  return rc;
}

// The x at which the meter ends, counted from 2 pixels inside the left edge. With the bar 202
// wide, 50 of 100 parts give 200 * 50 / 100 + 2 = 102. With the meter off the result is 2, an
// empty meter. The product is formed in a DWORD before the division, which would otherwise round
// too early.
WORD meter_end(const RECT& rc) {
  if (!meter_on()) return static_cast<WORD>(rc.left + 2);
  const DWORD span = static_cast<DWORD>(rc.right - rc.left - 2);
  return static_cast<WORD>(span * wPartsComplete / wPartsInJob + rc.left + 2);
}

// Starts 3 pixels down, below the border lines at the top. A second call over the same span undoes
// the first.
void invert_span(HDC hdc, const RECT& rc, int left, int right) {
  const RECT r{static_cast<int16_t>(left), static_cast<int16_t>(rc.top + 3), static_cast<int16_t>(right),
               static_cast<int16_t>(rc.bottom - rc.top - 1)};
  InvertRect(hdc, &r);
}

void on_paint(HWND hwnd) {
  PAINTSTRUCT ps;
  // BeginPaint erases the invalidated area and EndPaint marks it valid, which is all that
  // meter_step wants here. The flag is dropped at once so that the next paint is a full one.
  if (fPaint) {
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    fPaint = FALSE;
    return;
  }
  // The buffer is brought up to date before it is measured and drawn; with the meter off, the NUL
  // removes a percentage left by the last job.
  if (meter_on()) write_percentage();
  else *lpPercentage = '\0';

  const HDC hdc = BeginPaint(hwnd, &ps);
  const RECT rc = bar_rect(hwnd);
  const HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  MoveTo(hdc, rc.left, rc.top);
  LineTo(hdc, ClientRight + 1, rc.top);
  SelectObject(hdc, GetStockObject(WHITE_PEN));
  MoveTo(hdc, ClientRight - 2, rc.top + 2);
  LineTo(hdc, rc.left, rc.top + 2);
  LineTo(hdc, rc.left, rc.bottom + 1);
  SelectObject(hdc, GetStockObject(BLACK_PEN));

  const int old_mode = SetBkMode(hdc, TRANSPARENT);
  const int length = static_cast<int>(std::strlen(szStatusMsg));
  const int text_height = HIWORD(GetTextExtent(hdc, szStatusMsg, length));
  TextOut(hdc, rc.left + kTextLeft, (rc.bottom - text_height - rc.top) / 2, szStatusMsg, length);
  SetBkMode(hdc, old_mode);
  SelectObject(hdc, old_pen);

  // Text goes first and the inversion over it, so letters under the meter turn light. The paint DC
  // is clipped to the invalid area, so inverting the whole meter leaves the parts outside it,
  // still inverted on screen, as they are.
  meter_right = meter_end(rc);
  if (meter_on()) invert_span(hdc, rc, rc.left + 2, meter_right);
  EndPaint(hwnd, &ps);
}

// Where the percentage area lies against the span the meter covers newly.
enum class Overlap { kRightOfMeter = 0, kReachesRight = 1, kInsideSpan = 2, kCoversSpan = 3, kReachesLeft = 4,
                     kInvertedBefore = 5 };

// Decides how the percentage area must be cleared and inverted. For a new span of 100 to 140, an
// area of 150-190 is right of the meter, 120-160 reaches right, 110-130 lies inside, 90-150 covers
// the span, 80-120 reaches left and 60-90 was inverted before. The two outer cases are tested
// first, so the later tests can assume that the ranges touch.
Overlap classify(const RECT& pr) {
  const WORD left = static_cast<WORD>(pr.left), right = static_cast<WORD>(pr.right);
  if (left > meter_right) return Overlap::kRightOfMeter;
  if (right < meter_left) return Overlap::kInvertedBefore;
  if (right >= meter_right) return left > meter_left ? Overlap::kReachesRight : Overlap::kCoversSpan;
  return left > meter_left ? Overlap::kInsideSpan : Overlap::kReachesLeft;
}

void meter_step(HWND hwnd) {
  const HDC hdc = GetDC(hwnd);
  const RECT rc = bar_rect(hwnd);
  const int old_mode = SetBkMode(hdc, TRANSPARENT);

  PercentagePos = static_cast<WORD>(LOWORD(GetTextExtent(hdc, szStatusMsg, wStatusMsgLen)) + rc.left + kTextLeft);
  const DWORD widest = GetTextExtent(hdc, kWidestPercent, static_cast<int>(std::strlen(kWidestPercent)));
  const RECT pr{static_cast<int16_t>(PercentagePos), static_cast<int16_t>(rc.top + 3),
                static_cast<int16_t>(PercentagePos + LOWORD(widest)), rc.bottom};
  // The new span begins where the last paint or step ended. Both edges must be set before
  // classify, which reads them.
  meter_left = meter_right;
  meter_right = meter_end(rc);
  const Overlap where = classify(pr);

  // Remove the old percentage, still in the buffer, from wherever it lies.
  const int old_length = static_cast<int>(std::strlen(lpPercentage));
  const int text_y = (rc.bottom - HIWORD(widest) - rc.top) / 2;
  const int text_x = PercentagePos + rc.left;
  // Plain background: drawing the old text again in the face colour wipes it without an erase, and
  // so without flicker.
  if (where == Overlap::kRightOfMeter) {
    const COLORREF old_colour = SetTextColor(hdc, GetSysColor(COLOR_BTNFACE));
    TextOut(hdc, text_x, text_y, lpPercentage, old_length);
    SetTextColor(hdc, old_colour);
  } else if (where == Overlap::kInvertedBefore) {
    // Wholly under the old meter: the inverted background colour is read off the screen and the
    // old text overdrawn with it. The new text is then white, as inverted black would be.
    SetTextColor(hdc, GetPixel(hdc, pr.left + 1, pr.top + 1));
    TextOut(hdc, text_x, text_y, lpPercentage, old_length);
    SetTextColor(hdc, RGB(255, 255, 255));
  } else {
    // The area straddles an edge of the new span, so no single colour would wipe it. It is erased
    // through on_paint, including any part that was already inverted, and the new text goes on in
    // black for the inversion below to turn.
    fPaint = TRUE;
    redraw_now(hwnd, &pr);
    SetTextColor(hdc, RGB(0, 0, 0));
  }

  // Only now may the buffer change, as the old percentage was needed to wipe itself off the
  // screen.
  write_percentage();
  TextOut(hdc, text_x, text_y, lpPercentage, static_cast<int>(std::strlen(lpPercentage)));

  // Invert the new span so that the percentage area, which may have been cleared, ends up inverted exactly where
  // the meter covers it.
  const bool inside = where == Overlap::kInsideSpan;
  // Inverts the piece left of the percentage area first. With a span of 100-140 and an area of
  // 110-130 this does 100-110, and the pieces 110-130 and 130-140 follow.
  if (where == Overlap::kReachesRight || inside) {
    invert_span(hdc, rc, meter_left, pr.left);
    meter_left = static_cast<WORD>(pr.left);
  }
  // Holds the true end of the meter while meter_right is borrowed for the middle piece.
  WORD kept_right = meter_right;
  if (where == Overlap::kReachesLeft || inside) {
    meter_right = static_cast<WORD>(pr.right);
    meter_left = static_cast<WORD>(pr.left);
  }
  // The erase also cleared the part of the area that lay under the old meter, so the inversion
  // starts at the area's left edge: for 90-150 against 100-140 it runs from 90 to 140. The case
  // that reaches left needs the same.
  if (where == Overlap::kCoversSpan) meter_left = static_cast<WORD>(pr.left);
  invert_span(hdc, rc, meter_left, meter_right);
  if (where == Overlap::kReachesLeft || inside) {
    // The true end must be put back, or the next step would start at the percentage area and
    // invert pixels a second time.
    meter_right = kept_right;
    invert_span(hdc, rc, pr.right, meter_right);
  }

  SetBkMode(hdc, old_mode);
  ReleaseDC(hwnd, hdc);
}

void set_text(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // lParam is either a pointer to the text or, in its low word, the number of a string. The text
  // goes through "%s" so that percent signs in it are not taken as formats, and is cut at 127
  // characters.
  if (wParam == kTextByPointer) {
    std::snprintf(szStatusMsg, kStatusSize, "%s", reinterpret_cast<const char*>(lParam));
  } else {
    LoadString(hInst, LOWORD(lParam), szStatusMsg, kStatusSize);
  }
  set_message_length();
  RECT inside;
  GetClientRect(hwnd, &inside);
  // Leaves a 3-pixel rim out of the erase, so the border lines do not flicker with each new text.
  InflateRect(&inside, -3, -3);
  redraw_now(hwnd, &inside);
}

void set_meter(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // A start carries the total in the high word and the parts done in the low word. It repaints
  // everything, which also sets meter_right for the steps to come.
  if (wParam == kMeterStart) {
    wPartsInJob = HIWORD(lParam);
    wPartsComplete = LOWORD(lParam);
    // A total of zero switches the meter off and keeps the divisor from becoming zero.
    if (wPartsInJob == 0) {
      wPartsInJob = 1;
      wPartsComplete = 2;
    }
    redraw_now(hwnd, nullptr);
    return;
  }
  wPartsComplete = LOWORD(lParam);
  // With 40 parts, 40 still draws a full meter at 100%, while 41 ends it; the full repaint then
  // takes away the meter and the percentage.
  if (!meter_on()) redraw_now(hwnd, nullptr);
  else meter_step(hwnd);
}

void add_escape_hint(HWND hwnd) {
  char hint[32] = {};
  // The buffer starts zeroed, so a string that cannot be loaded adds nothing.
  LoadString(hInst, kStringEscHint, hint, sizeof hint);
  const size_t used = std::strlen(szStatusMsg);
  std::snprintf(szStatusMsg + used, kStatusSize - used, "%s", hint);
  // The hint now counts as message, so a percentage follows it: "Ready, Esc to abort" is 19
  // characters and the percentage starts at index 19.
  set_message_length();
  redraw_now(hwnd, nullptr);
}

// A new bar says "Ready" with the meter off.
void on_create(HWND hwnd) {
  hwndStatusBar = hwnd;
  LoadString(hInst, kStringReady, szStatusMsg, kStatusSize);
  set_message_length();
  // These variables outlive the window, so a bar made anew would otherwise show the meter of an
  // earlier one.
  wPartsInJob = 1;
  wPartsComplete = 2;
  fPaint = FALSE;
}

}  // namespace

// Returns the live buffer, not a copy: later messages and paints rewrite it in place, so a caller
// that wants to keep the text must copy it.
const char* status_bar_text() { return szStatusMsg; }

LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_DESTROY:
      // Compared first, so that a bar destroyed late does not clear the handle of one created
      // since.
      if (hwndStatusBar == hwnd) hwndStatusBar = 0;
      return 0;
    // Only notes the width for later painting; nothing is redrawn here.
    case WM_SIZE: ClientRight = LOWORD(lParam); return 0;
    case WM_PAINT: on_paint(hwnd); return 0;
    case WM_COMMAND:
      if (wParam == kStatusImageInfo && HIWORD(lParam) == 0 && hwndActive) Dlg_Image_Info(hwndActive);
      return 0;
    case kStatusText: set_text(hwnd, wParam, lParam); return 0;
    case kStatusMeter: set_meter(hwnd, wParam, lParam); return 0;
    case kStatusEscHint: add_escape_hint(hwnd); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
