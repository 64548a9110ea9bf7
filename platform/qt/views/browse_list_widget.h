#pragma once
// The list widget of the folder and file lists. Three things set it apart from a plain QListView:
// it draws its own focus mark while it has the keyboard focus (the style draws one only after a Tab
// and not for a mouse user); it takes no current entry of its own when it gets the focus, so that a
// list where nothing is selected shows nothing highlighted and nothing framed but the mark; and it
// tells when the mouse press it handled is done, its selection already updated.
#include <QListView>
#include <functional>
#include <string>

namespace kestrel::platform::qtview {

class BrowseListWidget : public QListView {
  Q_OBJECT

 public:
  explicit BrowseListWidget(QWidget* parent);

  // True while a mouse press is handled: its selection changes are reported by UserPressed.
  bool Pressing() const { return pressing_; }
  // Runs reset, the model's reset for the entries of folder. Entries of the folder shown before (a
  // refresh) keep its scroll position; another folder's start at the top.
  void ShowEntriesOf(const std::string& folder, const std::function<void()>& reset);

 signals:
  // A mouse press has been handled; the selection shows its outcome.
  void UserPressed();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  // From no current entry, End and Page Down go to the last entry (Qt goes to the first for every key).
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool pressing_ = false;
  std::string shownFolder_;
};

// The row the list's selection holds, or -1 when nothing is selected.
int SelectedRow(const QAbstractItemView& view);

}  // namespace kestrel::platform::qtview
