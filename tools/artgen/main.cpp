// artgen: draws the shipped pictures from their SVG sources and writes the
// calculator scene, whose tiles are the key faces of the keypad picture.
//
//   artgen <art folder> <assets folder>     (cmake --build build --target art)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Art.h"
#include "SvgPicture.h"

namespace {

namespace fs = std::filesystem;

fs::path WithExtension(const fs::path& folder, const std::string& resource, const char* extension) {
    return folder / (resource + extension);
}

void WriteText(const std::string& text, const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        std::fprintf(stderr, "artgen: %s: cannot write\n", path.c_str());
        std::exit(EXIT_FAILURE);
    }
    std::printf("wrote %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <art folder> <assets folder>\n", argv[0]);
        return EXIT_FAILURE;
    }
    const fs::path art = argv[1];
    const fs::path assets = argv[2];
    Artgen::UseOnlyFontsIn(assets / "Platform" / "Font");

    // The scene first: a keypad without its ids stops the run before any output changes.
    const Artgen::SvgPicture keypad(WithExtension(art, Artgen::KeypadTexturePath, ".svg"));
    const std::string scene = Artgen::GameSceneJson(keypad);
    for (const char* resource : Artgen::PicturePaths) {
        const fs::path output = WithExtension(assets, resource, ".png");
        fs::create_directories(output.parent_path());
        Artgen::SvgPicture(WithExtension(art, resource, ".svg")).WritePng(output);
    }
    WriteText(scene, assets / Artgen::GameScenePath);
    return EXIT_SUCCESS;
}
