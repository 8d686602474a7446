#pragma once

#include <cstddef>
#include <string_view>

// Beside the one task without a name, a user may have tasks of their own,
// each known by its name.
constexpr std::size_t MostTasks = 16;  // the named tasks a user may have
constexpr std::size_t LongestTaskName = 32;  // characters: a pair of surrogates is one

// 1 to LongestTaskName characters, none of them a control character
// (U+0000 to U+001F, U+007F to U+009F) or half a surrogate pair.
bool IsTaskName(std::u16string_view name);

// Two names are one task's when they differ at most in the case of their
// letters: the capitals of ASCII, Latin-1, Latin Extended-A, Greek
// (U+0386 to U+03AB), Cyrillic (U+0400 to U+042F) and the fullwidth Latin
// letters fold to their small letters as Unicode's simple case folding
// folds them (with ſ to s, µ to μ, ς to σ); every other character is
// compared as it is. It does not depend on the user's locale.
bool SameTaskName(std::u16string_view a, std::u16string_view b);
