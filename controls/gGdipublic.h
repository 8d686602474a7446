#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Font.h"
#include "Icon.h"
#include "Picture.h"
#include "Platform.h"

// How a whole picture fills a rectangle.
enum TDrawStyle : std::uint8_t {
  DSNormal,   // scaled into it both ways, the aspect ratio not kept
  DSStretch,  // end thirds at their own width, the middle third stretched
};

class DecodedPicture;
namespace Gdiplus {
class Graphics;
}  // namespace Gdiplus

// Paints one picture with GDI+. It keeps the picture's file and size; the
// file is decoded at the first draw, and the bitmap kept for the next.
class TGdiPic {
 public:
  TGdiPic();
  ~TGdiPic();
  TGdiPic(const TGdiPic&) = delete;
  TGdiPic& operator=(const TGdiPic&) = delete;

  // Takes the picture's file and size, and forgets what was decoded before.
  // A picture without a graphic, or one that fails to save itself, leaves
  // the painter empty.
  void LoadFrompicture(const TPicture& pic);

  void DrawRect(const TCanvas& canvas, TRect rect, TDrawStyle style) const;
  // One frame (0 to 3) of a strip of four equal frames side by side.
  void DrawIndex(const TCanvas& canvas, TRect rect, int index) const;

  int Width() const { return Fwidth; }
  int Height() const { return FHeight; }

 private:
  // A source rectangle of the picture drawn into a destination rectangle.
  struct Piece {
    int sourceX, sourceY, sourceWidth, sourceHeight;
    int x, y, width, height;
  };
  void Draw(const TCanvas& canvas, const TRect& rect, const std::vector<Piece>& pieces) const;
  // False when the piece needs GDI+: scaled, or not wholly opaque there.
  static bool CopyPiece(HDC dc, const DecodedPicture& decoded, const Piece& piece, const TRect& clip);
  static void DrawPiece(Gdiplus::Graphics& graphics, DecodedPicture& decoded, const Piece& piece,
                        const TRect& clip);
  // Decodes the file at the first call; none when it cannot be decoded.
  DecodedPicture* Decoded() const;

  // The file until it is decoded; drawing decodes it, hence mutable.
  mutable std::vector<std::uint8_t> Fstream;
  mutable std::unique_ptr<DecodedPicture> Fdecoded;
  mutable bool FIsEmpty = true;  // also once the file proved unreadable
  int Fwidth = 0;
  int FHeight = 0;
};

void DrawPicture(const TCanvas& canvas, TRect rect, const TPicture& picture, TDrawStyle style);
void DrawPictureNormal(const TCanvas& canvas, TRect rect, const TPicture& picture);
void DrawPictureStretch(const TCanvas& canvas, TRect rect, const TPicture& picture);
void DrawPictureIndex(const TCanvas& canvas, TRect rect, const TPicture& picture, int index);

// The icon scaled into `rect` over what the canvas shows there.
void DrawIconOnBackground(const TCanvas& canvas, TRect rect, const TIcon& icon);

// One line in the font's family and whole-point size, always regular, in
// the font's colour value as stored (a system colour is not resolved).
// Left: centred vertically, cut at a word with an ellipsis. Centre: centred
// both ways, never wrapped.
void DrawTextLeft(const TCanvas& canvas, TRect rect, std::u16string_view text, const TFont& font);
void DrawTextCenter(const TCanvas& canvas, TRect rect, std::u16string_view text, const TFont& font);

// The keyboard focus's mark round a control: a thin ring in the skin's
// blue, round or with rounded corners.
void DrawFocusMark(const TCanvas& canvas, TRect rect, bool round);

// Pictures are drawn straight on the canvas from Windows 6 (Vista) on, and
// on a window's picture (WindowPicture); on any other canvas below Vista
// they are composed off-screen. The version comes from here; none means the
// system's own.
void SetDrawingWindowsVersion(const WindowsVersion* version);
