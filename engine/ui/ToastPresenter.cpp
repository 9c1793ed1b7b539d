/*
 * Shows the platform's toast messages in a panel near the bottom of the canvas. AfterLateUpdate
 * polls the platform's toast counter and, when it has moved, passes the latest text to a view that
 * is built on first use and reused afterwards. Show restarts the view's clock and refits the
 * panel; from then on Update derives the opacity from the age and deactivates the object when time
 * is up.
 */
#include "engine/ui/ToastPresenter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

namespace {
constexpr float kFontSize = 40.0f;
constexpr float kMaxTextWidth = 1400.0f;
constexpr glm::vec2 kPadding{56.0f, 28.0f};
constexpr float kPanelAlpha = 0.82f;
constexpr int kSortOrder = 30000;  // above every screen and popup
}  // namespace

void ToastView::Show(std::string message) {
    if (Label) Label->SetText(std::move(message));
    // Restarting the age here makes a message that replaces another fade in from the beginning.
    _shownAt = GetTime().RealtimeSinceStart;
    GetGameObject().SetActive(true);
    Fit();
    // Sets the alphas for the new age at once; otherwise the panel could be drawn with those it
    // was built with or last left at.
    Update();
}

const std::string& ToastView::Message() const {
    // Static, so the returned reference stays valid when there is no label.
    static const std::string kNone;
    return Label ? Label->GetText() : kNone;
}

void ToastView::Fit() {
    UIRenderer* ui = UIRenderer::Find();
    if (!Label || !Panel || !ui) return;
    auto* labelRect = Label->GetGameObject().GetComponent<RectTransform>();
    auto* panelRect = Panel->GetGameObject().GetComponent<RectTransform>();
    if (!labelRect || !panelRect) return;
    // One line when it fits, wrapped at the widest toast otherwise.
    Label->Wrap = false;
    glm::vec2 size = Label->PreferredSize(ui->Fonts());
    if (size.x > kMaxTextWidth) {
        Label->Wrap = true;
        // PreferredSize wraps at the rectangle's width, so the width has to be set before
        // measuring again.
        labelRect->SizeDelta = {kMaxTextWidth, 0.0f};
        size = Label->PreferredSize(ui->Fonts());
        size.x = kMaxTextWidth;
    }
    size.y = std::max(size.y, kFontSize);
    labelRect->SizeDelta = size;
    // Padding counts on both sides: a 600 by 48 text gets a 712 by 104 panel.
    panelRect->SizeDelta = size + 2.0f * kPadding;
}

void ToastView::Update() {
    const double age = GetTime().RealtimeSinceStart - _shownAt;
    if (age >= kSeconds) {
        _opacity = 0.0f;
        GetGameObject().SetActive(false);
        return;
    }
    // The smaller of the two ramps wins: at ages 0.15 and 3.35 the opacity is 0.5, and in between
    // both exceed 1 and are clamped.
    const double in = age / kFadeSeconds;
    const double out = (kSeconds - age) / kFadeSeconds;
    _opacity = static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
    Apply();
}

void ToastView::Apply() {
    if (Panel) Panel->Color.a = kPanelAlpha * _opacity;
    if (Label) Label->Color.a = _opacity;
}

ToastView* ToastPresenter::View() const {
    return _runtime.Scenes().PersistentScene().FindObjectOfType<ToastView>(true);
}

ToastView& ToastPresenter::EnsureView() {
    if (ToastView* view = View()) return *view;
    Scene& scene = _runtime.Scenes().PersistentScene();
    GameObject& root = scene.CreateObject("Toast");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SortOrder = kSortOrder;
    root.AddComponent<RectTransform>();

    GameObject& panelObject = scene.CreateObject("ToastPanel", &root);
    auto& panelRect = panelObject.AddComponent<RectTransform>();
    // Anchors and pivot share the bottom centre, so a larger message grows upward and sideways
    // while the lower edge stays put.
    panelRect.AnchorMin = panelRect.AnchorMax = {0.5f, 0.0f};
    panelRect.Pivot = {0.5f, 0.0f};
    panelRect.AnchoredPosition = {0.0f, 190.0f};  // above a phone's bottom controls
    auto& panel = panelObject.AddComponent<Image>();
    panel.Type = ImageType::Rounded;
    panel.CornerRadius = 40.0f;
    panel.Color = {0.08f, 0.08f, 0.10f, kPanelAlpha};
    panel.RaycastTarget = false;  // a toast never takes a touch

    GameObject& labelObject = scene.CreateObject("ToastText", &panelObject);
    labelObject.AddComponent<RectTransform>();
    auto& label = labelObject.AddComponent<Text>();
    label.FontSize = kFontSize;
    label.Color = {1.0f, 1.0f, 1.0f, 1.0f};

    auto& view = root.AddComponent<ToastView>();
    view.Panel = &panel;
    view.Label = &label;
    return view;
}

void ToastPresenter::AfterLateUpdate() {
    auto* platform = _runtime.Services().Get<Platform>();
    // Only the count tells a new toast from an old one, so repeating the same text shows it again.
    // If several arrive between two polls, just the last is shown.
    if (!platform || platform->ToastCount() == _shownCount) return;
    _shownCount = platform->ToastCount();
    EnsureView().Show(platform->LastToast());
}

}  // namespace Engine
