#pragma once
// Reading a whole asset file (a font, a model, an image, a model's external buffer) that anyone
// may have put in an asset folder. Only a regular file is read, and only up to a bound: a
// directory, a FIFO, a device or a socket is refused at once (the open never waits for a
// writer), and a file larger than the bound is refused before it is read. Failures are a
// message (without the file's name), never an exception.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace wb {

// The whole of `path` into `bytes`; false with `error` ("is a directory, not a file", "larger
// than 32 MiB", ...) when it is not a regular file of at most `maxBytes`.
bool readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                     std::vector<unsigned char>& bytes, std::string& error);
// The same checks, but only the first `startBytes` of the file are read (a header).
bool readRegularFileStart(const std::filesystem::path& path, std::size_t maxBytes,
                          std::size_t startBytes, std::vector<unsigned char>& bytes,
                          std::string& error);

} // namespace wb
