/*
 * Wraps the system list view and keeps a copy of its cells in rows_. Before the window exists,
 * that copy is the only store; afterwards it mirrors the control, and SetRows sends only what
 * differs from it. HandleCreated replays the columns, the rows and the chosen row, in that order.
 * Once there is a window the selection is read from the control, and its notifications and keys
 * reach the program through the three callbacks.
 */
#include "ListView.h"

#include <commctrl.h>

#include <algorithm>

#include "WideText.h"

TListView::TListView(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 250, 150);
  SetOwnMouseHandling(false);
}

void TListView::SetColumns(std::vector<Column> columns) {
  columns_ = std::move(columns);
  if (HandleAllocated()) AddColumns();
}

void TListView::SetRows(std::vector<Cells> rows) {
  if (!HandleAllocated()) {
    rows_ = std::move(rows);
    // Keeps the stored choice within the new rows: index 4 with three rows becomes 2, and with no
    // rows -1.
    index_ = std::min(index_, static_cast<int>(rows_.size()) - 1);
    return;
  }
  const HWND list = Handle();
  // Rows go from the end, so the others keep their indexes. After the pop, the new size is the
  // index of the item to delete: from three rows to two, item 2 goes.
  while (rows_.size() > rows.size()) {
    rows_.pop_back();
    SendMessageW(list, LVM_DELETEITEM, rows_.size(), 0);
  }
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (row == rows_.size()) {
      // The copy gets empty cells and the control an empty row, so the comparison below sends just
      // the cells that have text.
      rows_.emplace_back(columns_.size());
      InsertRow(static_cast<int>(row));
    }
    for (std::size_t column = 0; column < columns_.size() && column < rows[row].size(); ++column) {
      if (rows_[row][column] == rows[row][column]) continue;
      rows_[row][column] = rows[row][column];
      SetCell(static_cast<int>(row), static_cast<int>(column), rows_[row][column]);
    }
  }
}

int TListView::ItemIndex() const {
  if (!HandleAllocated()) return index_;
  // Searching from -1 starts before the first row, and the result is -1 when no row is selected.
  return static_cast<int>(
      SendMessageW(const_cast<TListView*>(this)->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TListView::SetItemIndex(int index) {
  index_ = index;
  if (!HandleAllocated()) return;
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  // Item -1 stands for all rows: everything is deselected first, then the one row is chosen. The
  // control reports these changes like the user's own, so OnSelect can run from here.
  SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (index < 0) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  SendMessageW(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

void TListView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = WC_LISTVIEWW;
  params.style = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER |
                 (Visible() ? WS_VISIBLE : 0);
  params.exStyle = WS_EX_CLIENTEDGE;
}

void TListView::HandleCreated() {
  SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  AddColumns();
  // The rows are moved out first because SetRows compares with rows_, which has to match the new,
  // still empty control; otherwise no difference would be found and nothing inserted.
  std::vector<Cells> rows = std::move(rows_);
  rows_.clear();
  SetRows(std::move(rows));
  SetItemIndex(index_);
}

void TListView::AddColumns() {
  const HWND list = Handle();
  // Deletes the first column until the control reports that none is left.
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (std::size_t at = 0; at < columns_.size(); ++at) {
    std::wstring title = Wide(columns_[at].title);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = title.data();
    column.cx = columns_[at].width;
    column.iSubItem = static_cast<int>(at);
    SendMessageW(list, LVM_INSERTCOLUMNW, at, reinterpret_cast<LPARAM>(&column));
  }
}

void TListView::InsertRow(int index) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  wchar_t empty[] = L"";
  item.pszText = empty;
  SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TListView::SetCell(int row, int column, const std::u16string& text) {
  std::wstring shown = Wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = shown.data();
  SendMessageW(Handle(), LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void TListView::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_KEYDOWN:
      // The character message for a key follows its key-down. If OnKey took the key, that
      // character is swallowed too, or the list would use it to search for a row. Each key-down
      // sets the flag anew, so a taken key without a character doesn't affect the next one.
      keyTaken_ = OnKey && OnKey(static_cast<WORD>(message.WParam));
      if (keyTaken_) return;
      break;
    case WM_CHAR:
      if (keyTaken_) {
        keyTaken_ = false;
        return;
      }
      break;
  }
  TWinControl::WndProc(message);
}

void TListView::Notify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  if (header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(message.LParam);
    // Only a flip of the selected bit counts, not a move of the focus alone. Going from one row to
    // another changes both, so OnSelect may run twice, the first time with no row chosen.
    if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && OnSelect) {
      OnSelect();
    }
  } else if (header->code == NM_DBLCLK && OnActivate) {
    OnActivate();
  }
  message.Result = 0;
}
