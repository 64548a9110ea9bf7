#pragma once
// The text-fit check: every text a window draws (labels, buttons, menu titles and items, tab titles)
// measured with the widget's own font metrics against the box it is drawn in, and every picture
// against its box; each of the window's menus is opened for it and closed again. A caption designed
// for one line must fit on one line; a text the widget wraps (a message box's prompt) must fit in
// the height it is given at its width.
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

namespace kestrel::test {

// One line for each text or picture of window (and of every widget in it) that does not fit its
// box, naming the widget, the text and the sizes; empty when all fit. Hidden widgets are skipped.
std::vector<std::string> TextFitProblems(const QWidget& window);

// Saves a picture of the window as DIR/NAME-SUFFIX.png, DIR from $KESTREL_ARTIFACTS and SUFFIX
// from $KESTREL_LOOK (nothing is saved when either is unset).
void SaveLook(QWidget& window, const std::string& name);

}  // namespace kestrel::test
