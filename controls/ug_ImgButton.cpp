#include "ug_ImgButton.h"

namespace {

// A control's place in its form's client area, from the controls' own
// places: it holds before any of them has a window.
POINT PlaceInForm(const TControl& control) {
  POINT place{};
  for (const TControl* inner = &control; inner->Parent(); inner = inner->Parent()) {
    place.x += inner->Left();
    place.y += inner->Top();
  }
  return place;
}

}  // namespace

Timgbutton::Timgbutton(TComponent* owner) : TGraphicControl(owner) {
  Fpicture.OnChange = [this] { PictureChanged(); };
  SetShowHint(true);
}

void Timgbutton::SetPicture(const TPicture* picture) {
  Fpicture.Assign(picture);
  SizeToFrame();
}

void Timgbutton::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  // A disabled button is passed over by Tab, and screen readers say so.
  if (Fproxy) Fproxy->SetEnabled(enabled);
  Invalidate();
}

void Timgbutton::PictureChanged() {
  Fpainter.LoadFrompicture(Fpicture);
  SizeToFrame();
  Repaint();
}

void Timgbutton::SizeToFrame() {
  SetBounds(Left(), Top(), Fpicture.Width() / 4, Fpicture.Height());
}

int Timgbutton::FrameIndex() const {
  if (!FEnabled) return 3;
  if (FMouseDown) return 2;
  if (FmouseIn) return 1;
  return 0;
}

void Timgbutton::Paint(TCanvas& canvas) {
  if (!Fpicture.Graphic()) return;
  Fpainter.DrawIndex(canvas, ClientRect(), FrameIndex());
  if (FShowCaption && !Caption().empty()) DrawTextCenter(canvas, ClientRect(), Caption(), Font());
  if (Ffocused) DrawFocusMark(canvas, ClientRect(), FroundFocus);
}

void Timgbutton::MakeFocusable(std::u16string name, bool round, TWinControl* host) {
  FroundFocus = round;
  if (!Fproxy) {
    Fproxy = &Make<TFocusProxy>();
    Fproxy->OnFocus = [this](bool focused) {
      Ffocused = focused;
      Invalidate();
    };
    Fproxy->OnPress = [this] {
      if (FEnabled) Click();
    };
    Fproxy->SetEnabled(FEnabled);
  }
  // Where the button is, in the host's client area: screen readers point there.
  TWinControl* const holder = host ? host : Parent();
  const POINT button = PlaceInForm(*this), origin = holder ? PlaceInForm(*holder) : POINT{};
  Fproxy->SetParent(holder);
  Fproxy->SetBounds(button.x - origin.x, button.y - origin.y, 0, 0);
  Fproxy->SetCaption(std::move(name));
}

void Timgbutton::SetFocusName(std::u16string name) {
  if (Fproxy) Fproxy->SetCaption(std::move(name));
}

void Timgbutton::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
      if (FEnabled) {
        FmouseIn = true;
        Repaint();
      }
      return;
    case CM_MOUSELEAVE:
      if (FEnabled) {
        FmouseIn = false;
        FMouseDown = false;
        Invalidate();
      }
      return;
    case WM_LBUTTONDOWN:
      if (FEnabled) {
        TGraphicControl::WndProc(message);
        FMouseDown = true;
        Invalidate();
      }
      return;
    case WM_LBUTTONUP:
      if (FEnabled) {
        TGraphicControl::WndProc(message);
        FMouseDown = false;
        Invalidate();
      } else {
        // Disabled between press and release: the capture must not stay.
        SetMouseCapture(false);
      }
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
  }
  TGraphicControl::WndProc(message);
}
