// The comparison launcher: the start token "1" in COMPAT.DAT, the "Please
// Wait" window, and trvlmod3 started in place of trvl. When trvlmod3 cannot
// be started, or F10 abandons the start, the token is blanked again; a start
// that failed shows its reason until a key.
#include <string>

#include "main/launcher_texts.h"
#include "main/trvl.h"
#include "records/start_records.h"
#include "records/record_file.h"
#include "widgets/palette.h"
#include "widgets/window.h"

namespace trv {

namespace {

// The start token "1" from construction on. Until trvlmod3 is started it is
// blanked again however the scope is left, so that an F10 on the way leaves
// no start pending.
class PendingStart {
 public:
  PendingStart() { setStartToken('1'); }
  ~PendingStart() {
    if (!pending_) return;
    try {
      setStartToken(' ');
    } catch (const RecordFileError&) {
      // A file that took the token a moment ago and now refuses a blank
      // keeps it; trvlmod3 is not started either way.
    }
  }
  PendingStart(const PendingStart&) = delete;
  PendingStart& operator=(const PendingStart&) = delete;

  // Returns only when trvlmod3 could not be started, with the reason; the
  // token is then blanked again.
  std::string startTrvlmod3(TrvlState& state) {
    pending_ = false;
    std::string reason = state.programs.startProgram("trvlmod3", state.console.handOver());
    setStartToken(' ');
    return reason;
  }

 private:
  bool pending_ = true;
};

}  // namespace

// The reason in the place of the "Please Wait" window, widened to hold it.
// The window covers the frame's sides.
void showFailure(TrvlState& state, const std::string& reason) {
  Console& c = state.console;
  state.cover = Cover::Window;
  drawWindow(c, WindowSpec{.title = "",
                           .titlePlace = 2,
                           .top = 11,
                           .left = 10,
                           .bottom = 15,
                           .right = 71,
                           .attribute = c.attribute(palette::kWindowText),
                           .frameStyle = 3,
                           .shadow = 4,
                           .sound = 0});
  c.use(palette::kWindowText);
  c.printAt(12, 12, std::string_view(reason).substr(0, 58));
  printAt(c, launcher_texts::kBackToMenu);
  c.waitAnyKey();
}

MenuForm launchComparison(TrvlState& state) {
  Console& c = state.console;
  std::string reason;
  try {
    PendingStart start;
    showPleaseWait(c, c.attribute(palette::kWindowText));
    reason = start.startTrvlmod3(state);
  } catch (const RecordFileError& failure) {
    reason = failure.what();
  }
  showFailure(state, reason);
  return MenuForm::Full;
}

}  // namespace trv
