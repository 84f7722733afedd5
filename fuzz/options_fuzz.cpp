// The command line: the input is split at newlines into arguments.
#include <vector>

#include "FuzzSupport.h"
#include "platform/runtime/App.h"

// Hands arbitrary argument lists to the command-line parser, behind a fixed program name in the
// first slot as in a real argv.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::vector<std::string> arguments{"calculator"};
    std::string current;
    for (char c : Fuzz::Text(data, size)) {
        if (c == '\n') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    arguments.push_back(current);
    std::vector<const char*> argv;
    // Pointers are taken only once the list is complete, since growing it could move the strings.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::string error;
    Platform::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    return 0;
}
