/*
 * Builds the help window around a help engine that works on the per-user copy of the collection.
 * The constructor prepares the copy, sets up the engine, builds the widgets and only then connects
 * the engine's signals, since those connections use the widgets. Topics from the contents, index
 * and search lists all pass through ShowTopic to the page. Contents, index and search data arrive
 * by signals, so the first topic, the keyword filter and an early search are caught up when these
 * come. A problem found on the way leaves a window with just a note.
 */
#include "platform/qt/help/help_viewer.h"

#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/help/help_collection.h"
#include "platform/qt/help/help_page.h"

namespace kestrel::platform::qthelp {

namespace {
// Our help files keep their pages under this virtual folder, the pop-up topics in whatsthis/.
constexpr const char* kVirtualFolder = "doc";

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
  // Comes when the contents have been filled. The root page is loaded only while no topic is
  // shown, so a later refill does not take the reader away from a page.
  connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
    contents->expandToDepth(0);
    if (page_->source().isEmpty()) ShowTopic(RootUrl());
  });

  QHelpIndexWidget* index = engine_->indexWidget();
  connect(indexField_, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
  connect(indexField_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
  connect(index, &QHelpIndexWidget::documentActivated, this,
          [this](const QHelpLink& link, const QString&) { ShowTopic(link.url); });
  // A keyword that leads to several topics opens the first of them; no choice is offered.
  connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links, const QString&) {
    if (!links.isEmpty()) ShowTopic(links.first().url);
  });
  // A keyword typed or passed to ShowIndex before the index was ready is applied now.
  connect(engine_->indexModel(), &QHelpIndexModel::indexCreated, this,
          [this, index] { index->filterIndices(indexField_->text()); });

  QHelpSearchEngine* search = engine_->searchEngine();
  // The flag must drop before RunSearch is called, or RunSearch would only put the search off
  // again.
  connect(search, &QHelpSearchEngine::indexingFinished, this, [this] {
    indexing_ = false;
    if (searchPending_) RunSearch();
  });
  connect(search->queryWidget(), &QHelpSearchQueryWidget::search, this, &HelpViewer::RunSearch);
  connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &HelpViewer::ShowTopic);
  // The index is brought up to date in the background; a search asked for meanwhile waits for it.
  indexing_ = true;
  // The flag is raised before this call, so that an end of indexing cannot be overwritten by a
  // late start.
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
  // Keeps the problem note in place: a topic asked for after a failure is ignored.
  if (!engine_ || !problem_.isEmpty()) return;
  page_->Show(url.isRelative() ? RootUrl().resolved(url) : url);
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
    // With the model still empty, the contentsCreated handler shows the first topic later instead.
    if (page_->source().isEmpty() && engine_->contentModel()->rowCount() > 0) ShowTopic(RootUrl());
  }
  show();
  raise();
  activateWindow();
  // The focus is set after the window is shown and activated, so that the keyboard works in the
  // list at once.
  if (contentsTab_ >= 0) engine_->contentWidget()->setFocus(Qt::OtherFocusReason);
}

void HelpViewer::ShowIndex(const QString& keyword) {
  if (indexTab_ >= 0) {
    tabs_->setCurrentIndex(indexTab_);
    // A changed text emits textChanged, which filters the keyword list; no separate call is
    // needed.
    indexField_->setText(keyword);
    // With the keyword selected, the user's next typing replaces it.
    indexField_->selectAll();
  }
  show();
  raise();
  activateWindow();
  if (indexTab_ >= 0) indexField_->setFocus(Qt::OtherFocusReason);
}

}  // namespace kestrel::platform::qthelp
