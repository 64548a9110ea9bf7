#pragma once
// A menu or menu item of a form. Top-level menus form the menu bar unless invisible; any menu can
// be opened as a pop-up. A caption of "-" is a separator.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/model_change.h"
#include "platform/event.h"

namespace kestrel::platform {

class Form;

class Menu {
 public:
  // parent null: a top-level menu of the form. index: the item's Index in a control array, else -1.
  Menu(Form& form, std::string name, std::string caption, Menu* parent = nullptr, int16_t index = -1);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& Name() const { return name_; }
  int16_t Index() const { return index_; }
  Form& Parent() const { return form_; }
  Menu* ParentMenu() const { return parent_; }
  const std::vector<Menu*>& Items() const { return items_; }

  const std::string& Caption() const { return caption_; }  // "&" marks the access key
  void SetCaption(std::string v);
  bool IsSeparator() const { return caption_ == "-"; }
  const std::string& Shortcut() const { return shortcut_; }  // "F1", "Shift+F1", or empty
  void SetShortcut(std::string v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);

  Event<> Click;
  // The user chose the item; a failure no handler dealt with is reported in a box.
  void UserClick();

  void SetObserver(std::function<void(Aspect)> observer) { observer_ = std::move(observer); }

 private:
  void Notify(Aspect a) const;
  Form& form_;
  std::string name_;
  std::string caption_;
  Menu* parent_;
  int16_t index_;
  std::vector<Menu*> items_;
  std::string shortcut_;
  bool enabled_ = true;
  bool visible_ = true;
  std::function<void(Aspect)> observer_;
};

}  // namespace kestrel::platform
