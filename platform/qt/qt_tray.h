#pragma once
// The tray area on Qt: one QSystemTrayIcon per (window, icon number), its tip from the record.
// A click, a double click and the context action reach the window's procedure as the record's
// callback message with 513, 515 and 517. While anyone listens or an icon is held, the desktop's
// tray is looked for every second: a tray that appears later gets the icons, and listeners hear
// of every change. Make it after the QApplication.
#include <QObject>
#include <QTimer>
#include <map>
#include <utility>

#include "platform/shell_tray.h"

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

  // The icon shown for (hWnd, uID), or null (for tests).
  QSystemTrayIcon* IconOf(int32_t hWnd, uint32_t uID) const;

 private:
  struct Entry {
    QSystemTrayIcon* icon;
    uint32_t callbackMessage;
  };
  void Apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data);
  void Watch();
  void Check();

  std::map<std::pair<int32_t, uint32_t>, Entry> icons_;
  std::function<void(bool)> listener_;
  QTimer watch_;
  bool available_ = false;
};

}  // namespace kestrel::platform
