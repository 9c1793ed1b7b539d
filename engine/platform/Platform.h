#pragma once
#include <cstdint>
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
    // A short buzz; false on devices without a vibration motor.
    virtual bool Vibrate(int /*milliseconds*/) { return false; }
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}
    // Where the text being typed sits, in window pixels (origin top left), so
    // the input method opens its candidate list beside it, not over it.
    struct TextInputArea {
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    virtual void SetTextInputArea(const TextInputArea& area) { _textInputArea = area; }
    const TextInputArea& GetTextInputArea() const { return _textInputArea; }

    // Filled in by the base from the data folder.
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    Preferences& Prefs() { return *_preferences; }
    const std::string& DeviceId() const { return _deviceId; }
    // The last toast shown, and how many have been shown, so the screen can
    // tell a new toast from the one it shows (the same text may come twice).
    const std::string& LastToast() const { return _lastToast; }
    std::uint64_t ToastCount() const { return _toastCount; }
    // The last address asked to open, and how many were asked for.
    const std::string& LastOpenedUrl() const { return _lastUrl; }
    std::uint64_t OpenedUrlCount() const { return _urlCount; }

protected:
    void SetDataFolder(std::filesystem::path folder, Preferences& preferences);
    void RecordToast(std::string_view message) {
        _lastToast = std::string(message);
        ++_toastCount;
    }
    void RecordOpenedUrl(std::string_view url) {
        _lastUrl = std::string(url);
        ++_urlCount;
    }

private:
    std::filesystem::path _dataFolder;
    Preferences* _preferences = nullptr;
    std::string _deviceId;
    std::string _lastToast;
    std::uint64_t _toastCount = 0;
    std::string _lastUrl;
    std::uint64_t _urlCount = 0;
    TextInputArea _textInputArea;
};

}  // namespace Engine
