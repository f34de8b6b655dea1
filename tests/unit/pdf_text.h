// Reading a printed PDF back in tests: its words with their places (by
// pdftotext -bbox) and its bold texts (by pdftohtml -xml), turned into the
// sheets, lines and columns of the virtual printer; and the document with
// its compressed streams opened, for comparing documents whatever the zlib
// that compressed them.
#pragma once

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace trv::test {

struct PdfWord {
  int page = 0;  // 1-based
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double pageWidth = 0, pageHeight = 0;

  // 1-based line of the form.
  int line() const { return static_cast<int>(std::floor((yMin + yMax) / 2 / 12.0)) + 1; }
  // 1-based pica column of the word's first character.
  int column() const {
    const double left = (pageWidth - 576.0) / 2;
    return static_cast<int>(std::lround((xMin - left) / 7.2)) + 1;
  }
  // Width of one character in points.
  double pitch() const { return (xMax - xMin) / characters(); }
  int characters() const {
    int count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
  }
};

// What the command writes on standard output.
std::string runCommand(const std::string& command);
std::vector<PdfWord> pdfWordsOfFile(const std::filesystem::path& file);
int pdfPageCount(const std::filesystem::path& file);
// The texts pdftohtml shows in bold.
std::set<std::string> pdfBoldTexts(const std::filesystem::path& file);
// The word with this text on that sheet and line, or null.
const PdfWord* wordAt(const std::vector<PdfWord>& words, const std::string& text, int page,
                      int line);
// All words of the document joined by blanks, sheet after sheet, line
// after line, left to right.
std::string pdfText(std::vector<PdfWord> words);

// The document with each stream that is deflated (/Filter /FlateDecode)
// inflated in its place, its /Length the inflated one, and without the
// cross-reference table and its offset, which follow from the compressed
// lengths. Empty when a stream cannot be inflated.
std::string inflatedPdf(std::string_view pdf);

}  // namespace trv::test
