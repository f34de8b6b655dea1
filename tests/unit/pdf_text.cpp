// Reading a printed PDF back with pdftotext and pdftohtml.
#include "tests/unit/pdf_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <tuple>

namespace trv::test {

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

std::set<std::string> pdfBoldTexts(const std::filesystem::path& file) {
  const std::string xml =
      runCommand("pdftohtml -xml -i -stdout '" + file.string() + "' 2>/dev/null");
  static const std::regex kBold(R"re(<b>([^<]*)</b>)re");
  std::set<std::string> bold;
  for (std::sregex_iterator it(xml.begin(), xml.end(), kBold), end; it != end; ++it)
    bold.insert(unescapeXml((*it)[1]));
  return bold;
}

std::string pdfText(std::vector<PdfWord> words) {
  std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return std::tuple(a.page, a.line(), a.xMin) < std::tuple(b.page, b.line(), b.xMin);
  });
  std::string text;
  for (const PdfWord& word : words) text += (text.empty() ? "" : " ") + word.text;
  return text;
}

}  // namespace trv::test
