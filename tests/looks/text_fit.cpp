/*
 * Measures the texts and pictures of a window's widgets against the boxes they are drawn in and
 * gathers a line for each misfit. TextFitProblems hands the window, its descendants and then each
 * closed menu, opened for the moment, to one Checker, which picks the measurement by widget class
 * and adds to a shared list. Labels and buttons are also followed up through their containers,
 * since a text can fit its own widget and still be clipped further out. SaveLook is separate and
 * stores a picture of the window.
 */
#include "tests/looks/text_fit.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>

#include <cstdlib>

namespace kestrel::test {
namespace {

std::string Size(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }
std::string Rect(QRect r) { return Size(r.size()) + "+" + std::to_string(r.x()) + "+" + std::to_string(r.y()); }
// The class name, then the object name or, failing that, the accessible name, so that a problem
// can be traced to its widget.
std::string Name(const QWidget& w) {
  QString name = w.objectName();
  if (name.isEmpty()) name = w.accessibleName();
  return std::string(w.metaObject()->className()) + (name.isEmpty() ? "" : " " + name.toStdString());
}

class Checker {
 public:
  explicit Checker(const QWidget& window) : window_(window) {}

  void Widget(const QWidget& w) {
    // A closed menu counts as hidden and is passed over here, which is why TextFitProblems opens
    // it before handing it in.
    if (!w.isVisibleTo(&window_)) return;
    if (auto* label = qobject_cast<const QLabel*>(&w)) Label(*label);
    if (auto* button = qobject_cast<const QPushButton*>(&w)) PushButton(*button);
    if (auto* tool = qobject_cast<const QToolButton*>(&w)) ToolButton(*tool);
    if (auto* bar = qobject_cast<const QMenuBar*>(&w)) MenuBar(*bar);
    if (auto* menu = qobject_cast<const QMenu*>(&w)) Menu(*menu);
    if (auto* tabs = qobject_cast<const QTabBar*>(&w)) TabBar(*tabs);
  }

  std::vector<std::string> problems;

 private:
  void Problem(const QWidget& w, const QString& text, const std::string& what) {
    problems.push_back(Name(w) + " \"" + text.toStdString() + "\": " + what);
  }

  // Whether rect (in w's coordinates) is drawn whole: inside w and inside each of its containers
  // up to the window, which clip it.
  void Visible(const QWidget& w, const QString& text, QRect rect) {
    // Climbs from w to the window, mapping rect into each container's coordinates. The first one
    // that cuts it is reported and ends the climb, so one text gives at most one such line.
    const QWidget* box = &w;
    while (box) {
      const QRect inBox(box == &w ? rect.topLeft() : w.mapTo(box, rect.topLeft()), rect.size());
      if (!box->rect().contains(inBox)) {
        Problem(w, text, "drawn at " + Rect(inBox) + ", cut off by " + Name(*box) + " " + Rect(box->rect()));
        return;
      }
      if (box == &window_) return;
      box = box->parentWidget();
    }
  }

  void Label(const QLabel& label) {
    const QRect box = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    if (!label.pixmap().isNull()) {
      // The size in logical pixels, the unit of box: a 64-pixel picture with a device pixel ratio
      // of 2 counts as 32.
      const QSize picture = label.pixmap().deviceIndependentSize().toSize();
      const QRect drawn = QStyle::alignedRect(label.layoutDirection(), label.alignment(), picture, box);
      if (!box.contains(drawn)) Problem(label, "picture", Size(picture) + " in a box of " + Size(box.size()));
      Visible(label, "picture", drawn);
      return;
    }
    const QString text = label.text();
    if (text.isEmpty()) return;
    const QFontMetrics fm = label.fontMetrics();
    QSize need;
    if (label.wordWrap()) {
      // heightForWidth takes the label's whole width and its answer includes the margins, so it is
      // compared with the whole height and not with box.
      need = QSize(box.width(), label.heightForWidth(label.width()));
      if (need.height() > label.height())
        Problem(label, text,
                "wrapped it needs " + std::to_string(need.height()) + " px, has " + std::to_string(label.height()));
      return;
    }
    // With a buddy, an ampersand marks the shortcut letter and is not drawn; without one it is an
    // ordinary character and takes up width.
    const int flags = label.buddy() ? Qt::TextShowMnemonic : 0;
    need = fm.size(flags, text);
    if (need.width() > box.width() || need.height() > box.height())
      Problem(label, text,
              "needs " + Size(need) + " in " + Size(box.size()) + " (" + label.font().family().toStdString() + " " +
                  std::to_string(label.font().pointSizeF()) + "pt)");
    // The place where the text lands within the label, which may lie past a container's edge even
    // when the label is large enough.
    Visible(label, text, QStyle::alignedRect(label.layoutDirection(), label.alignment(), need, box));
  }

  void PushButton(const QPushButton& button) {
    const QString text = button.text();
    if (text.isEmpty()) return;
    // QPushButton's own initStyleOption is protected, so the fields are filled in here for the
    // style to work out the contents area.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    const QRect box = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics fm = button.fontMetrics();
    QSize need = fm.size(Qt::TextShowMnemonic, text);
    // An icon takes its width and 4 px more: a 40 px text beside a 16 px icon needs 60.
    if (!button.icon().isNull()) need.rwidth() += button.iconSize().width() + 4;
    if (need.width() > box.width() || need.height() > box.height())
      Problem(button, text, "needs " + Size(need) + " in " + Size(box.size()));
    Visible(button, text, QStyle::alignedRect(button.layoutDirection(), Qt::AlignCenter, need, button.rect()));
  }

  void ToolButton(const QToolButton& button) {
    // An icon-only button draws no text. For the others the size hint covers text, icon and frame
    // together.
    if (button.text().isEmpty() || button.toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    if (button.sizeHint().width() > button.width() || button.sizeHint().height() > button.height())
      Problem(button, button.text(), "needs " + Size(button.sizeHint()) + " in " + Size(button.size()));
    Visible(button, button.text(), button.rect());
  }

  void MenuBar(const QMenuBar& bar) {
    for (QAction* a : bar.actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      const QRect r = bar.actionGeometry(a);
      const QSize need = bar.fontMetrics().size(Qt::TextShowMnemonic, a->text());
      if (r.isEmpty() || !bar.rect().contains(r) || r.width() < need.width())
        Problem(bar, a->text(), "menu title at " + Rect(r) + " in a bar of " + Size(bar.size()));
    }
    // QMenuBar keeps a tool button as a child and shows it when the titles do not all fit.
    for (const QToolButton* more : bar.findChildren<QToolButton*>())
      if (more->isVisibleTo(&bar)) Problem(bar, "", "the overflow button shows: titles are hidden");
  }

  // An open menu: each item's text and its shortcut side by side in the item's row.
  void Menu(const QMenu& menu) {
    for (QAction* a : menu.actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      const QRect r = menu.actionGeometry(a);
      const QFontMetrics fm = menu.fontMetrics();
      // Qt takes what follows a tab in an item's text as its shortcut column, so just the part
      // before it is measured as the title; the action's shortcut is added to that.
      const int need = fm.size(Qt::TextShowMnemonic, a->text().section(QLatin1Char('\t'), 0, 0)).width() +
                       fm.horizontalAdvance(a->shortcut().toString(QKeySequence::NativeText));
      if (r.isEmpty() || !menu.rect().contains(r) || r.width() < need || r.height() < fm.height())
        Problem(menu, a->text(),
                "item at " + Rect(r) + " needs " + std::to_string(need) + " px in a menu of " + Size(menu.size()));
    }
  }

  void TabBar(const QTabBar& tabs) {
    for (int i = 0; i < tabs.count(); ++i) {
      if (!tabs.isTabVisible(i)) continue;
      const QRect r = tabs.tabRect(i);
      // The title and the space the style puts around it (tabSizeHint is not public).
      QSize need = tabs.fontMetrics().size(Qt::TextShowMnemonic, tabs.tabText(i));
      need.rwidth() += tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
      // Height is not compared, though the message gives it. A tab scrolled partly out of the bar
      // is reported as well.
      if (r.width() < need.width() || !tabs.rect().contains(r))
        Problem(tabs, tabs.tabText(i),
                "tab at " + Rect(r) + " needs " + Size(need) + " in a bar of " + Size(tabs.size()));
    }
  }

  const QWidget& window_;
};

}  // namespace

std::vector<std::string> TextFitProblems(const QWidget& window) {
  Checker checker(window);
  checker.Widget(window);
  // findChildren goes through all levels but leaves out the window itself, hence the call above.
  for (const QWidget* w : window.findChildren<QWidget*>()) checker.Widget(*w);
  // The window's menus are windows of their own: each is checked while it is open.
  for (QMenu* menu : window.findChildren<QMenu*>()) {
    if (menu->isVisible()) continue;  // checked above
    // popup lays the menu out and returns at once, where exec would wait for the user. Hiding it
    // afterwards leaves it closed, as it was found.
    menu->popup(window.mapToGlobal(QPoint(0, 0)));
    checker.Widget(*menu);
    menu->hide();
  }
  return checker.problems;
}

void SaveLook(QWidget& window, const std::string& name) {
  const char* dir = std::getenv("KESTREL_ARTIFACTS");
  const char* look = std::getenv("KESTREL_LOOK");
  // An empty variable counts as unset. With KESTREL_LOOK set to "big", the name "about" is saved
  // as about-big.png.
  if (!dir || !*dir || !look || !*look) return;
  QDir().mkpath(QString::fromUtf8(dir));
  window.grab().save(QString::fromStdString(std::string(dir) + "/" + name + "-" + look + ".png"));
}

}  // namespace kestrel::test
