// The argument reader against CLI11 2.1, which read trvl's command line
// before it: the same tree of commands and options (trvl's shape: flags, a
// version and help at the top, commands with positional words, values and a
// flag, a command with two of its own) given the same words, every sequence
// of two from a list of awkward ones and thousands of longer ones drawn from
// it, must end the same way (read, help of the same command, version, a
// value missing, a flag refused with the same message) with the same words
// taken by the same options and left over in the same commands.
#include "cli/argument_reader.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <random>
#include <string>
#include <vector>

namespace trv {
namespace {

// Where the options of either tree put what they are given.
struct Values {
  // Several commands share a member: chart and forecast both fill persons and format, and names
  // fills format too. The values alone do not tell which command took a word; the counts that
  // commandsText prints do.
  bool mono = false, cover = false, quiet = false;
  std::vector<std::string> persons, names;
  std::string format, from, days, entry;
};

// The brackets keep the bounds of the words: one empty word gives "<>", no words give an empty
// text, and "a b" differs from "a" and "b".
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += "<" + word + ">";
  return text;
}

std::string valuesText(const Values& v) {
  return "mono=" + std::to_string(v.mono) + " cover=" + std::to_string(v.cover) +
         " quiet=" + std::to_string(v.quiet) + " persons=" + joined(v.persons) +
         " names=" + joined(v.names) + " format=" + v.format + " from=" + v.from +
         " days=" + v.days + " entry=" + v.entry;
}

// ---- The reader ----

std::string commandsText(const ArgumentCommand& command) {
  // One line for a command, in the same shape as the overload for CLI::App below. The two are
  // compared as plain text, so a change of wording or order in one needs the same change in the
  // other.
  std::string text = command.path() + ": parsed=" + std::to_string(command.parsed()) +
                     " chosen=" + (command.chosen() ? command.chosen()->path() : "-") +
                     " left=" + joined(command.leftOver());
  for (const ArgumentOption& option : command.options()) {
    text += " " + std::string(option.name()) + "*" + std::to_string(option.count());
  }
  return text + "\n";
}

// The tree is built anew for each call, since counts and left-over words stay in the command
// objects after a read. Options are added in the same order as in cli11Outcome, because
// commandsText prints them in the order they are listed.
std::string readerOutcome(const std::vector<std::string>& words) {
  Values v;
  ArgumentCommand app("trvl");
  app.setHelpFlag("-h,--help");
  app.setVersionFlag("--version", "trvl 1");
  app.addFlag("--mono", v.mono);
  ArgumentCommand& chart = app.addCommand("chart");
  ArgumentCommand& forecast = app.addCommand("forecast");
  for (ArgumentCommand* command : {&chart, &forecast}) {
    command->addPositional("PERSON", v.persons);
    command->addValue("-f,--format", v.format);
  }
  chart.addValue("--from", v.from);
  chart.addValue("--days", v.days);
  chart.addFlag("--cover", v.cover);
  chart.addFlag("-q,--quiet", v.quiet);
  ArgumentCommand& names = app.addCommand("names");
  names.addValue("-f,--format", v.format);
  ArgumentCommand& add = names.addCommand("add");
  add.addPositional("NAME", v.names);
  add.addValue("--entry", v.entry);
  ArgumentCommand& remove = names.addCommand("remove");
  remove.addPositional("N", v.names);

  std::string outcome;
  // A read ends in one of three results or in one of two exceptions. All five fall through to the
  // dump below, so what was stored before a refusal is compared too.
  try {
    switch (app.read(words)) {
      case ArgumentsRead::Command:
        outcome = "read";
        break;
      case ArgumentsRead::Help:
        outcome = "help of " + app.deepestChosen().path();
        break;
      case ArgumentsRead::Version:
        outcome = "version " + app.versionText();
        break;
    }
  } catch (const ArgumentValueMissing& e) {
    outcome = std::string("value missing ") + e.what();
  } catch (const ArgumentFlagRefused& e) {
    outcome = std::string("refused ") + e.what();
  }
  std::string text = outcome + "\n" + valuesText(v) + "\n";
  // The same order of commands as in the loop of cli11Outcome; the lines are matched by position.
  for (const ArgumentCommand* command : {&app, &chart, &forecast, &names, &add, &remove}) {
    text += commandsText(*command);
  }
  return text;
}

// ---- CLI11 ----

std::string path(const CLI::App* app) {
  // Parents are put in front while walking up: remove gives "remove", then "names remove", then
  // "trvl names remove".
  std::string path = app->get_name();
  for (const CLI::App* up = app->get_parent(); up != nullptr; up = up->get_parent()) {
    path = up->get_name() + " " + path;
  }
  return path;
}

std::string commandsText(const CLI::App* app) {
  // get_subcommands() without a filter returns the subcommands that were parsed, so its first
  // entry is the chosen one. remaining() does not descend by default, which keeps the left-over
  // words with the command that left them.
  std::string text = path(app) + ": parsed=" + std::to_string(app->parsed()) + " chosen=" +
                     (app->get_subcommands().empty() ? "-" : path(app->get_subcommands()[0])) +
                     " left=" + joined(app->remaining());
  for (const CLI::Option* option : app->get_options()) {
    // get_name() prefers the long name, so "-f,--format" prints as "--format"; a positional prints
    // its own name, such as PERSON.
    text += " " + option->get_name() + "*" + std::to_string(option->count());
  }
  return text + "\n";
}

// Stands in for CLI11's help text: just the path of the command asked about is compared, not the
// wording of its help.
std::string helpOf(const CLI::App* app, const std::string&, CLI::AppFormatMode) {
  return path(app);
}

std::string cli11Outcome(const std::vector<std::string>& words) {
  Values v;
  CLI::App app("", "trvl");
  // The formatter and the help flag are set before the subcommands are added, since a CLI11
  // subcommand takes both from its parent when it is created. Set later, the subcommands would
  // lack helpOf.
  app.formatter(std::make_shared<CLI::FormatterLambda>(helpOf));
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", "trvl 1");
  // At most one subcommand at this level; names gets the same limit below. That is why
  // commandsText needs to look at the first one alone.
  app.require_subcommand(0, 1);
  // Unknown words are kept in remaining() instead of raising an error, so they can be compared
  // with leftOver().
  app.allow_extras();
  app.add_flag("--mono", v.mono);
  const auto value = [](CLI::App* command, const std::string& names, std::string& text) {
    // A repeated option keeps its last value. Under CLI11's default policy the second one would
    // throw ArgumentMismatch, which is reported below as a missing value.
    command->add_option(names, text)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  };
  CLI::App* chart = app.add_subcommand("chart");
  CLI::App* forecast = app.add_subcommand("forecast");
  for (CLI::App* command : {chart, forecast}) {
    command->add_option("PERSON", v.persons);
    value(command, "-f,--format", v.format);
  }
  value(chart, "--from", v.from);
  value(chart, "--days", v.days);
  chart->add_flag("--cover", v.cover);
  chart->add_flag("-q,--quiet", v.quiet);
  CLI::App* names = app.add_subcommand("names");
  names->require_subcommand(0, 1);
  value(names, "-f,--format", v.format);
  CLI::App* add = names->add_subcommand("add");
  add->add_option("NAME", v.names);
  value(add, "--entry", v.entry);
  CLI::App* remove = names->add_subcommand("remove");
  remove->add_option("N", v.names);

  // CLI11 expects the program's name as the first entry and does not read it as an argument. The
  // pointers stay valid because words is not changed during the parse.
  std::vector<const char*> argv = {"trvl"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  std::string outcome = "read";
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    // help() passes on to the chosen subcommand and from there to its own, so for "names add -h"
    // this is "help of trvl names add".
    outcome = "help of " + app.help();
  } catch (const CLI::CallForVersion& e) {
    outcome = std::string("version ") + e.what();
  } catch (const CLI::ArgumentMismatch& e) {
    const std::string what = e.what();
    // CLI11 puts the option's name before a colon and its own wording after it. Just the name is
    // kept, to match what the reader's exception carries.
    outcome = "value missing " + what.substr(0, what.find(':'));
  } catch (const CLI::ConversionError& e) {
    // The whole message counts here, unlike above: a refused flag must give CLI11's text word for
    // word. Another kind of parse error is not caught and fails the test.
    outcome = std::string("refused ") + e.what();
  }
  std::string text = outcome + "\n" + valuesText(v) + "\n";
  for (const CLI::App* command :
       {static_cast<const CLI::App*>(&app), static_cast<const CLI::App*>(chart),
        static_cast<const CLI::App*>(forecast), static_cast<const CLI::App*>(names),
        static_cast<const CLI::App*>(add), static_cast<const CLI::App*>(remove)}) {
    text += commandsText(command);
  }
  return text;
}

// Words that each rule of reading turns on.
const std::vector<std::string> kWords = {"chart",
                                         "forecast",
                                         "names",
                                         "add",
                                         "remove",
                                         "--",
                                         "++",
                                         "-",
                                         "-7",
                                         "-h",
                                         "--help",
                                         "--help=x",
                                         "--version",
                                         "--version=0",
                                         "--version=x",
                                         "--mono",
                                         "--mono=x",
                                         "--mono=No",
                                         "--mono=12abc",
                                         "--mono=-99999999999999999999",
                                         "--cover",
                                         "--cover=t",
                                         "--cover=",
                                         "--cover={}",
                                         "-q",
                                         "-qf",
                                         "-fq",
                                         "-f",
                                         "-fcsv",
                                         "-f=x",
                                         "--format=json",
                                         "--format=",
                                         "--days",
                                         "--days=3",
                                         "--from",
                                         "--entry",
                                         "-hf",
                                         "--bogus",
                                         "-x",
                                         "@1",
                                         "Ann",
                                         "[a,b]",
                                         "[]",
                                         "[[c]]",
                                         "[a,,b,]",
                                         "{}",
                                         "%%",
                                         "",
                                         "---x",
                                         "--!",
                                         "-!",
                                         "--a b=c",
                                         "1970-01-01"};

void expectSame(const std::vector<std::string>& words) {
  const std::string ours = readerOutcome(words);
  const std::string theirs = cli11Outcome(words);
  // The words are printed in brackets, so a failing line can be rebuilt even when it holds empty
  // words or blanks.
  EXPECT_EQ(ours, theirs) << "words: " << joined(words);
}

// With the 53 words of the list this makes 53 single words and 53 * 53 = 2809 ordered pairs, 2862
// comparisons. Both orders matter, as a word can be the value of the one before it.
TEST(ArgumentReader, ReadsEveryPairOfWordsAsCli11Does) {
  for (const std::string& first : kWords) {
    expectSame({first});
    for (const std::string& second : kWords) expectSame({first, second});
  }
}

TEST(ArgumentReader, ReadsLongerCommandLinesAsCli11Does) {
  // A fixed seed draws the same lines on each run with the same standard library, so a failure can
  // be repeated.
  std::mt19937 random(21);
  std::uniform_int_distribution<size_t> pick(0, kWords.size() - 1);
  // One and two words are covered in full by the test above.
  std::uniform_int_distribution<int> length(3, 9);
  for (int line = 0; line < 4000; ++line) {
    std::vector<std::string> words;
    for (int n = length(random); n > 0; --n) words.push_back(kWords[pick(random)]);
    expectSame(words);
    // Stops at the first line that differs, since one difference in a rule would likely show again
    // in many of the lines left.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace trv
