#pragma once
// Views of the controls that only show something and raise mouse events: frame, label, image,
// picture box, line. Each swallows the mouse so a click on it never reaches its container.
#include <QFrame>
#include <QLabel>

#include "platform/controls.h"
#include "platform/qt/views/control_view.h"

namespace kestrel::platform::qtview {

// A frame: a box with its caption set into the top edge; no box and no caption when borderless.
class FrameWidget : public QFrame {
  Q_OBJECT

 public:
  explicit FrameWidget(QWidget* parent) : QFrame(parent) {}
  void SetLook(const QString& caption, bool border);
  QString Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString caption_;
  bool border_ = true;
};

class FrameView : public ControlView {
  Q_OBJECT

 public:
  FrameView(Frame& model, QWidget* parent);

 protected:
  void Apply(Aspect a) override;
  bool ClicksFromMouse() const override { return true; }

 private:
  Frame& frame_;
  FrameWidget* widget_;
};

class LabelView : public ControlView {
  Q_OBJECT

 public:
  LabelView(Label& model, QWidget* parent);

 protected:
  void Apply(Aspect a) override;
  bool ClicksFromMouse() const override { return true; }

 private:
  // An AutoSize label takes its caption's size (see Label::AutoSize).
  void FitToText();

  Label& label_;
  QLabel* widget_;
};

// An image shows its picture at the top left, or nothing for a name without one.
class ImageView : public ControlView {
  Q_OBJECT

 public:
  ImageView(Image& model, QWidget* parent);

 protected:
  void Apply(Aspect a) override;
  bool ClicksFromMouse() const override { return true; }

 private:
  Image& image_;
  QLabel* widget_;
};

class PictureBoxView : public ControlView {
  Q_OBJECT

 public:
  PictureBoxView(PictureBox& model, QWidget* parent);

 protected:
  void Apply(Aspect a) override;
  bool ClicksFromMouse() const override { return true; }

 private:
  PictureBox& box_;
  QFrame* widget_;
};

// Paints one line across its rectangle, from the corner where the model's line starts.
class LineWidget : public QWidget {
  Q_OBJECT

 public:
  LineWidget(QWidget* parent, QColor color, bool rising) : QWidget(parent), color_(color), rising_(rising) {}
  QColor Color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor color_;
  bool rising_;  // from the bottom left to the top right
};

class LineView : public ControlView {
  Q_OBJECT

 public:
  LineView(Line& model, QWidget* parent);

 protected:
  void Apply(Aspect a) override;
  bool ClicksFromMouse() const override { return true; }

 private:
  Line& line_;
};

}  // namespace kestrel::platform::qtview
