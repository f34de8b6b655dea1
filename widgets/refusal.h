// The refusal of trvlmod2 and trvlmod3 when they are started by hand.
#pragma once

#include "pc/console.h"

namespace trv {

// In 7 on 0 on a cleared screen: the two lines that send the user to trvl.
void showRefusal(Console& console);

}  // namespace trv
