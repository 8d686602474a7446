#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Dpi.h"
#include "Handles.h"
#include "Types.h"

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font description and, made when first asked, its GDI font.
class TFont {
 public:
  TFont();
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);

  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string name);
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return height_; }
  void SetHeight(int height);
  // In whole points at the screen's pixels per inch.
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  BYTE Charset() const { return charset_; }
  void SetCharset(BYTE charset);
  unsigned Style() const { return style_; }
  void SetStyle(unsigned style);

  HFONT Handle() const;

  // Told of every change.
  std::function<void()> OnChange;

 private:
  void Changed();

  std::u16string name_ = u"Tahoma";
  int height_;
  TColor color_ = clWindowText;
  BYTE charset_ = DEFAULT_CHARSET;
  unsigned style_ = 0;
  mutable UniqueFont handle_;
};
