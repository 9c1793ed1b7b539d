#pragma once

namespace Engine {

class Runtime;
class SdlWindow;
class Renderer;

// The GL renderer on the window's context, or the null renderer when there
// is no window. Throws std::runtime_error when GL cannot draw.
Renderer& InstallRenderer(Runtime& runtime, SdlWindow* window);

}  // namespace Engine
