#pragma once

#include <string>
#include <string_view>

// The program's texts are UTF-16, as Windows keeps them; exception texts
// (what()) are UTF-8.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
