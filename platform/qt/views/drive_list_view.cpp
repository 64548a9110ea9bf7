/*
 * Fills a combo box from the drive list model and passes the user's pick back to it. Positions in
 * the box equal the model's indexes, so no conversion is needed.
 */
#include "platform/qt/views/drive_list_view.h"

#include <QSignalBlocker>

#include "platform/qt/views/icons.h"
#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {

DriveListView::DriveListView(DriveListBox& model, QWidget* parent)
    : ControlView(model, new QComboBox(parent)), list_(model), combo_(static_cast<QComboBox*>(Widget())) {
  // activated comes only from the user, never from setCurrentIndex.
  connect(combo_, &QComboBox::activated, this, &DriveListView::UserPicked);
}

void DriveListView::UserPicked(int index) {
  if (updating_ || Detached() || index < 0 || index >= list_.ListCount()) return;
  // UserSelect tells the selection it ended on, which Apply shows.
  updating_ = true;
  list_.UserSelect(static_cast<int16_t>(index));
  updating_ = false;
}

void DriveListView::Apply(Aspect a) {
  const bool was = updating_;
  updating_ = true;
  {
    // clear() and the first addItem() change the current index by themselves; blocking keeps these
    // passing states from reaching connected slots.
    QSignalBlocker block(combo_);
    if (a == Aspect::Entries) {
      combo_->clear();
      const QIcon icon = NamedIcon("drive");
      for (int16_t i = 0; i < list_.ListCount(); ++i) combo_->addItem(icon, ToQt(list_.List(i)));
    }
    // Needed after a refill too, which leaves the first entry current whatever the model holds. An
    // index of -1 shows no entry.
    if (a == Aspect::Entries || a == Aspect::Selection) combo_->setCurrentIndex(list_.ListIndex());
    if (a == Aspect::ToolTip) combo_->setAccessibleName(ToQt(list_.ToolTipText()));
  }
  updating_ = was;
  ControlView::Apply(a);
}

}  // namespace kestrel::platform::qtview
