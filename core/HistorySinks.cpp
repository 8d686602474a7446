/*
 * Supplies one shared sink that drops what it is given.
 */
#include "HistorySinks.h"

namespace {

class NoHistorySink final : public HistorySink {
 public:
  void Record(const HistoryEntry&) noexcept override {}
};

}  // namespace

HistorySink& NoHistory() {
  static NoHistorySink none;
  return none;
}
