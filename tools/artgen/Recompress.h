#pragma once
// The pictures as the app downloads them: cairo writes plain RGBA PNGs, and
// zopflipng (Debian's zopfli) rewrites each in its smallest lossless form,
// often a palette with its alpha in tRNS, about a third smaller.
#include <filesystem>
#include <vector>

namespace Artgen {

// Recompresses every PNG in place, all at once; exits naming the file if one
// cannot be (that file is left as cairo wrote it).
void RecompressPngs(const std::vector<std::filesystem::path>& pngs);

}  // namespace Artgen
