// The explanatory text on biorhythms: the five screen pages with their
// highlighted letters, and the 57 lines of the printed version.
#include "main/info_text.h"

namespace trv::info_text {

namespace {

// Page 1: introduction.
constexpr ScreenText kPage1Lines[] = {
    {11, 18, "A biorhythm is a cyclical pattern of biological"},
    {12, 15, "activity believed to start at birth, made of three"},
    {13, 15, "regular cycles, namely (P)hysical, (E)motional and"},
    {14, 15, "(I)ntellectual, that rise and fall with fixed periods."},
};
// A highlight's column is that of the letter inside the brackets: the line's own column plus the
// letter's offset, counted from 0. Row 13 starts at 15 with P at offset 24 and E at 36, giving 39
// and 51. showPage prints the letter without looking at the text, so a rewording ahead of it must
// move the column too.
constexpr Highlight kPage1Highlights[] = {
    {13, 39, 'P'},
    {13, 51, 'E'},
    {14, 16, 'I'},
};

// Page 2: the physical cycle.
constexpr ScreenText kPage2Lines[] = {
    {7, 18, "The (P)hysical cycle begins every 23 days and"},
    {8, 15, "is said to govern strength, stamina, coordination and"},
    {9, 15, "resistance to illness."},
    {11, 18, "When the (P)hysical cycle is high, in the first"},
    {12, 15, "half of its period, you are said to be full of"},
    {13, 15, "energy and endurance: a good time for sport and"},
    {14, 15, "hard work."},
    {16, 18, "When the (P)hysical cycle is low, in the second"},
    {17, 15, "half, you are said to tire sooner and need more rest;"},
    {18, 15, "a time to recharge rather than to strain yourself."},
};
// One highlight for the opening line of each paragraph. These lines start at column 18, so "The ("
// with 5 characters puts the letter at 23, and "When the (" with 10 puts it at 28.
constexpr Highlight kPage2Highlights[] = {
    {7, 23, 'P'},
    {11, 28, 'P'},
    {16, 28, 'P'},
};

// Page 3: the emotional cycle.
constexpr ScreenText kPage3Lines[] = {
    {8, 18, "The (E)motional cycle begins every 28 days and"},
    {9, 15, "is said to govern mood, sensitivity and creativity."},
    {11, 18, "When the (E)motional cycle is high, you are said"},
    {12, 15, "to be cheerful, creative and at ease with others,"},
    {13, 15, "and to meet the day's setbacks with good humour."},
    {15, 18, "When the (E)motional cycle is low, you are said to"},
    {16, 15, "be moody or easily discouraged; the theory advises"},
    {17, 15, "patience."},
};
// The columns match page 2 because the openings are equally long; only the rows differ. This page
// prints nothing on rows 7, 14 and 18, which page 2 fills, and its lines do not blank them. That
// is why showPages draws the box anew between pages.
constexpr Highlight kPage3Highlights[] = {
    {8, 23, 'E'},
    {11, 28, 'E'},
    {15, 28, 'E'},
};

// Page 4: the intellectual cycle.
constexpr ScreenText kPage4Lines[] = {
    {8, 18, "Our (I)ntellectual cycle begins every 33 days and"},
    {9, 15, "is said to govern memory, reasoning and alertness."},
    {11, 18, "When the (I)ntellectual cycle is high, you are said"},
    {12, 15, "to think clearly and learn quickly: a good time for"},
    {13, 15, "study, for planning and for tackling new problems."},
    {15, 18, "When the (I)ntellectual cycle is low, you are said"},
    {16, 15, "to find concentration harder; the theory suggests"},
    {17, 15, "routine work and keeps important decisions for a"},
    {18, 15, "better day."},
};
// "Our (" is as long as "The (", so the first letter stays at column 23. The lines are broken by
// hand and showPage does not wrap them; the longest here, on row 11, runs from column 18 to 68. A
// rewording that moves a paragraph to another row must change the highlight's row as well.
constexpr Highlight kPage4Highlights[] = {
    {8, 23, 'I'},
    {11, 28, 'I'},
    {15, 28, 'I'},
};

// Page 5: critical or zero days.
constexpr ScreenText kPage5Lines[] = {
    {8, 18, "The magnitudes of the cycles have no significance"},
    {9, 15, "in themselves; what counts is where they cross zero."},
    {11, 18, "A day on which a cycle crosses the zero line, going"},
    {12, 15, "up or down, is held to be unstable: a day on which"},
    {13, 15, "mistakes and accidents come more easily. Be aware"},
    {14, 15, "that controlled studies have found no evidence for"},
    {15, 15, "this, or for any effect of biorhythms at all; the"},
    {16, 15, "theory has no support in science. Still, (C)ritical"},
    {17, 15, "or zero days are marked on the chart for interest."},
};
// Row 16 starts at column 15 and the C stands at offset 42, hence 57. A page may have a different
// number of highlights, since its span carries its own length and showPage loops over just that.
constexpr Highlight kPage5Highlights[] = {
    {16, 57, 'C'},
};

}  // namespace

// Pages appear in this order, as showPages counts through the index. Each pair joins a page's
// lines with its own highlights by position alone. The spans do not own the arrays; they stay
// valid because the arrays are constants at namespace scope, which live as long as the program. A
// new page needs kPageCount raised: too many entries do not compile, while too few leave an empty
// page that still waits for a key.
const std::array<Page, kPageCount> kPages = {{
    {kPage1Lines, kPage1Highlights},
    {kPage2Lines, kPage2Highlights},
    {kPage3Lines, kPage3Highlights},
    {kPage4Lines, kPage4Highlights},
    {kPage5Lines, kPage5Highlights},
}};

// The number of entries must equal kPrintedLineCount. One too many does not compile, but one too
// few leaves a null pointer at the end, which sendPrintedText would hand to the printer. Blank
// lines are entries of their own and count as well. The left margin is part of the text: 8 blanks,
// or 11 where a paragraph begins. The wording is separate from the screen pages and differs in
// places, so a change of content has to be made in both.
const std::array<const char*, kPrintedLineCount> kPrintedText = {
    "                              WHAT IS A BIORHYTHM? ",
    "                              -------------------- ",
    "",
    "",
    "           A biorhythm is a cyclical pattern of biological activity",
    "        believed to start at birth: three cycles, (P)hysical, (E)motional",
    "        and (I)ntellectual, that rise and fall with fixed periods.",
    "",
    "                               --- (P)hysical ---",
    "",
    "           The (P)hysical cycle begins every 23 days and is said to",
    "        govern strength, stamina, coordination and resistance to illness.",
    "",
    "           When the (P)hysical cycle is high, in the first half of its",
    "        period, you are said to be full of energy and endurance: a good",
    "        time for sport and hard work.",
    "",
    "           When the (P)hysical cycle is low, in the second half, you are",
    "        said to tire sooner and to need more rest; the theory sees it as",
    "        a time to recharge rather than to strain yourself.",
    "",
    "                               --- (E)motional ---",
    "",
    "           The (E)motional cycle begins every 28 days and is said to",
    "        govern mood, feelings, sensitivity and creativity.",
    "",
    "           When the (E)motional cycle is high, you are said to be",
    "        cheerful, creative and at ease with others, and to meet the",
    "        setbacks of the day with good humour.",
    "",
    "           When the (E)motional cycle is low, you are said to be moody or",
    "        easily discouraged; the theory advises patience.",
    "",
    "                              --- (I)ntellectual ---",
    "",
    "           Our (I)ntellectual cycle begins every 33 days and is said to",
    "        govern memory, reasoning, judgement and alertness.",
    "",
    "           When the (I)ntellectual cycle is high, you are said to think",
    "        clearly and to learn quickly: a good time for study, for planning",
    "        and for tackling new problems.",
    "",
    "           When the (I)ntellectual cycle is low, you are said to find",
    "        concentration harder; the theory suggests routine work rather",
    "        than important decisions.",
    "",
    "                           --- Critical or Zero days ---",
    "",
    "           The magnitudes of the cycles have no significance in",
    "        themselves; what counts is the day a cycle crosses the zero line.",
    "",
    "           A day on which a cycle crosses the zero line, going up or",
    "        down, is held to be unstable: a day on which mistakes and",
    "        accidents come more easily. Be aware that controlled studies have",
    "        found no evidence for this, or for any effect of biorhythms at",
    "        all; the theory has no support in science. The chart marks these",
    "        (C)ritical or zero days for your interest only.",
};

}  // namespace trv::info_text
