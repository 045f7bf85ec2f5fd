/*
 * Turns button flags, keys and box contacts into the character's velocity, pose and sounds.
 * Direction buttons and box triggers mostly just set flags, which the physics step reads in a
 * fixed order: push stance, horizontal velocity, ground test, facing, gravity. Jumps and attacks
 * act at once from their button calls instead. Standing() decides the push stance, and Walking(),
 * Flip() and the push sound all depend on it.
 */
#include "game/player/Player.h"

#include <cmath>

#include "game/audio/GameplaySFX.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/UIButton.h"

namespace glowwood {

namespace {
// Does nothing until the sound object exists. The index stays inside the list because Range leaves
// out its upper bound.
void PlayOneOf(std::initializer_list<const char*> names, float volume) {
    if (!GameplaySFX::instance) return;
    int i = Random::Range(0, static_cast<int>(names.size()));
    GameplaySFX::instance->PlaySfx(*(names.begin() + i), volume);
}
}  // namespace

void Player::Describe(Schema<Player>& s) {
    s.field("whatIsGround", &Player::whatIsGround)
        .field("groundPoint", &Player::groundPoint)
        .field("groundRadius", &Player::groundRadius)
        .op("LeftDown", &Player::LeftDown)
        .op("LeftUp", &Player::LeftUp)
        .op("RightDown", &Player::RightDown)
        .op("RightUp", &Player::RightUp)
        .op("Jump", &Player::Jump)
        .op("Attacking", &Player::Attacking)
        .op("SlashSFX", &Player::SlashSFX)
        .op("WalkSFX", &Player::WalkSFX)
        .op("PushSFX", &Player::PushSFX)
        .op("SetSpeed", &Player::SetSpeed)
        .op("SetJumpSpeed", &Player::SetJumpSpeed);
}

void Player::OnCreate() {
    instance = Ref<Player>(this);
}

void Player::OnStart() {
    cooldown = kAttackCooldown;
    // The reload value for Attack(); cooldown is the running countdown, so the first attack also
    // has to wait 0.21 seconds.
    currentTime = kAttackCooldown;
    boxground = false;
    speed = kRunSpeed;
    jumpSpeed = kStartJumpSpeed;
    rig = Ref<RigidBody>(GetComponent<RigidBody>());
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Player::OnFrame() {
    // While idle the value swings between 0 and one frame's time below it. Attack() tests for
    // above 0, so both count as ready.
    if (cooldown >= 0)
        cooldown -= Time::delta;
    else
        cooldown = 0;
}

void Player::OnPhysicsStep() {
    // The helpers called below use rig without a check of their own.
    if (!rig) return;
    // Halves round to even, as the rest of the game expects.
    moved = std::nearbyint(rig->velocity().x);
    // moved was taken before Walking() overwrites the velocity, so it holds the speed left by the
    // previous step.
    Standing();
    Walking();
    // Has to come before GravityWhenJumping(), which reads grounded.
    GroundCheck();
    Flip(horizontal);
    GravityWhenJumping();
}

// Updates the stance and returns whether it holds. Touching a box sets startStand and pushBtn,
// which switches it on; a jump clears both, and the last branch then drops it. It runs three times
// per physics step, directly and through Walking() and Flip().
bool Player::Standing() {
    if (Input::GetKey("F") && startStand) {
        standing = true;
        if (anim) anim->SetBool("stand", true);
    } else if (pushBtn) {
        if (startStand) {
            standing = true;
            if (anim) anim->SetBool("stand", true);
        }
    } else if (!startStand) {
        standing = false;
        if (anim) anim->SetBool("stand", false);
    }
    return standing && pushBtn;
}

bool Player::InAttackState() const {
    if (!anim) return false;
    // Layer 1 is the sword layer that PlayerSword brings to full weight.
    const std::string& state = anim->GetCurrentStateName(1);
    return state == "Attack1" || state == "Attack2";
}

void Player::Walking() {
    horizontal = Input::GetAxis("Horizontal");
    glm::vec2 v = rig->velocity();
    float step = Time::fixedDelta;
    // Speeds are scaled by the fixed step, so changing the step changes how fast the character
    // runs: at 0.02 s, 205 gives 4.1 units a second.
    v.x = horizontal * speed * step;
    bool attacking = InAttackState();
    // A held button replaces the axis value, and right wins if both are held. During an attack the
    // buttons are ignored but the axis still moves the character.
    if (leftBtn && !attacking) v.x = -(speed * step);
    if (rightBtn && !attacking) v.x = speed * step;
    rig->SetVelocity(v);
    if (anim) anim->SetFloat("speed", std::fabs(v.x));
    // Axis input counts by itself, so pushing against a box at speed 0 still qualifies.
    readyToPush = Standing() && (horizontal != 0 || v.x != 0);
    if (anim) anim->SetBool("push", readyToPush);
}

bool Player::GroundCheck() {
    glm::vec3 p = groundPoint ? groundPoint->transform().position() : transform().position();
    grounded =
        Physics::OverlapCircle(glm::vec2(p), groundRadius, static_cast<uint32_t>(whatIsGround));
    if (anim) anim->SetBool("ground", grounded);
    return grounded;
}

void Player::Flip(float h) {
    if (Standing()) return;  // no turning in the push stance
    // facingRight works opposite to its name: it is false while the character moves right.
    // Velocity is tested after the axis, so it decides when the two disagree.
    if ((h > 0 && facingRight) || (h < 0 && !facingRight)) ScalingPlayer();
    float vx = rig->velocity().x;
    if ((vx > 0 && facingRight) || (vx < 0 && !facingRight)) ScalingPlayer();
}

void Player::ScalingPlayer() {
    facingRight = !facingRight;
    // Negating x keeps the size of the scale; the flag and the sign must change together.
    glm::vec3 s = transform().localScale();
    s.x *= -1;
    transform().SetLocalScale(s);
}

void Player::GravityWhenJumping() {
    if (grounded) {
        rig->SetGravityScale(kGroundGravity);
        rig->SetMass(kMass);
    } else if (rig->velocity().y > 0) {
        // rising: nothing changes
    } else {
        // Falling is gentler than rising: 1.25 here, against the 2 a jump keeps from the ground.
        rig->SetGravityScale(kFallGravity);
        rig->SetMass(kMass);
    }
}

void Player::Jumping() {
    // Tests the ground afresh, since grounded dates from the last physics step.
    if (!rig || !GroundCheck()) return;
    rig->SetVelocity({rig->velocity().x, jumpSpeed * Time::fixedDelta});
    JumpSFX();
    // Drops the push stance so the character can turn in the air; OnTriggerStay() sets both flags
    // again if the box is still in reach.
    pushBtn = false;
    startStand = false;
}

void Player::JumpSFX() {
    if (gameObject().activeInHierarchy()) PlayOneOf({"jump1", "jump2", "jump3", "jump4"}, 0.8f);
}

void Player::Attack() {
    if (cooldown > 0) return;
    // Gives 1 or 2, as the upper bound is left out.
    int pick = Random::Range(1, 3);
    if (anim) anim->SetTrigger(pick == 1 ? "attack1" : "attack2");
    if (grounded && rig) rig->AddForce({facingRight ? -kLungeForce : kLungeForce, 0});
    cooldown = currentTime;
}

// A key presses the on-screen buttons too, but it does not bring a frozen
// character back: only a button pressed by a finger or the mouse does, as on
// a phone (docs/character.md).
bool Player::KeyKeepsFrozen(float value) {
    return UIButton::PressedByKey() && value == 0;
}

void Player::LeftDown() {
    leftBtn = true;
    if (!KeyKeepsFrozen(speed)) speed = kRunSpeed;
}
void Player::LeftUp() {
    leftBtn = false;
}
void Player::RightDown() {
    rightBtn = true;
    if (!KeyKeepsFrozen(speed)) speed = kRunSpeed;
}
void Player::RightUp() {
    rightBtn = false;
}
void Player::Jump() {
    if (KeyKeepsFrozen(jumpSpeed)) return;
    jumpSpeed = kJumpSpeed;
    Jumping();
}
void Player::Attacking() {
    Attack();
}

void Player::SlashSFX() {
    PlayOneOf({"slash1", "slash2", "slash3", "slash4"}, 0.5f);
}

void Player::WalkSFX() {
    if (boxground && !readyToPush)
        PlayOneOf({"foot1", "foot2"}, 0.5f);
    else
        PlayOneOf({"step1", "step2"}, 0.3f);
}

void Player::PushSFX() {
    // moved is rounded, so a speed of 0.5 or less counts as standing still and makes no sound.
    if (readyToPush && moved != 0) PlayOneOf({"box"}, 1.0f);
}

void Player::OnTriggerStay(Collider& other) {
    if (other.gameObject().tag != "Box") return;
    pushBtn = true;
    startStand = true;
    // Both flags come from the physics step, so the box gets lighter only after the stance is
    // taken. It stays light until OnTriggerLeave(), even if pushing stops.
    if (readyToPush && standing)
        if (RigidBody* box = other.attachedRigidbody()) {
            box->SetMass(kPushedBoxWeight);
            box->SetGravityScale(kPushedBoxWeight);
        }
}

void Player::OnTriggerLeave(Collider& other) {
    if (other.gameObject().tag != "Box") return;
    pushBtn = false;
    readyToPush = false;
    startStand = false;
    standing = false;
    if (RigidBody* box = other.attachedRigidbody()) {
        box->SetMass(kBoxWeight);
        box->SetGravityScale(kBoxWeight);
    }
}

void Player::OnCollisionContinue(Collider& other) {
    if (other.gameObject().tag == "Box") {
        // Only a box at or below the character's own height counts as being underfoot; touching
        // one from lower down leaves the flag alone.
        if (transform().position().y >= other.gameObject().transform().position().y)
            boxground = true;
    } else {
        boxground = false;
    }
}

void Player::OnCollisionEnd(Collider& other) {
    if (other.gameObject().tag == "Box") boxground = false;
}

}  // namespace glowwood
