#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Types.h"

class TWinControl;

// Something painted in a window that a screen reader should find: a text,
// with its name and, where it changes, its value; or a button, with its
// name and what pressing it is called.
struct AccessibleItem {
  long role;  // ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_PUSHBUTTON
  std::u16string name, value;
  TRect bounds;  // in the window's client area
  std::u16string defaultAction;
  std::function<void()> press;
};

// Answers WM_GETOBJECT for a window whose controls are painted rather than
// windows of their own: screen readers (MSAA, through oleacc) find the
// window's client area by `name`, in the role of a client area or `role`
// (ROLE_SYSTEM_ALERT, say), and `items` as its children.
class AccessibleItems {
 public:
  using Source = std::function<std::vector<AccessibleItem>()>;

  AccessibleItems(TWinControl& window, std::u16string name, Source items, long role = 0);
  ~AccessibleItems();
  AccessibleItems(const AccessibleItems&) = delete;
  AccessibleItems& operator=(const AccessibleItems&) = delete;

  // Tells screen readers that an item's name changed (1-based, as they
  // count the window's children).
  void NameChanged(int item);

  const std::u16string& Name() const { return name_; }
  long Role() const { return role_; }
  std::vector<AccessibleItem> Items() const { return items_(); }

 private:
  TWinControl& window_;
  std::u16string name_;
  Source items_;
  long role_;  // 0: the system's role for a client area
};

// Answers WM_GETOBJECT for a window of the toolkit's own that acts as a
// push button, with the object the system makes for one: a push button
// named by the window's text. False for other requests.
bool AnswerAsPushButton(HWND window, TMessage& message);
