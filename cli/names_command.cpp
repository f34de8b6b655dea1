// Listing, adding and removing the entries of NAMES.DAT.
#include "cli/names_command.h"

#include <cstdio>
#include <optional>

#include "cli/cli_texts.h"
#include "cli/data_files.h"
#include "cli/dates.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "core/cp437.h"
#include "core/numbers.h"
#include "formats/chart_data.h"
#include "formats/json_output.h"
#include "records/names_file.h"
#include "records/record_file.h"

namespace trv {

namespace {

namespace texts = cli_texts;

constexpr const char* kCsvHeader = "entry,name,birthdate\r\n";
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Neither a name nor a birthdate: the entry a removal leaves.
bool isFree(const PersonEntry& entry) { return blank(entry.name) && blank(entry.birthdate); }

std::string withoutTrailingBlanks(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

// YYYY-MM-DD when the stored birthdate is one the calendar takes, else none.
std::string isoBirthdate(const PersonEntry& entry) {
  if (entry.isEmpty()) return {};
  const Date date = personFromEntry(entry).birthdate;
  return dateRefusal(date) ? std::string() : isoDate(date);
}

std::string storedBirthdate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%04d", date.month, date.day, date.year);
  return text;
}

// {"schema", "names": [{"entry", "name", "birthdate"}, ...]}, an entry a
// line, as the chart's days are written.
class NamesJson {
 public:
  NamesJson() : out_(sink_), json_(out_) {
    json_.beginDocument();
    json_.member("names");
    out_.put('[');
  }
  void entry(size_t n, const std::string& name, const std::string& birthdate) {
    json_.element(first_, 4);
    first_ = false;
    json_.beginObject();
    json_.key("entry");
    json_.number(static_cast<int64_t>(n));
    json_.key("name");
    json_.string(name);
    json_.key("birthdate");
    if (birthdate.empty()) {
      json_.null();
    } else {
      json_.string(birthdate);
    }
    json_.endObject();
  }
  std::string finish() {
    if (first_) {
      out_.put(']');
    } else {
      json_.frame(2, "]");
    }
    json_.endDocument();
    out_.flush();
    return sink_.take();
  }

 private:
  StringSink sink_;
  ByteWriter out_;
  JsonOutput json_;
  bool first_ = true;
};

}  // namespace

NamesListing namesListing(Format format) {
  const std::vector<PersonEntry> entries = namesEntries();
  std::string text = format == Format::Csv ? kCsvHeader : "";
  std::optional<NamesJson> json;
  if (format == Format::Json) json.emplace();
  size_t listed = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const PersonEntry& entry = entries[k];
    if (isFree(entry)) continue;
    ++listed;
    const std::string name = cp437TextToUtf8(withoutTrailingBlanks(entry.name));
    switch (format) {
      case Format::Csv:
        text += std::to_string(k + 1) + "," + csvField(name) + "," + isoBirthdate(entry) + "\r\n";
        break;
      case Format::Json:
        json->entry(k + 1, name, isoBirthdate(entry));
        break;
      default: {
        char number[32];
        std::snprintf(number, sizeof number, "%2zu  ", k + 1);
        const std::string line =
            number + cp437TextToUtf8(entry.name) + "  " + cp437TextToUtf8(shownBirthdate(entry));
        text += withoutTrailingBlanks(line) + "\n";
        break;
      }
    }
  }
  return {json ? json->finish() : text, listed};
}

AddedName addName(const NamesAddCommand& add) {
  // Held from the search for the entry to its write, so that two changes at
  // once never take the same entry, nor one undo the other.
  NamesChange change;
  const std::vector<PersonEntry> entries = change.entries();
  const std::string wanted = toUpper(personFromEntry({add.name, ""}).name);
  AddedName added;
  int holding = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const PickedPerson person = personFromEntry(entries[k]);
    if (isFree(entries[k]) || toUpper(person.name) != wanted) continue;
    const int n = static_cast<int>(k + 1);
    if (person.birthdate == add.birthdate && (add.entry == 0 || add.entry == n)) {
      holding = n;
    } else {
      added.namesakes.push_back(n);
    }
  }
  if (holding != 0) {
    // A retry of an add that was made already changes nothing.
    added.entry = holding;
    added.namesakes.clear();
    return added;
  }
  int n = add.entry;
  if (n == 0) {
    n = static_cast<int>(entries.size()) + 1;
    for (size_t k = 0; k < entries.size(); ++k) {
      if (isFree(entries[k])) {
        n = static_cast<int>(k + 1);
        break;
      }
    }
    if (n > kNameEntries) throw CommandFailure(std::string(texts::kNamesAdd) + texts::kNamesFull);
  }
  std::erase(added.namesakes, n);
  change.write(n, {add.name, storedBirthdate(add.birthdate)});
  added.entry = n;
  return added;
}

void removeName(const NamesRemoveCommand& remove) {
  const int n = remove.entry;
  const auto empty = [n] {
    return CommandFailure(named(texts::kEntry, std::to_string(n)) + texts::kEmptyEntry);
  };
  // A missing file holds no entry, and is not created.
  if (!namesFilePresent()) throw empty();
  NamesChange change;
  if (isFree(change.entry(n))) throw empty();
  change.write(n, {"", ""});
}

}  // namespace trv
