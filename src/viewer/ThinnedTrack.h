#pragma once
// A track's points in world units, kept compactly and thinned per zoom level. The points are
// float offsets from an origin (8 bytes a sample; a float is exact to millimetres over the
// hundreds of kilometres a flight spans). At level L the points kept are each at least 2^-L
// world units (in x or in y) from the one kept before, so that a track drawn with L's tolerance
// one pixel has no more points than pixels along it. A level is made the first time it is asked
// for, from the next finer level made already, and kept while it is small; a level that keeps
// most points is thinned as it is gone over instead, passing over the stretches of the track
// that lie outside the view (the track zoomed in on).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace vx::view {

// A rectangle in the points' own coordinates (offsets from the origin).
struct TrackBox {
    double left, top, right, bottom;
    bool meets(const TrackBox& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
};

struct TrackPoint {
    float x = std::numeric_limits<float>::quiet_NaN(); // offsets from the origin, world units;
    float y = std::numeric_limits<float>::quiet_NaN(); // NaN where the sample has no position
};

class ThinnedTrack {
  public:
    // A level kept is at most this share of the points.
    static constexpr std::size_t kKeptShare = 4; // a quarter
    // Points to a stretch, each with the box around it.
    static constexpr std::size_t kStretch = 1024;

    void assign(std::vector<TrackPoint> points, double originX, double originY);
    void clear();

    std::size_t size() const { return points_.size(); }
    bool hasPosition(std::size_t i) const { return !std::isnan(points_[i].x); }
    const TrackPoint& point(std::size_t i) const { return points_[i]; }
    double originX() const { return originX_; }
    double originY() const { return originY_; }
    // The box around all points with a position; nothing where none has one.
    std::optional<TrackBox> bounds() const { return bounds_; }
    // The first and last point with a position; nothing where none has one.
    std::optional<std::size_t> firstWithPosition() const { return first_; }
    std::optional<std::size_t> lastWithPosition() const { return last_; }

    // The finest level whose tolerance is at least `tolerance` world units.
    static int LevelFor(double tolerance);
    static double ToleranceOf(int level) { return std::ldexp(1.0, -level); }

    // Calls f(index) for the points kept at `level`, in order: the first point with a position,
    // each one at least the tolerance from the one kept before, and the last one. Where the
    // level is thinned as it is gone over, a stretch of the track that does not meet `view`
    // gives only its last point, so that the lines drawn into the view still start where the
    // track comes from.
    template <typename F> void forEachKept(int level, const TrackBox& view, F&& f) {
        if (const std::vector<std::uint32_t>* kept = keptAt(level)) {
            for (std::uint32_t i : *kept)
                f(static_cast<std::size_t>(i));
            return;
        }
        thin(ToleranceOf(level), nullptr, &view, [&f](std::uint32_t i) {
            f(static_cast<std::size_t>(i));
            return true;
        });
    }
    template <typename F> void forEachKept(int level, F&& f) {
        const double inf = std::numeric_limits<double>::infinity();
        forEachKept(level, TrackBox{-inf, -inf, inf, inf}, std::forward<F>(f));
    }
    // The levels kept so far, for a look from outside.
    std::size_t keptLevels() const { return kept_.size(); }

  private:
    // The level's points if it is kept or small enough to keep now; nullptr otherwise.
    const std::vector<std::uint32_t>* keptAt(int level);
    // Thins `from` (all points when nullptr; then passing over the stretches outside `view`,
    // when given) with a tolerance, calling keep(index) for each kept until it returns false.
    template <typename K>
    void thin(double tolerance, const std::vector<std::uint32_t>* from, const TrackBox* view,
              K&& keep) const;

    std::vector<TrackPoint> points_;
    double originX_ = 0, originY_ = 0;
    std::optional<std::size_t> first_, last_;
    std::map<int, std::vector<std::uint32_t>> kept_;
    std::map<int, bool> dense_; // levels found to keep too many points to be kept
    // Per stretch of kStretch points: the box around its points, and its last point with a
    // position (or none). A line drawn between the last points of two stretches out of view
    // lies out of view at both ends: the one who draws leaves it out.
    std::vector<TrackBox> boxes_;
    std::optional<TrackBox> bounds_;
    std::vector<std::optional<std::uint32_t>> lastOfStretch_;
};

template <typename K>
void ThinnedTrack::thin(double tolerance, const std::vector<std::uint32_t>* from,
                        const TrackBox* view, K&& keep) const {
    if (!first_)
        return;
    const float t = static_cast<float>(tolerance);
    float lastX = 0, lastY = 0;
    std::size_t lastKept = 0;
    bool started = false, going = true;
    const auto kept = [&](std::size_t i) {
        const TrackPoint& p = points_[i];
        started = true;
        lastX = p.x;
        lastY = p.y;
        lastKept = i;
        going = keep(static_cast<std::uint32_t>(i));
    };
    const auto visit = [&](std::size_t i) {
        const TrackPoint& p = points_[i];
        if (std::isnan(p.x))
            return;
        if (started && std::abs(p.x - lastX) < t && std::abs(p.y - lastY) < t)
            return;
        kept(i);
    };
    if (from) {
        for (std::size_t k = 0; k < from->size() && going; ++k)
            visit((*from)[k]);
    } else {
        for (std::size_t i = *first_; i <= *last_ && going;) {
            const std::size_t stretch = i / kStretch;
            const std::size_t end = std::min((stretch + 1) * kStretch, *last_ + 1);
            if (view && started && !boxes_[stretch].meets(*view)) {
                // Out of view: only where the stretch ends.
                if (lastOfStretch_[stretch] && *lastOfStretch_[stretch] != lastKept)
                    kept(*lastOfStretch_[stretch]);
                i = end;
                continue;
            }
            for (; i < end && going; ++i)
                visit(i);
        }
    }
    if (going && lastKept != *last_)
        keep(static_cast<std::uint32_t>(*last_));
}

} // namespace vx::view
