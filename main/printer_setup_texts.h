// The texts of the printer setup menu, each with its place and colour role.
#pragma once

#include "widgets/screen_text.h"

namespace trv::printer_setup_texts {

enum class Role {
  Title,    // in its box
  Heading,  // the groups' headings and the choices' numbers
  Item,     // the choices and the help lines
};

struct Text {
  int row;
  int column;
  Role role;
  const char* text;
};

// In the order they are drawn.
inline constexpr Text kTexts[] = {
    {8, 26, Role::Title, " *** PRINTER SETUP MENU *** "},
    {11, 24, Role::Heading, "PRINTER PORT"},
    {12, 24, Role::Heading, "------------"},
    {13, 28, Role::Item, "LPT1:"},
    {14, 28, Role::Item, "LPT2:"},
    {15, 28, Role::Item, "LPT3:"},
    {16, 28, Role::Item, "Default"},
    {11, 43, Role::Heading, "PRINT STYLE"},
    {12, 40, Role::Heading, "-----------------"},
    {13, 43, Role::Item, "Lasers/Single Sheet"},
    {14, 43, Role::Item, "Near Letter Quality"},
    {15, 43, Role::Item, "Compressed"},
    {16, 43, Role::Item, "Compressed Bold"},
    {17, 43, Role::Item, "Default/Most Printers"},
    {13, 25, Role::Heading, "1."},
    {14, 25, Role::Heading, "2."},
    {15, 25, Role::Heading, "3."},
    {16, 25, Role::Heading, "8."},
    {13, 40, Role::Heading, "4."},
    {14, 40, Role::Heading, "5."},
    {15, 40, Role::Heading, "6."},
    {16, 40, Role::Heading, "7."},
    {17, 40, Role::Heading, "9."},
    {19, 15, Role::Item, "Change any item by pressing the corresponding number!"},
    {21, 28, Role::Item, "Press <ESC> when finished."},
};

// Where a click makes a choice: a choice's number and text, and the line of
// Escape.
inline constexpr ClickTarget kChoiceClicks[] = {
    {13, 25, 8, "1"},  {14, 25, 8, "2"},     {15, 25, 8, "3"},  {16, 25, 10, "8"},
    {13, 40, 22, "4"}, {14, 40, 22, "5"},    {15, 40, 13, "6"}, {16, 40, 18, "7"},
    {17, 40, 24, "9"}, {21, 28, 26, "\x1b"},
};

// When a choice cannot be stored; 48 columns, blanked again by the next
// stored choice. The file's place may hold something that is no file at
// all, or a link that the link rules do not follow.
inline constexpr ScreenText kNotSaved{20, 15, " Setting not saved: the file cannot be written! "};
inline constexpr ScreenText kPortNotAFile{20, 15,
                                          " Not saved: PRNTPORT.DAT is not an ordinary file"};
inline constexpr ScreenText kStyleNotAFile{20, 15,
                                           " Not saved: TYPESTYL.DAT is not an ordinary file"};
inline constexpr ScreenText kPortLinkRefused{20, 15,
                                             " Not saved: PRNTPORT.DAT is a link not followed "};
inline constexpr ScreenText kStyleLinkRefused{20, 15,
                                              " Not saved: TYPESTYL.DAT is a link not followed "};

}  // namespace trv::printer_setup_texts
