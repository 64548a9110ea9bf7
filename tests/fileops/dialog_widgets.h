#pragma once
// What the tests of the real Save In dialogs do with its widgets as a user does: find a list's row by
// its text, double-click it, choose a drive from the drop-down with the mouse.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace kestrel::test {

// The row of a list view showing text; fails the test (and gives row 0) when there is none.
inline int RowOf(QAbstractItemView& view, const QString& text) {
  for (int r = 0; r < view.model()->rowCount(); ++r)
    if (view.model()->index(r, 0).data().toString() == text) return r;
  ADD_FAILURE() << "no row " << text.toStdString();
  return 0;
}

// The centre of a row in the view's viewport, scrolled into sight.
inline QPoint RowCentre(QAbstractItemView& view, int row) {
  view.doItemsLayout();
  const QModelIndex index = view.model()->index(row, 0);
  view.scrollTo(index);
  return view.visualRect(index).center();
}

inline void DoubleClickRow(QAbstractItemView& view, const QString& text) {
  const QPoint at = RowCentre(view, RowOf(view, text));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

// Opens the drop-down with a click and clicks the entry showing text; false when the list did not
// open or did not close.
inline bool ChooseWithTheMouse(QComboBox& box, const QString& text) {
  QTest::mouseClick(&box, Qt::LeftButton);
  QAbstractItemView* popup = box.view();
  if (!QTest::qWaitForWindowExposed(popup->window(), 5000)) return false;
  QTest::qWait(QApplication::doubleClickInterval() + 100);  // a release this soon only ends the opening click
  const QPoint at = RowCentre(*popup, RowOf(*popup, text));
  QTest::mouseMove(popup->viewport(), at);
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, at);
  return QTest::qWaitFor([&] { return !popup->window()->isVisible(); });
}

}  // namespace kestrel::test
