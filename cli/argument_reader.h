// The reader of the command line's words: a tree of commands, each with its
// options (a value, a flag) and its list of positional words, and the
// reading of the words into it.
//
// The words are read by the rules trvl's command line has always had (those
// of CLI11 2.1, which read them before): a command's name chooses it, and
// the words after it are its own until one belongs to no command below the
// top; "--name=value", "--name value", "-nvalue" and "-n value" give a value
// (the word after an option that takes one is its value, whatever it is);
// "-ab" gives the flags -a and -b; "--" ends the options (and, once the
// command has its first positional word, the command); "-" alone and "-7"
// are positional words; a positional word "[a,b]" is the words a and b. What
// a command cannot take is kept as left over, in the command it reached.
// The tree is small and made anew for each reading, with no table built at
// start-up.
#pragma once

#include <cstddef>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trv {

// An option given without its value ("--days" as the last word). what() is
// the option's name.
struct ArgumentValueMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A flag given a value that is no yes or no ("--cover=maybe"); what() says
// "Could not convert: --cover = maybe".
struct ArgumentFlagRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ArgumentCommand;

// Lets only ArgumentCommand make the parts of its tree.
class ArgumentKey {
  friend class ArgumentCommand;
  ArgumentKey() = default;
};

class ArgumentOption {
 public:
  enum class Kind { Value, Flag, Positional };

  ArgumentOption(ArgumentKey, Kind kind, std::string_view names);

  // "--format", or "-f" for an option of a short name alone, or the
  // positional words' name.
  std::string_view name() const { return name_; }
  bool positional() const { return kind_ == Kind::Positional; }
  // How often it was given (for positional words: how many it took).
  size_t count() const { return results_.size(); }

 private:
  friend class ArgumentCommand;
  bool hasShort(char letter) const;
  bool hasLong(std::string_view name) const;
  // "--cover", "-f" or "PERSON" as a command looks an option up.
  bool isNamed(std::string_view name) const;
  void take(std::string word);
  // Hands the words given to where the option keeps them; false for the
  // version flag given a yes. Throws ArgumentFlagRefused.
  bool deliver();

  Kind kind_;
  std::string_view names_;  // "-f,--format", or the positional words' name
  std::string_view name_;
  std::vector<std::string> results_;
  std::string* text_ = nullptr;
  bool* flag_ = nullptr;
  std::vector<std::string>* words_ = nullptr;
  bool version_ = false;
};

// What a reading ended in: the command read, or the help or the version
// asked for (help() then names the command whose help it is).
enum class ArgumentsRead { Command, Help, Version };

class ArgumentCommand {
 public:
  // The top of the tree: the program, by its name.
  explicit ArgumentCommand(std::string_view name);
  ArgumentCommand(ArgumentKey, std::string_view name, ArgumentCommand* parent);
  ArgumentCommand(const ArgumentCommand&) = delete;
  ArgumentCommand& operator=(const ArgumentCommand&) = delete;

  // Names such as "-f,--format" or "--from"; they must outlive the tree, as
  // literals do.
  ArgumentCommand& addCommand(std::string_view name);
  const ArgumentOption& addValue(std::string_view names, std::string& text);
  const ArgumentOption& addFlag(std::string_view names, bool& flag);
  const ArgumentOption& addPositional(std::string_view name, std::vector<std::string>& words);
  // The help flag, which every command added after it has too, and the
  // version flag of this command alone.
  void setHelpFlag(std::string_view names);
  void setVersionFlag(std::string_view names, std::string text);

  // Reads the words after the program's name into the tree, each option's
  // words handed to where it keeps them. Throws ArgumentValueMissing and
  // ArgumentFlagRefused.
  ArgumentsRead read(std::vector<std::string> words);
  // After ArgumentsRead::Version: the version's text.
  const std::string& versionText() const { return versionText_; }

  std::string_view name() const { return name_; }
  const ArgumentCommand* parent() const { return parent_; }
  // "trvl", "trvl chart", "trvl names add".
  std::string path() const;
  // Whether its name was read, and the command chosen under it by its
  // name, if one was (a command reached after "--" is read but not
  // chosen).
  bool parsed() const { return parsed_ > 0; }
  const ArgumentCommand* chosen() const { return chosen_.empty() ? nullptr : chosen_.front(); }
  // The deepest command chosen from this one down.
  const ArgumentCommand& deepestChosen() const;
  const std::vector<std::string>& leftOver() const { return leftOver_; }
  const std::list<ArgumentOption>& options() const { return options_; }
  // The option of that name ("--cover"), or none.
  const ArgumentOption* option(std::string_view name) const;

 private:
  enum class Word { Plain, EndOfOptions, EndOfCommand, Command, Long, Short };

  ArgumentOption& add(ArgumentOption::Kind kind, std::string_view names);

  Word kindOf(const std::string& word) const;
  bool namesCommand(const std::string& word, bool skipRead) const;
  ArgumentCommand* commandNamed(const std::string& word, bool skipRead) const;
  bool roomForCommand() const { return chosen_.size() < kMostCommands; }
  bool wantsPositional() const;
  void readWords(std::vector<std::string>& words);
  bool readWord(std::vector<std::string>& words, bool& positionalOnly);
  bool readPositional(std::vector<std::string>& words);
  bool readCommand(std::vector<std::string>& words);
  void readOption(std::vector<std::string>& words, Word kind);
  // Hands every option's words on, this command's first, then those of the
  // commands under it; false when the version was asked for.
  bool deliver();
  bool helpAsked(bool asked) const;

  // A command chooses one command under it at most.
  static constexpr size_t kMostCommands = 1;

  std::string_view name_;
  ArgumentCommand* parent_;
  std::list<ArgumentCommand> commands_;
  std::list<ArgumentOption> options_;
  std::string_view helpNames_;
  const ArgumentOption* help_ = nullptr;
  std::string versionText_;
  int parsed_ = 0;
  std::vector<ArgumentCommand*> chosen_;
  std::vector<std::string> leftOver_;
};

}  // namespace trv
