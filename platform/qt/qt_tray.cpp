#include "platform/qt/qt_tray.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <memory>

#include "platform/form.h"
#include "platform/qt/tray_activation.h"
#include "platform/qt/views/icons.h"
#include "platform/qt/views/menu_views.h"
#include "platform/window_procedure.h"

namespace kestrel::platform {
namespace {
TrayActivation ActivationOf(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayActivation::Click;
    case QSystemTrayIcon::DoubleClick: return TrayActivation::DoubleClick;
    case QSystemTrayIcon::Context: return TrayActivation::Context;
    case QSystemTrayIcon::MiddleClick: return TrayActivation::MiddleClick;
    default: return TrayActivation::Other;
  }
}

bool Shown(int32_t hWnd) {
  const Form* form = FormOfHandle(hWnd);
  return form && form->Visible() && form->WindowState() != 1;
}

// Qt's icon in an XEmbed tray is a small window of its own: one of the program's windows, which a
// modal box would keep from all input. Made a transient of the box, it is not kept.
bool IsXEmbedIcon(const QObject* o) { return o->inherits("QSystemTrayIconSys"); }
// Qt shows its icons as such windows only in an XEmbed tray; in a StatusNotifierItem host (on the
// session bus) it has none, and every click arrives as "activate".
TrayKind KindOfTray() {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (IsXEmbedIcon(w)) return TrayKind::XEmbed;
  return TrayKind::StatusNotifier;
}
void UnblockFromBoxes(QWidget& icon) {
  QWindow* window = icon.windowHandle();
  QWindow* box = QGuiApplication::modalWindow();
  if (window && box && box != window && window->transientParent() != box) window->setTransientParent(box);
}

QString TipOf(const NOTIFYICONDATA& data) {
  // The text may fill szTip with no terminating zero, so the search for its end stops at the
  // array's size.
  return QString::fromLocal8Bit(data.szTip, static_cast<qsizetype>(strnlen(data.szTip, sizeof data.szTip)));
}
}  // namespace

QtTrayArea::QtTrayArea() {
  watch_.setInterval(1000);
  qApp->installEventFilter(this);
  connect(&watch_, &QTimer::timeout, this, &QtTrayArea::Check);
}

QtTrayArea::~QtTrayArea() {
  for (auto& [key, entry] : icons_) Release(entry);
}

void QtTrayArea::Release(Entry& entry) {
  delete entry.icon;
  delete entry.menu;
  entry.icon = nullptr;
  entry.menu = nullptr;
}

void QtTrayArea::Apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_ICON) icon.setIcon(qtview::NamedIcon(IconName(data.hIcon)));
  if (data.uFlags & NIF_TIP) icon.setToolTip(TipOf(data));
}

void QtTrayArea::Materialize(Entry& entry) {
  auto* icon = new QSystemTrayIcon;
  entry.icon = icon;
  Apply(*icon, entry.data);
  const int32_t hWnd = entry.data.hWnd;
  const int32_t uID = static_cast<int32_t>(entry.data.uID);
  const uint32_t message = (entry.data.uFlags & NIF_MESSAGE) ? entry.data.uCallbackMessage : 0;
  auto lastClick = std::make_shared<QElapsedTimer>();
  connect(icon, &QSystemTrayIcon::activated, this,
          [hWnd, uID, message, lastClick](QSystemTrayIcon::ActivationReason r) {
            const TrayActivation activation = ActivationOf(r);
            const bool second = lastClick->isValid() && lastClick->elapsed() <= QApplication::doubleClickInterval();
            if (activation == TrayActivation::Click) lastClick->start();
            const int32_t mouse = MouseMessageOf(activation, KindOfTray(), Shown(hWnd), second);
            if (message != 0 && mouse != 0) SendWindowMessage(hWnd, static_cast<int32_t>(message), uID, mouse);
          });
  ShowIcon(entry);
}

void QtTrayArea::ShowIcon(Entry& entry) {
  entry.icon->show();
  // A box may be open already: the icon's window made now must not wait for the next one.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsXEmbedIcon(w)) UnblockFromBoxes(*w);
  ExportMenu(entry);
}

void QtTrayArea::ExportMenu(Entry& entry) {
  const bool hostShowsMenu = KindOfTray() == TrayKind::StatusNotifier && QSystemTrayIcon::isSystemTrayAvailable();
  if (!hostShowsMenu || !(entry.data.uFlags & NIF_MESSAGE)) {
    entry.icon->setContextMenu(nullptr);  // an XEmbed tray: the window opens its own on 517
    return;
  }
  if (entry.menu) return;
  // A StatusNotifierItem host shows the icon's menu itself, and some (XFCE) never ask the program
  // for one: the menu the window opens on 517 is taken once, and handed to the host.
  Menu* menu = nullptr;
  {
    qtview::PopupMenuCapture capture;
    SendWindowMessage(entry.data.hWnd, static_cast<int32_t>(entry.data.uCallbackMessage),
                      static_cast<int32_t>(entry.data.uID), WM_RBUTTONUP);
    menu = capture.Captured();
  }
  if (!menu) return;
  entry.menu = new QMenu;
  qtview::FillMenu(entry.menu, *menu);
  entry.icon->setContextMenu(entry.menu);
}

bool QtTrayArea::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowBlocked && watched->isWidgetType() && IsXEmbedIcon(watched))
    UnblockFromBoxes(*static_cast<QWidget*>(watched));
  return false;
}

bool QtTrayArea::Shell_NotifyIconA(uint32_t dwMessage, const NOTIFYICONDATA& data) {
  const auto key = std::make_pair(data.hWnd, data.uID);
  auto it = icons_.find(key);
  switch (dwMessage) {
    case NIM_ADD:
      if (it != icons_.end() || !FormOfHandle(data.hWnd)) return false;
      if (settled_)
        Materialize(icons_[key] = Entry{data});
      else
        icons_[key] = Entry{data};
      Watch();
      return true;
    case NIM_MODIFY:
      if (it == icons_.end()) return false;
      if (data.uFlags & NIF_ICON) it->second.data.hIcon = data.hIcon;
      if (data.uFlags & NIF_TIP) std::memcpy(it->second.data.szTip, data.szTip, sizeof data.szTip);
      if (it->second.icon) Apply(*it->second.icon, data);
      return true;
    case NIM_DELETE:
      if (it == icons_.end()) return false;
      Release(it->second);
      icons_.erase(it);
      Watch();
      return true;
    default:
      return false;
  }
}

bool QtTrayArea::Available() {
  if (!settled_) {
    Watch();
    return false;
  }
  return available_ = QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayArea::OnAvailabilityChanged(std::function<void(bool)> listener) {
  listener_ = std::move(listener);
  Watch();
}

QSystemTrayIcon* QtTrayArea::IconOf(int32_t hWnd, uint32_t uID) const {
  auto it = icons_.find({hWnd, uID});
  return it == icons_.end() ? nullptr : it->second.icon;
}

void QtTrayArea::Watch() {
  if (!settled_) {
    // settleQueued_ keeps several adds during start-up from queueing Settle more than once.
    if (!settleQueued_) QTimer::singleShot(0, this, &QtTrayArea::Settle);
    settleQueued_ = true;
    return;
  }
  const bool needed = listener_ || !icons_.empty();
  // A running timer is left alone: start() would begin its second anew, and frequent calls could
  // keep putting Check off.
  if (needed && !watch_.isActive()) watch_.start();
  if (!needed) watch_.stop();
}

void QtTrayArea::Settle() {
  // Set before Watch() below, which starts the timer only once this is true.
  settled_ = true;
  for (auto& [key, entry] : icons_)
    if (!entry.icon) Materialize(entry);
  const bool now = QSystemTrayIcon::isSystemTrayAvailable();
  Watch();
  // available_ is still false here, so the listener is called at start-up only if a tray is there.
  if (now == available_) return;
  available_ = now;
  if (listener_) listener_(available_);
}

void QtTrayArea::Check() {
  const bool was = available_;
  if (Available() == was) return;
  // Qt embeds an icon only when a tray is there as it is shown: show the icons again on a new tray.
  if (available_)
    for (auto& [key, entry] : icons_)
      if (entry.icon) {
        entry.icon->hide();
        ShowIcon(entry);
      }
  if (listener_) listener_(available_);
}

}  // namespace kestrel::platform
