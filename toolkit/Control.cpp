/*
 * Holds the state that controls share and tells the parent window when a change affects painting
 * or layout. Setters return early when nothing changes, then store the value and call a virtual
 * hook or the parent. Mouse messages come through WndProc, which turns them into clicks, double
 * clicks and moves before handing them to DefaultHandler.
 */
#include "Control.h"

#include <windowsx.h>

#include "Mouse.h"
#include "WinControl.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.OnChange = [this] {
    parentFont_ = false;
    FontChanged();
  };
}

// The mouse code and the parent refer to this control by pointer, so both must drop it before it
// goes.
TControl::~TControl() {
  ForgetMouseControl(this);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) {
    // The font comes first, so that the control already has it when the parent takes it in.
    if (parentFont_) ParentFontChanged(parent_->Font());
    parent_->InsertControl(this);
  }
  ParentChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect old = bounds_;
  const TRect bounds{left, top, left + width, top + height};
  if (bounds == old) return;
  bounds_ = bounds;
  BoundsChanged(old);
}

void TControl::BoundsChanged(const TRect& old) {
  if (!parent_ || !parent_->HandleAllocated()) return;
  // The old area too, or the control's image would stay where it was.
  parent_->InvalidateArea(old);
  parent_->InvalidateArea(bounds_);
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  VisibleChanged();
}

void TControl::VisibleChanged() {
  // Not through Invalidate, which skips hidden controls: on hiding, the parent must still paint
  // over the area.
  if (parent_ && parent_->HandleAllocated()) parent_->InvalidateArea(bounds_);
  if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  EnabledChanged();
}

void TControl::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  TextChanged();
}

void TControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Invalidate();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::ParentFontChanged(const TFont& font) {
  font_ = font;  // notifies, which would mark the font as this control's own
  parentFont_ = true;
}

void TControl::Invalidate() {
  if (visible_ && parent_ && parent_->HandleAllocated()) parent_->InvalidateArea(bounds_);
}

void TControl::Repaint() {
  Invalidate();
  if (parent_ && parent_->HandleAllocated()) UpdateWindow(parent_->Handle());
}

bool TControl::MouseCapture() const {
  return CaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture) {
  // Releasing without holding the capture does nothing, which leaves another control's capture
  // alone.
  if (capture == MouseCapture()) return;
  SetCaptureControl(capture ? this : nullptr);
}

void TControl::Click() {
  if (OnClick) OnClick();
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick();
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      MouseMessage(message);
      break;
  }
  DefaultHandler(message);
}

// A press marks a click; the release raises it when it is inside the
// control, wherever the mouse went in between.
void TControl::MouseMessage(TMessage& message) {
  // Signed coordinates: with the mouse captured, a point left of the control is -5, not 65531.
  const POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  if (!ownMouseHandling_ && message.Msg != WM_MOUSEMOVE) return;
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      SetMouseCapture(true);
      clicked_ = true;
      break;
    case WM_LBUTTONUP:
      SetMouseCapture(false);
      if (clicked_) {
        // Cleared before Click, so a handler that gets further mouse messages finds no press
        // pending.
        clicked_ = false;
        if (ClientRect().Contains(at)) Click();
      }
      break;
    // Windows sends this in place of the second press. clicked_ stays false, so the release after
    // it raises no second click.
    case WM_LBUTTONDBLCLK:
      SetMouseCapture(true);
      DblClick();
      break;
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(ShiftStateOf(message.WParam), at.x, at.y);
      break;
  }
}
