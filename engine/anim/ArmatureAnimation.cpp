/*
 * Moves a play head, counted in frames, through the current movement and poses the armature's
 * bones from it. play() sets the state and shows the first pose; update() then reports START,
 * advances the head, fires the frame events it passes and applies the new pose. Call-backs may
 * call play() or stop() in the middle of an update, so both bump _generation, and update gives up
 * once the number differs from the one it began with.
 */
#include "engine/anim/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Armature.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Slack for sums of frame deltas, in frames.
constexpr double kFrameSlack = 1e-4;
// Whole loops run in one update at most (a huge delta cannot spin forever).
constexpr int kMaxLoopsPerUpdate = 1000;
}  // namespace

bool ArmatureAnimation::init(Armature* armature) {
    if (!armature || !armature->getArmatureData()) return false;
    _armature = armature;
    _data = armature->getArmatureData();
    for (const auto& m : _data->movements) _movementNames.push_back(m.name);
    return true;
}

int ArmatureAnimation::getMovementCount() const { return static_cast<int>(_movementNames.size()); }

int ArmatureAnimation::getCurrentFrameIndex() const {
    return static_cast<int>(std::floor(_frame + kFrameSlack));
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const MovementData* m = _data ? _data->findMovement(movementName) : nullptr;
    if (!m) {
        log("ArmatureAnimation: armature \"%s\" has no movement \"%s\"", _data ? _data->name.c_str() : "",
            movementName.c_str());
        return;
    }
    ++_generation;
    // Blending cannot last longer than the movement: 50 asked of a 20-frame movement becomes 20.
    _blendFrames = durationTo < 0 ? m->durationTo : std::min(durationTo, m->duration);
    _blendFrom.clear();
    // Copied before applyPose() below overwrites the bones, and in bone order, because applyPose
    // pairs the two lists by index.
    if (_blendFrames > 0 && _armature) {
        for (Bone* b : _armature->getBones()) _blendFrom.push_back(b->getPose());
    }
    _movement = m;
    _movementID = movementName;
    _loop = loop < 0 ? m->loop : loop > 0;
    _frame = 0;
    // Below 0, so that events on frame 0 fire too.
    _eventFrom = -1;
    _playing = true;
    _paused = false;
    _complete = false;
    _startPending = true;
    applyPose();
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        log("ArmatureAnimation: armature \"%s\" has no movement %d", _data ? _data->name.c_str() : "", index);
        return;
    }
    play(_movementNames[static_cast<size_t>(index)], durationTo, loop);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!_movement) return;
    _frame = std::min<double>(_movement->duration, std::max(0, frameIndex));
    // Events up to and including the frame jumped to count as fired.
    _eventFrom = _frame;
    _blendFrames = 0;
    _playing = true;
    _paused = false;
    _complete = false;
    applyPose();
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    _paused = true;
}

void ArmatureAnimation::stop() {
    ++_generation;
    _playing = false;
    _paused = false;
    _startPending = false;
}

void ArmatureAnimation::pause() { _paused = true; }

void ArmatureAnimation::resume() { _paused = false; }

void ArmatureAnimation::applyPose() {
    if (!_armature || !_movement) return;
    const auto& bones = _armature->getBones();
    // With 10 blend frames, frame 4 shows 40% of the way from the old pose to the sampled one.
    // Pictures are not blended and change at once.
    const bool blending = _blendFrames > 0 && _frame < _blendFrames && _blendFrom.size() == bones.size();
    for (size_t i = 0; i < bones.size() && i < _data->bones.size(); ++i) {
        BoneSample s = sampleBone(_movement->boneFrames[i], _data->bones[i], _frame);
        if (blending) s.pose = BonePose::lerp(_blendFrom[i], s.pose, static_cast<float>(_frame / _blendFrames));
        bones[i]->applyPose(s.pose, *s.picture);
    }
}

bool ArmatureAnimation::emitMovementEvent(MovementEventType type, uint64_t generation) {
    if (_movementCallback && _armature) {
        // A copy: the call-back may replace itself.
        MovementEventCallback callback = _movementCallback;
        const std::string id = _movementID;
        callback(_armature, type, id);
    }
    return generation == _generation;
}

bool ArmatureAnimation::fireFrameEvents(double to, uint64_t generation) {
    if (!_frameCallback || !_armature || _movement->events.empty()) {
        // Moved on even with nobody listening, so a call-back set later does not receive events
        // already passed.
        _eventFrom = to;
        return true;
    }
    const double from = _eventFrom;
    // Set before the call-backs: a play() in one of them resets _eventFrom, and that must not be
    // overwritten.
    _eventFrom = to;
    const int current = static_cast<int>(std::floor(to + kFrameSlack));
    for (const FrameEventData& e : _movement->events) {
        if (e.frame <= from + kFrameSlack || e.frame > to + kFrameSlack) continue;
        Bone* bone = e.bone.empty() ? nullptr : _armature->getBone(e.bone);
        if (!bone && !_armature->getBones().empty()) bone = _armature->getBones().front();
        FrameEventCallback callback = _frameCallback;
        callback(bone, e.name, e.frame, current);
        if (generation != _generation || !_armature) return false;
    }
    return true;
}

void ArmatureAnimation::update(float dt) {
    if (!_movement || !_armature) return;
    // Keep the armature alive through call-backs that remove it.
    RefPtr<Armature> keep(_armature);
    const uint64_t generation = _generation;
    // Ahead of the pause test, so START is reported even when pause() follows play() directly.
    if (_startPending) {
        _startPending = false;
        if (!emitMovementEvent(MovementEventType::START, generation)) return;
    }
    if (!_playing || _paused) return;

    const double duration = _movement->duration;
    double target = _frame + static_cast<double>(dt) * _speedScale * _movement->frameRate;
    // Each pass covers one run towards the end. From frame 28 of 30, an advance of 5 gives target
    // 33: events up to 30 fire, then a looping movement's target becomes 3 and the second pass
    // fires events on frames 0 to 3.
    for (int loops = 0;; ++loops) {
        const bool reachesEnd = target >= duration - kFrameSlack;
        if (!fireFrameEvents(reachesEnd ? duration : target, generation)) return;
        if (!reachesEnd) {
            _frame = target;
            break;
        }
        if (!_loop) {
            _frame = duration;
            _playing = false;
            _complete = true;
            // Pose and flags are final before COMPLETE, so the call-back sees the finished state
            // and may start another movement.
            applyPose();
            emitMovementEvent(MovementEventType::COMPLETE, generation);
            return;
        }
        // One more loop: the play head goes round; frame-0 events fire again.
        target = std::max(0.0, target - duration);
        _frame = duration;
        _eventFrom = -1;
        _blendFrames = 0;
        if (!emitMovementEvent(MovementEventType::LOOP_COMPLETE, generation)) return;
        // With target 0 the next pass stops at frame 0 and the rest of the delta is dropped.
        if (loops + 1 >= kMaxLoopsPerUpdate) target = 0;
    }
    applyPose();
}

}  // namespace engine
