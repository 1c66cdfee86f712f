// What the frame and the documents are told, in order, at start-up, on activation, when closing asks about changed
// documents, and at the end of a session: the real window procedures, recorded on their way in, against tables.
#include <map>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "menu.h"
#include "program_fixture.h"
#include "qim30.h"
#include "qimchild.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "winmenu.h"

namespace {

using tavrin_testing::recorded_message_boxes;
using tavrin_testing::script_message_boxes;

// One line per message: who got it, what, and the detail that matters; "box: TEXT" for a message box shown.
std::vector<std::string> g_seen;
// A window gets its name at its first WM_CREATE and keeps it while its handle is in the map, so
// the map is cleared before a new frame is started.
std::map<HWND, std::string> g_names;
// Counts the recorded boxes already copied to g_seen. It is an index into the recorder's list, so
// it goes back to 0 when SetUp clears that list.
size_t g_boxes_seen = 0;
int g_documents_made = 0;

// Runs before each window message is noted and again in take(), so a box shown while one message
// is handled lands after that message and before the next.
void note_new_boxes() {
  const auto& boxes = recorded_message_boxes();
  for (; g_boxes_seen < boxes.size(); ++g_boxes_seen) g_seen.push_back("box: " + boxes[g_boxes_seen].text);
}

// An empty result means the message is not recorded. For WM_MDIACTIVATE a document reads wParam as
// a flag, on or off; the same message sent to the MDI client carries a window handle there
// instead.
std::string describe(UINT msg, WPARAM wParam) {
  switch (msg) {
    case WM_CREATE: return "create";
    case WM_DESTROY: return "destroy";
    case WM_CLOSE: return "close";
    case WM_ACTIVATE: return wParam ? "activate" : "deactivate";
    case WM_MDIACTIVATE: return wParam ? "mdi activate" : "mdi deactivate";
    case WM_QUERYENDSESSION: return "query end session";
    case WM_ENDSESSION: return wParam ? "end session" : "session goes on";
    default: return "";
  }
}

// Called before the real procedure, so messages sent from inside it are listed after the one that
// caused them. Documents are numbered in order of creation, as doc1 and doc2; the frame keeps its
// role as its name.
void record(HWND hwnd, UINT msg, WPARAM wParam, const char* role) {
  note_new_boxes();
  if (msg == WM_CREATE && !g_names.count(hwnd))
    g_names[hwnd] = role[0] == 'd' ? "doc" + std::to_string(++g_documents_made) : role;
  const std::string what = describe(msg, wParam);
  if (!what.empty()) g_seen.push_back(g_names[hwnd] + " " + what);
}

LRESULT CALLBACK RecordedFrame(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  record(hwnd, msg, wParam, "frame");
  return QIMFrameWndProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK RecordedDocument(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  record(hwnd, msg, wParam, "document");
  return QIMMDIChildWndProc(hwnd, msg, wParam, lParam);
}

// The program of the fixture, started again with its frame and document classes recording.
class SequenceTest : public ProgramTest {
 protected:
  // The base class has already started a frame with the ordinary classes. It is destroyed first,
  // as a class with a living window cannot be unregistered. No frame exists when SetUp ends, so
  // each test calls InitializeInstance itself.
  void SetUp() override {
    ProgramTest::SetUp();
    DestroyWindow(hwndFrame);
    for (auto [name, proc] : {std::pair{"qimframe", &RecordedFrame}, std::pair{"qimchild", &RecordedDocument}}) {
      WNDCLASS wc{};
      ASSERT_TRUE(GetClassInfo(hInst, name, &wc));
      ASSERT_TRUE(UnregisterClass(name, hInst));
      wc.lpfnWndProc = proc;
      wc.lpszClassName = name;  // the name that GetClassInfo gave went with the class
      if (proc == &RecordedFrame) wc.lpszMenuName = MAKEINTRESOURCE(kFrameMenuResource);
      ASSERT_TRUE(RegisterClass(&wc));
    }
    // Cleared last, so that nothing from the first start counts in a test.
    g_seen.clear();
    g_names.clear();
    g_documents_made = 0;
    tavrin_testing::clear_message_boxes();
    g_boxes_seen = 0;
  }
  // What was recorded since the last call.
  std::vector<std::string> take() {
    // Picks up boxes shown after the last recorded message, which no later message would bring in.
    note_new_boxes();
    std::vector<std::string> seen;
    seen.swap(g_seen);
    return seen;
  }
  // Leaves the second document active and drops the start-up lines, so a test's own take() begins
  // with its own actions. A failed ASSERT here leaves only this helper, not the test that called
  // it.
  void start_with_two_documents() {
    ASSERT_NE(InitializeInstance(nullptr, SW_SHOWNORMAL), 0);
    m_first = open_picture(make_picture("first.tif", 30, 20, 24));
    m_second = open_picture(make_picture("second.tif", 30, 20, 24));
    take();
  }
  HWND m_first = 0, m_second = 0;
};

// The missing file brings a box but no window, so the next picture is still doc2 and the opening
// goes on. When it opens, the old document is deactivated before the new one is activated.
TEST_F(SequenceTest, StartUpOpensTheFilesOfTheCommandLineInOrder) {
  const std::string first = make_picture("first.tif", 30, 20, 24), second = make_picture("second.tif", 30, 20, 24);
  ASSERT_NE(InitializeInstance(nullptr, SW_SHOWNORMAL), 0);
  set_start_files({first, m_dir + "missing.tif", second});
  open_start_files();
  idle();
  const std::vector<std::string> expected = {
      "frame create",
      "frame activate",
      "doc1 create",
      "doc1 mdi activate",
      "box: Can't open the file '" + m_dir + "missing.tif'.",
      "doc2 create",
      "doc1 mdi deactivate",
      "doc2 mdi activate",
  };
  EXPECT_EQ(take(), expected);
}

TEST_F(SequenceTest, ActivationMovesBetweenDocumentsAndAwayFromTheFrame) {
  start_with_two_documents();
  // The second document is active after the start, so this is a real change; with two documents,
  // WM_MDINEXT then leads back to the second.
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, m_first, 0);
  EXPECT_EQ(hwndActive, m_first);
  SendMessage(hwndMDIClient, WM_MDINEXT, 0, 0);
  EXPECT_EQ(hwndActive, m_second);
  // A top-level window outside the frame takes the activation away. The documents must get no
  // message of their own for this, neither on leaving nor on return.
  WNDCLASS plain{};
  plain.lpfnWndProc = DefWindowProc;
  plain.hInstance = hInst;
  plain.lpszClassName = "another program";
  RegisterClass(&plain);
  const HWND other = CreateWindow("another program", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, 0, 0, hInst, nullptr);
  SetActiveWindow(other);
  SetActiveWindow(hwndFrame);
  DestroyWindow(other);
  UnregisterClass("another program", hInst);
  const std::vector<std::string> expected = {
      "doc2 mdi deactivate", "doc1 mdi activate",               // the first brought forward
      "doc1 mdi deactivate", "doc2 mdi activate",               // next
      "frame deactivate",    "frame activate",                  // another program window and back
  };
  EXPECT_EQ(take(), expected);
  EXPECT_EQ(hwndActive, m_second) << "the frame's return leaves its document active";
}

// The active document is asked first, here doc2. A Cancel there means doc1 is never queried, and a
// Cancel at doc1 still keeps both documents although doc2 was answered with No. Only after two No
// answers does the frame go, and its destroy is seen before those of the documents.
TEST_F(SequenceTest, ClosingAsksEachChangedDocumentAndCancelStopsAtOnce) {
  struct CloseCase {
    std::vector<int> answers;
    std::vector<std::string> expected;
  };
  const std::string ask = " [1:1] has been changed.  Save file before closing?";
  for (const CloseCase& c : std::vector<CloseCase>{
           {{IDCANCEL}, {"frame close", "doc2 query end session", "box: " + m_dir + "second.tif" + ask}},
           {{IDNO, IDCANCEL},
            {"frame close", "doc2 query end session", "box: " + m_dir + "second.tif" + ask, "doc1 query end session",
             "box: " + m_dir + "first.tif" + ask}},
           {{IDNO, IDNO},
            {"frame close", "doc2 query end session", "box: " + m_dir + "second.tif" + ask, "doc1 query end session",
             "box: " + m_dir + "first.tif" + ask, "frame deactivate", "frame destroy", "doc2 destroy",
             "doc1 destroy"}},
       }) {
    start_with_two_documents();
    // The flag is set by hand, because it alone makes a document count as changed; no pixel is
    // edited.
    SetWindowWord(m_first, kDocFlags, kDocModified);
    SetWindowWord(m_second, kDocFlags, kDocModified);
    script_message_boxes(c.answers);
    SendMessage(hwndFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(take(), c.expected) << c.answers.size();
    // The cases ending in Cancel leave the frame open. It is removed here because the next round
    // starts a new one.
    if (IsWindow(hwndFrame)) {
      for (HWND doc : {m_first, m_second}) SetWindowWord(doc, kDocFlags, 0);
      DestroyWindow(hwndFrame);
    }
    // The next round's documents must be doc1 and doc2 again, and the destroy messages of this
    // clean-up must not show in its list.
    g_names.clear();
    g_documents_made = 0;
    take();
  }
}

// Yes saves first; a save that fails or is cancelled keeps the document, and with it the program.
TEST_F(SequenceTest, YesSavesAndACancelledSaveKeepsTheDocument) {
  start_with_two_documents();
  // With kDocNoFile there is no file to write back to, so Yes has to lead to the Save As dialog.
  // The first document is unchanged and needs no answer.
  SetWindowWord(m_second, kDocFlags, kDocModified | kDocNoFile);
  bool save_as_asked = false;
  tavrin_testing::on_next_dialog([&](HWND dialog) {
    save_as_asked = true;
    EndDialog(dialog, IDCANCEL);
  });
  script_message_boxes({IDYES});
  SendMessage(hwndFrame, WM_CLOSE, 0, 0);
  // Removes the hook, so that the second half runs without a scripted dialog.
  tavrin_testing::clear_dialog_hooks();
  EXPECT_TRUE(save_as_asked);
  EXPECT_TRUE(IsWindow(m_second));
  EXPECT_TRUE(IsWindow(hwndFrame));

  SetWindowWord(m_second, kDocFlags, kDocModified);  // has its file: Save writes it back
  script_message_boxes({IDYES});
  SendMessage(hwndFrame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwndFrame));
}

// Both documents are queried, but only the changed doc1 shows a box. Returning 0 from
// WM_QUERYENDSESSION refuses the end; WM_ENDSESSION with FALSE must then leave the frame alone,
// and with TRUE destroys it.
TEST_F(SequenceTest, EndOfSessionAsksFirstAndEndsTheFrameOnlyWhenItEnds) {
  start_with_two_documents();
  SetWindowWord(m_first, kDocFlags, kDocModified);
  script_message_boxes({IDCANCEL});
  EXPECT_EQ(SendMessage(hwndFrame, WM_QUERYENDSESSION, 0, 0), 0);
  SendMessage(hwndFrame, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(IsWindow(hwndFrame));
  // Nothing was saved or reset by the Cancel, so the second query asks the same question again.
  script_message_boxes({IDNO});
  EXPECT_NE(SendMessage(hwndFrame, WM_QUERYENDSESSION, 0, 0), 0);
  SendMessage(hwndFrame, WM_ENDSESSION, TRUE, 0);
  const std::string ask = "box: " + m_dir + "first.tif [1:1] has been changed.  Save file before closing?";
  const std::vector<std::string> expected = {
      "frame query end session", "doc2 query end session", "doc1 query end session", ask,
      "frame session goes on",
      "frame query end session", "doc2 query end session", "doc1 query end session", ask,
      "frame end session",       "frame deactivate",       "frame destroy",          "doc2 destroy",
      "doc1 destroy",
  };
  EXPECT_EQ(take(), expected);
  EXPECT_FALSE(IsWindow(hwndFrame));
}

}  // namespace
