#pragma once
// Conversions between the models' units and Qt's: twips and pixels (96 dots per inch, 15 twips a
// pixel), UTF-8 std::string and QString.
#include <QString>
#include <cmath>
#include <string>

namespace kestrel::platform::qtview {

constexpr float kTwipsPerPixel = 15.0f;

inline int ToPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline float ToTwips(int pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }
inline float ToTwips(double pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

inline QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQt(const QString& s) { return s.toStdString(); }

}  // namespace kestrel::platform::qtview
