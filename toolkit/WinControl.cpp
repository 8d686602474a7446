#include "WinControl.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "CommonControls.h"
#include "Error.h"
#include "Handles.h"
#include "Mouse.h"
#include "WideText.h"

namespace {

bool IsMouseMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK && message != WM_MOUSEWHEEL;
}

POINT PointOf(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Ends the paint cycle on every path, a failed paint included.
class PaintCycle {
 public:
  explicit PaintCycle(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintCycle() { EndPaint(window_, &paint_); }
  PaintCycle(const PaintCycle&) = delete;
  PaintCycle& operator=(const PaintCycle&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Where `window`'s client area lies in `top`'s.
POINT PlaceIn(HWND window, HWND top) {
  POINT place{};
  MapWindowPoints(window, top, &place, 1);
  return place;
}

// The control with a window of its own that `control` is drawn on: its
// first parent that is not windowless.
const TWinControl* WindowOf(const TControl& control) {
  const TWinControl* parent = control.Parent();
  while (parent && parent->Windowless()) parent = parent->Parent();
  return parent;
}

bool IsWindowlessChild(TControl& control) {
  const TWinControl* container = control.AsWinControl();
  return container && container->Windowless();
}

// Where `control`'s top-left corner lies in the client area of WindowOf.
POINT PlaceOnWindow(const TControl& control) {
  POINT place{control.Left(), control.Top()};
  for (const TWinControl* parent = control.Parent(); parent && parent->Windowless(); parent = parent->Parent()) {
    place.x += parent->Left();
    place.y += parent->Top();
  }
  return place;
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  for (TControl* control : controls_) control->parent_ = nullptr;
  controls_.clear();
  window_.Destroy();
}

HWND TWinControl::Handle() {
  if (windowless_) return Parent() ? Parent()->Handle() : nullptr;
  if (!HandleAllocated()) CreateHandle();
  return window_.Handle();
}

bool TWinControl::HandleAllocated() const {
  if (windowless_) return Parent() && Parent()->HandleAllocated();
  return window_.Handle() != nullptr;
}

void TWinControl::CreateHandle() {
  if (Parent() && !Parent()->HandleAllocated()) {
    Parent()->Handle();  // makes this window too, as one of its children
    if (HandleAllocated()) return;
  }
  TCreateParams params;
  CreateParams(params);
  if (params.className) {
    LoadCommonControls();
    window_.CreateSubclassed(*this, params);
  } else {
    window_.Create(*this, *params.ownClass, params);
  }
  SendMessageW(window_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
  if (!Enabled()) EnableWindow(window_.Handle(), FALSE);
  MarkStale(ClientRect());  // what lay there before is covered now
  HandleCreated();
  for (TControl* control : controls_) {
    if (auto* child = control->AsWinControl()) child->Handle();
  }
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.caption = Wide(Caption());
  params.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (Parent() ? WS_CHILD : WS_POPUP) |
                 (Visible() ? WS_VISIBLE : 0);
  params.x = Left();
  params.y = Top();
  params.width = Width();
  params.height = Height();
  params.parent = Parent() ? Parent()->window_.Handle() : nullptr;
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::SetParent(TWinControl* parent) {
  TControl::SetParent(parent);
  if (windowless_) return;
  if (HandleAllocated()) {
    ::SetParent(window_.Handle(), parent ? parent->Handle() : nullptr);
  } else if (parent && parent->HandleAllocated()) {
    CreateHandle();
  }
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (control->Align() != alNone) Realign();
  if (HandleAllocated()) InvalidateArea(control->BoundsRect());
}

void TWinControl::RemoveControl(TControl* control) {
  std::erase(controls_, control);
  if (HandleAllocated()) InvalidateArea(control->BoundsRect());
}

// The windowless children lie over the drawn ones, as windows would.
TControl* TWinControl::ControlAtPos(POINT point) const {
  for (const bool windowless : {true, false}) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* control = *it;
      if (IsWindowlessChild(*control) != windowless || (!windowless && !control->AsGraphicControl())) continue;
      if (!control->Visible() || !control->Enabled() || !control->BoundsRect().Contains(point)) continue;
      if (windowless) {
        const POINT inside{point.x - control->Left(), point.y - control->Top()};
        if (TControl* inner = control->AsWinControl()->ControlAtPos(inside)) return inner;
      }
      return control;
    }
  }
  return nullptr;
}

// A hidden window is painted whole when it shows: nothing to mark before.
// The window's picture learns of every change, shown or not. Only a system
// control erases its background itself: ours are erased in the picture, as
// part of the paint.
void TWinControl::Invalidate() {
  if (windowless_) {
    TControl::Invalidate();
    return;
  }
  MarkStale(ClientRect());
  if (HandleAllocated() && IsWindowVisible(window_.Handle())) {
    InvalidateRect(window_.Handle(), nullptr, window_.Subclassed());
  }
}

void TWinControl::Repaint() {
  Invalidate();
  if (HandleAllocated()) UpdateWindow(Handle());
}

void TWinControl::InvalidateArea(const TRect& area) {
  if (windowless_) {
    if (Visible() && Parent()) Parent()->InvalidateArea(area.Offset(Left(), Top()));
    return;
  }
  MarkStale(area);
  if (!HandleAllocated() || !IsWindowVisible(window_.Handle())) return;
  const RECT rect = area.ToRECT();
  InvalidateRect(window_.Handle(), &rect, window_.Subclassed());
}

void TWinControl::SetParentBackground(bool on) {
  parentBackground_ = on;
  Invalidate();
}

void TWinControl::Realign() {
  if (aligning_) return;
  aligning_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{aligning_};
  TRect area = ClientRect();
  AdjustClientRect(area);
  for (const TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* control : controls_) {
      if (!control->Visible() || control->Align() != side) continue;
      const int width = control->Width(), height = control->Height();
      switch (side) {
        case alTop:
          control->SetBounds(area.Left, area.Top, area.Width(), height);
          area.Top += height;
          break;
        case alBottom:
          control->SetBounds(area.Left, area.Bottom - height, area.Width(), height);
          area.Bottom -= height;
          break;
        case alLeft:
          control->SetBounds(area.Left, area.Top, width, area.Height());
          area.Left += width;
          break;
        case alRight:
          control->SetBounds(area.Right - width, area.Top, width, area.Height());
          area.Right -= width;
          break;
        default:
          control->SetBounds(area.Left, area.Top, area.Width(), area.Height());
          break;
      }
    }
  }
}

void TWinControl::BoundsChanged(const TRect& old) {
  if (windowless_ || !HandleAllocated()) {
    TControl::BoundsChanged(old);
  } else {
    if (Parent()) {
      Parent()->MarkStale(old);
      Parent()->MarkStale(BoundsRect());
    }
    if (!followingWindow_) MoveWindow(window_.Handle(), Left(), Top(), Width(), Height(), TRUE);
  }
  if (old.Width() != Width() || old.Height() != Height()) Realign();
}

void TWinControl::VisibleChanged() {
  if (window_.Handle()) ShowWindow(window_.Handle(), Visible() ? ShowCommand() : SW_HIDE);
  TControl::VisibleChanged();
}

void TWinControl::EnabledChanged() {
  if (window_.Handle()) EnableWindow(window_.Handle(), Enabled());
  TControl::EnabledChanged();
}

void TWinControl::TextChanged() {
  if (window_.Handle()) SetWindowTextW(window_.Handle(), Wide(Caption()).c_str());
  Invalidate();
}

void TWinControl::FontChanged() {
  if (window_.Handle()) {
    SendMessageW(window_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
  }
  Invalidate();
  for (TControl* control : controls_) {
    if (control->parentFont_) control->ParentFontChanged(Font());
  }
}

void TWinControl::OnMessage(UINT message, std::function<void(TMessage&)> handler) {
  for (auto& [number, existing] : handlers_) {
    if (number == message) {
      existing = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(message, std::move(handler));
}

void TWinControl::WndProc(TMessage& message) {
  for (const auto& [number, handler] : handlers_) {
    if (number == message.Msg) {
      handler(message);
      return;
    }
  }
  if (windowless_) {  // only the mouse's messages, from the window it is drawn on
    TControl::WndProc(message);
    return;
  }
  if (!Parent()) TopLevelMessage(message);
  switch (message.Msg) {
    case WM_PAINT:
      if (window_.Subclassed()) break;
      PaintHandler();
      return;
    case WM_ERASEBKGND:
      // Erased in the window's picture, as part of the paint.
      if (window_.Subclassed()) break;
      message.Result = 1;
      return;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (window_.Subclassed()) break;
      message.Result = FaceBrushFor(reinterpret_cast<HDC>(message.WParam), reinterpret_cast<HWND>(message.LParam));
      return;
    case WM_PRINTCLIENT:
      // A themed child control asks for what lies under it.
      if (window_.Subclassed()) break;
      PaintWindow(reinterpret_cast<HDC>(message.WParam));
      PaintControls(reinterpret_cast<HDC>(message.WParam), false);
      return;
    case WM_WINDOWPOSCHANGED: {
      const auto& position = *reinterpret_cast<const WINDOWPOS*>(message.LParam);
      // Shown, hidden or put above or below another: what the window covers
      // changes (a move or a new size shows in BoundsChanged).
      if (Parent() && ((position.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || !(position.flags & SWP_NOZORDER))) {
        Parent()->MarkStale(BoundsRect());
      }
      if (!(position.flags & SWP_NOMOVE) || !(position.flags & SWP_NOSIZE)) {
        const HWND window = window_.Handle();
        RECT rect{};
        GetWindowRect(window, &rect);
        if (const HWND parent = GetParent(window); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
          MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        }
        followingWindow_ = true;
        SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        followingWindow_ = false;
      }
      break;
    }
    case WM_MOUSELEAVE: {
      // While this window holds the capture the mouse has not really left.
      const TControl* over = MouseControl();
      if (GetCapture() != window_.Handle() && over && (over == this || WindowOf(*over) == this)) {
        SetMouseControl(nullptr);
      }
      return;
    }
    case WM_COMMAND:
      // A child control's notification goes back to it.
      for (TControl* control : controls_) {
        TWinControl* child = control->AsWinControl();
        if (message.LParam && child && child->window_.Handle() == reinterpret_cast<HWND>(message.LParam)) {
          child->Command(HIWORD(message.WParam));
          return;
        }
      }
      break;
    case WM_NOTIFY:
      for (TControl* control : controls_) {
        TWinControl* child = control->AsWinControl();
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        if (header && child && child->window_.Handle() == header->hwndFrom) {
          child->Notify(message);
          return;
        }
      }
      break;
    case WM_CAPTURECHANGED: {
      POINT cursor{};
      GetCursorPos(&cursor);
      ScreenToClient(window_.Handle(), &cursor);
      TrackMouse(cursor);
      break;
    }
    default:
      if (IsMouseMessage(message.Msg)) {
        if (message.Msg == WM_MOUSEMOVE) TrackMouse(PointOf(message.LParam));
        if (RouteMouse(message)) return;
      }
      break;
  }
  TControl::WndProc(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
  if (window_.Handle()) message.Result = window_.Default(message);
}

// Mouse messages over a windowless child, or for one that holds the
// capture, go to that child in its own coordinates; so do those over a
// control drawn on a windowless child.
bool TWinControl::RouteMouse(TMessage& message) {
  const POINT point = PointOf(message.LParam);
  TControl* target = CaptureControl();
  if (target) {
    if (WindowOf(*target) != this) return false;
  } else {
    target = ControlAtPos(point);
    if (!target) return false;
  }
  const POINT place = PlaceOnWindow(*target);
  TMessage routed{message.Msg, message.WParam, MAKELPARAM(point.x - place.x, point.y - place.y)};
  target->WndProc(routed);
  message.Result = routed.Result;
  return true;
}

// Keeps the control under the mouse up to date, and asks Windows to say
// when the mouse leaves this window.
void TWinControl::TrackMouse(POINT point) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = window_.Handle();
  TrackMouseEvent(&track);
  TControl* over = nullptr;
  if (ClientRect().Contains(point)) {
    over = ControlAtPos(point);
    if (!over) over = this;
  }
  const TControl* current = MouseControl();
  if (over || (current && (current == this || WindowOf(*current) == this))) SetMouseControl(over);
}

void TWinControl::EraseBackground(HDC dc) {
  if (parentBackground_ && Parent()) {
    Parent()->PaintFace(dc, Left(), Top());
    return;
  }
  TCanvas canvas(dc);
  canvas.BrushColor = Color();
  canvas.FillRect(ClientRect());
}

// A system control such as a radio button fills its background with the
// brush its parent gives it: a brush of this control's face, lined up with
// the child, so that the picture shows through. The face is drawn once for
// all the children that paint after this control did (a group of radio
// buttons and check boxes asks a dozen times), and again after the next
// time this control paints or changes its size.
LRESULT TWinControl::FaceBrushFor(HDC dc, HWND child) {
  if (!faceBrush_ || faceSize_.cx != Width() || faceSize_.cy != Height()) {
    const TBitmap face(Width(), Height());
    PaintFace(face.Canvas().Handle(), 0, 0);
    faceBrush_.reset(CreatePatternBrush(static_cast<HBITMAP>(GetCurrentObject(face.Canvas().Handle(), OBJ_BITMAP))));
    faceSize_ = SIZE{Width(), Height()};
  }
  RECT place{};
  GetWindowRect(child, &place);
  MapWindowPoints(nullptr, window_.Handle(), reinterpret_cast<POINT*>(&place), 2);
  SetBrushOrgEx(dc, -place.left, -place.top, nullptr);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font().Color()));
  return reinterpret_cast<LRESULT>(faceBrush_.get());
}

// In its parent's paint, as its own window would paint; a background that
// is the parent's face, where that shows already, is not drawn again.
void TWinControl::PaintWindowless(HDC dc, bool overFace) {
  if (!(overFace && parentBackground_)) EraseBackground(dc);
  PaintWindow(dc);
  PaintControls(dc, true);
}

void TWinControl::PaintFace(HDC dc, int dx, int dy) {
  const SavedDcState saved(dc);
  OffsetViewportOrgEx(dc, -dx, -dy, nullptr);
  EraseBackground(dc);
  PaintWindow(dc);
}

const TWinControl& TWinControl::TopControl() const {
  const TWinControl* top = this;
  while (top->Parent()) top = top->Parent();
  return *top;
}

TWinControl& TWinControl::TopControl() {
  return const_cast<TWinControl&>(std::as_const(*this).TopControl());
}

void TWinControl::MarkStale(const TRect& area) {
  if (windowless_) {
    if (Parent()) Parent()->MarkStale(area.Offset(Left(), Top()));
    return;
  }
  TWinControl& top = TopControl();
  if (!top.picture_.Made()) return;  // made wholly stale
  POINT place{};
  if (&top != this) {
    if (HandleAllocated() && top.HandleAllocated()) {
      place = PlaceIn(window_.Handle(), top.window_.Handle());
    } else {
      for (const TControl* inner = this; inner != &top; inner = inner->Parent()) {
        place.x += inner->Left();
        place.y += inner->Top();
      }
    }
  }
  top.picture_.MarkStale({area.Left + place.x, area.Top + place.y, area.Right + place.x, area.Bottom + place.y});
}

// The picture goes while nothing of the window shows, and is made anew
// when the screen it was made for changes.
void TWinControl::TopLevelMessage(const TMessage& message) {
  switch (message.Msg) {
    case WM_SHOWWINDOW:
      if (!message.WParam) picture_.Release();
      break;
    case WM_DPICHANGED:
    case WM_DISPLAYCHANGE:
      picture_.Release();
      break;
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
      picture_.MarkAllStale();
      break;
  }
}

void TWinControl::PaintHandler() {
  faceBrush_.reset();  // what the children get from now on is drawn anew
  const PaintCycle cycle(window_.Handle());
  RECT box{};
  if (GetClipBox(cycle.dc(), &box) <= NULLREGION) return;
  PaintThroughPicture(cycle.dc(), box);
}

// What is stale of the part being painted is drawn in the window's picture,
// at this window's place in it; then the whole part is copied to the
// screen. Where no picture can be had, the window paints straight on it.
void TWinControl::PaintThroughPicture(HDC screen, const RECT& box) {
  TWinControl& top = TopControl();
  const HWND topWindow = top.window_.Handle();
  RECT client{};
  GetClientRect(topWindow, &client);
  const HDC picture = top.picture_.Prepare(screen, SIZE{client.right, client.bottom});
  if (!picture) {
    EraseBackground(screen);
    PaintWindow(screen);
    PaintControls(screen, true);
    return;
  }
  const POINT place = &top == this ? POINT{} : PlaceIn(window_.Handle(), topWindow);
  {
    const SavedDcState saved(picture);
    IntersectClipRect(picture, box.left + place.x, box.top + place.y, box.right + place.x, box.bottom + place.y);
    LeaveOutCovered(place, screen, picture);
    if (top.picture_.ClipToStale()) {
      OffsetViewportOrgEx(picture, place.x, place.y, nullptr);
      EraseBackground(picture);
      PaintWindow(picture);
      PaintControls(picture, true);
      top.picture_.CountDrawn();
    }
  }
  BitBlt(screen, box.left, box.top, box.right - box.left, box.bottom - box.top, picture, box.left + place.x,
         box.top + place.y, SRCCOPY);
}

void TWinControl::PaintWindow(HDC) {}

// Leaves out of both device contexts the parts of this window that others
// cover: its windowed children, and a windowed sibling over it (windowless
// ones are drawn here). Each of
// those paints its part itself, transparent or not: whatever this window
// drew there would be drawn over. The picture is in the top-level window's
// client coordinates, this window at `place` in them; the screen in this
// window's. The controls' own places are used: asking Windows for them is
// a round trip to the window server under Wine.
void TWinControl::LeaveOutCovered(POINT place, HDC screen, HDC picture) const {
  const auto leaveOut = [&](const TRect& part) {
    if (part.Width() <= 0 || part.Height() <= 0) return;
    ExcludeClipRect(screen, part.Left, part.Top, part.Right, part.Bottom);
    ExcludeClipRect(picture, part.Left + place.x, part.Top + place.y, part.Right + place.x, part.Bottom + place.y);
  };
  for (TControl* control : controls_) {
    const TWinControl* child = control->AsWinControl();
    if (child && !child->Windowless() && child->Visible() && child->HandleAllocated()) {
      leaveOut(child->BoundsRect());
    }
  }
  if (!Parent()) return;
  const HWND window = window_.Handle();
  for (TControl* control : Parent()->controls_) {
    const TWinControl* sibling = control->AsWinControl();
    if (!sibling || sibling == this || sibling->Windowless() || !sibling->Visible() || !sibling->HandleAllocated()) {
      continue;
    }
    const TRect bounds = sibling->BoundsRect();
    const TRect part{std::max(bounds.Left, Left()) - Left(), std::max(bounds.Top, Top()) - Top(),
                     std::min(bounds.Right, BoundsRect().Right) - Left(),
                     std::min(bounds.Bottom, BoundsRect().Bottom) - Top()};
    if (part.Width() <= 0 || part.Height() <= 0) continue;
    // Overlapping: whether it is above this window.
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
      if (above == sibling->window_.Handle()) {
        leaveOut(part);
        break;
      }
    }
  }
}

// The drawn controls, then the windowless ones over them, as windows would
// lie.
void TWinControl::PaintControls(HDC dc, bool faceDrawn) {
  RECT clip{};
  GetClipBox(dc, &clip);
  const TRect area = TRect::From(clip);
  std::vector<TRect> painted;  // what covers the face by now
  for (const bool windowless : {false, true}) {
    for (TControl* control : controls_) {
      if (IsWindowlessChild(*control) != windowless || !control->Visible()) continue;
      const TRect bounds = control->BoundsRect();
      const bool overFace = faceDrawn && std::none_of(painted.begin(), painted.end(),
                                                      [&](const TRect& other) { return other.Overlaps(bounds); });
      if (PaintControl(dc, area, *control, overFace)) painted.push_back(bounds);
    }
  }
}

// A drawn or windowless control, when it lies in `area`, with the device
// context's origin at its top-left corner and clipped to it.
bool TWinControl::PaintControl(HDC dc, const TRect& area, TControl& control, bool overFace) {
  auto* const graphic = control.AsGraphicControl();
  if (!graphic && !IsWindowlessChild(control)) return false;
  const TRect bounds = control.BoundsRect();
  if (bounds.Right <= area.Left || bounds.Left >= area.Right || bounds.Bottom <= area.Top ||
      bounds.Top >= area.Bottom) {
    return false;
  }
  const SavedDcState saved(dc);
  OffsetViewportOrgEx(dc, bounds.Left, bounds.Top, nullptr);
  IntersectClipRect(dc, 0, 0, bounds.Width(), bounds.Height());
  if (graphic) {
    TCanvas canvas(dc);
    graphic->Paint(canvas);
  } else {
    control.AsWinControl()->PaintWindowless(dc, overFace);
  }
  return true;
}

void TCustomControl::Paint(TCanvas&) {}

void TCustomControl::PaintWindow(HDC dc) {
  TCanvas canvas(dc);
  Paint(canvas);
}
