// Reading the terminfo entry of the terminal through libtinfo.
#include "terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include "pc/keys.h"

namespace trv {

namespace {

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

struct StringCapability {
  const char* name;
  std::string TerminfoFacts::*field;
};

constexpr StringCapability kStringCapabilities[] = {
    {"cup", &TerminfoFacts::cursorAddress},
    {"clear", &TerminfoFacts::clearScreen},
    {"cr", &TerminfoFacts::carriageReturn},
    {"cud1", &TerminfoFacts::cursorDown},
    {"cuf1", &TerminfoFacts::cursorRight},
    {"cuf", &TerminfoFacts::cursorRightBy},
    {"civis", &TerminfoFacts::cursorInvisible},
    {"cnorm", &TerminfoFacts::cursorNormal},
    {"sgr0", &TerminfoFacts::attributesOff},
    {"bold", &TerminfoFacts::bold},
    {"blink", &TerminfoFacts::blink},
    {"rev", &TerminfoFacts::reverse},
    {"setaf", &TerminfoFacts::foreground},
    {"setab", &TerminfoFacts::background},
    {"smacs", &TerminfoFacts::lineDrawingOn},
    {"rmacs", &TerminfoFacts::lineDrawingOff},
    {"enacs", &TerminfoFacts::lineDrawingEnable},
    {"acsc", &TerminfoFacts::lineDrawingChars},
    {"smcup", &TerminfoFacts::enterFullScreen},
    {"rmcup", &TerminfoFacts::leaveFullScreen},
    {"smkx", &TerminfoFacts::keypadOn},
    {"rmkx", &TerminfoFacts::keypadOff},
    {"kmous", &TerminfoFacts::mouseReport},
};

std::string stringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(value);
}

// RGB is a flag in some entries, a number (bits per colour) or a string in
// others; a colour count of 2^24 says the same.
bool hasDirectColour(int colours) {
  if (colours >= 1 << 24 || tigetflag("RGB") > 0 || tigetnum("RGB") > 0) return true;
  const char* value = tigetstr("RGB");
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::string withoutPadding(std::string_view capability) {
  std::string out;
  size_t at = 0;
  while (at < capability.size()) {
    if (capability.substr(at, 2) == "$<") {
      const size_t close = capability.find('>', at + 2);
      const std::string_view delay =
          close == std::string_view::npos ? "" : capability.substr(at + 2, close - at - 2);
      if (!delay.empty() && delay.find_first_not_of("0123456789.*/") == std::string_view::npos) {
        at = close + 1;
        continue;
      }
    }
    out += capability[at++];
  }
  return out;
}

TerminfoFacts readTerminfo(const char* term, int fd) {
  TerminfoFacts facts;
  if (term == nullptr || *term == '\0') return facts;
  int error = 0;
  if (setupterm(term, fd, &error) != OK) return facts;
  facts.known = true;
  const int colours = tigetnum("colors");
  facts.colours = colours > 0 ? colours : 0;
  facts.directColour = hasDirectColour(facts.colours);
  facts.backColourErase = tigetflag("bce") > 0;
  facts.wrapsAtOnce = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  for (const StringCapability& capability : kStringCapabilities) {
    facts.*capability.field = stringCapability(capability.name);
  }
  for (const KeyCapability& key : kKeyCapabilities) {
    std::string bytes = stringCapability(key.name);
    if (!bytes.empty())
      facts.keys.emplace_back(std::move(bytes), InputEvent::extendedKey(key.scan));
  }
  del_curterm(cur_term);
  return facts;
}

std::string expandCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : std::string(expanded);
}

}  // namespace trv
