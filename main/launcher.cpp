// The comparison launcher: the start token "1" in COMPAT.DAT, the "Please
// Wait" window, and trvlmod3 started in place of trvl. When trvlmod3 cannot
// be started, or F10 abandons the start, the token is blanked again; a start
// that failed shows its reason until a key.
#include <string>

#include "main/launcher_texts.h"
#include "main/trvl.h"
#include "records/hand_off_files.h"
#include "records/record_file.h"
#include "widgets/frame.h"
#include "widgets/window.h"

namespace trv {

namespace {

// The reason in the place of the "Please Wait" window, widened to hold it.
void showLaunchFailure(Console& c, const std::string& reason) {
  const int attribute = c.pick(14, 7);
  drawWindow(c, WindowSpec{"", 2, 11, 10, 15, 71, attribute, 3, 4, 0});
  c.setColours(14, 0, 7, 0);
  c.printAt(12, 12, std::string_view(reason).substr(0, 58));
  c.printAt(14, 12, launcher_texts::kBackToMenu);
  try {
    c.waitKey();
  } catch (const F10Escape&) {
    // The window covers the frame's sides, so the frame is drawn anew.
    showMainFrameOnly(c);
    throw;
  }
}

}  // namespace

MenuForm launchComparison(TrvlState& state) {
  Console& c = state.console;
  std::string reason;
  try {
    setStartToken('1');
    try {
      showPleaseWait(c, c.pick(14, 7));
    } catch (const F10Escape&) {
      // Abandoned on the way: no start stays pending for trvlmod3.
      setStartToken(' ');
      throw;
    }
    reason = c.startProgram("trvlmod3");
    setStartToken(' ');
  } catch (const RecordFileError& failure) {
    reason = failure.what();
  }
  showLaunchFailure(c, reason);
  return MenuForm::Full;
}

}  // namespace trv
