#pragma once
// CableRope: a patch cable as a mass-spring rope of 40 nodes between two jacks, with its view.
//
// The links are springs of rest length 0 between neighbours, so gravity alone makes the rope sag
// between its fixed end nodes and the air damping settles it. The pointer ("finger") pushes the
// cable away while the physics says it is active; otherwise a pointer resting near the cable
// fades it so that what lies under it can be seen.
//
// The cable manager owns the ropes and their shared physics settings, resets a rope when a jack
// moves, steps it from its timer and updates the view's path when the rope moved visibly.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/CableStyle.h"

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// The cable manager's physics settings, shared by all its ropes (its attributes in brackets).
struct CablePhysics
{
    double mGravity = 500.0;          // "gravity": downward force per unit of mass
    double mAirDamping = 0.04;        // "air_damping": force against the velocity
    double mSpringStrength = 15.0;    // "spring_strength": stiffness of each link
    double mDeltaTime = 0.01;         // "delta_time": integration step
    double mMass = 0.01;              // "mass": the mass of every node at a reset
    bool mFingerActive = true;        // "finger_active": the pointer pushes; no fading
    double mFingerX = -40.0;          // pointer position in the manager's coordinates
    double mFingerY = -40.0;
    double mFingerStrength = 50.0;    // "finger_strength": push strength and fading distance
    double mFingerSize = 20.0;        // "finger_size": radius factor of the push
};

struct CableNode
{
    double mX = 0.0, mY = 0.0;
    double mVelocityX = 0.0, mVelocityY = 0.0;
    double mMass = 0.0;
    double mInverseMass = 0.0;
    bool mMovable = true;
    CableNode* mPrevious = nullptr;
    CableNode* mNext = nullptr;
};

class CableRope
{
public:
    static constexpr size_t kNodeCount = 40;

    CableRope(const std::string& inViewName, CablePhysics* inPhysics, double inStartX, double inStartY,
              double inEndX, double inEndY);
    CableRope(const CableRope&) = delete;
    CableRope& operator=(const CableRope&) = delete;

    // Lays the rope out straight between the jacks, at rest; the view keeps its alpha, thickness
    // and palette.
    void Reset(double inStartX, double inStartY, double inEndX, double inEndY);
    // Fades the view and advances the simulation by one sub-step per 10 ms since the last step
    // (at least 1, at most 100). The time is milliseconds of a steady clock.
    void Step(int64_t inNowMs);

    CableStyle& GetView() { return mView; }
    const CableStyle& GetView() const { return mView; }
    const std::vector<CableNode>& GetNodes() const { return mNodes; }
    // The nodes for a caller that moves the loose end of a dragged cable by hand.
    std::vector<CableNode>& GetNodes() { return mNodes; }
    // While set (a mouse button down on the dragged cable), the cable does not fade.
    void SetHold(bool inHold) { mHold = inHold; }
    bool GetHold() const { return mHold; }

private:
    void Fade(int64_t inNowMs);
    void SubStep();

    size_t mNodeCount = kNodeCount;
    CableStyle mView;
    std::vector<CableNode> mNodes;
    CablePhysics* mPhysics;
    int64_t mLastStepTime = 0;
    int64_t mLastApproachTime = 0;
    bool mHold = false;
};

} // namespace Corvane::JuceCorvaneLib
