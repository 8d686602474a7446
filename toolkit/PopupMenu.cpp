/*
 * Builds a fresh Win32 menu for each showing and draws its items itself. Popup inserts the visible
 * items as owner-drawn entries whose data is their index in items_, then waits in TrackPopupMenu
 * for the command chosen. Meanwhile Windows sends WM_MEASUREITEM and WM_DRAWITEM to window_, and
 * WndProc hands them to Measure and Draw, which find the item again by that index. A thread hook
 * set for the showing subclasses each menu window, so that its frame is painted here too.
 */
#include "PopupMenu.h"

#include <algorithm>
#include <cwchar>

#include "Canvas.h"
#include "CommonControls.h"
#include "Dpi.h"
#include "WideText.h"

namespace {

constexpr COLORREF Background = RGB(0xF6, 0xF6, 0xF6);
constexpr COLORREF IconBarFrom = RGB(0xE3, 0xEF, 0xFF);
constexpr COLORREF IconBarTo = RGB(0x87, 0xAD, 0xE4);
constexpr COLORREF SelectedFill = RGB(0xFF, 0xEE, 0xC2);
constexpr COLORREF SelectedBorder = RGB(0x00, 0x00, 0x80);
constexpr COLORREF MenuBorder = RGB(0x00, 0x2D, 0x96);
// Lengths at 96 DPI.
constexpr int IconBarWidth = 24;
constexpr int TextGap = 8;
constexpr int RightMargin = 24;
constexpr int ItemHeight = 22;
// Measure and Draw share these flags, so that the width measured is the width drawn. Without
// DT_NOPREFIX an ampersand in a caption would vanish and underline the next letter.
constexpr UINT TextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

using UniqueMenu = UniqueHandle<HMENU, &DestroyMenu>;

// A rectangle in one colour, with no brush made for it: the gradient fills
// a column at a time.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  const COLORREF previous = SetBkColor(dc, colour);
  // With ETO_OPAQUE and no text, the call only fills the rectangle with the background colour. The
  // old colour goes back afterwards, because the device context belongs to the caller.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

// Step 0 gives `from` and step `steps` gives `to`; `steps` must not be zero. The icon bar's red
// goes from 227 to 135: over 23 steps, step 1 gives 227 + (-92 * 1 / 23) = 223.
int Blend(int from, int to, int step, int steps) {
  return from + (to - from) * step / steps;
}

// From left to right, from one colour to the other.
void HorizontalGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
  const int width = rect.right - rect.left;
  // One less than the width, so that the last column gets exactly the end colour; at least 1, so
  // that a bar one pixel wide does not divide by zero.
  const int steps = std::max(width - 1, 1);
  for (int x = 0; x < width; ++x) {
    const COLORREF colour = RGB(Blend(GetRValue(from), GetRValue(to), x, steps),
                                Blend(GetGValue(from), GetGValue(to), x, steps),
                                Blend(GetBValue(from), GetBValue(to), x, steps));
    Fill(dc, RECT{rect.left + x, rect.top, rect.left + x + 1, rect.bottom}, colour);
  }
}

void Frame(HDC dc, const RECT& rect, COLORREF colour) {
  const UniqueBrush brush(CreateSolidBrush(colour));
  FrameRect(dc, &rect, brush.get());
}

// The menu window's frame: one line of the border colour at its edge, the
// menu's background within it. Windows draws the system frame outside the
// client area, Wine inside; both are covered.
void PaintFrame(HWND window, HDC dc) {
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  // Both rectangles must be in the coordinates of the window's own device context, whose origin is
  // the window's corner. The client area is first brought to screen coordinates, then both are
  // moved by that corner: a window at (300, 200) whose client area starts at (303, 203) gets a
  // client corner of (3, 3).
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // The client area moves first: the next call sets outer.left and outer.top to zero, and the
  // distance would be lost.
  OffsetRect(&client, -outer.left, -outer.top);
  OffsetRect(&outer, -outer.left, -outer.top);
  {
    // The exclusion keeps the background fill off the items. It ends with this block, because the
    // two frames below may have to draw inside the client area.
    const SavedDcState saved(dc);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    Fill(dc, outer, Background);
  }
  RECT inner = outer;
  InflateRect(&inner, -1, -1);
  Frame(dc, inner, Background);
  Frame(dc, outer, MenuBorder);
}

// Setting and removing the subclass must name the same procedure and this same number.
constexpr UINT_PTR FrameSubclass = 1;

// Windows calls these: nothing in them throws.
LRESULT CALLBACK FramedMenuWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) noexcept {
  switch (message) {
    case WM_NCPAINT:
    case WM_PAINT: {
      // The system paints first and our frame goes over its result; the other way round, its frame
      // would cover ours.
      const LRESULT result = Subclassing().call(window, message, wParam, lParam);
      const HDC dc = GetWindowDC(window);
      PaintFrame(window, dc);
      ReleaseDC(window, dc);
      return result;
    }
    case WM_PRINT: {  // menu animations draw the window this way
      const LRESULT result = Subclassing().call(window, message, wParam, lParam);
      if (lParam & PRF_NONCLIENT) PaintFrame(window, reinterpret_cast<HDC>(wParam));
      return result;
    }
    case WM_NCDESTROY:
      // The subclass comes off with the window's last message, which then still goes on to the
      // call below.
      Subclassing().remove(window, FramedMenuWindow, FrameSubclass);
      break;
  }
  return Subclassing().call(window, message, wParam, lParam);
}

// HCBT_CREATEWND comes before the new window gets its first message, so the subclass is in place
// before anything is painted. The class name #32768 is the one Windows gives to menu windows,
// submenus included.
LRESULT CALLBACK FrameMenuWindows(int code, WPARAM wParam, LPARAM lParam) noexcept {
  if (code == HCBT_CREATEWND) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    try {
      if (std::wcscmp(kind, L"#32768") == 0) Subclassing().set(window, FramedMenuWindow, FrameSubclass, 0);
    } catch (...) {
      // Without comctl32 6 the menu keeps the system's frame.
    }
  }
  // The result is passed back as it is: for a window being created, a nonzero one would stop the
  // creation.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

using UniqueHook = UniqueHandle<HHOOK, &UnhookWindowsHookEx>;

TFont MenuFont(TColor colour) {
  TFont font;
  font.SetName(u"宋体");
  font.SetHeight(-Scaled(13));
  font.SetColor(colour);
  return font;
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner),
      font_(MenuFont(clMenuText)),
      selectedFont_(MenuFont(clWindowText)),
      window_([this](TMessage& message) { return WndProc(message); }) {}

TMenuItem& TPopupMenu::Add(std::u16string caption, std::function<void()> onClick) {
  // The vector holds pointers, so its growth moves those and not the items: references returned
  // earlier stay valid.
  items_.push_back(std::make_unique<Item>(Item{std::move(caption), std::move(onClick)}));
  return *items_.back();
}

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup();
  const UniqueMenu menu(CreatePopupMenu());
  std::vector<std::wstring> captions;  // the menu reads them while it shows
  // Room for all captions is taken at once. If the vector grew later, a short string kept inside
  // its object would move, and the pointer already given to the menu would be stale.
  captions.reserve(items_.size());
  for (std::size_t index = 0; index < items_.size(); ++index) {
    const Item& item = *items_[index];
    if (!item.visible) continue;
    captions.push_back(Wide(item.caption));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_STATE;
    info.fType = MFT_OWNERDRAW;
    info.fState = item.enabled ? MFS_ENABLED : MFS_DISABLED;
    // Commands start at 1 because TrackPopupMenu returns 0 when nothing is chosen. Hidden items
    // keep their numbers: of three items with the second hidden, the menu has commands 1 and 3,
    // and 3 leads back to items_[2].
    info.wID = static_cast<UINT>(index + 1);
    info.dwItemData = index;
    info.dwTypeData = captions.back().data();
    // The present count as position appends the entry; the index would not do, since hidden items
    // leave gaps in it.
    InsertMenuItemW(menu.get(), GetMenuItemCount(menu.get()), TRUE, &info);
  }
  // The menu only refers to this brush, so it has to live until the menu has closed.
  const UniqueBrush background(CreateSolidBrush(Background));
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_BACKGROUND;
  info.hbrBack = background.get();
  SetMenuInfo(menu.get(), &info);
  // The menu windows that this thread makes meanwhile get our frame.
  const UniqueHook frames(SetWindowsHookExW(WH_CBT, FrameMenuWindows, nullptr, GetCurrentThreadId()));
  // TPM_RETURNCMD makes the call return the command instead of posting WM_COMMAND to window_. It
  // comes back only once the menu has closed.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, window_.Handle(), nullptr));
  // A message without effect makes the thread turn back to the owner window after tracking, the
  // usual remedy for menus of notification icons that otherwise close at once when shown again.
  PostMessageW(window_.Handle(), WM_NULL, 0, 0);
  // The handler is tested because calling an empty std::function throws.
  if (chosen >= 1 && chosen <= items_.size() && items_[chosen - 1]->onClick) items_[chosen - 1]->onClick();
}

bool TPopupMenu::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MEASUREITEM:
      Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam));
      message.Result = TRUE;
      return true;
    case WM_DRAWITEM:
      Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
      message.Result = TRUE;
      return true;
  }
  return false;
}

// The plain font serves for selected items too: both fonts have the same name and height and
// differ only in colour.
void TPopupMenu::Measure(MEASUREITEMSTRUCT& measure) const {
  const Item& item = *items_.at(measure.itemData);
  const WindowDc screen(nullptr);
  const SelectedObject font(screen.get(), font_.Handle());
  const std::wstring text = Wide(item.caption);
  RECT extent{0, 0, 0, 0};
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &extent, TextFormat | DT_CALCRECT);
  // The text's extent is already in device pixels, so only the fixed parts are scaled. At 96 DPI a
  // text 60 pixels wide gives 24 + 8 + 24 + 60 = 116.
  measure.itemWidth = Scaled(IconBarWidth + TextGap + RightMargin) + extent.right;
  measure.itemHeight = Scaled(ItemHeight);
}

void TPopupMenu::Draw(const DRAWITEMSTRUCT& draw) const {
  const Item& item = *items_.at(draw.itemData);
  const HDC dc = draw.hDC;
  const RECT& area = draw.rcItem;
  // Windows can report a disabled item as selected when the mouse or keyboard reaches it; it gets
  // no highlight here.
  const bool selected = (draw.itemState & ODS_SELECTED) != 0 && item.enabled;
  // Each layer covers the one before it: background, gradient bar, then the highlight, which hides
  // the bar as well.
  Fill(dc, area, Background);
  HorizontalGradient(dc, RECT{area.left, area.top, area.left + Scaled(IconBarWidth), area.bottom}, IconBarFrom, IconBarTo);
  if (selected) {
    const RECT highlight{area.left + 1, area.top, area.right - 1, area.bottom};
    Fill(dc, highlight, SelectedFill);
    Frame(dc, highlight, SelectedBorder);
  }
  const TFont& font = selected ? selectedFont_ : font_;
  // Saved before the font is selected, so that the font, text colour and background mode chosen
  // here do not stay in the menu's device context.
  const SavedDcState saved(dc);
  SelectObject(dc, font.Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, item.enabled ? ColorToRGB(font.Color()) : GetSysColor(COLOR_GRAYTEXT));
  RECT text{area.left + Scaled(IconBarWidth + TextGap), area.top, area.right, area.bottom};
  const std::wstring caption = Wide(item.caption);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, TextFormat);
}
