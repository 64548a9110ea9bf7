#pragma once
// The drive list's view: a QComboBox of the drives' labels. A user's pick goes to UserSelect; the
// box then shows the drive the list ended on, which differs from the pick after a fallback.
#include <QComboBox>

#include "platform/browse_lists.h"
#include "platform/qt/views/control_view.h"

namespace kestrel::platform::qtview {

class DriveListView : public ControlView {
  Q_OBJECT

 public:
  DriveListView(DriveListBox& model, QWidget* parent);
  QComboBox* Combo() const { return combo_; }

 protected:
  void Apply(Aspect a) override;

 private:
  void UserPicked(int index);
  DriveListBox& list_;
  QComboBox* combo_;
};

}  // namespace kestrel::platform::qtview
