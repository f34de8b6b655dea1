// The console operations on the cell screen: printing with wrap and line
// ends, the text area, clearing, colours, keys, line input, boxes, timed
// waits, the F10 escape and the bell for a character code page 437 lacks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pc/keys.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;

// Exercises Console on a headless backend that plays scripted input, keeps the shown picture and
// runs its own clock. Tests write through the console and read cells back, with rows and columns
// counted from 1 and an attribute holding the background in its high half and the foreground in
// its low half. Input comes in two kinds: typeAhead keys are already there when the console looks,
// while typed keys and clicks arrive once it waits. Armed F10 and ClickChoices change what later
// operations do with that input, so the order of calls within a test matters.
TEST(PrintText, WritesInTheCurrentColourAndMovesTheCursor) {
  HeadlessConsole h;
  h.console.setColour(14, 1);
  h.console.printAt(3, 5, "ABC");
  EXPECT_EQ(h.row(3, 5, 3), "ABC");
  EXPECT_EQ(h.attr(3, 5), 0x1E);
  EXPECT_EQ(h.console.cursorColumn(), 8);
  // Foreground 31 is 16 + 15: the 15 is kept as the colour and the 16 becomes the top bit of the
  // attribute, giving 0x8F.
  h.console.setColour(31, 0);
  h.console.printText("x");
  EXPECT_EQ(h.attr(3, 8), 0x8F);
}

TEST(PrintText, ALineEndAfterAFullRowMovesOnce) {
  HeadlessConsole h;
  // Filling column 80 does not move on by itself to a row that the line end would then skip: the
  // cursor ends on row 6, not 7.
  h.console.printAt(5, 1, std::string(80, 'x'));
  h.console.printLine();
  EXPECT_EQ(h.console.cursorRow(), 6);
  EXPECT_EQ(h.console.cursorColumn(), 1);
  // Ten characters fit in columns 71-80, and the other three continue at the start of row 8.
  h.console.printAt(7, 71, "0123456789ABC");
  EXPECT_EQ(h.row(7, 71, 10), "0123456789");
  EXPECT_EQ(h.row(8, 1, 3), "ABC");
}

TEST(TextArea, ScrollsOnlyItsRowsAndClearsOnlyThem) {
  HeadlessConsole h;
  h.console.printAt(1, 1, "head");
  h.console.printAt(25, 1, "foot");
  h.console.setTextArea(3, 24);
  h.console.setColour(7, 1);
  for (int i = 0; i < 23; ++i) h.console.printLine("line " + std::to_string(i));
  EXPECT_EQ(h.row(1, 1, 4), "head");
  EXPECT_EQ(h.row(25, 1, 4), "foot");
  // A line end on the bottom row scrolls at once: the new bottom row is blank.
  EXPECT_EQ(h.row(3, 1, 6), "line 2");
  EXPECT_EQ(h.row(23, 1, 7), "line 22");
  EXPECT_EQ(h.row(24, 1, 7), "       ");
  // The row that scrolls in takes the current colour, 7 on 1, even though nothing was printed on
  // it.
  EXPECT_EQ(h.attr(24, 1), 0x17);
  h.console.printLine();
  EXPECT_EQ(h.row(22, 1, 7), "line 22");
  h.console.setColour(0, 0);
  h.console.clearScreen();
  EXPECT_EQ(h.row(3, 1, 6), "      ");
  EXPECT_EQ(h.row(1, 1, 4), "head");
  EXPECT_EQ(h.row(25, 1, 4), "foot");
  // Clearing homes the cursor to the first row of the text area, not to row 1.
  EXPECT_EQ(h.console.cursorRow(), 3);
  // Without arguments the area is the whole screen again, so the next clear reaches the foot line
  // too.
  h.console.setTextArea();
  h.console.clearScreen();
  EXPECT_EQ(h.row(25, 1, 4), "    ");
}

// However many lines have scrolled, everything that reads the screen, and
// everything written after, finds each row in its place.
TEST(TextArea, ScrolledRowsStandInTheirPlaces) {
  HeadlessConsole h;
  h.console.setTextArea(3, 24);
  for (int i = 1; i <= 30; ++i) h.console.printLine("line " + std::to_string(i));
  // Rows 3-23 hold the lines from first on; the bottom row is blank.
  const auto expectLines = [](const Screen& screen, int first, const char* reader) {
    for (int row = 3; row <= 23; ++row) {
      EXPECT_EQ(screen.text(row, 1, 7), "line " + std::to_string(first + row - 3)) << reader;
    }
    EXPECT_EQ(screen.text(24), std::string(80, ' ')) << reader;
  };
  h.console.present();
  expectLines(h.backend.shown(), 10, "the terminal");
  expectLines(h.console.state().screen, 10, "the hand-off");
  h.console.printLine("line 31");
  expectLines(h.console.screen(), 11, "the console");

  h.console.printLine("line 32");
  h.console.setTextArea();
  h.console.printAt(3, 1, "X");
  EXPECT_EQ(h.row(3, 1, 7), "Xine 12");
  EXPECT_EQ(h.row(23, 1, 7), "line 32");
}

TEST(DrawDoubleBox, CoversItsRowsAndColumns) {
  HeadlessConsole h;
  h.console.setColour(7, 1);
  // The arguments are the top row, the left column and the inner height and width. The frame adds
  // one cell on each side, so the bottom row is 4 + 18 + 1 = 23 and the right column 10 + 60 + 1 =
  // 71.
  h.console.drawDoubleBox(4, 10, 18, 60);
  EXPECT_EQ(h.row(4, 10, 1), "\xC9");
  EXPECT_EQ(h.row(4, 11, 60), std::string(60, '\xCD'));
  EXPECT_EQ(h.row(4, 71, 1), "\xBB");
  EXPECT_EQ(h.row(12, 10, 62), "\xBA" + std::string(60, ' ') + "\xBA");
  EXPECT_EQ(h.row(23, 10, 1), "\xC8");
  EXPECT_EQ(h.row(23, 71, 1), "\xBC");
  EXPECT_EQ(h.row(24, 10, 1), " ");
  EXPECT_EQ(h.attr(12, 40), 0x17);
}

TEST(ReadKeyNoWait, GivesCharactersAndExtendedKeys) {
  HeadlessConsole h;
  EXPECT_EQ(h.console.readKeyNoWait(), Key{});
  h.backend.typeAhead("a");
  h.backend.typeAheadExtended(keys::kScanF1);
  EXPECT_EQ(h.console.readKeyNoWait(), Key::character('a'));
  EXPECT_EQ(h.console.readKeyNoWait(), Key::extended(59));
}

TEST(ReadLine, EchoesCorrectsWithBackspaceAndTrimsForAskLine) {
  HeadlessConsole h;
  h.console.moveCursor(14, 31);
  // Two backspaces take back n and x, leaving Jo, and hn completes the name. The cells after it
  // must be blank again on the screen.
  h.backend.type("Joxn\b\bhn\r");
  EXPECT_EQ(h.console.readLine(), "John");
  EXPECT_EQ(h.row(14, 31, 6), "John  ");
  h.console.moveCursor(14, 29);
  h.backend.type("  30 \r");
  // The prompt gets a question mark and a blank. The blanks typed around 30 are echoed but cut
  // from the result.
  EXPECT_EQ(h.console.askLine("want"), "30");
  EXPECT_EQ(h.row(14, 29, 11), "want?   30 ");
  // Escape ends the line by itself, without Enter, and comes back as a one-character string.
  h.backend.type("\x1b");
  EXPECT_EQ(h.console.readLine(), "\x1b");
}

TEST(ReadLine, StopsTakingCharactersAtTheEndOfItsRow) {
  HeadlessConsole h;
  // Columns 75-80 are six cells, but only five characters are taken and the last cell stays blank.
  // The cursor therefore never wraps to row 24. The arrow key and the tab are ignored, and Enter
  // still works on a full line.
  h.console.moveCursor(23, 75);
  h.backend.type("123");
  h.backend.typeExtended(keys::kScanLeft);
  h.backend.type("456789\t\r");
  EXPECT_EQ(h.console.readLine(), "12345");
  EXPECT_EQ(h.row(23, 75, 6), "12345 ");
  EXPECT_EQ(h.row(24), std::string(80, ' '));
}

// A character that code page 437 cannot store is refused with the bell,
// wherever a key is read, and the wait goes on for the next key.
TEST(Unstorable, RingsTheBellAndIsNoKey) {
  HeadlessConsole h;
  h.console.moveCursor(14, 31);
  h.backend.type("Ann ");
  h.backend.typeUnstorable();
  h.backend.typeUnstorable();
  h.backend.type("Lee\r");
  EXPECT_EQ(h.console.readLine(), "Ann Lee");
  EXPECT_EQ(h.backend.bells(), 2);
  EXPECT_EQ(h.row(14, 31, 8), "Ann Lee ");

  // The bell count runs on from above, so each later check expects one more than the one before.
  h.backend.typeUnstorable();
  h.backend.type("y");
  EXPECT_EQ(h.console.waitKey(), Key::character('y'));
  EXPECT_EQ(h.backend.bells(), 3);

  h.backend.typeUnstorable();
  h.backend.typeExtended(keys::kScanF1);
  EXPECT_EQ(h.console.waitKeyOrClick(0), Key::extended(keys::kScanF1));
  EXPECT_EQ(h.backend.bells(), 4);
}

TEST(WaitKeyOrClick, KeysClicksAndTheTimeLimit) {
  HeadlessConsole h;
  h.backend.typeExtended(keys::kScanF1);
  EXPECT_EQ(h.console.waitKeyOrClick(0), Key::extended(keys::kScanF1));
  h.backend.click(1);
  EXPECT_EQ(h.console.waitKeyOrClick(0), Key::click(1));
  // A wait without a limit switches mouse reporting off again when it ends. A timed wait leaves it
  // on, as the animation test below shows.
  EXPECT_FALSE(h.backend.mouseReporting());
  const int64_t before = h.backend.clockMicros();
  EXPECT_EQ(h.console.waitKeyOrClick(3), Key{});
  const int64_t waited = h.backend.clockMicros() - before;
  // Three clock ticks at about 18.2 a second are 164.8 ms. The headless clock supplies the time,
  // so the bounds do not depend on how fast the test runs.
  EXPECT_GE(waited, 164000);
  EXPECT_LT(waited, 180000);
  // Keys typed before the wait are discarded.
  h.backend.typeAhead("x");
  EXPECT_EQ(h.console.waitKeyOrClick(3), Key{});
}

TEST(WaitKeyOrClick, AClickCountsOnceReleasedAndKeysTypedMeanwhileAreDropped) {
  HeadlessConsole h;
  // The button goes down before the a and up after it. The click is delivered on release and takes
  // the a with it, while the b, typed later, is left for the next wait.
  h.backend.press(2);
  h.backend.type("a");
  h.backend.release();
  h.backend.type("b");
  EXPECT_EQ(h.console.waitKeyOrClick(0), Key::click(2));
  EXPECT_EQ(h.console.waitKey(), Key::character('b'));
}

// The headless backend, noting how the console asks it for input and how
// often mouse reporting is switched.
class WatchedBackend : public HeadlessBackend {
 public:
  void pollInput(std::deque<InputEvent>& out, int timeoutMs) override {
    // Noted before the call is passed on, so a look that ends in an exception is recorded too.
    polls.push_back(timeoutMs);
    HeadlessBackend::pollInput(out, timeoutMs);
  }
  void setMouseReporting(bool on) override {
    // Counts each request, even one that repeats the current setting, so a low count proves that
    // the console does not ask again needlessly.
    ++mouseSwitches;
    HeadlessBackend::setMouseReporting(on);
  }
  std::vector<int> polls;
  int mouseSwitches = 0;
};

TEST(Waits, AWaitForAKeySleepsInOneLookUntilInput) {
  WatchedBackend backend;
  Console console(backend, backend);
  backend.type("a");
  EXPECT_EQ(console.waitKey(), Key::character('a'));
  // One entry means one sleep: the console does not wake up at intervals to look for the key.
  EXPECT_EQ(backend.polls, std::vector<int>{kUntilInput});

  // The clock's deadline is the only other one: 3 ticks, rounded up to the
  // millisecond, in one look.
  backend.polls.clear();
  EXPECT_EQ(console.waitKeyOrClick(3), Key{});
  EXPECT_EQ(backend.polls, std::vector<int>{165});
}

TEST(Waits, ReadKeyNoWaitAskedAgainWithNothingChangedSleepsUntilAKey) {
  WatchedBackend backend;
  Console console(backend, backend);
  EXPECT_EQ(console.readKeyNoWait(), Key{});
  // The first call looks without waiting, then allows 10 ms for a key, and returns empty-handed.
  EXPECT_EQ(backend.polls, (std::vector<int>{0, 10}));
  backend.polls.clear();
  backend.type("s");
  EXPECT_EQ(console.readKeyNoWait(), Key::character('s'));
  // Asked again with nothing done in between, the console takes the caller to be looping for a key
  // and sleeps until input. The call does not come back without a key in that state, which spares
  // the processor in such loops.
  EXPECT_EQ(backend.polls, (std::vector<int>{0, kUntilInput}));

  // Anything done in between, drawing or beeping, and it only looks.
  for (const auto& between : std::initializer_list<std::function<void()>>{
           [&] { console.printAt(13, 31, "Print to"); }, [&] { console.beep(); }}) {
    between();
    // Cleared after the step in between, so that only the looks of the read itself are compared.
    backend.polls.clear();
    EXPECT_EQ(console.readKeyNoWait(), Key{});
    EXPECT_EQ(backend.polls, (std::vector<int>{0, 10}));
  }
}

TEST(Waits, MouseReportingStaysOnAcrossTheFramesOfAnAnimation) {
  WatchedBackend backend;
  Console console(backend, backend);
  for (int frame = 0; frame < 5; ++frame) {
    console.printAt(8, 1, "frame " + std::to_string(frame));
    EXPECT_EQ(console.waitKeyOrClick(3), Key{});
    EXPECT_TRUE(backend.mouseReporting());
  }
  // Five timed waits cost a single switch. Turning reports off between frames could lose a click
  // made while the next frame is drawn.
  EXPECT_EQ(backend.mouseSwitches, 1);
  backend.type("m");
  EXPECT_EQ(console.waitKey(), Key::character('m'));
  EXPECT_FALSE(backend.mouseReporting()) << "no reports where no click counts";
  EXPECT_EQ(backend.mouseSwitches, 2);
}

TEST(HandOver, TheNextProgramGetsTheScreenShownAndTheKeysTypedAhead) {
  HeadlessConsole h;
  h.console.printAt(12, 10, "HEADER");
  h.backend.typeAhead("xy");
  // Fetches both keys from the backend but returns only the x. The y is left in the console's own
  // queue and would be lost if the hand-over did not carry it.
  h.console.readKeyNoWait();
  const ConsoleState state = h.console.handOver();
  // Nothing called present before this, so handOver itself has to bring the screen up to date on
  // the terminal.
  EXPECT_EQ(h.backend.shown().text(12, 10, 6), "HEADER");
  EXPECT_EQ(state.screen.text(12, 10, 6), "HEADER");
  EXPECT_EQ(state.typeAhead, std::vector<Key>{Key::character('y')});
}

TEST(ClickChoices, AClickOnAChoiceIsItsKey) {
  HeadlessConsole h;
  // A target is a row, a first column, a width and the keys it types. The first covers columns
  // 30-40, so a click at 41 misses; the second covers 30-36, so a click at 36 still hits.
  const ClickTarget targets[] = {{12, 30, 11, "B"}, {14, 30, 7, "12\r"}};
  const ClickChoices choices(h.console, targets);
  h.backend.click(1, 12, 30);  // the first cell of "(B)iorhythm"
  h.backend.click(1, 13, 35);  // between the choices: nothing
  h.backend.click(2, 12, 41);  // just past it: nothing
  h.backend.type("x");
  EXPECT_EQ(h.console.waitKey(), Key::character('B'));
  EXPECT_TRUE(h.backend.mouseReporting());
  EXPECT_EQ(h.console.waitKey(), Key::character('x'));

  // A choice of several keys types them all, as the line editor reads them.
  h.backend.click(4, 14, 36);
  h.console.moveCursor(20, 1);
  // The click supplied its own Enter, so the line ends without a key being typed.
  EXPECT_EQ(h.console.readLine(), "12");
}

TEST(ClickChoices, AnyClickIsAKeyWhereAnyKeyCounts) {
  HeadlessConsole h;
  h.backend.click(1, 3, 4);
  h.backend.click(1);  // in the margin of a larger terminal: no cell
  EXPECT_EQ(h.console.waitAnyKey(), Key::click(1, 3, 4));
  EXPECT_EQ(h.console.waitAnyKey(), Key::click(1));
  // A choice as well: its own keys where it is, a key of its own elsewhere.
  const ClickTarget escape[] = {{21, 28, 26, "\x1b"}};
  // AnyClick adds to the targets and does not replace them: a click inside columns 28-53 of row 21
  // types Escape, and one elsewhere is returned as a click with its cell.
  const ClickChoices choices(h.console, escape, AnyClick{});
  h.backend.click(1, 21, 30);
  h.backend.click(1, 5, 5);
  EXPECT_EQ(h.console.waitKey(), Key::character(keys::kEscape));
  EXPECT_EQ(h.console.waitKey(), Key::click(1, 5, 5));
}

TEST(ClickChoices, OfferedOnlyWhileTheChoiceIsShown) {
  HeadlessConsole h;
  {
    const ClickTarget menuItem[] = {{12, 30, 11, "B"}};
    const ClickChoices menu(h.console, menuItem);
    {
      const ClickTarget answer[] = {{15, 40, 1, "Y"}};
      // The newest ClickChoices is the one in force, and its destructor brings back the one
      // before. They have to end in reverse order, which the nested scopes ensure here.
      const ClickChoices question(h.console, answer);
      h.backend.click(1, 12, 30);
      h.backend.click(1, 15, 40);
      EXPECT_EQ(h.console.waitKey(), Key::character('Y')) << "only the question's choices";
    }
    h.backend.click(1, 12, 30);
    EXPECT_EQ(h.console.waitKey(), Key::character('B')) << "the menu's again";
  }
  // With both objects gone the click matches nothing and is dropped, so the wait continues to the
  // k.
  h.backend.click(1, 12, 30);
  h.backend.type("k");
  EXPECT_EQ(h.console.waitKey(), Key::character('k'));
  EXPECT_FALSE(h.backend.mouseReporting()) << "no choice, no mouse reports";
}

TEST(F10Escape, IsNoticedAtTheNextOperationOnlyOnceArmed) {
  HeadlessConsole h;
  h.backend.typeAheadExtended(keys::kScanF10);
  // Until armF10 is called, F10 is an ordinary extended key, with code 68.
  EXPECT_EQ(h.console.readKeyNoWait(), Key::extended(68));
  h.console.armF10();
  h.backend.typeAhead("a");
  h.backend.typeAheadExtended(keys::kScanF10);
  // Even an operation that reads no key looks at the input once armed. The F10 is used up by the
  // exception, while the a typed before it stays in the queue for the next read.
  EXPECT_THROW(h.console.printText("x"), F10Escape);
  EXPECT_EQ(h.console.readKeyNoWait(), Key::character('a'));
}

TEST(F10Escape, SurvivesAFlushAndEndsATimedWait) {
  HeadlessConsole h;
  h.console.armF10();
  h.backend.typeAhead("a");
  h.backend.typeAheadExtended(keys::kScanF10);
  // The flush discards the a but remembers the F10, which then ends the next operation. It is
  // reported once: the read after that finds nothing.
  h.console.flushKeys();
  EXPECT_THROW(h.console.readKeyNoWait(), F10Escape);
  EXPECT_EQ(h.console.readKeyNoWait(), Key{});
  h.backend.typeExtended(keys::kScanF10);
  EXPECT_THROW(h.console.waitKeyOrClick(0), F10Escape);
  // The exception leaves the wait early, yet mouse reporting has to be switched off on that way
  // out as well.
  EXPECT_FALSE(h.backend.mouseReporting());
}

TEST(DetectAdapter, FromTheTerminalsColours) {
  // 16 and 256 colours count as the same adapter; 8 colours give kCga and none gives monochrome.
  const std::pair<int, int> cases[] = {{256, kVga}, {16, kVga}, {8, kCga}, {0, kMonochrome}};
  for (const auto& [colours, adapter] : cases) {
    HeadlessConsole h(colours);
    EXPECT_EQ(h.console.screenMode(), adapter) << colours;
  }
}

}  // namespace
}  // namespace trv
