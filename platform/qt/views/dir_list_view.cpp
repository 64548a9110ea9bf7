/*
 * Shows the folder chain and its subfolders as one flat list. The adapter turns the model's
 * indexes, which start below zero, into rows from 0 and reads texts from the model on demand; the
 * delegate indents them. User selections and double clicks go to the model, and Apply() brings the
 * model's entries and highlight back. Both directions hold updating_, so selection signals caused
 * by the model are not taken for the user's.
 */
#include "platform/qt/views/dir_list_view.h"

#include <QMouseEvent>

#include "platform/qt/views/icons.h"
#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {

int DirListAdapter::rowCount(const QModelIndex& parent) const {
  // A list has no child rows, so a valid parent gives 0. A chain of 3 with 5 subfolders makes 8
  // rows.
  return parent.isValid() ? 0 : list_.ChainLength() + list_.ListCount();
}

QVariant DirListAdapter::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // With a chain of 3, row 0 is index -3, row 2 is -1 (the current folder) and row 3 is 0, the
  // first subfolder.
  const int16_t i = ListIndexOf(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return ToQt(list_.EntryText(i));
    case Qt::ToolTipRole: return ToQt(list_.List(i));
    case Qt::DecorationRole: {
      static const QIcon open = NamedIcon("folder-open"), closed = NamedIcon("folder");
      return i < 0 ? open : closed;
    }
    // Chain rows step in by one each; the subfolders share the next step. With a chain of 3 they
    // sit at depth 3, 30 pixels in.
    case IndentRole: return i < 0 ? index.row() : list_.ChainLength();
    default: return {};
  }
}

void IndentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem shifted(option);
  shifted.rect.adjust(index.data(DirListAdapter::IndentRole).toInt() * kStep, 0, 0, 0);
  QStyledItemDelegate::paint(painter, shifted, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  // Adds the same shift that paint() applies, so the two must change together.
  s.rwidth() += index.data(DirListAdapter::IndentRole).toInt() * kStep;
  return s;
}

DirListView::DirListView(DirListBox& model, QWidget* parent)
    : ControlView(model, new BrowseListWidget(parent)),
      list_(model),
      view_(static_cast<BrowseListWidget*>(Widget())),
      adapter_(new DirListAdapter(model, this)) {
  // Must come before the connection below: setModel() gives the view a new selection model.
  view_->setModel(adapter_);
  view_->setItemDelegate(new IndentDelegate(view_));
  view_->SetEntryIndent(
      [](const QModelIndex& index) { return index.data(DirListAdapter::IndentRole).toInt() * IndentDelegate::kStep; });
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setUniformItemSizes(true);
  view_->setIconSize(QSize(16, 16));
  WatchInput(view_->viewport());
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // A change made during a mouse press is left to UserPressed, which reports it as a click;
    // otherwise one press would be reported twice.
    if (!view_->Pressing()) UserChangedSelection(false);
  });
  connect(view_, &BrowseListWidget::UserPressed, this, [this] { UserChangedSelection(true); });
  connect(view_, &QListView::doubleClicked, this, &DirListView::UserDoubleClicked);
}

void DirListView::UserChangedSelection(bool clicked) {
  if (updating_ || Detached()) return;
  const int row = SelectedRow(*view_);
  if (row < 0) {
    Apply(Aspect::Selection);  // nothing highlighted: the model's entry is shown again
    return;
  }
  const int16_t i = adapter_->ListIndexOf(row);
  // A click on the highlighted row still goes through, so that it raises Click; a selection signal
  // that leaves the row unchanged does not.
  if (!clicked && i == list_.ListIndex()) return;
  updating_ = true;
  list_.UserSelect(i);
  updating_ = false;
}

void DirListView::UserDoubleClicked(const QModelIndex& index) {
  if (updating_ || Detached() || !index.isValid()) return;
  const int16_t i = adapter_->ListIndexOf(index.row());
  updating_ = true;
  // Selects only when the model is on another entry, so a double click on the current one raises
  // no extra Click.
  if (list_.ListIndex() != i) list_.UserSelect(i);
  if (!Detached()) list_.UserDblClick();
  updating_ = false;
}

bool DirListView::SwallowsMouse(const QMouseEvent& e) const {
  // A right click raises the mouse events but never moves the highlight.
  return e.button() == Qt::RightButton;
}

void DirListView::Apply(Aspect a) {
  const bool was = updating_;
  updating_ = true;
  // The reset drops the view's selection, so a change of entries goes on to set the current row
  // again, using the new chain length.
  if (a == Aspect::Entries) adapter_->Reset();
  if (a == Aspect::Entries || a == Aspect::Selection) {
    const QModelIndex current = adapter_->index(adapter_->RowOf(list_.ListIndex()));
    view_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    // A view not shown yet scrolls to its current entry when it is shown: scrolling now would lay
    // out every entry of a window still being built.
    if (view_->isVisible()) view_->scrollTo(current);
  }
  if (a == Aspect::ToolTip) view_->setAccessibleName(ToQt(list_.ToolTipText()));
  updating_ = was;
  // The base sets and restores updating_ itself; it also sets the tooltip, of which only the
  // accessible name is handled here.
  ControlView::Apply(a);
}

}  // namespace kestrel::platform::qtview
