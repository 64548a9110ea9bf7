/*
 * Implements the setters of the standard controls and the text box's handling of edits. Setters
 * store the value and notify the view, and list and selection values are checked or clamped to the
 * present contents. In a text box, program changes go through SetText and notify the view, while
 * the user's edits come through UserEdit and do not.
 */
#include "platform/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/run_time_error.h"
#include "platform/text.h"

namespace kestrel::platform {

void Frame::SetCaption(std::string v) {
  caption_ = std::move(v);
  Notify(Aspect::Text);
}

void Frame::SetBorderStyle(int v) {
  borderStyle_ = v;
  Notify(Aspect::Style);
}

void Label::SetCaption(std::string v) {
  caption_ = std::move(v);
  Notify(Aspect::Text);
}

void Label::SetAlignment(int v) {
  alignment_ = v;
  Notify(Aspect::Style);
}

void Label::SetAutoSize(bool v) {
  autoSize_ = v;
  Notify(Aspect::Style);
}

void TextBox::SetText(std::string v) {
  // Setting the same text does nothing, so a Change handler that writes back an unchanged text
  // does not call itself without end.
  if (v == text_) return;
  text_ = std::move(v);
  int32_t n = static_cast<int32_t>(CharCount(text_));
  // The selection is cut to the new text: start 4 and length 1 with a new text of 3 characters
  // become start 3 and length 0.
  selStart_ = std::min(selStart_, n);
  selLength_ = std::min(selLength_, n - selStart_);
  Notify(Aspect::Text);
  Change();
}

void TextBox::SetSelStart(int32_t v) {
  if (v < 0) throw RunTimeError(err::InvalidPropertyValue);
  selStart_ = std::min(v, static_cast<int32_t>(CharCount(text_)));
  // Moving the start always drops the selected length; set SetSelLength afterwards.
  selLength_ = 0;
  Notify(Aspect::Selection);
}

void TextBox::SetSelLength(int32_t v) {
  if (v < 0) throw RunTimeError(err::InvalidPropertyValue);
  // Limited to what follows the start: 5 characters, start 3 and v = 10 give 2.
  selLength_ = std::min(v, static_cast<int32_t>(CharCount(text_)) - selStart_);
  Notify(Aspect::Selection);
}

void TextBox::UserEdit(std::string text) {
  Guarded([&] {
    if (text == text_) return;
    // No Notify, since the view already shows the text it reports.
    text_ = std::move(text);
    Change();
  });
}

void TextBox::UserSelect(int32_t start, int32_t length) {
  int32_t n = static_cast<int32_t>(CharCount(text_));
  // Out-of-range values are clamped here, not refused. The start goes first, so that n - selStart_
  // cannot be negative.
  selStart_ = std::clamp(start, 0, n);
  selLength_ = std::clamp(length, 0, n - selStart_);
}

void ListBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Notify(Aspect::Entries);
}

void ListBox::Clear() {
  items_.clear();
  // Reset before the view is told, as no index is valid in an empty list.
  listIndex_ = -1;
  Notify(Aspect::Entries);
}

const std::string& ListBox::List(int16_t i) const {
  if (i < 0 || i >= ListCount()) throw RunTimeError(err::InvalidPropertyArrayIndex);
  return items_[static_cast<size_t>(i)];
}

void ListBox::SetListIndex(int16_t i) {
  // -1 is accepted and clears the selection.
  if (i < -1 || i >= ListCount()) throw RunTimeError(err::InvalidPropertyValue);
  listIndex_ = i;
  Notify(Aspect::Selection);
}

void CommandButton::SetCaption(std::string v) {
  caption_ = std::move(v);
  Notify(Aspect::Text);
}

void CommandButton::SetPicture(std::string v) {
  picture_ = std::move(v);
  Notify(Aspect::Picture);
}

void Image::SetPicture(std::string v) {
  picture_ = std::move(v);
  Notify(Aspect::Picture);
}

void PictureBox::SetBackColor(uint32_t v) {
  backColor_ = v;
  Notify(Aspect::Style);
}

void PictureBox::SetBorderStyle(int v) {
  borderStyle_ = v;
  Notify(Aspect::Style);
}

Line::Line(Form& form, std::string name, Control* container, float x1, float y1, float x2, float y2,
           uint32_t color)
    : Control(form, std::move(name), container, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1),
              std::abs(y2 - y1)),
      x1_(x1), y1_(y1), x2_(x2), y2_(y2), color_(color) {}

}  // namespace kestrel::platform
