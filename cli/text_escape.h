#pragma once

// Quoting and escaping of texts in the two output formats.

#include "output_buffer.h"

#include <string_view>

namespace orvanta::cli {

// A CSV cell: as it is, or in double quotes with its quotes doubled when it
// holds a comma, a double quote or a line break (RFC 4180).
void AppendCsvCell(OutputBuffer &out, std::string_view text);

// The inside of a JSON string: quote, backslash and control characters
// escaped, every byte that is not valid UTF-8 replaced by U+FFFD.
void AppendJsonText(OutputBuffer &out, std::string_view text);

// The same for the upper-cased text, as the window upper-cases a line.
void AppendUpperCaseJsonText(OutputBuffer &out, std::string_view text);

// A whole JSON string, in quotes.
void AppendJsonString(OutputBuffer &out, std::string_view text);

} // namespace orvanta::cli
