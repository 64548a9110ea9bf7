#pragma once
// The file list's view: a list widget over an adapter that reads names from the model only for the
// rows it draws, so a folder of 100,000 files fills at once. The model's selection is always the
// highlighted row, or none: every change of the highlight by the user (a click on a row, on the
// selected row again or on empty space, an arrow key) goes to UserSelect, so each left click raises
// Click; a double click goes to UserDblClick; a right click raises the mouse events and leaves the
// selection where it was. A refresh keeps the scroll position; another folder starts at its top.
#include <QAbstractListModel>
#include <string>

#include "platform/browse_lists.h"
#include "platform/qt/views/browse_list_widget.h"
#include "platform/qt/views/control_view.h"

namespace kestrel::platform::qtview {

class FileListAdapter : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit FileListAdapter(const FileListBox& list, QObject* parent) : QAbstractListModel(parent), list_(list) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : list_.ListCount(); }
  QVariant data(const QModelIndex& index, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const FileListBox& list_;
};

class FileListView : public ControlView {
  Q_OBJECT

 public:
  FileListView(FileListBox& model, QWidget* parent);
  BrowseListWidget* View() const { return view_; }

 protected:
  void Apply(Aspect a) override;
  bool SwallowsMouse(const QMouseEvent& e) const override;

 private:
  // Tells the model the row the user's action left highlighted; a click tells it even when unchanged.
  void UserChangedSelection(bool clicked);
  FileListBox& list_;
  BrowseListWidget* view_;
  FileListAdapter* adapter_;
  std::string shownPath_;  // the folder whose entries the view shows
};

}  // namespace kestrel::platform::qtview
