#pragma once

#include <functional>
#include <string>
#include <vector>

#include "WinControl.h"

// A list of rows in columns (comctl32's list view, in report view), one row
// chosen at a time; screen readers read it as a list. The columns and rows
// live in the control once it has a window, and are kept here until then.
// Rows given again change only the cells that differ, so that a list
// refreshed every second neither flickers nor says itself anew.
class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* owner);

  struct Column {
    std::u16string title;
    int width;  // pixels
  };
  void SetColumns(std::vector<Column> columns);
  using Cells = std::vector<std::u16string>;  // one a column
  void SetRows(std::vector<Cells> rows);
  const std::vector<Cells>& Rows() const { return rows_; }

  // The chosen row; -1: none.
  int ItemIndex() const;
  // Chooses a row (-1: none), with the keyboard's place on it.
  void SetItemIndex(int index);

  // Another row was chosen, or none.
  std::function<void()> OnSelect;
  // A row was double-clicked.
  std::function<void()> OnActivate;
  // A key pressed in the list; true when it was taken. Space and Delete
  // come here, not to the list's own handling.
  std::function<bool(WORD key)> OnKey;

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;
  void WndProc(TMessage& message) override;
  void Notify(TMessage& message) override;

 private:
  void AddColumns();
  void InsertRow(int index);
  void SetCell(int row, int column, const std::u16string& text);

  std::vector<Column> columns_;
  std::vector<Cells> rows_;
  int index_ = -1;
  bool keyTaken_ = false;  // the key's character is not for the list's search
};
