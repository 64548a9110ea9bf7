/*
 * Serves help requests from one viewer and one pop-up at a time. The three requests get their
 * viewer from ViewerFor, which keeps it while the help file is the same and readable. A pop-up
 * takes its text from the viewer without showing the viewer's window.
 */
#include "platform/qt/help/qt_help.h"

#include <QCursor>

#include "platform/qt/help/help_popup.h"
#include "platform/qt/help/help_viewer.h"

namespace kestrel::platform {

using qthelp::HelpPopup;
using qthelp::HelpViewer;

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

QtHelp::QtHelp() = default;

HelpPopup* QtHelp::Popup() const { return popup_.data(); }

QtHelp::~QtHelp() {
  // A pop-up has no parent to delete it, so one still open is deleted here.
  if (popup_) delete popup_.data();
}

HelpViewer& QtHelp::ViewerFor(const std::string& helpFile) {
  // A help file that could not be read is tried afresh each time: it may have been put right.
  if (!viewer_ || viewer_->InstalledHelpFile() != Q(helpFile) || !viewer_->Problem().isEmpty()) {
    // The old viewer goes first, so that two engines do not hold the same copy open; if making the
    // new one throws, viewer_ is left null.
    viewer_.reset();
    viewer_ = std::make_unique<HelpViewer>(Q(helpFile));
  }
  return *viewer_;
}

void QtHelp::Contents(const std::string& helpFile) { ViewerFor(helpFile).ShowContents(); }

void QtHelp::PartialKey(const std::string& helpFile, const std::string& keyword) {
  ViewerFor(helpFile).ShowIndex(Q(keyword));
}

void QtHelp::ContextPopup(const std::string& helpFile, int topic) {
  HelpViewer& viewer = ViewerFor(helpFile);
  QString html;
  if (!viewer.Problem().isEmpty())
    html = QStringLiteral("<h1>Kestrel Help</h1><p>%1</p>").arg(viewer.Problem().toHtmlEscaped());
  else
    html = viewer.PopupTopic(topic);
  if (html.isEmpty()) html = QStringLiteral("<h1>What's This</h1><p>The help has nothing on this item.</p>");
  // The old pop-up deletes itself after closing, so popup_ can be pointed at the new one.
  if (popup_) popup_->close();
  popup_ = new HelpPopup(html);
  popup_->ShowAt(QCursor::pos());
}

}  // namespace kestrel::platform
