#pragma once

#include "Sundrevel_data.h"

// Where a scheduler keeps its task between runs: each change for good is
// stored at once. A store that fails throws, with a text naming what failed.
class TaskKeeper {
 public:
  virtual ~TaskKeeper() = default;
  virtual void Save(const TShutData& task) = 0;
};
