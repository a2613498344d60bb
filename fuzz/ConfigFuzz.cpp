// Feeds arbitrary bytes to the command line's config reader, through a file as the game reads
// it: every input is either taken or refused with one message that names the file.

#include "app/GameOptions.h"
#include "engine/EngineLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/wb-config-fuzz-" + std::to_string(::getpid()) + ".json";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const char* argv[] = {"wildbeast", "--config", path.c_str(), "--data-dir", "/tmp"};
    wb::GameOptions options;
    std::string error;
    if (!wb::parseGameOptions(5, argv, options, error)) {
        // A key or value from the file may hold a newline; the message is printed through the
        // log's one-line form, which is what must stay on one line.
        if (error.rfind(path, 0) != 0 ||
            wb::EngineLog::oneLine(error).find('\n') != std::string::npos) {
            std::abort(); // one line, naming the file first
        }
    }
    return 0;
}
