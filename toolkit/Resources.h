#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Picture.h"

// The bytes of an RCDATA resource of the executable; empty when missing.
std::vector<std::uint8_t> ResourceBytes(const wchar_t* name);

// The bytes of a skin picture drawn for the screen's scale, or of the one
// at 100 % where none was drawn for it.
std::vector<std::uint8_t> SkinBytes(const wchar_t* name);

// A skin picture, PNG, from the RCDATA resources.
std::unique_ptr<TPicture> PngFromResource(const wchar_t* name);
