// Placeholder until this activity is built: the key beeps.
#include "main/trvl.h"

namespace trv {

MenuForm runRequestDialog(TrvlState& state) {
  state.console.beep();
  return MenuForm::Full;
}

}  // namespace trv
