#include "MessageBox.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "Utf16.h"
#include "Win32Peer.h"

// The library's modal results are the system's button ids: mrOk is IDOK,
// mrCancel IDCANCEL, mrYes IDYES, mrNo IDNO.
namespace {

struct ButtonText {
    int result;
    const wchar_t* caption;  // '&' marks the key that presses it
};
constexpr ButtonText ButtonTexts[] = {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}, {IDYES, L"&Yes"}, {IDNO, L"&No"}};

const wchar_t* CaptionOf(int result) {
    for (const ButtonText& b : ButtonTexts)
        if (b.result == result) return b.caption;
    return L"?";
}

// What closing the box answers: its Cancel button, else No, else OK.
int CancelResultOf(const std::vector<int>& buttons) {
    for (int result : {IDCANCEL, IDNO, IDOK})
        if (std::find(buttons.begin(), buttons.end(), result) != buttons.end()) return result;
    return buttons.empty() ? IDCANCEL : buttons.back();
}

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

struct BoxState {
    int result;
    bool done = false;
};

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<BoxState*>(GetPropW(window, L"stereogram.box"));
    switch (message) {
    case WM_COMMAND:
        if (state && lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
            state->result = LOWORD(wParam);
            state->done = true;
        } else if (state && LOWORD(wParam) == IDCANCEL) {  // Escape
            state->done = true;
        }
        return 0;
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
            if (IsWindowVisible(window) && IsWindowEnabled(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::erase(windows, except);
    return windows;
}

// The library's message dialog, laid out with its metrics at 8 points:
// margins 12 by 13 pixels, 15 between the icon and the text and above the
// buttons, buttons 75 × 23 six apart.
int RunDialog(const MessageBoxRequest& request) {
    constexpr int marginX = 12, marginY = 13, spacing = 15, icon = 32;
    constexpr int buttonW = 75, buttonH = 23, buttonGap = 6;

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
    RECT textRect{0, 0, std::max(1, GetSystemMetrics(SM_CXSCREEN) / 2), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    const int textW = textRect.right + TextSlack(), textH = textRect.bottom;

    const int count = static_cast<int>(request.buttons.size());
    const int buttonsW = count * buttonW + std::max(0, count - 1) * buttonGap;
    const int iconTextH = std::max(icon, textH);
    RECT frame{0, 0, std::max(icon + spacing + textW, buttonsW) + 2 * marginX,
               iconTextH + spacing + buttonH + 2 * marginY};
    const int clientW = frame.right;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int outerW = frame.right - frame.left, outerH = frame.bottom - frame.top;

    HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, BoxClass, Widen(request.caption).c_str(),
                               style, (GetSystemMetrics(SM_CXSCREEN) - outerW) / 2,
                               (GetSystemMetrics(SM_CYSCREEN) - outerH) / 2, outerW, outerH, GetActiveWindow(),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (box == nullptr) return CancelResultOf(request.buttons);
    BoxState state{CancelResultOf(request.buttons)};
    SetPropW(box, L"stereogram.box", &state);

    auto child = [box](const wchar_t* className, DWORD style, int x, int y, int w, int h, int id) {
        HWND window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, box,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                      nullptr);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(PageFont()), FALSE);
        return window;
    };
    HWND iconWindow = child(L"STATIC", SS_ICON, marginX, marginY, icon, icon, -1);
    SendMessageW(iconWindow, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IconOf(request.kind))), 0);
    // Text shorter than the icon stands level with the icon's middle.
    HWND textWindow = child(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, marginX + icon + spacing,
                            marginY + (iconTextH - textH) / 2, textW, textH, -1);
    SetWindowTextW(textWindow, text.c_str());
    HWND defaultButton = nullptr;
    int x = (clientW - buttonsW) / 2;
    const int y = marginY + iconTextH + spacing;
    for (int result : request.buttons) {
        const DWORD kind = result == request.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND button = child(L"BUTTON", WS_TABSTOP | kind, x, y, buttonW, buttonH, result);
        SetWindowTextW(button, CaptionOf(result));
        if (result == request.defaultButton) defaultButton = button;
        x += buttonW + buttonGap;
    }

    const std::vector<HWND> disabled = request.disablesWindows ? EnabledWindows(box) : std::vector<HWND>{};
    for (HWND window : disabled) EnableWindow(window, FALSE);
    ShowWindow(box, SW_SHOW);
    if (defaultButton) SendMessageW(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(defaultButton), TRUE);

    MSG message;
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
    for (HWND window : disabled) EnableWindow(window, TRUE);
    RemovePropW(box, L"stereogram.box");
    DestroyWindow(box);
    return state.result;
}

}  // namespace

int RunMessageBox(const MessageBoxRequest& request) {
    const bool systemButtons =
        std::all_of(request.buttons.begin(), request.buttons.end(), [](int b) { return b == IDOK; });
    if (!systemButtons) return RunDialog(request);
    // Without an owner window every window of the program stays usable.
    HWND owner = request.disablesWindows ? GetActiveWindow() : nullptr;
    const int answer = MessageBoxW(owner, Widen(request.text).c_str(), Widen(request.caption).c_str(),
                                   MB_OK | SystemIconOf(request.kind));
    return answer == 0 ? IDOK : answer;
}
