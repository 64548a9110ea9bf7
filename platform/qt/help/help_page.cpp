/*
 * Shows help topics whose content comes from the help engine. Clicks and callers both lead to
 * Show, which checks that the page exists before setSource fetches it through loadResource.
 * Without an engine only notes can be shown.
 */
#include "platform/qt/help/help_page.h"

#include <QDesktopServices>
#include <QHelpEngineCore>

namespace kestrel::platform::qthelp {

HelpPage::HelpPage(QHelpEngineCore* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
  setOpenLinks(false);
  setAccessibleName(QStringLiteral("Topic"));
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QUrl url = source().resolved(link);
    if (url.scheme() == QLatin1String("qthelp"))
      Show(url);
    else
      QDesktopServices::openUrl(url);
  });
}

void HelpPage::Show(const QUrl& url) {
  if (!engine_ || !engine_->findFile(url).isValid()) {
    ShowNote(QStringLiteral("The help has no topic %1.").arg(url.toString()));
    return;
  }
  setSource(url, QTextDocument::HtmlResource);
}

void HelpPage::ShowNote(const QString& text) {
  // Leaves Back and Forward nothing to return to from the note.
  clearHistory();
  setHtml(QStringLiteral("<h1>Kestrel Help</h1><p>%1</p>").arg(text.toHtmlEscaped()));
}

QVariant HelpPage::loadResource(int type, const QUrl& name) {
  if (engine_ && name.scheme() == QLatin1String("qthelp")) return engine_->fileData(name);
  return QTextBrowser::loadResource(type, name);
}

}  // namespace kestrel::platform::qthelp
