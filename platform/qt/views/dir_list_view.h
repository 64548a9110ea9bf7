#pragma once
// The folder list's view: a list widget over an adapter of the model. Rows are the chain from the
// drive's root to the current folder (indexes -ChainLength() .. -1, an open folder each, indented by
// depth) then the subfolders (0 .. ListCount() - 1, closed folders, one step further in).
// The model's highlight is always the highlighted row: every change of it by the user (a click on a
// row, on the highlighted row again, an arrow key) goes to UserSelect, so each left click raises
// Click; a click on empty space or a Ctrl click, which would leave no row highlighted, keeps the
// model's highlight, since the folder list always highlights one entry. A double click goes to
// UserSelect then UserDblClick.
#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include "platform/browse_lists.h"
#include "platform/qt/views/browse_list_widget.h"
#include "platform/qt/views/control_view.h"

namespace kestrel::platform::qtview {

class DirListAdapter : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int IndentRole = Qt::UserRole + 1;  // the depth of the entry, in steps
  explicit DirListAdapter(const DirListBox& list, QObject* parent) : QAbstractListModel(parent), list_(list) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The model's entries changed as a whole.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  int RowOf(int16_t listIndex) const { return listIndex + list_.ChainLength(); }
  int16_t ListIndexOf(int row) const { return static_cast<int16_t>(row - list_.ChainLength()); }

 private:
  const DirListBox& list_;
};

// Draws each entry shifted right by its depth.
class IndentDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kStep = 10;  // pixels per level
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class DirListView : public ControlView {
  Q_OBJECT

 public:
  DirListView(DirListBox& model, QWidget* parent);
  BrowseListWidget* View() const { return view_; }
  DirListAdapter* Adapter() const { return adapter_; }

 protected:
  void Apply(Aspect a) override;
  bool SwallowsMouse(const QMouseEvent& e) const override;

 private:
  // Tells the model the row the user's action left highlighted; a click tells it even when unchanged.
  void UserChangedSelection(bool clicked);
  void UserDoubleClicked(const QModelIndex& index);
  DirListBox& list_;
  BrowseListWidget* view_;
  DirListAdapter* adapter_;
};

}  // namespace kestrel::platform::qtview
