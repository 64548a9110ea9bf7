#pragma once
// Files and folders dragged from the desktop's file manager (text/uri-list) onto a form's window.
#include <QList>
#include <QString>
#include <QUrl>

namespace kestrel::platform {
class Form;
}

namespace kestrel::platform::qtview {

class FormView;

// The path a drop of these URLs opens: the first local file or folder among them that exists, as
// an absolute path, a folder's ending in "/"; empty when there is none.
QString DroppedPath(const QList<QUrl>& urls);

// Makes the form's window take such drops (where a control does not take them itself). A drop is
// always taken as a copy, so the source never removes its file; the form's UserDrop runs just after
// the drop has ended, from the event loop.
void AcceptFileDrops(FormView& view, Form& form);

}  // namespace kestrel::platform::qtview
