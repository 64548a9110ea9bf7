// The program's own pictures: every grid is whole and drawn only in the palette's colours, and each
// name gives a 16 x 16 picture with clear and solid pixels where its grid has them.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/qt/views/icon_pictures.h"
#include "platform/qt/views/icons.h"

namespace kestrel::platform::qtview {
namespace {

TEST(IconsTest, EveryPictureIsAWholeGridInThePalette) {
  ASSERT_FALSE(IconPictureNames().empty());
  for (std::string_view name : IconPictureNames()) {
    SCOPED_TRACE(std::string(name));
    const IconPicture* picture = FindIconPicture(name);
    ASSERT_NE(picture, nullptr);
    for (const char* row : picture->rows) {
      ASSERT_NE(row, nullptr);
      ASSERT_EQ(std::string(row).size(), static_cast<std::size_t>(kIconSide));
      for (const char* c = row; *c; ++c)
        if (*c != '.') {
          EXPECT_NE(InkColour(*c) >> 24, 0u) << "no colour for '" << *c << "'";
        }
    }
  }
}

TEST(IconsTest, NamedPicturesAreDrawnFromTheirGrids) {
  for (std::string_view name : IconPictureNames()) {
    SCOPED_TRACE(std::string(name));
    const QImage image = NamedPixmap(std::string(name)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(kIconSide, kIconSide));
    const IconPicture& picture = *FindIconPicture(name);
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x)
        EXPECT_EQ(image.pixel(x, y), InkColour(picture.rows[static_cast<std::size_t>(y)][x])) << x << "," << y;
    EXPECT_FALSE(NamedIcon(std::string(name)).isNull());
  }
  EXPECT_TRUE(NamedPixmap("no-such-picture").isNull());
  EXPECT_TRUE(NamedIcon("").isNull());
}

}  // namespace
}  // namespace kestrel::platform::qtview
