// Reading the terminfo entry of the terminal through libtinfo.
#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

#include "pc/keys.h"

namespace trv {

namespace {

// Turns a terminal name into plain values that need no further terminfo calls. setupterm makes the
// entry libtinfo's current one, the lookups read from it, and del_curterm frees it, so every
// lookup must stay between those two.
struct KeyCapability {
  const char* name;
  uint8_t scan;
};

// The PC scan code of each terminfo key string; F11 and F12 are the
// enhanced keyboard's 133 and 134.
constexpr KeyCapability kKeyCapabilities[] = {
    {"kf1", 59},
    {"kf2", 60},
    {"kf3", 61},
    {"kf4", 62},
    {"kf5", 63},
    {"kf6", 64},
    {"kf7", 65},
    {"kf8", 66},
    {"kf9", 67},
    {"kf10", 68},
    {"kf11", 133},
    {"kf12", 134},
    {"kcuu1", keys::kScanUp},
    {"kcud1", keys::kScanDown},
    {"kcub1", keys::kScanLeft},
    {"kcuf1", keys::kScanRight},
    {"khome", keys::kScanHome},
    {"kend", keys::kScanEnd},
    {"kpp", keys::kScanPgUp},
    {"knp", keys::kScanPgDn},
    {"kich1", keys::kScanIns},
    {"kdch1", keys::kScanDel},
};

std::string stringCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers null for an absent string and -1 cast to a pointer for a name that is no
  // string capability; both become empty.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

TerminfoFacts readTerminfo(const char* term, int fd) {
  TerminfoFacts facts;
  if (term == nullptr || *term == '\0') return facts;
  int error = 0;
  // With a non-null error pointer setupterm returns on failure; given null it would print a
  // message and exit the process.
  if (setupterm(term, fd, &error) != OK) return facts;
  const int colours = tigetnum("colors");
  facts.colours = colours > 0 ? colours : 0;
  for (const KeyCapability& key : kKeyCapabilities) {
    std::string bytes = stringCapability(key.name);
    if (!bytes.empty())
      facts.keys.emplace_back(std::move(bytes), InputEvent::extendedKey(key.scan));
  }
  facts.keypadOn = stringCapability("smkx");
  facts.keypadOff = stringCapability("rmkx");
  del_curterm(cur_term);
  return facts;
}

}  // namespace trv
