/*
 * Builds per-stretch boxes and overall bounds when points are assigned, and makes thinned levels
 * on demand. assign drops every cached level, so nothing made for an earlier track is reused.
 * keptAt fills kept_ lazily, thinning each new level from the next finer one kept. It marks a
 * level dense once it would pass a quarter of the points, so later calls thin that level as it is
 * gone over.
 */
#include "ThinnedTrack.h"

#include <algorithm>

namespace vx::view {

void ThinnedTrack::assign(std::vector<TrackPoint> points, double originX, double originY) {
    points_ = std::move(points);
    points_.shrink_to_fit();
    originX_ = originX;
    originY_ = originY;
    kept_.clear();
    dense_.clear();
    first_.reset();
    last_.reset();
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (hasPosition(i)) {
            first_ = i;
            break;
        }
    // last_ is searched only when first_ was found, so the two are set together or both stay
    // empty.
    for (std::size_t i = points_.size(); first_ && i > 0; --i)
        if (hasPosition(i - 1)) {
            last_ = i - 1;
            break;
        }
    // Rounds up: 2500 points give 3 stretches, the last holding 452.
    const std::size_t stretches = (points_.size() + kStretch - 1) / kStretch;
    const double inf = std::numeric_limits<double>::infinity();
    // An inverted box marks a stretch with no position; the loop below skips it by right < left.
    boxes_.assign(stretches, TrackBox{inf, inf, -inf, -inf});
    lastOfStretch_.assign(stretches, std::nullopt);
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (!hasPosition(i))
            continue;
        const std::size_t stretch = i / kStretch;
        const TrackPoint& p = points_[i];
        TrackBox& box = boxes_[stretch];
        box.left = std::min(box.left, double{p.x});
        box.right = std::max(box.right, double{p.x});
        box.top = std::min(box.top, double{p.y});
        box.bottom = std::max(box.bottom, double{p.y});
        lastOfStretch_[stretch] = static_cast<std::uint32_t>(i);
    }
    bounds_.reset();
    for (const TrackBox& box : boxes_) {
        if (box.right < box.left)
            continue; // a stretch without any position
        if (!bounds_)
            bounds_ = box;
        bounds_->left = std::min(bounds_->left, box.left);
        bounds_->right = std::max(bounds_->right, box.right);
        bounds_->top = std::min(bounds_->top, box.top);
        bounds_->bottom = std::max(bounds_->bottom, box.bottom);
    }
}

void ThinnedTrack::clear() {
    assign({}, 0, 0);
}

int ThinnedTrack::LevelFor(double tolerance) {
    // A zero, negative or NaN tolerance gives the finest level, 60.
    if (!(tolerance > 0))
        return 60;
    // Example: tolerance 0.3 gives -log2 of 1.74, floored to 1, whose tolerance 0.5 is at least
    // 0.3.
    return std::clamp(static_cast<int>(std::floor(-std::log2(tolerance))), -8, 60);
}

const std::vector<std::uint32_t>* ThinnedTrack::keptAt(int level) {
    if (const auto found = kept_.find(level); found != kept_.end())
        return &found->second;
    if (dense_.count(level))
        return nullptr;
    // From the next finer level kept, which has fewer points to go over than the track.
    const auto finer = kept_.upper_bound(level);
    const std::vector<std::uint32_t>* from = finer == kept_.end() ? nullptr : &finer->second;
    // Under four points, most is 0, so every level is marked dense.
    const std::size_t most = points_.size() / kKeptShare;
    std::vector<std::uint32_t> kept;
    bool tooMany = false;
    thin(ToleranceOf(level), from, nullptr, [&](std::uint32_t i) {
        tooMany = kept.size() >= most;
        if (!tooMany)
            kept.push_back(i);
        return !tooMany;
    });
    if (tooMany) {
        // Remembered, so the level is not thinned again only to be dropped.
        dense_[level] = true;
        return nullptr;
    }
    kept.shrink_to_fit();
    return &kept_.emplace(level, std::move(kept)).first->second;
}

} // namespace vx::view
