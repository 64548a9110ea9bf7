/*
 * Keeps a set of small pictures as constant text grids and looks them up through two tables, one
 * from a name to its grid and one from a grid character to a colour. Drawing a picture takes both:
 * FindIconPicture gives the grid, then InkColour turns each of its characters into a pixel value.
 * The characters are the only link between the tables, and the compiler does not check it. The
 * lookups change nothing and depend on no earlier call, so they can come in any order and on any
 * thread.
 */
#include "platform/qt/views/icon_pictures.h"

#include <array>

namespace kestrel::platform::qtview {
namespace {

// A picture character and its colour as 0xAARRGGBB; "." is clear.
struct Ink {
  // Matched exactly, so case counts: 'k' is the outline and 'K' is no ink at all. Keys must differ
  // from each other, as InkColour stops at the first match and would never reach a second entry
  // with the same key.
  char key;
  // Alpha is the top byte. It is FF for every ink but ".", where it is 00, so each colour reads
  // the same premultiplied or not; a half-clear ink would make the difference matter to whoever
  // draws. Black and clear differ in this byte alone: 0xFF000000 against 0x00000000.
  std::uint32_t argb;
};

// The pictures share these inks, so a changed value recolours each picture that uses it: a new 'y'
// would alter both folders and also the single 'y' pixel in the door of "exit". The array's size
// is deduced from the list, so adding an ink needs no count changed.
constexpr std::array kInks{
    Ink{'.', 0x00000000u},  // clear
    Ink{'k', 0xFF000000u},  // outline
    Ink{'g', 0xFF808080u},  // grey
    Ink{'l', 0xFFC0C0C0u},  // light grey
    Ink{'w', 0xFFFFFFFFu},  // white
    Ink{'y', 0xFFFFD640u},  // folder yellow
    Ink{'o', 0xFFCC9900u},  // folder shade
    Ink{'b', 0xFF0040C0u},  // blue
    Ink{'c', 0xFF60A0FFu},  // light blue
    Ink{'r', 0xFFD02020u},  // red
    Ink{'e', 0xFF008C3Cu},  // green
    Ink{'n', 0xFF8C5A28u},  // brown (door)
};

// A pixel is rows[y][x], both counted from 0: in "drive", rows[9][12] is 'e', the light, which
// InkColour gives as 0xFF008C3C. The rows are plain char pointers, so the compiler does not check
// their width; a row of fewer than 15 characters would let a reader of 16 columns run past its
// closing null. Too many rows do not compile, but missing ones become null pointers. Names must be
// unique, as a search ends at the first match, and the order here is the order IconPictureNames
// reports.
constexpr std::array kPictures{
    // Two arrows pressing a bar together: make smaller.
    IconPicture{"compress",
                {
                    "................",
                    ".......e........",
                    ".......e........",
                    ".....e.e.e......",
                    "......eee.......",
                    ".......e........",
                    "..kkkkkkkkkkk...",
                    "..kcccccccccck..",
                    "..kcccccccccck..",
                    "..kkkkkkkkkkk...",
                    ".......e........",
                    "......eee.......",
                    ".....e.e.e......",
                    ".......e........",
                    ".......e........",
                    "................"
                }},
    // Two arrows pulling away from a bar: make larger.
    IconPicture{"expand",
                {
                    "................",
                    ".......e........",
                    "......eee.......",
                    ".....e.e.e......",
                    ".......e........",
                    ".......e........",
                    "..kkkkkkkkkkk...",
                    "..kcccccccccck..",
                    "..kcccccccccck..",
                    "..kkkkkkkkkkk...",
                    ".......e........",
                    ".......e........",
                    ".....e.e.e......",
                    "......eee.......",
                    ".......e........",
                    "................"
                }},
    // A red cross.
    IconPicture{"delete",
                {
                    "................",
                    "................",
                    "..rr........rr..",
                    "..rrr......rrr..",
                    "...rrr....rrr...",
                    "....rrr..rrr....",
                    ".....rrrrrr.....",
                    "......rrrr......",
                    "......rrrr......",
                    ".....rrrrrr.....",
                    "....rrr..rrr....",
                    "...rrr....rrr...",
                    "..rrr......rrr..",
                    "..rr........rr..",
                    "................",
                    "................"
                }},
    // A sheet with lines of text.
    IconPicture{"properties",
                {
                    "................",
                    "..kkkkkkkkk.....",
                    "..kwwwwwwwkk....",
                    "..kwwwwwwwkwk...",
                    "..kwbbbbwwkkkk..",
                    "..kwwwwwwwwwwk..",
                    "..kwbbbbbbbwwk..",
                    "..kwwwwwwwwwwk..",
                    "..kwbbbbbbbwwk..",
                    "..kwwwwwwwwwwk..",
                    "..kwbbbbbwwwwk..",
                    "..kwwwwwwwwwwk..",
                    "..kwbbbbbbbwwk..",
                    "..kwwwwwwwwwwk..",
                    "..kkkkkkkkkkkk..",
                    "................"
                }},
    // A blue disc with a question mark.
    IconPicture{"help",
                {
                    "................",
                    ".....bbbbbb.....",
                    "...bbbbbbbbbb...",
                    "..bbbbwwwwbbbb..",
                    "..bbbwwbbwwbbb..",
                    ".bbbbbbbbwwbbbb.",
                    ".bbbbbbbwwbbbbb.",
                    ".bbbbbbwwbbbbbb.",
                    ".bbbbbbwwbbbbbb.",
                    ".bbbbbbbbbbbbbb.",
                    "..bbbbbwwbbbbb..",
                    "..bbbbbwwbbbbb..",
                    "...bbbbbbbbbb...",
                    ".....bbbbbb.....",
                    "................",
                    "................"
                }},
    // An arrow pointer with a question mark.
    IconPicture{"whatsthis",
                {
                    "k...............",
                    "kk..............",
                    "kwk.............",
                    "kwwk.......bbb..",
                    "kwwwk.....bb.bb.",
                    "kwwwwk.......bb.",
                    "kwwwwwk.....bb..",
                    "kwwwwwwk...bb...",
                    "kwwwwkkkk..bb...",
                    "kwwkwk..........",
                    "kwk.kwk....bb...",
                    "kk..kwk....bb...",
                    "k....kwk........",
                    ".....kwk........",
                    "......kk........",
                    "................"
                }},
    // An open door with an arrow leaving.
    IconPicture{"exit",
                {
                    "................",
                    "..kkkkkkkk......",
                    "..knnnnnnk......",
                    "..knnnnnnk......",
                    "..knnnnnnk..e...",
                    "..knnnnnnk..ee..",
                    "..knnnnnnkeeeee.",
                    "..knnnynnkeeeeee",
                    "..knnnnnnkeeeee.",
                    "..knnnnnnk..ee..",
                    "..knnnnnnk..e...",
                    "..knnnnnnk......",
                    "..knnnnnnk......",
                    "..knnnnnnk......",
                    "..kkkkkkkk......",
                    "................"
                }},
    // An open folder.
    IconPicture{"folder-open",
                {
                    "................",
                    "................",
                    ".kkkkk..........",
                    ".kyyyyk.........",
                    ".kyyyyykkkkkkk..",
                    ".kyyyyyyyyyyyk..",
                    ".kyykkkkkkkkkkkk",
                    ".kyykyyyyyyyyyyk",
                    ".kykyyyyyyyyyyk.",
                    ".kykyyyyyyyyyyk.",
                    ".kkyyyyyyyyyyk..",
                    ".kkyyyyyyyyyyk..",
                    ".kkkkkkkkkkkkk..",
                    "................",
                    "................",
                    "................"
                }},
    // A closed folder.
    IconPicture{"folder",
                {
                    "................",
                    "................",
                    ".kkkkk..........",
                    ".kyyyyk.........",
                    ".kkkkkkkkkkkkkk.",
                    ".kyyyyyyyyyyyyk.",
                    ".kyyyyyyyyyyyyk.",
                    ".kyyyyyyyyyyyyk.",
                    ".kyyyyyyyyyyyyk.",
                    ".kyyyyyyyyyyyyk.",
                    ".kyyyyyyyyyyyyk.",
                    ".kooooooooooook.",
                    ".kkkkkkkkkkkkkk.",
                    "................",
                    "................",
                    "................"
                }},
    // A disk drive with its light.
    IconPicture{"drive",
                {
                    "................",
                    "................",
                    "................",
                    "................",
                    "...kkkkkkkkkk...",
                    "..kllllllllllk..",
                    ".kllllllllllllk.",
                    ".kkkkkkkkkkkkkk.",
                    ".kllllllllllllk.",
                    ".kllllllllllelk.",
                    ".kggggggggggggk.",
                    ".kkkkkkkkkkkkkk.",
                    "................",
                    "................",
                    "................",
                    "................"
                }},
    // The program: a file squeezed by a clamp.
    IconPicture{"app",
                {
                    "................",
                    ".kkkkkkkkkkkkkk.",
                    ".kggggggggggggk.",
                    ".kkkkkkkkkkkkkk.",
                    "......kggk......",
                    "...kkkkkkkkkk...",
                    "...kwwwwwwwwk...",
                    "...kwbbbbbbwk...",
                    "...kwwwwwwwwk...",
                    "...kwbbbbbbwk...",
                    "...kkkkkkkkkk...",
                    "......kggk......",
                    ".kkkkkkkkkkkkkk.",
                    ".kggggggggggggk.",
                    ".kkkkkkkkkkkkkk.",
                    "................"
                }},
    // Two chevrons: more menus than the bar can show.
    IconPicture{"more",
                {
                    "................",
                    "................",
                    "................",
                    "................",
                    "...k...k........",
                    "....k...k.......",
                    ".....k...k......",
                    "......k...k.....",
                    ".....k...k......",
                    "....k...k.......",
                    "...k...k........",
                    "................",
                    "................",
                    "................",
                    "................",
                    "................"}},
};

}  // namespace

// Searches the palette in order, so 'y' is found at the sixth entry and gives 0xFFFFD640: alpha
// FF, red FF, green D6, blue 40. A whole picture takes 256 such searches, one a pixel.
std::uint32_t InkColour(char key) {
  for (const Ink& ink : kInks)
    if (ink.key == key) return ink.argb;
  // A character without an ink gives the same 0 as ".", so a mistyped grid shows a clear pixel and
  // raises no error.
  return 0;
}

// Returns a pointer into the constant table, so it stays valid for the whole run and must not be
// freed. The empty name matches nothing and gives nullptr, so the result has to be checked before
// its rows are read.
const IconPicture* FindIconPicture(std::string_view name) {
  // Compares the text of the whole name, not the pointer and not a prefix: "folder" passes over
  // "folder-open", which stands before it, and matches the next entry. Taking each picture by
  // reference matters, because the address of a loop copy would be dead on return.
  for (const IconPicture& picture : kPictures)
    if (name == picture.name) return &picture;
  return nullptr;
}

// Builds a new vector on each call, but the views in it point at the string literals of the table,
// so a name may be kept after the vector is gone. Each name, passed to FindIconPicture, finds its
// picture.
std::vector<std::string_view> IconPictureNames() {
  std::vector<std::string_view> names;
  for (const IconPicture& picture : kPictures) names.push_back(picture.name);
  return names;
}

}  // namespace kestrel::platform::qtview
