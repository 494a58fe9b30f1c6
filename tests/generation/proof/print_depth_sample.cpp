// Prints, for each group of the sample that every build checks (DepthSample.h),
// how many cases it has and a digest of their results: what another
// processor's build prints must be the x86-64 build's lines, whose results
// the x87 unit has checked.
#include <cstdint>
#include <cstdio>

#include "DepthArithmetic.h"
#include "generation/DepthSample.h"

namespace {

// FNV-1a over the results' four bytes, lowest first.
struct Digest {
    std::uint64_t hash = 14695981039346656037u;
    long cases = 0;
    void Add(int result) {
        ++cases;
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((static_cast<std::uint32_t>(result) >> (8 * i)) & 0xFF)) * 1099511628211u;
    }
};

template <class Group>
void PrintDepths(const char* name, Group group) {
    Digest digest;
    group([&](int v, int quality) { digest.Add(ColorDepth(static_cast<std::uint32_t>(v), quality)); });
    std::printf("%s: %ld cases, digest %016llx\n", name, digest.cases, static_cast<unsigned long long>(digest.hash));
}

template <class Group>
void PrintSeparations(const char* name, Group group) {
    Digest digest;
    group([&](float ppc, float es, float vd, int z) { digest.Add(DepthSeparation(ppc, es, vd, z)); });
    std::printf("%s: %ld cases, digest %016llx\n", name, digest.cases, static_cast<unsigned long long>(digest.hash));
}

}  // namespace

int main() {
    PrintDepths("every grey at every quality", [](auto visit) { depth_sample::Greys(visit); });
    PrintDepths("next to the whole products", [](auto visit) { depth_sample::WholeProducts(visit); });
    PrintDepths("every colour at the quality's limits", [](auto visit) { depth_sample::EveryColourAtTheLimits(visit); });
    PrintSeparations("every depth with the run's constants", [](auto visit) { depth_sample::RunSeparations(visit); });
    PrintSeparations("random constants and depths",
                     [](auto visit) { depth_sample::RandomSeparations(200000, 1, visit); });
}
