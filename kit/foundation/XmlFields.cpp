/*
 * Reads and writes the flat XML field documents with expat and plain string building. Parsing
 * keeps a stack with one text buffer per open element; each buffer collects its own element's
 * character data, and when an element closes its text is stored under its name unless it was the
 * outermost element. Writing either escapes text as character references or wraps each field's
 * text in CDATA sections inside an <xml> element.
 */
#include "kit/foundation/XmlFields.h"

#include <expat.h>

#include <limits>
#include <vector>

namespace kit {

namespace {

// Shared by the three expat callbacks through the parser's user data; it lives on parse()'s stack
// and outlives the parser.
struct ParseState {
    Value fields = Value::dictionary();
    // A child's text goes into its own buffer, so a parent's entry holds only its own text and not
    // its children's.
    std::vector<std::string> texts;  // one per open element
};

void XMLCALL elementStarted(void* data, const XML_Char*, const XML_Char**) {
    static_cast<ParseState*>(data)->texts.emplace_back();
}

void XMLCALL characters(void* data, const XML_Char* text, int length) {
    auto* state = static_cast<ParseState*>(data);
    // Expat may deliver one text run in several pieces, so each piece is appended rather than
    // assigned.
    if (!state->texts.empty()) state->texts.back().append(text, static_cast<std::size_t>(length));
}

void XMLCALL elementEnded(void* data, const XML_Char* name) {
    auto* state = static_cast<ParseState*>(data);
    if (state->texts.empty()) return;
    std::string text = std::move(state->texts.back());
    state->texts.pop_back();
    // Only the document element leaves the stack empty after its pop, which is how it is kept out
    // of the fields.
    if (!state->texts.empty()) state->fields.set(name, text);
}

// "]]>" cannot stand inside a CDATA section: it is split over two sections.
std::string cdata(std::string_view text) {
    std::string out = "<![CDATA[";
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at, 3) == "]]>") {
            // Ends the section after "]]" and opens a new one starting with ">". For example,
            // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>".
            out += "]]]]><![CDATA[>";
            // Together with the loop's ++at, this skips all three matched characters.
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out + "]]>";
}

}  // namespace

Value XmlFields::parse(std::string_view document) {
    ParseState state;
    // XML_Parse takes its length as an int, so a larger document is refused and gives an empty
    // dictionary.
    if (document.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return state.fields;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return state.fields;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, elementStarted, elementEnded);
    XML_SetCharacterDataHandler(parser, characters);
    // The result is not checked: on a parse error, the fields stored before the error stay in
    // state.
    XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE);
    XML_ParserFree(parser);
    return state.fields;
}

std::string XmlFields::escape(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string XmlFields::cdataDocument(const Value& fields) {
    std::string document = "<xml>\n";
    for (const std::string& key : fields.keys()) {
        document += "<" + key + ">" + cdata(fields[key].stringValue()) + "</" + key + ">\n";
    }
    return document + "</xml>";
}

}  // namespace kit
