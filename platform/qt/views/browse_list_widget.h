#pragma once
// The list widget of the folder and file lists. Three things set it apart from a plain QListView:
// it draws its own focus mark while it has the keyboard focus (the style draws one only after a Tab
// and not for a mouse user); it takes no current entry of its own when it gets the focus, so that a
// list where nothing is selected shows nothing highlighted and nothing framed but the mark; and it
// tells when the mouse press it handled is done, its selection already updated.
#include <QListView>
#include <functional>

namespace kestrel::platform::qtview {

class BrowseListWidget : public QListView {
  Q_OBJECT

 public:
  explicit BrowseListWidget(QWidget* parent);

  // True while a mouse press is handled: its selection changes are reported by UserPressed.
  bool Pressing() const { return pressing_; }
  // How far right of its row an entry is drawn (the folder list indents by depth), so that the
  // focus mark frames what is drawn. None unless set.
  void SetEntryIndent(std::function<int(const QModelIndex&)> indent) { indent_ = std::move(indent); }

 signals:
  // A mouse press has been handled; the selection shows its outcome.
  void UserPressed();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  // From no current entry End goes to the last entry (Qt goes to the first for every key).
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool pressing_ = false;
  std::function<int(const QModelIndex&)> indent_;
};

// The row the list's selection holds, or -1 when nothing is selected.
int SelectedRow(const QAbstractItemView& view);

}  // namespace kestrel::platform::qtview
