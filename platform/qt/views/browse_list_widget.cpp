#include "platform/qt/views/browse_list_widget.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace kestrel::platform::qtview {

BrowseListWidget::BrowseListWidget(QWidget* parent) : QListView(parent) {}

int SelectedRow(const QAbstractItemView& view) {
  const QModelIndexList rows = view.selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void BrowseListWidget::focusInEvent(QFocusEvent* e) {
  QListView::focusInEvent(e);
  // Qt makes the first entry current (framed, not selected) in a list without a current entry. The
  // user never chose it: the list keeps showing that nothing is selected, and Down starts at the top.
  if (selectionModel() && !selectionModel()->hasSelection() && currentIndex().isValid())
    selectionModel()->clearCurrentIndex();
}

QModelIndex BrowseListWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const int rows = model() ? model()->rowCount(rootIndex()) : 0;
  if (!currentIndex().isValid() && rows > 0 && action == MoveEnd)
    return model()->index(rows - 1, modelColumn(), rootIndex());
  return QListView::moveCursor(action, modifiers);
}

void BrowseListWidget::mousePressEvent(QMouseEvent* e) {
  QPointer<BrowseListWidget> alive(this);
  pressing_ = true;
  QListView::mousePressEvent(e);
  if (!alive) return;
  pressing_ = false;
  emit UserPressed();
}

void BrowseListWidget::paintEvent(QPaintEvent* e) {
  QListView::paintEvent(e);
  if (!hasFocus()) return;
  // A dotted frame around the current entry, or around the whole list when it has none.
  const QModelIndex current = currentIndex();
  QRect mark = viewport()->rect();
  if (current.isValid()) mark = visualRect(current).adjusted(indent_ ? indent_(current) : 0, 0, 0, 0);
  mark = mark.intersected(viewport()->rect()).adjusted(0, 0, -1, -1);
  if (mark.isEmpty()) return;
  QPainter painter(viewport());
  QPen pen(palette().color(QPalette::Active, QPalette::WindowText));
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  painter.drawRect(mark);
}

}  // namespace kestrel::platform::qtview
