// The pages of forms: each built from the command line's own outputs.
#include "serve/pages.h"

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "formats/byte_output.h"
#include "serve/page_texts.h"

namespace trv::serve {

namespace {

namespace texts = page_texts;

// Answers the form pages by running the command line in the same process and wrapping what it
// writes in HTML. The chart and day pages drop the empty fields, turn the rest into arguments, run
// them and show the result below a form filled in again with what was sent. A refusal, whether
// thrown as a RequestError or given as a status other than 0, becomes one message, which fieldOf
// ties to a field and Form shows beside it. A change to the names runs first and then either
// redirects to the list or shows it again with the refusal. Markup is built by joining strings, so
// text from the request or the command is escaped on the way, apart from the SVG, which goes in as
// markup.
struct Run {
  int status = 0;
  std::string out;
  std::string error;  // the message of its one line, without "trvl: "
};

Run run(const std::vector<std::string>& arguments, const Date& today) {
  StringSink out;
  StringSink err;
  CommandLineContext context{out, err, false, today};
  const CommandLineResult result = runCommandLine(arguments, context);
  std::string error = err.take();
  constexpr std::string_view kStart = "trvl: ";
  // fieldOf compares the message from its first character, so the program's name has to go first.
  if (error.rfind(kStart, 0) == 0) error.erase(0, kStart.size());
  while (!error.empty() && error.back() == '\n') error.pop_back();
  return {result.status, out.take(), error};
}

// Makes text fit for an element or a double-quoted attribute: a<b becomes a&lt;b. Single quotes
// stay as they are, so attributes that hold such text must use double quotes.
std::string escaped(std::string_view text) {
  std::string html;
  for (char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      default:
        html += c;
    }
  }
  return html;
}

std::string percentEncoded(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  // Unsigned, because isalnum is undefined for negative values and the shifts below must give an
  // index from 0 to 15. A space, 0x20, becomes "%20".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kDigits[c >> 4];
      encoded += kDigits[c & 15];
    }
  }
  return encoded;
}

std::string queryOf(const Parameters& parameters) {
  std::string query;
  for (const auto& [key, value] : parameters) {
    // The separator goes before each pair but the first: name "Ann Lee" and days "45" give
    // name=Ann%20Lee&days=45.
    query += (query.empty() ? "" : "&") + percentEncoded(key) + "=" + percentEncoded(value);
  }
  return query;
}

// The first of several parameters with the same name wins. Null means that the name was not sent,
// which differs from sent but empty. The pointer leads into parameters and holds only as long as
// they are unchanged.
const std::string* valueOf(const Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters) {
    if (key == name) return &value;
  }
  return nullptr;
}

// A missing parameter and an empty one both read as "" here; use valueOf where the difference
// matters.
std::string value(const Parameters& parameters, std::string_view name) {
  const std::string* found = valueOf(parameters, name);
  return found == nullptr ? "" : *found;
}

// The parameters a form sent that say something: no empty field, and the
// cover sheet only when ticked.
Parameters given(const Parameters& parameters) {
  Parameters kept;
  for (const auto& [key, value] : parameters) {
    if (value.empty()) continue;
    // A browser sends "on" for a ticked box that has no value of its own, and "1" is what the
    // links carry.
    if (key == "cover" && value != "on" && value != "1") continue;
    // Both spellings of a ticked box become "1", so that the arguments and the links see a single
    // form.
    kept.emplace_back(key, key == "cover" ? "1" : value);
  }
  return kept;
}

// Comma-separated values, quotes as RFC 4180 has them.
std::vector<std::vector<std::string>> csvRows(std::string_view text) {
  // Starts with one open row, so that rows.back() is valid from the first character on.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      // A doubled quote inside a quoted field stands for one quote, and the second is skipped: "a
      // ""b""" reads as a "b". A single one ends the quoted part.
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      rows.back().push_back(std::move(field));
      field.clear();
      // Opens the next row at once, so text that ends with a newline leaves an empty row, which is
      // dropped at the end. A blank line between rows stays, as a row of one empty field.
      rows.emplace_back();
    } else if (c != '\r') {
      // Carriage returns outside quotes are dropped, so that both kinds of line ending read the
      // same.
      field += c;
    }
  }
  // The last row may lack its newline. A row already begun gets its last field even when that is
  // empty: "a," gives two fields.
  if (!field.empty() || !rows.back().empty()) rows.back().push_back(std::move(field));
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// The field a message of the command line is about: `what "value": why`,
// with the second person's fields told apart by the value.
std::string fieldOf(const std::string& message, const Parameters& parameters) {
  // For a message that starts --days "0": this gives --days as what and 0 as shown. Without a
  // quoted value the whole message is what, and shown stays empty.
  const size_t quote = message.find(" \"");
  const std::string what = message.substr(0, quote);
  std::string shown;
  if (quote != std::string::npos) {
    // The end is looked for as a quote with a colon after it, so a quote inside the value does not
    // cut it short.
    const size_t end = message.find("\":", quote + 2);
    if (end != std::string::npos) shown = message.substr(quote + 2, end - quote - 2);
  }
  // Chooses the second person's field only when its value is the refused one and the first
  // person's is not. With birth 1980-02-02 and birth2 abc, a refusal of abc goes to birth2; when
  // both hold abc, it goes to birth.
  const auto personField = [&](const std::string& field, const std::string& of) {
    const std::string* second = valueOf(parameters, field + "2");
    return second != nullptr && *second == of && value(parameters, field) != of ? field + "2"
                                                                                : field;
  };
  if (what == "--from") return "from";
  if (what == "--days") return "days";
  if (what == "--spacing") return "spacing";
  if (what == "--date") return "date";
  if (what == "--entry") return "entry";
  if (what == "birthdate") return personField("birth", shown);
  if (what == "name") {
    // A name given as @5 means entry 5, so the refusal belongs to the entry field, whose value has
    // no @.
    if (!shown.empty() && shown.front() == '@') return personField("entry", shown.substr(1));
    return personField("name", shown);
  }
  if (what == "entry") {
    return personField("entry", !shown.empty() && shown.front() == '@' ? shown.substr(1) : shown);
  }
  constexpr std::string_view kParameter = "parameter ";
  // What follows the word is itself the field's name.
  if (what.rfind(kParameter, 0) == 0) return what.substr(kParameter.size());
  // No field is known: the form then shows the message at its top, through unplaced.
  return "";
}

// A form being built: its fields, each with the refusal that is about it.
class Form {
 public:
  // parameters is kept as a reference and must outlive the form; the field and the message are the
  // form's own copies.
  Form(const Parameters& parameters, std::string errorField, std::string error)
      : parameters_(parameters), errorField_(std::move(errorField)), error_(std::move(error)) {}

  // The value is escaped, but name, label and hint go in as they are. described and note must get
  // the same name and hint, since the first refers to the ids that the second writes.
  void text(const char* name, const char* label, const char* hint = nullptr) {
    html_ += "<p><label for=\"" + std::string(name) + "\">" + label + "</label> ";
    html_ += "<input type=\"text\" id=\"" + std::string(name) + "\" name=\"" + name +
             "\" value=\"" + escaped(value(parameters_, name)) + "\"" + described(name, hint) + ">";
    note(name, hint);
    html_ += "</p>\n";
  }

  void select(const char* name, const char* label,
              const std::vector<std::pair<std::string, std::string>>& options) {
    html_ += "<p><label for=\"" + std::string(name) + "\">" + label + "</label> ";
    html_ += "<select id=\"" + std::string(name) + "\" name=\"" + name + "\"" +
             described(name, nullptr) + ">";
    // A field that was not sent reads as "", which selects the option with the empty value if
    // there is one. Otherwise no option is marked, and the browser shows the first.
    const std::string chosen = value(parameters_, name);
    for (const auto& [optionValue, optionLabel] : options) {
      html_ += "<option value=\"" + escaped(optionValue) + "\"" +
               (optionValue == chosen ? " selected" : "") + ">" + escaped(optionLabel) +
               "</option>";
    }
    html_ += "</select>";
    note(name, nullptr);
    html_ += "</p>\n";
  }

  void checkbox(const char* name, const char* label) {
    // Accepts the same two values as given does. No note is written here, so a refusal about a
    // checkbox appears at the top of the form.
    const std::string ticked = value(parameters_, name);
    html_ += "<p><input type=\"checkbox\" id=\"" + std::string(name) + "\" name=\"" + name + "\"" +
             (ticked == "on" || ticked == "1" ? " checked" : "") + "> <label for=\"" + name +
             "\">" + label + "</label></p>\n";
  }

  // Nothing is escaped here: the caller passes finished markup.
  void raw(const std::string& html) { html_ += html; }

  // The refusal no field is about, for the top of the form.
  std::string unplaced() const {
    // Call this after the fields have been added: placed_ is set while they are written, and asked
    // earlier, the message would appear twice.
    if (error_.empty() || placed_) return "";
    return "<p class=\"error\" role=\"alert\">" + std::string(texts::kError) + escaped(error_) +
           "</p>\n";
  }
  const std::string& html() const { return html_; }

 private:
  // Builds the attributes that tie an input to its hint and its refusal. A refused field "from"
  // with a hint gets "from-hint from-error", so that a screen reader reads both.
  std::string described(const char* name, const char* hint) {
    std::string ids;
    if (hint != nullptr) ids = std::string(name) + "-hint";
    if (name == errorField_) {
      ids += (ids.empty() ? "" : " ") + std::string(name) + "-error";
      return " aria-invalid=\"true\" aria-describedby=\"" + ids + "\"";
    }
    return ids.empty() ? "" : " aria-describedby=\"" + ids + "\"";
  }
  void note(const char* name, const char* hint) {
    if (hint != nullptr) {
      html_ += " <span class=\"hint\" id=\"" + std::string(name) + "-hint\">" + hint + "</span>";
    }
    if (name == errorField_) {
      // Records that the message has found its field, which keeps unplaced silent.
      placed_ = true;
      html_ += " <span class=\"error\" role=\"alert\" id=\"" + std::string(name) + "-error\">" +
               escaped(error_) + "</span>";
    }
  }

  const Parameters& parameters_;
  std::string errorField_;
  std::string error_;
  std::string html_;
  bool placed_ = false;
};

// Puts the shared head and navigation around a page. title and body go in unescaped, so the body
// must be finished markup.
std::string document(const char* title, const std::string& body) {
  return std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n") +
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         title + "</title>\n<link rel=\"stylesheet\" href=\"/assets/page.css\">\n</head>\n" +
         "<body class=\"forms\">\n<nav aria-label=\"Pages\"><a href=\"/chart\">Chart</a> " +
         "<a href=\"/forecast\">Forecast</a> <a href=\"/compat\">Compatibility</a> " +
         "<a href=\"/names\">Names</a> <a href=\"/\">" + texts::kPcScreen + "</a></nav>\n" +
         "<main>\n<h1>" + title + "</h1>\n" + body + "</main>\n</body>\n</html>\n";
}

// The entries of NAMES.DAT for a picker: number, "N  NAME  BIRTHDATE".
std::vector<std::pair<std::string, std::string>> entryOptions(const Date& today) {
  // The first choice has an empty value, which given drops, so leaving it chosen counts as no
  // entry.
  std::vector<std::pair<std::string, std::string>> options = {{"", texts::kPickNone}};
  const Run names = run({"names", "--format=csv"}, today);
  // When the names cannot be read, the picker keeps its one empty choice and a person can still be
  // typed in.
  if (names.status != 0) return options;
  const auto rows = csvRows(names.out);
  // Row 0 holds the headings. Rows with fewer than three fields are passed over, as the label
  // needs all three.
  for (size_t k = 1; k < rows.size(); ++k) {
    if (rows[k].size() < 3) continue;
    options.emplace_back(rows[k][0], rows[k][0] + "  " + rows[k][1] + "  " + rows[k][2]);
  }
  return options;
}

// suffix is empty for the first person and "2" for the second, giving entry2, name2 and birth2,
// the names that fieldOf and personGiven look for.
void personFields(Form& form, const char* legend, const std::string& suffix,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
  static const std::string kEntry = "entry", kName = "name", kBirth = "birth";
  const std::string entry = kEntry + suffix, name = kName + suffix, birth = kBirth + suffix;
  form.raw("<fieldset><legend>" + std::string(legend) + "</legend>\n");
  form.select(entry.c_str(), texts::kPickLabel, entries);
  form.text(name.c_str(), texts::kNameLabel);
  form.text(birth.c_str(), texts::kBirthLabel, texts::kDateHint);
  form.raw("</fieldset>\n");
}

// Links to the API's formats, each with the parameters it takes.
std::string links(const char* path,
                  std::initializer_list<std::pair<const char*, const Parameters*>> formats) {
  std::string html = "<p>" + std::string(texts::kDownloads) + " ";
  for (const auto& [format, parameters] : formats) {
    const std::string query = queryOf(*parameters);
    // The calendar has an address of its own, while the other formats share path and differ in the
    // format parameter. With no parameters the result is path?format=csv, without a stray
    // separator.
    const std::string href =
        std::string(format) == "ics"
            ? "/api/v1/chart.ics?" + query
            : std::string(path) + "?" + query + (query.empty() ? "" : "&") + "format=" + format;
    // The whole address is escaped for the attribute, so the & between its parameters is written
    // as &amp;.
    html += "<a href=\"" + escaped(href) + "\">" + std::string(format) + "</a> ";
  }
  return html + "</p>\n";
}

// The table of the days: the columns of the day itself and its positions.
std::string daysTable(const std::string& csv) {
  static constexpr std::string_view kColumns[] = {"date",     "weekday",   "days_lived",
                                                  "physical", "emotional", "intellectual",
                                                  "critical", "special"};
  const auto rows = csvRows(csv);
  if (rows.empty()) return "";
  std::vector<size_t> shown;
  // Going through kColumns on the outside fixes the order of the table, whatever order the CSV
  // has; a column the CSV lacks is left out.
  for (std::string_view column : kColumns) {
    for (size_t k = 0; k < rows[0].size(); ++k) {
      if (rows[0][k] == column) shown.push_back(k);
    }
  }
  std::string html = "<table>\n<thead><tr>";
  for (size_t k : shown) html += "<th scope=\"col\">" + escaped(rows[0][k]) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (size_t r = 1; r < rows.size(); ++r) {
    html += "<tr>";
    // A row shorter than the headings gets empty cells, so that the columns stay in line.
    for (size_t k : shown) html += "<td>" + escaped(k < rows[r].size() ? rows[r][k] : "") + "</td>";
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

// The command line's SVG, to stand in the page.
std::string inlineSvg(std::string svg) {
  // An XML declaration has no place inside an HTML page. If no newline follows it, npos + 1 wraps
  // to 0 and nothing is erased.
  if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
  const size_t open = svg.find("<svg");
  if (open != std::string::npos) {
    // The 4 is the length of "<svg", so the attributes land right behind the tag's name. They make
    // the drawing one image with a label.
    svg.insert(open + 4, std::string(" role=\"img\" aria-label=\"") + texts::kCurves + "\"");
  }
  return svg;
}

// The parameters without those of the printed chart alone (the spacing and
// the cover sheet), for the chart's data and curves.
Parameters withoutPrinting(const Parameters& parameters) {
  Parameters kept;
  for (const auto& parameter : parameters) {
    if (parameter.first != "spacing" && parameter.first != "cover") kept.push_back(parameter);
  }
  return kept;
}

// Asks whether a field is present, not whether it holds text, so it must be given the parameters
// that given has kept. Otherwise the empty fields of a blank form would count as a person.
bool personGiven(const Parameters& parameters, const std::string& suffix) {
  return valueOf(parameters, "entry" + suffix) || valueOf(parameters, "name" + suffix) ||
         valueOf(parameters, "birth" + suffix);
}

Page chartPage(const Parameters& sent, const Date& today) {
  // The command gets the cleaned parameters, while the form below is filled from sent, so the user
  // sees again what was typed.
  const Parameters parameters = given(sent);
  std::string result;
  std::string error;
  if (personGiven(parameters, "")) {
    try {
      // The chart's own arguments first, so that the printed chart's
      // refusals stand beside their fields too.
      (void)commandArguments(ApiCommand::Chart, parameters);
      const Parameters data = withoutPrinting(parameters);
      std::vector<std::string> arguments = commandArguments(ApiCommand::Chart, data);
      // The command's name stays first, so the format always sits at index 1, where the next run
      // replaces it.
      arguments.insert(arguments.begin() + 1, "--format=svg");
      const Run svg = run(arguments, today);
      arguments[1] = "--format=csv";
      // The CSV is made only if the SVG succeeded. A failed SVG run is passed on as csv, so that
      // the one check below covers both.
      const Run csv = svg.status == 0 ? run(arguments, today) : svg;
      if (csv.status != 0) {
        error = csv.error;
      } else {
        // The PDF link carries all the parameters, as spacing and cover sheet belong to the
        // printed chart; the other formats get the data without them.
        result = "<section aria-labelledby=\"curves\"><h2 id=\"curves\">" +
                 std::string(texts::kCurves) + "</h2>\n" + inlineSvg(svg.out) +
                 links("/api/v1/chart",
                       {{"pdf", &parameters}, {"csv", &data}, {"json", &data}, {"ics", &data}}) +
                 "</section>\n<section aria-labelledby=\"days\"><h2 id=\"days\">" + texts::kDays +
                 "</h2>\n" + daysTable(csv.out) + "</section>\n";
      }
    } catch (const RequestError& e) {
      error = e.what();
    }
  }
  // The form comes after the runs because it needs their refusal. With no error fieldOf gives "",
  // which matches no field.
  Form form(sent, fieldOf(error, sent), error);
  personFields(form, texts::kPerson, "", entryOptions(today));
  form.text("from", texts::kFromLabel, texts::kDateHint);
  form.text("days", texts::kDaysLabel);
  form.select("spacing", texts::kSpacingLabel,
              {{"single", texts::kSingle}, {"double", texts::kDouble}, {"lines", texts::kLines}});
  form.checkbox("cover", texts::kCoverLabel);
  // unplaced is called here, once all the fields have been written.
  const std::string body = form.unplaced() + "<form method=\"get\" action=\"/chart\">\n" +
                           form.html() + "<p><button type=\"submit\">" + texts::kMakeChart +
                           "</button></p>\n</form>\n" + result;
  // A refused request is answered with 400 but still carries the whole page, so that the input can
  // be corrected.
  return {error.empty() ? 200 : 400, document(texts::kChartTitle, body), ""};
}

// The forecast and the comparison: a day's text.
Page dayPage(FormPage page, const Parameters& sent, const Date& today) {
  const bool compat = page == FormPage::Compat;
  const Parameters parameters = given(sent);
  std::string result;
  std::string error;
  // For a comparison either person is enough to start the run, so that a half-filled form is
  // answered and not taken for a first visit.
  if (personGiven(parameters, "") || (compat && personGiven(parameters, "2"))) {
    try {
      const std::vector<std::string> arguments =
          commandArguments(compat ? ApiCommand::Compat : ApiCommand::Forecast, parameters);
      const Run text = run(arguments, today);
      if (text.status != 0) {
        error = text.error;
      } else {
        const char* path = compat ? "/api/v1/compat" : "/api/v1/forecast";
        // HTML drops a newline directly after the pre tag, so the one written here adds no blank
        // line and protects one that the text may begin with.
        result = "<section aria-labelledby=\"result\"><h2 id=\"result\">" +
                 std::string(compat ? texts::kComparison : texts::kForecast) + "</h2>\n<pre>\n" +
                 escaped(text.out) + "</pre>\n" +
                 links(path, {{"pdf", &parameters}, {"json", &parameters}}) + "</section>\n";
      }
    } catch (const RequestError& e) {
      error = e.what();
    }
  }
  Form form(sent, fieldOf(error, sent), error);
  // Read once, as both persons' pickers offer the same entries.
  const auto entries = entryOptions(today);
  personFields(form, texts::kPerson, "", entries);
  if (compat) personFields(form, texts::kSecondPerson, "2", entries);
  form.text("date", texts::kDateLabel, texts::kDateHint);
  const char* action = compat ? "/compat" : "/forecast";
  const std::string body = form.unplaced() + "<form method=\"get\" action=\"" + action + "\">\n" +
                           form.html() + "<p><button type=\"submit\">" +
                           (compat ? texts::kCompare : texts::kMakeForecast) +
                           "</button></p>\n</form>\n" + result;
  return {error.empty() ? 200 : 400,
          document(compat ? texts::kCompatTitle : texts::kForecastTitle, body), ""};
}

// error is the refusal of a change just tried, or empty for a plain view, and it alone decides the
// status. Trouble in reading the list is shown in the table's place.
Page namesPage(const Parameters& sent, const std::string& error, const Date& today) {
  static const Parameters kNone;
  std::string list;
  const Run names = run({"names", "--format=csv"}, today);
  const auto rows = csvRows(names.out);
  if (names.status != 0) {
    list = "<p class=\"error\" role=\"alert\">" + escaped(names.error) + "</p>\n";
  } else if (rows.size() <= 1) {
    // A single row is the heading alone, so there are no entries to show.
    list = std::string("<p>") + texts::kNoNames + "</p>\n";
  } else {
    list = "<table>\n<thead><tr>";
    for (const std::string& heading : rows[0])
      list += "<th scope=\"col\">" + escaped(heading) + "</th>";
    // The column with no heading is for the Remove buttons.
    list += "<th scope=\"col\"></th></tr></thead>\n<tbody>\n";
    for (size_t r = 1; r < rows.size(); ++r) {
      list += "<tr>";
      for (const std::string& cell : rows[r]) list += "<td>" + escaped(cell) + "</td>";
      const std::string entry = escaped(rows[r].empty() ? "" : rows[r][0]);
      // Each row is a small form of its own, sending the action "remove" and the entry from the
      // first column, the two values namesChange reads. The entry in the spoken label tells the
      // buttons apart.
      list +=
          "<td><form method=\"post\" action=\"/names\"><input type=\"hidden\" name=\"action\" "
          "value=\"remove\"><input type=\"hidden\" name=\"entry\" value=\"" +
          entry + "\"><button type=\"submit\" aria-label=\"" + texts::kRemove + " " + entry +
          "\">" + texts::kRemove + "</button></form></td></tr>\n";
    }
    list += "</tbody>\n</table>\n";
  }
  Form form(sent, fieldOf(error, sent), error);
  // The action goes along as a hidden field, to mark this form as the one that adds.
  form.raw("<input type=\"hidden\" name=\"action\" value=\"add\">\n");
  form.text("name", texts::kNameLabel);
  form.text("birth", texts::kBirthLabel, texts::kDateHint);
  form.text("entry", texts::kEntryLabel);
  const std::string body =
      form.unplaced() + "<section aria-labelledby=\"entries\"><h2 id=\"entries\">" +
      texts::kEntries + "</h2>\n" + list +
      links("/api/v1/names", {{"csv", &kNone}, {"json", &kNone}}) +
      "</section>\n<section aria-labelledby=\"new\"><h2 id=\"new\">" + texts::kNewName +
      "</h2>\n<form method=\"post\" action=\"/names\">\n" + form.html() +
      "<p><button type=\"submit\">" + texts::kAdd + "</button></p>\n</form>\n</section>\n";
  return {error.empty() ? 200 : 400, document(texts::kNamesTitle, body), ""};
}

}  // namespace

// The names page is returned after the switch, so that the function returns a page on every path.
// It is shown without the request's parameters, so its form starts empty.
Page formPage(FormPage page, const Parameters& parameters, const Date& today) {
  switch (page) {
    case FormPage::Chart:
      return chartPage(parameters, today);
    case FormPage::Forecast:
    case FormPage::Compat:
      return dayPage(page, parameters, today);
    case FormPage::Names:
      break;
  }
  return namesPage({}, "", today);
}

// Carries out a posted change. The action "remove" removes an entry; with any other action, or
// none, the fields are taken as a name to add.
Page namesChange(const Parameters& form, const Date& today) {
  const std::string action = value(form, "action");
  std::string error;
  try {
    std::vector<std::string> arguments;
    if (action == "remove") {
      arguments = namesRemoveArguments(value(form, "entry"));
    } else {
      Parameters fields;
      for (const auto& [key, text] : given(form)) {
        // The action only chooses the branch and is no part of the name, so it is left out.
        if (key != "action") fields.emplace_back(key, text);
      }
      // namesAddArguments is given a content type and a body, so the cleaned fields are encoded
      // once more as a form body.
      arguments = namesAddArguments("application/x-www-form-urlencoded", queryOf(fields));
    }
    const Run change = run(arguments, today);
    // 303 makes the browser fetch /names with GET, so that reloading the page does not repeat the
    // change.
    if (change.status == 0) return {303, "", "/names"};
    error = change.error;
  } catch (const RequestError& e) {
    error = e.what();
  }
  // After a refused addition the form keeps what was typed. After a refused removal it is blank,
  // or the row's entry number would turn up in the field for a new name.
  return namesPage(action == "remove" ? Parameters{} : form, error, today);
}

}  // namespace trv::serve
