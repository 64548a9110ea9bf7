#include "platform/qt/views/window_frame.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kestrel::platform::qtview {

FrameHints FrameHintsFor(const Form& form, bool ignoresMotifButtons) {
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
  h.taskbar = !toolWindow;
  h.toolbarType =
      (toolWindow || ignoresMotifButtons) && titleBar && !(h.functions & (mwm::kFuncMinimize | mwm::kFuncMaximize));
  h.drawnBorder = !titleBar && form.BorderStyle != 0;
  return h;
}

bool IgnoresMotifButtons(std::string_view windowManagerName) { return windowManagerName == "Openbox"; }

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The _NET_WM_NAME of the window that the root's _NET_SUPPORTING_WM_CHECK names: the running window
// manager's name, empty when none says.
std::string WindowManagerName(xcb_connection_t* c, xcb_window_t root) {
  xcb_window_t check = XCB_WINDOW_NONE;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
    check = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  if (check == XCB_WINDOW_NONE) return {};
  reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, check, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 0, 64), nullptr);
  std::string name;
  if (reply && reply->format == 8)
    name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return name;
}

// Writes the hints on the window's first showing: the X window exists then, and the window manager
// reads them when it is mapped, just after. Qt writes its own only when the window is made or its
// flags change. The window manager running at that moment picks which of the two sets.
class HintWriter : public QObject {
 public:
  HintWriter(QWidget& window, FrameHints hints, FrameHints withoutMotifButtons)
      : QObject(&window), hints_(hints), withoutMotifButtons_(withoutMotifButtons) {
    window.installEventFilter(this);
  }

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
    const FrameHints& hints = IgnoresMotifButtons(WindowManagerName(c, RootOf(c, id))) ? withoutMotifButtons_ : hints_;
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    const uint32_t motifHints[5] = {mwm::kFunctions | mwm::kDecorations, hints.functions, hints.decorations, 0, 0};
    if (motif != XCB_ATOM_NONE) xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, motifHints);
    if (hints.toolbarType) {
      const xcb_atom_t type = Atom(c, "_NET_WM_WINDOW_TYPE");
      const xcb_atom_t types[2] = {
          Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
          Atom(c, hints.taskbar ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_UTILITY")};
      if (type != XCB_ATOM_NONE) xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 2, types);
      // Openbox keeps a toolbar above every normal window of its window group, as it does a
      // transient: the window shown in the taskbar is its own group, so that the program's other
      // windows (help) can come in front of it.
      if (hints.taskbar) MakeOwnGroup(c, id);
    }
    xcb_flush(c);
  }

  // Sets the window group of the window's WM_HINTS to the window itself, keeping the rest of them.
  static void MakeOwnGroup(xcb_connection_t* c, xcb_window_t id) {
    constexpr uint32_t kWindowGroupHint = 1u << 6;
    constexpr int kFields = 9, kGroupField = 8;  // flags, input, state, icon (4), icon mask, group
    uint32_t wmHints[kFields] = {};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kFields), nullptr);
    if (reply && reply->format == 32) {
      const int have = std::min(kFields, xcb_get_property_value_length(reply) / 4);
      std::memcpy(wmHints, xcb_get_property_value(reply), static_cast<size_t>(have) * 4);
    }
    std::free(reply);
    wmHints[0] |= kWindowGroupHint;
    wmHints[kGroupField] = id;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kFields, wmHints);
  }

  static xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t id) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const xcb_window_t root = g ? g->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    std::free(g);
    return root;
  }

  FrameHints hints_, withoutMotifButtons_;
};

}  // namespace

void AskWindowManager(QWidget& window, QWidget& client, const Form& form) {
  const FrameHints hints = FrameHintsFor(form);
  new HintWriter(window, hints, FrameHintsFor(form, true));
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
  new HintWriter(box, hints, hints);
}

}  // namespace kestrel::platform::qtview
