#pragma once
// The topic pane of the help viewer: a text browser that reads its pages, style sheet and images
// from the help engine. Links inside the help are followed here; web and mail links go to the
// desktop's programs.
#include <QTextBrowser>

class QHelpEngineCore;

namespace kestrel::platform::qthelp {

class HelpPage : public QTextBrowser {
  Q_OBJECT

 public:
  HelpPage(QHelpEngineCore* engine, QWidget* parent);
  // Shows the page at url, or a note that the help has no such topic.
  void Show(const QUrl& url);
  // Shows a text of the viewer's own in place of a topic.
  void ShowNote(const QString& text);

  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QHelpEngineCore* engine_;
};

}  // namespace kestrel::platform::qthelp
