#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Control.h"
#include "Handles.h"
#include "WindowHost.h"
#include "WindowPicture.h"

// A control with a window of its own, and a parent for other controls; or,
// made windowless, a parent drawn on its own parent's window.
class TWinControl : public TControl, private WindowTarget {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  TWinControl* AsWinControl() override { return this; }

  // The control's window, made (with the parent's) when first asked for;
  // for a windowless control, the window it is drawn on.
  HWND Handle();
  bool HandleAllocated() const;

  // A windowless control has no window of its own: its parent draws it in
  // its own paint, as the window would show (over the parent's drawn
  // controls), and hands it the mouse messages over it. Each window costs a
  // paint cycle of its own. Its children are drawn controls or windowless
  // ones too; it must have a parent. Set before the parent's window is made.
  bool Windowless() const { return windowless_; }
  void SetWindowless(bool windowless) { windowless_ = windowless; }

  // The child controls, in the order they were added.
  const std::vector<TControl*>& Controls() const { return controls_; }
  // The last-added visible, enabled windowless child under a point of the
  // client area, or none; within a windowless child, the one of its own
  // children under the point, if any.
  TControl* ControlAtPos(POINT point) const;

  void SetParent(TWinControl* parent) override;
  void Invalidate() override;
  void Repaint() override;
  void InvalidateArea(const TRect& area);

  // Erasing shows what the parent draws under this control, instead of a
  // fill with Color.
  bool ParentBackground() const { return parentBackground_; }
  void SetParentBackground(bool on);

  // Lays the aligned children out in the client area that
  // AdjustClientRect leaves.
  void Realign();

  // Hands every message of this number to `handler` before anything else.
  void OnMessage(UINT message, std::function<void(TMessage&)> handler);

  // The face of this control, as its own painting draws it, shifted by
  // (dx, dy): how a child with a parent background shows it.
  void PaintFace(HDC dc, int dx, int dy);

  // The picture that this window and every control on it paint into: the
  // top-level window's own, kept while it shows at one size.
  const WindowPicture& Picture() const { return TopControl().picture_; }

 protected:
  virtual void CreateParams(TCreateParams& params);
  // Right after the window was made.
  virtual void HandleCreated() {}
  virtual void AdjustClientRect(TRect& rect);
  // A notification (WM_COMMAND) that this control's window sent its parent.
  virtual void Command(WORD) {}
  // A notification (WM_NOTIFY) that this control's window sent its parent.
  virtual void Notify(TMessage&) {}
  // Paints the client area (after erasing, before the windowless children).
  virtual void PaintWindow(HDC dc);

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void BoundsChanged(const TRect& old) override;
  void VisibleChanged() override;
  // How the window is shown when it becomes visible: activated, unless a
  // window that must not take the focus says otherwise.
  virtual int ShowCommand() const { return SW_SHOW; }
  // A disabled control's window takes no input at all.
  void EnabledChanged() override;
  void TextChanged() override;
  void FontChanged() override;

 private:
  friend class TControl;

  void WindowMessage(TMessage& message) override { WndProc(message); }
  void CreateHandle();
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void EraseBackground(HDC dc);
  // `overFace`: nothing but the parent's face, drawn in this paint already,
  // lies under the control yet.
  void PaintWindowless(HDC dc, bool overFace);
  LRESULT FaceBrushFor(HDC dc, HWND child);
  const TWinControl& TopControl() const;
  TWinControl& TopControl();
  // What `area` of this control's client area shows has changed: its part
  // of the window's picture is stale.
  void MarkStale(const TRect& area);
  void PaintHandler();
  void PaintThroughPicture(HDC screen, const RECT& box);
  void LeaveOutCovered(POINT place, HDC screen, HDC picture) const;
  // `faceDrawn`: this control's face lies under its controls already.
  void PaintControls(HDC dc, bool faceDrawn);
  // False when the control was not painted: not drawn here, or outside `area`.
  bool PaintControl(HDC dc, const TRect& area, TControl& control, bool overFace);
  void TopLevelMessage(const TMessage& message);
  bool RouteMouse(TMessage& message);
  void TrackMouse(POINT point);

  HostedWindow window_;
  WindowPicture picture_;  // a top-level window's; made at its first paint
  UniqueBrush faceBrush_;  // lent to a child while it paints
  SIZE faceSize_{};
  std::vector<TControl*> controls_;
  // A handful at most: looked through in turn.
  std::vector<std::pair<UINT, std::function<void(TMessage&)>>> handlers_;
  bool parentBackground_ = false;
  bool windowless_ = false;
  bool aligning_ = false;
  bool followingWindow_ = false;  // the bounds come from the window itself
};

// A windowed control that paints itself on a canvas.
class TCustomControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  virtual void Paint(TCanvas& canvas);
  void PaintWindow(HDC dc) override;
};
