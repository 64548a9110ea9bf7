#include "platform/qt/help/help_viewer.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "platform/qt/help/help_collection.h"
#include "platform/qt/help/help_page.h"

namespace kestrel::platform::qthelp {

namespace {
// Our help files keep their pages under this virtual folder, the pop-up topics in whatsthis/.
constexpr const char* kVirtualFolder = "doc";

// A window of the kind the main window is: a plain top-level one that the window manager stacks
// (not a dialog, box, tool window, menu or tip, nor the tray icon, which a tray host embeds and
// which is often drawn before the main window).
bool IsMainKind(const QWindow& w) { return w.type() == Qt::Window && !(w.flags() & Qt::BypassWindowManagerHint); }

// Puts a caption above field and, when given, a widget below it that takes the spare height. The
// buddy link lets the caption's & shortcut move the focus to the field.
QWidget* Labelled(QWidget* field, const QString& label, QWidget* below) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* caption = new QLabel(label);
  caption->setBuddy(field);
  layout->addWidget(caption);
  layout->addWidget(field);
  if (below) layout->addWidget(below, 1);
  return box;
}
}  // namespace

HelpViewer::HelpViewer(const QString& installedHelpFile) : QWidget(nullptr, Qt::Window), installed_(installedHelpFile) {
  // Closing only hides the window; the object, its engine and its current topic stay until the
  // owner deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Not "Kestrel ...": a second copy hands over to the window whose title is "Kestrel" or, with none
  // shown, begins with it, and that must be the main window even while it is hidden in the tray.
  setWindowTitle(QStringLiteral("Help - Kestrel"));
  setAccessibleName(QStringLiteral("Help - Kestrel"));
  resize(760, 520);
  const UserCollection collection = PrepareUserCollection(installed_);
  problem_ = collection.problem;
  if (problem_.isEmpty()) {
    // Made only when a copy exists, so engine_ stays null after a failed preparation. The window
    // is its parent and deletes it.
    engine_ = new QHelpEngine(collection.path, this);
    engine_->setUsesFilterEngine(true);
    // The copy is ours to write: the engine fills its tables of topics, keywords and contents from
    // the topics file on first use, and again whenever that file changes.
    engine_->setReadOnly(false);
    if (!engine_->setupData() || engine_->registeredDocumentations().isEmpty())
      problem_ = QStringLiteral("The help file %1 cannot be read: it is damaged or is not a help file.").arg(installed_);
  }
  // Runs even after a problem, because ShowProblem needs the tabs and the page.
  BuildWindow();
  if (!problem_.isEmpty()) {
    ShowProblem();
    return;
  }
  ConnectEngine();
}

HelpViewer::~HelpViewer() = default;

QTextBrowser* HelpViewer::Page() const { return page_; }

void HelpViewer::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 4, 4, 0);
  back_ = new QToolButton;
  back_->setText(QStringLiteral("&Back"));
  back_->setToolTip(QStringLiteral("Back (Alt+Left)"));
  back_->setAccessibleName(QStringLiteral("Back"));
  back_->setEnabled(false);
  forward_ = new QToolButton;
  forward_->setText(QStringLiteral("&Forward"));
  forward_->setToolTip(QStringLiteral("Forward (Alt+Right)"));
  forward_->setAccessibleName(QStringLiteral("Forward"));
  forward_->setEnabled(false);
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addStretch(1);
  layout->addLayout(bar);

  auto* splitter = new QSplitter(Qt::Horizontal);
  tabs_ = new QTabWidget;
  tabs_->setAccessibleName(QStringLiteral("Navigation"));
  // The engine may be null here; HelpPage then has no topics but can still show a note.
  page_ = new HelpPage(engine_, this);
  splitter->addWidget(tabs_);
  splitter->addWidget(page_);
  // Extra width goes to the topic when the window grows; the navigation side keeps its size.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 520});
  layout->addWidget(splitter, 1);

  connect(back_, &QToolButton::clicked, page_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, page_, &QTextBrowser::forward);
  connect(page_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(page_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this), &QShortcut::activated, page_,
          &QTextBrowser::backward);
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this), &QShortcut::activated, page_,
          &QTextBrowser::forward);

  // After a problem the tab numbers stay -1 and indexField_ stays null, which is why ShowContents
  // and ShowIndex test the numbers before touching the tabs or the field.
  if (!engine_ || !problem_.isEmpty()) return;
  QHelpContentWidget* contents = engine_->contentWidget();
  contents->setAccessibleName(QStringLiteral("Contents"));
  contentsTab_ = tabs_->addTab(contents, QStringLiteral("&Contents"));

  indexField_ = new QLineEdit;
  indexField_->setAccessibleName(QStringLiteral("Type in the keyword to find"));
  QHelpIndexWidget* index = engine_->indexWidget();
  index->setAccessibleName(QStringLiteral("Keywords"));
  indexTab_ = tabs_->addTab(Labelled(indexField_, QStringLiteral("&Type in the keyword to find:"), index),
                            QStringLiteral("&Index"));

  QHelpSearchEngine* search = engine_->searchEngine();
  QHelpSearchQueryWidget* query = search->queryWidget();
  query->setAccessibleName(QStringLiteral("Search for"));
  // Qt's query widget leaves its own field unnamed for a screen reader.
  for (QLineEdit* field : query->findChildren<QLineEdit*>())
    if (field->accessibleName().isEmpty()) field->setAccessibleName(QStringLiteral("Words to search for"));
  QHelpSearchResultWidget* results = search->resultWidget();
  results->setAccessibleName(QStringLiteral("Topics found"));
  auto* searchBox = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchBox);
  searchLayout->setContentsMargins(4, 4, 4, 4);
  searchLayout->addWidget(query);
  searchLayout->addWidget(results, 1);
  searchTab_ = tabs_->addTab(searchBox, QStringLiteral("&Search"));
}

void HelpViewer::ConnectEngine() {
  QHelpContentWidget* contents = engine_->contentWidget();
  connect(contents, &QHelpContentWidget::linkActivated, this, &HelpViewer::ShowTopic);
  // One click on a topic opens it, as in every help window; the style's activation (a double click
  // on most desktops) and Enter still do too.
  connect(contents, &QHelpContentWidget::clicked, this, [this](const QModelIndex& index) {
    if (QHelpContentItem* item = engine_->contentModel()->contentItemAt(index)) ShowTopic(item->url());
  });
  connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
    contents->expandToDepth(0);
    if (page_->source().isEmpty()) ShowTopic(RootUrl());
  });

  QHelpIndexWidget* index = engine_->indexWidget();
  connect(indexField_, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
  connect(indexField_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
  connect(index, &QHelpIndexWidget::documentActivated, this,
          [this](const QHelpLink& link, const QString&) { ShowTopic(link.url); });
  connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links, const QString&) {
    if (!links.isEmpty()) ShowTopic(links.first().url);
  });
  connect(engine_->indexModel(), &QHelpIndexModel::indexCreated, this,
          [this, index] { index->filterIndices(indexField_->text()); });

  QHelpSearchEngine* search = engine_->searchEngine();
  connect(search, &QHelpSearchEngine::indexingFinished, this, [this] {
    indexing_ = false;
    if (searchPending_) RunSearch();
  });
  connect(search->queryWidget(), &QHelpSearchQueryWidget::search, this, &HelpViewer::RunSearch);
  connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &HelpViewer::ShowTopic);
  // The index is brought up to date in the background; a search asked for meanwhile waits for it.
  indexing_ = true;
  search->scheduleIndexDocumentation();
}

// During indexing this only notes that a search is wanted; several requests collapse into one.
// When indexing ends it is called again, clears the note and searches for the words in the field
// at that moment, not those of the first request.
void HelpViewer::RunSearch() {
  QHelpSearchEngine* search = engine_->searchEngine();
  searchPending_ = indexing_;
  if (!indexing_) search->search(search->queryWidget()->searchInput());
}

void HelpViewer::ShowProblem() {
  // The tabs were left empty by BuildWindow, so they would only take up room.
  tabs_->hide();
  page_->ShowNote(problem_ + QStringLiteral(" Install Kestrel again to get its help back."));
}

QUrl HelpViewer::RootUrl() const {
  const QString ns = engine_->registeredDocumentations().value(0);
  return QUrl(QStringLiteral("qthelp://%1/%2/index.html").arg(ns, QLatin1String(kVirtualFolder)));
}

void HelpViewer::ShowTopic(const QUrl& url) {
  if (!engine_ || !problem_.isEmpty()) return;
  const QUrl topic = url.isRelative() ? RootUrl().resolved(url) : url;
  if (topic == page_->source()) return;  // a double click opens it once: Back goes where it came from
  page_->Show(topic);
}

QString HelpViewer::PopupTopic(int topic) const {
  if (!engine_ || !problem_.isEmpty()) return {};
  const QUrl url = RootUrl().resolved(QUrl(QStringLiteral("whatsthis/%1.html").arg(topic)));
  if (!engine_->findFile(url).isValid()) return {};
  return QString::fromUtf8(engine_->fileData(url));
}

void HelpViewer::ShowContents() {
  if (contentsTab_ >= 0) {
    tabs_->setCurrentIndex(contentsTab_);
    if (page_->source().isEmpty() && engine_->contentModel()->rowCount() > 0) ShowTopic(RootUrl());
  }
  ShowOnTop();
  if (contentsTab_ >= 0) engine_->contentWidget()->setFocus(Qt::OtherFocusReason);
}

void HelpViewer::ShowIndex(const QString& keyword) {
  if (indexTab_ >= 0) {
    tabs_->setCurrentIndex(indexTab_);
    indexField_->setText(keyword);
    indexField_->selectAll();
  }
  ShowOnTop();
  if (indexTab_ >= 0) indexField_->setFocus(Qt::OtherFocusReason);
}

void HelpViewer::ShowOnTop() {
  // Its first showing fits the screen's free area, frame and all, on a small or scaled screen.
  if (!placed_) {
    placed_ = true;
    if (const QScreen* on = screen()) {
      const QRect area = on->availableGeometry();
      constexpr int kFrameWidth = 16, kFrameHeight = 48;  // room for a window manager's frame
      resize(std::min(width(), area.width() - kFrameWidth), std::min(height(), area.height() - kFrameHeight));
    }
  }
  show();
  raise();
  activateWindow();
  // Opened while the program starts, the help comes before the main window, which the window
  // manager then puts over it. So when no main window of the program is on screen yet, the help is
  // raised again once one is drawn (within a few seconds).
  const bool othersToCome = [this] {
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w != windowHandle() && IsMainKind(*w) && w->isExposed()) return false;
    return true;
  }();
  if (!othersToCome || raiseWatch_) return;
  raiseWatch_ = true;
  qApp->installEventFilter(this);
  QTimer::singleShot(kRaiseWatchMs, this, [this] { StopRaiseWatch(); });
}

void HelpViewer::StopRaiseWatch() {
  if (!raiseWatch_) return;
  raiseWatch_ = false;
  qApp->removeEventFilter(this);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* e) {
  if (raiseWatch_ && e->type() == QEvent::Expose && watched != windowHandle()) {
    auto* window = qobject_cast<QWindow*>(watched);
    if (window && window->isExposed() && IsMainKind(*window)) {
      StopRaiseWatch();
      // After the expose is handled: the window manager has stacked that window by then.
      QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        raise();
        activateWindow();
      });
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace kestrel::platform::qthelp
