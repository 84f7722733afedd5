// artgen: draws the shipped pictures from their SVG sources and writes the
// calculator scene, whose tiles are the key faces of the keypad picture.
//
//   artgen <art folder> <assets folder>           (cmake --build build --target art; the PNGs
//                                                  recompressed losslessly by zopflipng)
//   artgen --check <art folder> <assets folder>   fails if the assets are not what the sources draw
//   artgen --picture <file.svg> <file.png>        draws one picture (the app's icon, at install)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Recompress.h"
#include "SvgPicture.h"

namespace {

namespace fs = std::filesystem;

// A check allows what another build of the same libraries may draw
// differently: a little in a channel on anti-aliased edges.
constexpr int CheckChannelTolerance = 8;
constexpr double CheckMaxUnlikeShare = 0.001;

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

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Calls `visit` with each shipped picture and the PNG it goes to.
template <typename Visit>
void ForEachPicture(const fs::path& art, const fs::path& assets, Visit visit) {
    for (const char* resource : Artgen::PicturePaths) {
        visit(Artgen::SvgPicture(WithExtension(art, resource, ".svg")), WithExtension(assets, resource, ".png"));
    }
    for (const Artgen::IconRendition& icon : Artgen::IconRenditions) {
        visit(Artgen::SvgPicture(WithExtension(art, icon.source, ".svg"), icon.side),
              WithExtension(assets, icon.output, ".png"));
    }
}

void Draw(const fs::path& art, const fs::path& assets) {
    // The scene first: a keypad without its ids stops the run before any output changes.
    const Artgen::SvgPicture keypad(WithExtension(art, Artgen::KeypadTexturePath, ".svg"));
    const std::string scene = Artgen::GameSceneJson(keypad);
    std::vector<fs::path> pngs;
    ForEachPicture(art, assets, [&](const Artgen::SvgPicture& picture, const fs::path& output) {
        fs::create_directories(output.parent_path());
        picture.WritePng(output);
        pngs.push_back(output);
    });
    Artgen::RecompressPngs(pngs);
    // Lossless or nothing: every texel as drawn, to the last bit.
    ForEachPicture(art, assets, [&](const Artgen::SvgPicture& picture, const fs::path& output) {
        const auto unlike = picture.PixelsUnlike(output, 0);
        if (unlike != 0) {
            std::fprintf(stderr, "artgen: %s: recompressed, it no longer holds the drawn pixels\n", output.c_str());
            std::exit(EXIT_FAILURE);
        }
    });
    WriteText(scene, assets / Artgen::GameScenePath);
}

// True when every output in `assets` is what the sources draw.
bool Check(const fs::path& art, const fs::path& assets) {
    bool upToDate = true;
    const auto stale = [&](const fs::path& output, const std::string& why) {
        std::fprintf(stderr, "artgen: %s: %s; run `cmake --build build --target art`\n", output.c_str(), why.c_str());
        upToDate = false;
    };
    const auto check = [&](const Artgen::SvgPicture& picture, const fs::path& output) {
        const auto unlike = picture.PixelsUnlike(output, CheckChannelTolerance);
        if (!unlike) {
            stale(output, "missing, unreadable or not the source's size");
        } else if (*unlike > CheckMaxUnlikeShare * picture.Width() * picture.Height()) {
            stale(output, std::to_string(*unlike) + " pixels differ from its source");
        }
    };
    ForEachPicture(art, assets, check);
    const Artgen::SvgPicture keypad(WithExtension(art, Artgen::KeypadTexturePath, ".svg"));
    if (ReadText(assets / Artgen::GameScenePath) != Artgen::GameSceneJson(keypad)) {
        stale(assets / Artgen::GameScenePath, "differs from the keypad picture");
    }
    return upToDate;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    const bool onePicture = argc == 4 && std::string(argv[1]) == "--picture";
    if (argc != 3 && !check && !onePicture) {
        std::fprintf(stderr, "usage: %s [--check] <art folder> <assets folder>\n       %s --picture <svg> <png>\n",
                     argv[0], argv[0]);
        return EXIT_FAILURE;
    }
    if (onePicture) {
        Artgen::SvgPicture(argv[2]).WritePng(argv[3]);
        return EXIT_SUCCESS;
    }
    const fs::path art = argv[argc - 2];
    const fs::path assets = argv[argc - 1];
    Artgen::UseOnlyFontsIn(assets / "Platform" / "Font");
    if (check) {
        return Check(art, assets) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    Draw(art, assets);
    return EXIT_SUCCESS;
}
