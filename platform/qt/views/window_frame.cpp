#include "platform/qt/views/window_frame.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace kestrel::platform::qtview {

FrameHints FrameHintsFor(const Form& form) {
  FrameHints h;
  const bool titleBar = form.ControlBox || !form.Caption().empty();
  h.functions = mwm::kFuncMove;
  if (form.ControlBox) h.functions |= mwm::kFuncClose;
  if (form.ControlBox && form.MinButton) h.functions |= mwm::kFuncMinimize;
  if (form.ControlBox && form.MaxButton) h.functions |= mwm::kFuncMaximize;
  if (titleBar) {
    h.decorations = mwm::kDecorBorder | mwm::kDecorTitle;
    if (form.ControlBox) h.decorations |= mwm::kDecorMenu;
    if (h.functions & mwm::kFuncMinimize) h.decorations |= mwm::kDecorMinimize;
    if (h.functions & mwm::kFuncMaximize) h.decorations |= mwm::kDecorMaximize;
  }
  const bool toolWindow = form.BorderStyle == border::FixedToolWindow || !form.ShowInTaskbar;
  h.toolbarType = toolWindow && titleBar && !(h.functions & (mwm::kFuncMinimize | mwm::kFuncMaximize));
  h.drawnBorder = !titleBar && form.BorderStyle != 0;
  return h;
}

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// Writes the hints on the window's first showing: the X window exists then, and the window manager
// reads them when it is mapped, just after. Qt writes its own only when the window is made or its
// flags change.
class HintWriter : public QObject {
 public:
  HintWriter(QWidget& window, FrameHints hints) : QObject(&window), hints_(hints) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      Write(static_cast<QWidget&>(*watched));
      watched->removeEventFilter(this);
    }
    return false;
  }

 private:
  void Write(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    const uint32_t motifHints[5] = {mwm::kFunctions | mwm::kDecorations, hints_.functions, hints_.decorations, 0, 0};
    if (motif != XCB_ATOM_NONE) xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, motifHints);
    if (hints_.toolbarType) {
      const xcb_atom_t type = Atom(c, "_NET_WM_WINDOW_TYPE");
      const xcb_atom_t types[2] = {Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), Atom(c, "_NET_WM_WINDOW_TYPE_UTILITY")};
      if (type != XCB_ATOM_NONE) xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 2, types);
    }
    xcb_flush(c);
  }

  FrameHints hints_;
};

}  // namespace

void AskWindowManager(QWidget& window, QWidget& client, const Form& form) {
  const FrameHints hints = FrameHintsFor(form);
  new HintWriter(window, hints);
  if (hints.drawnBorder) {
    // A raised dialog edge around the client area, over the controls and letting every click through.
    auto* edge = new QFrame(&client);
    edge->setObjectName(QStringLiteral("DialogBorder"));
    edge->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
    edge->setFocusPolicy(Qt::NoFocus);
    edge->setGeometry(client.rect());
    edge->raise();
  }
}

void AskBoxFrame(QWidget& box) {
  FrameHints hints;
  hints.functions = mwm::kFuncMove | mwm::kFuncClose;
  hints.decorations = mwm::kDecorBorder | mwm::kDecorTitle | mwm::kDecorMenu;
  hints.toolbarType = true;
  new HintWriter(box, hints);
}

}  // namespace kestrel::platform::qtview
