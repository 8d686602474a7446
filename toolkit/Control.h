#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Component.h"
#include "Font.h"
#include "Types.h"

class TCanvas;
class TGraphicControl;
class TRadioButton;
class TWinControl;

// Anything placed on a window: a windowed control, or one drawn on its
// parent's canvas (TGraphicControl).
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  virtual TGraphicControl* AsGraphicControl() { return nullptr; }
  virtual TRadioButton* AsRadioButton() { return nullptr; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // The toolkit's own enabled state: a disabled control gets no mouse input.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  const std::u16string& Hint() const { return hint_; }
  void SetHint(std::u16string hint) { hint_ = std::move(hint); }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }

  // The parent's font until this control's own is changed.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // Redraw at the next paint cycle, or at once.
  virtual void Invalidate();
  virtual void Repaint();

  bool MouseCapture() const;
  void SetMouseCapture(bool capture);

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;

  // Every message for this control comes here. What a control does not
  // handle itself goes on to this base, and from it to DefaultHandler.
  virtual void WndProc(TMessage& message);

 protected:
  virtual void Click();
  virtual void DblClick();
  virtual void DefaultHandler(TMessage& message);
  virtual void BoundsChanged(const TRect& old);
  virtual void VisibleChanged();
  virtual void EnabledChanged() { Invalidate(); }
  // System controls handle the mouse themselves: no capture, no click.
  void SetOwnMouseHandling(bool own) { ownMouseHandling_ = own; }
  virtual void TextChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void ParentChanged() {}

 private:
  friend class TWinControl;
  void MouseMessage(TMessage& message);
  void ParentFontChanged(const TFont& font);

  TWinControl* parent_ = nullptr;
  TRect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  std::u16string caption_;
  std::u16string hint_;
  bool showHint_ = false;
  TFont font_;
  bool parentFont_ = true;
  TColor color_ = clBtnFace;
  TAlign align_ = alNone;
  bool clicked_ = false;  // pressed here; a release inside clicks
  bool ownMouseHandling_ = true;
};

// A control without a window of its own, drawn on its parent's canvas after
// the parent has painted itself, in the order the controls were added.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
  TGraphicControl* AsGraphicControl() override { return this; }
  // The canvas has its origin at this control's top-left corner and is
  // clipped to it; whatever the paint selects or sets in it, the caller
  // restores afterwards.
  virtual void Paint(TCanvas& canvas) = 0;
};
