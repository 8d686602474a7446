#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Picture.h"

// The bytes of an RCDATA resource of the executable; empty when missing.
std::vector<std::uint8_t> ResourceBytes(const wchar_t* name);

// A PNG picture from an RCDATA resource.
std::unique_ptr<TPicture> PngFromResource(const wchar_t* name);
