// The SVG canvas of the curves.
#include "formats/curves_svg.h"

#include "core/numbers.h"
#include "formats/curves_texts.h"

namespace trv {

namespace {

// Turns each drawing call into SVG text put straight into the ByteWriter, so elements stand in the
// order of the calls and later ones paint over earlier ones. begin opens the root element and end
// closes it. A line, text or mark is an element of its own, but a curve is one path left open from
// beginCurve to endCurve, and no other element may be written in between. The two functions at the
// end each hand a fresh canvas to the shared drawing code.
class SvgCanvas : public CurveCanvas {
 public:
  explicit SvgCanvas(ByteWriter& out) : out_(out) {}

  void begin(int width, int height, const Rgb& paper) override {
    out_.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out_.put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    out_.number(width);
    out_.put("px\" height=\"");
    out_.number(height);
    out_.put("px\" viewBox=\"0 0 ");
    // The viewBox repeats the size, so one unit of every coordinate is one pixel.
    out_.number(width);
    out_.put(' ');
    out_.number(height);
    out_.put("\" font-family=\"");
    out_.put(curves_text::kSvgFontFamily);
    out_.put("\">\n<rect width=\"100%\" height=\"100%\" fill=\"");
    colour(paper);
    out_.put("\"/>\n");
  }

  void line(Point from, Point to, double width, const Rgb& c, bool dashed) override {
    out_.put("<path d=\"M");
    point(from);
    out_.put('L');
    point(to);
    out_.put("\" stroke=\"");
    colour(c);
    out_.put("\" stroke-width=\"");
    coordinate(width);
    // An optional attribute first closes the quote of the value before it and leaves its own open
    // for the next piece to close.
    if (dashed) out_.put("\" stroke-dasharray=\"6 4");
    out_.put("\" fill=\"none\"/>\n");
  }

  void text(std::string_view content, Point at, double size, bool bold, double align,
            const Rgb& c) override {
    out_.put("<text x=\"");
    coordinate(at.x);
    out_.put("\" y=\"");
    coordinate(at.y);
    out_.put("\" font-size=\"");
    coordinate(size);
    if (bold) out_.put("\" font-weight=\"bold");
    if (align == 0.5) out_.put("\" text-anchor=\"middle");
    if (align == 1) out_.put("\" text-anchor=\"end");
    out_.put("\" fill=\"");
    colour(c);
    out_.put("\">");
    // Bytes of multi-byte UTF-8 characters are all above 127, so they never match a case and pass
    // through unchanged.
    for (char ch : content) {
      switch (ch) {
        case '&':
          out_.put("&amp;");
          break;
        case '<':
          out_.put("&lt;");
          break;
        case '>':
          out_.put("&gt;");
          break;
        default:
          out_.put(ch);
      }
    }
    out_.put("</text>\n");
  }

  void mark(Point at, double radius, const Rgb& c) override {
    out_.put("<circle cx=\"");
    coordinate(at.x);
    out_.put("\" cy=\"");
    coordinate(at.y);
    out_.put("\" r=\"");
    coordinate(radius);
    out_.put("\" fill=\"");
    colour(c);
    out_.put("\" stroke=\"#fff\" stroke-width=\"");
    coordinate(radius / 3);
    out_.put("\"/>\n");
  }

  void beginCurve(const Rgb& c, double width, Point first) override {
    out_.put("<path fill=\"none\" stroke=\"");
    colour(c);
    out_.put("\" stroke-width=\"");
    coordinate(width);
    out_.put("\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"M");
    point(first);
    // Makes the first piece write its letter: bare coordinates after M would be read as line
    // points, even those of a curve.
    piece_ = 0;
  }

  void lineTo(Point to) override {
    out_.put(piece_ == 'L' ? ' ' : 'L');
    piece_ = 'L';
    point(to);
  }

  void curveTo(Point c1, Point c2, Point to) override {
    out_.put(piece_ == 'C' ? ' ' : 'C');
    piece_ = 'C';
    point(c1);
    out_.put(' ');
    point(c2);
    out_.put(' ');
    point(to);
  }

  void endCurve() override { out_.put("\"/>\n"); }

  // A path down and up through the middle of each column.
  void envelope(const Rgb& c, double width, std::span<const Column> columns) override {
    // Columns at x 10 and 11 give a path through 10.5 and 11.5; the step from one's bottom to the
    // next one's top joins them.
    beginCurve(c, width, {columns.front().x + 0.5, columns.front().top});
    lineTo({columns.front().x + 0.5, columns.front().bottom});
    for (const Column& column : columns.subspan(1)) {
      lineTo({column.x + 0.5, column.top});
      lineTo({column.x + 0.5, column.bottom});
    }
    endCurve();
  }

  void denseMarks(std::span<const Point> centres, double radius, const Rgb& c) override {
    for (const Point& centre : centres) mark(centre, radius, c);
  }

  void end() override { out_.put("</svg>\n"); }

 private:
  // To a tenth of a pixel, without a trailing ".0".
  void coordinate(double value) {
    // 12.96 becomes 130 tenths and is written as 13, while 12.34 becomes 123 and keeps its
    // decimal.
    const int64_t tenths = roundHalfAway(value * 10);
    if (tenths % 10 == 0) {
      out_.number(tenths / 10);
    } else {
      out_.tenths(static_cast<int>(tenths));
    }
  }
  void point(Point p) {
    coordinate(p.x);
    out_.put(' ');
    coordinate(p.y);
  }
  void colour(const Rgb& c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_.put('#');
    for (double part : {c.r, c.g, c.b}) {
      // Each part must lie within 0 to 1 to fit two hex digits: 0.5 gives 127.5, rounded to 128,
      // written 80.
      const auto byte = static_cast<int>(roundHalfAway(part * 255));
      out_.put(kHex[byte >> 4]);
      out_.put(kHex[byte & 15]);
    }
  }

  ByteWriter& out_;
  char piece_ = 0;  // the command of the pieces so far, which the next ones repeat
};

}  // namespace

void writeChartSvg(const DataChart& chart, const CurveOptions& options, ByteWriter& out) {
  SvgCanvas canvas(out);
  drawChartCurves(chart, options, canvas);
}

void writeComparisonSvg(const DataComparison& comparison, const CurveOptions& options,
                        ByteWriter& out) {
  SvgCanvas canvas(out);
  drawComparisonCurves(comparison, options, canvas);
}

}  // namespace trv
