// The track thinned for the zoom: at every level the points kept lie a tolerance apart, every
// point passed over lies near the last one kept (so the drawn line strays from the flown one by
// little more than a pixel), the track keeps its first and last point, and the levels come out
// right in whatever order the zoom asks for them.

#include "viewer/ThinnedTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using vx::view::ThinnedTrack;
using vx::view::TrackPoint;

namespace {

// A random walk of `count` steps of about `step` world units, with gaps without a position.
std::vector<TrackPoint> Walk(std::size_t count, float step, std::size_t gapEvery) {
    std::vector<TrackPoint> points(count);
    std::uint32_t state = 7;
    float x = 0, y = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        x += step * (static_cast<float>((state >> 8) % 201) - 100) / 100;
        state = state * 1664525u + 1013904223u;
        y += step * (static_cast<float>((state >> 8) % 201) - 100) / 100;
        if (gapEvery == 0 || i % gapEvery != 5)
            points[i] = {x, y};
    }
    return points;
}

std::vector<std::size_t> Kept(ThinnedTrack& track, int level) {
    std::vector<std::size_t> kept;
    track.forEachKept(level, [&](std::size_t i) { kept.push_back(i); });
    return kept;
}

// Checks the rules of a thinned track at `level`.
void ExpectThinned(ThinnedTrack& track, int level, const std::string& what) {
    SCOPED_TRACE(what + ", level " + std::to_string(level));
    const std::vector<std::size_t> kept = Kept(track, level);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), *track.firstWithPosition());
    EXPECT_EQ(kept.back(), *track.lastWithPosition());
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    const double tolerance = ThinnedTrack::ToleranceOf(level);
    // A level made from a finer one strays by that one's tolerance more: half its own at most.
    const double stray = tolerance * 1.5 * (1 + 1e-6);
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
        const TrackPoint& a = track.point(kept[k]);
        const TrackPoint& b = track.point(kept[k + 1]);
        ASSERT_TRUE(track.hasPosition(kept[k]));
        // A tolerance apart, but for the last point, which is always kept.
        if (k + 2 < kept.size()) {
            ASSERT_GE(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)),
                      static_cast<float>(tolerance))
                << "kept " << kept[k] << " and " << kept[k + 1];
        }
        for (std::size_t i = kept[k] + 1; i < kept[k + 1]; ++i) {
            if (!track.hasPosition(i))
                continue;
            const TrackPoint& p = track.point(i);
            ASSERT_LE(std::max(std::abs(p.x - a.x), std::abs(p.y - a.y)), stray)
                << "passed over " << i << " after " << kept[k];
        }
    }
}

TEST(ThinnedTrack, KeepsPointsAToleranceApartAndNoneFarFromTheLine) {
    const struct {
        const char* what;
        std::vector<TrackPoint> points;
    } tracks[] = {
        {"a scribble", Walk(200000, 1e-6f, 0)},
        {"a scribble with gaps", Walk(50000, 1e-6f, 7)},
        {"a straight line",
         [] {
             std::vector<TrackPoint> line(10000);
             for (std::size_t i = 0; i < line.size(); ++i)
                 line[i] = {static_cast<float>(i) * 1e-6f, 0};
             return line;
         }()},
        {"a single point", {TrackPoint{}, TrackPoint{1e-5f, 2e-5f}, TrackPoint{}}},
    };
    for (const auto& [what, points] : tracks) {
        // Fine to coarse, coarse to fine and mixed: a level comes from whatever finer one
        // was made before it.
        for (const std::vector<int>& order :
             {std::vector<int>{24, 22, 20, 18, 16, 12}, std::vector<int>{12, 16, 18, 20, 22, 24},
              std::vector<int>{18, 24, 12, 22, 16, 20}}) {
            ThinnedTrack track;
            track.assign(points, 0.5, 0.5);
            for (int level : order)
                ExpectThinned(track, level, what);
        }
    }
}

TEST(ThinnedTrack, KeepsOnlySmallLevelsAndDrawsFewerPointsAsItZoomsOut) {
    const std::vector<TrackPoint> walk = Walk(100000, 1e-6f, 0);
    ThinnedTrack track;
    track.assign(walk, 0.5, 0.5);
    std::size_t previous = walk.size() + 1;
    for (int level = 24; level >= 10; --level) {
        const std::size_t count = Kept(track, level).size();
        EXPECT_LE(count, previous) << "level " << level;
        previous = count;
    }
    EXPECT_LT(previous, 100u);
    // The finest levels keep most points and are thinned as they are gone over, not stored.
    EXPECT_GT(Kept(track, 24).size(), walk.size() / ThinnedTrack::kKeptShare);
    EXPECT_LT(track.keptLevels(), 15u);
    EXPECT_GT(track.keptLevels(), 0u);
}

TEST(ThinnedTrack, ZoomedInItPassesOverTheTrackOutOfViewAndKeepsAllInIt) {
    const std::vector<TrackPoint> walk = Walk(300000, 1e-6f, 0);
    // A view around a stretch in the middle of the flight.
    vx::view::TrackBox view{1e9, 1e9, -1e9, -1e9};
    for (std::size_t i = 150000; i < 150400; ++i) {
        view.left = std::min(view.left, double{walk[i].x});
        view.right = std::max(view.right, double{walk[i].x});
        view.top = std::min(view.top, double{walk[i].y});
        view.bottom = std::max(view.bottom, double{walk[i].y});
    }
    const auto inView = [&](const TrackPoint& p) {
        return p.x >= view.left && p.x <= view.right && p.y >= view.top && p.y <= view.bottom;
    };
    for (int level : {21, 22, 24}) { // levels that keep most points: thinned as gone over
        SCOPED_TRACE("level " + std::to_string(level));
        ThinnedTrack track;
        track.assign(walk, 0.5, 0.5);
        std::vector<std::size_t> kept;
        track.forEachKept(level, view, [&](std::size_t i) { kept.push_back(i); });
        ASSERT_GT(Kept(track, level).size(), walk.size() / ThinnedTrack::kKeptShare);
        EXPECT_LT(kept.size(), Kept(track, level).size() / 10);
        EXPECT_EQ(kept.front(), 0u);
        EXPECT_EQ(kept.back(), walk.size() - 1);
        EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
        // Every point in view is drawn, or lies within the tolerance of the point drawn before.
        const double tolerance = ThinnedTrack::ToleranceOf(level);
        for (std::size_t k = 0; k + 1 < kept.size(); ++k)
            for (std::size_t i = kept[k] + 1; i < kept[k + 1]; ++i)
                if (inView(walk[i])) {
                    const TrackPoint& a = walk[kept[k]];
                    ASSERT_LE(std::max(std::abs(walk[i].x - a.x), std::abs(walk[i].y - a.y)),
                              tolerance)
                        << "point " << i << " in view is lost after " << kept[k];
                }
    }
}

TEST(ThinnedTrack, LevelForATolerance) {
    EXPECT_EQ(ThinnedTrack::LevelFor(1.0), 0);
    EXPECT_EQ(ThinnedTrack::LevelFor(0.5), 1);
    EXPECT_EQ(ThinnedTrack::LevelFor(0.3), 1); // 0.5 is the finest at least 0.3
    EXPECT_EQ(ThinnedTrack::LevelFor(0.25), 2);
    // A pixel at zoom 19 on 256-pixel tiles.
    EXPECT_EQ(ThinnedTrack::LevelFor(1.0 / (256.0 * 524288)), 27);
    for (double tolerance : {1e-3, 3e-7, 1.7e-5}) {
        const double chosen = ThinnedTrack::ToleranceOf(ThinnedTrack::LevelFor(tolerance));
        EXPECT_GE(chosen, tolerance);
        EXPECT_LT(chosen, 2 * tolerance);
    }
}

TEST(ThinnedTrack, ATrackWithoutAnyPositionKeepsNothing) {
    ThinnedTrack track;
    track.assign(std::vector<TrackPoint>(10), 0, 0);
    EXPECT_FALSE(track.firstWithPosition());
    EXPECT_TRUE(Kept(track, 20).empty());
    track.clear();
    EXPECT_TRUE(Kept(track, 20).empty());
}

} // namespace
