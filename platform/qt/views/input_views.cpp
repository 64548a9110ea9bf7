/*
 * Carries edits, picks and clicks from Qt widgets to the control models, and the models' state
 * back. Qt signals call the models; Apply writes one Aspect the other way and ends in
 * ControlView::Apply. The text and list views keep updating_ set during such writes, so that the
 * signals these set off are not taken for the user's.
 */
#include "platform/qt/views/input_views.h"

#include <QPushButton>
#include <QToolButton>

#include "platform/qt/views/icons.h"
#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {

// Counts the units before utf16Index that are not low surrogates, so a surrogate pair counts once.
// In a letter, a pair and a letter (four units), index 3 gives 2.
int32_t CharIndexOf(const QString& text, int utf16Index) {
  int32_t chars = 0;
  for (int i = 0; i < utf16Index && i < text.size(); ++i)
    if (!text.at(i).isLowSurrogate()) ++chars;
  return chars;
}

// The way back: in a letter, a pair and a letter, character 2 gives 1 + 2 = 3. The final min
// matters when a lone high surrogate ends the text, as its step of 2 would pass the end.
int Utf16IndexOf(const QString& text, int32_t charIndex) {
  int i = 0;
  for (int32_t c = 0; c < charIndex && i < text.size(); ++c) i += text.at(i).isHighSurrogate() ? 2 : 1;
  return std::min(i, static_cast<int>(text.size()));
}

// ---- TextBox ----

TextBoxView::TextBoxView(TextBox& model, QWidget* parent)
    : ControlView(model, new QLineEdit(parent)), box_(model), edit_(static_cast<QLineEdit*>(Widget())) {
  // Every change of the text that the program did not make is the user's: typing, pasting, undo,
  // and a text set through the accessibility interface (a screen reader, an on-screen keyboard).
  connect(edit_, &QLineEdit::textChanged, this, &TextBoxView::UserEdited);
  connect(edit_, &QLineEdit::selectionChanged, this, &TextBoxView::UserMovedSelection);
  connect(edit_, &QLineEdit::cursorPositionChanged, this, &TextBoxView::UserMovedSelection);
}

void TextBoxView::UserEdited(const QString& text) {
  if (updating_ || Detached()) return;
  updating_ = true;
  box_.UserEdit(FromQt(text));
  updating_ = false;
  UserMovedSelection();
}

// With nothing selected, start and end are both the caret and the length is 0. The length is taken
// after conversion, as a selected surrogate pair is two units but one character.
void TextBoxView::UserMovedSelection() {
  if (updating_ || Detached()) return;
  const QString text = edit_->text();
  int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
  int end = edit_->hasSelectedText() ? edit_->selectionEnd() : start;
  const int32_t s = CharIndexOf(text, start);
  box_.UserSelect(s, CharIndexOf(text, end) - s);
}

void TextBoxView::Apply(Aspect a) {
  // The old value is put back at the end, not false: Apply may run inside UserEdited's call to the
  // model, where the flag must stay set.
  const bool was = updating_;
  updating_ = true;
  if (a == Aspect::Text) {
    const QString text = ToQt(box_.Text());
    if (edit_->text() != text) edit_->setText(text);
  }
  if (a == Aspect::Text || a == Aspect::Selection) {
    const QString text = edit_->text();
    const int start = Utf16IndexOf(text, box_.SelStart());
    const int end = Utf16IndexOf(text, box_.SelStart() + box_.SelLength());
    if (end > start)
      edit_->setSelection(start, end - start);
    else
      edit_->setCursorPosition(start);
  }
  updating_ = was;
  ControlView::Apply(a);
}

// ---- ListBox ----

ListBoxView::ListBoxView(ListBox& model, QWidget* parent)
    : ControlView(model, new QListWidget(parent)), list_(model), widget_(static_cast<QListWidget*>(Widget())) {
  WatchInput(widget_->viewport());
  connect(widget_, &QListWidget::currentRowChanged, this, &ListBoxView::UserPicked);
}

// Row -1 means that no row is current, which is no pick. The index is set before UserClick, so
// that the click finds the new choice.
void ListBoxView::UserPicked(int row) {
  if (updating_ || Detached() || row < 0 || row >= list_.ListCount()) return;
  updating_ = true;
  try {
    list_.SetListIndex(static_cast<int16_t>(row));
  } catch (const std::exception&) {
  }
  updating_ = false;
  list_.UserClick();
}

void ListBoxView::Apply(Aspect a) {
  const bool was = updating_;
  updating_ = true;
  if (a == Aspect::Entries) {
    widget_->clear();
    for (int16_t i = 0; i < list_.ListCount(); ++i) widget_->addItem(ToQt(list_.List(i)));
  }
  if (a == Aspect::Entries || a == Aspect::Selection) widget_->setCurrentRow(list_.ListIndex());
  if (a == Aspect::ToolTip) widget_->setAccessibleName(ToQt(list_.ToolTipText()));
  updating_ = was;
  ControlView::Apply(a);
}

// ---- CommandButton ----

namespace {
// Picture and caption are read once, when the view is made; later changes to them do not change
// the kind of widget.
QAbstractButton* MakeButton(const CommandButton& model, QWidget* parent) {
  if (!model.Picture().empty() && model.Caption().empty()) {
    auto* b = new QToolButton(parent);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  }
  auto* b = new QPushButton(parent);
  b->setAutoDefault(false);
  return b;
}
}  // namespace

ButtonView::ButtonView(CommandButton& model, QWidget* parent)
    : ControlView(model, MakeButton(model, parent)), button_(model),
      widget_(static_cast<QAbstractButton*>(Widget())) {
  connect(widget_, &QAbstractButton::clicked, this, [this] {
    if (!updating_ && !Detached()) button_.UserClick();
  });
}

void ButtonView::Apply(Aspect a) {
  switch (a) {
    case Aspect::Text: widget_->setText(ToQt(button_.Caption())); break;
    case Aspect::Picture: widget_->setIcon(NamedIcon(button_.Picture())); break;
    case Aspect::ToolTip:
      // A button that shows only a picture is named by its tooltip for screen readers.
      if (button_.Caption().empty()) widget_->setAccessibleName(ToQt(button_.ToolTipText()));
      break;
    default: break;
  }
  // Read again for whichever aspect arrives; a tool button fails the cast and is skipped.
  if (auto* push = qobject_cast<QPushButton*>(widget_)) push->setDefault(button_.Default());
  ControlView::Apply(a);
}

}  // namespace kestrel::platform::qtview
