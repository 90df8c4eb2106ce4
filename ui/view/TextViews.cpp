/*
 * Drives three text effects: a per-character fade-in, a label with cycling dots, and a toast that
 * closes itself. The first two run as coroutines that rewrite the text component's string on every
 * pass, so each keeps the plain text in a field of its own. The toast uses delayed calls instead,
 * one to begin closing and one to deactivate its object. In all three, starting again first
 * cancels the pending work, so two runs never compete for the same text.
 */
#include "ui/view/TextViews.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Animator.h"
#include "platform/AnimatorClip.h"
#include "platform/Localization.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace mk {
namespace {

// UTF-8 code points.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xC3 means 2 bytes, 0xE2 means 3. If the string
    // ends mid-sequence, substr returns what is left and the loop ends.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Clamping keeps each channel at exactly two hex digits in the colour tag; 0.5 becomes 128, or 80
// in hex.
int Byte(float v) { return std::clamp(static_cast<int>(std::lround(v * 255.f)), 0, 255); }

}  // namespace

// --- reveal ----------------------------------------------------------------------

void VertexRevealAnimation::StartAnimateVertexFadeInColors() {
  if (!text) return;
  if (running_) StopCoroutine(routine_);
  // During a reveal the component holds colour tags, so a restart reuses the plain source_ already
  // saved.
  if (!running_) source_ = text->text;
  characters_ = Characters(source_);
  alphas_.assign(characters_.size(), 0);
  running_ = true;
  Render();
  routine_ = StartCoroutine(Reveal());
}

void VertexRevealAnimation::StopAnimateVertexFadeInColors() {
  if (!running_) return;
  StopCoroutine(routine_);
  // The state is cleared and the plain text restored before the callback, so a callback that
  // starts a new reveal reads clean text.
  running_ = false;
  std::fill(alphas_.begin(), alphas_.end(), 255);
  if (text) text->text = source_;
  if (OnCompleteAnimationFadeIn) OnCompleteAnimationFadeIn();
}

void VertexRevealAnimation::Render() {
  if (!text) return;
  std::string out;
  for (std::size_t i = 0; i < characters_.size(); ++i) {
    const engine::Color c = ColorTintFadeIn;
    // Alpha fills the last two hex digits of the tag. text->color is only read, so the tint does
    // not build up over passes.
    out += fmt::format("<color=#{:02x}{:02x}{:02x}{:02x}>{}</color>", Byte(c.r * text->color.r),
                       Byte(c.g * text->color.g), Byte(c.b * text->color.b), alphas_[i], characters_[i]);
  }
  text->text = out;
}

// Each pass raises the characters from firstNotOpaque to current, then lets current advance by
// one, giving a moving fade edge. With a spread of 10 the step is 25, so a character needs 11
// passes, and 5 characters finish in pass 15. Empty text completes in the first pass.
engine::Routine VertexRevealAnimation::Reveal() {
  std::size_t firstNotOpaque = 0;
  std::size_t current = 0;
  // Both limits matter: a spread of 0 would divide by zero, and one above 255 would give a step of
  // 0 and a loop without end.
  const int step = std::max(1, 255 / std::max(1, RolloverCharacterSpread));
  while (true) {
    for (std::size_t i = firstNotOpaque; i <= current && i < alphas_.size(); ++i) {
      alphas_[i] = std::min(255, alphas_[i] + step);
      if (alphas_[i] == 255 && i == firstNotOpaque) ++firstNotOpaque;
    }
    if (firstNotOpaque >= alphas_.size()) {
      running_ = false;
      if (text) text->text = source_;
      if (OnCompleteAnimationFadeIn) OnCompleteAnimationFadeIn();
      co_return;
    }
    Render();
    if (current + 1 < alphas_.size()) ++current;
    co_await engine::WaitForSeconds{PassSeconds()};
  }
}

// --- loading dots ----------------------------------------------------------------------

void TextAnimation::OnEnable() {
  // With OnShowAtStart off, enabling does nothing until SetText has run once; later enables
  // restart the dots.
  if (!OnShowAtStart && !started_) return;
  // Translating on each enable replaces any ShowText set through SetText.
  if (isUseLanguage) ShowText = engine::Localization::Current().Translate(Label);
  started_ = true;
  StopAllCoroutines();
  StartCoroutine(Loop());
}

void TextAnimation::SetText(const std::string& txt) {
  ShowText = txt;
  started_ = true;
  StopAllCoroutines();
  StartCoroutine(Loop());
}

void TextAnimation::OnHide() {
  StopAllCoroutines();
  if (text) text->text.clear();
}

engine::Routine TextAnimation::Loop() {
  // Padding every frame to three characters keeps the string length constant. Six frames at 0.2 s
  // make a 1.2 s cycle.
  static const char* kDots[] = {"   ", ".  ", ".. ", "...", ".. ", ".  "};
  for (std::size_t i = 0;; i = (i + 1) % 6) {
    if (text) text->text = ShowText + kDots[i];
    co_await engine::WaitForSeconds{Time};
  }
}

// --- toast -----------------------------------------------------------------------------

InGameNotification* InGameNotification::Create(engine::GameObject* parent) {
  namespace ui = engine::ui::factory;
  auto* back = ui::MakeImage(parent, "InGameNotification", engine::art::kInterfaceAtlas, "panel_dark",
                             {0.5f, 0.7f}, {}, {860.f, 130.f});
  back->type = engine::ui::Image::Type::Sliced;
  back->raycastTarget = false;
  auto* toast = back->gameObject()->AddComponent<InGameNotification>();
  toast->text = ui::MakeText(back->gameObject(), "Text", "", 40.f, {0.5f, 0.5f}, {}, {820.f, 120.f},
                             engine::Color::White());
  toast->text->alignment = engine::ui::TextAnchor::MiddleCenter;
  auto* animator = back->gameObject()->AddComponent<engine::Animator>();
  // The state names must match those that OnShow and OnHide pass to Play.
  animator->AddState("NotiOn", engine::AnimatorClip::NotiOn());
  animator->AddState("NotiOff", engine::AnimatorClip::NotiOff());
  // The toast starts inactive; OnShow activates it.
  back->gameObject()->SetActive(false);
  return toast;
}

void InGameNotification::OnShow(const std::string& message) {
  gameObject()->SetActive(true);
  // Without this reset, OnHide would return early after the first close and the toast would stay
  // up.
  isClosing = false;
  // A new toast replaces the old one: its pending hide (and fade) must not cut this one short.
  pendingHide_.Kill();
  pendingDeactivate_.Kill();
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play("NotiOn");
  if (text) text->text = message;
  engine::Ref<InGameNotification> self(this);
  pendingHide_ = engine::Tween::DelayedCall(
      kShowSeconds,
      [self] {
        if (auto* t = self.Get()) t->OnHide();
      },
      false);
}

void InGameNotification::OnHide() {
  // Stays set until the next OnShow, so repeated calls neither replay the animation nor count
  // twice in hides.
  if (isClosing) return;
  pendingHide_.Kill();
  isClosing = true;
  ++hides;
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play("NotiOff");
  engine::Ref<engine::GameObject> go(gameObject());
  // Leaves NotiOff 0.3 s to play before the object goes inactive; OnShow kills this call if a new
  // message arrives meanwhile.
  pendingDeactivate_ = engine::Tween::DelayedCall(
      0.3f,
      [go] {
        if (auto* g = go.Get()) g->SetActive(false);
      },
      false);
}

}  // namespace mk
