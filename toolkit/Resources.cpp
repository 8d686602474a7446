#include "Resources.h"

#include <string>

#include "Dpi.h"

std::vector<std::uint8_t> ResourceBytes(const wchar_t* name) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  if (!resource) return {};
  const HGLOBAL loaded = LoadResource(module, resource);
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (!bytes) return {};
  return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, resource));
}

// The pictures drawn for a larger scale are stored as NAME_125, NAME_150
// and NAME_200; one not drawn for the screen's scale is taken at 100 %.
std::vector<std::uint8_t> SkinBytes(const wchar_t* name) {
  const int percent = SkinPercentFor(ScreenPixelsPerInch());
  if (percent != 100) {
    const wchar_t* suffix = percent == 125 ? L"_125" : percent == 150 ? L"_150" : L"_200";
    auto bytes = ResourceBytes((std::wstring(name) + suffix).c_str());
    if (!bytes.empty()) return bytes;
  }
  return ResourceBytes(name);
}

std::unique_ptr<TPicture> PngFromResource(const wchar_t* name) {
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(std::make_unique<TPngImage>(SkinBytes(name)));
  return picture;
}
