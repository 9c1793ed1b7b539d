#include "engine/platform/Platform.h"

#include <random>

#include "engine/platform/Preferences.h"

namespace Engine {

void Platform::SetDataFolder(std::filesystem::path folder, Preferences& preferences) {
    _dataFolder = std::move(folder);
    _preferences = &preferences;
    // Generated once and kept, so the device reads as the same across runs.
    _deviceId = preferences.GetString("DeviceIdentifier");
    if (_deviceId.empty()) {
        std::random_device rd;
        std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
        static constexpr char kHex[] = "0123456789abcdef";
        for (int i = 0; i < 32; ++i) _deviceId += kHex[gen() & 15u];
        preferences.SetString("DeviceIdentifier", _deviceId);
        preferences.Save();
    }
}

}  // namespace Engine
