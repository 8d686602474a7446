/*
 * Holds pictures as their unchanged file bytes, reading just the size from a PNG's header and
 * decoding no pixels. TPicture owns one such graphic and reports each replacement.
 */
#include "Picture.h"

#include <algorithm>
#include <array>

#include "Error.h"

namespace {

constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The first byte is widened to unsigned before the shift, as a set top bit would not fit a signed
// int. Bytes 0, 0, 1, 64 give 256 + 64 = 320.
int BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<int>(static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
                          bytes[at + 2] << 8 | bytes[at + 3]);
}

}  // namespace

TPngImage::TPngImage(std::vector<std::uint8_t> file) : file_(std::move(file)) {
  // The signature, then the IHDR chunk: length, type, width, height.
  constexpr std::size_t HeaderEnd = 8 + 4 + 4 + 8;
  // The length is tested first, so the later comparisons and size reads stay inside the file.
  if (file_.size() < HeaderEnd || !std::equal(PngSignature.begin(), PngSignature.end(), file_.begin()) ||
      !std::equal(file_.begin() + 12, file_.begin() + 16, "IHDR")) {
    throw AppError(u"Not a PNG image");
  }
  width_ = BigEndian32(file_, 16);
  height_ = BigEndian32(file_, 20);
}

void TPngImage::SaveToStream(std::vector<std::uint8_t>& stream) const {
  stream.insert(stream.end(), file_.begin(), file_.end());
}

std::unique_ptr<TGraphic> TPngImage::Clone() const {
  return std::make_unique<TPngImage>(*this);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (OnChange) OnChange();
}

void TPicture::Assign(const TPicture* source) {
  // The clone is made before the old graphic is freed, so a picture can be assigned to itself.
  SetGraphic(source && source->graphic_ ? source->graphic_->Clone() : nullptr);
}
