// The program's stand-ins for GCC's runtime checks: what the user is shown
// when one fails.
#include <gtest/gtest.h>

#include <new>

#include "Error.h"
#include "GccRuntime.h"

namespace {

// Runs a check that should throw and gives the text the user would see. A call that returns
// normally yields "no error", which matches none of the expected reports.
template <typename Failing>
std::u16string ReportOf(Failing failing) {
  try {
    failing();
  } catch (const std::exception& error) {
    return ErrorReportText(error);
  }
  return u"no error";
}

TEST(GccRuntime, AFailedCheckIsReportedInPlainWords) {
  // The place is kept and the figures are dropped. Here the place arrives as the argument for %s;
  // in the next case it is written into the format itself.
  EXPECT_EQ(ReportOf([] {
              SundrevelOutOfRange("%s: __pos (which is %zu) > this->size() (which is %zu)", "basic_string::substr",
                                  std::size_t{5}, std::size_t{3});
            }),
            u"Internal error (basic_string::substr): a position out of range.");
  EXPECT_EQ(ReportOf([] {
              SundrevelOutOfRange("vector::_M_range_check: __n (which is %zu) >= this->size() (which is %zu)",
                                  std::size_t{4}, std::size_t{4});
            }),
            u"Internal error (vector::_M_range_check): a position out of range.");
  EXPECT_EQ(ReportOf([] { SundrevelLengthError("basic_string::_M_create"); }),
            u"Internal error (basic_string::_M_create): a length beyond what can be held.");
  // With no text to name a place, the parentheses go too.
  EXPECT_EQ(ReportOf([] { SundrevelLogicError(nullptr); }), u"Internal error: a step that cannot be taken.");
  EXPECT_THROW(SundrevelBadAlloc(), std::bad_alloc);
  // std::bad_array_new_length derives from std::bad_alloc, so this asks for the narrower type,
  // which a plain std::bad_alloc would not satisfy.
  EXPECT_THROW(SundrevelBadArrayNewLength(), std::bad_array_new_length);
}

}  // namespace
