/*
 * Moves a PlayerOptions set between memory and the registry, one integer value for each field.
 * Loading starts from the defaults and lets the values it finds replace them one by one, while
 * saving writes the whole set. Both spell out the same value names, so a renamed option has to
 * change in both.
 */
#include "vcdplayer/Options.h"

#include "platform/Registry.h"

namespace lindel {

namespace {

// When the read delivers nothing the option keeps what it held, which is how a default survives.
void ReadInto(const tavora::Registry& registry, const char* name, int& option) {
    if (const auto value = registry.TryReadInteger(name))
        option = static_cast<int>(*value);
}

void ReadInto(const tavora::Registry& registry, const char* name, bool& option) {
    if (const auto value = registry.TryReadInteger(name))
        option = *value != 0;
}

} // namespace

PlayerOptions LoadOptions(tavora::Registry& registry) {
    PlayerOptions options;
    if (!registry.OpenKey(OptionKey, false))
        return options;
    ReadInto(registry, "OpenStyle", options.OpenStyle);
    ReadInto(registry, "AutoOpen", options.AutoOpen);
    ReadInto(registry, "AutoManyFile", options.AutoManyFile);
    ReadInto(registry, "CaptureFrom", options.CaptureFrom);
    ReadInto(registry, "CaptureShow", options.CaptureShow);
    ReadInto(registry, "ScanSpeed", options.ScanSpeed);
    registry.CloseKey();
    return options;
}

// Opens the key with true where LoadOptions passes false, since only saving may create it.
void SaveOptions(tavora::Registry& registry, const PlayerOptions& options) {
    if (!registry.OpenKey(OptionKey, true))
        throw tavora::RegistryError("The options key cannot be opened.");
    registry.WriteInteger("OpenStyle", static_cast<uint32_t>(options.OpenStyle));
    registry.WriteInteger("AutoOpen", options.AutoOpen ? 1 : 0);
    registry.WriteInteger("AutoManyFile", static_cast<uint32_t>(options.AutoManyFile));
    registry.WriteInteger("CaptureFrom", static_cast<uint32_t>(options.CaptureFrom));
    registry.WriteInteger("CaptureShow", options.CaptureShow ? 1 : 0);
    registry.WriteInteger("ScanSpeed", static_cast<uint32_t>(options.ScanSpeed));
    registry.CloseKey();
}

} // namespace lindel
