#pragma once
// The faces the windows were designed in are Windows faces. Each has free stand-ins made to its
// metrics (the same widths, so a caption that fitted its box still fits), and these are drawn where
// the designed face is not installed.
#include <QString>
#include <QStringList>
#include <functional>

namespace kestrel::platform::qtview {

// The stand-ins for a designed face, best first; none for a face we know no stand-in for.
// "MS Sans Serif" (the windows' face) is drawn in Liberation Sans, whose widths are Arial's: the
// designed captions measure a little narrower in it than in the bitmap face, never wider. "Comic
// Sans MS" (the About window's) is drawn in Comic Neue, made to stand in for it.
QStringList StandInFaces(const QString& designed);

// The face to draw a designed face in: the designed face itself when installed, else its first
// installed stand-in; empty when there is neither (the caller keeps the desktop's sans-serif).
QString InstalledFace(const QString& designed, const std::function<bool(const QString&)>& installed);

}  // namespace kestrel::platform::qtview
