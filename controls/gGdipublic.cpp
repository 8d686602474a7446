#include "gGdipublic.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "DecodedPicture.h"
#include "Dpi.h"
#include "Gdiplus.h"
#include "Handles.h"
#include "SystemServices.h"
#include "WideText.h"
#include "WindowPicture.h"

namespace {

const WindowsVersion* drawingVersion = nullptr;

unsigned DrawingMajorVersion() {
  static const SystemWindowsVersion system;
  return (drawingVersion ? *drawingVersion : system).MajorVersion();
}

TRect Intersection(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const TRect& rect) {
  return rect.Left >= rect.Right || rect.Top >= rect.Bottom;
}

Gdiplus::Color ColorOfFont(const TFont& font) {
  const TColor value = font.Color();
  return Gdiplus::Color(255, value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Made as GDI+'s Font class makes one from a family name: when the family
// or the font cannot be made, the generic sans-serif family serves.
std::unique_ptr<Gdiplus::Font> MakeFont(const TFont& font) {
  const auto size = static_cast<Gdiplus::REAL>(font.Size());
  const std::wstring name = Wide(font.Name());
  const Gdiplus::FontFamily family(name.c_str());
  if (family.GetLastStatus() == Gdiplus::Ok) {
    auto made = std::make_unique<Gdiplus::Font>(&family, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    if (made->GetLastStatus() == Gdiplus::Ok) return made;
  }
  const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
  if (!generic) return nullptr;
  return std::make_unique<Gdiplus::Font>(generic, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
}

void DrawOneLine(const TCanvas& canvas, const TRect& rect, std::u16string_view text, const TFont& font,
              bool centred) {
  Gdiplus::Graphics graphics(canvas.Handle());
  const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rect.Left), static_cast<Gdiplus::REAL>(rect.Top),
                              static_cast<Gdiplus::REAL>(rect.Width()),
                              static_cast<Gdiplus::REAL>(rect.Height()));
  const auto gdiplusFont = MakeFont(font);
  const Gdiplus::SolidBrush brush(ColorOfFont(font));
  Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap, LANG_NEUTRAL);
  if (centred) {
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
  } else {
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  }
  if (!gdiplusFont) return;
  const std::wstring wide = Wide(text);
  graphics.DrawString(wide.c_str(), -1, gdiplusFont.get(), layout, &format, &brush);
}

}  // namespace

void SetDrawingWindowsVersion(const WindowsVersion* version) {
  drawingVersion = version;
}

TGdiPic::TGdiPic() = default;
TGdiPic::~TGdiPic() = default;

void TGdiPic::LoadFrompicture(const TPicture& pic) {
  FIsEmpty = true;
  Fstream.clear();
  Fdecoded.reset();
  const TGraphic* graphic = pic.Graphic();
  if (!graphic) return;
  try {
    graphic->SaveToStream(Fstream);
    FIsEmpty = false;
    Fwidth = graphic->Width();
    FHeight = graphic->Height();
    if (Fwidth == 0) Fwidth = FHeight = 16;
  } catch (...) {
    // A graphic that cannot save itself is simply not drawn.
  }
}

void TGdiPic::DrawRect(const TCanvas& canvas, TRect rect, TDrawStyle style) const {
  const int width = rect.Width(), height = rect.Height();
  std::vector<Piece> pieces;
  if (style == DSNormal) {
    pieces.push_back({0, 0, Fwidth, FHeight, rect.Left, rect.Top, width, height});
  } else if (style == DSStretch) {
    const int end = Fwidth / 3;
    pieces.push_back({0, 0, end, FHeight, rect.Left, rect.Top, end, height});
    pieces.push_back({Fwidth - end, 0, end, FHeight, rect.Right - end, rect.Top, end, height});
    pieces.push_back({end, 0, end, FHeight, rect.Left + end, rect.Top, width - 2 * end, height});
  }
  Draw(canvas, rect, pieces);
}

void TGdiPic::DrawIndex(const TCanvas& canvas, TRect rect, int index) const {
  const int frame = Fwidth / 4;
  Draw(canvas, rect, {{index * frame, 0, frame, FHeight, rect.Left, rect.Top, rect.Width(), rect.Height()}});
}

// Each piece is drawn from a bitmap of its own, so that scaling never blends
// in the pixels next to it: a neighbouring frame, or the column between the
// thirds. Nothing is drawn outside the area being painted.
void TGdiPic::DrawPiece(Gdiplus::Graphics& graphics, DecodedPicture& decoded, const Piece& piece,
                        const TRect& clip) {
  // A negative width or height mirrors the piece.
  const TRect target{std::min(piece.x, piece.x + piece.width), std::min(piece.y, piece.y + piece.height),
                     std::max(piece.x, piece.x + piece.width), std::max(piece.y, piece.y + piece.height)};
  const bool scaled = piece.width != piece.sourceWidth || piece.height != piece.sourceHeight;
  // A scaled piece may touch the pixels around its rectangle.
  const TRect reach =
      scaled ? TRect{target.Left - 1, target.Top - 1, target.Right + 1, target.Bottom + 1} : target;
  if (IsEmpty(Intersection(reach, clip))) return;
  Gdiplus::Bitmap* source =
      decoded.Part(Gdiplus::Rect(piece.sourceX, piece.sourceY, piece.sourceWidth, piece.sourceHeight));
  if (!source) return;
  const TRect shown = Intersection(target, clip);
  if (scaled || shown == target) {
    graphics.DrawImage(source, Gdiplus::Rect(piece.x, piece.y, piece.width, piece.height), 0, 0,
                       piece.sourceWidth, piece.sourceHeight, Gdiplus::UnitPixel);
    return;
  }
  // Only the part shown, from a bitmap of just that part: GDI+ goes over the
  // whole source bitmap whatever part of it is drawn.
  const Gdiplus::Rect area(piece.sourceX + shown.Left - target.Left, piece.sourceY + shown.Top - target.Top,
                           shown.Width(), shown.Height());
  Gdiplus::Bitmap* const part = decoded.Crop(area);
  if (!part) return;
  graphics.DrawImage(part, Gdiplus::Rect(shown.Left, shown.Top, shown.Width(), shown.Height()), 0, 0,
                     shown.Width(), shown.Height(), Gdiplus::UnitPixel);
}

// GDI+ blends every pixel it draws, and for a partial repaint cuts a bitmap
// first; where the picture is opaque and drawn at its own size, a plain copy
// shows the same.
bool TGdiPic::CopyPiece(HDC dc, const DecodedPicture& decoded, const Piece& piece, const TRect& clip) {
  if (piece.width != piece.sourceWidth || piece.height != piece.sourceHeight) return false;
  const TRect target{piece.x, piece.y, piece.x + piece.width, piece.y + piece.height};
  const TRect shown = Intersection(target, clip);
  if (IsEmpty(shown)) return true;
  const Gdiplus::Rect area(piece.sourceX + shown.Left - target.Left, piece.sourceY + shown.Top - target.Top,
                           shown.Width(), shown.Height());
  if (!decoded.Opaque(area)) return false;
  decoded.CopyTo(dc, shown.Left, shown.Top, area);
  return true;
}

DecodedPicture* TGdiPic::Decoded() const {
  if (FIsEmpty) return nullptr;
  if (!Fdecoded) {
    Fdecoded = DecodedPicture::Decode(Fstream);
    // A file that GDI+ cannot read is not tried again on every paint.
    Fstream = {};
    FIsEmpty = !Fdecoded;
  }
  return Fdecoded.get();
}

void TGdiPic::Draw(const TCanvas& canvas, const TRect& rect, const std::vector<Piece>& pieces) const {
  DecodedPicture* const decoded = Decoded();
  if (!decoded) return;
  const TRect clip = canvas.ClipRect();
  const auto drawPieces = [&](HDC dc) {
    std::optional<Gdiplus::Graphics> graphics;
    for (const Piece& piece : pieces) {
      if (CopyPiece(dc, *decoded, piece, clip)) continue;
      if (!graphics) graphics.emplace(dc);
      DrawPiece(*graphics, *decoded, piece, clip);
    }
  };
  const HDC dc = canvas.Handle();
  if (DrawingMajorVersion() >= 6 || WindowPicture::IsPicture(dc)) {
    drawPieces(dc);
    return;
  }
  // Below Vista, on a canvas that is not a window's picture (which reaches
  // the screen composed already): compose on a copy of the canvas, from its
  // origin to the far corner of the area being painted, and copy the
  // rectangle back.
  const UniqueDc memory(CreateCompatibleDC(dc));
  const UniqueBitmap offscreen(CreateCompatibleBitmap(dc, clip.Right, clip.Bottom));
  const SelectedObject selected(memory.get(), offscreen.get());
  BitBlt(memory.get(), 0, 0, clip.Right, clip.Bottom, dc, 0, 0, SRCCOPY);
  drawPieces(memory.get());
  BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), memory.get(), rect.Left, rect.Top, SRCCOPY);
}

void DrawPicture(const TCanvas& canvas, TRect rect, const TPicture& picture, TDrawStyle style) {
  switch (style) {
    case DSNormal: DrawPictureNormal(canvas, rect, picture); break;
    case DSStretch: DrawPictureStretch(canvas, rect, picture); break;
  }
}

void DrawPictureNormal(const TCanvas& canvas, TRect rect, const TPicture& picture) {
  TGdiPic painter;
  painter.LoadFrompicture(picture);
  painter.DrawRect(canvas, rect, DSNormal);
}

void DrawPictureStretch(const TCanvas& canvas, TRect rect, const TPicture& picture) {
  TGdiPic painter;
  painter.LoadFrompicture(picture);
  painter.DrawRect(canvas, rect, DSStretch);
}

void DrawPictureIndex(const TCanvas& canvas, TRect rect, const TPicture& picture, int index) {
  TGdiPic painter;
  painter.LoadFrompicture(picture);
  painter.DrawIndex(canvas, rect, index);
}

void DrawIconOnBackground(const TCanvas& canvas, TRect rect, const TIcon& icon) {
  const TBitmap bitmap(icon.Width(), icon.Height());
  const HDC target = bitmap.Canvas().Handle();
  {
    const SavedDcState saved(target);
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, bitmap.Width(), bitmap.Height(), canvas.Handle(), rect.Left, rect.Top,
               rect.Width(), rect.Height(), SRCCOPY);
  }
  bitmap.Canvas().Draw(0, 0, icon);
  canvas.StretchDraw(rect, bitmap);
}

void DrawFocusMark(const TCanvas& canvas, TRect rect, bool round) {
  Gdiplus::Graphics graphics(canvas.Handle());
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  // One line wide at 96 DPI, and as many whole lines at higher DPIs.
  const auto line = static_cast<Gdiplus::REAL>(Scaled(1));
  const Gdiplus::Pen pen(Gdiplus::Color(255, 0x3A, 0x78, 0xD0), line);
  const Gdiplus::RectF area(rect.Left + line / 2, rect.Top + line / 2, rect.Width() - line, rect.Height() - line);
  if (round) {
    graphics.DrawEllipse(&pen, area);
    return;
  }
  const auto corner = static_cast<Gdiplus::REAL>(Scaled(6));
  Gdiplus::GraphicsPath path;
  path.AddArc(area.X, area.Y, corner, corner, 180, 90);
  path.AddArc(area.GetRight() - corner, area.Y, corner, corner, 270, 90);
  path.AddArc(area.GetRight() - corner, area.GetBottom() - corner, corner, corner, 0, 90);
  path.AddArc(area.X, area.GetBottom() - corner, corner, corner, 90, 90);
  path.CloseFigure();
  graphics.DrawPath(&pen, &path);
}

void DrawTextLeft(const TCanvas& canvas, TRect rect, std::u16string_view text, const TFont& font) {
  DrawOneLine(canvas, rect, text, font, false);
}

void DrawTextCenter(const TCanvas& canvas, TRect rect, std::u16string_view text, const TFont& font) {
  DrawOneLine(canvas, rect, text, font, true);
}
