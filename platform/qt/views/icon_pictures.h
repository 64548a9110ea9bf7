#pragma once
// The program's own 16x16 pictures as grids of characters, one character a pixel, drawn in a small
// palette: the toolbar's "compress", "expand", "delete", "properties", "help", "whatsthis", "exit",
// the lists' "folder-open", "folder", "drive", the window's "app", and "more" (the menu bar's
// overflow button). Kept in the program itself so that showing them needs no image decoding.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrel::platform::qtview {

constexpr int kIconSide = 16;

struct IconPicture {
  const char* name;
  std::array<const char*, kIconSide> rows;  // kIconSide characters each
};

// The picture of that name; nullptr for an unknown name.
const IconPicture* FindIconPicture(std::string_view name);
// Every picture's name, in a fixed order.
std::vector<std::string_view> IconPictureNames();
// The colour of one picture character as 0xAARRGGBB (not premultiplied); 0 (clear) for "." and for
// a character outside the palette.
std::uint32_t InkColour(char key);

}  // namespace kestrel::platform::qtview
