#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Service.h"

namespace Engine {

class Preferences;

// What the game asks of the device: screen, cursor, store page, toast,
// network, identity and the data folder. SDL and headless runs implement it.
class Platform : public Service {
public:
    virtual bool Headless() const = 0;
    virtual void SetCursorLocked(bool locked) = 0;
    virtual bool CursorLocked() const = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual bool CursorVisible() const = 0;
    virtual bool OpenUrl(std::string_view url) = 0;
    virtual void ShowToast(std::string_view message) = 0;
    virtual bool IsNetworkReachable() const = 0;
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}

    // Filled in by the base from the data folder.
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    Preferences& Prefs() { return *_preferences; }
    const std::string& DeviceId() const { return _deviceId; }
    // The last toast shown, for tests and reports.
    const std::string& LastToast() const { return _lastToast; }

protected:
    void SetDataFolder(std::filesystem::path folder, Preferences& preferences);
    std::string _lastToast;

private:
    std::filesystem::path _dataFolder;
    Preferences* _preferences = nullptr;
    std::string _deviceId;
};

}  // namespace Engine
