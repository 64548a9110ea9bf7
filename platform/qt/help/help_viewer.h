#pragma once
// The help viewer's window: the help's contents, its keyword index and its full-text search on the
// left, the topic on the right with Back and Forward. It works on the per-user copy of one installed
// help file; when that file is missing or damaged, the window says so in place of a topic.
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QTextBrowser;
class QToolButton;

namespace kestrel::platform::qthelp {

class HelpPage;

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  // Throws RunTimeError when the help cannot run at all (see PrepareUserCollection).
  explicit HelpViewer(const QString& installedHelpFile);
  ~HelpViewer() override;

  const QString& InstalledHelpFile() const { return installed_; }
  // Why the help cannot be shown, or empty.
  const QString& Problem() const { return problem_; }

  // Shows the window on the contents tab, with the first topic when none is shown yet.
  void ShowContents();
  // Shows the window on the index tab with keyword typed in its field, which gets the focus.
  void ShowIndex(const QString& keyword);
  // Shows a topic: a qthelp URL, or a page name relative to the help's root ("delete.html").
  void ShowTopic(const QUrl& url);
  // The HTML of the pop-up topic with this number, or empty when the help has none.
  QString PopupTopic(int topic) const;

  // For tests and the accessibility tree.
  QTabWidget* Tabs() const { return tabs_; }
  QLineEdit* IndexField() const { return indexField_; }
  QTextBrowser* Page() const;
  QHelpEngine* Engine() const { return engine_; }

 private:
  void BuildWindow();
  void ConnectEngine();
  void ShowProblem();
  QUrl RootUrl() const;
  void RunSearch();
  // Shows, raises and activates the window; opened before another window of the program is drawn
  // (the first run opens the help before the main window shows), it is raised again after it.
  void ShowOnTop();
  void StopRaiseWatch();
  bool eventFilter(QObject* watched, QEvent* e) override;
  static constexpr int kRaiseWatchMs = 10000;

  QString installed_;
  QString problem_;
  QHelpEngine* engine_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* indexField_ = nullptr;
  HelpPage* page_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  bool indexing_ = false;
  bool searchPending_ = false;
  bool raiseWatch_ = false;  // waiting for another window of the program to be drawn
  bool placed_ = false;      // sized to the screen for its first showing
  int contentsTab_ = -1, indexTab_ = -1, searchTab_ = -1;
};

}  // namespace kestrel::platform::qthelp
