#pragma once
// The simple controls: frame, label, text box, list box, button, image, picture box, line.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/control.h"

namespace kestrel::platform {

class Frame : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::Frame; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  int BorderStyle() const { return borderStyle_; }  // 0 none, 1 single
  void SetBorderStyle(int v);

 private:
  std::string caption_;
  int borderStyle_ = 1;
};

class Label : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::Label; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  int Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
  void SetAlignment(int v);
  // A label that sizes itself to its caption on one line, in its own font. Its Left, Top, Width and
  // Height stay as designed; the view draws it at the caption's size, grown from the designed box's
  // left edge, its right edge when right-aligned, or its centre when centred.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

 private:
  std::string caption_;
  int alignment_ = 0;
  bool autoSize_ = false;
};

class TextBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::TextBox; }
  const std::string& Text() const { return text_; }
  void SetText(std::string v);  // raises Change when the text changes
  // Selection in characters (code points).
  int32_t SelStart() const { return selStart_; }
  int32_t SelLength() const { return selLength_; }
  void SetSelStart(int32_t v);   // clamps to the text; resets the length to 0
  void SetSelLength(int32_t v);  // clamps to the text
  Event<> Change;
  // The user typed or edited: the view hands over the whole new text.
  void UserEdit(std::string text);
  void UserSelect(int32_t start, int32_t length);

 private:
  std::string text_;
  int32_t selStart_ = 0;
  int32_t selLength_ = 0;
};

class ListBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::ListBox; }
  void AddItem(std::string item);
  void Clear();
  int16_t ListCount() const { return static_cast<int16_t>(items_.size()); }
  // Raises 381 for an index outside the list.
  const std::string& List(int16_t i) const;
  int16_t ListIndex() const { return listIndex_; }
  void SetListIndex(int16_t i);  // -1 for none; raises 380 outside the list

 private:
  std::vector<std::string> items_;
  int16_t listIndex_ = -1;
};

class CommandButton : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::CommandButton; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  // The picture of a graphical button: an icon name the view resolves ("compress", "exit" ...).
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string v);
  bool Default() const { return default_; }  // Enter presses it
  void SetDefault(bool v) { default_ = v; }
  bool Cancel() const { return cancel_; }  // Esc presses it
  void SetCancel(bool v) { cancel_ = v; }

 private:
  std::string caption_;
  std::string picture_;
  bool default_ = false;
  bool cancel_ = false;
};

class Image : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::Image; }
  const std::string& Picture() const { return picture_; }  // an icon or image name; empty for none
  void SetPicture(std::string v);

 private:
  std::string picture_;
};

class PictureBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::PictureBox; }
  uint32_t BackColor() const { return backColor_; }  // 0x00BBGGRR
  void SetBackColor(uint32_t v);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);

 private:
  uint32_t backColor_ = 0x00C0C0C0;
  int borderStyle_ = 1;
};

// A line drawn on its container from (X1, Y1) to (X2, Y2), in twips.
class Line : public Control {
 public:
  Line(Form& form, std::string name, Control* container, float x1, float y1, float x2, float y2, uint32_t color);
  ControlKind Kind() const override { return ControlKind::Line; }
  float X1() const { return x1_; }
  float Y1() const { return y1_; }
  float X2() const { return x2_; }
  float Y2() const { return y2_; }
  uint32_t BorderColor() const { return color_; }  // 0x00BBGGRR

 private:
  float x1_, y1_, x2_, y2_;
  uint32_t color_;
};

}  // namespace kestrel::platform
