// Modal dialogs: the parameter and focus of WM_INITDIALOG, the owner disabled meanwhile, nested loops each
// returning its own EndDialog value, unattended dialogs, dialog units, and the item helpers.
#include "dialog_fixture.h"

namespace {

using DialogModal = DialogTest;

// Runs modal dialogs to their end and checks what the DialogBox and DialogBoxParam calls return.
// Such a call blocks until its dialog ends, so each test that needs input first queues a hook with
// on_next_dialog, and the hook sends a key or a message from inside the loop. What has to be seen
// while the dialog is up is checked in the hook or kept in the globals here and in dialog_log,
// then compared after the call. The last tests cover dialog units and item helpers.
HWND g_owner = 0;
bool g_owner_was_enabled = true;

TEST_F(DialogModal, ParameterReachesInitDialogAndTheOwnerIsDisabledUntilTheEnd) {
  WNDCLASS wc{};
  // Registering a class name twice fails, so a repeated run in the same process must find the
  // class and skip this.
  if (!GetClassInfo(0, "PlainOwner", &wc)) {
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PlainOwner";
    ASSERT_TRUE(RegisterClass(&wc));
  }
  g_owner = CreateWindow("PlainOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  tavrin_testing::on_next_dialog([](HWND dialog) {
    // Sampled inside the loop, because the owner is enabled again by the time DialogBoxParam
    // returns.
    g_owner_was_enabled = IsWindowEnabled(g_owner);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    EXPECT_EQ(GetActiveWindow(), dialog);
    press(VK_ESCAPE);
  });
  EXPECT_EQ(DialogBoxParam(instance(), MAKEINTRESOURCE(201), g_owner, RecordingDlgProc, 1234), IDCANCEL);
  EXPECT_EQ(dialog_log().init_param, 1234);
  EXPECT_FALSE(g_owner_was_enabled);
  EXPECT_TRUE(IsWindowEnabled(g_owner));
  EXPECT_EQ(GetActiveWindow(), g_owner);
}

int g_inner_result = 0;

// Adding 100 keeps the two results apart: the inner dialog ends with IDCANCEL, 2, so the outer one
// ends with 102.
BOOL CALLBACK OuterDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && wParam == IDOK) {
    // A second modal loop inside the first: its EndDialog value comes back here, the outer loop goes on.
    g_inner_result = DialogBox(GetModuleHandle("DLGTEST"), MAKEINTRESOURCE(201), dialog, RecordingDlgProc);
    EndDialog(dialog, 100 + g_inner_result);
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

TEST_F(DialogModal, NestedModalLoopsReturnTheirOwnEndDialogValues) {
  // Hooks are used up in the order queued. This one serves the outer dialog, where Enter presses
  // IDOK and so opens the inner dialog, which takes the second hook.
  tavrin_testing::on_next_dialog([](HWND) { press(VK_RETURN); });
  tavrin_testing::on_next_dialog([](HWND inner) {
    EXPECT_FALSE(IsWindowEnabled(GetWindow(inner, GW_OWNER)));  // the outer dialog waits, disabled
    press(VK_ESCAPE);
  });
  EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(201), 0, OuterDlgProc), 100 + IDCANCEL);
  EXPECT_EQ(g_inner_result, IDCANCEL);
}

// Claims every command as handled but never calls EndDialog, so a cancel request cannot close this
// dialog.
BOOL CALLBACK StubbornDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG || msg == WM_COMMAND; }
BOOL CALLBACK EndsAtOnceDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) EndDialog(dialog, 7);
  return msg == WM_INITDIALOG;
}

TEST_F(DialogModal, UnattendedDialogsAreCancelledAndMissingTemplatesFail) {
  // No hook is queued, so nothing will ever press a key. The dialog is cancelled instead of
  // hanging the run, and gives -1 if its procedure ignores the cancel.
  EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(201), 0, RecordingDlgProc), IDCANCEL);
  EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(201), 0, StubbornDlgProc), -1);
  EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(999), 0, RecordingDlgProc), -1);
  int hooks_run = 0;
  tavrin_testing::on_next_dialog([&](HWND) { ++hooks_run; });
  EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(201), 0, EndsAtOnceDlgProc), 7);
  EXPECT_EQ(hooks_run, 0);  // ended in WM_INITDIALOG: never shown
  // The hook is still queued and holds a reference to the local hooks_run, so it must go before a
  // later dialog could run it.
  tavrin_testing::clear_dialog_hooks();
}

TEST_F(DialogModal, DialogUnitsComeFromTheUiFont) {
  const HWND dialog = open_kitchen();
  TEXTMETRIC tm{};
  const HDC hdc = GetDC(0);
  SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  GetTextMetrics(hdc, &tm);
  ReleaseDC(0, hdc);
  // A horizontal unit is a quarter of the average character width and a vertical one an eighth of
  // the height, so 40 across makes 10 widths and 16 down makes 2 heights.
  RECT r{4, 8, 40, 16};
  MapDialogRect(dialog, &r);
  EXPECT_EQ(r.left, tm.tmAveCharWidth);
  EXPECT_EQ(r.top, tm.tmHeight);
  EXPECT_EQ(r.right, 10 * tm.tmAveCharWidth);
  EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 196 * tm.tmAveCharWidth / 4);
  EXPECT_EQ(client.bottom, 112 * tm.tmHeight / 8);
  RECT ok;
  GetWindowRect(item(IDOK), &ok);
  const POINT origin = client_point(dialog, 0, 0);
  EXPECT_EQ(ok.left - origin.x, 150 * tm.tmAveCharWidth / 4);
  EXPECT_EQ(ok.top - origin.y, 4 * tm.tmHeight / 8);
}

// The limits are those of 16 bits: 0 to 65535 unsigned, -32768 to 32767 signed. Blanks around a
// number are accepted, but one stray letter refuses the whole text.
TEST_F(DialogModal, ItemNumbersParseAsTheClassicCallDoes) {
  open_kitchen();
  const struct {
    const char* text;
    BOOL is_signed;
    BOOL translated;
    int value;
  } cases[] = {
      {"42", FALSE, TRUE, 42},      {"  7 ", FALSE, TRUE, 7},    {"-5", TRUE, TRUE, -5},   {"-5", FALSE, FALSE, 0},
      {"12a", FALSE, FALSE, 0},     {"", FALSE, FALSE, 0},       {"65535", FALSE, TRUE, 65535},
      {"65536", FALSE, FALSE, 0},   {"32768", TRUE, FALSE, 0},   {"-32768", TRUE, TRUE, -32768},
  };
  for (const auto& c : cases) {
    SetDlgItemText(m_dialog, kNameEdit, c.text);
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the test.
    BOOL ok = -1;
    const int value = static_cast<int>(GetDlgItemInt(m_dialog, kNameEdit, &ok, c.is_signed));
    EXPECT_EQ(ok, c.translated) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  SetDlgItemInt(m_dialog, kNameEdit, static_cast<UINT>(-12), TRUE);
  char text[16];
  GetDlgItemText(m_dialog, kNameEdit, text, sizeof text);
  EXPECT_STREQ(text, "-12");
  CheckRadioButton(m_dialog, kRed, kBlue, kGreen);
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kGreen), 1u);
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kRed), 0u);
  CheckDlgButton(m_dialog, kCheck, 1);
  EXPECT_EQ(SendDlgItemMessage(m_dialog, kCheck, BM_GETCHECK, 0, 0), 1);
}

TEST_F(DialogModal, ClosingTheDialogIsCancel) {
  // The dialog is never ended directly here: WM_CLOSE has to come back as a single IDCANCEL
  // command, which then ends it.
  tavrin_testing::on_next_dialog([](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); });
  EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(201), 0, RecordingDlgProc), IDCANCEL);
  EXPECT_EQ(dialog_log().commands, (std::vector<Command>{{IDCANCEL, BN_CLICKED}}));
}

}  // namespace
