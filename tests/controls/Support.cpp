/*
 * Supplies the control tests with pictures and lets them read back what was drawn. GDI+ is started
 * before the tests run and ended after them, as the picture makers need it. A pixel function
 * becomes a GDI+ bitmap, then PNG bytes, then a picture; a memory bitmap and a window reader turn
 * painted output back into COLORREF values.
 */
#include "Support.h"

#include <gtest/gtest.h>
#include <objidl.h>

#include "Gdiplus.h"

namespace {

// GDI+ for the whole test program, as the program itself has it.
class GdiplusEnvironment : public testing::Environment {
 public:
  void SetUp() override { session_ = std::make_unique<GdiplusSession>(); }
  void TearDown() override { session_.reset(); }

 private:
  std::unique_ptr<GdiplusSession> session_;
};

[[maybe_unused]] testing::Environment* const gdiplus =
    testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

CLSID PngEncoder() {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  // The size is in bytes and has room for the strings that the entries point to, so the buffer
  // must live while MimeType is read.
  std::vector<std::uint8_t> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == L"image/png") return encoders[i].Clsid;
  }
  throw std::runtime_error("no PNG encoder");
}

HBITMAP MakeDib(HDC dc, int width, int height, std::uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
}

}  // namespace

std::vector<std::uint8_t> MakePng(int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = pixel(x, y);
      bitmap.SetPixel(x, y, Gdiplus::Color(c.a, c.r, c.g, c.b));
    }
  }
  IStream* created = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &created);
  const ComPtr<IStream> stream(created);
  const CLSID png = PngEncoder();
  bitmap.Save(stream.get(), &png, nullptr);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
  const LARGE_INTEGER start{};
  // Saving moves the stream's position, and the read must begin at the first byte.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  return bytes;
}

std::unique_ptr<TPicture> PictureOf(int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(std::make_unique<TPngImage>(MakePng(width, height, pixel)));
  return picture;
}

std::unique_ptr<TPicture> StripOf(int frameWidth, int height, const Rgba (&frames)[4]) {
  // With frames 30 wide the picture is 120 wide, and column 59 gives 59 / 30 = 1, column 60 the
  // next frame.
  return PictureOf(frameWidth * 4, height, [&](int x, int) { return frames[x / frameWidth]; });
}

// Members are built in the order the class declares them: bits_ becomes null before MakeDib fills
// it, and the device context and bitmap exist before one is selected into the other. Reordering
// the declarations would break this.
DibCanvas::DibCanvas(int width, int height, COLORREF fill)
    : width_(width),
      dc_(CreateCompatibleDC(nullptr)),
      bitmap_(MakeDib(dc_.get(), width, height, &bits_)),
      selection_(dc_.get(), bitmap_.get()) {
  TCanvas canvas(dc_.get());
  canvas.BrushColor = fill;
  canvas.FillRect({0, 0, width, height});
}

COLORREF DibCanvas::Pixel(int x, int y) const {
  // GDI may still hold drawing calls in its batch, so they are carried out before the memory is
  // read directly.
  GdiFlush();
  const std::uint32_t bgra = bits_[y * width_ + x];
  // The bitmap stores 0x00RRGGBB and a COLORREF is 0x00BBGGRR, so red and blue change places.
  return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
}

COLORREF WindowPixel(HWND window, int x, int y) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const WindowDc dc(window);
  return GetPixel(dc.get(), x, y);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
