// The depth arithmetic against the x87 unit's own extended format on the
// sample that every build checks (DepthSample.h); make verify-depths checks
// every colour at every quality.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DepthArithmetic.h"
#include "generation/DepthSample.h"
#include "X87Reference.h"

namespace {

// Counts the cases and keeps the first few that differ, as what() tells them.
struct Differences {
    long cases = 0, count = 0;
    std::string first;
    // Takes a callable and not a finished string, so that the text is built for the first five
    // differences alone.
    template <class What>
    void Add(bool same, What what) {
        ++cases;
        // The order of the && matters: count rises only for a difference, and goes on rising past
        // five while first stops growing.
        if (!same && ++count <= 5) first += what() + "; ";
    }
};

TEST(DepthArithmetic, EqualsTheX87UnitOnTheSample) {
    const x87::At64Bits precision;
    struct Group {
        const char* name;
        // Each lambda has a type of its own; std::function lets depth and separation groups share
        // one table.
        std::function<void(Differences&)> run;
    };
    // Turns a group that feeds (v, quality) to a visitor into a run function. The group is
    // captured by value because the returned lambda outlives this call's parameter.
    auto depths = [](auto group) {
        return [group](Differences& differences) {
            group([&](int v, int quality) {
                const int x87 = x87::ColorDepth(v, quality);
                const int ours = ColorDepth(static_cast<std::uint32_t>(v), quality);
                const int stepByStep = ColorDepthStepByStep(static_cast<std::uint32_t>(v), quality);
                // A mismatch in either integer computation, or in both, counts as a single
                // difference.
                differences.Add(ours == x87 && stepByStep == x87, [&] {
                    return "colour " + std::to_string(v) + " at " + std::to_string(quality) + ": " +
                           std::to_string(ours) + " (step by step " + std::to_string(stepByStep) + "), x87 " +
                           std::to_string(x87);
                });
            });
        };
    };
    // Makes the visitor itself, not a run function; the table's lambdas pass it on to the group.
    // It holds differences by reference, so it must not outlive them.
    const auto separation = [](Differences& differences) {
        return [&differences](float ppc, float es, float vd, int z) {
            const int ours = DepthSeparation(ppc, es, vd, z), x87 = x87::Separation(ppc, es, vd, z);
            differences.Add(ours == x87, [&] {
                return std::to_string(ppc) + " " + std::to_string(es) + " " + std::to_string(vd) + " at " +
                       std::to_string(z) + ": " + std::to_string(ours) + ", x87 " + std::to_string(x87);
            });
        };
    };
    const Group groups[] = {
        {"every grey at every quality", depths([](auto visit) { depth_sample::Greys(visit); })},
        {"next to the whole products", depths([](auto visit) { depth_sample::WholeProducts(visit); })},
        {"every colour at the quality's limits", depths([](auto visit) { depth_sample::EveryColourAtTheLimits(visit); })},
        {"every depth with the run's constants", [&](Differences& d) { depth_sample::RunSeparations(separation(d)); }},
        {"random constants and depths",
         [&](Differences& d) { depth_sample::RandomSeparations(200000, 1, separation(d)); }},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(group.name);
        Differences differences;
        group.run(differences);
        // A group that visited nothing would have no differences and pass, hence the check on the
        // number of cases.
        EXPECT_GT(differences.cases, 0);
        EXPECT_EQ(differences.count, 0) << "of " << differences.cases << ": " << differences.first;
    }
}

}  // namespace
