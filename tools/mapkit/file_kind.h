// What a file that is not text looks like, from its first bytes: for messages that tell a user
// "it looks like a PNG picture" when a picture was given where a maze belongs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads the file at `path` into `bytes`, at most `limit` bytes of it (ask for one more than a
// caller takes to learn that a file is too long). False on failure, with "PATH: cannot open:
// REASON" or "PATH: cannot read: REASON" in `error`. C streams: a name that is a directory is a
// read error to report, where a file stream would throw past every caller.
bool readFileBytes(const std::string& path, size_t limit, std::string& bytes, std::string& error);

// "a PNG picture", "a gzip archive", ... when the first bytes of a file are those of a known
// format that is not plain text, "" otherwise (plain text included).
std::string lookalikeFormat(std::string_view firstBytes);

// True when `bytes` hold a byte no text file has: a NUL or another control character but tab,
// line feed, vertical tab, form feed, carriage return and escape. `at` is the first one's offset.
bool holdsBinaryByte(std::string_view bytes, size_t& at);
