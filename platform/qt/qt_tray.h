#pragma once
// The tray area on Qt: one QSystemTrayIcon per (window, icon number), its tip from the record.
// A click, a double click and the context action reach the window's procedure as the record's
// callback message with 513, 515 and 517 (as tray_activation.h says for each kind of tray), also
// while a modal box of the program is open. A StatusNotifierItem host shows the icon's menu itself:
// it is given the menu that the window opens on 517, asked for once as the icon appears.
// Asking Qt about the tray may reach for the session bus (and try to start one), so nothing is
// asked before the event loop runs: icons added during start-up appear on its first turn, and
// Available() reads false until then. From then on, while anyone listens or an icon is held, the
// desktop's tray is looked for every second: a tray that appears later gets the icons, and
// listeners hear of every change. Make it after the QApplication.
#include <QObject>
#include <QTimer>
#include <map>
#include <utility>

#include "platform/shell_tray.h"

class QMenu;
class QSystemTrayIcon;

namespace kestrel::platform {

class QtTrayArea : public QObject, public TrayArea {
  Q_OBJECT

 public:
  QtTrayArea();
  ~QtTrayArea() override;

  bool Shell_NotifyIconA(uint32_t dwMessage, const NOTIFYICONDATA& data) override;
  bool Available() override;
  void OnAvailabilityChanged(std::function<void(bool)> listener) override;

  // The icon shown for (hWnd, uID), or null (for tests): made on the event loop's turn after NIM_ADD.
  QSystemTrayIcon* IconOf(int32_t hWnd, uint32_t uID) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    NOTIFYICONDATA data;
    QSystemTrayIcon* icon = nullptr;  // null until the loop's turn
    QMenu* menu = nullptr;            // the menu handed to a StatusNotifierItem host
  };
  void Apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data);
  void Materialize(Entry& entry);
  void ShowIcon(Entry& entry);
  void ExportMenu(Entry& entry);
  void Release(Entry& entry);
  // The first look at the tray, on the event loop's turn.
  void Settle();
  void Watch();
  void Check();

  std::map<std::pair<int32_t, uint32_t>, Entry> icons_;
  std::function<void(bool)> listener_;
  QTimer watch_;
  bool available_ = false;
  bool settled_ = false;
  bool settleQueued_ = false;
};

}  // namespace kestrel::platform
