#pragma once
// The GUI font's TrueType bytes, compiled into the platform from
// assets/Platform/Font at build time. The TrueType parser is not made for
// untrusted files, so the run time parses no font file: only these bytes,
// which are the ones the tests draw with.
#include <cstddef>

namespace Platform {
namespace Text {

extern const unsigned char kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;
// The asset the bytes were taken from, for messages.
extern const char* const kEmbeddedFontSource;

}  // namespace Text
}  // namespace Platform
