/*
 * Shows trees of menu models as Qt menus, in two ways. The bar is lasting: it builds every menu
 * once, maps each model to its action, and has an observer on each model copy later changes
 * across. A pop-up or a filled menu is a snapshot of the items visible at that moment, with no
 * observers. In both, choosing an item without a submenu calls its UserClick.
 */
#include "platform/qt/views/menu_views.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {

QKeySequence ToKeySequence(const std::string& shortcut) {
  if (shortcut.empty()) return {};
  return QKeySequence(ToQt(shortcut), QKeySequence::PortableText);
}

bool HasBarMenus(const std::vector<Menu*>& topMenus) {
  for (const Menu* m : topMenus)
    if (m->Visible()) return true;
  return false;
}

// Invisible top-level menus are built and bound too, only not added to the bar, so that PlaceInBar
// can bring them in later.
MenuBarView::MenuBarView(const std::vector<Menu*>& topMenus, QWidget* window, const QFont& font)
    : QObject(window), bar_(new QMenuBar(window)) {
  bar_->setFont(font);
  for (Menu* top : topMenus) {
    auto* qmenu = new QMenu(ToQt(top->Caption()), bar_);
    qmenu->setFont(font);  // a menu is a window of its own: it takes no font from the bar
    Fill(qmenu, *top);
    Bind(*top, qmenu->menuAction(), qmenu);
    tops_.push_back(top);
    if (top->Visible()) bar_->addAction(qmenu->menuAction());
  }
}

// Taking the action out first serves both hiding and placing. With File, Edit and Help, showing
// Edit finds Help and goes before it; if Help is hidden, before stays null and Edit goes last. The
// menu must be in tops_.
void MenuBarView::PlaceInBar(Menu& top) {
  QAction* action = actions_[&top];
  bar_->removeAction(action);
  if (!top.Visible()) return;
  // Before the first menu after it that is in the bar, or last.
  QAction* before = nullptr;
  auto it = std::find(tops_.begin(), tops_.end(), &top);
  for (++it; it != tops_.end() && !before; ++it)
    if ((*it)->Visible()) before = actions_[*it];
  bar_->insertAction(before, action);
}

MenuBarView::~MenuBarView() { Detach(); }

// The observers hold this view's address, so they are cleared while the models still live. After
// Abandon the flag is already set, and the destructor's call touches no model.
void MenuBarView::Detach() {
  if (detached_) return;
  detached_ = true;
  for (auto& [model, action] : actions_) model->SetObserver(nullptr);
}

void MenuBarView::Fill(QMenu* qmenu, Menu& model) {
  for (Menu* item : model.Items()) {
    if (item->IsSeparator()) {
      Bind(*item, qmenu->addSeparator(), nullptr);
    } else if (!item->Items().empty()) {
      QMenu* sub = qmenu->addMenu(ToQt(item->Caption()));
      sub->setFont(qmenu->font());
      Fill(sub, *item);
      Bind(*item, sub->menuAction(), sub);
    } else {
      QAction* action = qmenu->addAction(ToQt(item->Caption()));
      action->setShortcut(ToKeySequence(item->Shortcut()));
      connect(action, &QAction::triggered, this, [this, item] {
        if (!detached_) item->UserClick();
      });
      Bind(*item, action, nullptr);
    }
  }
}

// Sets the action's first state, then leaves an observer for later changes. The guarded pointers
// turn null if Qt deletes the action or menu first. submenu is null for separators and plain
// items.
void MenuBarView::Bind(Menu& model, QAction* action, QMenu* submenu) {
  actions_[&model] = action;
  action->setEnabled(model.Enabled());
  const bool top = model.ParentMenu() == nullptr;  // shown by being in the bar or not
  if (!top) action->setVisible(model.Visible());
  QPointer<QAction> guarded(action);
  QPointer<QMenu> guardedMenu(submenu);
  Menu* m = &model;
  model.SetObserver([this, m, top, guarded, guardedMenu](Aspect a) {
    if (detached_ || !guarded) return;
    switch (a) {
      case Aspect::Text:
        if (guardedMenu) guardedMenu->setTitle(ToQt(m->Caption()));
        guarded->setText(ToQt(m->Caption()));
        if (!guardedMenu && !m->IsSeparator()) guarded->setShortcut(ToKeySequence(m->Shortcut()));
        break;
      case Aspect::Enabled: guarded->setEnabled(m->Enabled()); break;
      case Aspect::Visible:
        if (top)
          PlaceInBar(*m);
        else
          guarded->setVisible(m->Visible());
        break;
      default: break;
    }
  });
}

namespace {

// Hidden items are left out with all below them. Only items without a submenu enter chosen,
// through every level, so one lookup finds the model of a picked action.
void FillPopup(QMenu* qmenu, Menu& model, std::map<QAction*, Menu*>& chosen) {
  for (Menu* item : model.Items()) {
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      qmenu->addSeparator();
    } else if (!item->Items().empty()) {
      QMenu* sub = qmenu->addMenu(ToQt(item->Caption()));
      sub->setFont(qmenu->font());
      sub->setEnabled(item->Enabled());
      FillPopup(sub, *item, chosen);
    } else {
      QAction* action = qmenu->addAction(ToQt(item->Caption()));
      action->setEnabled(item->Enabled());
      action->setShortcut(ToKeySequence(item->Shortcut()));
      chosen[action] = item;
    }
  }
}

}  // namespace

namespace {
PopupMenuCapture* gCapture = nullptr;
}  // namespace

// Captures nest like a stack: each keeps the one before it and puts it back when it ends, so they
// must end in reverse order.
PopupMenuCapture::PopupMenuCapture() : outer_(gCapture) { gCapture = this; }
PopupMenuCapture::~PopupMenuCapture() { gCapture = outer_; }

// The connections hold plain pointers to the items, so the models must outlive any use of qmenu's
// actions.
void FillMenu(QMenu* qmenu, Menu& menu) {
  std::map<QAction*, Menu*> items;
  FillPopup(qmenu, menu, items);
  for (auto [action, item] : items) QObject::connect(action, &QAction::triggered, [item = item] { item->UserClick(); });
}

void RunPopupMenu(Menu& menu, QWidget* parent, const QFont& font) {
  if (gCapture) {
    gCapture->captured_ = &menu;
    return;
  }
  QMenu popup(parent);
  popup.setFont(font);
  std::map<QAction*, Menu*> items;
  FillPopup(&popup, menu, items);
  if (popup.isEmpty()) return;
  // exec waits until the pop-up closes and returns null if it is dismissed; null is not in items,
  // so no click follows.
  QAction* picked = popup.exec(QCursor::pos());
  auto it = items.find(picked);
  if (it != items.end()) it->second->UserClick();
}

}  // namespace kestrel::platform::qtview
