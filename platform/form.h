#pragma once
// A form: a top-level window with its controls and menus. Derived classes (frmMain ...) declare
// their controls as members and wire their handlers to the events.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/model_change.h"
#include "platform/control.h"
#include "platform/event.h"

namespace kestrel::platform {

class Menu;

namespace border {
constexpr int FixedSingle = 1;
constexpr int FixedDialog = 3;
constexpr int FixedToolWindow = 4;
}  // namespace border

class Form {
 public:
  // clientWidth and clientHeight: the designed area below the menu bar, in twips.
  Form(std::string name, float clientWidth, float clientHeight);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);

  // The whole window, frame included, in screen twips. Until a view reports its frame, the width and
  // height are those of the client area.
  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetLeft(float v);
  void SetTop(float v);
  float ScaleWidth() const { return clientWidth_; }
  float ScaleHeight() const { return clientHeight_; }
  int WindowState() const { return windowState_; }  // 0 normal, 1 minimised, 2 maximised
  void SetWindowState(int state);                   // raises Resize

  // Window style, fixed when the form is made.
  int BorderStyle = border::FixedSingle;
  bool ControlBox = true;
  bool MinButton = false;
  bool MaxButton = false;
  bool ShowInTaskbar = true;
  bool KeyPreview = false;
  bool CenterOnOwner = false;
  std::string Icon;  // icon name
  Font WindowFont;

  bool Visible() const { return visible_; }
  bool IsLoaded() const { return loaded_; }
  // Loads the form when needed (raising Load), then shows it; modal (1) returns once it is hidden or
  // unloaded. Nothing is shown once the program is ending.
  void Show(int modal = 0);
  void Hide();

  const std::vector<Control*>& Controls() const { return controls_; }
  const std::vector<Menu*>& Menus() const { return menus_; }  // top-level menus, in order
  Control* ActiveControl() const { return activeControl_; }

  Event<> Load;
  Event<int16_t&> Unload;  // set the argument non-zero to keep the form loaded
  Event<> Resize;
  // The window's exposure turned on: its first showing, its restoring from minimised, its desktop
  // or workspace coming back. Never raised for a partial uncovering (a pop-up, a box or another
  // window going away from over it) nor for a repaint that the program or a control asks for.
  Event<> Paint;
  Event<> Click;
  Event<int16_t&> KeyPress;
  // A file or folder dragged from the desktop was dropped on the window: its absolute path, a
  // folder's ending in "/". Views take such drops only for a form that handles this.
  Event<const std::string&> OLEDragDrop;

  // Enter (13) presses the form's default button, Esc (27) its cancel button: the first such button
  // that is visible and enabled, as are its containers. Returns whether a button was pressed. A
  // control's UserKeyPress does this with an Enter or Esc that its handlers let through.
  bool PressDefaultOrCancel(int16_t key);
  // A character key that reached the form itself, no control having taken it: raises KeyPress, then
  // an Enter or Esc it let through presses the default or cancel button. False when either took it.
  bool UserKeyPress(int16_t key);

  // From the view.
  void UserClose();  // the close box or the system menu: unloads the form
  void UserMoved(float left, float top, float width, float height);
  void UserStateChanged(int state);
  void UserResized();
  void UserPaint();
  void UserClick();
  void UserDrop(const std::string& path);

  void SetObserver(std::function<void(Aspect)> observer) { observer_ = std::move(observer); }

 private:
  friend class Control;
  friend class Menu;
  friend void Load(Form&);
  friend void Unload(Form&);
  void Register(Control* c) { controls_.push_back(c); }
  void Forget(Control* c);
  void Register(Menu* m) { menus_.push_back(m); }
  void Forget(Menu* m);
  void SetActiveControl(Control* c) { activeControl_ = c; }
  void Notify(Aspect a) const {
    if (observer_) observer_(a);
  }

  std::string name_;
  std::string caption_;
  float clientWidth_, clientHeight_;
  float left_ = 0, top_ = 0, width_, height_;
  int windowState_ = 0;
  bool visible_ = false;
  bool loaded_ = false;
  std::vector<Control*> controls_;
  std::vector<Menu*> menus_;
  Control* activeControl_ = nullptr;
  std::function<void(Aspect)> observer_;
};

// Loads the form without showing it: raises Load once per loading.
void Load(Form& form);
// Raises Unload; unless a handler cancels, hides the form and destroys its view. It can be loaded again.
void Unload(Form& form);

}  // namespace kestrel::platform
