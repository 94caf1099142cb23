#pragma once
// A chosen file's answer as the browser page sends it: the file's own bytes as the
// request body, its name and type beside them. A backup of tens of megabytes then
// crosses the bridge without being escaped into a JSON message and read back one
// character at a time.
#include <string>

#include "core/json.h"

namespace ombrivel {

// The text of a file's bytes as the page's File.text() gives it: UTF-8, a leading
// byte-order mark dropped, each invalid sequence as U+FFFD. Valid text is moved, not
// copied; a copy with replacements leaves the original bytes wiped.
std::string fileTextOfBytes(std::string bytes);

// The answer message the page would otherwise post for that file:
// {type: "answer", value: {name, type, size, text}}, size being the bytes received.
Json fileAnswerMessage(std::string bytes, const std::string& name, const std::string& type);

}  // namespace ombrivel
