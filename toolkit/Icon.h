#pragma once

#include <windows.h>

#include <functional>

#include "Handles.h"

// An icon, or none.
class TIcon {
 public:
  TIcon() = default;
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  bool Empty() const { return !handle_; }
  HICON Handle() const { return handle_.get(); }
  // Takes ownership of `icon`.
  void SetHandle(HICON icon);
  // Copies the source's icon, or empties this one.
  void Assign(const TIcon& source);

  int Width() const { return width_; }
  int Height() const { return height_; }

  std::function<void()> OnChange;

 private:
  UniqueIcon handle_;
  int width_ = 0;
  int height_ = 0;
};
