#pragma once
// Menus in Qt: the form's menu bar, kept in step with the menu models, and one-off pop-up menus.
#include <QKeySequence>
#include <QObject>
#include <map>
#include <string>
#include <vector>

#include "platform/menu.h"

class QAction;
class QFont;
class QMenu;
class QMenuBar;
class QWidget;

namespace kestrel::platform::qtview {

// The Qt shortcut of a menu's shortcut text ("F1", "Shift+F1", "Ctrl+X"); empty for none.
QKeySequence ToKeySequence(const std::string& shortcut);

// The menu bar of a form's visible top-level menus. An invisible top-level menu is not in the bar
// at all, so neither the bar nor a screen reader lists it (a pop-up menu); it joins the bar in its
// place when made visible. Choosing an item runs its UserClick; caption, shortcut, enabled and
// visible changes of the models show at once.
class MenuBarView : public QObject {
  Q_OBJECT

 public:
  // font: the bar's and its menus' face (MenuFont).
  MenuBarView(const std::vector<Menu*>& topMenus, QWidget* window, const QFont& font);
  ~MenuBarView() override;
  QMenuBar* Bar() const { return bar_; }
  // Stops every call into the models.
  void Detach();
  // Like Detach, for models that are already gone.
  void Abandon() { detached_ = true; }

 private:
  void Bind(Menu& model, QAction* action, QMenu* submenu);
  void Fill(QMenu* qmenu, Menu& model);
  // Puts a top-level menu into the bar, among the others in the models' order, or takes it out.
  void PlaceInBar(Menu& top);
  QMenuBar* bar_;
  std::vector<Menu*> tops_;  // the top-level menus, in order
  std::map<Menu*, QAction*> actions_;
  bool detached_ = false;
};

// True when some top-level menu belongs in the bar.
bool HasBarMenus(const std::vector<Menu*>& topMenus);

// Opens the menu's visible items at the mouse pointer, in font, and waits; the item chosen (if any)
// has had its UserClick run when this returns. While a PopupMenuCapture is alive it opens nothing
// and hands the menu to the capture instead, as if it had closed with no item chosen.
void RunPopupMenu(Menu& menu, QWidget* parent, const QFont& font);

// The menu a pop-up would have shown, for a menu that another program shows (a tray host's).
class PopupMenuCapture {
 public:
  PopupMenuCapture();
  ~PopupMenuCapture();
  PopupMenuCapture(const PopupMenuCapture&) = delete;
  PopupMenuCapture& operator=(const PopupMenuCapture&) = delete;
  Menu* Captured() const { return captured_; }

 private:
  friend void RunPopupMenu(Menu&, QWidget*, const QFont&);
  PopupMenuCapture* outer_;
  Menu* captured_ = nullptr;
};

// Fills qmenu with the menu's visible items; choosing one runs its UserClick.
void FillMenu(QMenu* qmenu, Menu& menu);

}  // namespace kestrel::platform::qtview
