/*
 * Simulates a hanging cable as a chain of point masses joined by springs, with both end nodes
 * pinned. Reset lays the nodes on a straight line and links neighbours; Step then turns elapsed
 * time into a number of sub-steps, each computing forces, then velocities, then positions. Tuning
 * values and the pointer are read through the CablePhysics pointer at every step, so changes there
 * act on a moving rope. The same pointer position pushes the rope while the finger is active and
 * can fade the view while it is not.
 */
#include "jucecorvanelib/src/widgets/CableRope.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr double kTinyMass = 1e-25;
constexpr int kMaxSubSteps = 100;
// A pointer resting near the cable fades it after this long, by one alpha step per step.
constexpr int64_t kFadeDelayMs = 301;
constexpr float kAlphaStep = 0.1f;
constexpr float kFadedAlpha = 0.2f;
constexpr float kShownAlpha = 0.8f;
// Near a jack the pointer is plugging or unplugging: the cable stays visible.
constexpr double kJackDistance = 20.0;
} // namespace

CableRope::CableRope(const std::string& inViewName, CablePhysics* inPhysics, double inStartX, double inStartY,
                     double inEndX, double inEndY)
    : mView(inViewName, kNodeCount), mPhysics(inPhysics)
{
    Reset(inStartX, inStartY, inEndX, inEndY);
}

void CableRope::Reset(double inStartX, double inStartY, double inEndX, double inEndY)
{
    // Without the clear, a resize to the same count would keep the old velocities.
    mNodes.clear();
    mNodes.resize(mNodeCount);
    const double step = 1.0 / double(mNodeCount - 1);
    const double mass = mPhysics->mMass;
    for (size_t i = 0; i < mNodeCount; ++i)
    {
        CableNode& node = mNodes[i];
        node.mX = inStartX + (double(i) * (inEndX - inStartX)) * step;
        node.mY = inStartY + (double(i) * (inEndY - inStartY)) * step;
        node.mMass = mass;
        // A mass near zero gets inverse mass 0 instead of a huge quotient, so forces no longer
        // move that node.
        node.mInverseMass = mass <= kTinyMass ? 0.0 : 1.0 / mass;
        node.mMovable = true;
        // These point into mNodes, so resizing the vector elsewhere would leave them dangling.
        node.mPrevious = i > 0 ? &mNodes[i - 1] : nullptr;
        node.mNext = i + 1 < mNodeCount ? &mNodes[i + 1] : nullptr;
    }
    // SubStep skips unmovable nodes before it dereferences both neighbours, which the ends lack.
    mNodes.front().mMovable = false;
    mNodes.back().mMovable = false;
}

void CableRope::Step(int64_t inNowMs)
{
    // One sub-step per 10 ms, remainder dropped: 25 ms gives 2. After a 5 s pause, 500 is cut to
    // 100.
    const int64_t elapsed = (inNowMs - mLastStepTime) / 10;
    const int steps = int(std::clamp<int64_t>(elapsed, 1, kMaxSubSteps));
    mLastStepTime = inNowMs;
    if (!mPhysics->mFingerActive && !mHold)
        Fade(inNowMs);
    for (int s = 0; s < steps; ++s)
        SubStep();
}

void CableRope::Fade(int64_t inNowMs)
{
    const CablePhysics& physics = *mPhysics;
    const auto distanceTo = [&](const CableNode& inNode) {
        return std::hypot(inNode.mX - physics.mFingerX, inNode.mY - physics.mFingerY);
    };
    double nearest = 2147483648.0;
    for (const CableNode& node : mNodes)
        nearest = std::min(nearest, distanceTo(node));
    const bool near = !mNodes.empty() && nearest < physics.mFingerStrength
                      && distanceTo(mNodes.front()) > kJackDistance && distanceTo(mNodes.back()) > kJackDistance;
    const float alpha = mView.getAlpha();
    if (near)
    {
        // mLastApproachTime stands still while the pointer is near, so this measures the length of
        // the stay. From 0.8 down to 0.2 then takes six steps.
        if (inNowMs - mLastApproachTime >= kFadeDelayMs)
            mView.setAlpha(std::max(alpha - kAlphaStep, kFadedAlpha));
    }
    else
    {
        mLastApproachTime = inNowMs;
        mView.setAlpha(std::min(alpha + kAlphaStep, kShownAlpha));
    }
}

void CableRope::SubStep()
{
    const CablePhysics& physics = *mPhysics;
    const double k = physics.mSpringStrength;
    const double dt = physics.mDeltaTime;
    // Both passes read the positions of before the sub-step; only the velocities change.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (CableNode& node : mNodes)
        {
            if (!node.mMovable)
                continue;
            const CableNode& previous = *node.mPrevious;
            const CableNode& next = *node.mNext;
            double fx = k * (previous.mX - node.mX) + k * (next.mX - node.mX) - physics.mAirDamping * node.mVelocityX;
            double fy = k * (previous.mY - node.mY) + k * (next.mY - node.mY) - physics.mAirDamping * node.mVelocityY
                        + node.mMass * physics.mGravity;
            if (physics.mFingerActive)
            {
                // The push falls to 0 at a radius that grows with the local stretch of the rope.
                const double radius = physics.mFingerSize
                                      * std::sqrt(std::abs(previous.mX - next.mX) + std::abs(previous.mY - next.mY));
                const double vx = node.mX - physics.mFingerX;
                const double vy = node.mY - physics.mFingerY;
                const double squared = vx * vx + vy * vy;
                // The lower bound avoids dividing by a zero length; a zero radius fails the strict
                // upper bound.
                if (squared > kTinyMass && squared < radius * radius)
                {
                    const double length = std::sqrt(squared);
                    // Dividing by length makes the offset a unit direction; halfway to the radius
                    // the push is half of mFingerStrength.
                    const double scale = (1.0 - length / radius) * physics.mFingerStrength / length;
                    fx += scale * vx;
                    fy += scale * vy;
                }
            }
            node.mVelocityX += node.mInverseMass * dt * fx;
            node.mVelocityY += node.mInverseMass * dt * fy;
        }
    }
    // Positions move last, using the new velocities, so no node sees a neighbour already moved.
    for (CableNode& node : mNodes)
    {
        node.mX += dt * node.mVelocityX;
        node.mY += dt * node.mVelocityY;
    }
}

} // namespace Corvane::JuceCorvaneLib
