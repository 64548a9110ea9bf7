#include "platform/qt/views/file_list_view.h"

#include <QMouseEvent>

#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {

QVariant FileListAdapter::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= list_.ListCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return ToQt(list_.List(index.row()));
  return {};
}

FileListView::FileListView(FileListBox& model, QWidget* parent)
    : ControlView(model, new BrowseListWidget(parent)),
      list_(model),
      view_(static_cast<BrowseListWidget*>(Widget())),
      adapter_(new FileListAdapter(model, this)) {
  view_->setUniformItemSizes(true);  // no per-row measuring: the layout costs nothing per entry
  view_->setModel(adapter_);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WatchInput(view_->viewport());
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!view_->Pressing()) UserChangedSelection(false);
  });
  connect(view_, &BrowseListWidget::UserPressed, this, [this] { UserChangedSelection(true); });
  connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (updating_ || Detached() || !index.isValid()) return;
    list_.UserDblClick();
  });
}

void FileListView::UserChangedSelection(bool clicked) {
  if (updating_ || Detached()) return;
  const int row = SelectedRow(*view_);
  if (!clicked && row == list_.ListIndex()) return;
  updating_ = true;
  list_.UserSelect(row);
  updating_ = false;
}

bool FileListView::SwallowsMouse(const QMouseEvent& e) const {
  // A right click raises the mouse events but never moves the selection.
  return e.button() == Qt::RightButton;
}

void FileListView::Apply(Aspect a) {
  const bool was = updating_;
  updating_ = true;
  if (a == Aspect::Entries) {
    adapter_->Reset();
    // Another folder starts at its top; the same one read again keeps its scroll position.
    if (list_.Path() != shownPath_) view_->scrollToTop();
    shownPath_ = list_.Path();
  }
  if (a == Aspect::Entries || a == Aspect::Selection) {
    QItemSelectionModel* sel = view_->selectionModel();
    if (list_.ListIndex() < 0) {
      sel->clear();
    } else {
      const QModelIndex current = adapter_->index(list_.ListIndex());
      // A new selection comes into sight; one kept by a refresh of the list shown leaves the
      // scroll position alone. A view not shown yet scrolls to it when it is shown (Qt's auto
      // scroll): scrolling now would lay out every entry of a window still being built.
      const bool autoScroll = view_->hasAutoScroll();
      view_->setAutoScroll(autoScroll && (a == Aspect::Selection || !view_->isVisible()));
      sel->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
      view_->setAutoScroll(autoScroll);
      if (a == Aspect::Selection && view_->isVisible()) view_->scrollTo(current);
    }
  }
  if (a == Aspect::ToolTip) view_->setAccessibleName(ToQt(list_.ToolTipText()));
  updating_ = was;
  ControlView::Apply(a);
}

}  // namespace kestrel::platform::qtview
