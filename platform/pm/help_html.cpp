// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pm/help_html.h"

#include <md4c.h>

#include <string>
#include <vector>

namespace numora::pm {

namespace {

// The browser's document gives each list and each table bookkeeping that is
// redone for all their earlier items whenever one is added, so a list of
// 50,000 items would take minutes. Runs longer than this are split into
// lists (numbered on) and tables of this many, which no guide's reader sees.
constexpr unsigned ItemsPerList = 64;
constexpr unsigned RowsPerTable = 64;
// Each change of format inside a paragraph costs the browser far more memory
// than its text: past this many spans in one block (a real paragraph has a
// few dozen) the rest of the block is shown as plain text.
constexpr unsigned SpansPerBlock = 256;
// A table cell costs the browser about a kilobyte: past this many cells in
// the library (a guide has a few hundred) further rows are shown as
// paragraphs of their cells.
constexpr unsigned TableCellBudget = 4096;
// The browser lays out each block again for every quote and list it stands
// in, so 64 KiB of ">" (32,000 levels) took over a minute. A guide nests
// three deep; deeper quotes and lists than this are shown at this depth:
// a quote as its text, a list's items as paragraphs with their marks.
constexpr int MaxNesting = 8;

constexpr std::string_view TableStart = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";

struct ListLevel {
    bool ordered = false;
    bool flat = false;          // past MaxNesting: items as paragraphs
    bool numbersAsText = false; // a long ordered list: numbered by us
    unsigned number = 1;        // of the next item, for an ordered list
    unsigned items = 0;         // in the list as written so far
};

struct Writer {
    std::string html;
    std::vector<ListLevel> lists;
    // The number of items of every list, in the order the lists begin, from a
    // first reading; and the next list's index into it.
    std::vector<unsigned> listLengths;
    std::size_t nextList = 0;
    std::vector<std::string> tableHeads; // the header row of each open table, to repeat
    std::string* headCapture = nullptr;  // while a header row is written
    unsigned rows = 0;                   // body rows of the innermost table so far
    unsigned cells = 0;                  // table cells written in the library
    bool tableOpen = false;              // a <table> is written and not closed
    bool plainRow = false;               // the current row is a paragraph
    bool firstCell = false;              // of the current plain row
    int imageDepth = 0;                  // inside an image: its text only
    int nesting = 0;                     // quotes and lists written around the text
    std::vector<bool> quoteShown;        // for each open quote: was its tag written
    int codeSpans = 0;                   // inside `code`: blanks kept as written
    unsigned spans = 0;                  // opened in the current block
    std::vector<bool> spanShown;         // for each open span: was its tag written

    void Put(std::string_view s) {
        html.append(s);
        if (headCapture) headCapture->append(s);
    }
    void PutEscaped(const char* text, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            switch (text[i]) {
            case '<':
                Put("&lt;");
                break;
            case '>':
                Put("&gt;");
                break;
            case '&':
                Put("&amp;");
                break;
            case '"':
                Put("&quot;");
                break;
            default:
                Put(std::string_view(text + i, 1));
            }
        }
    }
    void PutAttribute(const MD_ATTRIBUTE& a) { PutEscaped(a.text, a.size); }
    // The browser numbers each list from 1 whatever it is told, so the pieces
    // of a long numbered list carry their numbers as text.
    void OpenList(const ListLevel& l) {
        if (l.numbersAsText) {
            Put("<ul style=\"list-style-type: none\">");
        } else if (!l.ordered) {
            Put("<ul>");
        } else {
            Put("<ol start=\"");
            Put(std::to_string(l.number));
            Put("\">");
        }
    }
    void CloseList(const ListLevel& l) { Put(l.ordered && !l.numbersAsText ? "</ol>" : "</ul>"); }
};

int EnterBlock(MD_BLOCKTYPE type, void* detail, void* data) {
    auto& w = *static_cast<Writer*>(data);
    w.spans = 0;
    switch (type) {
    case MD_BLOCK_DOC:
        break;
    case MD_BLOCK_QUOTE:
        w.quoteShown.push_back(w.nesting < MaxNesting);
        if (w.quoteShown.back()) {
            ++w.nesting;
            w.Put("<blockquote>");
        }
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL: {
        ListLevel level;
        level.ordered = type == MD_BLOCK_OL;
        if (level.ordered) level.number = static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start;
        unsigned length = w.nextList < w.listLengths.size() ? w.listLengths[w.nextList] : 0;
        ++w.nextList;
        level.flat = w.nesting >= MaxNesting;
        level.numbersAsText =
            level.ordered && (level.flat || length > ItemsPerList || level.number != 1);
        w.lists.push_back(level);
        if (level.flat) break;
        ++w.nesting;
        w.OpenList(level);
        break;
    }
    case MD_BLOCK_LI:
        if (!w.lists.empty() && w.lists.back().flat) {
            // A paragraph of its own, which the next block ends: an element around the
            // item's blocks would nest as deep as the lists do.
            ListLevel& l = w.lists.back();
            w.Put("<p>");
            if (l.ordered) {
                w.Put(std::to_string(l.number++));
                w.Put(". ");
            } else {
                w.Put("\xE2\x80\xA2 "); // a bullet
            }
            break;
        }
        if (!w.lists.empty()) {
            ListLevel& l = w.lists.back();
            if (l.items > 0 && l.items % ItemsPerList == 0) {
                w.CloseList(l);
                w.OpenList(l);
            }
            ++l.items;
            w.Put("<li>");
            if (l.numbersAsText) {
                w.Put(std::to_string(l.number));
                w.Put(". ");
            }
            ++l.number;
            break;
        }
        w.Put("<li>");
        break;
    case MD_BLOCK_HR:
        w.Put("<hr>");
        break;
    case MD_BLOCK_H: {
        unsigned level = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        w.Put("<h");
        w.Put(std::to_string(level));
        w.Put(">");
        break;
    }
    case MD_BLOCK_CODE:
        w.Put("<pre><code>");
        break;
    case MD_BLOCK_HTML:
        break; // not produced: raw HTML is read as text
    case MD_BLOCK_P:
        w.Put("<p>");
        break;
    case MD_BLOCK_TABLE:
        w.tableHeads.emplace_back();
        w.rows = 0;
        w.tableOpen = w.cells < TableCellBudget;
        if (w.tableOpen) w.Put(TableStart);
        break;
    case MD_BLOCK_THEAD:
        if (w.tableOpen) w.headCapture = &w.tableHeads.back();
        break;
    case MD_BLOCK_TBODY:
        break;
    case MD_BLOCK_TR:
        if (w.tableOpen && w.cells >= TableCellBudget) {
            w.Put("</table>");
            w.tableOpen = false;
        }
        w.plainRow = !w.tableOpen;
        if (w.plainRow) {
            w.firstCell = true;
            w.Put("<p>");
            break;
        }
        if (!w.headCapture && ++w.rows > RowsPerTable) {
            w.rows = 1;
            w.Put("</table>");
            w.Put(TableStart);
            w.Put(w.tableHeads.back());
        }
        w.Put("<tr>");
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD: {
        if (w.plainRow) {
            if (!w.firstCell) w.Put(" | ");
            w.firstCell = false;
            break;
        }
        ++w.cells;
        auto align = static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align;
        w.Put(type == MD_BLOCK_TH ? "<th" : "<td");
        if (align == MD_ALIGN_CENTER) w.Put(" align=\"center\"");
        if (align == MD_ALIGN_RIGHT) w.Put(" align=\"right\"");
        if (align == MD_ALIGN_LEFT) w.Put(" align=\"left\"");
        w.Put(">");
        break;
    }
    }
    return 0;
}

int LeaveBlock(MD_BLOCKTYPE type, void* detail, void* data) {
    auto& w = *static_cast<Writer*>(data);
    switch (type) {
    case MD_BLOCK_DOC:
        break;
    case MD_BLOCK_QUOTE:
        if (!w.quoteShown.empty() && w.quoteShown.back()) {
            --w.nesting;
            w.Put("</blockquote>");
        }
        if (!w.quoteShown.empty()) w.quoteShown.pop_back();
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        if (!w.lists.empty()) {
            if (!w.lists.back().flat) {
                --w.nesting;
                w.CloseList(w.lists.back());
            }
            w.lists.pop_back();
        }
        break;
    case MD_BLOCK_LI:
        if (w.lists.empty() || !w.lists.back().flat) w.Put("</li>");
        break;
    case MD_BLOCK_HR:
        break;
    case MD_BLOCK_H: {
        unsigned level = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        w.Put("</h");
        w.Put(std::to_string(level));
        w.Put(">");
        break;
    }
    case MD_BLOCK_CODE:
        // The last line's end would show as an empty line inside the block.
        if (w.html.ends_with('\n')) w.html.pop_back();
        w.Put("</code></pre>");
        break;
    case MD_BLOCK_HTML:
        break;
    case MD_BLOCK_P:
        w.Put("</p>");
        break;
    case MD_BLOCK_TABLE:
        if (w.tableOpen) w.Put("</table>");
        w.tableOpen = false;
        w.tableHeads.pop_back();
        break;
    case MD_BLOCK_THEAD:
        w.headCapture = nullptr;
        break;
    case MD_BLOCK_TBODY:
        break;
    case MD_BLOCK_TR:
        w.Put(w.plainRow ? "</p>" : "</tr>");
        break;
    case MD_BLOCK_TH:
        if (!w.plainRow) w.Put("</th>");
        break;
    case MD_BLOCK_TD:
        if (!w.plainRow) w.Put("</td>");
        break;
    }
    return 0;
}

// Spans: emphasis, code and links as written. An image shows its description
// only: a help library loads nothing else from the disk or the network.
int EnterSpan(MD_SPANTYPE type, void* detail, void* data) {
    auto& w = *static_cast<Writer*>(data);
    bool shown = w.imageDepth == 0 && ++w.spans <= SpansPerBlock;
    w.spanShown.push_back(shown);
    if (type == MD_SPAN_IMG) ++w.imageDepth;
    if (!shown || type == MD_SPAN_IMG) return 0;
    switch (type) {
    case MD_SPAN_EM:
        w.Put("<em>");
        break;
    case MD_SPAN_STRONG:
        w.Put("<strong>");
        break;
    case MD_SPAN_A:
        w.Put("<a href=\"");
        w.PutAttribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
        w.Put("\">");
        break;
    case MD_SPAN_CODE:
        ++w.codeSpans;
        w.Put("<code>");
        break;
    case MD_SPAN_DEL:
        w.Put("<s>");
        break;
    case MD_SPAN_U:
        w.Put("<u>");
        break;
    default:
        break;
    }
    return 0;
}

int LeaveSpan(MD_SPANTYPE type, void*, void* data) {
    auto& w = *static_cast<Writer*>(data);
    bool shown = !w.spanShown.empty() && w.spanShown.back();
    if (!w.spanShown.empty()) w.spanShown.pop_back();
    if (type == MD_SPAN_IMG) --w.imageDepth;
    if (!shown || type == MD_SPAN_IMG) return 0;
    switch (type) {
    case MD_SPAN_EM:
        w.Put("</em>");
        break;
    case MD_SPAN_STRONG:
        w.Put("</strong>");
        break;
    case MD_SPAN_A:
        w.Put("</a>");
        break;
    case MD_SPAN_CODE:
        --w.codeSpans;
        w.Put("</code>");
        break;
    case MD_SPAN_DEL:
        w.Put("</s>");
        break;
    case MD_SPAN_U:
        w.Put("</u>");
        break;
    default:
        break;
    }
    return 0;
}

int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* data) {
    auto& w = *static_cast<Writer*>(data);
    switch (type) {
    case MD_TEXT_NULLCHAR:
        w.Put("\xEF\xBF\xBD");
        break;
    case MD_TEXT_BR:
        w.Put(w.imageDepth > 0 ? " " : "<br>");
        break;
    case MD_TEXT_SOFTBR:
        w.Put("\n");
        break;
    // The parser hands on only well-formed references ("&amp;", "&#169;").
    case MD_TEXT_ENTITY:
        w.Put(std::string_view(text, size));
        break;
    case MD_TEXT_CODE:
        if (w.codeSpans > 0) {
            // HTML would fold "=  <" to one blank: the first of a run stays a
            // blank (a line may break there), the others are fixed.
            for (MD_SIZE i = 0; i < size; ++i) {
                if (text[i] == ' ' && i > 0 && text[i - 1] == ' ')
                    w.Put("&nbsp;");
                else
                    w.PutEscaped(text + i, 1);
            }
            break;
        }
        w.PutEscaped(text, size);
        break;
    default:
        w.PutEscaped(text, size);
        break;
    }
    return 0;
}

// The first reading: how many items each list has.
int CountBlock(MD_BLOCKTYPE type, void*, void* data) {
    auto& c = *static_cast<std::pair<std::vector<unsigned>, std::vector<std::size_t>>*>(data);
    if (type == MD_BLOCK_UL || type == MD_BLOCK_OL) {
        c.second.push_back(c.first.size());
        c.first.push_back(0);
    } else if (type == MD_BLOCK_LI && !c.second.empty()) {
        ++c.first[c.second.back()];
    }
    return 0;
}
int CountLeave(MD_BLOCKTYPE type, void*, void* data) {
    auto& c = *static_cast<std::pair<std::vector<unsigned>, std::vector<std::size_t>>*>(data);
    if ((type == MD_BLOCK_UL || type == MD_BLOCK_OL) && !c.second.empty()) c.second.pop_back();
    return 0;
}
int Ignore(MD_SPANTYPE, void*, void*) {
    return 0;
}
int IgnoreText(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) {
    return 0;
}

std::vector<unsigned> ListLengths(std::string_view markdown, unsigned flags) {
    MD_PARSER parser{};
    parser.flags = flags;
    parser.enter_block = CountBlock;
    parser.leave_block = CountLeave;
    parser.enter_span = Ignore;
    parser.leave_span = Ignore;
    parser.text = IgnoreText;
    std::pair<std::vector<unsigned>, std::vector<std::size_t>> counting;
    md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &counting);
    return std::move(counting.first);
}

} // namespace

std::string HelpHtml(std::string_view markdown) {
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = EnterBlock;
    parser.leave_block = LeaveBlock;
    parser.enter_span = EnterSpan;
    parser.leave_span = LeaveSpan;
    parser.text = Text;
    Writer w;
    w.listLengths = ListLengths(markdown, parser.flags);
    w.html.reserve(markdown.size() * 3 / 2);
    md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &w);
    return std::move(w.html);
}

} // namespace numora::pm
