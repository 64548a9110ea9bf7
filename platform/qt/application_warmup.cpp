#include "platform/qt/application_warmup.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QFontMetrics>

#include "platform/control.h"
#include "platform/linux/helper_thread.h"

namespace kestrel::platform {

namespace {

// Builds the font list, then measures a word in the desktop's face at the controls' default size,
// as the first window will: Qt keeps the face's fallback list for the process. (The face itself is
// loaded again by the thread that draws; what is shared is what matters.)
void WarmFonts() {
  (void)QFontDatabase::families();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSizeF(Font{}.size);
  (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("File"));
}

void WarmBus() { (void)QDBusConnection::sessionBus().isConnected(); }

}  // namespace

// The font database and the bus connections are guarded by Qt for use from any thread.
ApplicationWarmup::ApplicationWarmup(FontWarmup& configuration) {
  configuration.Wait();
  fonts_ = StartHelperThread(WarmFonts);
  // The bus thread mostly waits, and may start a bus daemon (with no session bus, libdbus forks to
  // launch one), which would inherit a narrowed processor mask: it keeps the process's mask.
  bus_ = std::jthread(WarmBus);
}

}  // namespace kestrel::platform
