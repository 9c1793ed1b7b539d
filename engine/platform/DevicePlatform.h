#pragma once
#include <filesystem>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

namespace Engine {

class SdlWindow;

// The platform of a desktop run: preferences in the data folder, the cursor
// and text input of the window when there is one; toasts are logged and kept
// for the screen to show (ToastPresenter paints them).
class DevicePlatform final : public Platform {
public:
    DevicePlatform(std::filesystem::path dataFolder, SdlWindow* window);

    bool Headless() const override { return _window == nullptr; }
    void SetCursorLocked(bool locked) override;
    bool CursorLocked() const override { return _cursorLocked; }
    void SetCursorVisible(bool visible) override;
    bool CursorVisible() const override { return _cursorVisible; }
    bool OpenUrl(std::string_view url) override;
    void ShowToast(std::string_view message) override;
    bool IsNetworkReachable() const override;
    // Forces the answer to "no network" (BRICKVALE_OFFLINE=1 does the same).
    void SetNetworkReachable(bool reachable) { _networkReachable = reachable; }
    void StartTextInput() override;
    void StopTextInput() override;
    void SetTextInputArea(const TextInputArea& area) override;

    void EndFrame() override;  // saves changed preferences

private:
    Preferences _preferences;
    SdlWindow* _window;
    bool _cursorLocked = false;
    bool _cursorVisible = true;
    bool _networkReachable = true;
};

}  // namespace Engine
