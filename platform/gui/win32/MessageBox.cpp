/*
 * Asks the user a question and returns the id of the chosen button. Requests with OK alone go to
 * MessageBoxW; others go to RunDialog, which measures the text, builds the window and its
 * controls, disables the other windows and runs its own message loop. BoxProc and that loop share
 * a BoxState on RunDialog's stack, reached through a window property: BoxProc records the answer
 * and sets done, and the loop then ends. The box is destroyed by RunDialog, not by its window
 * procedure.
 */
#include "MessageBox.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "PeerRules.h"
#include "Utf16.h"
#include "Peer.h"

// The library's modal results are the system's button ids: mrOk is IDOK,
// mrCancel IDCANCEL, mrYes IDYES, mrNo IDNO.
namespace {

// Gives icon resources for the box built here, while SystemIconOf gives the matching MessageBoxW
// flags; a new kind needs a case in both. Error, Exception and any unknown value fall through to
// the error icon.
const wchar_t* IconOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Confirmation: return IDI_QUESTION;
    case BoxKind::Warning: return IDI_WARNING;
    case BoxKind::Information: return IDI_INFORMATION;
    case BoxKind::Error:
    case BoxKind::Exception: break;
    }
    return IDI_ERROR;
}

UINT SystemIconOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Confirmation: return MB_ICONQUESTION;
    case BoxKind::Warning: return MB_ICONWARNING;
    case BoxKind::Information: return MB_ICONINFORMATION;
    case BoxKind::Error:
    case BoxKind::Exception: break;
    }
    return MB_ICONERROR;
}

constexpr const wchar_t* BoxClass = L"StereogramMessageBox";

// result starts as the answer for closing the box without a choice, so only a button click has to
// overwrite it.
struct BoxState {
    int result;
    bool done = false;
};

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive while the window is still being created, before the property
    // is set.
    auto* state = reinterpret_cast<BoxState*>(GetPropW(window, L"stereogram.box"));
    switch (message) {
    case WM_COMMAND:
        // A button's id is its modal result. Escape arrives as IDCANCEL: if the box has such a
        // button, lParam holds its handle and this branch records IDCANCEL; otherwise lParam is 0
        // and the branch below ends the box with the preset answer. An IDOK without a control
        // behind it matches neither.
        if (state && lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
            state->result = LOWORD(wParam);
            state->done = true;
        } else if (state && LOWORD(wParam) == IDCANCEL) {  // Escape
            state->done = true;
        }
        return 0;
    // Only flags the end: the window must live until RunDialog has enabled the other windows
    // again.
    case WM_CLOSE:
        if (state) state->done = true;
        return 0;
    default:
        return DefDlgProcW(window, message, wParam, lParam);
    }
}

// The program's enabled top-level windows, which a modal box disables meanwhile.
std::vector<HWND> EnabledWindows(HWND except) {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            // Windows already disabled stay off the list. When one box opens over another, the
            // form disabled by the outer box is therefore not enabled when the inner one ends.
            if (IsWindowVisible(window) && IsWindowEnabled(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::erase(windows, except);
    return windows;
}

// The library's message dialog, laid out with its metrics.
int RunDialog(const MessageBoxRequest& request) {
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = BoxProc;
        windowClass.cbWndExtra = DLGWINDOWEXTRA;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = BoxClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)registered;

    const std::wstring text = Widen(request.text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, PageFont());
    // DT_CALCRECT draws nothing but changes the rectangle: right becomes the width of the widest
    // line and bottom the height. On a screen 1920 pixels wide, lines may take up to 960. The font
    // must be the one the controls get, or the measure would not fit them.
    RECT textRect{0, 0, std::max(1, GetSystemMetrics(SM_CXSCREEN) / 2), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    const int textW = textRect.right + TextSlack(), textH = textRect.bottom;

    const MessageBoxLayout layout = LayOutMessageBox(textW, textH, static_cast<int>(request.buttons.size()));
    // The client area is turned into the outer size CreateWindowExW expects. If a client of 300 ×
    // 100 grows to {-3, -26, 303, 103}, the window is 306 × 129.
    RECT frame{0, 0, layout.clientWidth, layout.clientHeight};
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int outerW = frame.right - frame.left, outerH = frame.bottom - frame.top;

    const PixelPoint origin =
        CentredOn({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, outerW, outerH);
    HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, BoxClass, Widen(request.caption).c_str(),
                               style, origin.x, origin.y, outerW, outerH, GetActiveWindow(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    // Without a window the caller still gets an answer, the same as for a closed box.
    if (box == nullptr) return ClosingAnswer(request);
    BoxState state{ClosingAnswer(request)};
    SetPropW(box, L"stereogram.box", &state);

    // For a child window the menu parameter is the control's id, which BoxProc later reads from
    // WM_COMMAND. The icon and the text share -1, which is no modal result.
    auto child = [box](const wchar_t* className, DWORD style, int x, int y, int w, int h, int id) {
        HWND window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, box,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                      nullptr);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(PageFont()), FALSE);
        return window;
    };
    HWND iconWindow =
        child(L"STATIC", SS_ICON, layout.icon.x, layout.icon.y, layout.icon.width, layout.icon.height, -1);
    // System icons loaded this way are shared, so nobody has to destroy them.
    SendMessageW(iconWindow, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IconOf(request.kind))), 0);
    // SS_NOPREFIX shows an ampersand as it is, in step with DT_NOPREFIX in the measuring above.
    // Button captions do keep it as the access key mark.
    HWND textWindow = child(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, layout.text.x, layout.text.y,
                            layout.text.width, layout.text.height, -1);
    SetWindowTextW(textWindow, text.c_str());
    HWND defaultButton = nullptr;
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        const int result = request.buttons[i];
        const PixelRect& place = layout.buttons[i];
        // When defaultButton matches none of the buttons, all are plain and no focus is set below.
        const DWORD kind = result == request.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND button = child(L"BUTTON", WS_TABSTOP | kind, place.x, place.y, place.width, place.height, result);
        SetWindowTextW(button, Widen(ButtonCaption(result, request.systemCaptions)).c_str());
        if (result == request.defaultButton) defaultButton = button;
    }

    // The list is kept so that exactly these windows are enabled again afterwards.
    const std::vector<HWND> disabled = request.disablesWindows ? EnabledWindows(box) : std::vector<HWND>{};
    for (HWND window : disabled) EnableWindow(window, FALSE);
    ShowWindow(box, SW_SHOW);
    // Sent instead of calling SetFocus so that the dialog manager also updates the default
    // button's frame.
    if (defaultButton) SendMessageW(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(defaultButton), TRUE);

    MSG message;
    // The loop takes messages for every window of the thread, so the disabled ones still repaint.
    while (!state.done) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the box closes and the loop outside sees the quit too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!IsDialogMessageW(box, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Enabled before the box goes: if every window were still disabled at that point, the system
    // would activate another program's window.
    for (HWND window : disabled) EnableWindow(window, TRUE);
    RemovePropW(box, L"stereogram.box");
    DestroyWindow(box);
    return state.result;
}

}  // namespace

int RunWin32MessageBox(const MessageBoxRequest& request) {
    // An empty button list also passes this test and gets the system's OK box; {IDYES, IDNO} goes
    // to RunDialog.
    const bool systemButtons =
        std::all_of(request.buttons.begin(), request.buttons.end(), [](int b) { return b == IDOK; });
    if (!systemButtons) return RunDialog(request);
    // Without an owner window every window of the program stays usable.
    HWND owner = request.disablesWindows ? GetActiveWindow() : nullptr;
    const int answer = MessageBoxW(owner, Widen(request.text).c_str(), Widen(request.caption).c_str(),
                                   MB_OK | SystemIconOf(request.kind));
    // MessageBoxW returns 0 when it cannot show the box; the caller then gets OK, the only button
    // there was.
    return answer == 0 ? IDOK : answer;
}
