// Prints the policy values that the program reads, one per line, for the
// check of the administrative templates:
//   NAME number LOWEST HIGHEST required|optional ABSENT
//   NAME clocktime required|optional
#include <cstdio>
#include <string>

#include "TaskPolicy.h"
#include "Utf.h"

int main() {
  for (const PolicyValue& value : PolicyValues) {
    const std::string name = ToUtf8(value.name);
    const char* need = value.required ? "required" : "optional";
    if (value.kind == PolicyValueKind::Number) {
      std::printf("%s number %u %u %s %u\n", name.c_str(), static_cast<unsigned>(value.lowest),
                  static_cast<unsigned>(value.highest), need, static_cast<unsigned>(value.absent));
    } else {
      std::printf("%s clocktime %s\n", name.c_str(), need);
    }
  }
  std::printf("key %s\n", ToUtf8(PolicyKeyPath).c_str());
  return 0;
}
