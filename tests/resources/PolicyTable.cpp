// Prints the policy values that the program reads, one per line, for the
// check of the administrative templates:
//   task KEY                         a task's key
//   WHOSE KEY NAME number LOWEST HIGHEST required|optional ABSENT
//   WHOSE KEY NAME clocktime required|optional
// where WHOSE is "value" for a value of a task (every task's key has each)
// and "setting" for one of the policy key's own.
#include <cstdio>
#include <string>

#include "TaskPolicy.h"
#include "Utf.h"

namespace {

void PrintValue(const char* whose, const std::string& key, const PolicyValue& value) {
  const std::string name = ToUtf8(value.name);
  const char* need = value.required ? "required" : "optional";
  if (value.kind == PolicyValueKind::Number) {
    std::printf("%s %s %s number %u %u %s %u\n", whose, key.c_str(), name.c_str(),
                static_cast<unsigned>(value.lowest), static_cast<unsigned>(value.highest), need,
                static_cast<unsigned>(value.absent));
  } else {
    std::printf("%s %s %s clocktime %s\n", whose, key.c_str(), name.c_str(), need);
  }
}

}  // namespace

int main() {
  for (const std::u16string_view taskKey : PolicyTaskKeys) {
    const std::string key = ToUtf8(PolicyTaskPath(taskKey));
    std::printf("task %s\n", key.c_str());
    for (const PolicyValue& value : PolicyValues) PrintValue("value", key, value);
  }
  for (const PolicyValue& value : PolicySettings) PrintValue("setting", ToUtf8(PolicyKeyPath), value);
  return 0;
}
