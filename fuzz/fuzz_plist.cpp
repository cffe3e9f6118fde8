// Property lists: bytes as a document, parsed and written back.
#include "FuzzSupport.h"
#include "engine/files/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    engine::Value root =
        engine::PropertyList::parse(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    if (!root.isNull()) {
        std::string again = engine::PropertyList::write(root);
        engine::PropertyList::parse(again.data(), again.size(), "rewritten.plist");
    }
    return 0;
}
