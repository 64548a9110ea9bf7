// The yardsticks of the start-up benchmark: a Qt program that shows one empty fixed-size window;
// with --text the window also has a menu bar and a label, so its first show needs the fonts.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare");
  if (text) {
    auto* layout = new QVBoxLayout(&window);
    auto* menus = new QMenuBar;
    menus->addMenu("&File");
    layout->setMenuBar(menus);
    layout->addWidget(new QLabel("Some text"));
  }
  window.setFixedSize(486, 267);
  window.show();
  return QApplication::exec();
}
