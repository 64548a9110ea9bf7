#pragma once
// The base of every control model. Controls live in the program's process; a view (a Qt widget)
// draws one and turns the user's clicks and keys into the User* calls below, which tests make too.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/model_change.h"
#include "platform/event.h"

namespace kestrel::platform {

class Form;

enum class ControlKind {
  Frame, Label, TextBox, ListBox, CommandButton, Image, PictureBox, Line,
  DriveListBox, DirListBox, FileListBox,
};

struct Font {
  std::string name = "MS Sans Serif";
  float size = 8.25f;
  bool bold = false;
};

class Control {
 public:
  // Registers the control with its form. container is the frame it stands in, or null for the form.
  // Positions and sizes are twips, relative to the container.
  Control(Form& form, std::string name, Control* container, float left, float top, float width, float height);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }
  Form& Parent() const { return form_; }
  Control* Container() const { return container_; }

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  // A negative width or height raises 380 and changes nothing.
  void SetLeft(float v);
  void SetTop(float v);
  void SetWidth(float v);
  void SetHeight(float v);
  void Move(float left, float top, float width, float height);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  const std::string& ToolTipText() const { return toolTip_; }
  void SetToolTipText(std::string v);
  int WhatsThisHelpID() const { return whatsThisHelpId_; }
  void SetWhatsThisHelpID(int v) { whatsThisHelpId_ = v; }
  const Font& GetFont() const { return font_; }
  void SetFont(Font f);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int p);

  // Gives this control the keyboard focus: it becomes its form's active control and GotFocus runs.
  void SetFocus();
  bool HasFocus() const;

  Event<> GotFocus;
  Event<int16_t&> KeyPress;  // a character key; a handler that sets it to 0 swallows it
  // Any key as it goes down, before its KeyPress: key code (46 Delete, 112.. F1.., 65.. A..) and
  // shift state (1 Shift, 2 Ctrl, 4 Alt). A handler that sets the code to 0 swallows the key.
  Event<int16_t&, int16_t> KeyDown;
  Event<int16_t, int16_t, float, float> MouseDown, MouseMove, MouseUp;  // button, shift, x, y (twips)
  Event<> Click;
  Event<> DblClick;

  // What the user does. Each runs the control's own behaviour and raises its events in the order a
  // user's action raises them. A failure that no handler dealt with is reported in a box.
  // A key press: the form's KeyPress first when it previews keys, then this control's; an Enter or
  // Esc that they let through presses the form's default or cancel button. Returns false when a
  // handler swallowed the key or a button took it.
  virtual bool UserKeyPress(int16_t key);
  // A key going down: raises KeyDown. Returns false when a handler swallowed the key.
  bool UserKeyDown(int16_t keyCode, int16_t shift);
  virtual void UserMouseDown(int16_t button, int16_t shift, float x, float y);
  void UserMouseMove(int16_t button, int16_t shift, float x, float y);
  void UserMouseUp(int16_t button, int16_t shift, float x, float y);
  virtual void UserClick();
  virtual void UserDblClick();
  // The focus arrived at this control by the user's doing (a click, Tab).
  void UserFocus();
  // The topic What's This shows for this control: its own WhatsThisHelpID, or else that of the
  // nearest container that has one; 0 when none has.
  int WhatsThisTopic() const;
  // The user clicked this control in What's This mode: shows the pop-up topic WhatsThisTopic() from
  // the program's help file. Returns false, showing nothing, when there is no topic or no help file.
  bool UserWhatsThis();

  // The view of this control: told of every change.
  void SetObserver(std::function<void(Aspect)> observer) { observer_ = std::move(observer); }

 protected:
  void Notify(Aspect a) const {
    if (observer_) observer_(a);
  }
  // Runs f; a RunTimeError that escapes it is shown as "Error N:  description." (style 48).
  static void Guarded(const std::function<void()>& f);

 private:
  Form& form_;
  std::string name_;
  Control* container_;
  float left_, top_, width_, height_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string toolTip_;
  int whatsThisHelpId_ = 0;
  Font font_;
  int mousePointer_ = 0;
  std::function<void(Aspect)> observer_;
};

}  // namespace kestrel::platform
