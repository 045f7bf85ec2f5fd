/*
 * Hands the registry one component class after another, each under a string equal to its class
 * name. The strings are what scenes use to ask for a component, so renaming a class leaves scenes
 * working as long as its string stays, while changing a string breaks the scenes that use the old
 * one.
 */
#include "platform/render/Register.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Drift.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/Particles.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"
#include "platform/render/UIButton.h"
#include "platform/render/UISlider.h"
#include "platform/render/UISystem.h"

namespace glowwood {

void RegisterRenderComponents(Registry& r) {
    r.add<Sprite>("Sprite");
    r.add<ParticleEmitter>("ParticleEmitter");
    r.add<Camera>("Camera");
    r.add<FollowCamera>("FollowCamera");
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Light>("Light");
    r.add<AmbientLight>("AmbientLight");
    r.add<Drift>("Drift");
    r.add<UIButton>("UIButton");
    r.add<ModalPanel>("ModalPanel");
    r.add<UISlider>("UISlider");
}

}  // namespace glowwood
