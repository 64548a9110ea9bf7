#pragma once
// Where a top-level window's frame stands: puts the frame (not the client area) where the form asks
// once the window manager's frame is known, and reports the frame's place and size in twips. A
// window manager may frame a window late, without a move event, or place it its own way, so after
// the first show the frame is checked for a while until it has settled.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kestrel::platform::qtview {

class WindowPlacement : public QObject {
  Q_OBJECT

 public:
  // report gets the frame's left, top, width and height in twips each time it may have changed.
  using Report = std::function<void(float left, float top, float width, float height)>;
  WindowPlacement(QWidget& window, Report report);

  // The form asked its frame to be at left, top (twips).
  void MoveFrameTo(float left, float top);
  // The window moved, or was shown: the frame goes where it was asked once known; then reported.
  void WindowMoved();
  // Reports the frame as it stands.
  void ReportFrame();
  // At the first show: checks and reports the frame every few milliseconds until it has settled.
  void StartSettling();

 private:
  // Moves the frame to where the form asked once the window manager's frame is known.
  void CorrectFramePosition();
  // Whether the window is shown and the window manager's frame around it known.
  bool Framed() const;
  // The frame as the window system has it (the client area while there is no frame).
  QRect FrameOnScreen() const;
  // Puts the client area where it stands when the frame, as now known, is at wantedFrame_.
  void PlaceClientArea();
  void SettleTick();

  QWidget& window_;
  Report report_;
  // Where the form asked its frame to be, until the frame is known to be there: a window manager
  // may put the client area there instead, or place the window its own way.
  std::optional<QPoint> wantedFrame_;
  float askedLeft_ = 0, askedTop_ = 0;  // where the form last asked its frame to be, in twips
  int frameMoves_ = 0;                  // moves made to put the frame there
  QTimer* settleTimer_ = nullptr;
  int settleTicks_ = 0;
};

}  // namespace kestrel::platform::qtview
