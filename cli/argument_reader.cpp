// The command tree and the reading of the words into it.
#include "cli/argument_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace trv {

namespace {

// A character that may start an option's name.
bool startsName(char c) { return c != '-' && c != '!' && c != ' ' && c != '\n'; }

// "--name" or "--name=value".
bool splitLong(const std::string& word, std::string& name, std::string& value) {
  // The size test keeps a bare "--" out, and the test of the third character refuses words such as
  // "---x".
  if (word.size() <= 2 || word.compare(0, 2, "--") != 0 || !startsName(word[2])) return false;
  const size_t equals = word.find('=');
  if (equals == std::string::npos) {
    name = word.substr(2);
    value.clear();
  } else {
    // In "--format=csv" the equals sign is at 8, so the name is the 6 characters from 2, "format",
    // and the value is "csv". "--format=" gives an empty value, just as "--format" does.
    name = word.substr(2, equals - 2);
    value = word.substr(equals + 1);
  }
  return true;
}

// "-n" or "-nrest".
bool splitShort(const std::string& word, std::string& name, std::string& rest) {
  if (word.size() <= 1 || word[0] != '-' || !startsName(word[1])) return false;
  name = word.substr(1, 1);
  // "-fcsv" gives the name "f" and the rest "csv". Whether that rest is a value or more short
  // options is settled in readOption, which knows the option's kind.
  rest = word.substr(2);
  return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A flag's word as yes or no: true, yes, on, enable, t, y, + or a whole
// number above 0 (its digits read as far as they go, after any blanks), or
// their opposites, in any case; nothing for any other word. A number too
// large for 64 bits counts by its sign.
std::optional<bool> flagWord(const std::string& word) {
  std::string low = word;
  std::transform(low.begin(), low.end(), low.begin(), lower);
  // Single characters are settled here because strtoll finds no number in a lone "+" or "-".
  if (low.size() == 1) {
    const char c = low[0];
    if ((c >= '1' && c <= '9') || c == 't' || c == 'y' || c == '+') return true;
    if (c == '0' || c == 'f' || c == 'n' || c == '-') return false;
    return std::nullopt;
  }
  if (low == "true" || low == "on" || low == "yes" || low == "enable") return true;
  if (low == "false" || low == "off" || low == "no" || low == "disable") return false;
  const char* start = low.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise pass for an overflow.
  errno = 0;
  const long long n = std::strtoll(start, &end, 10);
  // No digits were read, as with an empty word or "maybe". "12abc" does pass, as 12, and so means
  // yes.
  if (end == start) return std::nullopt;
  return errno == ERANGE ? word[0] != '-' : n > 0;
}

}  // namespace

// Calls each(name) for each name of "-f,--format" until it returns true.
template <typename Each>
bool anyName(std::string_view names, Each each) {
  while (!names.empty()) {
    const size_t comma = names.find(',');
    if (each(names.substr(0, comma))) return true;
    // The last name must leave here: npos + 1 wraps to 0, so remove_prefix would remove nothing
    // and the loop would never end.
    if (comma == std::string_view::npos) return false;
    names.remove_prefix(comma + 1);
  }
  return false;
}

bool isLongName(std::string_view name) { return name.size() > 2 && name.substr(0, 2) == "--"; }
bool isShortName(std::string_view name) { return name.size() == 2 && name[0] == '-'; }

ArgumentOption::ArgumentOption(ArgumentKey, Kind kind, std::string_view names)
    : kind_(kind), names_(names), name_(names) {
  // A positional keeps the whole of names as its name, as it is not a list to be split at commas.
  if (kind == Kind::Positional) return;
  // The first long name, or the first short one of an option without.
  if (!anyName(names,
               [&](std::string_view name) { return isLongName(name) && (name_ = name, true); })) {
    // Reached only when no long name was found. "-f,--format" is called "--format" wherever it
    // stands in the list, and "-f,-g" is called "-f".
    anyName(names,
            [&](std::string_view name) { return isShortName(name) && (name_ = name, true); });
  }
}

bool ArgumentOption::hasShort(char letter) const {
  return kind_ != Kind::Positional && anyName(names_, [letter](std::string_view name) {
           return isShortName(name) && name[1] == letter;
         });
}

bool ArgumentOption::hasLong(std::string_view name) const {
  return kind_ != Kind::Positional && anyName(names_, [name](std::string_view given) {
           return isLongName(given) && given.substr(2) == name;
         });
}

// Takes the name with its dashes, whereas hasLong wants it without them and hasShort wants the
// letter alone. A name without dashes can match only a positional.
bool ArgumentOption::isNamed(std::string_view name) const {
  if (name.size() > 2 && name.substr(0, 2) == "--") return hasLong(name.substr(2));
  if (name.size() > 1 && name[0] == '-') return name.size() == 2 && hasShort(name[1]);
  return kind_ == Kind::Positional && name == names_;
}

void ArgumentOption::take(std::string word) {
  // A positional "[a,b]" is the words a and b, each read again so.
  if (kind_ == Kind::Positional && !word.empty() && word.front() == '[' && word.back() == ']') {
    std::string_view inner(word);
    // The pieces are views into word, which lives until the loop ends, and each is copied before
    // the recursive call. "[a,,b]" stores a and b, and "[]" stores nothing.
    inner = inner.substr(1, inner.size() - 2);
    while (!inner.empty()) {
      const size_t comma = inner.find(',');
      const std::string_view piece = inner.substr(0, comma);
      if (!piece.empty()) take(std::string(piece));
      if (comma == std::string_view::npos) break;
      inner.remove_prefix(comma + 1);
    }
    return;
  }
  results_.push_back(std::move(word));
}

// Writes the collected words to the caller's variables. An option that was not given leaves its
// variable untouched, so a default set beforehand stays. False means that a version flag was
// answered with yes, and stops the delivery.
bool ArgumentOption::deliver() {
  if (results_.empty()) return true;
  switch (kind_) {
    case Kind::Value:
      *text_ = results_.back();
      return true;
    case Kind::Positional:
      *words_ = results_;
      return true;
    case Kind::Flag:
      break;
  }
  if (flag_ == nullptr && !version_) return true;  // the help flag, which is only counted
  // The last word of a repeated flag decides, but the message below lists them all: "--x
  // --x=maybe" is refused with "--x = true,maybe".
  const std::optional<bool> yes = flagWord(results_.back());
  if (!yes) {
    std::string given;
    for (const std::string& word : results_) given += (given.empty() ? "" : ",") + word;
    throw ArgumentFlagRefused("Could not convert: " + std::string(name()) + " = " + given);
  }
  // "--version=no" counts as not asked, and delivery goes on.
  if (version_) return !*yes;
  *flag_ = *yes;
  return true;
}

ArgumentCommand::ArgumentCommand(std::string_view name) : name_(name), parent_(nullptr) {}

ArgumentCommand::ArgumentCommand(ArgumentKey, std::string_view name, ArgumentCommand* parent)
    : name_(name), parent_(parent) {
  // The help names are copied when the command is made, so the parent's setHelpFlag must be called
  // before addCommand for the new command to have the flag.
  if (!parent->helpNames_.empty()) setHelpFlag(parent->helpNames_);
}

ArgumentCommand& ArgumentCommand::addCommand(std::string_view name) {
  // The new command keeps a pointer to this one, which must therefore stay at its address as long
  // as the tree is used.
  return commands_.emplace_back(ArgumentKey{}, name, this);
}

ArgumentOption& ArgumentCommand::add(ArgumentOption::Kind kind, std::string_view names) {
  return options_.emplace_back(ArgumentKey{}, kind, names);
}

const ArgumentOption& ArgumentCommand::addValue(std::string_view names, std::string& text) {
  ArgumentOption& option = add(ArgumentOption::Kind::Value, names);
  // Only the address is kept and it is written in deliver, so the caller's string must outlive the
  // reading. The same holds for flags and positional words.
  option.text_ = &text;
  return option;
}

const ArgumentOption& ArgumentCommand::addFlag(std::string_view names, bool& flag) {
  ArgumentOption& option = add(ArgumentOption::Kind::Flag, names);
  option.flag_ = &flag;
  return option;
}

const ArgumentOption& ArgumentCommand::addPositional(std::string_view name,
                                                     std::vector<std::string>& words) {
  ArgumentOption& option = add(ArgumentOption::Kind::Positional, name);
  option.words_ = &words;
  return option;
}

void ArgumentCommand::setHelpFlag(std::string_view names) {
  helpNames_ = names;
  // help_ points into options_, so adding further options must not move the ones already there.
  help_ = &add(ArgumentOption::Kind::Flag, names);
}

void ArgumentCommand::setVersionFlag(std::string_view names, std::string text) {
  versionText_ = std::move(text);
  add(ArgumentOption::Kind::Flag, names).version_ = true;
}

std::string ArgumentCommand::path() const {
  std::string path(name_);
  for (const ArgumentCommand* up = parent_; up != nullptr; up = up->parent_) {
    path = std::string(up->name_) + " " + path;
  }
  return path;
}

const ArgumentCommand& ArgumentCommand::deepestChosen() const {
  const ArgumentCommand* command = this;
  while (command->chosen() != nullptr) command = command->chosen();
  return *command;
}

const ArgumentOption* ArgumentCommand::option(std::string_view name) const {
  for (const ArgumentOption& option : options_) {
    if (option.isNamed(name)) return &option;
  }
  return nullptr;
}

ArgumentCommand* ArgumentCommand::commandNamed(const std::string& word, bool skipRead) const {
  for (const ArgumentCommand& command : commands_) {
    // With skipRead, a command whose words have already been read is passed over, so its name
    // given again is no longer taken for a command.
    if (command.name_ == word && (!command.parsed() || !skipRead)) {
      return const_cast<ArgumentCommand*>(&command);
    }
  }
  return nullptr;
}

// A command here, or above while this one has chosen its own.
bool ArgumentCommand::namesCommand(const std::string& word, bool skipRead) const {
  if (roomForCommand() && commandNamed(word, skipRead) != nullptr) return true;
  // A name known only further up still counts as a command here. readCommand then finds none of
  // its own and returns false, which hands the word up.
  return parent_ != nullptr && parent_->namesCommand(word, skipRead);
}

ArgumentCommand::Word ArgumentCommand::kindOf(const std::string& word) const {
  std::string name, rest;
  if (word == "--") return Word::EndOfOptions;
  // Tested before the options, so a word that names an available command is never taken for an
  // option.
  if (namesCommand(word, true)) return Word::Command;
  if (splitLong(word, name, rest)) return Word::Long;
  if (splitShort(word, name, rest)) {
    // "-7" is a number, unless an option has the digit for its name.
    if (name[0] >= '0' && name[0] <= '9' && option(std::string("-") + name[0]) == nullptr) {
      return Word::Plain;
    }
    return Word::Short;
  }
  // Without a parent there is no command to end, and "++" is a plain word.
  if (word == "++" && parent_ != nullptr) return Word::EndOfCommand;
  return Word::Plain;
}

bool ArgumentCommand::wantsPositional() const {
  return std::any_of(options_.begin(), options_.end(), [](const ArgumentOption& option) {
    return option.positional() && option.count() == 0;
  });
}

ArgumentsRead ArgumentCommand::read(std::vector<std::string> words) {
  // The words are taken from the back.
  std::reverse(words.begin(), words.end());
  // Without a parent, readWord uses up at least part of a word on each call and never returns
  // false, so the loop below needs no break.
  ++parsed_;
  bool positionalOnly = false;
  while (!words.empty()) readWord(words, positionalOnly);
  // Delivery waits until all words are read and comes before the help test. Version therefore wins
  // over help, and a refused flag word throws even when help was asked for.
  if (!deliver()) return ArgumentsRead::Version;
  return helpAsked(false) ? ArgumentsRead::Help : ArgumentsRead::Command;
}

void ArgumentCommand::readWords(std::vector<std::string>& words) {
  ++parsed_;
  // Each command has its own switch, so a "--" read in a command does not make the words after its
  // return plain for the parent.
  bool positionalOnly = false;
  while (!words.empty()) {
    if (!readWord(words, positionalOnly)) break;
  }
}

// False when the word is for the command above.
bool ArgumentCommand::readWord(std::vector<std::string>& words, bool& positionalOnly) {
  const Word kind = positionalOnly ? Word::Plain : kindOf(words.back());
  switch (kind) {
    case Word::EndOfOptions:
      words.pop_back();
      positionalOnly = true;
      // A command that has its first positional word ends there.
      if (!wantsPositional() && parent_ != nullptr) return false;
      leftOver_.push_back("--");
      return true;
    case Word::EndOfCommand:
      words.pop_back();
      return false;
    case Word::Command:
      return readCommand(words);
    case Word::Long:
    case Word::Short:
      readOption(words, kind);
      return true;
    case Word::Plain:
      return readPositional(words);
  }
  return true;
}

bool ArgumentCommand::readPositional(std::vector<std::string>& words) {
  for (ArgumentOption& option : options_) {
    if (option.positional()) {
      // The first positional takes every plain word that reaches this command, so the lookups
      // below matter only for commands without one.
      option.take(std::move(words.back()));
      words.pop_back();
      return true;
    }
  }
  // A command's name after "--" is read as the command, though not chosen.
  if (ArgumentCommand* command = commandNamed(words.back(), false);
      command != nullptr && roomForCommand()) {
    words.pop_back();
    command->readWords(words);
    return true;
  }
  const ArgumentCommand* above = parent_ != nullptr ? parent_ : this;
  if (const ArgumentCommand* command = above->commandNamed(words.back(), false);
      command != nullptr && command->parent_->roomForCommand()) {
    // The word stays in the list for the parent to read again.
    return false;
  }
  leftOver_.push_back(std::move(words.back()));
  words.pop_back();
  return true;
}

bool ArgumentCommand::readCommand(std::vector<std::string>& words) {
  ArgumentCommand* command = commandNamed(words.back(), true);
  // The name belongs to a command above, so the word is left in place and this command's reading
  // ends.
  if (command == nullptr) return false;
  words.pop_back();
  chosen_.push_back(command);
  command->readWords(words);
  return true;
}

void ArgumentCommand::readOption(std::vector<std::string>& words, Word kind) {
  // Copied because the word is popped before it is used, and an unknown option goes to leftOver_
  // whole.
  const std::string word = words.back();
  std::string name, value, rest;
  if (kind == Word::Long) {
    splitLong(word, name, value);
  } else {
    splitShort(word, name, rest);
  }
  const auto named = std::find_if(options_.begin(), options_.end(), [&](const ArgumentOption& o) {
    return kind == Word::Long ? o.hasLong(name) : o.hasShort(name[0]);
  });
  words.pop_back();
  if (named == options_.end()) {
    leftOver_.push_back(word);
    return;
  }
  ArgumentOption& option = *named;
  if (option.kind_ == ArgumentOption::Kind::Flag) {
    // A flag never takes the next word: "--x no" is the flag with "true" followed by the separate
    // word "no", while "--x=no" gives "no".
    option.take(value.empty() || value == "{}" ? "true" : value);
  } else if (!value.empty()) {
    option.take(value);
  } else if (!rest.empty()) {
    option.take(rest);
    rest.clear();
  } else {
    if (words.empty()) throw ArgumentValueMissing(std::string(option.name()));
    // The next word is the value whatever it looks like, even if it starts with a dash or names a
    // command.
    option.take(std::move(words.back()));
    words.pop_back();
  }
  // Only a flag still has a rest here. "-vq" with the flag v puts "-q" back as the next word, so
  // joined short flags are read one at a time.
  if (!rest.empty()) words.push_back("-" + rest);
}

bool ArgumentCommand::deliver() {
  // This command's options come before those of its subcommands, and the first false ends the
  // walk, leaving later variables unwritten.
  for (ArgumentOption& option : options_) {
    if (!option.deliver()) return false;
  }
  for (ArgumentCommand& command : commands_) {
    if (!command.deliver()) return false;
  }
  return true;
}

// The help flag given in this command or one chosen under it; asked: in one
// above.
bool ArgumentCommand::helpAsked(bool asked) const {
  if (help_ != nullptr && help_->count() > 0) asked = true;
  // The answer is carried down the chain of chosen commands, so help given at any level of it
  // counts, whichever command is deepest.
  if (const ArgumentCommand* command = chosen()) return command->helpAsked(asked);
  return asked;
}

}  // namespace trv
