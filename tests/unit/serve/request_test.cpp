// The requests of trvl serve read into the command line's arguments, and
// the tokens found in them.
#include "serve/request.h"

#include <gtest/gtest.h>

namespace trv::serve {
namespace {

using Arguments = std::vector<std::string>;

// Options come out in an order of their own, not the query's: days before from in the query still
// gives --from before --days. The "--" ahead of the persons keeps a typed name such as --help from
// being read as an option.
TEST(ServeRequest, QueriesGiveTheCommandsArgumentsWithPersonsAfterTheOptions) {
  struct Case {
    ApiCommand command;
    std::string query;
    Arguments arguments;
  };
  for (const Case& c : std::vector<Case>{
           {ApiCommand::Chart,
            "name=Ann+Lee&birth=1970-01-01",
            {"chart", "--", "Ann Lee", "1970-01-01"}},
           {ApiCommand::Chart,
            "entry=3&days=90&from=2026-01-01&spacing=lines&cover=1&format=pdf",
            {"chart", "--from=2026-01-01", "--days=90", "--spacing=lines", "--cover",
             "--format=pdf", "--", "@3"}},
           {ApiCommand::Chart, "entry=ann%20lee&cover=0", {"chart", "--", "@ann lee"}},
           {ApiCommand::ChartCalendar,
            "entry=1&days=365",
            {"chart", "--days=365", "--format=ics", "--", "@1"}},
           {ApiCommand::Forecast,
            "name=--help&birth=-f&date=today",
            {"forecast", "--date=today", "--", "--help", "-f"}},
           {ApiCommand::Compat,
            "entry=1&name2=Bob&birth2=07041968&format=json",
            {"compat", "--format=json", "--", "@1", "Bob", "07041968"}},
           {ApiCommand::Names, "format=csv", {"names", "--format=csv"}},
           {ApiCommand::Names, "", {"names"}},
       }) {
    // An entry becomes one argument with @ before it, so entry=3 gives @3, while a typed person
    // gives two, name and birth. A switch such as cover gives --cover for 1 and nothing for 0.
    EXPECT_EQ(commandArguments(c.command, parseQuery(c.query)), c.arguments) << c.query;
  }
}

TEST(ServeRequest, BadQueriesAreRefusedWithWhatIsWrong) {
  struct Case {
    ApiCommand command;
    std::string query;
    int status;
    std::string message;
  };
  // Each query has one thing wrong, and the message names the parameter to blame. For a missing
  // partner that is the one given: name alone is told to bring birth, birth alone to bring name.
  for (const Case& c : std::vector<Case>{
           {ApiCommand::Chart, "entry=1&colour=red", 400,
            "parameter colour \"red\": not a parameter of /api/v1/chart"},
           {ApiCommand::Chart, "entry=1&entry=2", 400, "parameter entry: given twice"},
           {ApiCommand::Chart, "name=Ann", 400, "parameter name \"Ann\": give birth with it"},
           {ApiCommand::Chart, "birth=1970-01-01", 400,
            "parameter birth \"1970-01-01\": give name with it"},
           {ApiCommand::Chart, "days=3", 400, "parameter name: give name and birth, or entry"},
           {ApiCommand::Chart, "entry=1&name=Ann", 400,
            "parameter entry \"1\": give a name and birth, or an entry, not both"},
           {ApiCommand::Forecast, "name=@2&birth=1970-01-01", 400,
            "parameter name \"@2\": a typed name cannot start with @; give entry=N"},
           {ApiCommand::Chart, "entry=1&cover=maybe", 400,
            "parameter cover \"maybe\": give 1 or 0"},
           {ApiCommand::ChartCalendar, "entry=1&format=csv", 400,
            "parameter format \"csv\": the calendar's format is ics"},
           {ApiCommand::Compat, "entry=1", 400, "parameter name2: give name and birth, or entry"},
           {ApiCommand::Chart, "entry=%zz", 400, "the query is not well-formed"},
       }) {
    // Reading and translating both stand inside the try, so a refusal from either counts, as for
    // the broken escape %zz.
    try {
      commandArguments(c.command, parseQuery(c.query));
      ADD_FAILURE() << c.query << " was taken";
    } catch (const RequestError& e) {
      EXPECT_EQ(e.status, c.status) << c.query;
      // The expected side is a std::string, so the texts are compared and not two pointers.
      EXPECT_EQ(e.what(), c.message) << c.query;
    }
  }
}

// A query at the end of a buffer, with no NUL after it, is read to its end
// and no further: the sanitizer run sees any byte read past it.
TEST(ServeRequest, AQueryIsReadToItsEndAndNoFurther) {
  const std::string text = "days=40&format=csv&token=abc";
  // The vector holds the 28 characters and no terminator, unlike the string it is copied from.
  const std::vector<char> buffer(text.begin(), text.end());
  const std::string_view all(buffer.data(), buffer.size());
  // The first 7 characters are days=40, with an & right after them in the buffer. A parser that
  // ran on would bring more than this one parameter.
  EXPECT_EQ(parseQuery(all.substr(0, 7)), (Parameters{{"days", "40"}}));
  EXPECT_EQ(parseQuery(all.substr(0, 0)), Parameters{});
  // From 19 on comes token=abc, which ends where the buffer ends, so one byte too many here lies
  // outside the vector's contents.
  EXPECT_EQ(parseQuery(all.substr(19)), (Parameters{{"token", "abc"}}));
  // The first 18 characters stop just before the & that leads to the token, so the token further
  // on in the buffer must not be found.
  EXPECT_EQ(queryToken(all.substr(0, 18)), std::nullopt);
  EXPECT_EQ(queryToken(all.substr(19)), "abc");
}

TEST(ServeRequest, ANewNameComesAsAFormOrAJsonObject) {
  EXPECT_EQ(namesAddArguments("application/x-www-form-urlencoded", "name=Ann+Lee&birth=1970-01-01"),
            (Arguments{"names", "add", "--", "Ann Lee", "1970-01-01"}));
  // The charset after the media type does not hinder the JSON reading. The entry turns into an
  // option before the "--", and the name -x stays behind it as plain text.
  EXPECT_EQ(namesAddArguments("application/json; charset=utf-8",
                              R"({"name":"-x","birth":"1970-01-01","entry":"12"})"),
            (Arguments{"names", "add", "--entry=12", "--", "-x", "1970-01-01"}));
  EXPECT_EQ(namesRemoveArguments("--help"), (Arguments{"names", "remove", "--", "--help"}));
  // In order: a birth that is a number and not a string, an array for an object, JSON cut short,
  // no birth, and a field that is not known, all 400. A body type that is neither form nor JSON
  // gives 415.
  for (const auto& [type, body, status] : std::vector<std::tuple<std::string, std::string, int>>{
           {"application/json", R"({"name":"Ann","birth":19700101})", 400},
           {"application/json", "[1,2]", 400},
           {"application/json", "{", 400},
           {"application/json", R"({"name":"Ann"})", 400},
           {"application/x-www-form-urlencoded", "name=Ann&birth=1&owner=me", 400},
           {"text/plain", "name=Ann&birth=1", 415}}) {
    try {
      namesAddArguments(type, body);
      ADD_FAILURE() << body << " was taken";
    } catch (const RequestError& e) {
      EXPECT_EQ(e.status, status) << body;
    }
  }
}

TEST(ServeRequest, TheFormatGivesTheTypeAndTheFileName) {
  // The search for the format ends at "--": the --format=csv after it is a person's name. With no
  // option before the "--" the answer is text, as the next check shows.
  EXPECT_EQ(formatOf({"chart", "--format=pdf", "--", "--format=csv", "1970-01-01"}), "pdf");
  EXPECT_EQ(formatOf({"chart", "--", "--format=csv", "1970-01-01"}), "text");
  const OutputKind pdf = outputKind(ApiCommand::Chart, "pdf");
  EXPECT_EQ(pdf.contentType, "application/pdf");
  EXPECT_EQ(pdf.fileName, "trvl-chart.pdf");
  EXPECT_EQ(outputKind(ApiCommand::ChartCalendar, "ics").fileName, "trvl-chart.ics");
  EXPECT_EQ(outputKind(ApiCommand::Compat, "text").contentType, "text/plain; charset=utf-8");
}

TEST(ServeRequest, TheTokenIsFoundInTheQueryTheCookieOrTheBearerHeader) {
  EXPECT_EQ(queryToken("a=1&token=abc&b=2"), "abc");
  // The parameter's whole name has to match, so tokens is not token.
  EXPECT_EQ(queryToken("tokens=abc"), std::nullopt);
  // The token goes together with one of its separators, leaving a=1&b=2 and no doubled &.
  EXPECT_EQ(queryWithoutToken("a=1&token=abc&b=2"), "a=1&b=2");
  EXPECT_EQ(queryWithoutToken("token=abc"), "");
  EXPECT_EQ(cookieValue("x=1; trvl_8437=abc; y=2", "trvl_8437"), "abc");
  // The wanted cookie name is a mere beginning of this one, which must not count as found.
  EXPECT_EQ(cookieValue("trvl_84370=abc", "trvl_8437"), std::nullopt);
  EXPECT_EQ(bearerToken("Bearer abc"), "abc");
  EXPECT_EQ(bearerToken("Basic abc"), std::nullopt);
  // A header with nothing after the scheme gives no token at all, not an empty one.
  EXPECT_EQ(bearerToken("Bearer "), std::nullopt);
  EXPECT_TRUE(sameToken("abc", "abc"));
  // One case for each way to differ: in the last character, too short, too long and empty. A
  // comparison over the shorter length alone would let ab and the empty token through.
  EXPECT_FALSE(sameToken("abd", "abc"));
  EXPECT_FALSE(sameToken("ab", "abc"));
  EXPECT_FALSE(sameToken("abcd", "abc"));
  EXPECT_FALSE(sameToken("", "abc"));
}

}  // namespace
}  // namespace trv::serve
