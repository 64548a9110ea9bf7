#pragma once
// Views of the controls the user edits or presses: text box, list box, command button.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

#include "platform/controls.h"
#include "platform/qt/views/control_view.h"

namespace kestrel::platform::qtview {

// A QLineEdit: every change of its text that the program did not make goes to UserEdit (keys,
// paste, undo, the accessibility interface), the selection to UserSelect (in characters).
class TextBoxView : public ControlView {
  Q_OBJECT

 public:
  TextBoxView(TextBox& model, QWidget* parent);

 protected:
  void Apply(Aspect a) override;

 private:
  void UserEdited(const QString& text);
  void UserMovedSelection();
  TextBox& box_;
  QLineEdit* edit_;
};

// A QListWidget mirroring the list's items; a user's pick sets ListIndex and raises Click.
class ListBoxView : public ControlView {
  Q_OBJECT

 public:
  ListBoxView(ListBox& model, QWidget* parent);

 protected:
  void Apply(Aspect a) override;

 private:
  void UserPicked(int row);
  ListBox& list_;
  QListWidget* widget_;
};

// A graphical button (a picture and no caption) is a QToolButton showing its icon, its tooltip as
// its accessible name; any other a QPushButton with its caption. A click raises UserClick.
class ButtonView : public ControlView {
  Q_OBJECT

 public:
  ButtonView(CommandButton& model, QWidget* parent);
  CommandButton& Button() const { return button_; }
  QAbstractButton* ButtonWidget() const { return widget_; }

 protected:
  void Apply(Aspect a) override;

 private:
  CommandButton& button_;
  QAbstractButton* widget_;
};

// Positions in a text: UTF-16 units (Qt) and characters (the models).
int32_t CharIndexOf(const QString& text, int utf16Index);
int Utf16IndexOf(const QString& text, int32_t charIndex);

}  // namespace kestrel::platform::qtview
