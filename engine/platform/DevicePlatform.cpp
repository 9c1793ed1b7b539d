/*
 * Connects the Platform interface to SDL and the system's network interfaces. Requests are
 * recorded first and passed to SDL only when there is a window, so a headless run still answers
 * queries about cursor, toasts and opened addresses. Preference changes gather in memory until
 * EndFrame writes them.
 */
#include "engine/platform/DevicePlatform.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SdlWindow.h"

namespace Engine {

DevicePlatform::DevicePlatform(std::filesystem::path dataFolder, SdlWindow* window)
    : _preferences(dataFolder / "preferences.json"), _window(window) {
    // BRICKVALE_OFFLINE=1 plays as a device without network, for tests and by hand.
    if (const char* offline = std::getenv("BRICKVALE_OFFLINE"); offline && std::string(offline) == "1") {
        _networkReachable = false;
    }
    // The base keeps a pointer to _preferences, which is already constructed when this body runs.
    // The path is moved only here because the initializer above still needed it.
    SetDataFolder(std::move(dataFolder), _preferences);
}

// Looks only at local interfaces and contacts no host, so true does not promise internet access.
bool DevicePlatform::IsNetworkReachable() const {
    if (!_networkReachable) return false;
    // Reachable when some interface other than loopback is up and running.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // An entry may have no address and is then ignored. With only loopback running, the answer
        // stays false.
        if (a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) reachable = true;
    }
    freeifaddrs(list);
    return reachable;
}

void DevicePlatform::SetCursorLocked(bool locked) {
    _cursorLocked = locked;
    if (_window) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void DevicePlatform::SetCursorVisible(bool visible) {
    _cursorVisible = visible;
    if (_window) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Without a window the recorded request counts as success. The copy into a string supplies the
// terminating null that SDL needs.
bool DevicePlatform::OpenUrl(std::string_view url) {
    Log::info("Open URL {}", url);
    RecordOpenedUrl(url);
    if (!_window) return true;
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void DevicePlatform::ShowToast(std::string_view message) {
    RecordToast(message);
    Log::info("Toast: {}", message);
}

void DevicePlatform::StartTextInput() {
    if (_window) SDL_StartTextInput();
}

void DevicePlatform::SetTextInputArea(const TextInputArea& area) {
    Platform::SetTextInputArea(area);
    if (!_window) return;
    SDL_Rect rect{area.X, area.Y, area.Width, area.Height};
    SDL_SetTextInputRect(&rect);
}

void DevicePlatform::StopTextInput() {
    if (_window) SDL_StopTextInput();
}

// Costs little in a frame without changes, as Save returns at once. After a failed write the
// changes stay pending, so the next frame tries again.
void DevicePlatform::EndFrame() { _preferences.Save(); }

}  // namespace Engine
