#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The player character: runs under the on-screen buttons (or the
// "Horizontal" keys), jumps, attacks, turns, and takes the push stance at
// boxes, which it lightens while it pushes them.
class Player : public Behaviour {
public:
    static constexpr float kRunSpeed = 205;
    static constexpr float kStartJumpSpeed = 405;
    static constexpr float kJumpSpeed = 425;
    static constexpr float kAttackCooldown = 0.21f;
    static constexpr float kLungeForce = 1000;
    static constexpr float kPushedBoxWeight = 9;  // mass and gravity scale
    static constexpr float kBoxWeight = 12;
    static constexpr float kMass = 2;
    static constexpr float kGroundGravity = 2;
    static constexpr float kFallGravity = 1.25f;

    float moved = 0;
    float speed = 0;
    float jumpSpeed = 0;
    int whatIsGround = 0;  // layer mask
    Ref<GameObject> groundPoint;
    float groundRadius = 0.1f;
    bool grounded = false;
    float cooldown = 0;
    float currentTime = 0;
    Ref<RigidBody> rig;
    Ref<Animator> anim;
    float horizontal = 0;
    bool facingRight = false;
    bool startStand = false;
    bool standing = false;
    bool readyToPush = false;
    bool leftBtn = false;
    bool rightBtn = false;
    bool pushBtn = false;
    bool boxground = false;

    static inline Ref<Player> instance;

    static void Describe(Schema<Player>& s);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
    void OnCollisionContinue(Collider& other) override;
    void OnCollisionEnd(Collider& other) override;

    // On-screen controls.
    void LeftDown();
    void LeftUp();
    void RightDown();
    void RightUp();
    void Jump();
    void Attacking();
    // Called by the character's animations.
    void SlashSFX();
    void WalkSFX();
    void PushSFX();
    // Freezing: other parts of the game set both to 0.
    void SetSpeed(float s) { speed = s; }
    void SetJumpSpeed(float j) { jumpSpeed = j; }

private:
    bool Standing();
    void Walking();
    bool GroundCheck();
    void Flip(float h);
    void GravityWhenJumping();
    void Jumping();
    void JumpSFX();
    void Attack();
    void ScalingPlayer();
    static bool KeyKeepsFrozen(float value);
    bool InAttackState() const;
};

}  // namespace glowwood
