// The committed skin pictures and the application icon, read as files: the
// windows take their control sizes and button frames from these headers, so a
// picture of the wrong size or kind breaks the layout without any error.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

const fs::path kResources = SUNDREVEL_RESOURCES_DIR;
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t Big32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 |
         std::uint32_t(b.at(at + 2)) << 8 | std::uint32_t(b.at(at + 3));
}

std::uint16_t Little16(const Bytes& b, std::size_t at) {
  return std::uint16_t(b.at(at) | b.at(at + 1) << 8);
}

std::uint32_t Little32(const Bytes& b, std::size_t at) {
  return std::uint32_t(Little16(b, at)) | std::uint32_t(Little16(b, at + 2)) << 16;
}

std::uint32_t Crc32(const Bytes& b, std::size_t from, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < from + count; ++i) {
    crc ^= b.at(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

bool StartsWithPngSignature(const Bytes& b, std::size_t at = 0) {
  return b.size() >= at + kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin() + at);
}

// The fields of a PNG's header chunk, which must come first.
struct PngHeader {
  std::uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0;
};

// Reads the header of the PNG starting at `at`; reports through gtest what
// is wrong with the file's framing (signature, header chunk, its checksum).
PngHeader ReadPngHeader(const Bytes& b, std::size_t at = 0) {
  PngHeader header;
  EXPECT_TRUE(StartsWithPngSignature(b, at)) << "no PNG signature";
  if (b.size() < at + 33) {
    ADD_FAILURE() << "too short for a PNG header";
    return header;
  }
  const std::size_t chunk = at + 8;
  EXPECT_EQ(Big32(b, chunk), 13u) << "header chunk length";
  EXPECT_EQ(std::string(b.begin() + chunk + 4, b.begin() + chunk + 8), "IHDR");
  EXPECT_EQ(Big32(b, chunk + 21), Crc32(b, chunk + 4, 17)) << "header chunk checksum";
  header.width = Big32(b, chunk + 8);
  header.height = Big32(b, chunk + 12);
  header.bitDepth = b[chunk + 16];
  header.colourType = b[chunk + 17];
  header.interlace = b[chunk + 20];
  EXPECT_EQ(b[chunk + 18], 0) << "compression method";
  EXPECT_EQ(b[chunk + 19], 0) << "filter method";
  return header;
}

// --- Skin pictures ---------------------------------------------------------

struct SkinCase {
  const char* file;
  std::uint32_t width, height;
  // For a button strip, the size of its button (one frame); 0 for a background.
  std::uint32_t buttonWidth, buttonHeight;
};

void PrintTo(const SkinCase& c, std::ostream* os) { *os << c.file; }

constexpr SkinCase kSkins[] = {
    {"main_background.png", 323, 175, 0, 0},
    {"main_button_tray.png", 117, 46, 0, 0},
    {"main_button_settings.png", 80, 19, 20, 19},
    {"main_button_stop.png", 80, 19, 20, 19},
    {"main_button_close.png", 80, 19, 20, 19},
    {"settings_title.png", 303, 54, 0, 0},
    {"settings_close_button.png", 100, 25, 25, 25},
    {"settings_body.png", 303, 204, 0, 0},
    {"settings_group_frame.png", 240, 81, 0, 0},
    {"settings_bottom_bar.png", 303, 25, 0, 0},
    {"settings_start_button.png", 400, 22, 100, 22},
};

std::string FileStem(const testing::TestParamInfo<SkinCase>& info) {
  const std::string file = info.param.file;
  return file.substr(0, file.find('.'));
}

class SkinPictures : public testing::TestWithParam<SkinCase> {};

TEST_P(SkinPictures, IsAnUninterlacedRgbaPngOfItsSize) {
  const SkinCase& skin = GetParam();
  const Bytes png = ReadFile(kResources / "skin" / skin.file);
  ASSERT_FALSE(png.empty()) << "missing or empty";

  const PngHeader header = ReadPngHeader(png);
  EXPECT_EQ(header.width, skin.width);
  EXPECT_EQ(header.height, skin.height);
  EXPECT_EQ(header.bitDepth, 8);
  EXPECT_EQ(header.colourType, 6) << "RGB with alpha";
  EXPECT_EQ(header.interlace, 0);

  // a file cut short loses its end chunk: length 0, "IEND", fixed checksum
  ASSERT_GE(png.size(), 12u);
  EXPECT_EQ(Big32(png, png.size() - 12), 0u);
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
  EXPECT_EQ(Big32(png, png.size() - 4), 0xAE426082u);
}

INSTANTIATE_TEST_SUITE_P(Skin, SkinPictures, testing::ValuesIn(kSkins), FileStem);

// The button strips among them: four frames side by side, each the button's size.
std::vector<SkinCase> Strips() {
  std::vector<SkinCase> strips;
  std::copy_if(std::begin(kSkins), std::end(kSkins), std::back_inserter(strips),
               [](const SkinCase& skin) { return skin.buttonWidth != 0; });
  return strips;
}

class SkinStrips : public testing::TestWithParam<SkinCase> {};

TEST_P(SkinStrips, HoldFourFramesOfTheirButton) {
  const SkinCase& skin = GetParam();
  const PngHeader header = ReadPngHeader(ReadFile(kResources / "skin" / skin.file));
  EXPECT_EQ(header.width, 4 * skin.buttonWidth);
  EXPECT_EQ(header.height, skin.buttonHeight);
}

INSTANTIATE_TEST_SUITE_P(Skin, SkinStrips, testing::ValuesIn(Strips()), FileStem);

TEST(SkinFolder, HoldsExactlyTheListedPictures) {
  std::set<std::string> expected, found;
  for (const SkinCase& skin : kSkins) expected.insert(skin.file);
  for (const auto& entry : fs::directory_iterator(kResources / "skin"))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
}

// --- Application icon --------------------------------------------------------

struct IconImage {
  int size;  // pixels square
  int bits;  // per pixel
  auto operator<=>(const IconImage&) const = default;
};

void PrintTo(const IconImage& image, std::ostream* os) {
  *os << image.size << "px/" << image.bits << "bpp";
}

constexpr int kIconSizes[] = {16, 24, 32, 48, 256};
constexpr int kIconDepths[] = {4, 8, 32};

TEST(SkinIcon, HoldsEverySizeAtEveryDepth) {
  const Bytes ico = ReadFile(kResources / "sundrevel.ico");
  ASSERT_GE(ico.size(), 6u) << "missing or empty";
  EXPECT_EQ(Little16(ico, 0), 0) << "reserved";
  EXPECT_EQ(Little16(ico, 2), 1) << "resource type: icon";
  const int count = Little16(ico, 4);
  ASSERT_EQ(count, 15);
  ASSERT_GE(ico.size(), 6u + 16u * count);

  std::multiset<IconImage> expected, found;
  for (int size : kIconSizes)
    for (int bits : kIconDepths) expected.insert({size, bits});

  for (int i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const int size = ico[entry] == 0 ? 256 : ico[entry];  // 0 stands for 256
    const int height = ico[entry + 1] == 0 ? 256 : ico[entry + 1];
    const int bits = Little16(ico, entry + 6);
    const std::uint32_t length = Little32(ico, entry + 8);
    const std::uint32_t offset = Little32(ico, entry + 12);
    SCOPED_TRACE(testing::Message() << "entry " << i << ": " << size << "px/" << bits << "bpp");
    found.insert({size, bits});

    EXPECT_EQ(height, size) << "square";
    EXPECT_EQ(ico[entry + 2], bits == 4 ? 16 : 0) << "palette size";
    EXPECT_EQ(Little16(ico, entry + 4), 1) << "planes";
    ASSERT_LE(std::uint64_t(offset) + length, ico.size()) << "image lies outside the file";

    if (size == 256) {
      // stored as PNG, whose own header must agree with the directory
      const PngHeader header = ReadPngHeader(ico, offset);
      EXPECT_EQ(header.width, 256u);
      EXPECT_EQ(header.height, 256u);
      if (bits == 32) {
        EXPECT_EQ(header.colourType, 6);
        EXPECT_EQ(header.bitDepth, 8);
      } else {
        EXPECT_EQ(header.colourType, 3) << "palette";
        EXPECT_EQ(header.bitDepth, bits);
      }
    } else {
      // a DIB: its header, with the height of colour and mask together
      EXPECT_FALSE(StartsWithPngSignature(ico, offset)) << "only 256 px images are PNG";
      ASSERT_GE(length, 40u);
      EXPECT_EQ(Little32(ico, offset), 40u) << "BITMAPINFOHEADER size";
      EXPECT_EQ(int(Little32(ico, offset + 4)), size);
      EXPECT_EQ(int(Little32(ico, offset + 8)), 2 * size);
      EXPECT_EQ(Little16(ico, offset + 14), bits);
    }
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
