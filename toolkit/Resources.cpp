#include "Resources.h"

std::vector<std::uint8_t> ResourceBytes(const wchar_t* name) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  if (!resource) return {};
  const HGLOBAL loaded = LoadResource(module, resource);
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (!bytes) return {};
  return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, resource));
}

std::unique_ptr<TPicture> PngFromResource(const wchar_t* name) {
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(std::make_unique<TPngImage>(ResourceBytes(name)));
  return picture;
}
