// What a file that is not text looks like, from its first bytes: for messages that tell a user
// "it looks like a PNG picture" when a picture was given where a maze belongs.
#pragma once

#include <string>
#include <string_view>

// "a PNG picture", "a gzip archive", ... when the first bytes of a file are those of a known
// format that is not plain text, "" otherwise (plain text included).
std::string lookalikeFormat(std::string_view firstBytes);

// True when `bytes` hold a byte no text file has: a NUL or another control character but tab,
// line feed, vertical tab, form feed, carriage return and escape. `at` is the first one's offset.
bool holdsBinaryByte(std::string_view bytes, size_t& at);
