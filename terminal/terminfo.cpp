// Reading the terminfo entry of the terminal through libtinfo, which is
// loaded when a terminal is first read: linked into the programs, it would
// be loaded at every start, the command line's too.
#include "terminal/terminfo.h"

#include <curses.h>
#include <dlfcn.h>
#include <term.h>

#include <stdexcept>

#include "pc/keys.h"

namespace trv {

namespace {

// Debian's libtinfo6.
constexpr const char* kTinfoLibrary = "libtinfo.so.6";

// The functions of libtinfo that the terminal uses, and the terminal it
// sets up.
struct Tinfo {
  decltype(&::setupterm) setupterm;
  decltype(&::tigetstr) tigetstr;
  decltype(&::tigetnum) tigetnum;
  decltype(&::tigetflag) tigetflag;
  decltype(&::tiparm) tiparm;
  decltype(&::del_curterm) del_curterm;
  TERMINAL** cur_term;
};

template <typename Symbol>
void find(void* library, const char* name, Symbol& symbol) {
  symbol = reinterpret_cast<Symbol>(dlsym(library, name));
  if (symbol == nullptr) {
    throw std::runtime_error(std::string(kTinfoLibrary) + ": " + dlerror());
  }
}

Tinfo loadTinfo() {
  // Kept for the rest of the run: the capabilities are expanded through it.
  void* library = dlopen(kTinfoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error(dlerror());
  Tinfo tinfo{};
  find(library, "setupterm", tinfo.setupterm);
  find(library, "tigetstr", tinfo.tigetstr);
  find(library, "tigetnum", tinfo.tigetnum);
  find(library, "tigetflag", tinfo.tigetflag);
  find(library, "tiparm", tinfo.tiparm);
  find(library, "del_curterm", tinfo.del_curterm);
  find(library, "cur_term", tinfo.cur_term);
  return tinfo;
}

const Tinfo& tinfo() {
  static const Tinfo library = loadTinfo();
  return library;
}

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
  const char* value = tinfo().tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(value);
}

// RGB is a flag in some entries, a number (bits per colour) or a string in
// others; a colour count of 2^24 says the same.
bool hasDirectColour(int colours) {
  if (colours >= 1 << 24 || tinfo().tigetflag("RGB") > 0 || tinfo().tigetnum("RGB") > 0) {
    return true;
  }
  const char* value = tinfo().tigetstr("RGB");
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
  const Tinfo& t = tinfo();
  int error = 0;
  if (t.setupterm(term, fd, &error) != OK) return facts;
  facts.known = true;
  const int colours = t.tigetnum("colors");
  facts.colours = colours > 0 ? colours : 0;
  facts.directColour = hasDirectColour(facts.colours);
  facts.backColourErase = t.tigetflag("bce") > 0;
  facts.wrapsAtOnce = t.tigetflag("am") > 0 && t.tigetflag("xenl") <= 0;
  for (const StringCapability& capability : kStringCapabilities) {
    facts.*capability.field = stringCapability(capability.name);
  }
  for (const KeyCapability& key : kKeyCapabilities) {
    std::string bytes = stringCapability(key.name);
    if (!bytes.empty())
      facts.keys.emplace_back(std::move(bytes), InputEvent::extendedKey(key.scan));
  }
  t.del_curterm(*t.cur_term);
  return facts;
}

std::string expandCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* expanded = tinfo().tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : std::string(expanded);
}

}  // namespace trv
