// Feeds arbitrary bytes to the binary glTF reader as a model file from the asset folder would
// be: once with no external file allowed, once with the shipped models' folder as the model's
// own, so that buffer and image URIs meet the folder check, the regular-file check and the byte
// budget. A model the reader accepts is walked to the end of its vertices. The sanitizers are
// the check.

#include "engine/resources/GltfModelReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    static const wb::GltfModelReader::ExternalFiles shippedFolder{
        std::filesystem::path(WB_ASSET_DIR) / "models", 1u << 20};
    for (const auto* files :
         {static_cast<const wb::GltfModelReader::ExternalFiles*>(nullptr), &shippedFolder}) {
        std::string error;
        auto model = files ? wb::GltfModelReader::read(bytes, *files, error)
                           : wb::GltfModelReader::read(bytes, error);
        if (!model) {
            continue;
        }
        float sum = 0;
        for (const wb::ModelPart& part : model->parts) {
            for (std::uint32_t index : part.mesh.indices) {
                sum += part.mesh.vertices.at(index).position[0];
            }
        }
        (void)sum;
    }
    return 0;
}
