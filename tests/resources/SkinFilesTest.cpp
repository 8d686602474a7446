// The committed skin pictures and the application icon, read as files: the
// windows take their control sizes and button frames from these headers, so a
// picture of the wrong size or kind breaks the layout without any error.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "DisplayScale.h"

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
  const char* name;  // of the file without ".png", and of the resource in capitals
  // The size at 100 %; for a button strip, of its button (one frame).
  std::uint32_t width, height;
  bool strip;  // four frames side by side: normal, mouse over, pressed, disabled
};

void PrintTo(const SkinCase& skin, std::ostream* os) { *os << skin.name; }

constexpr SkinCase kSkins[] = {
    {"main_background", 323, 175, false},
    {"main_button_tray", 117, 46, false},
    {"main_button_settings", 20, 19, true},
    {"main_button_stop", 20, 19, true},
    {"main_button_close", 20, 19, true},
    {"settings_title", 303, 54, false},
    {"settings_close_button", 25, 25, true},
    {"settings_body", 303, 204, false},
    {"settings_group_frame", 240, 81, false},
    {"settings_bottom_bar", 303, 25, false},
    {"settings_start_button", 100, 22, true},
    {"warning_background", 388, 140, false},
    {"warning_button", 116, 22, true},
};

// The system DPIs the windows are laid out at, each with a drawing of every
// picture; 96 DPI is 100 %.
struct Scale {
  int dpi, percent;
};

void PrintTo(const Scale& scale, std::ostream* os) { *os << scale.percent << " %"; }

constexpr Scale kScales[] = {{96, 100}, {120, 125}, {144, 150}, {192, 200}};

// A length at a DPI as the program lays it out.
std::uint32_t Scaled(std::uint32_t length, const Scale& scale) {
  return static_cast<std::uint32_t>(ScaledLength(static_cast<int>(length), scale.dpi));
}

std::string Suffix(const Scale& scale, char mark) {
  return scale.percent == 100 ? "" : mark + std::to_string(scale.percent);
}

std::string FileName(const SkinCase& skin, const Scale& scale) {
  return skin.name + Suffix(scale, '@') + ".png";
}

std::string ResourceName(const SkinCase& skin, const Scale& scale) {
  std::string name = skin.name;
  std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(std::toupper(c)); });
  return name + Suffix(scale, '_');
}

using ScaledSkin = std::tuple<SkinCase, Scale>;

std::string CaseName(const testing::TestParamInfo<ScaledSkin>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param).percent);
}

// The chunks of a PNG after its signature, up to the end chunk; reports a
// chunk that runs past the end of the file.
struct Chunk {
  std::string type;
  std::uint32_t length;
};

std::vector<Chunk> ReadChunks(const Bytes& b) {
  std::vector<Chunk> chunks;
  for (std::size_t at = kPngSignature.size(); at + 12 <= b.size();) {
    const Chunk chunk{std::string(b.begin() + at + 4, b.begin() + at + 8), Big32(b, at)};
    if (chunk.length > b.size() - at - 12) {
      ADD_FAILURE() << chunk.type << " chunk runs past the end of the file";
      break;
    }
    chunks.push_back(chunk);
    if (chunk.type == "IEND") break;
    at += 12 + chunk.length;
  }
  return chunks;
}

class SkinPictures : public testing::TestWithParam<ScaledSkin> {};

TEST_P(SkinPictures, IsAnUninterlacedPngOfItsScaledSize) {
  const auto& [skin, scale] = GetParam();
  const Bytes png = ReadFile(kResources / "skin" / FileName(skin, scale));
  ASSERT_FALSE(png.empty()) << "missing or empty";

  const PngHeader header = ReadPngHeader(png);
  // a strip is four frames of the scaled button, which need not be the
  // strip's width at 100 % scaled
  EXPECT_EQ(header.width, (skin.strip ? 4 : 1) * Scaled(skin.width, scale));
  EXPECT_EQ(header.height, Scaled(skin.height, scale));
  EXPECT_EQ(header.bitDepth, 8);
  EXPECT_EQ(header.interlace, 0);

  // a file cut short loses its end chunk: length 0, "IEND", fixed checksum
  ASSERT_GE(png.size(), 12u);
  EXPECT_EQ(Big32(png, png.size() - 12), 0u);
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
  EXPECT_EQ(Big32(png, png.size() - 4), 0xAE426082u);

  if (scale.percent == 100 || header.colourType != 3) {
    EXPECT_EQ(header.colourType, 6) << "RGB with alpha";
    return;
  }
  // A palette, only in the scaled drawings: every picture has transparent
  // pixels, so it needs its alpha values (tRNS) between palette and data.
  std::vector<std::string> order;
  for (const Chunk& chunk : ReadChunks(png)) {
    if (chunk.type == "PLTE") {
      EXPECT_TRUE(chunk.length % 3 == 0 && chunk.length > 0 && chunk.length <= 3 * 256)
          << "palette of " << chunk.length << " bytes";
    }
    if (order.empty() || order.back() != chunk.type) order.push_back(chunk.type);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}));
}

INSTANTIATE_TEST_SUITE_P(Skin, SkinPictures, testing::Combine(testing::ValuesIn(kSkins), testing::ValuesIn(kScales)),
                         CaseName);

TEST(SkinScale, RoundsHalfAwayFromZeroAsMulDiv) {
  EXPECT_EQ(Scaled(19, {144, 150}), 29u);  // 28.5
  EXPECT_EQ(Scaled(22, {120, 125}), 28u);  // 27.5
  EXPECT_EQ(Scaled(25, {120, 125}), 31u);  // 31.25
  EXPECT_EQ(ScaledLength(-19, 144), -29);  // a font's character height
  EXPECT_EQ(ScaledLength(323, 96), 323);
}

// Each DPI takes the pictures of the nearest scale at or above it; beyond
// 200 % those are stretched.
TEST(SkinScale, TheNearestDrawingAtOrAboveTheScreensScaleIsUsed) {
  const struct {
    int dpi, percent;
  } cases[] = {{72, 100}, {96, 100}, {97, 125}, {120, 125}, {144, 150}, {168, 200}, {192, 200}, {288, 200}};
  for (const auto& c : cases) EXPECT_EQ(SkinPercentFor(c.dpi), c.percent) << c.dpi;
}

TEST(SkinFolder, HoldsExactlyTheListedPictures) {
  std::set<std::string> expected, found;
  for (const SkinCase& skin : kSkins)
    for (const Scale& scale : kScales) expected.insert(FileName(skin, scale));
  for (const auto& entry : fs::directory_iterator(kResources / "skin"))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
}

// The windows load each picture by the name the resource script gives it:
// the file's name in capitals, ending in _125, _150 or _200 when scaled.
TEST(SkinResources, HoldEveryPictureUnderItsName) {
  std::set<std::string> expected, found;
  for (const SkinCase& skin : kSkins)
    for (const Scale& scale : kScales)
      expected.insert(ResourceName(skin, scale) + " \"skin/" + FileName(skin, scale) + "\"");
  std::ifstream script(kResources / "Sundrevel.rc");
  ASSERT_TRUE(script) << "no Sundrevel.rc";
  for (std::string line; std::getline(script, line);) {
    std::istringstream words(line);
    std::string name, type, file;
    if (words >> name >> type >> file && type == "RCDATA") found.insert(name + " " + file);
  }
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

// Windows draws a true-colour image at every display depth, converting it
// for 256 and 16 colours; the icon holds no palette forms.
TEST(SkinIcon, HoldsEverySizeInTrueColour) {
  const Bytes ico = ReadFile(kResources / "sundrevel.ico");
  ASSERT_GE(ico.size(), 6u) << "missing or empty";
  EXPECT_EQ(Little16(ico, 0), 0) << "reserved";
  EXPECT_EQ(Little16(ico, 2), 1) << "resource type: icon";
  const int count = Little16(ico, 4);
  ASSERT_EQ(count, 5);
  ASSERT_GE(ico.size(), 6u + 16u * count);

  std::multiset<IconImage> expected, found;
  for (int size : kIconSizes) expected.insert({size, 32});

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
    EXPECT_EQ(ico[entry + 2], 0) << "palette size";
    EXPECT_EQ(Little16(ico, entry + 4), 1) << "planes";
    ASSERT_LE(std::uint64_t(offset) + length, ico.size()) << "image lies outside the file";

    if (size == 256) {
      // stored as PNG, whose own header must agree with the directory
      const PngHeader header = ReadPngHeader(ico, offset);
      EXPECT_EQ(header.width, 256u);
      EXPECT_EQ(header.height, 256u);
      EXPECT_EQ(header.colourType, 6) << "RGBA";
      EXPECT_EQ(header.bitDepth, 8);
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
