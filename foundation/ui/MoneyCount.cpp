/*
 * Keeps a text label in step with the money balance. A raised OnMoneyChange first shows the
 * balance, then starts an integer tween from the amount stored in Prefs, and each tween step
 * stamps the time of the last text change. Update reads that stamp to grow or shrink the label,
 * and picks the layout spacing from the size of the balance.
 */
#include "foundation/ui/MoneyCount.h"

#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "foundation/data/MoneySystem.h"

ENGINE_REGISTER_TYPE(MoneyCount, engine::Behaviour, "MoneyCount");

void MoneyCount::OnEnable() {
    if (engine::VoidEventChannelSO* e = OnMoneyChange.Get())
        subscription_ = e->OnEventRaised.Add(this, &MoneyCount::OnMoneyChangeHandler);
    // Catches up with changes made while the counter was disabled and not subscribed.
    UpdateMoneyText();
}

void MoneyCount::OnDisable() { subscription_.Disconnect(); }

void MoneyCount::Start() {
    layoutGroup = GetComponent<engine::HorizontalLayoutGroup>();
    // The first OnEnable ran before layoutGroup was found, so the update is repeated to mark the
    // group dirty.
    UpdateMoneyText();
}

void MoneyCount::Show(int value) {
    if (engine::Text* t = moneyText.Get()) t->SetText(std::to_string(value));
}

void MoneyCount::UpdateMoneyText() {
    // Skipped during a count-up, whose own steps stamp the time.
    if (!m_IsEatMoneyEffectPlaying) m_lastTimeMoneyTextChange = engine::Time::time();
    Show(MoneySystem::Instant()->GetCurrentMoneyAmount());
    // The group lays the new text out before drawing; a dirty mark cannot be left half-done
    // the way a spacing nudge undone at the end of the frame can.
    if (engine::HorizontalLayoutGroup* g = layoutGroup.Get()) g->SetDirty();
}

void MoneyCount::OnMoneyChangeHandler() {
    UpdateMoneyText();
    PlayEatMoneyEffect(1.f);
}

void MoneyCount::PlayEatMoneyEffect(float duration) {
    m_IsEatMoneyEffectPlaying = true;
    const int target = MoneySystem::Instant()->GetCurrentMoneyAmount();
    // The stored amount is written when a count finishes: with 50 stored and a balance of 80, the
    // label counts from 50 to 80 and then 80 is stored.
    const int from = engine::Prefs::GetInt(Key_FakeMoney, 0);
    Show(from);
    // Shared by the getter and setter lambdas, which are still called after this method has
    // returned.
    auto current = std::make_shared<int>(from);
    engine::Ref<MoneyCount> self(this);
    engine::Tweens::To([current] { return *current; },
                       [current, self](int v) {
                           *current = v;
                           if (MoneyCount* me = self.Get()) {
                               me->Show(v);
                               me->m_lastTimeMoneyTextChange = engine::Time::time();
                           }
                       },
                       target, duration)
        .SetTarget(this)
        .OnComplete([self, target] {
            if (MoneyCount* me = self.Get()) me->m_IsEatMoneyEffectPlaying = false;
            engine::Prefs::SetInt(Key_FakeMoney, target);
        });
}

void MoneyCount::Update() {
    const int balance = MoneySystem::Instant()->GetCurrentMoneyAmount();
    if (engine::HorizontalLayoutGroup* g = layoutGroup.Get()) {
        // A balance of 99 uses no spacing and 100 uses kMaxSpacing. The flag keeps the wider
        // balance from setting the same spacing on every frame, and falling below 100 clears it.
        if (balance < 100) {
            g->SetSpacing(0.f);
            isMaxSpace = false;
        } else if (!isMaxSpace) {
            g->SetSpacing(kMaxSpacing);
            isMaxSpace = true;
        }
    }
    engine::Text* label = moneyText.Get();
    if (!label) return;
    engine::Transform* t = label->transform();
    const float dt = engine::Time::deltaTime();
    // Growth lasts while the text has changed within animScaleThreshold seconds. From (1, 1, 1) to
    // (1.2, 1.2, 1.2) is a distance of about 0.35, so at 5 per second it takes about 0.07 s,
    // inside the default 0.1 s.
    if (engine::Time::time() - m_lastTimeMoneyTextChange < animScaleThreshold) {
        t->SetLocalScale(engine::Vector3::MoveTowards(t->localScale(), engine::Vector3{1.2f, 1.2f, 1.2f}, 5.f * dt));
    } else if ((t->localScale() - engine::Vector3::one()).sqrMagnitude() >= 1e-10f) {
        // Not reached once the label is within 0.00001 of full size, so a resting label is not
        // rewritten every frame.
        t->SetLocalScale(engine::Vector3::MoveTowards(t->localScale(), engine::Vector3::one(), 2.f * dt));
    }
}

void MoneyCount::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("moneyText", moneyText);
    v.Field("animScaleThreshold", animScaleThreshold);
    v.Field("OnMoneyChange", OnMoneyChange);
}
