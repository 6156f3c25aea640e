#pragma once

#include <QString>

namespace tavora {
class Registry;
}

namespace lindel {

// The player's user options, named like their registry values. A default-constructed set holds
// the defaults.
struct PlayerOptions {
    int OpenStyle = 0;    // 0 every open on the disc, 1 only the first, 2 never
    bool AutoOpen = true; // search the disc and open a film at start
    int AutoManyFile = 2; // several .dat files: 0 the first, 1 the largest, 2 ask
    int CaptureFrom = 1;  // 0 from the film file, 1 from the screen
    bool CaptureShow = true;
    int ScanSpeed = 15; // seconds the scan buttons jump

    bool operator==(const PlayerOptions&) const = default;
};

inline const QString OptionKey = QStringLiteral("Software\\Tavora\\Option");

// Defaults, then every value of the key that is a DWORD; a missing key is not created.
PlayerOptions LoadOptions(tavora::Registry& registry);
// Writes all six values, creating the key when missing; RegistryError when the key cannot be
// opened or a value not written.
void SaveOptions(tavora::Registry& registry, const PlayerOptions& options);

} // namespace lindel
