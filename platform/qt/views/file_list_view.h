#pragma once
// The file list's view: a QListView over an adapter that reads names from the model only for the
// rows it draws, so a folder of 100,000 files fills at once. A click or an arrow key goes to
// UserSelect, a double click to UserDblClick; a right click raises the mouse events and leaves the
// selection where it was.
#include <QAbstractListModel>
#include <QListView>

#include "platform/browse_lists.h"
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
  QListView* View() const { return view_; }

 protected:
  void Apply(Aspect a) override;
  bool SwallowsMouse(const QMouseEvent& e) const override;

 private:
  void UserMovedTo(const QModelIndex& current);
  FileListBox& list_;
  QListView* view_;
  FileListAdapter* adapter_;
};

}  // namespace kestrel::platform::qtview
