/*
 * Recognises VST3 preset files by their first four bytes and extracts the component state from
 * them. The SDK's PresetFile parses a memory stream laid over a copy of the file, and each
 * chunk-list entry is bounds-checked against that copy. The class id must be Lumenfold's
 * processor, and only then are the component chunk's bytes copied out.
 */
#include "Vst3PresetFile.h"

#include <cstring>

#include "binding/ProcessorIds.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

bool isVst3PresetFile(const std::vector<char>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "VST3", 4) == 0;
}

bool componentStateOfPreset(const std::vector<char>& file, std::vector<char>& state, std::string& error)
{
    std::vector<char> copy(file);
    IPtr<MemoryStream> stream = owned(new MemoryStream(copy.data(), static_cast<TSize>(copy.size())));
    PresetFile preset(stream);
    // The chunk list is read in full, every entry checked against the file's
    // size, before any chunk is.
    if (!preset.readChunkList()) {
        error = "is a damaged VST3 preset file (its chunk list cannot be read)";
        return false;
    }
    for (int32 i = 0; i < preset.getEntryCount(); ++i) {
        const PresetFile::Entry& entry = preset.at(i);
        // Written as size > length − offset so that no sum can overflow. In a 100-byte file, an
        // entry at offset 90 of size 20 fails, because 20 exceeds 10.
        if (entry.offset < 0 || entry.size < 0 || entry.offset > static_cast<TSize>(copy.size()) ||
            entry.size > static_cast<TSize>(copy.size()) - entry.offset) {
            error = "is a damaged VST3 preset file (a chunk lies outside it)";
            return false;
        }
    }
    if (preset.getClassID() != Quillon::kProcessorClassId) {
        // Room for the class id's text and its terminator, zero-filled first.
        char id[33] = {};
        preset.getClassID().toString(id);
        error = std::string("is a preset of another plug-in (class ") + id + "), not of Lumenfold";
        return false;
    }
    const PresetFile::Entry* component = preset.getEntry(kComponentState);
    if (!component) {
        error = "is a VST3 preset file without a component state";
        return false;
    }
    // The earlier bounds check makes this slice lie inside copy.
    state.assign(copy.begin() + component->offset, copy.begin() + component->offset + component->size);
    return true;
}
