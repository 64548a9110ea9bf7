// The yardstick of the start-up benchmark: a plain Qt program showing one fixed-size window with the
// main window's File, View and Help menus (the same items and shortcuts) and a label, so that its
// first show, like Kestrel's, needs the fonts, a menu bar's layout and some text.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace {

void AddMenu(QMenuBar* bar, const char* title, std::initializer_list<const char*> items) {
  QMenu* menu = bar->addMenu(title);
  for (const char* item : items) {
    if (item[0] == '-')
      menu->addSeparator();
    else
      menu->addAction(item);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare");
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QMenuBar;
  AddMenu(bar, "&File", {"Com&press", "&Expand", "-", "&Delete", "Rena&me", "P&roperties", "-", "E&xit"});
  AddMenu(bar, "&View", {"&Refresh Files", "-", "&Hide Kestrel", "&Show Kestrel", "-", "Remo&ve From System Tray",
                         "A&dd To System Tray"});
  AddMenu(bar, "&Help", {"&Contents", "&Search For Help On...", "What's This", "-", "&About Kestrel"});
  const QList<QAction*> help = bar->actions().last()->menu()->actions();
  help[0]->setShortcut(QKeySequence("F1"));
  help[2]->setShortcut(QKeySequence("Shift+F1"));
  layout->setMenuBar(bar);
  layout->addWidget(new QLabel("Choose a file to compress or expand"));
  window.setFixedSize(486, 267);
  window.show();
  return QApplication::exec();
}
