// Reading a printed PDF back with pdftotext and pdftohtml, and opening its
// streams with zlib.
#include "tests/unit/pdf_text.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <regex>
#include <sstream>
#include <tuple>

namespace trv::test {

// Takes a PDF apart in two separate ways. The readers of files run a command-line tool through the
// shell, collect its output as one string and search it for words, pages or bold runs; a command
// that cannot be started gives an empty string, which they turn into no words, no pages or an
// empty set. inflatedPdf works on bytes in memory and rebuilds the document piece by piece with
// its streams opened. The two ways share no state.
std::string runCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

namespace {

// The ampersand comes last in the table so that text is unescaped only once: "&amp;lt;" stands for
// the text "&lt;" and would end as "<" if ampersands were replaced first.
std::string unescapeXml(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                                  {"&quot;", "\""}, {"&apos;", "'"},
                                                                  {"&#39;", "'"},   {"&amp;", "&"}};
  for (auto [entity, character] : kEntities) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::strlen(entity), character);
  }
  return text;
}

std::string pdfBoxes(const std::filesystem::path& file) {
  return runCommand("pdftotext -bbox '" + file.string() + "' - 2>/dev/null");
}

}  // namespace

// A word line names no page, so each word takes the number and size of the last page line above
// it.
std::vector<PdfWord> pdfWordsOfFile(const std::filesystem::path& file) {
  static const std::regex kPage(R"re(<page width="([-0-9.]+)" height="([-0-9.]+)">)re");
  static const std::regex kWord(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  int page = 0;
  double width = 0, height = 0;
  std::istringstream lines(pdfBoxes(file));
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, kPage)) {
      ++page;
      width = std::stod(m[1]);
      height = std::stod(m[2]);
    } else if (std::regex_search(line, m, kWord)) {
      words.push_back(PdfWord{page, unescapeXml(m[5]), std::stod(m[1]), std::stod(m[2]),
                              std::stod(m[3]), std::stod(m[4]), width, height});
    }
  }
  return words;
}

int pdfPageCount(const std::filesystem::path& file) {
  const std::string boxes = pdfBoxes(file);
  int pages = 0;
  for (size_t at = boxes.find("<page "); at != std::string::npos; at = boxes.find("<page ", at + 1))
    ++pages;
  return pages;
}

// The pattern takes only bold text without further tags inside, and the set keeps a text that is
// printed twice just once.
std::set<std::string> pdfBoldTexts(const std::filesystem::path& file) {
  const std::string xml =
      runCommand("pdftohtml -xml -i -stdout '" + file.string() + "' 2>/dev/null");
  static const std::regex kBold(R"re(<b>([^<]*)</b>)re");
  std::set<std::string> bold;
  for (std::sregex_iterator it(xml.begin(), xml.end(), kBold), end; it != end; ++it)
    bold.insert(unescapeXml((*it)[1]));
  return bold;
}

// Gives the first match as a pointer into the caller's vector, so the pointer must not outlive
// that vector.
const PdfWord* wordAt(const std::vector<PdfWord>& words, const std::string& text, int page,
                      int line) {
  for (const PdfWord& word : words)
    if (word.text == text && word.page == page && word.line() == line) return &word;
  return nullptr;
}

std::string pdfText(std::vector<PdfWord> words) {
  // Words are ordered by line number, not by yMin, so that words of slightly different height on
  // one line still go left to right.
  std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return std::tuple(a.page, a.line(), a.xMin) < std::tuple(b.page, b.line(), b.xMin);
  });
  std::string text;
  for (const PdfWord& word : words) text += (text.empty() ? "" : " ") + word.text;
  return text;
}

namespace {

// The zlib stream inflated, or nothing.
std::optional<std::string> inflated(std::string_view bytes) {
  z_stream zlib{};
  if (inflateInit(&zlib) != Z_OK) return std::nullopt;
  zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zlib.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char chunk[16384];
  int status = Z_OK;
  // Each turn offers a fresh output chunk. Input that breaks off early ends the loop too: with
  // nothing left to read, inflate makes no progress and returns Z_BUF_ERROR, which gives nothing
  // below.
  while (status == Z_OK) {
    zlib.next_out = reinterpret_cast<Bytef*>(chunk);
    zlib.avail_out = sizeof chunk;
    status = inflate(&zlib, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - zlib.avail_out);
  }
  inflateEnd(&zlib);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

std::string inflatedPdf(std::string_view pdf) {
  static const std::regex kLength(R"(/Length (\d+))");
  constexpr std::string_view kStream = ">>\nstream\n";
  std::string out;
  size_t at = 0;
  for (size_t stream = pdf.find(kStream); stream != std::string_view::npos;
       stream = pdf.find(kStream, at)) {
    const size_t dictionary = pdf.rfind("<<", stream);
    const std::string entries(pdf.substr(dictionary, stream - dictionary));
    std::smatch length;
    if (dictionary == std::string_view::npos || !std::regex_search(entries, length, kLength))
      return {};
    const size_t data = stream + kStream.size();
    // The size comes from the dictionary because compressed bytes may hold any text, even one that
    // looks like an end mark.
    const size_t size = std::stoul(length[1]);
    std::string bytes(pdf.substr(data, size));
    if (entries.find("/FlateDecode") != std::string::npos) {
      const std::optional<std::string> open = inflated(bytes);
      if (!open) return {};
      bytes = *open;
    }
    out.append(pdf.substr(at, dictionary - at));
    out += std::regex_replace(entries, kLength, "/Length " + std::to_string(bytes.size()),
                              std::regex_constants::format_first_only);
    out.append(kStream);
    out += bytes;
    // Going on behind the raw data keeps the next search out of it.
    at = data + size;
  }
  const size_t table = pdf.rfind("\nxref\n");
  const size_t trailer = pdf.rfind("trailer\n");
  const size_t offset = pdf.rfind("startxref\n");
  // A table found before the end of the last stream would lie inside stream data, so the document
  // is given up.
  if (table == std::string_view::npos || trailer == std::string_view::npos ||
      offset == std::string_view::npos || table < at)
    return {};
  out.append(pdf.substr(at, table + 1 - at));
  out.append(pdf.substr(trailer, offset - trailer));
  return out;
}

}  // namespace trv::test
