// artgen: draws the keypad, its key highlights, the intro's logo and arrow,
// and writes the calculator scene whose tiles match the keypad picture.
//
//   cmake --build build --target artgen && build/tools/artgen/artgen tools/artgen/art assets
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Artwork.h"
#include "SvgPicture.h"

namespace {

namespace fs = std::filesystem;

void Check(bool written, const fs::path& path) {
    if (!written) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        std::exit(EXIT_FAILURE);
    }
    std::printf("wrote %s\n", path.c_str());
}

void WritePicture(const Artgen::Canvas& canvas, const fs::path& path) {
    fs::create_directories(path.parent_path());
    Check(canvas.WritePng(path.string()), path);
}

void WriteText(const std::string& text, const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    Check(static_cast<bool>(file), path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <art folder> <assets folder>\n", argv[0]);
        return EXIT_FAILURE;
    }
    const fs::path art = argv[1];
    const fs::path assets = argv[2];
    const fs::path fontFolder = assets / "Platform" / "Font";
    const Artgen::Fonts fonts{Artgen::Font((fontFolder / "Roboto-Regular.ttf").string()),
                              Artgen::Font((fontFolder / "Roboto-Medium.ttf").string())};

    const auto picture = [&](const char* resource) { return assets / (std::string(resource) + ".png"); };
    WritePicture(Artgen::DrawKeypad(fonts), picture(Artgen::KeypadTexturePath));
    WritePicture(Artgen::DrawPurpleHighlight(), picture(Artgen::PurpleHighlightPath));
    WritePicture(Artgen::DrawGreenHighlight(), picture(Artgen::GreenHighlightPath));
    WriteText(Artgen::GameSceneJson(), assets / Artgen::GameScenePath);
    WritePicture(Artgen::DrawLogo(fonts), picture(Artgen::LogoTexturePath));
    WritePicture(Artgen::DrawArrow(), picture(Artgen::ArrowTexturePath));
    WritePicture(Artgen::DrawArrowTip(), picture(Artgen::ArrowTipTexturePath));

    Artgen::UseOnlyFontsIn(fontFolder);
    for (const char* resource : Artgen::SvgPicturePaths) {
        const fs::path output = picture(resource);
        fs::create_directories(output.parent_path());
        Artgen::SvgPicture(art / (std::string(resource) + ".svg")).WritePng(output);
    }
    return EXIT_SUCCESS;
}
