// The terminal's profile from real terminfo entries: the colour depth each
// terminal and choice gives and the PC colours in it, the moves without
// padding, the mouse modes the entry's kmous names, the glyphs of each
// charset and the line drawing they need; the charsets themselves; and the
// colour choice of the environment.
#include "terminal/terminal_profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "terminal/terminal_colours.h"

namespace trv {
namespace {

// Compares the exact bytes that terminal profiles hold with what real terminfo entries should
// give. A profile is made from the facts of an entry, a charset by name and a colour choice, and
// most tests vary one of these. Where a test needs a property the real entry lacks, it changes the
// facts before makeProfile reads them. The named entries must be installed: for an unknown one
// factsOf records a failure but still returns, so the test runs on.
TerminfoFacts factsOf(const char* term) {
  TerminfoFacts facts = readTerminfo(term, -1);
  EXPECT_TRUE(facts.known) << term;
  return facts;
}

// The choice can raise the depth of an entry with colour, as with xterm going from Eight to
// Direct, and monochrome wins when both flags are set.
TEST(TerminalProfile, ColourDepthOfEachTerminalAndChoice) {
  struct Case {
    const char* term;
    ColourChoice choice;
    ColourDepth depth;
    // Differs from the depth: 256 palette entries and direct colour both count as 16, the size of
    // the PC's own colour set.
    int colourCount;  // as the console's adapter detection sees it
  };
  const Case cases[] = {
      {"xterm-256color", {}, ColourDepth::Palette256, 16},
      {"xterm-256color", {false, true}, ColourDepth::Direct, 16},
      {"xterm", {}, ColourDepth::Eight, 8},
      {"xterm", {false, true}, ColourDepth::Direct, 16},
      {"linux", {}, ColourDepth::Eight, 8},
      {"xterm-256color", {true, false}, ColourDepth::None, 0},
      {"xterm-256color", {true, true}, ColourDepth::None, 0},
      {"vt100", {}, ColourDepth::None, 0},
      {"vt100", {false, true}, ColourDepth::None, 0},  // COLORTERM gives no colour to a mono entry
  };
  for (const Case& c : cases) {
    const TerminalProfile profile = makeProfile(factsOf(c.term), charsetNamed("UTF-8"), c.choice);
    EXPECT_EQ(profile.depth, c.depth) << c.term << " " << c.choice.monochrome;
    EXPECT_EQ(colourCountOf(profile), c.colourCount) << c.term;
    if (c.depth == ColourDepth::None) {
      EXPECT_EQ(profile.foreground[1], "") << "no colour at all";
    }
  }
}

// The index is a PC colour, where bit 0 is blue and bit 2 is red. ANSI numbers have these two bits
// the other way round, so 1 and 4 change places, and so do 3 and 6.
TEST(TerminalProfile, ThePcColoursAtEachDepth) {
  const TerminalProfile palette = makeProfile(factsOf("xterm-256color"), charsetNamed("UTF-8"), {});
  EXPECT_EQ(palette.foreground[1], "\x1b[38;5;19m");
  EXPECT_EQ(palette.background[6], "\x1b[48;5;130m");
  EXPECT_EQ(palette.foreground[15], "\x1b[38;5;231m");

  const TerminalProfile direct =
      makeProfile(factsOf("xterm-256color"), charsetNamed("UTF-8"), {false, true});
  EXPECT_EQ(direct.foreground[6], "\x1b[38;2;170;85;0m");
  EXPECT_EQ(direct.background[9], "\x1b[48;2;85;85;255m");

  // Only the colour count is lowered, which selects the numbered ANSI colours. PC 12 is 8 + 4, a
  // bright red; red is ANSI 1, so its background is 100 + 1 = 101.
  TerminfoFacts sixteen = factsOf("xterm-256color");
  sixteen.colours = 16;
  const TerminalProfile ansi = makeProfile(sixteen, charsetNamed("UTF-8"), {});
  EXPECT_EQ(ansi.foreground[1], "\x1b[34m") << "PC blue is ANSI 4";
  EXPECT_EQ(ansi.foreground[6], "\x1b[33m") << "PC brown is ANSI 3";
  EXPECT_EQ(ansi.background[12], "\x1b[101m") << "bright backgrounds";

  // An entry of direct colour takes the RGB value itself, but reads values
  // below 8 as its own colours: black is sent as RGB regardless.
  TerminfoFacts rgbEntry = factsOf("xterm-256color");
  rgbEntry.colours = 1 << 24;
  rgbEntry.directColour = true;
  // Brown is 170, 85, 0, packed as 170 * 65536 + 85 * 256 + 0 = 11162880. The string divides by
  // 65536 for 170, divides by 256 and masks with 255 for 85, and masks alone for 0. The value 0
  // would take the first branch and come out as colour 30.
  rgbEntry.foreground =
      "\x1b[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:"
      "%p1%{255}%&%d%;m";
  const TerminalProfile entry = makeProfile(rgbEntry, charsetNamed("UTF-8"), {});
  EXPECT_EQ(entry.depth, ColourDepth::Direct);
  // Colons show that the entry's own string was used; the semicolons of black below show the fixed
  // RGB form.
  EXPECT_EQ(entry.foreground[6], "\x1b[38:2::170:85:0m");
  EXPECT_EQ(entry.foreground[0], "\x1b[38;2;0;0;0m");
}

TEST(TerminalProfile, ThePaletteEntriesNearestToThePcColours) {
  // From 16 up the palette is a colour cube, 16 + 36r + 6g + b, with levels 0, 95, 135, 175, 215
  // and 255, then a grey ramp from 232. Brown 170, 85, 0 is nearest to levels 3, 1, 0, so 16 + 108
  // + 6 = 130. Light grey 170 goes to the ramp's 168 at 248, closer than the cube's 175. Black is
  // 16, not 0, as terminals let users redefine the first 16.
  const int nearest[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  std::set<int> seen;
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(paletteIndexOf(pc), nearest[pc]) << pc;
    seen.insert(paletteIndexOf(pc));
  }
  EXPECT_EQ(seen.size(), 16u) << "every PC colour told apart";
}

TEST(TerminalProfile, MovesWithoutPaddingAndTheMouseTheEntryNames) {
  const TerminalProfile vt100 = makeProfile(factsOf("vt100"), charsetNamed("UTF-8"), {});
  // Rows and columns count from 1, as in the sequence itself. The padding mark must be gone, since
  // sent as it stands it would show as text.
  EXPECT_EQ(vt100.moveTo(3, 7), "\x1b[3;7H") << "vt100's cup pads with $<5>";
  EXPECT_EQ(vt100.mouseOn, "") << "no mouse without kmous";

  const TerminalProfile xterm = makeProfile(factsOf("xterm-256color"), charsetNamed("UTF-8"), {});
  EXPECT_EQ(xterm.moveTo(25, 80), "\x1b[25;80H");
  EXPECT_EQ(xterm.moveRightBy(5), "\x1b[5C");
  // Mode 1000 asks for button reports and 1006 for their SGR form; they are switched off in
  // reverse order.
  EXPECT_EQ(xterm.mouseOn, "\x1b[?1000h\x1b[?1006h") << "kmous \\E[< : SGR reports";
  EXPECT_EQ(xterm.mouseOff, "\x1b[?1006l\x1b[?1000l");

  const TerminalProfile screen = makeProfile(factsOf("screen"), charsetNamed("UTF-8"), {});
  EXPECT_EQ(screen.mouseOn, "\x1b[?1000h") << "kmous \\E[M : X10 reports only";
}

// Glyphs are indexed by PC character code, so 0xC9 is ╔ and 0x82 is é whatever the terminal's
// charset.
TEST(TerminalProfile, GlyphsOfEachCharset) {
  const TerminalProfile utf8 = makeProfile(factsOf("xterm-256color"), charsetNamed("UTF-8"), {});
  EXPECT_EQ(utf8.glyphs[0xC9].text, "╔");
  EXPECT_EQ(utf8.glyphs[0xC9].lineDrawing, 0);
  EXPECT_EQ(utf8.glyphs[0x01].text, "☺");
  EXPECT_EQ(utf8.lineDrawingEnable, "");

  // The charset comes first, then line drawing, then an ASCII likeness. Line drawing has single
  // lines only, so ╔ becomes the plain corner 'l'.
  const TerminalProfile latin1 = makeProfile(factsOf("screen"), charsetNamed("ISO-8859-1"), {});
  EXPECT_EQ(latin1.glyphs[0x82].text, "\xe9") << "é in the charset";
  EXPECT_EQ(latin1.glyphs[0xC9].lineDrawing, 'l') << "╔ by line drawing";
  EXPECT_EQ(latin1.glyphs[0xC9].text, "+") << "and as ASCII where line drawing cannot go";
  EXPECT_EQ(latin1.glyphs[0xDB].lineDrawing, '0') << "screen has the block";
  EXPECT_EQ(latin1.lineDrawingEnable, "\x1b(B\x1b)0") << "enacs, since line drawing is used";

  // Without the string that switches line drawing on, and with a charset of ASCII only, the last
  // resort is all that is left.
  TerminfoFacts noLineDrawing = factsOf("xterm-256color");
  noLineDrawing.lineDrawingOn.clear();
  const TerminalProfile ascii = makeProfile(noLineDrawing, charsetNamed("ANSI_X3.4-1968"), {});
  // The first pair names its type so that the list has one; the others are built from it.
  for (const auto& [code, text] : {std::pair<int, const char*>{0xC9, "+"},
                                   {0xCD, "="},
                                   {0xBA, "|"},
                                   {0xC4, "-"},
                                   {0xB1, "#"},
                                   {0x82, "e"},
                                   {0xA5, "N"},
                                   {'Q', "Q"}}) {
    EXPECT_EQ(ascii.glyphs[code].text, text) << code;
    EXPECT_EQ(ascii.glyphs[code].lineDrawing, 0) << code;
  }
}

// The two tables run in opposite directions: glyphs goes from a PC code to charset bytes,
// upperHalf from a charset byte less 0x80 to a Unicode character.
TEST(Charset, EachGlyphInTheCharsetOrNot) {
  const Charset latin1 = charsetNamed("ISO-8859-1");
  EXPECT_FALSE(latin1.utf8);
  EXPECT_EQ(latin1.glyphs[0x82], "\xe9");
  EXPECT_EQ(latin1.glyphs[0xAB], "\xbd");
  EXPECT_EQ(latin1.glyphs[0xFF], "\xa0");
  EXPECT_EQ(latin1.glyphs[0xC9], "");
  EXPECT_EQ(latin1.glyphs[0x01], "") << "☺ is not in it";
  EXPECT_EQ(latin1.upperHalf[0xE9 - 0x80], U'é');

  // Box drawing is in KOI8-R, at bytes that are C1 controls in ISO 8859.
  const Charset koi8 = charsetNamed("KOI8-R");
  EXPECT_EQ(koi8.glyphs[0xC4], "\x80");
  EXPECT_EQ(koi8.upperHalf[0x80 - 0x80], U'─');

  for (const char* name : {"UTF-8", "utf8", "UTF8"}) EXPECT_TRUE(charsetNamed(name).utf8) << name;

  // A charset of more bytes a character: only single-byte glyphs, no
  // byte-by-byte reading.
  const Charset eucJp = charsetNamed("EUC-JP");
  // One byte or none: a character that needs two bytes in EUC-JP must be left out.
  for (const std::string& glyph : eucJp.glyphs) EXPECT_LE(glyph.size(), 1u);
  EXPECT_EQ(eucJp.upperHalf, (std::array<char32_t, 128>{}));

  // ASCII, and a name iconv does not know, give ASCII only.
  for (const char* name : {"ANSI_X3.4-1968", "NO-SUCH-CHARSET"}) {
    const Charset ascii = charsetNamed(name);
    EXPECT_EQ(ascii.glyphs['A'], "A") << name;
    EXPECT_EQ(ascii.glyphs[0x82], "") << name;
  }
}

// An environment variable set (or removed) for one test.
class Variable {
 public:
  // Keeps the name as a pointer, so the name must outlive the object. A null value removes the
  // variable.
  Variable(const char* name, const char* value) : name_(name) {
    // Copied before the change, because setenv and unsetenv may invalidate what getenv returned.
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Variable() {
    // A variable that was set but empty is put back as empty, not removed.
    if (before_) {
      setenv(name_, before_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(TerminalProfile, TheColourChoiceOfTheEnvironment) {
  struct Case {
    const char* noColour;
    const char* colourTerm;
    bool monochrome;
    bool direct;
  };
  const Case cases[] = {
      {nullptr, nullptr, false, false},    {"1", nullptr, true, false},
      {"", nullptr, false, false},  // set but empty: no choice
      {nullptr, "truecolor", false, true}, {nullptr, "24bit", false, true},
      {nullptr, "yes", false, false},
  };
  for (const Case& c : cases) {
    // Both are set or removed for each case, so the values of the shell that runs the tests cannot
    // leak in, and are restored before the next case.
    Variable noColour("NO_COLOR", c.noColour);
    Variable colourTerm("COLORTERM", c.colourTerm);
    const ColourChoice choice = colourChoiceFromEnvironment();
    EXPECT_EQ(choice.monochrome, c.monochrome) << (c.noColour ? c.noColour : "unset");
    EXPECT_EQ(choice.directColour, c.direct) << (c.colourTerm ? c.colourTerm : "unset");
  }
}

}  // namespace
}  // namespace trv
