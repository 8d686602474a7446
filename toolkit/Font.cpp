/*
 * Holds a font description and builds its GDI font on demand. The setters and assignment end in
 * Changed, which drops the cached handle, so the next Handle call builds one from the new values.
 * Callers should fetch the handle again after a change.
 */
#include "Font.h"

#include "WideText.h"

TFont::TFont() : height_(-Scaled(11)) {}

// Neither the cached GDI font nor OnChange is copied; the new object makes its own handle when
// asked.
TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), color_(other.color_),
      charset_(other.charset_), style_(other.style_) {}

// Takes the description; the change notification stays this font's own.
TFont& TFont::operator=(const TFont& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  charset_ = other.charset_;
  style_ = other.style_;
  Changed();
  return *this;
}

void TFont::SetName(std::u16string name) {
  name_ = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  height_ = height;
  Changed();
}

int TFont::Size() const {
  // At 96 DPI a height of -11 gives 8 points, and SetSize(8) gives -11 again.
  return -MulDiv(height_, 72, ScreenPixelsPerInch());
}

void TFont::SetSize(int points) {
  SetHeight(-MulDiv(points, ScreenPixelsPerInch(), 72));
}

void TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
}

void TFont::SetCharset(BYTE charset) {
  charset_ = charset;
  Changed();
}

void TFont::SetStyle(unsigned style) {
  style_ = style;
  Changed();
}

HFONT TFont::Handle() const {
  if (!handle_) {
    LOGFONTW description{};
    description.lfHeight = height_;
    description.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (style_ & fsItalic) ? TRUE : FALSE;
    description.lfUnderline = (style_ & fsUnderline) ? TRUE : FALSE;
    description.lfStrikeOut = (style_ & fsStrikeOut) ? TRUE : FALSE;
    description.lfCharSet = charset_;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH;
    // The face name field holds 32 units with its null, so 31 are kept; the zeroed structure
    // supplies the terminator.
    const std::wstring face = Wide(name_).substr(0, LF_FACESIZE - 1);
    face.copy(description.lfFaceName, face.size());
    handle_.reset(CreateFontIndirectW(&description));
  }
  return handle_.get();
}

void TFont::Changed() {
  // Dropped before the notification, so a handler that asks for Handle gets the new font.
  handle_.reset();
  if (OnChange) OnChange();
}
